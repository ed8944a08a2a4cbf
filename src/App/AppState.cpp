/*
 * Keeps the state that the interface observes and carries out runs, one current run at a time.
 * run() retires whatever came before, takes a fresh m_runID and starts the runTask coroutine,
 * which hands the work to a workflow from m_seams and afterwards settles a cancelled, failed or
 * finished ending. A run counts as current while its identifier equals m_runID, so progress
 * reports and endings are compared with it before they touch the state. The cancel token merely
 * asks a workflow to stop; replacing m_runID is what cuts the old run off. Results reach the user
 * through a status entry, the capsule and the result views.
 */
#include "App/AppState.h"

#include "App/AppSettings.h"
#include "App/RunSeams.h"
#include "App/Workflows/InPlaceBackup.h"
#include "App/Workflows/RunHandle.h"
#include "Translate/ErrorDescription.h"
#include "Util/Async/NextEventLoopTurn.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Text/Graphemes.h"
#include "Util/TranslateProgress.h"
#include "Util/UserDefaults.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

#include <coroutine>

namespace {

// Title of the status entry while a run is under way. The document modes take the default as well,
// and publishCapsuleResult chooses its own titles for the result.
QString entryTitle(RunMode mode)
{
    switch (mode) {
    case RunMode::restore:
        return L("Restore current web page");
    case RunMode::summarize:
        return L("Summarize current content");
    default:
        return L("Translate current content");
    }
}

// Decides which seam runWorkflow insists on. A new document mode has to be added here too;
// otherwise the check there would look at pages while the switch goes on to use documents.
bool isDocumentMode(RunMode mode)
{
    return mode == RunMode::officeCopy || mode == RunMode::officeInPlace || mode == RunMode::officeRollback;
}

} // namespace

// ---- Enumerations

QString AppState::MainPane::title() const
{
    // index() picks the entry, so the order must match rawValues. The assertion below catches a
    // differing count but not two swapped titles; the same holds for the other title tables.
    static constexpr const char* titles[] = {
        LN("Workbench"),
        LN("Reading and writing"),
        LN("Screens and apps"),
        LN("Page results"),
        LN("Web page translation"),
        LN("Document translation"),
        LN("Live subtitles"),
        LN("AI assistant"),
        LN("Settings"),
    };
    static_assert(std::size(titles) == std::size(rawValues));
    return L(titles[index()]);
}

QString AppState::SettingsTab::title() const
{
    static constexpr const char* titles[] = {
        LN("Account"), LN("General"), LN("Translation backend"), LN("Capture"), LN("Keyboard shortcuts"),
        LN("Permissions & about"),
    };
    static_assert(std::size(titles) == std::size(rawValues));
    return L(titles[index()]);
}

QString AppState::ReadingMode::title() const
{
    static constexpr const char* titles[] = {LN("Translate"), LN("Summary")};
    static_assert(std::size(titles) == std::size(rawValues));
    return L(titles[index()]);
}

QString AppState::ViewMode::title() const
{
    static constexpr const char* titles[] = {LN("Side by side"), LN("Translation"), LN("Original")};
    static_assert(std::size(titles) == std::size(rawValues));
    return L(titles[index()]);
}

// ---- Instance

AppState& AppState::shared()
{
    // Built on the first call and not deleted here. The backup is restored inside the initializer,
    // so no caller gets the shared instance before that has happened.
    static AppState* instance = [] {
        auto* state = new AppState(QuickActionStatus::shared());
        state->restoreLastInPlace();
        return state;
    }();
    return *instance;
}

// A missing stored value leaves the capsule collapsed. m_runID gets a value at once, so
// comparisons with it work before the first run.
AppState::AppState(QuickActionStatus& status, QObject* parent)
    : QObject(parent)
    , m_status(status)
    , m_capsuleExpanded(UserDefaults::standard().boolValue(capsuleExpandedKey).value_or(false))
    , m_runID(QUuid::createUuid())
{
}

// The record has to be loaded before the cleanup: it names what removeCopiesExcept spares, and
// m_lastInPlace would otherwise still be empty.
void AppState::restoreLastInPlace()
{
    m_lastInPlace = InPlaceBackup::load();
    InPlaceBackup::removeCopiesExcept(m_lastInPlace);
}

