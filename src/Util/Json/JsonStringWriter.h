#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

// Compact JSON of strings, byte for byte as the encoder of the application's original platform
// writes it by default: "/" is escaped as "\/", the usual short escapes are used for backspace,
// form feed, line feed, carriage return and tab, other characters below U+0020 become "\u" with
// four lowercase hexadecimal digits, and everything else (DEL and non-ASCII included) is written
// as raw UTF-8. A lone surrogate, which cannot be written as UTF-8, becomes U+FFFD.
//
// Digests taken over such text (the translation cache's keys) must match the ones that build
// computed, so files written by it stay usable here; QJsonDocument writes "/" unescaped and is
// therefore not used for them.
namespace JsonStringWriter {

// One JSON string literal, quotes included.
void appendString(QByteArray& out, QStringView text);
QByteArray string(QStringView text);
// A JSON array of strings: ["a","b"].
QByteArray array(const QStringList& texts);
// A JSON object of string members, in the given order: {"k":"v","k2":"v2"}.
QByteArray object(const QList<QPair<QString, QString>>& members);
// The same for a hash, in its own iteration order (unsorted).
QByteArray object(const QHash<QString, QString>& members);

} // namespace JsonStringWriter
