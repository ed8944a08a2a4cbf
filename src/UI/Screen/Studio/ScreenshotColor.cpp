/*
 * Holds the fixed annotation palette, built once on first use and handed out by reference, and
 * looks entries up by position.
 */
#include "UI/Screen/Studio/ScreenshotColor.h"

#include <algorithm>

const QList<ScreenshotColor>& ScreenshotColor::palette()
{
    static const QList<ScreenshotColor> colors{
        {1.0, 0.23, 0.19, 1.0}, // red
        {1.0, 0.58, 0.0, 1.0},  // orange
        {1.0, 0.8, 0.0, 1.0},   // yellow
        {0.2, 0.78, 0.35, 1.0}, // green
        {0.0, 0.48, 1.0, 1.0},  // blue
        {0.69, 0.32, 0.87, 1.0}, // purple
        {1.0, 1.0, 1.0, 1.0},   // white
        {0.11, 0.11, 0.12, 1.0}, // near black
    };
    return colors;
}

ScreenshotColor ScreenshotColor::paletteEntry(int index)
{
    // With eight entries the last index is 7, so 12 gives entry 7 and -3 gives entry 0.
    const QList<ScreenshotColor>& colors = palette();
    return colors.at(std::clamp(index, 0, int(colors.size()) - 1));
}
