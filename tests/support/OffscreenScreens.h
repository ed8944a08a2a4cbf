#pragma once

#include <QByteArray>
#include <QTemporaryDir>

namespace TestSupport {

// Points Qt's offscreen platform at a screen layout, `screensJson` being its configuration file's
// text ({"screens": [...]}), before the application object is made. The file lives in `folder`,
// which the caller keeps for the application's life. False when the file cannot be written.
bool useOffscreenScreens(const QTemporaryDir& folder, const QByteArray& screensJson);

} // namespace TestSupport
