/*
 * Drives the selection toolbar, the deferred clipboard reader and the translate action against a
 * running host application, and stops at the first proof that does not hold. check() reads two
 * flags and hands the frame its steps; steps wraps proofs so that the shared toolbar and card are
 * hidden before an error travels on. proofs probes the host, builds a read-only snapshot, presents
 * it and then reads its text, comparing the clipboard before and after. Only the editor fixture
 * goes on to translateAction, which polls the shared status until the result card is up.
 */
#include "App/Checks/WeChatSelectionCheck.h"

#include "App/Checks/FixtureHosts.h"
#include "App/QuickActionStatus.h"
#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/Selection/ClipboardSelectionCandidate.h"
#include "Capture/Selection/NativeTextMenu.h"
#include "Capture/Selection/SelectionSnapshot.h"
#include "Capture/Selection/WriteBackSession.h"
#include "Platform/Accessibility.h"
#include "Platform/Pasteboard.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "Util/CommandLine.h"
#include "Util/Text/Graphemes.h"

#include <QWidget>

#include <chrono>
#include <exception>

using FixtureHosts::fail;
using Platform::AccessibleElement;

namespace WeChatSelectionCheck {

namespace {

const QString weChat = QStringLiteral("com.tencent.xinWeChat");
const QString textEdit = QStringLiteral("com.apple.TextEdit");

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// What the host offers, as one line.
QCoro::Task<QString> probeLine(Platform::RunningApplication host)
{
    const std::optional<SelectionSnapshot> selection = co_await SelectionSnapshot::capture(host);
    const bool copy = NativeTextMenu::item(NativeTextMenu::Action::copy, host).has_value();
    const bool window = ClipboardSelectionCandidate::focusedWindow(host).has_value();
    co_return FixtureHosts::displayName(host, QStringLiteral("Host")) + QStringLiteral(": AX selection available=")
        + yesNo(selection.has_value()) + QStringLiteral("; native Copy enabled=") + yesNo(copy)
        + QStringLiteral("; focused window available=") + yesNo(window);
}

// The editor fixture's selection in the form a chat application's selection takes: no text yet,
// read-only, read later through the Copy item.
SelectionSnapshot nativeFixtureSelection(const Platform::RunningApplication& host)
{
    // Both the whole value and the selected text must equal publicTextFixture, so a document with
    // one more word, or with only part of the sentence selected, is refused. This matters because
    // the fixture's selection later goes to the configured translation engine.
    const std::shared_ptr<WriteBackSession> session = WriteBackSession::create(host);
    const std::optional<AccessibleElement> window = ClipboardSelectionCandidate::focusedWindow(host);
    if (!session || session->originalValue() != publicTextFixture || session->selectedText() != publicTextFixture
        || !window)
        fail(QStringLiteral("Only the exact selected public text fixture is allowed"));
    const QString title = SelectionSnapshot::string(*window, QStringLiteral("AXTitle")).value_or(QString());
    SelectionSnapshot snapshot;
    snapshot.appID = qint32(host.processIdentifier);
    snapshot.appName = QStringLiteral("Public fixture");
    snapshot.canWrite = false;
    snapshot.clipboardCandidate = std::make_shared<ClipboardSelectionCandidate>(
        host, *window, title, OfficeInteractionState::shared().revision());
    snapshot.targetDescription = SelectionSnapshot::originalSelectionDescription();
    return snapshot;
}

SelectionSnapshot weChatSelection(const Platform::RunningApplication& host)
{
    const std::optional<SelectionSnapshot> snapshot = ClipboardSelectionCandidate::candidate(host);
    if (!snapshot)
        fail(QStringLiteral("Select ordinary text in the frontmost WeChat window first"));
    // proofs dereferences clipboardCandidate without testing it, so a snapshot without a reader
    // has to be stopped here.
    if (!snapshot->clipboardCandidate)
        fail(QStringLiteral("Missing compatibility reader"));
    return *snapshot;
}

qint64 changeCount()
{
    auto* board = Platform::Services::get<Platform::Pasteboard>();
    return board ? board->changeCount() : 0;
}

QPointF pointer()
{
    auto* screens = Platform::Services::get<Platform::Screens>();
    return screens ? screens->pointerLocation() : QPointF();
}

bool toolbarShown()
{
    const QWidget* panel = SelectionToolbarController::shared().panel();
    return panel && panel->isVisible();
}

// Starts the action and then looks at the shared status every 100 ms for up to 40 s, about 400
// times. Running out of time is not a separate case: the phase is then still running, not ready,
// and the test after the loop fails. The loop relies on perform having moved the phase on before
// it returns.
QCoro::Task<> translateAction(Environment environment)
{
    SelectionToolbarController::shared().perform(SelectionAction::translate);
    const QuickActionStatus& status = QuickActionStatus::shared();
    const auto limit = environment.clock() + std::chrono::milliseconds(translationWaitMs);
    while (status.phase() == QuickActionStatus::Phase::running && environment.clock() < limit)
        co_await environment.sleeper(std::chrono::milliseconds(translationPollMs), CancelToken());
    const SelectionCardController& card = SelectionCardController::shared();
    const bool shown = card.panel() && card.panel()->isVisible();
    if (status.phase() != QuickActionStatus::Phase::ready || status.result().isEmpty() || card.embedded() || !shown)
        fail(QStringLiteral("Public fixture translation failed: ") + status.detail());
}

QCoro::Task<> proofs(bool native, bool probeOnly, Environment environment, CheckOutput out)
{
    const std::optional<Platform::RunningApplication> host = FixtureHosts::firstRunning({native ? textEdit : weChat});
    if (!host)
        fail(FixtureHosts::hostNotRunningText());
    // Comes before any snapshot is built, as nativeFixtureSelection stores this shared state's
    // revision in its candidate.
    OfficeInteractionState::shared().install();
    if (auto* workspace = Platform::Services::get<Platform::Workspace>())
        workspace->activate(*host);
    // Gives the host time to come to the front before its window and selection are probed.
    co_await environment.sleeper(std::chrono::milliseconds(200), CancelToken());

    out.line(co_await probeLine(*host));
    // Probing alone ends here, before the toolbar is presented or the selection is read through
    // the clipboard.
    if (probeOnly)
        co_return;

    const SelectionSnapshot snapshot = native ? nativeFixtureSelection(*host) : weChatSelection(*host);
    // Contents and count are both taken before the toolbar appears. The count shows whether
    // presenting it touched the clipboard at all; the contents are compared again after the
    // capture.
    const Platform::PasteboardContents before = FixtureHosts::clipboardSnapshot();
    const qint64 count = changeCount();
    SelectionToolbarController::shared().present(snapshot, pointer());
    if (!toolbarShown() || changeCount() != count || snapshot.canWrite)
        fail(QStringLiteral("Probe changed clipboard or did not present read-only actions"));

    // Named before the await: g++ 12 destroys an awaited expression's temporaries twice (here the
    // default request context).
    QCoro::Task<SelectionSnapshot> capturing = snapshot.clipboardCandidate->capture(RequestContext{});
    const SelectionSnapshot captured = co_await capturing;
    // Here the contents are compared and not the count, since copying the selection and putting
    // the old contents back are themselves clipboard changes.
    if (captured.text.isEmpty() || captured.canWrite || FixtureHosts::clipboardSnapshot() != before)
        fail(QStringLiteral("Selection read or clipboard restoration failed"));
    // Prints only the length of the captured text, so what a person selected in the chat stays out
    // of the output.
    out.pass(QStringLiteral("%1 selection toolbar, deferred native Copy (%2 characters), clipboard types restored, "
                            "no writeback")
                 .arg(native ? QStringLiteral("public native fixture") : QStringLiteral("WeChat"))
                 .arg(Graphemes::count(captured.text)));
    // A real chat selection stops here, so this check never passes it to the translate action.
    if (!native)
        co_return;

    co_await translateAction(environment);
    out.pass(QStringLiteral("deferred selection action reaches the configured translation engine and displays the "
                            "shared result card"));
}

// The proofs, with the toolbar and then the card hidden on every way out.
QCoro::Task<> steps(bool native, bool probeOnly, Environment environment, CheckOutput out)
{
    // Holds the failure while both hides run; rethrowing it afterwards lets the frame still see
    // the check as failed.
    std::exception_ptr error;
    try {
        co_await proofs(native, probeOnly, std::move(environment), out);
    } catch (...) {
        error = std::current_exception();
    }
    SelectionToolbarController::shared().hide();
    SelectionCardController::shared().hide();
    if (error)
        std::rethrow_exception(error);
}

} // namespace

CheckFrame::Check check(const QStringList& arguments, Environment environment)
{
    CheckFrame::Check check;
    // Has to stay above the 200 ms pause plus translationWaitMs: 45 s less 40.2 s leaves 4.8 s for
    // everything else. With a longer translation wait the deadline could come first, and its text
    // would replace the more exact failure from translateAction.
    check.deadline = std::chrono::seconds(45);
    check.deadlineText = QStringLiteral("WeChat check timed out");
    const bool native = CommandLine::contains(arguments, QStringLiteral("--native-fixture"));
    const bool probeOnly = CommandLine::contains(arguments, QStringLiteral("--probe-only"));
    check.steps = [native, probeOnly, environment](CheckOutput out) {
        return steps(native, probeOnly, environment, out);
    };
    return check;
}

int runCLI()
{
    // The card shows its result in its own panel, as in the application.
    SelectionCardController& card = SelectionCardController::shared();
    if (!card.panel())
        card.setPresenter(std::make_shared<SelectionCardPanel>(card));
    if (auto* ax = Platform::Services::get<Platform::Accessibility>())
        ax->followFocus();
    CheckFrame::runCLI(check(CommandLine::arguments()));
}

} // namespace WeChatSelectionCheck
