/*
 * Lets the user mark a rectangle on the screens and delivers a screenshot attachment, or an error,
 * to the completion given at the start. Starting puts up a covering window; press, drag and
 * release then move two global points that define the rectangle. A large enough release takes the
 * window down and grabs the screen after a short delay, while a small one or escape ends in a
 * cancellation error. The window pointer doubles as the mark of a selection in progress.
 */
#include "UI/Screen/ConversationScreenshotController.h"

#include "App/AppState.h"
#include "App/Permissions.h"
#include "App/RunSeams.h"
#include "Capture/Screen/OCRCapture.h"
#include "Platform/Compositor.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "UI/Screen/CoveringWindow.h"
#include "UI/Screen/SelectionOverlayView.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"

#include <QCoroSignal>
#include <QTimer>
#include <QWindow>

namespace {

// Both arguments are taken by value, so they live in the coroutine's frame until the inner task
// has finished.
QCoro::Task<ExplanationAttachment> grabLive(QRectF rect, QString name)
{
    auto task = OCRCapture::conversationAttachment(rect, name);
    co_return co_await task;
}

// Waits on the given clock.
class Wait : public QObject {
    Q_OBJECT
public:
    // Turns the clock's plain callback into a signal that a coroutine can await.
    void fire() { Q_EMIT fired(); }
Q_SIGNALS:
    void fired();
};

} // namespace

ConversationScreenshotController::Environment ConversationScreenshotController::Environment::application()
{
    Environment env;
    env.screenCaptureGranted = [] {
        auto* access = Platform::Services::get<Platform::PrivacyAccess>();
        // A platform without this service counts as having granted access, so the selection goes
        // ahead there.
        return !access || access->screenCaptureGranted();
    };
    env.openScreenRecordingSettings = [] {
        Permissions::openAuthorizationSettings(Permissions::SettingsPane::screenRecording);
    };
    env.compositing = [] {
        const auto* compositor = Platform::Services::get<Platform::Compositor>();
        // A missing compositor service counts as no compositing, which leads to the frozen-picture
        // path.
        return compositor && compositor->isActive();
    };
    env.frozenScreens = [] { return ScreenBackdrop::captureAllScreensNow(); };
    env.grab = grabLive;
    env.clock = UiClock::system();
    return env;
}

ConversationScreenshotController& ConversationScreenshotController::shared()
{
    // Never deleted, so the destructor, which deletes a widget, does not run during static
    // destruction, when the application object may already be gone.
    static ConversationScreenshotController* const controller = new ConversationScreenshotController();
    return *controller;
}

ConversationScreenshotController::ConversationScreenshotController(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    // The delayed grab schedules on the clock without checking it, so it must be set from here on.
    if (!m_env.clock)
        m_env.clock = UiClock::system();
}

ConversationScreenshotController::~ConversationScreenshotController()
{
    // The view was given a reference to this controller, so it is deleted at once and cannot
    // outlive it. Deleting null is harmless when no selection is open.
    delete m_window.data();
}

QWidget* ConversationScreenshotController::window() const
{
    return m_window.data();
}

SelectionOverlayView* ConversationScreenshotController::overlay() const
{
    return m_overlay.data();
}

void ConversationScreenshotController::start(Completion completion)
{
    // A second caller gets an error through its own completion, and the running selection keeps
    // its completion and its points.
    if (m_window) {
        if (completion)
            completion(Outcome{std::nullopt, std::make_exception_ptr(CaptureError::providerUnavailable(
                                                 L("Screenshot frame selection is already in progress.")))});
        return;
    }
    // Checked before the completion is stored and the capsule suspended, so this exit has nothing
    // to undo.
    if (m_env.screenCaptureGranted && !m_env.screenCaptureGranted()) {
        if (m_env.openScreenRecordingSettings)
            m_env.openScreenRecordingSettings();
        if (completion)
            completion(Outcome{std::nullopt, std::make_exception_ptr(CaptureError::permissionMissing(
                                                 L("\"Screen recording\" permission is required to add screenshots to "
                                                   "explanations. Please take a screenshot again after authorization.")))});
        return;
    }
    m_completion = std::move(completion);
    // Paired with the call in cleanup() that lifts the suspension again; each way of ending the
    // selection has to pass through there.
    CoveringWindow::suspendCapsule(true);

    QList<Platform::Screens::Screen> screens;
    if (auto* service = Platform::Services::get<Platform::Screens>())
        screens = service->screens();
    m_frame = CoveringWindow::screensUnion();
    // Kept for the release, which flips the chosen rectangle vertically against this edge before
    // grabbing.
    m_firstScreenMaxY = screens.isEmpty() ? 0 : screens.first().frame.bottom();

    const bool composited = m_env.compositing && m_env.compositing();
    // Without a compositor the dimming is drawn over a picture of the screens, taken while
    // nothing of ours covers them.
    QList<ScreenBackdrop> backdrops;
    if (!composited && m_env.frozenScreens)
        backdrops = m_env.frozenScreens();
    auto* view = new SelectionOverlayView(*this, m_frame, backdrops, composited);
    m_window = view;
    m_overlay = view;
    CoveringWindow::present(view, m_frame);
}