AppSettings& AppState::settings() const
{
    // Looked up each time: the store can be rebuilt (tests reset it).
    return AppSettings::shared();
}

AppState::~AppState()
{
    // The task finds the state gone when it resumes; its workflow should stop as soon as it looks.
    if (m_currentTask)
        m_currentTask->token.cancel();
}

// ---- Field writes

#define VELTORA_WRITE(member, value, signal) \
    do {                                     \
        member = value;                      \
        Q_EMIT signal();                     \
        Q_EMIT changed();                    \
    } while (false)

// Like the macro setters below, this stores first, then emits the field's own signal and last
// changed(), so slots already read the new value. Nothing compares old and new: writing an equal
// value emits both signals again.
void AppState::setPhase(Phase phase)
{
    VELTORA_WRITE(m_phase, phase, phaseChanged);
}

void AppState::setPage(const std::optional<CapturedPage>& page)
{
    VELTORA_WRITE(m_page, page, pageChanged);
}

void AppState::setTranslations(const QStringList& translations)
{
    VELTORA_WRITE(m_translations, translations, translationsChanged);
}

void AppState::setSourceDetected(const std::optional<TargetLanguage>& language)
{
    VELTORA_WRITE(m_sourceDetected, language, sourceDetectedChanged);
}

void AppState::setProviderUsed(ProviderID provider)
{
    VELTORA_WRITE(m_providerUsed, provider, providerUsedChanged);
}

void AppState::setNotes(const QStringList& notes)
{
    VELTORA_WRITE(m_notes, notes, notesChanged);
}

void AppState::setContextError(const std::optional<QString>& message)
{
    VELTORA_WRITE(m_contextError, message, contextErrorChanged);
}

void AppState::setErrorMessage(const std::optional<QString>& message)
{
    VELTORA_WRITE(m_errorMessage, message, errorMessageChanged);
}

void AppState::setInjectedOnURL(const std::optional<QString>& url)
{
    VELTORA_WRITE(m_injectedOnURL, url, injectedOnURLChanged);
}

void AppState::setLastDuration(const std::optional<double>& seconds)
{
    VELTORA_WRITE(m_lastDuration, seconds, lastDurationChanged);
}

void AppState::setBusy(bool busy)
{
    VELTORA_WRITE(m_busy, busy, busyChanged);
}

void AppState::setProgressFraction(double fraction)
{
    VELTORA_WRITE(m_progressFraction, fraction, progressFractionChanged);
}

void AppState::setProgressLabel(const QString& label)
{
    VELTORA_WRITE(m_progressLabel, label, progressLabelChanged);
}

void AppState::setRunStartedAt(const std::optional<QDateTime>& time)
{
    VELTORA_WRITE(m_runStartedAt, time, runStartedAtChanged);
}

void AppState::setMainPane(MainPane pane)
{
    VELTORA_WRITE(m_mainPane, pane, mainPaneChanged);
}

void AppState::setSettingsTab(SettingsTab tab)
{
    VELTORA_WRITE(m_settingsTab, tab, settingsTabChanged);
}

void AppState::setReadingMode(ReadingMode mode)
{
    VELTORA_WRITE(m_readingMode, mode, readingModeChanged);
}

// Written out instead of using the macro because the choice is also stored in UserDefaults, where
// the constructor reads it at the next start. Folding or unfolding from code is therefore
// remembered just like any other call.
void AppState::setCapsuleExpanded(bool expanded)
{
    m_capsuleExpanded = expanded;
    UserDefaults::standard().setValue(capsuleExpandedKey, expanded);
    Q_EMIT capsuleExpandedChanged();
    Q_EMIT changed();
}

void AppState::setShowOnboarding(bool show)
{
    VELTORA_WRITE(m_showOnboarding, show, showOnboardingChanged);
}

void AppState::setShowAccountSignIn(bool show)
{
    VELTORA_WRITE(m_showAccountSignIn, show, showAccountSignInChanged);
}

void AppState::setSummary(const std::optional<QString>& summary)
{
    VELTORA_WRITE(m_summary, summary, summaryChanged);
}

void AppState::setSummaryConversation(const std::shared_ptr<SelectionCardModel>& conversation)
{
    VELTORA_WRITE(m_summaryConversation, conversation, summaryConversationChanged);
}

