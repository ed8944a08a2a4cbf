#pragma once

#include <QByteArray>

#include <optional>

namespace Platform::ToUnicodeMaps {

// A ToUnicode CMap whose destinations in the Kangxi radicals and CJK radicals supplement
// (U+2E80–U+2FDF) and the Latin ligatures (U+FB00–U+FB06) are replaced by their NFKC forms, so
// text extracted from the page reads "一个" and "first" instead of "⼀个" and "ﬁrst". Qt gives a
// glyph that several characters share the lowest of them and a ligature glyph the ligature's own
// code point, and neither is what anyone searches for. None when the map needs no change or is
// not one this reads (bfchar and bfrange sections of hexadecimal strings).
std::optional<QByteArray> searchable(const QByteArray& cmap);

} // namespace Platform::ToUnicodeMaps
