/*
 * Translates the text of another application's input box, either in a floating card that can write
 * the result back, or directly in place. A card starts from the value accessibility reports or,
 * when that is blank, from a clipboard copy made by selecting all and copying under a clipboard
 * guard. Each long step is a coroutine in a task slot. After an await it checks that the
 * controller still exists, that its token is not cancelled and, for cards, that the model's
 * generation is unchanged, so a late answer is dropped. Writing back needs the session kept when
 * the card was opened.
 */
#include "UI/Selection/InputComposerController.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/History/TranslationHistoryStore.h"
#include "App/Permissions.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Capture/ScriptRunner.h"
#include "Capture/Selection/NativeTextMenu.h"
#include "Platform/FloatingWindowHints.h"
#include "Platform/InputMonitor.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/Pasteboard.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/ErrorDescription.h"
#include "Translate/LanguageDetector.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/Selection/ComposerCardView.h"
#include "Util/Localization.h"
#include "Util/Network/NetworkSession.h"
#include "Util/ProductIdentity.h"
#include "Util/Text/Graphemes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <exception>

using Platform::AccessibleElement;

namespace {

// Presses the application's menu item for the action, or posts its Ctrl key when the application
// has no such item, once the user has let go of the hotkey's modifiers; either only while the
// input still has the focus, so that nothing lands in a window the user has switched to. Whether
// it was pressed or posted.
QCoro::Task<bool> pressOrPost(std::shared_ptr<WriteBackSession> session, NativeTextMenu::Action action,
                              quint32 keyCode, Sleeper sleeper, CancelToken token)
{
    // A menu press sends no key, so this route does not wait for the modifiers; only the posted
    // key below does.
    const std::optional<AccessibleElement> item = NativeTextMenu::item(action, session->app());
    if (item) {
        if (!session->isFocused())
            co_return false;
        if (auto* ax = Platform::Services::get<Platform::Accessibility>())
            ax->performAction(*item, QStringLiteral("AXPress"));
        co_return true;
    }
    // A Ctrl key posted while the hotkey's own modifiers are still down would reach the
    // application as a different shortcut.
    if (!co_await OfficeClipboardBridge::modifiersReleased(std::move(sleeper), std::move(token)))
        co_return false;
    // The wait above may have been long enough to switch windows, so the focus is asked again;
    // when it is gone, && keeps the key from being posted.
    co_return session->isFocused()
        && OfficeClipboardBridge::shared().key(keyCode, OfficeClipboardBridge::commandFlag, session->app());
}

// Puts the selection found at the session's start back when it goes out of scope, which covers
// normal returns, early returns and exceptions alike.
struct SelectionRestorer {
    std::shared_ptr<WriteBackSession> session;
    ~SelectionRestorer()
    {
        // With no known selection there is nothing to restore, and without the focus the user is
        // already elsewhere, so the element is left alone.
        if (!session->selection() || !session->isFocused())
            return;
        if (auto* ax = Platform::Services::get<Platform::Accessibility>())
            ax->setAttribute(session->element(), QStringLiteral("AXSelectedTextRange"), *session->selection());
    }
};

} // namespace

InputComposerController::InputComposerController()
    : m_sleeper(sleepFor)
    , m_engine(std::make_shared<RouterComposerEngine>())
{
}

// Cancels the tokens before the panel goes, so that coroutines still waiting find out they are
// over. The card is a child of the panel and is deleted with it; a panel that was not made yet is
// null, which delete accepts.
InputComposerController::~InputComposerController()
{
    for (TaskSlot* slot : {&m_composeTask, &m_backTranslationTask, &m_inPlaceTask, &m_startTask})
        slot->cancel();
    delete m_panel.data();
}

// Made on first use and not deleted, so its destructor does not run during static destruction at
// exit, when the Qt objects it would touch may be gone.
InputComposerController& InputComposerController::shared()
{
    static InputComposerController* controller = new InputComposerController;
    return *controller;
}

// Turns a missing session, a failed read and a lost focus into the same empty result, so callers
// need no exception handling of their own.
QCoro::Task<std::optional<QString>> InputComposerController::readInputViaClipboard(std::shared_ptr<WriteBackSession> session,
                                                                                   RequestContext context)
{
    if (!session)
        co_return std::nullopt;
    std::optional<QString> text;
    try {
        text = co_await guardedRead(session, m_sleeper, context.token);
    } catch (...) {
        // The caller decides what to tell the user; a failed read is no text.
        text.reset();
    }
    co_return text;
}

// The lambda holds copies of the session, sleeper and token, because the guarded operation may run
// on after this function has returned its task.
QCoro::Task<std::optional<QString>> InputComposerController::guardedRead(const std::shared_ptr<WriteBackSession>& session,
                                                                          const Sleeper& sleeper, const CancelToken& token)
{
    // Built outside a coroutine frame: the guard keeps the operation alive while it runs.
    return OfficeClipboardBridge::shared().withClipboard(
        [session, sleeper, token](OfficeClipboardBridge::Board board, OfficeClipboardBridge::OwnedChangeCount owned) {
            return readThroughClipboard(session, std::move(board), std::move(owned), sleeper, token);
        });
}