QRectF ConversationScreenshotController::selection() const
{
    // Sorting the coordinates allows dragging in any direction: a press at (300, 200) dragged to
    // (100, 260) gives x 100, y 200, width 200 and height 60.
    if (!m_startPoint || !m_currentPoint)
        return QRectF();
    const QPointF a = *m_startPoint;
    const QPointF b = *m_currentPoint;
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

void ConversationScreenshotController::press(const QPointF& global)
{
    // Both points start out equal, so a click without a drag selects 0 by 0 and its release
    // cancels.
    m_startPoint = global;
    m_currentPoint = global;
}

void ConversationScreenshotController::drag(const QPointF& global)
{
    m_currentPoint = global;
    if (!m_overlay)
        return;
    const QRectF chosen = m_startPoint ? selection() : QRectF();
    const QPointF origin = m_window ? m_frame.topLeft() : QPointF();
    // The overlay draws relative to the covering frame. If that frame starts at x = -1920, a
    // selection at x = -1800 is drawn at 120.
    m_overlay->setRect(chosen.translated(-origin));
}

void ConversationScreenshotController::release(const QPointF& global)
{
    Q_UNUSED(global);
    const QRectF chosen = selection();
    // Both sides must exceed the minimum; one exactly at it still cancels. The rectangle ends at
    // the last dragged position, since the release point is not read.
    if (chosen.width() > minimumSide && chosen.height() > minimumSide) {
        // Taken out first because cleanup() empties the stored completion.
        Completion completion = std::exchange(m_completion, {});
        const double firstScreenMaxY = m_firstScreenMaxY;
        cleanup();
        const QRectF topLeft = ScreenGeometry::flipped(chosen, firstScreenMaxY);
        // The coroutine gets its own copies of the grab function and the clock, so it does not
        // need the controller while it waits. Dropping the returned task does not stop it.
        QCoro::Task<> task = grabLater(QPointer<ConversationScreenshotController>(this), std::move(completion), topLeft,
                                       m_env.grab, m_env.clock);
        Q_UNUSED(task);
        return;
    }
    finish(Outcome{std::nullopt, std::make_exception_ptr(CancellationError())});
}

void ConversationScreenshotController::escape()
{
    finish(Outcome{std::nullopt, std::make_exception_ptr(CancellationError())});
}

void ConversationScreenshotController::finish(Outcome outcome)
{
    // The completion runs last, after the state is cleared, so it may call start() again: it finds
    // no window open, and the completion it stores is not wiped.
    Completion completion = std::exchange(m_completion, {});
    cleanup();
    if (completion)
        completion(std::move(outcome));
}

QCoro::Task<> ConversationScreenshotController::grabLater(QPointer<ConversationScreenshotController> self,
                                                          Completion completion, QRectF rect,
                                                          std::function<QCoro::Task<ExplanationAttachment>(QRectF, QString)> grab,
                                                          std::shared_ptr<UiClock> clock)
{
    Q_UNUSED(self);
    // The window manager and the applications below need a moment to repaint what the window
    // covered before the live screen is grabbed.
    auto wait = std::make_shared<Wait>();
    Wait* raw = wait.get();
    // The clock must call back later, not from inside schedule(), because a signal fired before
    // the await below would be missed.
    clock->schedule(grabDelayMs, [wait] { wait->fire(); });
    co_await qCoro(raw, &Wait::fired);
    Outcome outcome;
    // Whatever the grab throws becomes the outcome's error, so the completion is called on failure
    // as well as on success.
    try {
        auto task = grab(rect, L("Screenshot.jpg"));
        outcome.attachment = co_await task;
    } catch (...) {
        outcome.error = std::current_exception();
    }
    if (completion)
        completion(std::move(outcome));
}

void ConversationScreenshotController::cleanup()
{
    if (m_window) {
        CoveringWindow::release(m_window);
        // Deletion is deferred because this can be reached from one of the view's own event
        // handlers, which must return first. The pointers are cleared right away, so a new
        // selection need not wait for it.
        m_window->deleteLater();
    }
    m_window = nullptr;
    m_overlay = nullptr;
    m_startPoint.reset();
    m_currentPoint.reset();
    m_completion = {};
    CoveringWindow::suspendCapsule(false);
}

#include "ConversationScreenshotController.moc"
#include "moc_ConversationScreenshotController.cpp"
