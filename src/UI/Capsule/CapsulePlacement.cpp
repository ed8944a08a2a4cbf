/*
 * Works out where the capsule's window goes: its first position, its frame after a size change,
 * the limits of a drag, the snap to a side and the targets of a walk. The functions keep no
 * position of their own; callers pass in frames, screens and pointer and get a new origin or frame
 * back. Screen geometry is y-up, so an origin is the lower left corner, and only pillZone takes a
 * y-down point. An empty optional means there is no usable screen, room, zone or text.
 */
#include "UI/Capsule/CapsulePlacement.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace CapsulePlacement {

namespace {

// QRectF names its edges for a y-down space; in the y-up space a frame's y is its bottom.
double minY(const QRectF& r) { return r.y(); }
double maxY(const QRectF& r) { return r.y() + r.height(); }
double minX(const QRectF& r) { return r.x(); }
double maxX(const QRectF& r) { return r.x() + r.width(); }
double midX(const QRectF& r) { return r.x() + r.width() / 2; }
double midY(const QRectF& r) { return r.y() + r.height() / 2; }

// A whole frame contains its edges, as the points stored at a screen's corner are on it.
bool frameContains(const QRectF& r, const QPointF& p)
{
    return p.x() >= minX(r) && p.x() <= maxX(r) && p.y() >= minY(r) && p.y() <= maxY(r);
}

// Writes the fewest digits that read back as the same double, so a finite origin survives the trip
// through originText and originFromText unchanged.
QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QSizeF compactSize(const CapsuleStyle& style)
{
    return style == CapsuleStyle::pill ? pillSize : petSize;
}

QSizeF targetSize(const CapsuleStyle& style, bool expanded)
{
    return expanded ? expandedSize : compactSize(style);
}

// The lower bound is applied last and wins when the bounds cross, a case std::clamp leaves
// undefined. For a window too big for its area, with lo = 6 and hi = -20, any value gives 6, so it
// is pinned to the left or bottom.
double clamp(double value, double lo, double hi)
{
    return std::max(lo, std::min(value, hi));
}

// Edges count as inside, so a point on the border of two adjoining screens belongs to both, and
// the earlier one in the list is returned.
std::optional<Screen> screenContaining(const QList<Screen>& screens, const QPointF& point)
{
    for (const Screen& screen : screens) {
        if (frameContains(screen.frame, point))
            return screen;
    }
    return std::nullopt;
}

// Picks the screen with the largest overlap. The strict comparison gives a tie to the earlier
// screen and leaves the result empty when nothing overlaps.
std::optional<Screen> screenOf(const QList<Screen>& screens, const QRectF& frame)
{
    std::optional<Screen> best;
    double bestArea = 0;
    for (const Screen& screen : screens) {
        const QRectF overlap = screen.frame.intersected(frame);
        const double area = overlap.width() * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

// The first screen in the list stands in as the main one, so the result is empty only for an empty
// list.
std::optional<Screen> screenOrMain(const QList<Screen>& screens, const QRectF& frame)
{
    if (auto screen = screenOf(screens, frame))
        return screen;
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first();
}

std::optional<Screen> screenUnderPointer(const QList<Screen>& screens, const QPointF& pointer)
{
    if (auto screen = screenContaining(screens, pointer))
        return screen;
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first();
}

// There are two kinds of placement. The alien style and the expanded panel float: they keep a
// saved origin that lies on a screen, and otherwise start centred near the bottom. A compact pill
// is docked: its x always comes from the edge and only the saved y is used. On a visible area of
// 1440 × 900, a 62 × 160 pill with nothing saved and a trailing edge goes to x = 1378, y = 370.
std::optional<QPointF> initialOrigin(const CapsuleStyle& style, bool expanded, const CapsuleDockEdge& dockEdge,
                                     const QSizeF& size, const std::optional<QPointF>& savedOrigin,
                                     const QList<Screen>& screens, const QPointF& pointer)
{
    const double w = size.width();
    const double h = size.height();
    if (style == CapsuleStyle::alien || expanded) {
        if (savedOrigin) {
            // The test uses the full frame and the clamp the visible one, so an origin saved under
            // a menu bar or dock is moved out and not discarded.
            if (const auto screen = screenContaining(screens, *savedOrigin)) {
                const QRectF& v = screen->visibleFrame;
                return QPointF(clamp(savedOrigin->x(), minX(v) + 6, maxX(v) - w - 6),
                               clamp(savedOrigin->y(), minY(v) + 6, maxY(v) - h - 6));
            }
        }
        const auto screen = screenUnderPointer(screens, pointer);
        if (!screen)
            return std::nullopt;
        const QRectF& v = screen->visibleFrame;
        return QPointF(midX(v) - w / 2, minY(v) + 28);
    }

    std::optional<Screen> screen;
    double y = 0;
    if (savedOrigin) {
        screen = screenContaining(screens, *savedOrigin);
        if (!screen)
            screen = screenUnderPointer(screens, pointer);
        // The height is kept even if the saved point is on no screen; the final clamp fits it to
        // the screen under the pointer.
        y = savedOrigin->y();
    } else {
        screen = screenUnderPointer(screens, pointer);
        if (screen)
            y = midY(screen->visibleFrame) - h / 2;
    }
    if (!screen)
        return std::nullopt;
    const QRectF& v = screen->visibleFrame;
    const double x = dockEdge == CapsuleDockEdge::leading ? minX(v) : maxX(v) - w;
    return QPointF(x, clamp(y, minY(v) + 12, maxY(v) - h - 12));
}

QRectF resizedFrame(const CapsuleStyle& style, bool expanded, const CapsuleDockEdge& dockEdge, const QRectF& oldFrame,
                    const QSizeF& size, const std::optional<QRectF>& visible)
{
    const double w = size.width();
    const double h = size.height();
    const double top = maxY(oldFrame);
    double x = minX(oldFrame);
    // Keeps the top edge in place by default. In y-up space that means moving the origin: a frame
    // at y = 300 growing from 100 to 240 high has its top at 400 and gets y = 160.
    double y = top - h;

    if (style == CapsuleStyle::pill) {
        if (visible) {
            const QRectF& v = *visible;
            const bool leading = dockEdge == CapsuleDockEdge::leading;
            double margin = 12;
            if (expanded) {
                x = leading ? minX(v) + 10 : maxX(v) - w - 10;
                margin = 8;
            } else {
                x = leading ? minX(v) : maxX(v) - w;
            }
            // The pill grows and shrinks around its middle, so the panel opens level with the tab.
            // Without a visible area it keeps the top left corner instead.
            y = clamp(midY(oldFrame) - h / 2, minY(v) + margin, maxY(v) - h - margin);
        }
        return {x, y, w, h};
    }

    if (visible) {
        const QRectF& v = *visible;
        // Nearer to the right side, the right edge stays put and the window grows leftwards. On an
        // area 1440 wide, a frame from 1300 to 1400 that becomes 300 wide moves to x = 1100.
        if (std::abs(maxX(v) - maxX(oldFrame)) < std::abs(minX(oldFrame) - minX(v)))
            x = maxX(oldFrame) - w;
        x = clamp(x, minX(v) + 4, maxX(v) - w - 4);
        if (y < minY(v))
            y = minY(v) + 4;
        // Checked after the bottom, so for a window taller than the area the top stays visible and
        // the bottom runs over.
        if (y + h > maxY(v))
            y = maxY(v) - h - 4;
    }
    return {x, y, w, h};
}

QPointF clampedOrigin(const QRectF& frame, const QRectF& visible, double margin)
{
    return {clamp(minX(frame), minX(visible) + margin, maxX(visible) - frame.width() - margin),
            clamp(minY(frame), minY(visible) + margin, maxY(visible) - frame.height() - margin)};
}

// Compares the centres; a frame exactly in the middle goes to the trailing side.
Snap snapToEdge(const QRectF& frame, const QRectF& visible)
{
    Snap snap;
    snap.edge = midX(visible) > midX(frame) ? CapsuleDockEdge::leading : CapsuleDockEdge::trailing;
    const double x = snap.edge == CapsuleDockEdge::leading ? minX(visible) : maxX(visible) - frame.width();
    snap.origin = QPointF(x, clamp(minY(frame), minY(visible) + 12, maxY(visible) - frame.height() - 12));
    return snap;
}

// Adds to the origin at the start of the drag, so delta has to cover the whole movement since then
// and be y-up.
QPointF petDragOrigin(const QPointF& startOrigin, const QPointF& delta, const QSizeF& size,
                      const std::optional<QRectF>& visible)
{
    QPointF origin = startOrigin + delta;
    if (visible) {
        origin.setX(clamp(origin.x(), minX(*visible), maxX(*visible) - size.width()));
        origin.setY(clamp(origin.y(), minY(*visible), maxY(*visible) - size.height()));
    }
    return origin;
}

// Uses the same margin of 12 as snapToEdge, so letting go does not shift the pill vertically.
double pillDragY(double startY, double dy, double height, const std::optional<QRectF>& visible)
{
    const double y = startY + dy;
    if (!visible)
        return y;
    return clamp(y, minY(*visible) + 12, maxY(*visible) - height - 12);
}

// Takes a point from the tab's top left corner, y-down. The centres match the mark and the expand
// button in CapsulePillCompact::paintContent, with radii 2 larger than the drawn half widths. They
// are 41 apart and the radii add up to 34, so no point can match both. On the trailing edge, (27,
// 80) is 14 from the mark and means translate, while (27, 87) misses both and is body.
EdgeDockZone pillZone(const QPointF& localPoint, const CapsuleDockEdge& dockEdge)
{
    if (localPoint.x() < 0 || localPoint.x() > 50 || localPoint.y() < 0 || localPoint.y() > 160)
        return EdgeDockZone::none;
    const double cx = dockEdge == CapsuleDockEdge::trailing ? 27 : 23;
    const auto within = [&](double cy, double radius) {
        return std::hypot(localPoint.x() - cx, localPoint.y() - cy) <= radius;
    };
    if (within(66, 18))
        return EdgeDockZone::translate;
    if (within(107, 16))
        return EdgeDockZone::expand;
    return EdgeDockZone::body;
}

// Removes the spacer in front of a trailing tab and flips y. With a height of 160, the window
// point (40, 94) becomes (28, 66), which is on the mark. Points in the spacer give no value.
std::optional<EdgeDockZone> pillZoneInWindow(const QPointF& windowPoint, const CapsuleDockEdge& dockEdge)
{
    const double offset = dockEdge == CapsuleDockEdge::trailing ? 12 : 0;
    const EdgeDockZone zone = pillZone(QPointF(windowPoint.x() - offset, pillSize.height() - windowPoint.y()), dockEdge);
    if (zone == EdgeDockZone::none)
        return std::nullopt;
    return zone;
}

std::optional<QPointF> roamTarget(const QRectF& frame, const QRectF& visible, double dx, double dy)
{
    const double xLo = minX(visible) + 10;
    const double xHi = maxX(visible) - frame.width() - 10;
    const double yLo = minY(visible) + 10;
    const double yHi = maxY(visible) - frame.height() - 10;
    // Without any room to move in one of the directions there is no target at all.
    if (xHi <= xLo || yHi <= yLo)
        return std::nullopt;
    double x = clamp(minX(frame) + dx, xLo, xHi);
    // A sideways move under 24, whether asked for or left over by the clamp, becomes a step of 110
    // towards the middle. With x = 885, width 100, an area from 0 to 1000 and dx = 50, the clamp
    // leaves 890, only 5 away, so the target is 775.
    if (std::abs(x - minX(frame)) < 24)
        x = clamp(midX(visible) > midX(frame) ? minX(frame) + 110 : minX(frame) - 110, xLo, xHi);
    return QPointF(x, clamp(minY(frame) + dy, yLo, yHi));
}

std::optional<QPointF> roamTargetAvoiding(const QRectF& frame, const QRectF& visible, double dx, double dy,
                                          const QList<QRectF>& obstacles)
{
    const auto hits = [&obstacles](const QRectF& area) {
        return std::any_of(obstacles.begin(), obstacles.end(),
                           [&area](const QRectF& obstacle) { return obstacle.intersects(area); });
    };
    // A frame already touching an obstacle would fail every test of the whole path. In that case
    // only the end has to be clear, which lets the walk lead out of the overlap.
    const bool startsClear = !hits(frame);
    for (const double direction : {dx, -dx}) {
        const auto target = roamTarget(frame, visible, direction, dy);
        // Whether there is room depends on the sizes and not on the direction, so trying the
        // mirrored dx would not help.
        if (!target)
            return std::nullopt;
        const QRectF end(*target, frame.size());
        // The walk is a straight line: the box around both ends holds every step of it.
        if (!hits(startsClear ? frame.united(end) : end))
            return target;
    }
    return std::nullopt;
}

// Eases in and out: a quarter of the steps gives 0.125, half gives 0.5 and three quarters 0.875.
// Both formulas meet at 0.5, so the walk has no jump there.
double walkProgress(int step)
{
    const double t = double(step) / walkSteps;
    if (t < 0.5)
        return 2 * t * t;
    return 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
}

QString originText(const QPointF& origin)
{
    return QStringLiteral("{%1, %2}").arg(shortest(origin.x()), shortest(origin.y()));
}

// Reads the form originText writes, allowing extra spaces, and gives nothing for any other text.
// Exponents are accepted because the shortest form may contain one.
std::optional<QPointF> originFromText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\{\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*,\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*\}$)"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    bool okX = false;
    bool okY = false;
    const double x = match.captured(1).toDouble(&okX);
    const double y = match.captured(2).toDouble(&okY);
    // A number such as 1e999 fits the pattern but not a double, so matching alone is not enough.
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return QPointF(x, y);
}

} // namespace CapsulePlacement
