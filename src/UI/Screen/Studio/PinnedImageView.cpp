/*
 * Paints a pinned image and routes its gestures and menu items. Window matters such as opacity,
 * zoom, size and closing go to the owning panel, while recognition, code scanning, AI and saving
 * go to the actions object installed in the shared PinnedScreenshotController. Dragging is left to
 * the base class, which also provides the double-click and right-click hooks filled in by the
 * constructor. The owner is held weakly and tested before each use, since a menu or event can
 * arrive after the panel has gone.
 */
#include "UI/Screen/Studio/PinnedImageView.h"

#include "UI/Screen/Studio/PinnedScreenshotController.h"
#include "UI/Screen/Studio/PinnedScreenshotPanel.h"
#include "UI/Screen/Studio/ScreenshotRenderer.h"
#include "Util/Localization.h"

#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace {

// The 1-wide line is centred on `rect`, so callers inset it by half a unit to keep the line on
// whole pixels. The painter's pen and brush stay changed afterwards.
void strokeRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect, radius, radius);
}

} // namespace

PinnedImageView::PinnedImageView(PinnedScreenshotPanel* owner, QImage image, QWidget* parent)
    : FloatingPanelDragView(parent)
    , m_owner(owner)
    , m_image(std::move(image))
{
    setObjectName(QStringLiteral("pinnedImageView"));
    onDoubleClick = [this] { closeThisPin(); };
    onRightClick = [this](const QMouseEvent& event) {
        if (!m_owner)
            return;
        QMenu* menu = makeContextMenu();
        // popup() returns at once, so nothing here can delete the menu afterwards; it has to
        // delete itself on closing. The attribute is set here and not in makeContextMenu, so a
        // menu obtained there without being popped up lives until its parent view goes or the
        // caller deletes it.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event.globalPosition().toPoint());
    };
}

QMenu* PinnedImageView::makeContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pinnedScreenshotMenu"));
    // Read once per menu, so the items show the state at the time of building. The handlers fetch
    // the actions again, as they may have been replaced or removed while the menu was open.
    const bool studioReady = PinnedScreenshotController::shared().actions() != nullptr;
    // Each item calls a member of this view, so the connection ends with the view. The action is
    // returned for further setup, though the calls below ignore it.
    auto add = [&](const QString& title, void (PinnedImageView::*method)(), bool enabled = true) {
        QAction* action = menu->addAction(title, this, method);
        action->setEnabled(enabled);
        return action;
    };
    add(L("Copy picture"), &PinnedImageView::copyPinImage);
    add(L("Translate picture text"), &PinnedImageView::translatePinImage, studioReady);
    add(L("Extract text (OCR)"), &PinnedImageView::extractPinText, studioReady);
    add(L("Recognize QR code"), &PinnedImageView::scanPinQR, studioReady);
    add(L("Send to AI assistant"), &PinnedImageView::sendPinToAI, studioReady);
    add(L("Save as PNG…"), &PinnedImageView::savePinPNG, studioReady);
    menu->addSeparator();

    QMenu* transparency = menu->addMenu(L("Transparency"));
    const double current = m_owner ? m_owner->windowOpacity() : 1.0;
    // std::round takes halves away from zero; the window keeps its opacity in 1/255 steps.
    const int percent = int(std::round(current * 100));
    // An opacity set as 85 % may be held as 217/255 = 0.851, which rounds back to 85 and checks
    // the right item. An opacity that matches no choice leaves them all unchecked.
    for (const int choice : opacityChoices) {
        QAction* item = transparency->addAction(QString::number(choice) + QLatin1Char('%'));
        item->setData(choice);
        item->setCheckable(true);
        // The items form no exclusive group; the mark is worked out here, and a right click builds
        // a new menu.
        item->setChecked(choice == percent);
        connect(item, &QAction::triggered, this, [this, choice] { setPinOpacity(choice); });
    }
    add(L("Restore original size"), &PinnedImageView::resetPinSize);
    menu->addSeparator();
    add(L("Close the map (you can also close it by double-clicking it)"), &PinnedImageView::closeThisPin);
    add(L("Turn off all stickers"), &PinnedImageView::closeEveryPin);
    return menu;
}

