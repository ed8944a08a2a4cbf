/*
 * Places the floating caption window, lets clicks through or lets the user drag it, and remembers
 * where the user left it. The first show picks a frame from the saved origin or the screens, and
 * placeAt converts it to Qt's coordinates and moves the window. Each move comes back through
 * moveEvent, where the pending placement tells the window's own moves from the user's; only the
 * latter are written to the preferences. The bar inside reports changes of its card, which reshape
 * the window when there is no compositor.
 */
#include "UI/Captions/CaptionWindow.h"

#include "Platform/Compositor.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "UI/Captions/CaptionsBarView.h"
#include "Util/UserDefaults.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>
#include <QWindow>

namespace CaptionPlacement {

namespace {

// Inside the rectangle's lower and left edges, outside its upper and right ones.
bool containsPoint(const QRectF& rect, QPointF point)
{
    // Half-open edges give a point on the border of two adjoining screens to just one of them:
    // with screens at 0–1920 and 1920–3840, x = 1920 belongs to the second.
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top()
           && point.y() < rect.bottom();
}

} // namespace

QRectF defaultFrame(const QList<Platform::Screens::Screen>& screens, QPointF pointer)
{
    QRectF area(0, 0, 1280, 800);
    if (!screens.isEmpty()) {
        area = screens.first().visibleFrame;
        for (const Platform::Screens::Screen& screen : screens) {
            if (containsPoint(screen.frame, pointer)) {
                area = screen.visibleFrame;
                break;
            }
        }
    }
    // In y-up space a rectangle's top() is its lowest y, so adding 24 lifts the window off the
    // bottom. On the 1280 × 800 fallback area the origin becomes (640 - 410, 24) = (230, 24).
    return QRectF(area.center().x() - windowWidth / 2, area.top() + 24, windowWidth, windowHeight);
}

std::optional<QPointF> savedOrigin(const UserDefaults* preferences)
{
    if (!preferences)
        return std::nullopt;
    const std::optional<double> x = preferences->doubleValue(LiveCaptionsController::originXKey);
    const std::optional<double> y = preferences->doubleValue(LiveCaptionsController::originYKey);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

QRectF initialFrame(const QList<Platform::Screens::Screen>& screens, QPointF pointer, const UserDefaults* preferences)
{
    const QRectF fallback = defaultFrame(screens, pointer);
    const std::optional<QPointF> origin = savedOrigin(preferences);
    if (!origin)
        return fallback;
    // Only the origin is stored; the size is that of the default frame. If the screen it was saved
    // on is gone and no other overlaps the frame, the default is used, as the window would
    // otherwise open out of sight.
    const QRectF saved(*origin, fallback.size());
    for (const Platform::Screens::Screen& screen : screens) {
        if (screen.visibleFrame.intersects(saved))
            return saved;
    }
    return fallback;
}

} // namespace CaptionPlacement

CaptionWindow::CaptionWindow(LiveCaptionsController& controller, Platform::Screens* screens,
                             std::shared_ptr<PanelOpacitySource> opacity)
    // Out of the window manager's hands: a managed window sits in a frame of the manager's, and
    // the frame would take the clicks that the window lets through. Unmanaged, it also shows on
    // every desktop and never takes the focus.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint)
    , m_controller(controller)
    , m_screens(screens)
{
    setObjectName(QStringLiteral("captionWindow"));
    setWindowTitle(QStringLiteral("Veltora Pro"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Decided before the native window exists: the visual is chosen when it is created.
    const auto* compositor = Platform::Services::get<Platform::Compositor>();
    m_composited = compositor && compositor->isActive();
    if (m_composited) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    setFixedSize(int(CaptionPlacement::windowWidth), int(CaptionPlacement::windowHeight));
    m_bar = new CaptionsBarView(controller, std::move(opacity), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    // The bar covers the whole window, so without this it would be the target of the presses that
    // the drag handlers here wait for.
    m_bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_bar, &CaptionsBarView::cardRectChanged, this, &CaptionWindow::reshape);
    connect(&controller, &LiveCaptionsController::captionDraggableChanged, this, &CaptionWindow::applyWindowInteraction);
}

CaptionWindow::~CaptionWindow() = default;

LiveCaptionsController::WindowFactory CaptionWindow::factory()
{
    return [](LiveCaptionsController& controller) -> std::shared_ptr<LiveCaptionsController::CaptionWindow> {
        // The deleter hides the window at once but leaves its destruction to the event loop, so
        // the last reference may be dropped while one of the window's own handlers is still
        // running.
        return std::shared_ptr<CaptionWindow>(new CaptionWindow(controller), [](CaptionWindow* window) {
            window->hide();
            window->deleteLater();
        });
    };
}

Platform::Screens& CaptionWindow::screens() const
{
    // A screens object given to the constructor wins over the installed service; the static one
    // serves when neither exists.
    if (m_screens)
        return *m_screens;
    if (auto* installed = Platform::Services::get<Platform::Screens>())
        return *installed;
    static Platform::LinuxScreens qtScreens;
    return qtScreens;
}

QRectF CaptionWindow::defaultWindowFrame() const
{
    Platform::Screens& s = screens();
    return CaptionPlacement::defaultFrame(s.screens(), s.pointerLocation());
}

QRectF CaptionWindow::frameInScreens() const
{
    return ScreenGeometry::toYUp(QRectF(geometry()), ScreenGeometry::primaryGeometry());
}

void CaptionWindow::placeAt(const QRectF& yUpFrame)
{
    const QRectF qtFrame = ScreenGeometry::fromYUp(yUpFrame, ScreenGeometry::primaryGeometry());
    const QPoint target = qtFrame.topLeft().toPoint();
    // Set before move(), because a visible window can get its move event inside that call, and
    // moveEvent would then save this placement as the user's. For a hidden window, Qt delivers the
    // event before it is shown, and the target stays pending until then.
    m_pendingPlacement = target;
    move(target);
    // Where nothing reports the move (the window is already there), our placement is over.
    if (pos() == target && isVisible())
        m_pendingPlacement.reset();
}

void CaptionWindow::show()
{
    if (!m_placed) {
        m_placed = true;
        Platform::Screens& s = screens();
        placeAt(CaptionPlacement::initialFrame(s.screens(), s.pointerLocation(), m_controller.preferences()));
        // winId() forces the native window into being, so that applyWindowInteraction finds a
        // window handle to set the input flag on before the window first appears.
        winId();
        applyWindowInteraction();
        reshape();
    }
    QWidget::show();
    raise();
}

void CaptionWindow::orderOut()
{
    hide();
}

void CaptionWindow::applyWindowInteraction()
{
    const bool draggable = m_controller.captionDraggable();
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowTransparentForInput, !draggable);
    // Set on the native window directly: QWidget::setWindowFlags would hide the window.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowTransparentForInput, !draggable);
    setCursor(draggable ? Qt::OpenHandCursor : Qt::ArrowCursor);
    // Turning dragging off in the middle of a drag ends it, so further mouse moves no longer shift
    // the window.
    if (!draggable)
        m_dragOffset.reset();
}

bool CaptionWindow::isClickThrough() const
{
    if (const QWindow* window = windowHandle())
        return window->flags().testFlag(Qt::WindowTransparentForInput);
    return windowFlags().testFlag(Qt::WindowTransparentForInput);
}

void CaptionWindow::resetPosition()
{
    placeAt(defaultWindowFrame());
}

// The card's rectangle is in the bar's coordinates and is shifted into the window's. The radius of
// 16 has to match the one the bar paints its card with, or the corners of mask and card differ.
// The first show calls this directly, because the bar's first layout happens in its constructor,
// before its signal is connected.
void CaptionWindow::reshape()
{
    if (m_composited)
        return;
    // Without a compositor, transparent pixels paint black: the window shows only the card.
    QPainterPath path;
    path.addRoundedRect(m_bar->cardRect().translated(m_bar->pos()), 16, 16);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void CaptionWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // While a placement is pending, moves to other positions are swallowed as well; only arrival
    // at the target, a new drag or placeAt itself ends this state.
    if (m_pendingPlacement) {
        // The window manager reports our own placement as a move too.
        if (pos() == *m_pendingPlacement)
            m_pendingPlacement.reset();
        return;
    }
    windowDidMove();
}

void CaptionWindow::windowDidMove()
{
    UserDefaults* preferences = m_controller.preferences();
    if (!preferences || !isVisible())
        return;
    // Stored in the y-up space, the same one that savedOrigin reads and initialFrame compares with
    // the screens.
    const QRectF frame = frameInScreens();
    preferences->setValue(LiveCaptionsController::originXKey, frame.left());
    preferences->setValue(LiveCaptionsController::originYKey, frame.top());
}

void CaptionWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_controller.captionDraggable())
        return QWidget::mousePressEvent(event);
    // A drag is the user's: whatever placement of ours was still unconfirmed is over.
    m_pendingPlacement.reset();
    // The offset from the window's corner to the pointer stays fixed during the drag. Pressing at
    // (500, 400) with the window at (300, 250) gives (200, 150); a pointer at (520, 400) then puts
    // the window at (320, 250). Global positions are needed because local ones shift as the window
    // moves.
    m_dragOffset = event->globalPosition().toPoint() - pos();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void CaptionWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragOffset || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - *m_dragOffset);
    event->accept();
}

void CaptionWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragOffset)
        return QWidget::mouseReleaseEvent(event);
    // Nothing is saved here: each step of the drag has already passed through moveEvent and
    // windowDidMove.
    m_dragOffset.reset();
    setCursor(m_controller.captionDraggable() ? Qt::OpenHandCursor : Qt::ArrowCursor);
    event->accept();
}

#include "moc_CaptionWindow.cpp"
