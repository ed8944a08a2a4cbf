/*
 * Creates UUID text in uppercase without braces, and brings valid input to that form.
 */
#include "Util/Uuid.h"

#include <QUuid>

namespace Uuid {

QString create()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool isValid(const QString& text)
{
    // The length check refuses the braced form (38 characters), which fromString accepts; the
    // all-zero UUID is refused too.
    return text.size() == 36 && !QUuid::fromString(text).isNull();
}

QString normalized(const QString& text)
{
    if (!isValid(text))
        return QString();
    return QUuid::fromString(text).toString(QUuid::WithoutBraces).toUpper();
}

} // namespace Uuid
