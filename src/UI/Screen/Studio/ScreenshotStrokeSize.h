#pragma once

#include <QList>
#include <QString>

#include <optional>

// The three sizes of new marks. The raw value (and id) is an integer: small 0, medium 1, large 2.
// Each stands for a line width, a font size and the strength of the privacy marks, in points.
class ScreenshotStrokeSize {
public:
    enum Value { small = 0, medium = 1, large = 2 };

    constexpr ScreenshotStrokeSize(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    int rawValue() const { return int(m_value); }
    int id() const { return rawValue(); }
    // The size of that raw value; any other integer is none.
    static std::optional<ScreenshotStrokeSize> fromRawValue(int raw);
    static QList<ScreenshotStrokeSize> allCases() { return {small, medium, large}; }

    // The size's name in the interface language.
    QString label() const;

    double lineWidth() const;
    double fontSize() const;
    // The radius of a blur mark.
    double blurRadius() const;
    // The cell of a mosaic mark.
    double mosaicCellSize() const;

private:
    Value m_value;
};