void AppState::setViewMode(ViewMode mode)
{
    VELTORA_WRITE(m_viewMode, mode, viewModeChanged);
}

#undef VELTORA_WRITE

// Emits no signal, unlike the setters above, so observers are not told of a change.
void AppState::setUserClosedWindowDuringRun(bool closed)
{
    m_userClosedWindowDuringRun = closed;
}

// ---- The dispatcher

void AppState::run(RunMode mode, bool inCapsule)
{
    // Cancellation is cooperative: the old task runs on until it notices, and its ending is
    // ignored because the run identifier changes below.
    if (m_currentTask)
        m_currentTask->token.cancel();
    // Has to come before m_capsuleToken is overwritten or reset below, because the token is what
    // identifies the old entry.
    m_status.cancel(m_capsuleToken);
    m_runID = QUuid::createUuid();
    m_presentsInCapsule = inCapsule;
    m_webToolbarPresented = false;
    // Without the capsule the token stays empty, and publishCapsuleResult and endFailedRun then
    // touch no entry.
    if (inCapsule)
        m_capsuleToken = m_status.begin(entryTitle(mode), L("Reading current window…"));
    else
        m_capsuleToken.reset();
    // A smart run may end in the page or fall back to text, and publishCapsuleResult tells the two
    // apart by this URL. One left from an earlier run would make a fallback look like a
    // translation shown in the page.
    if (mode == RunMode::smart)
        setInjectedOnURL(std::nullopt);

    // begin() sets these same fields again. Setting them here shows the run as started before its
    // task has had its first turn.
    setBusy(true);
    setErrorMessage(std::nullopt);
    setPhase(Phase::capturing);
    setRunStartedAt(QDateTime::currentDateTime());
    setProgressFraction(0);
    setProgressLabel(QString());
    m_userClosedWindowDuringRun = false;
    m_windowOpenedByCurrentRun = false;

    // The task waits for the next turn of the event loop before it starts the workflow.
    CancelToken token;
    // QCoro tasks start eagerly, so this call runs the coroutine up to its first suspension and
    // then returns. The wait there lets m_currentTask be assigned before a workflow can do
    // anything that reaches cancel() or run().
    QCoro::Task<> task = runTask(QPointer<AppState>(this), mode, m_runID, inCapsule, token);
    // Replaces the old handle without waiting for it; its coroutine finishes on its own.
    m_currentTask = std::make_unique<CurrentRun>(CurrentRun{token, std::move(task)});
}

// Takes the state as a QPointer because the object may be destroyed while the coroutine is
// suspended, so self is tested again after each co_await before it is used. The parameters are
// passed by value and live in the coroutine frame, beyond the return of run().
QCoro::Task<> AppState::runTask(QPointer<AppState> self, RunMode mode, QUuid runID, bool inCapsule, CancelToken token)
{
    co_await NextEventLoopTurn{};
    if (!self)
        co_return;

    // The try block merely records the outcome. Whether it applies at all is decided by the
    // identifier check further down, which must come before any state is changed.
    std::exception_ptr error;
    bool cancelled = false;
    try {
        // A run replaced before it started never begins capturing.
        token.throwIfCancelled();
        const RunHandle handle(self, runID, inCapsule);
        // The run's own receiver travels with its requests, so what this run reports reaches
        // this run only, even when a newer run has installed its sink meanwhile.
        const RequestContext context{token, self->progressReceiver(runID)};
        co_await runWorkflow(self->m_seams, mode, handle, context);
    } catch (const CancellationError&) {
        cancelled = true;
    } catch (...) {
        error = std::current_exception();
    }

    // A newer run or a cancellation has taken over: nothing of this run's ending applies.
    if (!self || self->m_runID != runID)
        co_return;
    // A workflow may notice the cancellation and return normally instead of throwing; that still
    // counts as cancelled, while a recorded error stays an error. run() and cancel() replace
    // m_runID too, so this matters for a token cancelled by another route.
    if (!error && token.isCancelled())
        cancelled = true;
    if (cancelled)
        self->endCancelledRun(mode);
    else if (error)
        self->endFailedRun(error, inCapsule);
    else if (inCapsule)
        self->publishCapsuleResult(mode);
    // A run outside the capsule has shown its result through its workflow already.
}

