/*
 * Takes pictures of a rectangle of the desktop, of one named screen, or of a single X11 window.
 * The first two go through Qt's screens; the window path asks the X server's Composite extension,
 * over a connection opened on first use. A window has to be redirected before its pixmap can be
 * named, so windowImage redirects it for the length of one read unless retainWindow already holds
 * it. Holds are counted for each window, and releaseWindow ends the redirection with the last one.
 */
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
    // No value means that there was nothing to grab; it differs from the null image returned
    // below, which means that the grab itself failed.
    if (!qGuiApp || rect.isEmpty())
        return std::nullopt;
    const QRect wanted = ScreenGeometry::fromTopLeft(QRectF(rect), ScreenGeometry::primaryGeometry()).toRect();
    QList<QScreen*> touched;
    // Takes the largest ratio among the touched screens, so that the sharpest one loses no detail:
    // with screens at 1 and 2, a 300 by 200 request becomes a 600 by 400 image.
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
    // Set before the painter opens, so that it works in points. Without this, the targets below
    // would fill only part of the image at a scale above 1.
    out.setDevicePixelRatio(scale);
    // Parts that no screen covers, or whose screen gave no pixels, stay black.
    out.fill(Qt::black);
    QPainter painter(&out);
    bool grabbed = false;
    for (QScreen* screen : std::as_const(touched)) {
        // grabWindow takes offsets from the screen's own corner: for a screen at x 1920, a part
        // that starts at 2000 is grabbed from 80.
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

// A failure is a null image with a message, a success has an empty message. An empty `pixels`
// keeps the size that Qt delivered; otherwise the image is stretched to exactly that size.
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
    // The pixmap's ratio is dropped, so that the image's size in points equals its size in pixels.
    image.setDevicePixelRatio(1);
    return {image, QString()};
}

} // namespace Platform

#include "Util/Localization.h"

#include <QHash>

#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace Platform {

namespace {

// xcb allocates replies with malloc, so they go back through free, not delete.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

QString noCompositeMessage()
{
    return L("The window image cannot be taken: the display does not offer the Composite extension.");
}

QString windowGoneMessage()
{
    return L("The window image cannot be taken: the window is no longer shown.");
}

} // namespace

// Redirection belongs to the connection that asked for it and ends with it, so the grabber keeps
// one connection for as long as it lives.
struct LinuxScreenGrabber::Composite {
    xcb_connection_t* conn = nullptr;
    // Set by the first ready() call whatever its outcome: a failed connection is not tried again.
    bool tried = false;
    bool available = false;
    // Holds by window id. An entry is erased when its count reaches zero.
    QHash<quint32, int> held;

    ~Composite()
    {
        if (conn)
            xcb_disconnect(conn);
    }

    bool ready()
    {
        if (!tried) {
            tried = true;
            conn = xcb_connect(nullptr, nullptr);
            if (xcb_connection_has_error(conn)) {
                // xcb_connect returns an object even when it fails, and that object still has to
                // be released.
                xcb_disconnect(conn);
                conn = nullptr;
                return false;
            }
            // Named pixmaps came with version 0.2.
            const xcb_query_extension_reply_t* extension = xcb_get_extension_data(conn, &xcb_composite_id);
            if (extension && extension->present) {
                Reply<xcb_composite_query_version_reply_t> version(xcb_composite_query_version_reply(
                    conn, xcb_composite_query_version(conn, 0, 4), nullptr));
                available = version && (version->major_version > 0 || version->minor_version >= 2);
            }
        }
        // The connection is checked on each call, as it can break after a good start.
        return available && conn && !xcb_connection_has_error(conn);
    }

    // Whether the request was accepted (a window that is gone is not).
    bool redirect(quint32 window, bool on)
    {
        const xcb_void_cookie_t cookie
            = on ? xcb_composite_redirect_window_checked(conn, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC)
                 : xcb_composite_unredirect_window_checked(conn, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        xcb_generic_error_t* error = xcb_request_check(conn, cookie);
        const bool ok = error == nullptr;
        std::free(error);
        return ok;
    }

    // Needs a redirected window. The named pixmap holds the window's own contents, so windows
    // lying over it are not in the picture.
    ScreenImage read(quint32 window)
    {
        const xcb_pixmap_t pixmap = xcb_generate_id(conn);
        xcb_generic_error_t* error = xcb_request_check(conn, xcb_composite_name_window_pixmap_checked(conn, window, pixmap));
        if (error) {
            std::free(error);
            return {QImage(), windowGoneMessage()};
        }
        // The size is asked of the pixmap, not of the window, which may have been resized since
        // the pixmap was named.
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, xcb_get_geometry(conn, pixmap), nullptr));
        // Stands as the answer for each failure below until pixels have been copied.
        ScreenImage out{QImage(), windowGoneMessage()};
        if (geometry && geometry->width > 0 && geometry->height > 0) {
            Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
                conn,
                xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0, geometry->width, geometry->height, ~0u),
                nullptr));
            const int width = geometry->width;
            const int height = geometry->height;
            // 24- and 32-bit visuals both come as 32 bits per pixel, blue first, rows unpadded.
            if (image && (image->depth == 24 || image->depth == 32)
                && xcb_get_image_data_length(image.get()) >= width * height * 4) {
                QImage pixels(width, height, QImage::Format_RGB32);
                const uint8_t* data = xcb_get_image_data(image.get());
                for (int y = 0; y < height; ++y)
                    std::memcpy(pixels.scanLine(y), data + size_t(y) * width * 4, size_t(width) * 4);
                out = {pixels, QString()};
            }
        }
        // Reached with or without an image, as the server would otherwise keep the pixmap until
        // the connection ends. No reply is awaited, so the flush is what sends the request now.
        xcb_free_pixmap(conn, pixmap);
        xcb_flush(conn);
        return out;
    }
};

LinuxScreenGrabber::LinuxScreenGrabber()
    : m_composite(std::make_unique<Composite>())
{
}

LinuxScreenGrabber::~LinuxScreenGrabber() = default;

void LinuxScreenGrabber::retainWindow(quint32 window)
{
    if (window == 0 || !m_composite->ready())
        return;
    int& count = m_composite->held[window];
    // Only the first hold sends a request; two retains then need two releases.
    if (count++ == 0)
        m_composite->redirect(window, true);
}

void LinuxScreenGrabber::releaseWindow(quint32 window)
{
    auto it = m_composite->held.find(window);
    if (it == m_composite->held.end())
        return;
    if (--*it > 0)
        return;
    // The entry goes before the connection is checked, so the hold is forgotten even if the
    // connection has broken.
    m_composite->held.erase(it);
    if (m_composite->ready())
        m_composite->redirect(window, false);
}

bool LinuxScreenGrabber::holdsWindow(quint32 window) const
{
    return m_composite->held.value(window) > 0;
}

ScreenGrabber::ScreenImage LinuxScreenGrabber::windowImage(quint32 window, const QSize& pixels)
{
    if (!m_composite->ready())
        return {QImage(), noCompositeMessage()};
    const bool held = holdsWindow(window);
    if (!held && !m_composite->redirect(window, true))
        return {QImage(), windowGoneMessage()};
    ScreenImage out = m_composite->read(window);
    // A held window stays redirected, since its holder still relies on that.
    if (!held)
        m_composite->redirect(window, false);
    if (!out.image.isNull() && !pixels.isEmpty() && out.image.size() != pixels)
        out.image = out.image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return out;
}

} // namespace Platform
