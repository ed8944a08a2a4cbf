/*
 * Follows one bound document window, captures its visible page, translates it in batches and also
 * runs actions on text selected in it. bind() starts a timer and an input monitor; input, window
 * moves and returning to the front call invalidate(), and tick() calls prepare() once the page has
 * been quiet. From there readPage() loads the blocks and translatePage() fills them in. Because
 * these are coroutines, m_generation and a cancel token tell a resumed page run whether it still
 * counts, and m_selectionTicket does the same for selection runs. stop() undoes bind(), which
 * calls it first.
 */
#include "UI/Office/OfficeReadingController.h"

// Before the toolbar controller, whose header names its panel as a widget.
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Permissions.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Capture/Office/OfficeEditSession.h"
#include "Capture/Office/OfficePageCapture.h"
#include "Capture/ScriptRunner.h"
#include "Platform/InputMonitor.h"
#include "Platform/Pasteboard.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/CaptureError.h"
#include "Translate/ErrorDescription.h"
#include "Translate/TranslateRouter.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"

#include <QMetaMethod>

#include <limits>

namespace {

// Long enough ago that the next tick reads the page at once.
constexpr qint64 distantPastMs = std::numeric_limits<qint64>::min() / 4;

// Connects the hooks to the application's shared toolbar and card. Each lambda looks its singleton
// up when it runs, so constructing this controller does not construct the others.
OfficeReadingController::Surroundings applicationSurroundings()
{
    OfficeReadingController::Surroundings s;
    s.hideSelectionToolbar = [] { SelectionToolbarController::shared().hide(); };
    s.selectionToolbarVisible = [] { return SelectionToolbarController::shared().isVisible(); };
    s.hideResultCard = [] { SelectionCardController::shared().hide(); };
    s.resultCardEmbedded = [] { return SelectionCardController::shared().embedded(); };
    s.resultCardPanelVisible = [] {
        const SelectionCardPresenter* panel = SelectionCardController::shared().panel();
        return panel && panel->isVisible();
    };
    s.performCardAction = [](const SelectionSnapshot& snapshot, SelectionAction action, bool isHover) {
        SelectionCardController::shared().perform(snapshot, action, isHover);
    };
    s.retryCard = [](const std::shared_ptr<SelectionCardModel>& card) { SelectionCardController::shared().retry(card); };
    return s;
}

// Runs a hook if it is set and skips it otherwise, so a Surroundings may be filled in only partly.
template <typename F, typename... Args>
void call(const F& f, Args&&... args)
{
    if (f)
        f(std::forward<Args>(args)...);
}

// The same for a question: an unset hook counts as "no".
template <typename F>
bool ask(const F& f)
{
    return f && f();
}

} // namespace

// ---- Texts ----

QString OfficeReadingController::Mode::title() const
{
    switch (Value(*this)) {
    case original:
        return L("View original");
    case hover:
        return L("Hover to translate");
    case page:
        return L("Translate current page");
    }
    return {};
}

QString OfficeReadingController::initialStatus()
{
    return L("Prepare the currently visible page, hover to view the translation directly");
}

QString OfficeReadingController::readingStatus()
{
    return L("Reading currently visible page...");
}

QString OfficeReadingController::completedStatus()
{
    return L("Document translation completed");
}

QString OfficeReadingController::noDocumentMessage()
{
    return L("Please open the document first and allow accessibility to read the current window.");
}

QString OfficeReadingController::noTextMessage()
{
    return L("No text was recognized on the currently visible page. Please scroll to the text and try again.");
}

// ---- Set-up ----

OfficeReadingController& OfficeReadingController::shared()
{
    // Allocated and never deleted, so the shared controller is not torn down during static
    // destruction, when the Qt objects it relies on may already be gone.
    static OfficeReadingController* instance = new OfficeReadingController;
    return *instance;
}

OfficeReadingController::OfficeReadingController(QObject* parent)
    : QObject(parent)
    , m_status(initialStatus())
    , m_targetLanguageCode(AppSettings::shared().targetLanguageCode())
    , m_page(new OfficeReadingPage(this))
    , m_clock(UiClock::system())
    , m_surroundings(applicationSurroundings())
{
    m_lastChangedMs = m_clock->nowMs();
}

OfficeReadingController::~OfficeReadingController()
{
    // The coroutines hold only a QPointer to the controller and look at it after each wait, so
    // cancelling is enough here. Unlike stop(), this emits no signals from a half-destroyed
    // object.
    m_task.token.cancel();
    m_selectionTask.cancel();
    removeMonitor();
    // Balances the retainWindow() in bind() when the controller goes away while still reading.
    if (m_heldWindow) {
        if (auto* grabber = Platform::Services::get<Platform::ScreenGrabber>())
            grabber->releaseWindow(*m_heldWindow);
    }
}

void OfficeReadingController::installEntryPoints()
{
    VeltoActions::features().startOfficeReadingPage = [] { shared().start(Mode::page); };
}

void OfficeReadingController::setClock(std::shared_ptr<UiClock> clock)
{
    m_clock = clock ? std::move(clock) : UiClock::system();
    // Times from two clocks cannot be compared, so the quiet period starts again on the new one.
    m_lastChangedMs = m_clock->nowMs();
}

void OfficeReadingController::setSurroundings(Surroundings surroundings)
{
    m_surroundings = std::move(surroundings);
}

// ---- Published state ----

