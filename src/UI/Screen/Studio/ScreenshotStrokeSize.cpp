/*
 * Looks up the measures of each stroke size in one constant table, indexed directly by the raw
 * value.
 */
#include "UI/Screen/Studio/ScreenshotStrokeSize.h"

#include "Util/Localization.h"

namespace {

struct Measures {
    double lineWidth;
    double fontSize;
    double blurRadius;
    double mosaicCellSize;
};

// Rows must stay in raw value order: medium (1) reads line width 3.5, font 18, blur 14 and mosaic
// cell 15.
constexpr Measures measures[] = {
    {2, 14, 7, 9},
    {3.5, 18, 14, 15},
    {6, 24, 22, 24},
};

} // namespace

std::optional<ScreenshotStrokeSize> ScreenshotStrokeSize::fromRawValue(int raw)
{
    // Checked before the cast, so 3 or -1 gives none instead of an index outside the table.
    if (raw < small || raw > large)
        return std::nullopt;
    return ScreenshotStrokeSize(Value(raw));
}

QString ScreenshotStrokeSize::label() const
{
    switch (m_value) {
    case small:
        return L("fine");
    case medium:
        return L("in");
    case large:
        return L("thick");
    }
    return QString();
}

double ScreenshotStrokeSize::lineWidth() const
{
    return measures[m_value].lineWidth;
}

double ScreenshotStrokeSize::fontSize() const
{
    return measures[m_value].fontSize;
}

double ScreenshotStrokeSize::blurRadius() const
{
    return measures[m_value].blurRadius;
}

double ScreenshotStrokeSize::mosaicCellSize() const
{
    return measures[m_value].mosaicCellSize;
}