// The seams come as a copy, so this coroutine does not reach back into an AppState that may be
// gone after a suspension.
QCoro::Task<> AppState::runWorkflow(RunSeams seams, RunMode mode, RunHandle run, RequestContext context)
{
    // Tests the one seam the mode needs: officeCopy throws without documents even if pages is set.
    // The exception ends up in runTask and is shown like any other failed run.
    if (isDocumentMode(mode) ? !seams.documents : !seams.pages)
        throw WorkflowUnavailableError();
    // There is no default, so a compiler's switch warning can point out a new RunMode that has no
    // workflow yet.
    switch (mode) {
    case RunMode::panel:
        co_await seams.pages->translatePage(run, std::nullopt, context);
        break;
    case RunMode::panelOCR:
        // Differs from panel only in fixing the capture kind, which panel leaves open with
        // nullopt.
        co_await seams.pages->translatePage(run, CaptureKind(CaptureKind::ocr), context);
        break;
    case RunMode::inject:
        co_await seams.pages->injectBilingual(run, context);
        break;
    case RunMode::restore:
        co_await seams.pages->restorePage(run, context);
        break;
    case RunMode::retranslate:
        co_await seams.pages->retranslate(run, context);
        break;
    case RunMode::summarize:
        co_await seams.pages->summarizePage(run, context);
        break;
    case RunMode::smart:
        co_await seams.pages->smartTranslate(run, context);
        break;
    case RunMode::officeCopy:
        // officeCopy and officeInPlace share one flow; the flag is the only difference between the
        // two calls.
        co_await seams.documents->officeCopyFlow(run, false, context);
        break;
    case RunMode::officeInPlace:
        co_await seams.documents->officeCopyFlow(run, true, context);
        break;
    case RunMode::officeRollback:
        co_await seams.documents->officeRollback(run, context);
        break;
    }
}

// Runs only for a run that is still current. After cancel() the identifier no longer matches, so
// that method settles the state itself.
void AppState::endCancelledRun(RunMode mode)
{
    setBusy(false);
    setPhase(Phase::idle);
    m_status.cancel(m_capsuleToken);
    Log::info(QStringLiteral("run CANCELLED (mode=%1)").arg(runModeName(mode)));
}

// fail() records the error first, so the phase and message are already set when a view is brought
// up. The failure then goes to the capsule if the run has an entry there, and otherwise to the
// workbench.
void AppState::endFailedRun(const std::exception_ptr& error, bool inCapsule)
{
    fail(error);
    if (inCapsule && m_capsuleToken) {
        m_status.fail(*m_capsuleToken, localizedDescription(error), QString());
        if (m_webToolbarPresented) {
            // The page shows the failure in its own toolbar, so the capsule folds away.
            if (m_capsuleExpanded)
                setCapsuleExpanded(false);
        } else {
            // Unfolded so that the failure can be seen, as no toolbar in the page reports it.
            setCapsuleExpanded(true);
        }
        // Comes after the fold state has changed, so the capsule syncs to the new one.
        if (m_seams.capsule)
            m_seams.capsule->sync();
        return;
    }
    if (m_seams.workbench)
        m_seams.workbench->show(MainPane::translate);
}

void AppState::cancel()
{
    // First, so that the running task's ending is ignored.
    m_runID = QUuid::createUuid();
    m_status.cancel(m_capsuleToken);
    if (m_currentTask) {
        m_currentTask->token.cancel();
        m_currentTask.reset();
    }
    setBusy(false);
    // A finished result stays on show: cancelling in the ready phase leaves it ready, while any
    // other phase, failed included, goes back to idle.
    if (m_phase != Phase::ready)
        setPhase(Phase::idle);
}

// ---- Run bookkeeping

void AppState::begin(const QUuid& runID)
{
    setBusy(true);
    setErrorMessage(std::nullopt);
    setPhase(Phase::capturing);
    setRunStartedAt(QDateTime::currentDateTime());
    setProgressFraction(0);
    setProgressLabel(QString());

    // Installs this run's receiver in the shared progress object; finish() and fail() put an empty
    // one in its place.
    TranslateProgress::shared().setSink(progressReceiver(runID));
}