void OfficeReadingController::setRunning(bool running)
{
    // These setters store first and then signal, so a listener that asks the getter sees the new
    // value. They do not compare with the old value; callers that want no needless signal test
    // first, as dropSelection() does.
    m_isRunning = running;
    Q_EMIT isReadingChanged();
}

void OfficeReadingController::setPhase(Phase phase)
{
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void OfficeReadingController::setStatus(const QString& status)
{
    m_status = status;
    Q_EMIT statusChanged();
}

void OfficeReadingController::setDocumentTitle(const QString& title)
{
    m_documentTitle = title;
    Q_EMIT documentTitleChanged();
}

void OfficeReadingController::setTargetLanguageCode(const QString& code)
{
    m_targetLanguageCode = code;
    Q_EMIT targetLanguageCodeChanged();
}

void OfficeReadingController::setAutoUpdate(bool on)
{
    m_autoUpdate = on;
    Q_EMIT autoUpdateChanged();
}

void OfficeReadingController::setSelection(std::optional<SelectionSnapshot> selection)
{
    m_selection = std::move(selection);
    Q_EMIT selectionChanged();
}

void OfficeReadingController::setResult(std::shared_ptr<SelectionCardModel> result)
{
    m_result = std::move(result);
    Q_EMIT resultChanged();
}

void OfficeReadingController::setResultObserver(QMetaObject::Connection observer)
{
    // Old connections go first, both the single one and the list presentResult() fills, so a
    // replaced model can no longer trigger a redraw.
    clearResultObserver();
    m_resultObserver = observer;
}

void OfficeReadingController::clearResultObserver()
{
    QObject::disconnect(m_resultObserver);
    m_resultObserver = {};
    for (const QMetaObject::Connection& observer : std::as_const(m_resultObservers))
        QObject::disconnect(observer);
    m_resultObservers.clear();
}

void OfficeReadingController::setSelectionStatus(const QString& status)
{
    m_selectionStatus = status;
    Q_EMIT selectionStatusChanged();
}

void OfficeReadingController::setSelectionLoading(bool loading)
{
    m_selectionLoading = loading;
    Q_EMIT selectionLoadingChanged();
}

void OfficeReadingController::setWriting(bool writing)
{
    m_writing = writing;
    Q_EMIT writingChanged();
}

// ---- Derived state ----

bool OfficeReadingController::selectionActionBusy() const
{
    // Covers both halves of an action: m_selectionLoading while the text is read again, then the
    // card model while it is loading or writing back.
    return m_selectionLoading
           || (m_result && (m_result->state() == SelectionCardModel::State::loading || m_result->writing()));
}

bool OfficeReadingController::foreground() const
{
    if (!m_document)
        return false;
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    const std::optional<Platform::RunningApplication> front = workspace ? workspace->frontmostApplication() : std::nullopt;
    if (!front)
        return false;
    // Processes are compared here, not windows; whether the bound window is still the right one is
    // left to matchesCurrent().
    if (front->processIdentifier == m_document->app.processIdentifier)
        return true;
    // A click into the bar brings this program to the front. Without this case tick() would take
    // that for leaving the document and hide the bar under the user's hands.
    return front->processIdentifier == QCoreApplication::applicationPid() && m_panels && m_panels->barIsKeyWindow();
}

bool OfficeReadingController::selectionActive() const
{
    // While any of these holds, tick() hides the tip and the overlay, and prepare() and syncPage()
    // stand back. The card's panel counts only when it is a window of its own; an embedded one is
    // part of the bar, where m_result already speaks for it.
    return m_writing || m_dragging || m_selection || m_result || ask(m_surroundings.selectionToolbarVisible)
           || (!ask(m_surroundings.resultCardEmbedded) && ask(m_surroundings.resultCardPanelVisible));
}

// ---- Panels ----

void OfficeReadingController::orderOutBar()
{
    if (m_panels)
        m_panels->orderOutBar();
}

void OfficeReadingController::orderOutTip()
{
    if (m_panels)
        m_panels->orderOutTip();
}

void OfficeReadingController::orderOutOverlay()
{
    if (m_panels)
        m_panels->orderOutOverlay();
}

void OfficeReadingController::hideHoverPanels()
{
    orderOutTip();
    orderOutOverlay();
}

void OfficeReadingController::hideAllPanels()
{
    hideHoverPanels();
    orderOutBar();
}

void OfficeReadingController::orderOutHoverPanels()
{
    hideHoverPanels();
}

void OfficeReadingController::orderOutPanels()
{
    hideAllPanels();
}

void OfficeReadingController::showBar()
{
    // Ticks and queued callbacks call this freely, so the conditions for showing the bar are
    // tested here and not by each caller.
    if (!m_isRunning || m_writing || !foreground() || !m_panels)
        return;
    const std::optional<QRectF> frame = m_document ? AccessibleText::frame(m_document->window) : std::nullopt;
    if (!frame)
        return;
    // The first call after bind() or a window move passes false and places the bar by the window.
    // Later calls pass true, which keeps its upper edge where the user or the last placement left
    // it.
    m_panels->showBar(*frame, m_barPinned);
    m_barPinned = true;
}

bool OfficeReadingController::contains(const QPointF& point) const
{
    return m_panels && m_panels->barContains(point);
}

bool OfficeReadingController::presentResult(std::shared_ptr<SelectionCardModel> model, const SelectionSnapshot& snapshot)
{
    // Takes the card only if its text came from the bound document's process and that document is
    // still current. False tells the caller that the bar will not show it.
    if (!model || !m_isRunning || !m_document || snapshot.appID != m_document->app.processIdentifier
        || !m_document->matchesCurrent())
        return false;
    setResult(model);
    clearResultObserver();
    // Every published change of the model, whichever field: the streamed answer, the state, the
    // write, the conversation.
    const QMetaObject& meta = SelectionCardModel::staticMetaObject;
    // The slot is looked up by its text, so renaming resultModelChanged() or giving it parameters
    // breaks these connections at run time without a compile error. Having no parameters is also
    // what lets it accept every signal of the model.
    const QMetaMethod follow = metaObject()->method(metaObject()->indexOfMethod("resultModelChanged()"));
    // Starting at methodOffset() takes in the signals SelectionCardModel declares itself and
    // leaves out inherited ones such as destroyed().
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod signal = meta.method(i);
        if (signal.methodType() == QMetaMethod::Signal)
            m_resultObservers.append(connect(model.get(), signal, this, follow));
    }
    hideHoverPanels();
    showBar();
    return true;
}

