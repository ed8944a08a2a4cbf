/*
 * Works out the window's frame from the screens and pointer it is given, keeping no state.
 * placedForShow ties the steps together: it picks the pointer's screen, compares it with the one
 * under the frame's centre, centres the frame when they differ and clamps last. Screens are looked
 * up by their full frame, while placement uses the visible frame.
 */
#include "UI/Workbench/WorkbenchPlacement.h"

#include <algorithm>

namespace WorkbenchPlacement {

namespace {

// Half-open on the far edges, so a point on the seam of two screens belongs to one of them.
bool holds(const QRectF& rect, const QPointF& point)
{
    // The points are y-up, so top() is the lower edge here and bottom() the upper one.
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top()
           && point.y() < rect.bottom();
}

std::optional<Platform::Screens::Screen> screenHolding(const QList<Platform::Screens::Screen>& screens,
                                                       const QPointF& point)
{
    for (const Platform::Screens::Screen& screen : screens) {
        if (holds(screen.frame, point))
            return screen;
    }
    return std::nullopt;
}

} // namespace

std::optional<Platform::Screens::Screen> targetScreen(const QList<Platform::Screens::Screen>& screens,
                                                      const QPointF& pointer)
{
    if (auto screen = screenHolding(screens, pointer))
        return screen;
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first();
}

std::optional<Platform::Screens::Screen> screenOf(const QList<Platform::Screens::Screen>& screens,
                                                  const QRectF& frame)
{
    return screenHolding(screens, frame.center());
}

QRectF centred(const QSizeF& size, const QRectF& visibleFrame)
{
    return {visibleFrame.center().x() - size.width() * 0.5, visibleFrame.center().y() - size.height() * 0.5,
            size.width(), size.height()};
}

QRectF clampedToVisibleFrame(const QRectF& frame, const QRectF& visible)
{
    // Growing comes before shrinking, so the visible frame has the last word: a width of 600
    // becomes 840, or 800 where only 800 is visible.
    const double width = std::min(std::max(frame.width(), minimumWidth), visible.width());
    const double height = std::min(std::max(frame.height(), minimumHeight), visible.height());
    // The size already fits, so the upper limit is never below the lower one. A frame 840 wide at
    // x = 1500 in a visible range of 0 to 1920 moves to 1080.
    const double x = std::max(visible.left(), std::min(frame.left(), visible.right() - width));
    const double y = std::max(visible.top(), std::min(frame.top(), visible.bottom() - height));
    return {x, y, width, height};
}

QRectF placedForShow(const QRectF& frame, const QList<Platform::Screens::Screen>& screens, const QPointF& pointer)
{
    const std::optional<Platform::Screens::Screen> target = targetScreen(screens, pointer);
    if (!target)
        return frame;
    QRectF placed = frame;
    const std::optional<Platform::Screens::Screen> current = screenOf(screens, frame);
    if (!current || current->name != target->name || current->frame != target->frame)
        placed = centred(frame.size(), target->visibleFrame);
    return clampedToVisibleFrame(placed, target->visibleFrame);
}

} // namespace WorkbenchPlacement
