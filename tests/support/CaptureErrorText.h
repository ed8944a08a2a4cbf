#pragma once

#include "Translate/CaptureError.h"

#include <QString>

#include <functional>

namespace TestSupport {

// The description of the capture error `action` throws, or "<no error>".
inline QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CaptureError& error) {
        return error.description();
    }
    return QStringLiteral("<no error>");
}

} // namespace TestSupport