void OfficeReadingController::resultModelChanged()
{
    // A streamed answer changes the model many times a turn: one redraw and one fit for them all.
    if (m_resultRefreshPending)
        return;
    m_resultRefreshPending = true;
    QPointer<OfficeReadingController> self(this);
    // A zero timer fires on the next pass of the event loop, after the changes of the current
    // turn. If 20 pieces of an answer arrive before then, the flag turns 19 of them away and the
    // bar is fitted once.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Cleared before the signal goes out, so a change made by a listener can queue a refresh
        // of its own.
        self->m_resultRefreshPending = false;
        // The result may have been dropped between queueing and this turn.
        if (!self->m_result)
            return;
        Q_EMIT self->resultChanged();
        self->showBar();
    });
}

// ---- Selection actions ----

QString OfficeReadingController::readingSelectionStatus()
{
    return L("Reading selected text...");
}

QString OfficeReadingController::selectedStatus(const QString& text)
{
    return Lf("%1$@ word selected", Graphemes::count(text));
}

QString OfficeReadingController::copiedStatus(const QString& text)
{
    return Lf("Selected text copied · %1$@ words", Graphemes::count(text));
}

QString OfficeReadingController::heldSelectionStatus()
{
    return L("Text selected in the document. Choose an action.");
}

// Binds to the document the selection was made in, if there is one, and holds the snapshot until
// performSelection() is called. False means that no document was found or that a write is under
// way, and then nothing has changed.
bool OfficeReadingController::adoptSelection(const SelectionSnapshot& snapshot)
{
    if (m_writing)
        return false;
    // The document: the candidate's own, or the one in front in the Office suite the text was
    // selected in.
    std::optional<OfficeDocumentIdentity> document;
    if (snapshot.officeCandidate) {
        document = snapshot.officeCandidate->document();
    } else if (auto* workspace = snapshot.appID > 0 ? Platform::Services::get<Platform::Workspace>() : nullptr) {
        const QString suite = QString::fromLatin1(OfficeDocumentIdentity::wpsBundleIdentifier);
        // Every selection gesture comes here: the program in front, which made the selection,
        // answers cheaply; only another process needs the walk over every program's windows.
        const std::optional<Platform::RunningApplication> front = workspace->frontmostApplication();
        if (front && front->processIdentifier == snapshot.appID) {
            if (front->bundleIdentifier == suite)
                document = OfficeDocumentIdentity::capture(*front);
        } else {
            for (const Platform::RunningApplication& app : workspace->runningApplications(suite)) {
                if (app.processIdentifier == snapshot.appID)
                    document = OfficeDocumentIdentity::capture(app);
            }
        }
    }
    if (!document)
        return false;
    // If this same window is already being read, its page and translations are kept. Otherwise
    // bind() stops the earlier reading and starts over. It does not ask for the page to be read;
    // returnToPage() does that.
    const bool reading = m_isRunning && m_document && m_document->app.processIdentifier == document->app.processIdentifier
                         && m_document->window == document->window && m_document->matchesCurrent();
    if (!reading)
        bind(*document);
    // Must come before setSelection(): it clears the held selection and cancels a run still
    // reading the earlier one.
    dropSelection();
    clearResultObserver();
    if (m_result)
        setResult(nullptr);
    call(m_surroundings.hideResultCard);
    setSelection(snapshot);
    setSelectionStatus(heldSelectionStatus());
    hideHoverPanels();
    showBar();
    return true;
}

void OfficeReadingController::performSelection(SelectionAction action)
{
    if (!m_selection || selectionActionBusy())
        return;
    m_selectionTask.cancel();
    m_selectionTask = CancelToken();
    // The ticket marks this run. Replacing it makes an earlier run, even one already past its
    // cancel check, unable to publish anything.
    m_selectionTicket = QUuid::createUuid();
    setSelectionLoading(true);
    setSelectionStatus(readingSelectionStatus());
    // A QCoro task starts running at the call, before emplace() stores it. The ticket, the loading
    // flag and the status therefore have to be in place by now.
    m_selectionRun.emplace(runSelection(QPointer<OfficeReadingController>(this), m_selectionTicket, *m_selection,
                                        action, m_selectionTask));
}