void PinnedImageView::copyPinImage()
{
    if (m_owner)
        ScreenshotRenderer::copyToPasteboard(m_owner->cgImage());
}

// `actions` is a shared pointer copy, so the object stays alive for the whole call even if
// setActions() replaces it meanwhile. The other handlers below rely on the same thing.
void PinnedImageView::translatePinImage()
{
    if (!m_owner)
        return;
    if (auto actions = PinnedScreenshotController::shared().actions())
        actions->runOCROnImage(m_owner->cgImage(), m_owner->frame(), PinnedScreenshotActions::Recognition::translate);
}

// Sends the same image and frame as translatePinImage; only the recognition mode differs.
void PinnedImageView::extractPinText()
{
    if (!m_owner)
        return;
    if (auto actions = PinnedScreenshotController::shared().actions())
        actions->runOCROnImage(m_owner->cgImage(), m_owner->frame(), PinnedScreenshotActions::Recognition::extractOnly);
}

void PinnedImageView::scanPinQR()
{
    if (!m_owner)
        return;
    if (auto actions = PinnedScreenshotController::shared().actions())
        actions->scanQR(m_owner->cgImage(), m_owner->frame());
}

// No frame is passed here or when saving, unlike recognition and code scanning.
void PinnedImageView::sendPinToAI()
{
    if (!m_owner)
        return;
    if (auto actions = PinnedScreenshotController::shared().actions())
        actions->sendImageToAI(m_owner->cgImage());
}

void PinnedImageView::savePinPNG()
{
    if (!m_owner)
        return;
    if (auto actions = PinnedScreenshotController::shared().actions())
        actions->savePNG(m_owner->cgImage());
}

void PinnedImageView::setPinOpacity(int tag)
{
    // Without a compositor the window looks the same; the choice is still kept and shown.
    if (m_owner)
        m_owner->setWindowOpacity(tag / 100.0);
}

void PinnedImageView::resetPinSize()
{
    if (m_owner)
        m_owner->resetSize();
}

void PinnedImageView::closeThisPin()
{
    if (m_owner)
        m_owner->closePin();
}

void PinnedImageView::closeEveryPin()
{
    if (m_owner)
        m_owner->closeAllPins();
}

// The image is stretched to the widget's full rectangle, so a resized window rescales it and its
// proportions are those of the window.
void PinnedImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    const double radius = PinnedScreenshotPanel::cornerRadius;
    QPainterPath clip;
    clip.addRoundedRect(bounds, radius, radius);
    // The clip rounds the image's corners and also bounds both edge lines, so it must be set
    // before any drawing.
    painter.setClipPath(clip);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(bounds, m_image);
    strokeRoundedRect(painter, bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius, QColor::fromRgbF(0, 0, 0, 0.18));
    // The first line fills the outermost pixel, 0 to 1, and this one the next, 1 to 2. Its radius
    // is one smaller so that the two curves stay parallel.
    strokeRoundedRect(painter, bounds.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, QColor::fromRgbF(1, 1, 1, 0.55));
}

void PinnedImageView::wheelEvent(QWheelEvent* event)
{
    // Accepted before the owner check, so the wheel event does not pass on to a parent widget even
    // when the pin is gone.
    event->accept();
    if (!m_owner)
        return;
    // One notch of a wheel is 120; a finer wheel or a touchpad sends parts of it. Only the
    // direction counts, one zoom step per event.
    const QPoint pixels = event->pixelDelta();
    // Pixel deltas win when the device sends them. Otherwise an angle of 120 gives 1.0 and -60
    // gives -0.5; a purely horizontal scroll gives 0.
    const double deltaY = !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 120.0;
    m_owner->adjustZoom(deltaY);
}

// Only the cursor is handled here; the base class must still get every press, or dragging and the
// click hooks would stop working.
void PinnedImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setCursor(Qt::ClosedHandCursor);
    FloatingPanelDragView::mousePressEvent(event);
}

void PinnedImageView::mouseReleaseEvent(QMouseEvent* event)
{
    // surfaceCursor() supplies the resting cursor, undoing the closed hand set at the press.
    if (event->button() == Qt::LeftButton)
        setCursor(surfaceCursor());
    FloatingPanelDragView::mouseReleaseEvent(event);
}
#include "moc_PinnedImageView.cpp"
