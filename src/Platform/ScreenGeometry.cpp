/*
 * Converts points and rectangles by pure arithmetic; only primaryGeometry asks Qt for a screen,
 * and a round trip needs the same `primary` both ways.
 */
#include "Platform/ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace ScreenGeometry {

QPointF toYUp(const QPointF& qtPoint, const QRectF& primary)
{
    return {qtPoint.x() - primary.x(), primary.y() + primary.height() - qtPoint.y()};
}

QRectF toYUp(const QRectF& qtRect, const QRectF& primary)
{
    // The bottom edge becomes the new origin: with a primary at y 0 and 1080 high, y 100 and
    // height 200 give 1080 − 300 = 780.
    return {qtRect.x() - primary.x(), primary.y() + primary.height() - (qtRect.y() + qtRect.height()),
            qtRect.width(), qtRect.height()};
}

QPointF fromYUp(const QPointF& yUpPoint, const QRectF& primary)
{
    return {yUpPoint.x() + primary.x(), primary.y() + primary.height() - yUpPoint.y()};
}

QRectF fromYUp(const QRectF& yUpRect, const QRectF& primary)
{
    return {yUpRect.x() + primary.x(), primary.y() + primary.height() - (yUpRect.y() + yUpRect.height()),
            yUpRect.width(), yUpRect.height()};
}

QRectF toTopLeft(const QRectF& qtRect, const QRectF& primary)
{
    // Both spaces have y down, so only the origin moves: with the primary at x 1920, x 2000
    // becomes 80.
    return qtRect.translated(-primary.topLeft());
}

QRectF fromTopLeft(const QRectF& topLeftRect, const QRectF& primary)
{
    return topLeftRect.translated(primary.topLeft());
}

QRectF flipped(const QRectF& rect, double firstScreenMaxY)
{
    return {rect.x(), firstScreenMaxY - (rect.y() + rect.height()), rect.width(), rect.height()};
}

QPointF flippedInWindow(const QPointF& point, double windowHeight)
{
    return {point.x(), windowHeight - point.y()};
}

QRectF primaryGeometry()
{
    // Without an application object the result is empty, and toYUp with it merely negates a
    // point's y.
    if (!qGuiApp)
        return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? QRectF(screen->geometry()) : QRectF();
}

} // namespace ScreenGeometry
