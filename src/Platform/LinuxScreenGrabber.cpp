#include "Platform/ScreenGeometry.h"
#include "Platform/ScreenGrabber.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace Platform {

std::optional<QImage> LinuxScreenGrabber::grab(const QRect& rect)
{
    if (!qGuiApp || rect.isEmpty())
        return std::nullopt;
    const QRect wanted = ScreenGeometry::fromTopLeft(QRectF(rect), ScreenGeometry::primaryGeometry()).toRect();
    QList<QScreen*> touched;
    double scale = 1;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(wanted)) {
            touched.append(screen);
            scale = std::max(scale, screen->devicePixelRatio());
        }
    }
    if (touched.isEmpty())
        return std::nullopt;

    QImage out(int(std::lround(wanted.width() * scale)), int(std::lround(wanted.height() * scale)),
               QImage::Format_RGB32);
    out.setDevicePixelRatio(scale);
    out.fill(Qt::black);
    QPainter painter(&out);
    bool grabbed = false;
    for (QScreen* screen : std::as_const(touched)) {
        const QRect part = screen->geometry().intersected(wanted);
        const QPixmap pixels = screen->grabWindow(0, part.x() - screen->geometry().x(),
                                                  part.y() - screen->geometry().y(), part.width(), part.height());
        if (pixels.isNull())
            continue;
        // Drawn in points: a screen of a lower scale is scaled up to the image's.
        painter.drawPixmap(QRectF(part.topLeft() - wanted.topLeft(), QSizeF(part.size())), pixels,
                           QRectF(pixels.rect()));
        grabbed = true;
    }
    painter.end();
    // The screens are there but gave no pixels: an image that cannot be read.
    if (!grabbed)
        return QImage();
    return out;
}

} // namespace Platform