QCoro::Task<std::optional<QString>> InputComposerController::readThroughClipboard(
    std::shared_ptr<WriteBackSession> session, OfficeClipboardBridge::Board board,
    OfficeClipboardBridge::OwnedChangeCount owned, Sleeper sleeper, CancelToken token)
{
    // Checked before the restorer exists: if the focus is already gone, neither the clipboard nor
    // the selection is touched.
    if (!session->isFocused())
        co_return std::nullopt;
    // From here on, the user's selection goes back however the read ends.
    const SelectionRestorer restorer{session};
    std::optional<QString> text
        = co_await selectAndCopy(session, std::move(board), std::move(owned), std::move(sleeper), std::move(token));
    co_return text;
}

// Selects all, copies, and waits for the clipboard to change. Gives nothing when a press fails,
// when the focus is lost at one of the checks or when no copy arrives in time. `owned` tells the
// guard which clipboard state is this read's own doing.
QCoro::Task<std::optional<QString>> InputComposerController::selectAndCopy(std::shared_ptr<WriteBackSession> session,
                                                                            OfficeClipboardBridge::Board board,
                                                                            OfficeClipboardBridge::OwnedChangeCount owned,
                                                                            Sleeper sleeper, CancelToken token)
{
    // Cleared first and counted afterwards, so that a later change of the count means new content.
    // If the count is 41 after clearing, a poll that sees 42 has found the copy, sets `owned` to
    // 42 and reads the text.
    board->clearContents();
    const qint64 baseline = board->changeCount();
    *owned = baseline;
    if (!co_await pressOrPost(session, NativeTextMenu::Action::selectAll, selectAllKeyCode, sleeper, token))
        co_return std::nullopt;
    // Gives the application time to carry out the selection; a copy sent too early would take only
    // what was selected before.
    co_await sleeper(std::chrono::milliseconds(selectAllWaitMs), token);
    if (!session->isFocused() || !co_await pressOrPost(session, NativeTextMenu::Action::copy, copyKeyCode, sleeper, token))
        co_return std::nullopt;
    // Waits before each look, so the copy gets at most copyPolls × copyPollIntervalMs to arrive,
    // and the loop ends as soon as it does.
    for (int poll = 0; poll < copyPolls; ++poll) {
        co_await sleeper(std::chrono::milliseconds(copyPollIntervalMs), token);
        // A copy that arrives after the user moved on stays on the clipboard: the owned count
        // still holds the baseline, so the guard leaves it.
        if (!session->isFocused())
            co_return std::nullopt;
        const qint64 count = board->changeCount();
        if (count == baseline)
            continue;
        *owned = count;
        // May be an empty string, when what was copied is no text; the caller treats a blank
        // result as no input.
        co_return board->string();
    }
    co_return std::nullopt;
}

// ---- The application's engines ----

QCoro::Task<QString> RouterComposerEngine::compose(QString draft, Tone tone, TargetLanguage target,
                                                   ProviderConfig config, RequestContext context)
{
    // The engine is made for the request and lives in this frame until its answer is in.
    const OpenAICompatibleProvider engine(NetworkSession::shared());
    // The draft, config and context are parameters held by value in this coroutine's frame, so
    // they stay valid for the engine until the await ends.
    QCoro::Task<QString> answer = engine.compose(draft, tone, target, config, context);
    co_return co_await answer;
}

QCoro::Task<TranslateRouter::Result> RouterComposerEngine::translate(QStringList texts,
                                                                     std::optional<TargetLanguage> source,
                                                                     TargetLanguage target, ProviderID preferred,
                                                                     bool fallbackToApple, ProviderConfig config,
                                                                     RequestContext context)
{
    QCoro::Task<TranslateRouter::Result> translating
        = TranslateRouter::translate(texts, source, target, preferred, fallbackToApple, config, context);
    co_return co_await translating;
}

// ---- Texts ----

QString InputComposerController::featureTitle()
{
    return L("Enter translation");
}

QString InputComposerController::readingDetail()
{
    return L("Read the current input box...");
}

QString InputComposerController::noInputMessage()
{
    return L("Please click into the input box in the original application and write the content, then click to enter "
             "the translation.");
}

QString InputComposerController::unverifiableMessage()
{
    return L("Unable to verify the complete content of this input box, please copy the translation.");
}

QString InputComposerController::inPlaceTitle()
{
    return L("In-place translation of input box");
}

