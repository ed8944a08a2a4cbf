/*
 * Maps a tool to its label and its symbol image: displayName() switches on the case, while
 * systemImage() indexes a table with the case's position.
 */
#include "UI/Screen/Studio/ScreenshotTool.h"

#include "Util/Localization.h"

QString ScreenshotTool::displayName() const
{
    switch (Value(*this)) {
    case rectangle:
        return L("Rectangular box");
    case ellipse:
        return L("Oval frame");
    case line:
        return L("Straight line");
    case arrow:
        return L("Arrow");
    case pen:
        return L("Brush");
    case text:
        return L("Text");
    case highlighter:
        return L("Highlighter pen");
    case mosaic:
        return L("Mosaic");
    case blur:
        return L("Gaussian blur");
    case stepNumber:
        return L("Serial number mark");
    }
    // Only a value outside the ten cases gets here, and it has no raw value to show either.
    return QString();
}

QString ScreenshotTool::systemImage() const
{
    // Entries follow the order of the Value enum, because index() picks one by position:
    // stepNumber is case 9 and gets "1.circle". A new or moved case needs the same change here.
    static const char* const names[] = {"rectangle",   "circle",      "line.diagonal",        "arrow.up.right",
                                        "pencil.tip",  "textformat",  "highlighter",          "square.grid.3x3.fill",
                                        "aqi.medium",  "1.circle"};
    return QString::fromLatin1(names[index()]);
}
