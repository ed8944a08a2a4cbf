#pragma once

#include <QString>

// Identifiers as stored and exchanged: the canonical 36-character form in upper case.
namespace Uuid {
QString create();
bool isValid(const QString& text);
// The stored form of a parsed identifier, or an empty string when the text is not one.
QString normalized(const QString& text);
} // namespace Uuid
