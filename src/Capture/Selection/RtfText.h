#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The plain text of an RTF document, read by our own small reader (Qt has none): the text of its
// groups, paragraph, line and tab marks, "\'hh" bytes in the document's code page, "\uN" characters
// with their "\ucN" fallbacks skipped, and nothing of the destinations that hold no body text (font
// and colour tables, style sheets, headers and footers, pictures, document information, field
// instructions, everything marked "\*"). Paragraphs and lines end with a line feed.
//
// The reader is a single loop over the bytes with a stack of one byte per open group, so hostile
// data (deep nesting, unbalanced groups, huge numbers, cut escapes) costs time and memory in
// proportion to its size and never more; callers that take data from other programs bound that size.
namespace RtfText {

// What ends a table cell: a line feed makes each cell a block of its own (documents), a tab keeps
// a row on one line the way a word processor's plain-text copy of a table does (the clipboard).
enum class CellEnd { lineFeed, tab };

// None when the bytes are not an RTF document (after leading white space it must open "{\rtf").
std::optional<QString> plainText(const QByteArray& rtf, CellEnd cellEnd = CellEnd::lineFeed);

} // namespace RtfText
