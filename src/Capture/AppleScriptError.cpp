/*
 * Describes the ways a browser script can fail and words each one in the interface language. The
 * single text field means different things by kind: the script's own message for a failed run, the
 * browser's display name when it has no windows, nothing when a web page is needed.
 */
#include "Capture/AppleScriptError.h"

#include "Util/Localization.h"

AppleScriptError::AppleScriptError(Kind kind, QString text, qint32 number)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_number(number)
{
}

AppleScriptError AppleScriptError::executionFailed(const QString& message, qint32 number)
{
    return AppleScriptError(Kind::executionFailed, message, number);
}

AppleScriptError AppleScriptError::notRunning(const QString& displayName)
{
    return AppleScriptError(Kind::notRunning, displayName, 0);
}

AppleScriptError AppleScriptError::webpageRequired()
{
    return AppleScriptError(Kind::webpageRequired, QString(), 0);
}

QString AppleScriptError::description() const
{
    switch (m_kind) {
    case Kind::executionFailed:
        return Lf("Browser script failed (%1$@): %2$@", QString::number(m_number), m_text);
    case Kind::notRunning:
        return Lf("%1$@ There are currently no open windows.", m_text);
    case Kind::webpageRequired:
        return L("Open a regular webpage in this browser, then check again.");
    }
    return {};
}

const char* AppleScriptError::what() const noexcept
{
    // The UTF-8 bytes are kept in the object because the returned pointer must outlive this call.
    // They are built once, so the text keeps the language of the first call.
    if (m_what.isEmpty())
        m_what = description().toUtf8();
    return m_what.constData();
}
