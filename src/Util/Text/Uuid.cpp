#include "Util/Text/Uuid.h"

#include <QUuid>

namespace Uuid {

QString create()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool isValid(const QString& text)
{
    // QUuid parses the nil identifier to its "invalid" value, yet it is valid identifier text.
    static const QString nil = QStringLiteral("00000000-0000-0000-0000-000000000000");
    return text.size() == 36 && (!QUuid::fromString(text).isNull() || text == nil);
}

QString normalized(const QString& text)
{
    if (!isValid(text))
        return QString();
    return QUuid::fromString(text).toString(QUuid::WithoutBraces).toUpper();
}

} // namespace Uuid
