#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The plain text of an RTF document, read by our own small reader (Qt has none): groups,
// paragraph, line, tab and table-cell marks, "\'hh" bytes in the document's ANSI code page, "\uN"
// characters with their "\ucN" fallbacks skipped, and the tables, information, pictures and other
// non-text destinations left out. Paragraphs, lines and cells end with a line feed.
namespace RtfText {

// None when the bytes are not an RTF document.
std::optional<QString> plainText(const QByteArray& rtf);

} // namespace RtfText
