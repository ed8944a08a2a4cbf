#pragma once

#include <QRectF>

#include <optional>

// Reading the front application's window.
class AccessibilityCapture {
public:
    // The front application's main window with its frame, in points, origin at the primary
    // screen's top-left corner, y down: the first on-screen window, front to back, of the
    // process of AppleScriptRunner::frontmostApp() at layer 0 that is more than 40 points wide
    // and high. None without a front application or such a window. Main thread.
    static std::optional<QRectF> frontWindowRect();
};