namespace {

QuickActionStatus& status()
{
    return QuickActionStatus::shared();
}

// Without the privacy service the answer is no, so both ways in stop at the missing-permission
// report.
bool isTrusted()
{
    auto* privacy = Platform::Services::get<Platform::PrivacyAccess>();
    return privacy && privacy->isAccessibilityTrusted(false);
}

// An application without a bundle identifier counts as a foreign one and may be translated.
bool isFamily(const Platform::RunningApplication& app)
{
    return app.bundleIdentifier && ProductIdentity::familyBundleIDs.contains(*app.bundleIdentifier);
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The key's character as an unmodified press gives it (Shift still counts, as on a layout where
// the digits need it): the key itself, since Ctrl and Alt change what the event's text holds.
QString charactersIgnoringModifiers(const QKeyEvent& event)
{
    const int key = event.key();
    // Qt's key codes below Key_Escape are character values, while Return, arrows and the like lie
    // from there up and fall back to the event's text. For Ctrl+C the event's text is a control
    // character, but the key is 0x43, so the result is "c".
    if (key > 0 && key < Qt::Key_Escape && QChar::isPrint(char32_t(key))) {
        const char32_t character = char32_t(key);
        return QString::fromUcs4(&character, 1).toLower();
    }
    return event.text();
}

// A decimal integer with an optional sign, and nothing else.
std::optional<int> decimal(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    // The pattern admits numbers of any length, so the conversion can still fail: "99999999999"
    // matches but does not fit an int and gives nothing.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// An empty result list and a blank first text both come out as an empty string, which the back
// translation shows as unavailable.
QString firstTrimmed(const TranslateRouter::Result& result)
{
    return result.texts.isEmpty() ? QString() : result.texts.first().trimmed();
}

double maxX(const QRectF& r)
{
    return r.x() + r.width();
}

// Screen frames are y up here, so this is the top edge.
double maxY(const QRectF& r)
{
    return r.y() + r.height();
}

} // namespace

// ---- Task slots ----

template <typename Make>
static void launch(InputComposerController::TaskSlot& slot, Make make)
{
    // The order matters: the old run is cancelled before its token is replaced, and `running` is
    // set before `make` is called, since a coroutine runs at once up to its first wait. Set
    // afterwards, the flag would stay on for a run that has already ended.
    slot.token.cancel();
    slot.token = CancelToken();
    slot.running = true;
    // The old task, if it still runs, ends on its own once it sees its token. A task that ends
    // before it first waits has already cleared `running` when it is stored here.
    slot.task.emplace(make(slot.token));
}

// Only the run that still owns the slot may clear the flag. If run A was replaced by run B, A's
// token no longer equals the slot's, and A's late end leaves B marked as running.
static void finish(InputComposerController::TaskSlot& slot, const CancelToken& token)
{
    if (slot.token == token)
        slot.running = false;
}

// ---- Languages and placement ----

TargetLanguage InputComposerController::writingLanguage()
{
    const AppSettings& settings = AppSettings::shared();
    // The first code that names a known language wins: the writing language, then the general
    // target language, then English. An unknown writing code with "de" as target therefore gives
    // German, if that is known.
    for (const QString& code : {settings.writingLanguageCode(), settings.targetLanguageCode()}) {
        if (auto language = TargetLanguage::find(code))
            return *language;
    }
    return TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")};
}

// Works in y-up coordinates, where the returned rectangle's y is its bottom edge. The panel is
// centred under the pointer, then fitted to the screen the pointer is on; if no screen contains
// the pointer, the position is left as it is.
QRectF InputComposerController::positionNearCursor(const QPointF& pointer,
                                                   const QList<Platform::Screens::Screen>& screens)
{
    double x = pointer.x() - panelWidth / 2;
    double y = pointer.y() - shownHeight - pointerGap;
    for (const Platform::Screens::Screen& screen : screens) {
        // The bottom edge belongs to the screen below, the top edge to this one (y up).
        const QRectF& f = screen.frame;
        const bool contains = pointer.x() >= f.x() && pointer.x() < maxX(f) && pointer.y() > f.y()
                              && pointer.y() <= maxY(f);
        if (!contains)
            continue;
        const QRectF& visible = screen.visibleFrame;
        // With a panel 400 wide, a margin of 10 and a visible area from 0 to 1440, a pointer at x
        // 100 gives -100, which is raised to 10; a pointer at 1400 gives 1200, which the next step
        // lowers to 1030.
        x = std::max(x, visible.x() + edgeMargin);
        // On a screen too narrow for both margins the right one wins.
        x = std::min(maxX(visible) - panelWidth - edgeMargin, x);
        // If the panel would reach below the visible area, it goes above the pointer. With a
        // height of 300 and a gap of 10, a pointer at y 50 gives -260, which is below 0, so y
        // becomes 50 plus aboveGap.
        if (visible.y() > y)
            y = pointer.y() + aboveGap;
        break;
    }
    return {x, y, panelWidth, shownHeight};
}

// ---- Opening and closing ----

void InputComposerController::expandCapsule()
{
    AppState& state = AppState::shared();
    // The state is set before the sync and also when no capsule is registered, so the wish to
    // expand is not lost.
    state.setCapsuleExpanded(true);
    if (const std::shared_ptr<CapsulePresenter> capsule = state.seams().capsule)
        capsule->sync();
}

// Opens the composer for the focused input. A value known from accessibility is shown at once; a
// blank one is first read through the clipboard in m_startTask. Whether the result can be written
// back is settled here, by whether m_writeSession gets set.
void InputComposerController::start()
{
    // A card's write or an in-place run is changing an input at this moment; opening another
    // composer would get in its way.
    if (m_activeModel && m_activeModel->isWriting())
        return;
    if (m_inPlaceTask.running)
        return;
    m_composeTask.cancel();
    m_startTask.cancel();
    // A cancelled read returns without calling finish(), so the flag has to be cleared by hand.
    m_startTask.running = false;

    // Begun before the checks below, so that each refusal has a status entry to report under;
    // hide() uses the stored token to withdraw it.
    const QUuid token = status().begin(featureTitle(), readingDetail());
    m_statusToken = token;
    if (!isTrusted()) {
        Permissions::reportMissingAccessibility(featureTitle(), token);
        return;
    }
    const auto noInput = [this, token] {
        status().fail(token, noInputMessage(), QString());
        expandCapsule();
    };
    const std::optional<Platform::RunningApplication> app = ScriptRunner::frontmostApp();
    if (!app || isFamily(*app))
        return noInput();
    const std::shared_ptr<WriteBackSession> session = WriteBackSession::create(*app);
    if (!session || !session->isEditableInput())
        return noInput();
    // Dropped before the new input is judged: otherwise a card opened without write access could
    // still insert into the previous input.
    m_writeSession.reset();

    if (session->originalValue() && !isBlank(*session->originalValue())) {
        // An issue does not keep the card from opening. It is shown with the reason, and since no
        // session is stored, insert() refuses to write.
        const std::optional<QString> issue = session->wholeInputWriteIssue();
        if (!issue)
            m_writeSession = session;
        presentComposer(*session->originalValue(), issue);
        return;
    }
    // A blank value may be all an application tells accessibility: ask the input itself.
    const QPointer<InputComposerController> self(this);
    // Capturing by reference is fine because launch() calls the lambda before it returns, and
    // readThenPresent() takes its arguments by value into its own frame.
    launch(m_startTask, [&](CancelToken cancel) { return readThenPresent(self, session, token, cancel); });
}

QCoro::Task<> InputComposerController::readThenPresent(QPointer<InputComposerController> self,
                                                       std::shared_ptr<WriteBackSession> session, QUuid token,
                                                       CancelToken cancel)
{
    // `self` needs no check yet, as the coroutine runs up to its first wait while start() is still
    // on the stack. After the await it may be null.
    QCoro::Task<std::optional<QString>> reading = self->readInputViaClipboard(session, RequestContext{cancel, {}});
    const std::optional<QString> text = co_await reading;
    // A newer start() or hide() has taken over; the status and the slot are theirs now, so both
    // are left untouched.
    if (!self || cancel.isCancelled())
        co_return;
    finish(self->m_startTask, cancel);
    if (text && !isBlank(*text)) {
        // The clipboard copy may not be all the input holds: it is never written back.
        self->presentComposer(*text, session->wholeInputWriteIssue().value_or(unverifiableMessage()));
        co_return;
    }
    status().fail(token, noInputMessage(), QString());
    self->expandCapsule();
}

// Builds the panel on first use and returns the same one afterwards; each new card is put into its
// layout. Should the panel be deleted elsewhere, the guarded pointer is null and a new one is
// made.
QWidget* InputComposerController::ensurePanel()
{
    if (m_panel)
        return m_panel;
    auto* panel = new VeltoFocusablePanel(Qt::WindowStaysOnTopHint);
    panel->setObjectName(QStringLiteral("inputComposerPanel"));
    panel->setWindowTitle(featureTitle());
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel->resize(int(panelWidth), int(creationHeight));
    m_panel = panel;
    return panel;
}

// Needs the panel to exist, so ensurePanel() comes first. Without the screens service the pointer
// counts as (0, 0) and no screen limits the position.
void InputComposerController::placePanel()
{
    auto* screens = Platform::Services::get<Platform::Screens>();
    const QPointF pointer = screens ? screens->pointerLocation() : QPointF();
    const QRectF frame = positionNearCursor(pointer, screens ? screens->screens() : QList<Platform::Screens::Screen>{});
    // The position was worked out with y pointing up, while Qt's window geometry has y pointing
    // down from the top of the primary screen.
    const QRectF onScreen = ScreenGeometry::fromYUp(frame, ScreenGeometry::primaryGeometry());
    m_panel->setGeometry(QRect(qRound(onScreen.x()), qRound(onScreen.y()), qRound(onScreen.width()),
                               qRound(onScreen.height())));
    m_panel->update();
}

// Replaces whatever card is shown by one for `text` and starts translating it at once. The caller
// settles m_writeSession beforehand; `writeIssue` is the reason why the text cannot be written
// back, or empty.
void InputComposerController::presentComposer(const QString& text, std::optional<QString> writeIssue)
{
    auto model = std::make_shared<ComposerModel>(text, std::move(writeIssue));
    m_activeModel = model;

    QWidget* panel = ensurePanel();
    // The old card goes before the new one is added, so the layout holds a single card.
    delete m_view.data();
    ComposerCardView::Actions actions;
    const QPointer<InputComposerController> self(this);
    // The card's actions hold a guarded pointer to the controller, so an action that fires after
    // its end does nothing.
    actions.compose = [self](std::shared_ptr<ComposerModel> card) {
        if (!self)
            return;
        // Runs of the card's buttons are not the composer's own: only the generation makes them stale.
        auto slot = std::make_shared<TaskSlot>();
        // Runs that have ended are cleared out when the next one starts, so the list does not grow
        // with each press of a button.
        self->m_cardRuns.removeIf([](const std::shared_ptr<TaskSlot>& run) { return !run->running; });
        self->m_cardRuns.append(slot);
        launch(*slot, [&](CancelToken cancel) {
            // This lambda is itself a coroutine and captures nothing on purpose: captures would
            // die with the temporary lambda at the first wait, whereas parameters are copied into
            // the coroutine's frame.
            return [](QPointer<InputComposerController> owner, std::shared_ptr<ComposerModel> model,
                      std::shared_ptr<TaskSlot> run, CancelToken token) -> QCoro::Task<> {
                QCoro::Task<> composing = owner->compose(model, token);
                co_await composing;
                finish(*run, token);
            }(self, card, slot, cancel);
        });
    };
    actions.insert = [self](std::shared_ptr<ComposerModel> card) {
        if (self)
            self->insert(card);
    };
    actions.hide = [self] {
        if (self)
            self->hide();
    };
    auto* view = new ComposerCardView(model, std::move(actions), panel);
    panel->layout()->addWidget(view);
    m_view = view;

    placePanel();
    // Asking for the window id creates the native window; until then windowHandle() is null and
    // there is nothing to pass on.
    panel->winId();
    Platform::keepOnEveryDesktop(panel->windowHandle());
    static_cast<VeltoFocusablePanel*>(panel)->makeKeyAndOrderFront();

    // The monitor may still be on from the previous card. Connecting a second time would handle
    // each outside click twice.
    removeKeyMonitor();
    installKeyMonitor();
    startCompose(model);
}

// Runs the composer's own translation in m_composeTask, so opening a card or choosing a tone by
// key cancels the run before it.
void InputComposerController::startCompose(const std::shared_ptr<ComposerModel>& model)
{
    const QPointer<InputComposerController> self(this);
    launch(m_composeTask, [&](CancelToken cancel) {
        return [](QPointer<InputComposerController> owner, std::shared_ptr<ComposerModel> card,
                  CancelToken token) -> QCoro::Task<> {
            QCoro::Task<> composing = owner->compose(card, token);
            co_await composing;
            if (owner)
                finish(owner->m_composeTask, token);
        }(self, model, cancel);
    });
}

void InputComposerController::installKeyMonitor()
{
    // The filter sits on the application, since the key press goes to whichever widget inside the
    // panel has the focus.
    QCoreApplication::instance()->installEventFilter(this);
    m_keyFilterInstalled = true;
    if (auto* monitor = Platform::Services::get<Platform::InputMonitor>()) {
        monitor->start();
        m_outsideClicks = connect(monitor, &Platform::InputMonitor::inputObserved, this,
                                  [this](const Platform::InputEvent& event) {
                                      if (event.isOwn)
                                          return;
                                      if (event.kind != Platform::InputEvent::Kind::leftMouseDown
                                          && event.kind != Platform::InputEvent::Kind::rightMouseDown)
                                          return;
                                      const QPointer<InputComposerController> self(this);
                                      // Put off to the next turn of the event loop, because
                                      // outsideClick() may call hide(), which cuts the very
                                      // connection this handler is running on.
                                      QTimer::singleShot(0, this, [self] {
                                          if (self)
                                              self->outsideClick();
                                      });
                                  });
    }
}

// Can be called at any time, also twice in a row: the flag guards the filter, and disconnecting an
// empty connection does nothing.
void InputComposerController::removeKeyMonitor()
{
    if (m_keyFilterInstalled)
        QCoreApplication::instance()->removeEventFilter(this);
    m_keyFilterInstalled = false;
    disconnect(m_outsideClicks);
    m_outsideClicks = {};
}

void InputComposerController::outsideClick()
{
    // The call comes late, so the panel may have been closed since the click.
    if (!m_panel || !m_panel->isVisible())
        return;
    if (m_activeModel && m_activeModel->isPinned())
        return;
    auto* screens = Platform::Services::get<Platform::Screens>();
    if (!screens)
        return;
    // The pointer is reported with y up, so the panel's geometry is converted before the two are
    // compared.
    const QRectF frame = ScreenGeometry::toYUp(QRectF(m_panel->geometry()), ScreenGeometry::primaryGeometry());
    if (!frame.contains(screens->pointerLocation()))
        hide();
}

bool InputComposerController::eventFilter(QObject* watched, QEvent* event)
{
    // Qt passes a key press through the native window object as well as the widget; taking only
    // widgets avoids handling it twice and makes the casts below valid.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    return handleShortcut(*static_cast<QKeyEvent*>(event), static_cast<QWidget*>(watched)->window());
}

// Returns true for a key that is used up here; false lets it go on to the focused widget. The
// order of the checks counts: Escape works with modifiers held too, while Return and the digits
// are reached only without Ctrl, Alt or Super.
bool InputComposerController::handleShortcut(const QKeyEvent& event, const QWidget* window)
{
    if (!m_panel || !m_panel->isVisible() || window != m_panel || !m_activeModel)
        return false;
    const std::shared_ptr<ComposerModel> model = m_activeModel;
    const std::optional<quint32> keyCode
        = Platform::KeyCodeTable::virtualKeyCodeOfKeyEvent(event.nativeScanCode(), event.key());
    // A key with no known code gives an empty optional, which equals none of the constants.
    if (keyCode == escapeKeyCode) {
        hide();
        return true;
    }
    // Command is Ctrl, Option is Alt and Control is Super on this desktop.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool command = modifiers.testFlag(Qt::ControlModifier);
    const bool option = modifiers.testFlag(Qt::AltModifier);
    const bool control = modifiers.testFlag(Qt::MetaModifier);
    if (command || option || control) {
        // Copies the whole output only once it is finished; before that, Ctrl+C keeps its usual
        // meaning in the focused widget.
        if (command && !option && !control && charactersIgnoringModifiers(event) == QLatin1String("c")
            && model->state() == ComposerModel::State::done && !model->output().isEmpty()) {
            if (auto* board = Platform::Services::get<Platform::Pasteboard>())
                board->setString(model->output());
            return true;
        }
        // Stops here so that Ctrl+2, for instance, is not taken for the choice of the second tone.
        return false;
    }
    if (keyCode == returnKeyCode || keyCode == keypadEnterKeyCode) {
        // If inserting is not possible, Return falls through to the number check, fails it and
        // reaches the widget as an ordinary key.
        if (model->canInsert() && model->state() == ComposerModel::State::done && !isBlank(model->output())) {
            insert(model);
            return true;
        }
    }
    const std::optional<int> number = decimal(charactersIgnoringModifiers(event));
    // Digits count from one and the list from zero: with three tones, "2" picks index 1, while "0"
    // and "4" are left to the widget.
    if (!number || *number < 1 || *number > model->availableTones().size() || model->isWriting())
        return false;
    // Set before the run starts, because compose() takes the tone from the model.
    model->setTone(model->availableTones().at(*number - 1));
    startCompose(model);
    return true;
}

// Closes the panel but keeps it, its card and the model, so the status entry of a finished
// translation can bring them back. A write in progress is not stopped here.
void InputComposerController::hide()
{
    removeKeyMonitor();
    m_startTask.cancel();
    m_startTask.running = false;
    m_composeTask.cancel();
    m_backTranslationTask.cancel();
    if (m_activeModel) {
        // Runs started from the card's buttons have tokens of their own that are not cancelled
        // here; a new generation makes their answers stale as well.
        m_activeModel->renewGeneration();
        m_activeModel->setPinned(false);
        m_activeModel->setBackTranslationLoading(false);
    }
    status().cancel(m_statusToken);
    if (m_panel)
        m_panel->hide();
}

// ---- Composing, translating back, inserting ----

QCoro::Task<> InputComposerController::compose(std::shared_ptr<ComposerModel> model, CancelToken cancel)
{
    if (!model || model->isWriting())
        co_return;
    // A back translation still on its way belongs to the output that is about to be replaced.
    m_backTranslationTask.cancel();
    const QUuid token = status().begin(featureTitle(), L("Translating…"));
    m_statusToken = token;
    model->setState(ComposerModel::State::loading);
    model->setBackTranslation(QString());
    model->setBackTranslationLoading(false);
    model->setBackTranslationUnavailable(false);
    model->setBackTranslationTargetName(QString());

    // Read anew for each run, so a changed language setting takes effect the next time the card
    // translates.
    const TargetLanguage language = writingLanguage();
    // Renewed and then remembered: if hide() or another compose() renews it during the await, the
    // two differ and this run's answer is dropped.
    model->renewGeneration();
    const QUuid generation = model->generation();
    model->setError(std::nullopt);
    model->setTargetName(language.displayName());
    model->setAvailableTones(Tone::available(language));
    // The business tone exists only for Japanese. If the language has since changed to English,
    // say, the tone falls back to natural before the request is made.
    if (model->tone() == Tone::japaneseBusiness && language.code != QLatin1String("ja"))
        model->setTone(Tone::natural);

    const QPointer<InputComposerController> self(this);
    // A copy of the pointer keeps the engine alive through the await, even if the controller goes
    // away.
    const std::shared_ptr<ComposerEngine> engine = m_engine;
    std::optional<QString> text;
    // Kept instead of being reported in the handler, so that a failure passes the same staleness
    // check as an answer.
    std::exception_ptr failure;
    try {
        QCoro::Task<QString> composing = engine->compose(model->source(), model->tone(), language,
                                                         AppSettings::shared().providerConfig(), RequestContext{cancel, {}});
        text = co_await composing;
    } catch (...) {
        failure = std::current_exception();
    }
    // A stale run touches neither model nor status, since both may already show a newer run.
    if (!self || cancel.isCancelled() || model->generation() != generation)
        co_return;
    if (failure) {
        const QString message = localizedDescription(failure);
        status().fail(token, message, QString());
        model->setError(message);
        model->setState(ComposerModel::State::failed);
        co_return;
    }
    // Output first, state second: the shortcuts and insert() use the output as soon as they see
    // `done`.
    model->setOutput(*text);
    model->setState(ComposerModel::State::done);
    TranslationHistoryStore::shared().record(model->source(), *text, language.code, historyOrigin);
    status().complete(token, L("Operation completed · Click to expand to view results"), *text,
                      L("Open results overlay"), [self] {
                          // Brought back as it was left: the keys and outside clicks stay off
                          // until the composer is opened anew.
                          if (self && self->m_panel) {
                              self->m_panel->winId();
                              Platform::keepOnEveryDesktop(self->m_panel->windowHandle());
                              self->m_panel->show();
                              self->m_panel->raise();
                          }
                      });
    if (AppSettings::shared().inputBackTranslationEnabled() && !isBlank(*text))
        startBackTranslation(model, *text, language, generation);
}

void InputComposerController::startBackTranslation(const std::shared_ptr<ComposerModel>& model, const QString& output,
                                                   const TargetLanguage& outputLanguage, const QUuid& generation)
{
    // Translates back into the language the draft was written in. A Chinese draft with English
    // output goes back to Chinese; an English draft with English output, or one whose language is
    // not detected, gets no back translation.
    const std::optional<TargetLanguage> detected = LanguageDetector::detect(QStringList{model->source()});
    if (!detected || detected->code == outputLanguage.code)
        return;
    model->setBackTranslationTargetName(detected->name);
    model->setBackTranslationLoading(true);
    const QPointer<InputComposerController> self(this);
    launch(m_backTranslationTask, [&](CancelToken cancel) {
        return runBackTranslation(self, model, output, outputLanguage, *detected, generation, cancel);
    });
}

// Holds the model weakly, so a slow request does not keep a discarded card's model alive. The
// result counts only while that model is the active one and has the generation the run started
// with.
QCoro::Task<> InputComposerController::runBackTranslation(QPointer<InputComposerController> self,
                                                          std::weak_ptr<ComposerModel> weakModel, QString output,
                                                          TargetLanguage outputLanguage, TargetLanguage detected,
                                                          QUuid generation, CancelToken cancel)
{
    const AppSettings& settings = AppSettings::shared();
    std::optional<TranslateRouter::Result> result;
    try {
        const std::shared_ptr<ComposerEngine> engine = self->m_engine;
        const QStringList texts{output};
        QCoro::Task<TranslateRouter::Result> translating
            = engine->translate(texts, outputLanguage, detected, settings.providerID(), settings.fallbackToApple(),
                                settings.providerConfig(), RequestContext{cancel, {}});
        result = co_await translating;
    } catch (...) {
        // A failed check is shown as unavailable; its reason would only distract from the text.
        result.reset();
    }
    const std::shared_ptr<ComposerModel> model = weakModel.lock();
    const auto current = [&] {
        return self && model && self->m_activeModel == model && model->generation() == generation;
    };
    // A cancelled run that is still current must not show a result, but the loading mark below is
    // cleared all the same, or it would stay on.
    if (current() && !cancel.isCancelled()) {
        const QString text = result ? firstTrimmed(*result) : QString();
        if (result)
            model->setBackTranslation(text);
        // A failed request and an empty answer look alike here: both leave no text and mark the
        // check as unavailable.
        model->setBackTranslationUnavailable(text.isEmpty());
    }
    if (current())
        model->setBackTranslationLoading(false);
    if (self)
        finish(self->m_backTranslationTask, cancel);
}

void InputComposerController::insert(const std::shared_ptr<ComposerModel>& model)
{
    // Only the active card may write, and only a finished output; a click from a replaced card or
    // during another write is ignored.
    if (!model || model != m_activeModel || !model->canInsert() || model->isWriting()
        || model->state() != ComposerModel::State::done)
        return;
    // A session gets one write attempt, whether it succeeded or not, so the same text cannot be
    // inserted twice.
    if (!m_writeSession || m_writeSession->hasAttemptedWrite())
        return;
    // Set before the coroutine starts: start(), compose(), the tone keys and a second insert() all
    // hold back while it is on.
    model->setWriting(true);
    model->setError(std::nullopt);
    m_insertTask.emplace(runInsert(QPointer<InputComposerController>(this), model, m_writeSession, model->output()));
}

QCoro::Task<> InputComposerController::runInsert(QPointer<InputComposerController> self,
                                                 std::shared_ptr<ComposerModel> model,
                                                 std::shared_ptr<WriteBackSession> session, QString output)
{
    std::exception_ptr failure;
    try {
        // The empty context carries no token of the controller, so hiding the card does not break
        // off a write half way.
        QCoro::Task<> writing = session->write(output, WriteBackMode::replaceInput, RequestContext{});
        co_await writing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // During the write another card may have become active; that one must stay open.
        if (self && self->m_activeModel == model)
            self->hide();
        model->setWriting(false);
        co_return;
    }
    model->setError(localizedDescription(failure));
    // Once the paste went out, a second one could write the text twice.
    if (session->hasAttemptedWrite())
        model->revokeInsert();
    model->setWriting(false);
}

// ---- In-place translation ----

void InputComposerController::translateFocusedInputInPlace()
{
    if (!AppSettings::shared().inputInPlaceEnabled())
        return;
    if (m_inPlaceTask.running)
        return;
    if (m_activeModel && m_activeModel->isWriting())
        return;
    // An open composer takes precedence; two translations aimed at one input would compete.
    if (m_panel && m_panel->isVisible())
        return;
    if (!isTrusted()) {
        Permissions::reportMissingAccessibility(inPlaceTitle());
        return;
    }
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    const std::optional<Platform::RunningApplication> front
        = workspace ? workspace->frontmostApplication() : std::nullopt;
    if (!front || isFamily(*front))
        return;
    const std::shared_ptr<WriteBackSession> session = WriteBackSession::create(*front);
    if (!session || !session->isEditableInput())
        return;
    // Unlike start(), this path does not fall back to the clipboard: replacing the whole input
    // requires knowing its whole content, so an unreadable value is refused with a message.
    if (!session->originalValue()) {
        const QUuid token = status().begin(inPlaceTitle(), L("Translating…"));
        status().fail(token, unverifiableMessage(), QString());
        if (const std::shared_ptr<CapsulePresenter> capsule = AppState::shared().seams().capsule)
            capsule->sync();
        return;
    }
    const QString text = session->originalValue()->trimmed();
    // Counts what a reader sees as characters, so an emoji made of several code points is one.
    // Both limits are inclusive, and text outside them ends the call without a message.
    const int length = Graphemes::count(text);
    if (length < inPlaceMinimumLength || length > inPlaceMaximumLength)
        return;
    // An input that can be read but not replaced as a whole opens the composer instead, with the
    // untrimmed value and the reason, and without a session to insert through.
    if (const std::optional<QString> issue = session->wholeInputWriteIssue()) {
        m_writeSession.reset();
        presentComposer(*session->originalValue(), issue);
        return;
    }
    const QPointer<InputComposerController> self(this);
    launch(m_inPlaceTask, [&](CancelToken cancel) { return runInPlace(self, session, text, cancel); });
}

QCoro::Task<> InputComposerController::runInPlace(QPointer<InputComposerController> self,
                                                  std::shared_ptr<WriteBackSession> session, QString text,
                                                  CancelToken cancel)
{
    // Cleared however the run ends, and last.
    struct Clear {
        QPointer<InputComposerController> self;
        CancelToken token;
        ~Clear()
        {
            if (self)
                finish(self->m_inPlaceTask, token);
        }
    } const clear{self, cancel};

    // The run begins after the hotkey's own handling, as its own piece of work; by then the user
    // may have moved on.
    try {
        QCoro::Task<> turn = sleepFor(std::chrono::milliseconds(0), cancel);
        co_await turn;
    } catch (...) {
        // Cancelled during the wait; no status has been begun yet, and the guard above still frees
        // the slot.
        co_return;
    }
    if (!self || !session->isFocused())
        co_return;
    const QUuid token = status().begin(inPlaceTitle(), L("Translating input box content..."));
    const TargetLanguage target = writingLanguage();
    const AppSettings& settings = AppSettings::shared();
    const std::shared_ptr<ComposerEngine> engine = self->m_engine;

    QString translation;
    // Tells a failed write from a failed translation: after the former there is a text worth
    // handing to the user.
    bool fromWrite = false;
    std::exception_ptr failure;
    try {
        const QStringList texts{text};
        QCoro::Task<TranslateRouter::Result> translating
            = engine->translate(texts, std::nullopt, target, settings.providerID(), settings.fallbackToApple(),
                                settings.providerConfig(), RequestContext{cancel, {}});
        translation = firstTrimmed(co_await translating);
        // The engine may return normally although the run was cancelled meanwhile; this stops it
        // before anything is written.
        cancel.throwIfCancelled();
        // Both sides are trimmed, so surrounding spaces do not count as a difference. If "Hello"
        // comes back as "Hello", nothing is written or recorded and the status says the text is
        // already in that language.
        if (translation != text) {
            // Set before the write, so that an exception thrown by it finds the flag on.
            fromWrite = true;
            QCoro::Task<> writing = session->write(translation, WriteBackMode::replaceInput, RequestContext{cancel, {}});
            co_await writing;
            // Reached only after the write returned without an error, so the history holds no
            // replacement that failed.
            TranslationHistoryStore::shared().record(text, translation, target.code, inPlaceHistoryOrigin);
            status().complete(token, L("Replaced in place · Press Ctrl+Z to undo"), translation,
                              L("Open results overlay"), {});
        } else {
            status().complete(token, Lf("The content is already %1$@", target.displayName()), translation,
                              L("Open results overlay"), {});
        }
    } catch (const CancellationError&) {
        // A cancelled run withdraws its status entry without an error message, which is why this
        // case is caught ahead of the general one.
        status().cancel(token);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // After a failed write the translation goes along with the message, so the work is not lost;
    // after a failed translation the field is empty.
    status().fail(token, localizedDescription(failure), fromWrite ? translation : QString());
    if (self)
        self->expandCapsule();
}
#include "moc_InputComposerController.cpp"
