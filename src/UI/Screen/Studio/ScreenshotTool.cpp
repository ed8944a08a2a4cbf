#include "UI/Screen/Studio/ScreenshotTool.h"

#include "Util/Localization.h"

QString ScreenshotTool::displayName() const
{
    switch (Value(*this)) {
    case rectangle:
        return L("Rectangular box");
    case ellipse:
        return L("oval frame");
    case line:
        return L("straight line");
    case arrow:
        return L("arrow");
    case pen:
        return L("brush");
    case text:
        return L("text");
    case highlighter:
        return L("highlighter pen");
    case mosaic:
        return L("mosaic");
    case blur:
        return L("Gaussian blur");
    case stepNumber:
        return L("serial number mark");
    }
    // Only a value outside the ten cases gets here, and it has no raw value to show either.
    return QString();
}

QString ScreenshotTool::systemImage() const
{
    static const char* const names[] = {"rectangle",   "circle",      "line.diagonal",        "arrow.up.right",
                                        "pencil.tip",  "textformat",  "highlighter",          "square.grid.3x3.fill",
                                        "aqi.medium",  "1.circle"};
    return QString::fromLatin1(names[index()]);
}
