/*
 * Turns a left press followed by a movement into a copy-or-link drag of one file URL, with the
 * picture centred under the pointer. The press arms the view, the first move disarms it and runs
 * the drag to its end, and dragFinished then reports the outcome. draggingItem puts payload and
 * picture together without starting anything, and mouseMoveEvent hands both to QDrag.
 */
#include "UI/Settings/PermissionAppDragView.h"

#include "UI/DesignSystem/VeltoMark.h"

#include <QDrag>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

PermissionAppDragView::PermissionAppDragView(const QUrl& appURL, QWidget* parent)
    : QWidget(parent)
    , m_appURL(appURL)
{
    setObjectName(QStringLiteral("permissionAppDragView"));
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_NoSystemBackground);
}

QImage PermissionAppDragView::iconFor(const QUrl& appURL)
{
    // The application's own mark stands for it; a file without one gets the desktop's file icon.
    const int side = int(imageSide);
    // Twice the logical side in pixels, marked with ratio 2: a side of 40 gives 80 x 80 pixels
    // that are still painted in 40 x 40 coordinates.
    QImage image(side * 2, side * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (const std::optional<QImage> mark = VeltoMarkAsset::image()) {
        VeltoMark::paintMark(painter, QRectF(0, 0, side, side), mark, std::nullopt);
    } else {
        const QIcon icon = QFileIconProvider().icon(QFileInfo(appURL.toLocalFile()));
        icon.paint(&painter, QRect(0, 0, side, side));
    }
    painter.end();
    return image;
}

PermissionAppDragView::DraggingItem PermissionAppDragView::draggingItem(const QPointF& point,
                                                                        const std::optional<QImage>& appIcon) const
{
    DraggingItem item;
    item.data = std::make_unique<QMimeData>();
    item.data->setUrls({m_appURL});
    item.image = appIcon && !appIcon->isNull() ? *appIcon : iconFor(m_appURL);
    // The pointer is the centre: a point at (100, 50) gives a frame from (80, 30) to (120, 70).
    item.frame = QRectF(point - QPointF(imageSide / 2, imageSide / 2), QSizeF(imageSide, imageSide));
    return item;
}

void PermissionAppDragView::mousePressEvent(QMouseEvent* event)
{
    // Taken here, so the press never reaches the panel and never moves it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PermissionAppDragView::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    event->accept();
}

void PermissionAppDragView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    // Disarmed before exec(), which runs its own event loop and may take the release, so a later
    // move cannot start a second drag from the same press.
    m_pressed = false;
    DraggingItem item = draggingItem(event->position(), std::nullopt);
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the data, hence the release().
    drag->setMimeData(item.data.release());
    QImage image = item.image;
    const qreal ratio = devicePixelRatioF();
    // Resampled to the screen's pixels: at ratio 1.5 the 80-pixel icon becomes 60 pixels, still 40
    // units wide.
    image = image.scaled(QSize(int(imageSide * ratio), int(imageSide * ratio)), Qt::KeepAspectRatio,
                         Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    drag->setPixmap(QPixmap::fromImage(image));
    drag->setHotSpot(QPoint(int(imageSide / 2), int(imageSide / 2)));
    setCursor(Qt::ClosedHandCursor);
    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    setCursor(Qt::OpenHandCursor);
    Q_EMIT dragFinished(result != Qt::IgnoreAction);
}
#include "moc_PermissionAppDragView.cpp"
