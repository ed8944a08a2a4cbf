/*
 * Each error is built by a named factory that fixes its kind, and only becomes a localized
 * sentence when the description is asked for.
 */
#include "Capture/ScriptRunError.h"

#include "Util/Localization.h"

ScriptRunError::ScriptRunError(Kind kind, QString text, qint32 number)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_number(number)
{
}

ScriptRunError ScriptRunError::executionFailed(const QString& message, qint32 number)
{
    return ScriptRunError(Kind::executionFailed, message, number);
}

ScriptRunError ScriptRunError::notRunning(const QString& displayName)
{
    return ScriptRunError(Kind::notRunning, displayName, 0);
}

ScriptRunError ScriptRunError::webpageRequired()
{
    return ScriptRunError(Kind::webpageRequired, QString(), 0);
}

QString ScriptRunError::description() const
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

const char* ScriptRunError::what() const noexcept
{
    // The bytes are kept in the object because the returned pointer must outlive this call. They
    // are built once, so a later change of interface language shows in description() but not here.
    if (m_what.isEmpty())
        m_what = description().toUtf8();
    return m_what.constData();
}
