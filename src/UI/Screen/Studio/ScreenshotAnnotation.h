#pragma once

#include "UI/Screen/Studio/ScreenshotColor.h"
#include "UI/Screen/Studio/ScreenshotTool.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QUuid>

// One mark of the screenshot studio. Points are canvas points: origin at the lower left of the
// studio, y up. Which fields a tool uses: rectangle, ellipse, line and arrow take start, end,
// colour and line width (an arrow's end is its tip); pen and highlighter their points; text its
// start (the lower-left corner of the text), text and font size; mosaic and blur start, end and
// intensity; a step badge its start (the centre), font size and step number.
struct ScreenshotAnnotation {
    QUuid id = QUuid::createUuid();
    ScreenshotTool tool = ScreenshotTool::rectangle;
    QPointF start;
    QPointF end;
    QList<QPointF> points;
    ScreenshotColor color;
    double lineWidth = 0;
    double fontSize = 0;
    // The mosaic cell or blur radius; carried but ignored by the other tools.
    double intensity = 0;
    QString text;
    int stepNumber = 0;

    bool operator==(const ScreenshotAnnotation&) const = default;
};