// Static, with its arguments taken by value, so the coroutine frame owns what it needs and the
// controller may be destroyed while it waits.
QCoro::Task<> OfficeReadingController::runSelection(QPointer<OfficeReadingController> self, QUuid ticket,
                                                    SelectionSnapshot snapshot, SelectionAction action,
                                                    CancelToken token)
{
    std::exception_ptr failure;
    try {
        // An Office candidate is read again now, and its answer replaces the snapshot that was
        // held. Without a candidate the held text is used as it is.
        if (const std::shared_ptr<OfficeEditSession> candidate = snapshot.officeCandidate) {
            QCoro::Task<SelectionSnapshot> reading = candidate->capture(RequestContext{token, {}});
            snapshot = co_await reading;
        }
        token.throwIfCancelled();
    } catch (...) {
        // Kept for later, since co_await is not allowed in a handler and both outcomes must first
        // pass the checks below.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Both are needed: the token shows that the run was cancelled, the ticket that another
    // selection or action has taken its place.
    const bool current = !token.isCancelled() && self->m_selectionTicket == ticket;
    if (failure) {
        if (current && !isCancellation(failure))
            self->setSelectionStatus(localizedDescription(failure));
    } else if (current && self->m_isRunning && self->m_document && self->m_document->matchesCurrent()) {
        self->setSelection(snapshot);
        if (action == SelectionAction::copy) {
            if (auto* board = Platform::Services::get<Platform::Pasteboard>()) {
                board->clearContents();
                board->setString(snapshot.text);
            }
            self->setSelectionStatus(copiedStatus(snapshot.text));
        } else {
            self->setSelectionStatus(selectedStatus(snapshot.text));
            call(self->m_surroundings.performCardAction, snapshot, action, false);
        }
    }
    // Only the run that still owns the ticket clears the flag; an outdated one would switch off
    // its successor's loading state. The pointer is tested again because the signals and the hook
    // above run other code.
    if (self && self->m_selectionTicket == ticket)
        self->setSelectionLoading(false);
}

void OfficeReadingController::syncPage(bool redraw)
{
    const int count = int(m_page->blocks().size());
    // The overlay waits for the whole page: with 5 blocks and 3 translated it stays hidden. The
    // phase must be ready as well, so translatePage() sets the phase before its last call here.
    const bool shows = m_isRunning && !m_dirty && m_mode == Mode::page && m_phase == Phase::ready && count > 0
                       && m_page->completed() == count && foreground() && !selectionActive();
    if (!shows) {
        orderOutOverlay();
        return;
    }
    if (m_panels)
        m_panels->showOverlay(m_page->viewport(), m_page->blocks(), m_page->layout(), redraw);
}

void OfficeReadingController::beginAttachmentCapture()
{
    hideAllPanels();
}

void OfficeReadingController::endAttachmentCapture()
{
    if (m_document) {
        // The document has to be in front again before the bar returns, because showBar() does
        // nothing unless foreground() holds. The delay below gives the activation time to take
        // effect.
        if (auto* workspace = Platform::Services::get<Platform::Workspace>())
            workspace->activate(m_document->app);
    }
    QPointer<OfficeReadingController> self(this);
    m_clock->schedule(attachmentReturnDelayMs, [self] {
        if (self)
            self->showBar();
    });
}

// ---- Starting and stopping ----

void OfficeReadingController::start(Mode mode)
{
    const std::optional<Platform::RunningApplication> app = ScriptRunner::frontmostApp();
    const std::optional<OfficeDocumentIdentity> identity = app ? OfficeDocumentIdentity::capture(*app) : std::nullopt;
    if (identity) {
        // The same document is already being read, so only the mode changes and the prepared page
        // is kept.
        if (m_isRunning && m_document && m_document->app.processIdentifier == app->processIdentifier
            && m_document->matchesCurrent()) {
            setMode(mode);
            showBar();
            return;
        }
        // bind() runs stop(), which resets the phase, the status and the page; whatever this start
        // sets has to follow it.
        bind(*identity);
        m_mode = mode;
        Q_EMIT modeChanged();
        // Marks the page as due at once, so that the tick() below reads it now and not one timer
        // interval later.
        enablePageReading();
        showBar();
        tick();
        return;
    }

    QuickActionStatus& status = QuickActionStatus::shared();
    const QUuid token = status.begin(L("Translate documents"), L("Translating…"));
    auto* access = Platform::Services::get<Platform::PrivacyAccess>();
    // If the privacy service is absent, access counts as not granted and the prompt is shown.
    if (!access || !access->isAccessibilityTrusted(false))
        Permissions::promptForAccessibility();
    status.fail(token, noDocumentMessage(), QString());
    AppState& state = AppState::shared();
    // Opened so that the failure just recorded can be seen there.
    state.setCapsuleExpanded(true);
    if (const std::shared_ptr<CapsulePresenter> capsule = state.seams().capsule)
        capsule->sync();
}

void OfficeReadingController::bind(const OfficeDocumentIdentity& identity)
{
    // Clears the previous binding, including the document, the title and the held window, so it
    // must precede every assignment below.
    stop();
    m_document = identity;
    setDocumentTitle(identity.title);
    setTargetLanguageCode(AppSettings::shared().targetLanguageCode());
    setRunning(true);
    m_barPinned = false;
    // Recorded now so that the first tick does not mistake the window's present place for a move
    // and invalidate the page.
    m_lastFrame = AccessibleText::frame(identity.window).value_or(QRectF());
    // Held from now on, every image of the window is whole at once: a window taken cold needs
    // time to paint what was covered.
    if (auto* grabber = Platform::Services::get<Platform::ScreenGrabber>()) {
        grabber->retainWindow(identity.window);
        // Remembered apart from m_document, so that the release goes to the window that was
        // retained.
        m_heldWindow = identity.window;
    }

    call(m_surroundings.hideSelectionToolbar);
    call(m_surroundings.hideResultCard);
    AppState::shared().setCapsuleExpanded(false);

    installMonitor();
    m_timer = new QTimer(this);
    m_timer->setInterval(int(tickIntervalMs));
    QPointer<OfficeReadingController> self(this);
    // The timer itself is the context object, so the connection ends with it when stop() disposes
    // of it.
    connect(m_timer, &QTimer::timeout, m_timer, [self] {
        if (self)
            self->tick();
    });
    m_timer->start();
}

void OfficeReadingController::stop()
{
    // Comes first, so that anything set off by the signals and hooks below finds reading stopped;
    // showBar(), tick() and refresh() then return at once. With nothing bound the steps below find
    // little to undo, which lets bind() call this every time.
    setRunning(false);
    dropSelection();
    if (m_result)
        call(m_surroundings.hideResultCard);
    clearResultObserver();
    // Tested again because the hook above runs other code, which may have cleared the result
    // already.
    if (m_result)
        setResult(nullptr);

    // A page run still waiting compares its own generation with this one when it resumes, and
    // drops its result.
    m_generation = QUuid::createUuid();
    cancelPageTask();
    if (m_timer) {
        m_timer->stop();
        // A stop from inside the timer's own tick must not delete it under its signal.
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    removeMonitor();
    cancelQuickAction();

    hideAllPanels();
    m_page->invalidate();
    if (m_heldWindow) {
        if (auto* grabber = Platform::Services::get<Platform::ScreenGrabber>())
            grabber->releaseWindow(*m_heldWindow);
        m_heldWindow.reset();
    }
    m_document.reset();
    setDocumentTitle(QString());

    m_dirty = false;
    if (m_writing)
        setWriting(false);
    m_dragging = false;
    setPhase(Phase::idle);
    setStatus(completedStatus());
}

void OfficeReadingController::dropSelection()
{
    m_selectionTask.cancel();
    // After this a waiting run can neither publish its text nor clear the loading flag, which is
    // why the flag is cleared here.
    m_selectionTicket = QUuid::createUuid();
    if (m_selectionLoading)
        setSelectionLoading(false);
    if (m_selection)
        setSelection(std::nullopt);
}

// Gets the page translated by the shortest way: it finishes blocks already loaded, or marks the
// page for tick() to capture. Without the screen recording permission it ends in the failed phase
// and captures nothing.
void OfficeReadingController::enablePageReading()
{
    auto* access = Platform::Services::get<Platform::PrivacyAccess>();
    if (access && !access->screenCaptureGranted()) {
        Permissions::openAuthorizationSettings(Permissions::SettingsPane::screenRecording);
        setPhase(Phase::failed);
        setStatus(L("Screen recording permission is required. Click Retry after authorization."));
        return;
    }
    const int count = int(m_page->blocks().size());
    if (count > 0) {
        // A translation of this page that is still under way finishes it; a second one beside it
        // would ask for every remaining batch again.
        if (m_page->completed() != count && !pageTaskRunning())
            translatePreparedPage();
        return;
    }
    // tick() picks this up. The distant past makes the quiet period count as over. It is a quarter
    // of the lowest qint64, because subtracting the lowest value itself from the current time
    // would overflow.
    m_dirty = true;
    m_lastChangedMs = distantPastMs;
    if (m_autoUpdate) {
        setPhase(Phase::reading);
        setStatus(readingStatus());
    } else {
        // With automatic updates off tick() leaves the dirty page alone, and the text tells the
        // user to ask for it, which leads to refresh().
        setPhase(Phase::waiting);
        setStatus(L("Automatic updates have been paused · Click to refresh the current page"));
    }
}

// ---- Following the document ----

void OfficeReadingController::tick()
{
    // The steps run from the strongest reason to stop to the weakest: document gone, another
    // program in front, window moved, selection in use. Only past all of these is the page
    // captured or drawn.
    if (!m_isRunning || !m_document)
        return;
    if (!m_document->matchesCurrent()) {
        stop();
        return;
    }
    if (!foreground()) {
        m_wasForeground = false;
        hideAllPanels();
        return;
    }
    if (!m_wasForeground) {
        m_wasForeground = true;
        // The page may have changed while another application was in front.
        if (!m_dirty)
            invalidate();
    }
    if (const std::optional<QRectF> frame = AccessibleText::frame(m_document->window); frame && *frame != m_lastFrame) {
        // Moving or resizing the window shifts the blocks on screen as well, so the page is read
        // again and the bar is placed afresh by the window.
        m_lastFrame = *frame;
        m_barPinned = false;
        invalidate();
    }
    // Before the selection test, so that the bar stays up and follows a result's height while the
    // page drawing is held back.
    showBar();
    if (selectionActive()) {
        hideHoverPanels();
        return;
    }
    // Each further change moves m_lastChangedMs on. With scrolling at 0, 100 and 200 ms the quiet
    // time is counted from 200, so one capture serves them all.
    if (m_dirty && m_autoUpdate && m_clock->nowMs() - m_lastChangedMs > quietMs)
        prepare();
    // No redraw is asked for, since the blocks have not changed since translatePage() last drew
    // them.
    syncPage(false);
    if (m_panels) {
        if (auto* screens = Platform::Services::get<Platform::Screens>())
            m_panels->updateTip(screens->pointerLocation());
    }
}

void OfficeReadingController::installMonitor()
{
    // Drops an earlier connection first; two of them would deliver each event twice.
    removeMonitor();
    std::shared_ptr<Platform::InputMonitor> monitor = Platform::Services::shared<Platform::InputMonitor>();
    // Reading goes on without a monitor. Changes are then noticed only through window moves,
    // returning to the front and refresh().
    if (!monitor || !monitor->start())
        return;
    m_monitor = std::move(monitor);
    m_monitorConnection = connect(m_monitor.get(), &Platform::InputMonitor::inputObserved, this,
                                  [this](const Platform::InputEvent& event) { handleInput(event); });
}

void OfficeReadingController::removeMonitor()
{
    QObject::disconnect(m_monitorConnection);
    m_monitorConnection = {};
    m_monitor.reset();
}

// Turns input over the document into page changes. Presses also end a held selection, and a drag
// keeps the page from being read until the button is released.
void OfficeReadingController::handleInput(const Platform::InputEvent& event)
{
    using Kind = Platform::InputEvent::Kind;
    // This program's own keys (a copy or paste it sends) change nothing of the page.
    if (event.isOwn)
        return;
    switch (event.kind) {
    case Kind::leftMouseDown:
    case Kind::leftMouseUp:
    case Kind::rightMouseDown:
    case Kind::leftMouseDragged:
    case Kind::keyDown:
    case Kind::scrollWheel:
        break;
    default:
        return;
    }
    if (!m_isRunning || !foreground())
        return;
    const bool press = event.kind == Kind::leftMouseDown || event.kind == Kind::rightMouseDown || event.kind == Kind::keyDown;
    // During a write the selection and its result stay, because the write still depends on them.
    if (press && !m_writing) {
        dropSelection();
        if (m_result)
            call(m_surroundings.hideResultCard);
    }
    // Makes selectionActive() true, so tick() does not capture while the user is still dragging
    // out a selection.
    if (event.kind == Kind::leftMouseDown)
        m_dragging = true;
    if (event.kind == Kind::leftMouseUp) {
        m_dragging = false;
        // The page is read again 0.4 s after the release.
        m_lastChangedMs = m_clock->nowMs();
        // The press has already invalidated the page, so the release only restarts the quiet time.
        return;
    }
    invalidate();
}

// Makes all work on the present page void and starts the quiet time. The new generation and the
// cancelled token stop a running capture or translation from publishing; m_dirty asks for a new
// one.
void OfficeReadingController::invalidate()
{
    m_generation = QUuid::createUuid();
    cancelPageTask();
    m_page->invalidate();
    m_dirty = true;
    m_lastChangedMs = m_clock->nowMs();
    hideHoverPanels();
    setPhase(Phase::waiting);
    setStatus(m_autoUpdate ? L("Page changes, preparing to update the currently visible content...")
                           : L("The page has changed · Click to refresh the current page"));
    // The run behind the progress entry has just been dropped, so its entry must not stay open.
    cancelQuickAction();
}

void OfficeReadingController::refresh()
{
    if (!m_isRunning)
        return;
    invalidate();
    // Set after invalidate(), which has just stored the current time. If the page cannot be read
    // now, a later tick reads it without waiting for quiet, provided automatic updates are on.
    m_lastChangedMs = distantPastMs;
    if (foreground() && !selectionActive())
        prepare();
}

void OfficeReadingController::setMode(Mode mode)
{
    m_mode = mode;
    Q_EMIT modeChanged();
    hideHoverPanels();
    // Brings the overlay straight back when page mode is chosen and every block is already
    // translated.
    syncPage(false);
}

void OfficeReadingController::returnToPage()
{
    // A held selection keeps selectionActive() true, and then the tick() below would not read the
    // page.
    dropSelection();
    call(m_surroundings.hideResultCard);
    enablePageReading();
    showBar();
    tick();
}

// ---- The page task ----

void OfficeReadingController::cancelPageTask()
{
    // The coroutine is not destroyed here; it ends by itself when it next looks at its token or
    // generation.
    m_task.token.cancel();
    m_task.running = false;
}

void OfficeReadingController::cancelQuickAction()
{
    if (m_quickToken)
        QuickActionStatus::shared().cancel(m_quickToken);
    m_quickToken.reset();
}

CancelToken OfficeReadingController::beginPageTask()
{
    // One page task at a time: the one held before is dropped with its token.
    m_task.token.cancel();
    m_task.token = CancelToken();
    // Stamped with the generation so that pageTaskRunning() answers no as soon as the page has
    // moved on.
    m_task.generation = m_generation;
    // Set before the task starts: it may run to its end before it is stored.
    m_task.running = true;
    return m_task.token;
}

void OfficeReadingController::endPageTask(const CancelToken& token)
{
    // A run that was replaced arrives here with its old token, and the newer run stays marked as
    // running.
    if (m_task.token == token)
        m_task.running = false;
}

bool OfficeReadingController::pageTaskRunning() const
{
    return m_task.running && m_task.generation == m_generation && !m_task.token.isCancelled();
}

bool OfficeReadingController::stillCurrent(const QUuid& generation, const CancelToken& token) const
{
    // A page run must ask this after each wait, before it touches the page, the phase or the
    // status; any of them may belong to a later run by then.
    return !token.isCancelled() && m_generation == generation && m_isRunning;
}

void OfficeReadingController::failRun(const QString& message)
{
    setPhase(Phase::failed);
    setStatus(message);
    if (m_quickToken)
        QuickActionStatus::shared().fail(*m_quickToken, message, QString());
}

TargetLanguage OfficeReadingController::pageTarget() const
{
    // The bar's choice comes first, then the saved setting, and English if neither code is known.
    if (const std::optional<TargetLanguage> bar = TargetLanguage::find(m_targetLanguageCode))
        return *bar;
    if (const std::optional<TargetLanguage> settings = TargetLanguage::find(AppSettings::shared().targetLanguageCode()))
        return *settings;
    return TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")};
}

void OfficeReadingController::prepare()
{
    // Returns with m_dirty untouched, so a later tick tries again once the document is in front
    // and no selection is held.
    if (!m_document || !foreground() || selectionActive())
        return;
    // Must precede beginPageTask(), which stamps the task with the current generation.
    m_generation = QUuid::createUuid();
    cancelPageTask();
    // Cleared before the capture starts: the next tick must not start a second one, and a change
    // during the capture has to be able to set it again.
    m_dirty = false;
    setPhase(Phase::reading);
    setStatus(readingStatus());
    m_quickToken = QuickActionStatus::shared().begin(L("Translate current page"), m_status);
    ++m_captureCount;
    const CancelToken token = beginPageTask();
    m_task.task.emplace(readPage(QPointer<OfficeReadingController>(this), *m_document, m_generation, token));
}

// Captures the page and then translates it within the same task, generation and token, so a single
// cancel stops both halves.
QCoro::Task<> OfficeReadingController::readPage(QPointer<OfficeReadingController> self, OfficeDocumentIdentity identity,
                                                QUuid generation, CancelToken token)
{
    std::exception_ptr failure;
    OfficePageSnapshot snapshot;
    try {
        QCoro::Task<OfficePageSnapshot> capturing = OfficePageCapture::capture(identity, RequestContext{token, {}});
        snapshot = co_await capturing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        // The image may belong to a page that has since scrolled, closed or gone behind another
        // program, so it is dropped without a message.
        if (!self->stillCurrent(generation, token) || !self->foreground() || !identity.matchesCurrent()) {
            self->endPageTask(token);
            co_return;
        }
        if (!snapshot.blocks.isEmpty()) {
            // Loading comes before translating because translatePage() takes its blocks and its
            // ticket from the page.
            self->m_page->load(snapshot);
            QCoro::Task<> translating = translatePage(self, generation, token);
            co_await translating;
            // The controller may have been destroyed during the translation; the local pointer was
            // tested only after the capture.
            if (self)
                self->endPageTask(token);
            co_return;
        }
        // A capture without text is handled as a failure, so the user gets a message and the
        // progress entry is closed.
        failure = std::make_exception_ptr(CaptureError::providerUnavailable(noTextMessage()));
    }
    // A document that changed while its image was taken is no failure: the next change reads it.
    if (self->stillCurrent(generation, token) && !isCancellation(failure))
        self->failRun(localizedDescription(failure));
    self->endPageTask(token);
}

// Translates the blocks already loaded, without a new capture. Callers make sure that there are
// blocks and that they still match the page.
void OfficeReadingController::translatePreparedPage()
{
    setPhase(Phase::translating);
    setStatus(L("Preparing translation..."));
    m_quickToken = QuickActionStatus::shared().begin(L("Translate current page"), L("Preparing translation..."));
    const CancelToken token = beginPageTask();
    m_task.task.emplace(translatePreparedRun(QPointer<OfficeReadingController>(this), m_generation, token));
}

QCoro::Task<> OfficeReadingController::translatePreparedRun(QPointer<OfficeReadingController> self, QUuid generation,
                                                            CancelToken token)
{
    QCoro::Task<> translating = translatePage(self, generation, token);
    co_await translating;
    if (self)
        self->endPageTask(token);
}

// Sends the page's blocks from the first one on, batch after batch, and applies each answer as it
// arrives. Cancellation and replaced runs end quietly; another error keeps what was applied and is
// reported.
QCoro::Task<> OfficeReadingController::translatePage(QPointer<OfficeReadingController> self, QUuid id, CancelToken token)
{
    OfficeReadingPage* page = self->m_page;
    // The ticket, the blocks and the settings are taken once, before the first wait. The whole
    // page then goes to one language and provider, and the indices keep pointing at the blocks
    // they were made for.
    const QUuid ticket = page->ticket();
    const QList<OfficeReadBlock> blocks = page->blocks();
    const AppSettings& settings = AppSettings::shared();
    const TargetLanguage target = self->pageTarget();
    const std::optional<TargetLanguage> source = settings.sourceLanguage();
    const ProviderID preferred = settings.providerID();
    const bool fallbackToApple = settings.fallbackToApple();
    const ProviderConfig config = settings.providerConfig();
    const int total = int(blocks.size());
    self->setPhase(Phase::translating);
    self->setStatus(Lf("Prepare translation · 0 / %1$@ paragraph", total));

    // The bar shows its own counts: the engine's progress goes nowhere.
    const RequestContext request{token, [](double, const QString&) {}};
    std::exception_ptr failure;
    // Batches go out one at a time. If batchSize were 10, 25 blocks would be sent as 0 to 9, 10 to
    // 19 and 20 to 24, the last cut short by std::min.
    for (int start = 0; start < total; start += batchSize) {
        if (token.isCancelled()) {
            // Stored as a cancellation, which the check after the loop keeps apart from failures
            // shown to the user.
            failure = std::make_exception_ptr(CancellationError());
            break;
        }
        QList<int> indices;
        QStringList texts;
        for (int i = start; i < std::min(start + batchSize, total); ++i) {
            indices.append(i);
            texts.append(blocks.at(i).source);
        }
        ++self->m_translationRequestCount;
        TranslateRouter::Result result;
        try {
            QCoro::Task<TranslateRouter::Result> translating
                = TranslateRouter::translate(texts, source, target, preferred, fallbackToApple, config, request);
            result = co_await translating;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure)
            break;
        // Whatever made the run outdated sets the phase and status itself, so nothing is written
        // here.
        if (!self->stillCurrent(id, token) || !self->m_document || !self->m_document->matchesCurrent())
            co_return;
        // The ticket lets the page turn down texts meant for blocks it no longer holds, and the
        // run ends there.
        if (!page->apply(result.texts, indices, ticket))
            co_return;
        self->setStatus(Lf("Prepare translation · %1$@ / %2$@ paragraph · Completed content can be viewed by hovering",
                           page->completed(), total));
        // The phase is still translating, so this keeps the overlay away; a finished paragraph can
        // be seen through the hover tip meanwhile.
        self->syncPage(true);
    }
    if (failure) {
        // Cancellation is never reported; translations already applied stay on the page.
        if (self->stillCurrent(id, token) && !isCancellation(failure))
            self->failRun(L("Some content is not completed:") + localizedDescription(failure));
        co_return;
    }
    // The phase has to be ready before syncPage(), which would otherwise hide the overlay instead
    // of showing it.
    self->setPhase(Phase::ready);
    self->setStatus(Lf("The currently visible page is ready · %1$@ paragraph · Hover to view the translation directly",
                       page->completed()));
    self->syncPage(true);
    self->finishQuickAction();
}

void OfficeReadingController::finishQuickAction()
{
    if (!m_quickToken)
        return;
    // Only the entry this run opened, while it still runs: another action may have taken over.
    QuickActionStatus::shared().complete(
        *m_quickToken, L("Toggle hover and current page translation in the document control bar."),
        Lf("The currently visible page has %1$@ segment translation prepared.", m_page->completed()),
        L("Open results overlay"), {});
}

// ---- Language and summary ----

void OfficeReadingController::changeLanguage()
{
    if (!m_isRunning)
        return;
    // Saved as the application's setting, which bind() reads back for the next document.
    AppSettings::shared().setTargetLanguageCode(m_targetLanguageCode);
    m_generation = QUuid::createUuid();
    cancelPageTask();
    hideHoverPanels();
    // The captured blocks stay and only their translations go, so the new language needs no new
    // capture.
    m_page->clearTranslations();
    // An open result that has not been written back is redone in the new language. The page is
    // left without translations; returnToPage() finds it incomplete and starts it again through
    // enablePageReading().
    if (m_result && !m_result->writing() && !m_result->didWrite()) {
        m_result->setTargetLanguageCode(m_targetLanguageCode);
        call(m_surroundings.retryCard, m_result);
        return;
    }
    // A selection waiting for an action, or a result already written, is not redone, and the page
    // waits until it is dismissed.
    if (m_selection || m_result)
        return;
    // Blocks of an unchanged page can be translated as they are. With none loaded, or after a
    // change, the page must be captured first.
    if (!m_page->blocks().isEmpty() && !m_dirty)
        translatePreparedPage();
    else
        refresh();
}

// Joins the source text of the loaded blocks, shortens it to the limit and passes it to the card
// as if it had been selected. It works on the captured page, translated or not.
void OfficeReadingController::summarizePage()
{
    const QList<OfficeReadBlock> blocks = m_page->blocks();
    if (!m_document || blocks.isEmpty())
        return;
    QStringList sources;
    for (const OfficeReadBlock& block : blocks)
        sources.append(block.source);
    const QString joined = sources.join(QLatin1Char('\n'));
    // The limit counts UTF-16 units. If it falls between the two halves of an emoji, the lone
    // first half is removed below and the text is one unit shorter than the limit.
    QString text = joined.left(summaryCharacterLimit);
    // Never half a character.
    if (text.size() < joined.size() && !text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);

    SelectionSnapshot snapshot;
    snapshot.text = text;
    snapshot.appID = qint32(m_document->app.processIdentifier);
    snapshot.appName = m_document->app.localizedName.value_or(QString());
    if (snapshot.appName.isEmpty())
        snapshot.appName = L("Documentation");
    // The text is put together from many paragraphs and matches no single selection that a result
    // could replace.
    snapshot.canWrite = false;
    snapshot.targetDescription = m_documentTitle + L("· Currently visible pages");
    // Compares the full joined text, so the note appears exactly when something was cut off.
    if (joined.size() > summaryCharacterLimit)
        snapshot.targetDescription += L("(part of the content)");
    hideHoverPanels();
    call(m_surroundings.performCardAction, snapshot, SelectionAction(SelectionAction::summarize), false);
}
#include "moc_OfficeReadingController.cpp"
