/*
 * Turns a registration status into text for the journal: the class's own codes and three X error
 * numbers have fixed wording.
 */
#include "Platform/GlobalHotkeys.h"

namespace Platform {

QString GlobalHotkeys::describeStatus(int status)
{
    switch (status) {
    case noError:
        return QStringLiteral("no error");
    case keyNotOnKeyboard:
        return QStringLiteral("the key is not on this keyboard");
    case noHotkeyService:
        return QStringLiteral("no X display offers global key grabs");
    case 2:
        return QStringLiteral("BadValue (X error 2)");
    case 10:
        return QStringLiteral("BadAccess (X error 10): another program holds this key");
    case 11:
        return QStringLiteral("BadAlloc (X error 11)");
    default:
        // A number without its own case keeps its value in the text, so 8 gives "X error 8".
        return QStringLiteral("X error ") + QString::number(status);
    }
}

} // namespace Platform
