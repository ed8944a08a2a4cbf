#pragma once

#include <QColor>
#include <QList>

// An annotation colour: sRGB components from 0 to 1.
struct ScreenshotColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    bool operator==(const ScreenshotColor&) const = default;

    QColor toColor() const { return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha)); }

    // The eight annotation colours, red (the default) first.
    static const QList<ScreenshotColor>& palette();
    // The palette entry at `index`, clamped into the palette (below 0 is the first, above the
    // last is the last).
    static ScreenshotColor paletteEntry(int index);
};
