#pragma once

#include "UI/Capsule/EdgeDockZone.h"

#include <QList>
#include <QPointF>
#include <QUrl>
#include <QWidget>

#include <optional>

class AppSettings;
class AppState;
class CapsuleController;
class CapsuleView;
class QMimeData;
class QMouseEvent;

// The window of the floating capsule: frameless, above ordinary windows, never focused. While the
// capsule is compact it takes the mouse presses from its views: on the pet it tells a click, a
// double click and a drag apart; on the pill a click on its buttons or body from a drag along the
// screen edge; a right press opens the pet menu. Each is a press, move and release sequence under
// a pointer grab with positions from the global pointer. Expanded, every event reaches the views.
// It also takes files dragged onto the capsule (never folders).
class VeltoPetPanel : public QWidget {
    Q_OBJECT

public:
    VeltoPetPanel(CapsuleController& controller, AppState& state, AppSettings& settings);
    ~VeltoPetPanel() override;

    CapsuleView* view() const { return m_view; }

    // The pill's zone at a point in window coordinates (y up from the bottom edge); none outside
    // its tab.
    std::optional<EdgeDockZone> pillZone(const QPointF& windowPoint) const;

    // The files a drag carries, in order: local files that are not folders.
    static QList<QUrl> extractFileURLs(const QMimeData* data);

    // The panel moves only by its own tracking of a drag, never by a press anywhere on it.
    bool isMovableByWindowBackground() const { return false; }

    // Whether a press-move-release sequence is being tracked.
    bool isTracking() const { return m_tracking.kind != Tracking::none; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Tracking {
        enum Kind { none, pet, pill };
        Kind kind = none;
        QPointF pressPointer; // y-up
        QPointF startOrigin;  // y-up
        int clickCount = 1;
        EdgeDockZone zone = EdgeDockZone::none;
        bool dragging = false;
        bool detached = false;
    };

    // Routes one mouse event of the panel or its views; true when the panel took it.
    bool route(QWidget* receiver, QMouseEvent* event);
    void beginTracking(Tracking::Kind kind, QMouseEvent* event, int clickCount, EdgeDockZone zone);
    void trackMove(const QPointF& pointer);
    void endTracking();
    static QPointF globalPointer(const QMouseEvent* event);

    CapsuleController& m_controller;
    AppState& m_state;
    AppSettings& m_settings;
    CapsuleView* m_view;
    Tracking m_tracking;
};
