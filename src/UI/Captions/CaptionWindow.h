#pragma once

#include "Platform/Screens.h"
#include "UI/Captions/LiveCaptionsController.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

class CaptionsBarView;
class PanelOpacitySource;
class UserDefaults;

// Where the caption window goes, in the y-up space of Platform::Screens (origin at the primary
// screen's bottom-left corner). Pure, so that it is tested with plain numbers.
namespace CaptionPlacement {

inline constexpr double windowWidth = 820;
inline constexpr double windowHeight = 260;

// Centred on the visible frame of the screen under the pointer (else the first screen), 24
// points above its bottom; on a 1280 × 800 area at the origin when there is no screen.
QRectF defaultFrame(const QList<Platform::Screens::Screen>& screens, QPointF pointer);
// The saved origin when both keys hold numbers; none without a store.
std::optional<QPointF> savedOrigin(const UserDefaults* preferences);
// The default frame, moved to the saved origin when a window there would overlap some screen's
// visible frame.
QRectF initialFrame(const QList<Platform::Screens::Screen>& screens, QPointF pointer, const UserDefaults* preferences);

} // namespace CaptionPlacement

// The floating caption window: frameless, above other windows, on every desktop, shown without
// taking the focus. Clicks pass through it unless the controller's captionDraggable is on; then
// the user drags it from anywhere and each move of the user's is saved under the origin keys.
// Without a compositing manager it is shaped to the card, so what lies around the card shows.
class CaptionWindow final : public QWidget, public LiveCaptionsController::CaptionWindow {
    Q_OBJECT

public:
    // `screens` null uses the installed Platform::Screens service.
    explicit CaptionWindow(LiveCaptionsController& controller, Platform::Screens* screens = nullptr,
                           std::shared_ptr<PanelOpacitySource> opacity = {});
    ~CaptionWindow() override;

    // The factory the controller builds its windows with.
    static LiveCaptionsController::WindowFactory factory();

    // LiveCaptionsController::CaptionWindow: the first show places the window at the saved or
    // default place; later ones only bring it to the front.
    void show() override;
    void orderOut() override;

    QRectF defaultWindowFrame() const;
    // Follows the controller's captionDraggable.
    void applyWindowInteraction();
    // Back to the default place, without saving that place as the user's.
    void resetPosition();
    // Our own placement is under way: the moves it causes are not the user's.
    bool isRepositioningWindow() const { return m_pendingPlacement.has_value(); }
    bool isClickThrough() const;
    // The frame in the y-up space.
    QRectF frameInScreens() const;

    CaptionsBarView* bar() const { return m_bar; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Platform::Screens& screens() const;
    void placeAt(const QRectF& yUpFrame);
    void windowDidMove();
    void reshape();

    LiveCaptionsController& m_controller;
    Platform::Screens* m_screens;
    CaptionsBarView* m_bar;
    bool m_composited = false;
    bool m_placed = false;
    // Where our own last placement put the window (Qt's space) until the window is seen there.
    std::optional<QPoint> m_pendingPlacement;
    std::optional<QPoint> m_dragOffset;
};
