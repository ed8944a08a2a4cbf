#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

// The forms in which the Office checks print numbers and texts, so that a script can compare
// their lines with the values the application holds.
namespace OfficeCheckFormats {

// The shortest decimal that reads back as the same double, always with a fractional part:
// 12.5, 7.0, 0.1. Magnitudes below 1e-4 or from 2^53 up take the exponent form (1e-05, 1e+16).
QString number(double value);

// "(x, y, width, height)", each in the form of number(): "(72.0, 118.5, 410.0, 17.0)".
QString rectangle(const QRectF& rect);

// The text between double quotes, escaped as a string literal: \" and \\, \n, \r and \t, \0, and
// \u{hex} for the other control characters.
QString quoted(const QString& text);

// Optional("…") around the quoted text, or nil without one.
QString optionalQuoted(const std::optional<QString>& text);

// What the reading check's own options ask for.
struct ReadingOptions {
    // One FIXTURE line per block after the page is prepared.
    bool inspectFixture = false;
    // Where the picture of the translated page goes; none without a path after the switch.
    std::optional<QString> renderPagePath;

    bool operator==(const ReadingOptions&) const = default;
};

// Reads the reading check's options from the process arguments: each option is one whole argument
// anywhere in the list; the path is the argument right after the first "--render-page".
ReadingOptions readingOptions(const QStringList& arguments);

} // namespace OfficeCheckFormats
