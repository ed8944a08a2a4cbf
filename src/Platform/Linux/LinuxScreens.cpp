/*
 * Lists the screens and gives the pointer's position, both converted against the primary screen's
 * geometry so that they share one coordinate system.
 */
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace Platform {

QList<Screens::Screen> LinuxScreens::screens()
{
    QList<Screen> out;
    if (!qGuiApp)
        return out;
    const QRectF primary = ScreenGeometry::primaryGeometry();
    QList<QScreen*> ordered = QGuiApplication::screens();
    // The primary screen goes first; removing it before prepending keeps it from being listed
    // twice. Without one, Qt's order stands.
    if (QScreen* first = QGuiApplication::primaryScreen()) {
        ordered.removeAll(first);
        ordered.prepend(first);
    }
    for (const QScreen* screen : std::as_const(ordered)) {
        out.append(Screen{screen->name(), ScreenGeometry::toYUp(QRectF(screen->geometry()), primary),
                          ScreenGeometry::toYUp(QRectF(screen->availableGeometry()), primary),
                          std::max(1.0, screen->devicePixelRatio())});
    }
    return out;
}

QPointF LinuxScreens::pointerLocation()
{
    return ScreenGeometry::toYUp(QPointF(QCursor::pos()), ScreenGeometry::primaryGeometry());
}

} // namespace Platform
