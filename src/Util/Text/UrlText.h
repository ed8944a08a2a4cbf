#pragma once

#include <QString>

namespace UrlText {

// The text without its leading and trailing slashes, so "https://host/v1/" and "https://host/v1"
// name the same base address. Whitespace is the caller's to trim.
QString trimmedOfSlashes(const QString& text);

// The lower-case host of a page address as a browser serialises it, or the empty text when it
// has none. Browsers leave characters such as |, ^, {, }, [ and ] raw in a page's path and
// query, which a strict parse rejects, so the address is read the way the browser wrote it.
QString pageHost(const QString& address);

} // namespace UrlText
