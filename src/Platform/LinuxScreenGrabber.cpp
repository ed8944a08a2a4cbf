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

namespace Platform {

ScreenGrabber::ScreenImage LinuxScreenGrabber::grabScreen(const QString& name, const QSize& pixels)
{
    if (!qGuiApp)
        return {QImage(), QStringLiteral("the process has no screens")};
    QScreen* screen = nullptr;
    for (QScreen* candidate : QGuiApplication::screens()) {
        if (candidate->name() == name) {
            screen = candidate;
            break;
        }
    }
    if (!screen)
        return {QImage(), QStringLiteral("no screen is called \"%1\"").arg(name)};
    const QRect geometry = screen->geometry();
    // Window 0 is the root window; the rectangle is the screen's own, relative to its corner.
    const QPixmap grabbed = screen->grabWindow(0, 0, 0, geometry.width(), geometry.height());
    if (grabbed.isNull())
        return {QImage(), QStringLiteral("the screen \"%1\" gave no image").arg(name)};
    QImage image = grabbed.toImage();
    if (image.isNull())
        return {QImage(), QStringLiteral("the image of the screen \"%1\" could not be read").arg(name)};
    // The caller's scale may differ from Qt's (a scale below 1 counts as 1).
    if (!pixels.isEmpty() && image.size() != pixels)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(1);
    return {image, QString()};
}

} // namespace Platform