// The closure holds a weak pointer and its own copy of runID, so it may outlive both the run and
// this object; a report arriving then is dropped.
ProgressSink AppState::progressReceiver(const QUuid& runID)
{
    // Progress reaches the state only while this run is current: a report delivered after a
    // cancellation or a replacement moves no progress bar.
    const QPointer<AppState> self(this);
    return [self, runID](double fraction, const QString& label) {
        if (!self || self->m_runID != runID)
            return;
        self->setProgressFraction(fraction);
        self->setProgressLabel(label);
    };
}

// Leaves the status entry alone. For a capsule run, runTask publishes that after the workflow has
// returned.
void AppState::finish()
{
    setBusy(false);
    setPhase(Phase::ready);
    TranslateProgress::shared().setSink(ProgressSink());
}

// Makes no identifier check of its own, so the caller must know that the run is still current, as
// runTask does before it calls endFailedRun.
void AppState::fail(const std::exception_ptr& error)
{
    const QString description = localizedDescription(error);
    setBusy(false);
    setPhase(Phase::failed);
    setErrorMessage(description);
    TranslateProgress::shared().setSink(ProgressSink());
    Log::warn(description);
}

// ---- Shaping a page

CapturedPage AppState::applyCharacterBudget(const CapturedPage& page, qint64 maxChars)
{
    // Zero or a negative number means no limit.
    if (maxChars <= 0)
        return page;
    qint64 total = 0;
    qsizetype kept = 0;
    for (const CapturedBlock& block : page.blocks) {
        const qint64 count = Graphemes::count(block.text);
        // Only whole blocks are kept, and the first that does not fit ends the loop. With a limit
        // of 100 and blocks of 60, 30, 20 and 5, the total stops at 90 and two blocks stay; the 5
        // is dropped although it would fit, so the kept text has no gaps. A first block above the
        // limit leaves no blocks at all.
        if (total + count > maxChars)
            break;
        total += count;
        ++kept;
    }
    if (kept == page.blocks.size())
        return page;
    CapturedPage cut = page;
    cut.blocks = page.blocks.mid(0, kept);
    // Adds to what was already left out: a page that had lost 3 blocks and loses 2 more here
    // reports 5 in buildNotes.
    cut.truncatedTotal = page.truncatedTotal + int(page.blocks.size() - kept);
    return cut;
}

// The page's own warning comes first. Order matters once these become m_notes, because a smart run
// shows the first note as its detail line.
QStringList AppState::buildNotes(const CapturedPage& page)
{
    QStringList notes;
    if (page.warning)
        notes.append(*page.warning);
    if (page.truncatedTotal > 0)
        notes.append(Lf("The content is too long, the %1$@ paragraph has been omitted (the upper limit can be "
                        "increased in the settings)",
                        QString::number(page.truncatedTotal)));
    // An OCR capture gets no such note, even when it is partial.
    if (page.partial && page.kind != CaptureKind::ocr)
        notes.append(L("Only grab the currently rendered part, re-fetch after scrolling the page to get more content"));
    return notes;
}

// ---- Publishing

void AppState::publishCapsuleResult(RunMode mode)
{
    if (!m_capsuleToken)
        return;

    // Smart counts as shown in the page only if a URL was recorded. run() cleared it at the start,
    // so a value here was set since then.
    const bool shownInPage = mode == RunMode::inject || (mode == RunMode::smart && m_injectedOnURL);
    QString title;
    QString text;
    QString detail;
    if (mode == RunMode::summarize) {
        title = L("Summary of current content");
        text = m_summary ? *m_summary : L("No summary is generated.");
        detail = L("Summary has been generated · You can view the floating layer at any time");
    } else if (shownInPage) {
        title = L("Current content translation");
        text = m_reopenedWebToolbar
                   ? L("The web translation toolbar reopened without retranslating.\n")
                   : L("Translation is shown on the original page. You can keep reading and interacting.\n");
        if (m_page)
            text += m_page->title;
        detail = L("The translation has been displayed on the original web page");
    } else {
        title = L("Current content translation");
        // For officeCopy and restore the notes are the result text; the remaining modes of this
        // branch join the translations.
        text = (mode == RunMode::officeCopy || mode == RunMode::restore)
                   ? m_notes.join(QLatin1Char('\n'))
                   : m_translations.join(QStringLiteral("\n\n"));
        // The smart run explains a fallback in its first note.
        detail = (mode == RunMode::smart && !m_notes.isEmpty() && !m_notes.first().isEmpty())
                     ? m_notes.first()
                     : L("Operation completed · Click to view the results");
    }

    const QPointer<AppState> self(this);
    // The action may be used long after this run, so it keeps copies of title and text instead of
    // reading m_translations, which a later run can replace. It also checks that the state still
    // exists.
    m_status.complete(*m_capsuleToken, detail, text, L("Open results overlay"), [self, mode, title, text] {
        if (self)
            self->showResult(mode, title, text);
    });

    // Shown whether or not the entry took the result: a newer entry does not hide this one's.
    if (shownInPage) {
        foldCapsule();
        return;
    }
    // These two stop at the completed entry: the result view opens through the entry's action and
    // not by itself.
    if (mode == RunMode::officeCopy || mode == RunMode::restore)
        return;
    foldCapsule();
    showResult(mode, title, text);
}

