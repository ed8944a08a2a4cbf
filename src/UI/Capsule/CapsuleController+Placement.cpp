// Where the capsule panel sits: its first place, the clamp after a drag, the pill's dock edge
// and the switches of style and edge.
#include "UI/Capsule/CapsuleController.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "UI/Capsule/CapsulePlacement.h"
#include "UI/Capsule/VeltoPetPanel.h"
#include "Util/UserDefaults.h"

#include <QEasingCurve>

// Reads and changes the capsule panel's place, leaving the geometry rules to CapsulePlacement and
// working in y-up coordinates until the window itself is touched. Changes of place go through
// setPanelFrame(), which reports to windowDidMove(); that stores the origin at once or, while a
// move is under way, keeps it pending. A slide therefore has to sit between beginMove() and
// endMove(), or its steps would each be written to the preferences.
QList<Platform::Screens::Screen> CapsuleController::screens()
{
    if (auto* service = Platform::Services::get<Platform::Screens>())
        return service->screens();
    return {};
}

QPointF CapsuleController::pointerLocation()
{
    if (auto* service = Platform::Services::get<Platform::Screens>())
        return service->pointerLocation();
    return {};
}

QRectF CapsuleController::panelFrame() const
{
    if (!m_panel)
        return {};
    // In y-up space the rectangle's topLeft() holds its smallest y, so callers that read it get
    // the panel's lower left corner.
    return ScreenGeometry::toYUp(QRectF(m_panel->geometry()), ScreenGeometry::primaryGeometry());
}

void CapsuleController::setPanelFrame(const QRectF& frame)
{
    if (!m_panel)
        return;
    const QRectF qt = ScreenGeometry::fromYUp(frame, ScreenGeometry::primaryGeometry());
    m_panel->setGeometry(qRound(qt.x()), qRound(qt.y()), qRound(qt.width()), qRound(qt.height()));
    // windowDidMove() reads the frame back from the window, so the origin it notes is the one
    // rounded to whole pixels.
    windowDidMove();
}

std::optional<QRectF> CapsuleController::visibleFrameOfPanel() const
{
    if (const auto screen = CapsulePlacement::screenOrMain(screens(), panelFrame()))
        return screen->visibleFrame;
    return std::nullopt;
}

std::optional<QPointF> CapsuleController::savedOrigin() const
{
    // A move under way has not stored its latest place yet.
    if (m_pendingOrigin)
        return m_pendingOrigin;
    // Text that is not a point counts as no origin, rather than as a screen corner.
    const auto text = UserDefaults::standard().stringValue(originKey);
    return text ? CapsulePlacement::originFromText(*text) : std::nullopt;
}

void CapsuleController::storeOrigin(const QPointF& origin)
{
    // With nothing pending and m_storedOrigin set, a repeated report of this same origin is
    // dropped by windowDidMove().
    m_pendingOrigin.reset();
    m_storedOrigin = origin;
    UserDefaults::standard().setValue(originKey, CapsulePlacement::originText(origin));
}

void CapsuleController::positionIfNeeded()
{
    if (!m_panel)
        return;
    const auto origin = CapsulePlacement::initialOrigin(m_settings.capsuleStyle(), m_state.capsuleExpanded(),
                                                        m_settings.capsuleDockEdge(), targetSize(), savedOrigin(),
                                                        screens(), pointerLocation());
    // Only the place changes here; the size is left to syncSize().
    if (origin)
        setPanelFrame(QRectF(*origin, panelFrame().size()));
}

void CapsuleController::clampToVisibleScreen()
{
    if (!m_panel)
        return;
    const QRectF frame = panelFrame();
    if (const auto visible = visibleFrameOfPanel()) {
        const QPointF origin = CapsulePlacement::clampedOrigin(frame, *visible, 6);
        if (origin != frame.topLeft())
            setPanelFrame(QRectF(origin, frame.size()));
    }
    // Stored even when the clamp changed nothing, and read back because the window rounds.
    storeOrigin(panelFrame().topLeft());
}

