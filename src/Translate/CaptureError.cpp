/*
 * Carries the reason a capture failed as a kind plus one text whose meaning depends on that kind.
 * The constructor is private, so new errors come from the factories; description() then words the
 * error from kind, text and profile, and what() offers the same wording as UTF-8 bytes.
 */
#include "Translate/CaptureError.h"

#include "Util/Localization.h"

CaptureError::CaptureError(Kind kind, QString text, BrowserProfile profile)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_profile(std::move(profile))
{
}

CaptureError CaptureError::javascriptFromAppleEventsDisabled(const BrowserProfile& profile, const QString& instructions)
{
    // The one kind that sets a profile; the others leave it default-constructed.
    return CaptureError(Kind::javascriptFromAppleEventsDisabled, instructions, profile);
}

CaptureError CaptureError::permissionMissing(const QString& message)
{
    return CaptureError(Kind::permissionMissing, message);
}

CaptureError CaptureError::emptyContent(const QString& source)
{
    return CaptureError(Kind::emptyContent, source);
}

CaptureError CaptureError::providerUnavailable(const QString& message)
{
    return CaptureError(Kind::providerUnavailable, message);
}

CaptureError CaptureError::noTarget()
{
    return CaptureError(Kind::noTarget, QString());
}

QString CaptureError::description() const
{
    switch (m_kind) {
    case Kind::javascriptFromAppleEventsDisabled:
        return Lf("Browser scripting is disabled in %1$@. %2$@", m_profile.displayName, m_text);
    case Kind::permissionMissing:
    case Kind::providerUnavailable:
        return m_text;
    case Kind::emptyContent:
        return Lf("No text was captured from %1$@, the page may be empty, rendered by canvas, or requires scrolling to "
                  "load. You can try \"OCR capture\".",
                  m_text);
    case Kind::noTarget:
        return L("The foreground application window cannot be found.");
    }
    return {};
}

const char* CaptureError::what() const noexcept
{
    // The bytes are kept in a member because the returned pointer must stay valid after this call.
    // The wording is fixed at the first call, even if the interface language changes later.
    if (m_what.isEmpty())
        m_what = description().toUtf8();
    return m_what.constData();
}
