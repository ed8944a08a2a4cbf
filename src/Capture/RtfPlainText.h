#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The plain characters of an RTF document: the text of its groups, paragraph and line breaks as
// line feeds, tabs, \uN characters (with the \ucN fallbacks skipped), \'hh bytes in the document's
// code page, and nothing of the destinations that hold no text (font and colour tables, style
// sheets, pictures, document information, field instructions, everything marked \*).
//
// The reader is a single loop over the bytes with a stack of one byte per open group, so hostile
// data (deep nesting, unbalanced groups, huge numbers, cut escapes) costs at most time and memory
// in proportion to its size, which is bounded: data over maximumBytes is not read.
namespace RtfPlainText {

constexpr qsizetype maximumBytes = 2'000'000;

// None when the data is not RTF (it must open with "{\rtf") or is too large.
std::optional<QString> read(const QByteArray& rtf);

} // namespace RtfPlainText
