#pragma once

#include "UI/DesignSystem/UiClock.h"

#include <QCursor>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QMouseEvent;

// The surface that moves its floating panel when dragged and tells the gestures on it apart:
// a drag (the panel moved), a click, a double click, a right click, hover, and the pointer
// position normalised to the surface.
//
// The panel is moved here, from press, move and release, rather than by the window manager: a
// window-manager move takes the pointer, and the release that ends the gesture never arrives.
// A press that ends with the window where it started is a click; a single click is reported
// only after the double-click time (at most 0.28 s) has passed without another press.
class FloatingPanelDragView : public QWidget {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    explicit FloatingPanelDragView(QWidget* parent = nullptr);

    // The panel moved by a drag that started here.
    Action onDrag;
    // A single click without movement (after the delay, or at once with immediateClick).
    Action onClick;
    // The second (or a later) press of a multi-click, without movement.
    Action onDoubleClick;
    // A right mouse press.
    std::function<void(const QMouseEvent&)> onRightClick;
    // The pointer entered (true) or left (false) the surface.
    std::function<void(bool)> onHover;
    // The pointer position: (0, 0) at the centre, (1, 1) at the top-right corner, each
    // coordinate clamped to -1...1; (0, 0) again when the pointer leaves.
    std::function<void(QPointF)> onMove;
    // Report clicks at once, and never double clicks.
    bool immediateClick = false;

    // The cursor over the whole surface (the open hand by default); the same cursor again
    // changes nothing.
    void setSurfaceCursor(const QCursor& cursor);
    QCursor surfaceCursor() const { return m_cursor; }

    // The clock that times the delayed single click and the multi-click count.
    void setClock(std::shared_ptr<UiClock> clock);

    // The wait before a single click is reported: the double-click time, at most 0.28 s.
    static int singleClickDelayMs();

    // The normalised pointer position for a point of a surface of `size` (y grows upwards in the
    // result), or nothing for a surface without area.
    static std::optional<QPointF> normalizedPosition(const QPointF& point, const QSizeF& size);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void pressed(QMouseEvent* event);
    void updateLook(const QPointF& position);
    int countClick(const QPointF& globalPosition);

    QCursor m_cursor;
    std::shared_ptr<UiClock> m_clock;
    std::shared_ptr<UiClock::Pending> m_pendingClick;
    bool m_pressing = false;
    QPoint m_pressWindowOrigin;
    QPoint m_windowOrigin; // where this press has put the window so far
    QPointF m_pressGlobal;
    int m_clickCount = 0;
    qint64 m_lastPressMs = 0;
    QPointF m_lastPressGlobal;
    bool m_hasPressed = false;
};

// What a caller gives a drag surface: the hooks, the immediate-click option and the cursor. It
// makes the surface, and copies a changed configuration into an existing one.
struct FloatingPanelDragHandle {
    FloatingPanelDragView::Action onDrag;
    FloatingPanelDragView::Action onClick = [] {};
    FloatingPanelDragView::Action onDoubleClick = [] {};
    std::function<void(const QMouseEvent&)> onRightClick = [](const QMouseEvent&) {};
    std::function<void(bool)> onHover = [](bool) {};
    std::function<void(QPointF)> onMove = [](QPointF) {};
    bool immediateClick = false;
    QCursor cursor = QCursor(Qt::OpenHandCursor);

    FloatingPanelDragView* makeView(QWidget* parent) const;
    void updateView(FloatingPanelDragView* view) const;
};
