#include "UI/Screen/Studio/PinnedScreenshotPanel.h"

#include "Platform/FloatingWindowHints.h"
#include "Platform/ScreenGeometry.h"
#include "UI/Screen/Studio/PinnedImageView.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainterPath>
#include <QRegion>
#include <QWindow>

#include <algorithm>
#include <cmath>

PinnedScreenshotPanel::PinnedScreenshotPanel(QImage cgImage, const QRectF& initialFrame, CloseAction onClose,
                                             std::function<void()> onCloseAll)
    : VeltoFocusablePanel(Qt::WindowStaysOnTopHint)
    , m_image(std::move(cgImage))
    , m_baseSize(initialFrame.size())
    , m_onClose(std::move(onClose))
    , m_onCloseAll(std::move(onCloseAll))
{
    setObjectName(QStringLiteral("pinnedScreenshot"));
    // Pinning must not take the focus from the window the user works in; a click on the pin
    // gives it the keyboard (for Escape).
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::ClickFocus);
    m_view = new PinnedImageView(this, m_image, this);
    setFrame(initialFrame);
}

namespace {

QRect toPixels(const QRectF& frame)
{
    const QRectF onScreen = ScreenGeometry::fromYUp(frame, ScreenGeometry::primaryGeometry());
    return {qRound(onScreen.x()), qRound(onScreen.y()), qRound(onScreen.width()), qRound(onScreen.height())};
}

} // namespace

QRectF PinnedScreenshotPanel::frame() const
{
    // The window holds whole pixels. While it stays where it was put, the frame asked for keeps
    // the half pixels of an odd zoomed size, so zooming in and out does not creep sideways.
    if (m_requestedFrame && toPixels(*m_requestedFrame) == geometry())
        return *m_requestedFrame;
    return ScreenGeometry::toYUp(QRectF(geometry()), ScreenGeometry::primaryGeometry());
}

void PinnedScreenshotPanel::setFrame(const QRectF& frame)
{
    m_requestedFrame = frame;
    setGeometry(toPixels(frame));
    update();
}

void PinnedScreenshotPanel::adjustZoom(double deltaY)
{
    if (std::abs(deltaY) <= 0.01)
        return;
    static constexpr double steps[2] = {zoomStepDown, zoomStepUp};
    const double next = std::clamp(m_zoomScale * steps[deltaY > 0 ? 1 : 0], minimumZoom, maximumZoom);
    if (std::abs(next - m_zoomScale) <= 0.001)
        return;
    m_zoomScale = next;
    // std::round takes halves away from zero.
    resizeAroundCentre({std::max(std::round(m_baseSize.width() * next), minimumSide),
                        std::max(std::round(m_baseSize.height() * next), minimumSide)});
}

void PinnedScreenshotPanel::resetSize()
{
    m_zoomScale = 1;
    resizeAroundCentre(m_baseSize);
}

void PinnedScreenshotPanel::resizeAroundCentre(const QSizeF& size)
{
    const QPointF centre = frame().center();
    setFrame(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
}

void PinnedScreenshotPanel::orderFrontRegardless()
{
    winId();
    Platform::keepOnEveryDesktop(windowHandle());
    show();
    raise();
}

void PinnedScreenshotPanel::closePin()
{
    if (m_closed)
        return;
    m_closed = true;
    hide();
    if (m_onClose)
        m_onClose(this);
    deleteLater();
}

void PinnedScreenshotPanel::closeAllPins()
{
    if (auto closeAll = m_onCloseAll)
        closeAll();
}

void PinnedScreenshotPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        closePin();
        return;
    }
    VeltoFocusablePanel::keyPressEvent(event);
}

void PinnedScreenshotPanel::closeEvent(QCloseEvent* event)
{
    // Closed by the window manager: the same as closing it ourselves, or the hidden pin would
    // stay in its owner's list with its image.
    event->accept();
    closePin();
}

void PinnedScreenshotPanel::resizeEvent(QResizeEvent* event)
{
    VeltoFocusablePanel::resizeEvent(event);
    m_view->setGeometry(rect());
    updateShape();
}

void PinnedScreenshotPanel::updateShape()
{
    // Without a compositor the transparent corners would paint black, so the window takes the
    // rounded outline as its shape, for drawing and for the pointer alike.
    if (testAttribute(Qt::WA_TranslucentBackground)) {
        clearMask();
        return;
    }
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}
#include "moc_PinnedScreenshotPanel.cpp"