void AppState::showResult(RunMode mode, const QString& title, const QString& text)
{
    // A summary with a conversation belongs to the summary card, and the method returns even if
    // that seam is unset. The plain result view thus gets the other modes, and summaries without a
    // conversation.
    if (mode == RunMode::summarize && m_summaryConversation) {
        if (m_seams.summaryCard)
            m_seams.summaryCard->showPreparedSummary(m_summaryConversation, true);
        return;
    }
    if (m_seams.contextResult)
        m_seams.contextResult->show(title, text, false);
}

void AppState::foldCapsule()
{
    // Returning early avoids emitting signals and writing the stored setting when nothing changes.
    if (!m_capsuleExpanded)
        return;
    setCapsuleExpanded(false);
    if (m_seams.capsule)
        m_seams.capsule->syncSize();
}

QString AppState::capsuleStatusText() const
{
    QString appName;
    // The captured page's app takes precedence, since another app may have come to the front after
    // the capture. The front app is asked only while there is no page.
    if (m_page)
        appName = m_page->appName;
    else if (m_seams.frontApp)
        appName = m_seams.frontApp->frontAppName().value_or(QString());

    switch (m_phase.kind()) {
    case Phase::idle:
        return L("Idle: Translate the current page");
    case Phase::capturing:
        return Lf("Reading: %1$@", appName);
    case Phase::translating:
        if (!m_progressLabel.isEmpty())
            return Lf("Translating · Processed %1$@", m_progressLabel);
        return Lf("Translating: %1$@", appName);
    case Phase::ready:
        // No page counts as 0 blocks, and 0 takes the plural text as 2 does; exactly 1 falls
        // through to the singular below.
        if (const qsizetype blocks = m_page ? m_page->blocks.size() : 0; blocks != 1)
            return Lf("Translated %1$@ segments: %2$@", QString::number(blocks), appName);
        return Lf("Translated %1$@ segment: %2$@", QString::number(1), appName);
    case Phase::failed:
        return Lf("Failure: %1$@", appName);
    }
    return QString();
}

// ---- Copy actions

namespace {

void writeClipboard(const QString& text)
{
    // The clipboard needs a QGuiApplication. With a plain QCoreApplication, or no application
    // object, the cast gives null and the copy is skipped.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace

void AppState::copyTranslation() const
{
    writeClipboard(m_translations.join(QStringLiteral("\n\n")));
}

void AppState::copySource() const
{
    // Without a page this still writes an empty string and so replaces what the clipboard held,
    // whereas copyBilingual leaves the clipboard untouched.
    writeClipboard(m_page ? m_page->fullText() : QString());
}

void AppState::copyBilingual() const
{
    if (!m_page)
        return;
    QStringList items;
    // Pairs blocks and translations by index. value(i) gives an empty string past the end of the
    // list, so with 3 blocks and 2 translations the third item is its source text followed by a
    // bare line break.
    for (qsizetype i = 0; i < m_page->blocks.size(); ++i)
        items.append(m_page->blocks.at(i).text + QLatin1Char('\n') + m_translations.value(i));
    writeClipboard(items.join(QStringLiteral("\n\n")));
}
#include "moc_AppState.cpp"
