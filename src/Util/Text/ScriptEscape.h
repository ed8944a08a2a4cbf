#pragma once

#include <QString>

namespace ScriptEscape {
// The text made safe between the double quotes of a script string literal: backslash, double
// quote, line feed, carriage return and tab become two-character escapes.
QString appleScript(const QString& text);
} // namespace ScriptEscape
