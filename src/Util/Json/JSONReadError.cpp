/*
 * Turns a parser error into text for the log, and gives the user a localised sentence without it.
 */
#include "Util/Json/JSONReadError.h"

#include "Util/Localization.h"

// m_what is built from m_detail, so m_detail must stay declared before it.
JSONReadError::JSONReadError(const QJsonParseError& error)
    : m_detail(QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset))
    , m_what(m_detail.toUtf8())
{
}

QString JSONReadError::description() const
{
    return L("The data couldn't be read because it isn't in the correct format.");
}
