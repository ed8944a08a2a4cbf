/*
 * Turns the readable key names of a test table row into the flag bits that the input monitor uses.
 */
#pragma once

#include "Platform/InputMonitor.h"

#include <QString>

namespace TestSupport {

// The input monitor's modifier flags named in a test table: "command|shift", "option", "caps", …
inline quint32 modifierFlags(const QString& names)
{
    quint32 flags = 0;
    // Flags are combined with OR, so order and repeats do not matter: "shift|command" equals
    // "command|shift". An empty string or an unknown name adds nothing.
    for (const QString& name : names.split(QLatin1Char('|'))) {
        if (name == QLatin1String("command"))
            flags |= Platform::InputMonitor::commandFlag;
        else if (name == QLatin1String("shift"))
            flags |= Platform::InputMonitor::shiftFlag;
        else if (name == QLatin1String("option"))
            flags |= Platform::InputMonitor::optionFlag;
        else if (name == QLatin1String("control"))
            flags |= Platform::InputMonitor::controlFlag;
        else if (name == QLatin1String("caps"))
            flags |= Platform::InputMonitor::capsLockFlag;
    }
    return flags;
}

} // namespace TestSupport
