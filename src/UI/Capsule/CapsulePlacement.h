#pragma once

#include "App/Capsule/CapsuleDockEdge.h"
#include "App/Capsule/CapsuleStyle.h"
#include "Platform/Screens.h"
#include "UI/Capsule/EdgeDockZone.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Where the capsule panel goes, as pure functions of the screens, the panel's frame and the
// preferences. Everything is in the y-up space of Platform::Screens (origin at the primary
// screen's bottom-left corner, y up, a frame's origin is its bottom-left corner); the controller
// converts once, where it moves the window.
namespace CapsulePlacement {

using Screen = Platform::Screens::Screen;

inline constexpr QSizeF petSize{260, 120};
inline constexpr QSizeF pillSize{62, 160};
inline constexpr QSizeF expandedSize{368, 330};

// The size of the face the panel shows.
QSizeF compactSize(const CapsuleStyle& style);
QSizeF targetSize(const CapsuleStyle& style, bool expanded);

// `value` kept within lo…hi; the lower bound wins when the two cross.
double clamp(double value, double lo, double hi);

// The first screen (in the system's order) whose whole frame contains `point`.
std::optional<Screen> screenContaining(const QList<Screen>& screens, const QPointF& point);
// The screen a window with `frame` is on: the one it overlaps most; none when it overlaps none.
std::optional<Screen> screenOf(const QList<Screen>& screens, const QRectF& frame);
// The panel's screen, else the main (first) screen.
std::optional<Screen> screenOrMain(const QList<Screen>& screens, const QRectF& frame);
// The screen under the pointer, else the main screen.
std::optional<Screen> screenUnderPointer(const QList<Screen>& screens, const QPointF& pointer);

// Where a panel of `size` shows up: the saved origin pulled inside its screen, else the default
// place on the screen under the pointer; for the compact pill always flush with its dock edge.
// None when there is no screen at all (the panel stays where it is).
std::optional<QPointF> initialOrigin(const CapsuleStyle& style, bool expanded, const CapsuleDockEdge& dockEdge,
                                     const QSizeF& size, const std::optional<QPointF>& savedOrigin,
                                     const QList<Screen>& screens, const QPointF& pointer);

// The frame of a panel that changes from `oldFrame` to `size` for the current face, anchored as
// the face asks: the pill against its dock edge keeping its vertical centre, the pet and the
// expanded panel keeping their top edge and the side nearer the screen's side. `visible` is the
// visible frame of the panel's screen, none without a screen.
QRectF resizedFrame(const CapsuleStyle& style, bool expanded, const CapsuleDockEdge& dockEdge, const QRectF& oldFrame,
                    const QSizeF& size, const std::optional<QRectF>& visible);

// `frame`'s origin kept `margin` inside `visible` on every side.
QPointF clampedOrigin(const QRectF& frame, const QRectF& visible, double margin);

// Where the pill docks after a drag: the nearer side (an exact tie docks trailing) and its origin
// there, kept 12 inside the top and bottom.
struct Snap {
    CapsuleDockEdge edge = CapsuleDockEdge::trailing;
    QPointF origin;
};
Snap snapToEdge(const QRectF& frame, const QRectF& visible);

// Pointer tracking.
inline constexpr double petDragThreshold = 2;
inline constexpr double pillDragThreshold = 3;
inline constexpr double pillDetachDistance = 56;
// The pet figure's hit area in the 260 × 120 pet panel, in window coordinates with y up.
inline constexpr QRectF petHitArea{0, 0, 96, 108};
// The origin of a pet dragged by `delta` from `startOrigin`, kept inside `visible` (no margin).
QPointF petDragOrigin(const QPointF& startOrigin, const QPointF& delta, const QSizeF& size,
                      const std::optional<QRectF>& visible);
// The y of a pill dragged by `dy` from `startY`, kept 12 inside `visible`.
double pillDragY(double startY, double dy, double height, const std::optional<QRectF>& visible);

// The zone of a point of the pill in its own coordinates (x from the tab's left edge, y down from
// the panel's top): none outside the 50 × 160 tab.
EdgeDockZone pillZone(const QPointF& localPoint, const CapsuleDockEdge& dockEdge);
// The zone of a point in the pill panel's window coordinates (y up from its bottom); none outside
// the tab.
std::optional<EdgeDockZone> pillZoneInWindow(const QPointF& windowPoint, const CapsuleDockEdge& dockEdge);

// The pet's walk: the target of a walk by (dx, dy) from `frame`, or none when `visible` leaves
// no room to walk (10 kept from every edge). A walk shorter than 24 becomes a 110 move towards
// the screen's centre.
std::optional<QPointF> roamTarget(const QRectF& frame, const QRectF& visible, double dx, double dy);
// The same walk kept off `obstacles` (the program's own open panels) all the way: the drawn
// direction, else the opposite one; none when both would cross one. A pet that already overlaps
// one may walk anywhere that ends clear of them all.
std::optional<QPointF> roamTargetAvoiding(const QRectF& frame, const QRectF& visible, double dx, double dy,
                                          const QList<QRectF>& obstacles);
inline constexpr int walkSteps = 36;
// The eased fraction (quadratic in and out) of walk step `step` (1…walkSteps).
double walkProgress(int step);

// The stored text of an origin, "{x, y}" with each number in its shortest exact form, and back.
// Text that is not such a point reads as none.
QString originText(const QPointF& origin);
std::optional<QPointF> originFromText(const QString& text);

} // namespace CapsulePlacement
