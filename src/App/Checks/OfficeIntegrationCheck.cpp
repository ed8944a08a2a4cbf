#include "App/Checks/OfficeIntegrationCheck.h"

#include "App/AppSettings.h"
#include "App/Checks/FixtureHosts.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Capture/Office/OfficeDocumentIdentity.h"
#include "Capture/Office/OfficeEditSession.h"
#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/Office/OfficePageCapture.h"
#include "Capture/Selection/OfficeClipboardBridge.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/CaptureError.h"
#include "Translate/ErrorDescription.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslateRouter.h"
#include "UI/Office/OfficeInlineResult.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Office/OfficeReadingPage.h"
#include "UI/Office/OfficeReadingWindows.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "Util/CommandLine.h"
#include "Util/UserDefaults.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <exception>

using FixtureHosts::fail;
using Platform::RunningApplication;

namespace OfficeIntegrationCheck {

namespace {

using std::chrono::milliseconds;

// Stored virtual key codes and the modifier mask of the synthetic keys; Command is Ctrl here.
constexpr quint32 keyA = 0;
constexpr quint32 keyZ = 6;
constexpr quint32 keyHome = 115;
constexpr quint32 leftArrow = OfficeEditSession::leftArrowKeyCode;
constexpr quint32 rightArrow = OfficeEditSession::rightArrowKeyCode;
constexpr quint32 command = OfficeClipboardBridge::commandFlag;
constexpr quint32 shift = OfficeEditSession::shiftFlag;

// The steps' own state, kept apart from the frame's stack: the task may outlive it.
struct Run {
    Options options;
    Environment environment;
    std::shared_ptr<UnifiedRestore> restore;
};

// One key press marked as the program's own, so the input revision does not move. A key that
// cannot be posted (the fixture is no longer in front) is not an error here: the selection read
// after it tells.
void press(const RunningApplication& app, quint32 keyCode, quint32 flags = 0)
{
    OfficeClipboardBridge::shared().key(keyCode, flags, app);
}

QCoro::Task<> pause(const Environment& environment, int ms)
{
    co_await environment.sleeper(milliseconds(ms), CancelToken());
}

QString trimmed(const QString& text)
{
    return text.trimmed();
}

// The document's selection, read through the Office edit session; fails with `missing` when
// the suite offers no document selection. The candidate session is handed out when asked for.
QCoro::Task<SelectionSnapshot> readSelection(RunningApplication app, QString missing,
                                             std::shared_ptr<OfficeEditSession>* candidateSession = nullptr)
{
    const std::optional<SelectionSnapshot> candidate = OfficeEditSession::candidate(app);
    if (!candidate || !candidate->officeCandidate)
        fail(missing);
    if (candidateSession)
        *candidateSession = candidate->officeCandidate;
    // Named before the await: g++ 12 destroys an awaited expression's temporaries twice (here the
    // default request context).
    QCoro::Task<SelectionSnapshot> capturing = candidate->officeCandidate->capture(RequestContext{});
    co_return co_await capturing;
}

// ---- Preconditions ----

RunningApplication fixtureApplication()
{
    auto* privacy = Platform::Services::get<Platform::PrivacyAccess>();
    if (!privacy || !privacy->isAccessibilityTrusted(false))
        throw CaptureError::permissionMissing(QStringLiteral("辅助功能权限不可用"));
    const std::optional<RunningApplication> app =
        FixtureHosts::firstRunning({QString::fromLatin1(OfficeDocumentIdentity::wpsBundleIdentifier)});
    if (!app)
        fail(fixtureOnlyText);
    const std::optional<OfficeDocumentIdentity> identity = OfficeDocumentIdentity::capture(*app);
    if (!identity || !isFixtureTitle(identity->title))
        fail(fixtureOnlyText);
    return *app;
}

// ---- The write-back run ----

// The recognised page holds the fixture's first line, and a hit test at its middle finds it.
QCoro::Task<> hoverStep(RunningApplication app, std::shared_ptr<OfficeEditSession> candidate, Environment environment,
                        CheckOutput out)
{
    press(app, rightArrow);
    std::exception_ptr error;
    try {
        co_await pause(environment, 150);
        QCoro::Task<OfficePageSnapshot> reading = OfficePageCapture::capture(candidate->document(), RequestContext{});
        const OfficePageSnapshot snapshot = co_await reading;
        const OfficeReadBlock* found = nullptr;
        for (const OfficeReadBlock& block : snapshot.blocks) {
            if (block.source.contains(pageProbe)) {
                found = &block;
                break;
            }
        }
        if (!found || found->lines.isEmpty())
            fail(QStringLiteral("Fixture page OCR text not found"));
        OfficeReadingPage page;
        page.load(snapshot);
        const std::optional<OfficeReadBlock> hit = page.hit(found->lines.first().center());
        if (!hit || !hit->source.contains(pageProbe))
            fail(QStringLiteral("Page hit did not identify the source"));
        out.pass(hoverPass);
    } catch (...) {
        error = std::current_exception();
    }
    // The whole document is selected again, for the next step or for the person after a failure.
    press(app, keyA, command);
    if (error)
        std::rethrow_exception(error);
}

// The engine sends each text as one numbered line, its line breaks made spaces: the paragraphs go
// as texts of their own and come back joined by line feeds, so the translation replaces the
// fixture paragraph for paragraph.
QCoro::Task<QString> translateStep(QString initial, CheckOutput out)
{
    const AppSettings& settings = AppSettings::shared();
    const std::optional<TargetLanguage> source = TargetLanguage::find(QStringLiteral("en"));
    const std::optional<TargetLanguage> target = TargetLanguage::find(QStringLiteral("zh-Hans"));
    const QStringList paragraphs = initial.split(QLatin1Char('\n'));
    QCoro::Task<TranslateRouter::Result> translating = TranslateRouter::translate(
        paragraphs, source, *target, settings.providerID(), settings.fallbackToApple(), settings.providerConfig(), {});
    const TranslateRouter::Result result = co_await translating;
    const QString translation = result.texts.size() == paragraphs.size() ? result.texts.join(QLatin1Char('\n')) : QString();
    // An echo is no translation, whatever white space the engine changed.
    if (translation.trimmed().isEmpty() || translation.simplified() == initial.simplified())
        fail(QStringLiteral("Fixture translation did not return a translation"));
    out.pass(translatePass);
    co_return translation;
}

// A write into a selection that no longer exists must not go through.
QCoro::Task<> staleStep(RunningApplication app, std::shared_ptr<SelectionWritingSession> session,
                        Environment environment)
{
    press(app, rightArrow);
    co_await pause(environment, 80);
    std::exception_ptr error;
    try {
        // Each call is named before its await: g++ 12 destroys the temporaries of an awaited
        // coroutine call twice (its request context or cancel token here).
        {
            QCoro::Task<> awaited = session->write(staleText, WriteBackMode::replaceSelection, RequestContext{});
            co_await awaited;
        }
    } catch (...) {
        error = std::current_exception();
    }
    const auto* office = dynamic_cast<const OfficeEditSession*>(session.get());
    if (office && office->consumed()) {
        if (error)
            std::rethrow_exception(error);
        fail(QStringLiteral("Stale selection was written"));
    }
    press(app, keyA, command);
    co_await pause(environment, 80);
}

QCoro::Task<> partialStep(RunningApplication app, QString partial, std::shared_ptr<OfficeEditSession> candidate,
                          Environment environment)
{
    // Left collapses a whole selection to the start where the suite does so (WPS); LibreOffice
    // moves the caret from the selection's moving end instead, so Ctrl+Home makes sure.
    press(app, leftArrow);
    press(app, keyHome, command);
    // A selection of the whole paragraph takes its end with it: in WPS Office with the last
    // character, in LibreOffice with one more press.
    const QString expected = expectedPartialSelection(partial);
    const qsizetype presses = candidate->movesCaretFromSelectionEnd() ? expected.size() : partial.size();
    for (qsizetype i = 0; i < presses; ++i) {
        press(app, rightArrow, shift);
        co_await pause(environment, 4);
    }
    const SelectionSnapshot selected = co_await readSelection(app, QStringLiteral("Missing partial selection"));
    if (selected.text != expected || !selected.writeSession)
        fail(QStringLiteral("Partial selection mismatch"));

    {
        QCoro::Task<> awaited = selected.writeSession->write(partialReplacement, WriteBackMode::replaceSelection, RequestContext{});
        co_await awaited;
    }
    press(app, keyA, command);
    co_await pause(environment, 100);
    const SelectionSnapshot edited = co_await readSelection(app, QStringLiteral("Missing edited fixture"));
    if (trimmed(edited.text) != expectedPartialDocument(partial))
        fail(QStringLiteral("Unselected text changed"));

    press(app, keyZ, command);
    co_await pause(environment, 200);
    press(app, keyA, command);
    co_await pause(environment, 100);
    const SelectionSnapshot restored = co_await readSelection(app, QStringLiteral("Missing restored fixture"));
    if (trimmed(restored.text) != fixtureText)
        fail(QStringLiteral("Partial edit undo failed"));
}

QCoro::Task<> writebackRun(RunningApplication app, Options options, Environment environment, CheckOutput out)
{
    std::shared_ptr<OfficeEditSession> candidate;
    const SelectionSnapshot s0 =
        co_await readSelection(app, QStringLiteral("WPS document selection is unavailable"), &candidate);
    if (trimmed(s0.text) != fixtureText || !s0.writeSession)
        fail(QStringLiteral("Fixture selection mismatch; no edit performed."));
    const QString initial = s0.text;

    if (options.hover)
        co_await hoverStep(app, candidate, environment, out);
    QString replacement = replacementText;
    if (options.translate)
        replacement = co_await translateStep(initial, out);

    {
        QCoro::Task<> awaited = s0.writeSession->write(replacement, WriteBackMode::replaceSelection, RequestContext{});
        co_await awaited;
    }
    press(app, keyZ, command);
    co_await pause(environment, 300);
    const SelectionSnapshot s1 = co_await readSelection(app, QStringLiteral("Fixture lost after undo"));
    if (s1.text != initial || !s1.writeSession)
        fail(QStringLiteral("Native undo did not restore original selection"));

    {
        QCoro::Task<> awaited = s1.writeSession->write(insertionText, WriteBackMode::insertAfterSelection, RequestContext{});
        co_await awaited;
    }
    press(app, keyZ, command);
    co_await pause(environment, 300);
    press(app, keyA, command);
    co_await pause(environment, 120);
    const SelectionSnapshot s2 = co_await readSelection(app, QStringLiteral("Fixture lost"));
    if (trimmed(s2.text) != fixtureText)
        fail(QStringLiteral("Insertion undo did not restore fixture"));
    if (!s2.writeSession)
        fail(QStringLiteral("Missing stale-target fixture"));

    co_await staleStep(app, s2.writeSession, environment);
    for (const QString& partial : {shortPartial, longPartial})
        co_await partialStep(app, partial, candidate, environment);
    out.pass(writebackPass);
}

// ---- The unified panel ----

// The first visible window of this program with exactly that title, in window order.
QWidget* visibleWindowTitled(const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

QCoro::Task<> unifiedRound(RunningApplication app, WriteBackMode mode, QString edited, Environment environment)
{
    OfficeReadingController& bar = OfficeReadingController::shared();
    const SelectionSnapshot selection = co_await readSelection(app, QStringLiteral("Missing fixture selection"));
    if (trimmed(selection.text) != fixtureText)
        fail(QStringLiteral("Fixture mismatch; no edit performed"));

    SelectionToolbarController::shared().present(selection, QPointF(300, 300));
    const QWidget* found = visibleWindowTitled(unifiedPanelTitle);
    if (!bar.selection() || !found)
        fail(panelMissingText);
    const QPointer<const QWidget> panel(found);
    const int keptTop = panel->geometry().top();

    SelectionToolbarController::shared().perform(SelectionAction::translate);
    const auto translationLimit = environment.clock() + milliseconds(translationWaitMs);
    for (;;) {
        const std::shared_ptr<SelectionCardModel> result = bar.result();
        if (result
            && (result->state() == SelectionCardModel::State::done
                || result->state() == SelectionCardModel::State::failed))
            break;
        co_await pause(environment, pollMs);
        if (environment.clock() > translationLimit)
            fail(QStringLiteral("Unified selection translation timed out"));
    }

    const std::shared_ptr<SelectionCardModel> model = bar.result();
    if (!model || model->state() != SelectionCardModel::State::done || !model->canWrite()
        || trimmed(model->source()) != fixtureText)
        fail(model && model->error() ? *model->error() : QStringLiteral("Unified editable result missing"));

    // The user's edit of the preview, then the write from the panel.
    model->setEditingTranslation(true);
    model->setTranslation(edited);
    SelectionCardController::shared().write(model->translation(), mode);
    const auto writeLimit = environment.clock() + milliseconds(writeWaitMs);
    while (model->writing()) {
        co_await pause(environment, pollMs);
        if (environment.clock() > writeLimit)
            fail(QStringLiteral("Unified writeback timed out"));
    }
    // The top edge stays within a point: a confirmation that moved or hid the panel left it.
    if (!model->didWrite() || model->error() || !panel || !panel->isVisible()
        || std::abs(panel->geometry().top() - keptTop) >= 1)
        fail(model->error() ? *model->error() : QStringLiteral("Writeback confirmation left the unified panel"));
    if (visibleWindowTitled(toolbarTitle) || visibleWindowTitled(cardTitle))
        fail(QStringLiteral("Standalone editor appeared"));

    bar.stop();
    press(app, keyZ, command);
    co_await pause(environment, 250);
    press(app, keyA, command);
    co_await pause(environment, 120);
    std::optional<SelectionSnapshot> restored;
    const std::optional<SelectionSnapshot> candidate = OfficeEditSession::candidate(app);
    if (candidate && candidate->officeCandidate) {
        QCoro::Task<SelectionSnapshot> capturing = candidate->officeCandidate->capture(RequestContext{});
        restored = co_await capturing;
    }
    if (!restored || trimmed(restored->text) != fixtureText)
        fail(QStringLiteral("Native undo did not restore the fixture"));
}

QCoro::Task<> steps(std::shared_ptr<Run> run, CheckOutput out)
{
    const RunningApplication app = fixtureApplication();
    if (auto* workspace = Platform::Services::get<Platform::Workspace>())
        workspace->activate(app);
    co_await pause(run->environment, 250);
    if (run->options.unified) {
        co_await checkUnifiedPanel(app, run->restore, run->environment, out);
        co_return;
    }
    co_await writebackRun(app, run->options, run->environment, out);
}

// The reading bar, its inline result and the result card's own panel, as the application has them.
void installPanels()
{
    OfficeReadingController& bar = OfficeReadingController::shared();
    if (!bar.panels())
        OfficeReadingWindows::install();
    OfficeInlineResult::install();
    SelectionCardController& card = SelectionCardController::shared();
    if (!card.panel())
        card.setPresenter(std::make_shared<SelectionCardPanel>(card));
}

} // namespace

Options Options::parse(const QStringList& arguments)
{
    Options options;
    options.unified = CommandLine::contains(arguments, QStringLiteral("--unified-fixture"));
    options.hover = CommandLine::contains(arguments, QStringLiteral("--hover-fixture"));
    options.translate = CommandLine::contains(arguments, QStringLiteral("--translate-fixture"));
    return options;
}

std::chrono::seconds Options::deadline() const
{
    return std::chrono::seconds(unified ? 120 : 55);
}

void UnifiedRestore::restore()
{
    if (!keptTargetLanguage)
        return;
    const QString kept = *keptTargetLanguage;
    keptTargetLanguage.reset();
    OfficeReadingController::shared().stop();
    AppSettings::shared().setTargetLanguageCode(kept);
    // The process ends without its usual shutdown right after the check: the preference is on
    // disk before then.
    UserDefaults::flushAll();
}

bool isFixtureTitle(const QString& windowTitle)
{
    return DocumentCapture::filenameFromTitle(windowTitle) == fixtureTitle;
}

QString expectedPartialSelection(const QString& partial)
{
    return partial.size() > shortPartial.size() ? partial + QLatin1Char('\n') : partial;
}

QString expectedPartialDocument(const QString& partial)
{
    const QString rest = partial.size() > shortPartial.size() ? QString() : QStringLiteral(" The project is going well.");
    return partialReplacement + rest + QStringLiteral("\nSecond paragraph stays unchanged.");
}

QCoro::Task<> checkUnifiedPanel(RunningApplication app, std::shared_ptr<UnifiedRestore> restore,
                                Environment environment, CheckOutput out)
{
    restore->keptTargetLanguage = AppSettings::shared().targetLanguageCode();
    AppSettings::shared().setTargetLanguageCode(QStringLiteral("zh-Hans"));
    std::exception_ptr error;
    try {
        co_await unifiedRound(app, WriteBackMode::replaceSelection, replacementText, environment);
        co_await unifiedRound(app, WriteBackMode::insertAfterSelection, unifiedInsertion, environment);
        out.pass(unifiedPass);
    } catch (...) {
        error = std::current_exception();
    }
    restore->restore();
    if (error)
        std::rethrow_exception(error);
}

CheckFrame::Check check(const QStringList& arguments, Environment environment)
{
    auto run = std::make_shared<Run>();
    run->options = Options::parse(arguments);
    run->environment = std::move(environment);
    run->restore = std::make_shared<UnifiedRestore>();

    CheckFrame::Check check;
    check.deadline = run->options.deadline();
    check.deadlineText = deadlineText;
    check.startUp = [] { OfficeInteractionState::shared().install(); };
    check.atDeadline = [restore = run->restore] { restore->restore(); };
    check.steps = [run](CheckOutput out) { return steps(run, out); };
    return check;
}

int runCLI()
{
    installPanels();
    CheckFrame::runCLI(check(CommandLine::arguments()));
}

} // namespace OfficeIntegrationCheck
