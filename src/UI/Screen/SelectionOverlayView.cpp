/*
 * Draws the selection overlay and turns mouse and key input into calls on the controller. It works
 * out no selection itself: presses, drags and releases are sent as global y-up points, and the
 * rectangle painted is whatever setRect last received. Painting dims the whole window, then has
 * drawScreens restore the selected part, so the same routine serves as background and as cut-out.
 */
#include "UI/Screen/SelectionOverlayView.h"

#include "Platform/ScreenGeometry.h"
#include "UI/Screen/ConversationScreenshotController.h"
#include "UI/Screen/CoveringWindow.h"
#include "Util/Localization.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor systemBlue(10, 132, 255);

} // namespace

// The view has no parent widget, so its creator must destroy it, and it holds the controller by
// reference, so the controller must outlive it.
SelectionOverlayView::SelectionOverlayView(ConversationScreenshotController& controller, QRectF frameYUp,
                                           QList<ScreenBackdrop> backdrops, bool composited)
    : QWidget(nullptr, CoveringWindow::flags())
    , m_controller(controller)
    , m_frame(frameYUp)
    , m_backdrops(std::move(backdrops))
    , m_composited(composited)
    , m_hint(L("Drag and drop the frame to select the screen you want to join the conversation. Esc to cancel."))
{
    setObjectName(QStringLiteral("conversationScreenshotOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setCursor(Qt::CrossCursor);
    // The transparent fill in drawScreens needs a window with an alpha channel, which these
    // attributes provide; they have to be set before the window is shown.
    if (m_composited) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
    }
}

void SelectionOverlayView::setRect(const QRectF& rect)
{
    m_rect = rect;
    update();
}

// Flips the vertical axis: in a view 1000 high, a rectangle at y 100 with height 200 gets its top
// at 1000 - 100 - 200 = 700.
QRectF SelectionOverlayView::toWidget(const QRectF& yUp) const
{
    return QRectF(yUp.x(), height() - yUp.y() - yUp.height(), yUp.width(), yUp.height());
}

QPointF SelectionOverlayView::globalYUp(const QPointF& qtGlobal) const
{
    return ScreenGeometry::toYUp(qtGlobal, ScreenGeometry::primaryGeometry());
}

void SelectionOverlayView::drawScreens(QPainter& painter, const QRectF& area) const
{
    if (m_composited) {
        painter.save();
        // Source mode replaces the pixels, alpha included. With the default blending a transparent
        // fill would change nothing, and the dimming would stay over the selection.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, Qt::transparent);
        painter.restore();
        return;
    }
    // Black remains wherever no backdrop covers the area.
    painter.fillRect(area, Qt::black);
    painter.save();
    // Each backdrop is drawn whole, so without the clip the second call from paintEvent would wipe
    // out the dimming around the selection.
    painter.setClipRect(area);
    for (const ScreenBackdrop& backdrop : m_backdrops) {
        // In y-up space topLeft() holds the smallest x and y, the lower-left corner. With m_frame
        // starting at x -1920, a backdrop at x 0 lands at 1920 in the view.
        const QRectF target = toWidget(backdrop.frame.translated(-m_frame.topLeft()));
        painter.drawImage(target, backdrop.image);
    }
    painter.restore();
}

void SelectionOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The qualified call is needed because this class's own rect() returns the selection and hides
    // the widget's.
    const QRectF bounds = QRectF(QWidget::rect());
    drawScreens(painter, bounds);
    if (m_rect.width() > 2 && m_rect.height() > 2) {
        const QRectF selection = toWidget(m_rect);
        // The order matters: dim everything, restore the selection, then draw the outline, which
        // the restore would otherwise cover. The alpha is int(89.25) = 89.
        painter.fillRect(bounds, QColor(0, 0, 0, int(0.35 * 255)));
        drawScreens(painter, selection);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(systemBlue, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(selection);
        // The squares are 8 wide and centred on the corners, so they reach 4 beyond the selection
        // on each side.
        for (const QPointF& corner : {selection.topLeft(), selection.topRight(), selection.bottomLeft(), selection.bottomRight()})
            painter.fillRect(QRectF(corner.x() - 4, corner.y() - 4, 8, 8), systemBlue);
        return;
    }
    painter.fillRect(bounds, QColor(0, 0, 0, int(0.25 * 255)));
    QFont font = QGuiApplication::font();
    font.setPixelSize(15);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, int(0.9 * 255)));
    const QSizeF size = QFontMetricsF(font).size(0, m_hint);
    painter.drawText(QRectF(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2,
                            size.width(), size.height()),
                     Qt::AlignCenter, m_hint);
}

void SelectionOverlayView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_controller.press(globalYUp(event->globalPosition()));
    event->accept();
}

void SelectionOverlayView::mouseMoveEvent(QMouseEvent* event)
{
    // A move event carries no button of its own, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton)
        m_controller.drag(globalYUp(event->globalPosition()));
    event->accept();
}

void SelectionOverlayView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_controller.release(globalYUp(event->globalPosition()));
    event->accept();
}

// Keys other than Escape are accepted too, so they go no further than this window.
void SelectionOverlayView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        m_controller.escape();
    event->accept();
}
#include "moc_SelectionOverlayView.cpp"