void CapsuleController::snapPillToScreenEdge(bool animated)
{
    if (m_settings.capsuleStyle() != CapsuleStyle::pill || m_state.capsuleExpanded() || !m_panel)
        return;
    const auto visible = visibleFrameOfPanel();
    if (!visible)
        return;
    const QRectF frame = panelFrame();
    const CapsulePlacement::Snap snap = CapsulePlacement::snapToEdge(frame, *visible);
    if (snap.edge != m_settings.capsuleDockEdge()) {
        // The observer wired in install() tests this flag as the change signal arrives, before it
        // defers syncSize(), so the flag can drop right after the setter.
        m_isSnappingDockEdge = true;
        m_settings.setCapsuleDockEdge(snap.edge);
        m_isSnappingDockEdge = false;
    }
    const QRectF target(snap.origin, frame.size());
    if (m_snapTask) {
        // The slide it replaces ends here.
        m_snapTask->cancel();
        m_snapTask.reset();
        // A cancelled slide never reaches its completion, so its beginMove() is balanced here;
        // otherwise the count would stay above zero and later origins would remain pending.
        endMove();
    }
    if (!animated) {
        setPanelFrame(target);
        storeOrigin(snap.origin);
        return;
    }
    const QPointF origin = snap.origin;
    // Must come before animateFrame(), which places its first frame within the call.
    beginMove();
    animateFrame(frame, target, 0, [this, origin] {
        m_pendingOrigin.reset();
        // Stored before endMove(), which then finds nothing pending and does not write the rounded
        // place over the exact target.
        storeOrigin(origin);
        endMove();
    });
}

// The slide of the snap: frames about every 16 ms on the UI clock, eased out.
void CapsuleController::animateFrame(const QRectF& from, const QRectF& to, qint64 elapsedMs, std::function<void()> done)
{
    static const QEasingCurve easeOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return curve;
    }();
    const double t = std::min(1.0, double(elapsedMs) / snapDurationMs);
    const double e = easeOut.valueForProgress(t);
    // Only the origin is eased; the size is the target's from the first frame.
    setPanelFrame(QRectF(from.topLeft() + (to.topLeft() - from.topLeft()) * e, to.size()));
    if (t >= 1) {
        // Cleared before the completion runs, so a later snap does not take this finished slide
        // for a running one and end its move twice.
        m_snapTask.reset();
        done();
        return;
    }
    // The last step is cut to land on the full duration: after twelve steps of 16 ms, 192 of 200
    // ms have passed and the next step is 8.
    const qint64 step = std::min<qint64>(16, snapDurationMs - elapsedMs);
    QPointer<CapsuleController> self(this);
    m_snapTask = m_clock->schedule(step, [self, from, to, elapsedMs, step, done = std::move(done)] {
        // Time advances by the scheduled step, not by a measured one, so late callbacks lengthen
        // the slide instead of skipping frames.
        if (self)
            self->animateFrame(from, to, elapsedMs + step, done);
    });
}

void CapsuleController::toggleCapsuleStyle()
{
    // Only the setting changes; the observer from install() resizes the panel on a later turn of
    // the event loop.
    m_settings.setCapsuleStyle(m_settings.capsuleStyle() == CapsuleStyle::alien ? CapsuleStyle::pill
                                                                               : CapsuleStyle::alien);
}

void CapsuleController::toggleDockEdge()
{
    // The snapping flag stays unset here, so the observer does re-anchor the panel through
    // syncSize().
    m_settings.setCapsuleDockEdge(m_settings.capsuleDockEdge() == CapsuleDockEdge::trailing ? CapsuleDockEdge::leading
                                                                                           : CapsuleDockEdge::trailing);
}

EdgeDockZone CapsuleController::pillZone(const QPointF& localPoint, const CapsuleDockEdge& dockEdge)
{
    return CapsulePlacement::pillZone(localPoint, dockEdge);
}
