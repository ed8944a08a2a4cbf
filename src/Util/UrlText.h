#pragma once

#include <QString>

namespace UrlText {

// The text without its leading and trailing slashes, so "https://host/v1/" and "https://host/v1"
// name the same base address. Whitespace is the caller's to trim.
QString trimmedOfSlashes(const QString& text);

} // namespace UrlText
