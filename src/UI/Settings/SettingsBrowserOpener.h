#pragma once

#include <QUrl>

// How the settings open a web address in the user's browser: only http and https go out (a file,
// a desktop launcher or another scheme is logged and dropped), through the running delegate's
// opener, else the desktop's.
namespace SettingsBrowserOpener {

// Returns whether the address was handed on.
bool open(const QUrl& url);

} // namespace SettingsBrowserOpener
