/*
 * Drives AppState through whole runs with scripted workflows and recording presenters, then checks
 * the state, the capsule's status entry and what was shown. A test queues a Script, calls run()
 * and waits on the fake's counters; the workflow starts later from the event loop, may pause at
 * its Gate, and writes through its RunHandle. The rule tested most is that a cancelled or replaced
 * run no longer changes the visible state, while its in-place record is still kept. Saved
 * expansion, captured log and language outlive a test, so init() and cleanup() reset them. The
 * last tests cover status text, character budget, notes and clipboard copies.
 */
#include "App/AppState.h"
#include "App/RunSeams.h"
#include "App/Workflows/RunHandle.h"
#include "Translate/CaptureError.h"
#include "Translate/TranslateError.h"
#include "Util/Localization.h"
#include "Util/TranslateProgress.h"
#include "Util/UserDefaults.h"

#include "support/LogCapture.h"

#include <QClipboard>
#include <QCoroSignal>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

using Phase = AppState::Phase;
using StatusPhase = QuickActionStatus::Phase;

// Holds a workflow until the test opens it (or, unless it ignores cancellation, until its run is
// cancelled).
class Gate : public QObject {
    Q_OBJECT
public:
    // The signal is not remembered: it wakes a workflow that is already waiting and is lost
    // otherwise. Tests therefore call waitForCalls() before they open a gate.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// What one workflow call does: begin, `onBegin`, wait at the gate when there is one, then throw
// `error` or apply `onResult` and finish.
struct Script {
    // Runs after run.begin() and before the wait at the gate. It may throw, which fails the run at
    // that point and skips everything after it.
    std::function<void(const RunHandle&)> onBegin;
    std::shared_ptr<Gate> gate;
    // When set, the gate is not tied to the cancellation token and no check follows the wait, so
    // the workflow carries on and writes after it was cancelled. The test must then open the gate
    // itself, or the call never ends.
    bool ignoresCancellation = false;
    // Takes precedence over `onResult`: when an error is set, neither `onResult` nor run.finish()
    // is reached.
    std::exception_ptr error;
    std::function<void(const RunHandle&)> onResult;
};

// Every page and document workflow, scripted call by call.
class FakeWorkflows : public PageWorkflows, public DocumentWorkflows {
public:
    QStringList calls;        // "translatePage(ocr)", "officeCopyFlow(inPlace)", ...
    // Scripts are matched to calls by order, not by mode, so a test must queue a script before the
    // workflow that should take it starts.
    QList<Script> scripts;    // taken one per call; an empty list finishes at once
    // A copy that stays usable after the workflow has ended. Tests write through it while the
    // workflow waits, and ask it afterwards whether the run is still current.
    std::optional<RunHandle> lastRun;
    // Lets a test report progress as a particular run. The next call overwrites it, so a test that
    // needs an earlier run's context must copy it first.
    std::optional<RequestContext> lastContext;
    int ended = 0;            // workflow calls that have returned or thrown

    // Like the other overrides, this is a plain function that builds the recorded name and passes
    // on the task of perform(). A missing capture kind is recorded as "auto", otherwise the kind's
    // raw value appears, as in "translatePage(ocr)".
    QCoro::Task<> translatePage(RunHandle run, std::optional<CaptureKind> kind, RequestContext context) override
    {
        return perform(QStringLiteral("translatePage(%1)").arg(kind ? kind->rawValue() : QStringLiteral("auto")),
                       run, context);
    }
    QCoro::Task<> injectBilingual(RunHandle run, RequestContext context) override
    {
        return perform(QStringLiteral("injectBilingual"), run, context);
    }
    QCoro::Task<> restorePage(RunHandle run, RequestContext context) override
    {
        return perform(QStringLiteral("restorePage"), run, context);
    }
    QCoro::Task<> retranslate(RunHandle run, RequestContext context) override
    {
        return perform(QStringLiteral("retranslate"), run, context);
    }
    QCoro::Task<> smartTranslate(RunHandle run, RequestContext context) override
    {
        return perform(QStringLiteral("smartTranslate"), run, context);
    }
    QCoro::Task<> summarizePage(RunHandle run, RequestContext context) override
    {
        return perform(QStringLiteral("summarizePage"), run, context);
    }
    QCoro::Task<> officeCopyFlow(RunHandle run, bool inPlace, RequestContext context) override
    {
        // Both office modes share this workflow and differ in the flag alone, so the recorded name
        // has to carry it.
        return perform(inPlace ? QStringLiteral("officeCopyFlow(inPlace)") : QStringLiteral("officeCopyFlow(copy)"),
                       run, context);
    }
    QCoro::Task<> officeRollback(RunHandle run, RequestContext context) override
    {
        return perform(QStringLiteral("officeRollback"), run, context);
    }

private:
    // The parameters are taken by value because this is a coroutine: the name is a temporary in
    // the callers, and a reference to it would dangle once the coroutine suspends at the gate.
    QCoro::Task<> perform(QString name, RunHandle run, RequestContext context)
    {
        // Nothing is awaited between this line and the gate. When waitForCalls() sees the new
        // count from the event loop, the workflow is therefore already waiting at its gate, or
        // past it if it has none.
        calls.append(name);
        lastRun = run;
        lastContext = context;
        // The local copy lives in the coroutine frame and keeps the gate alive during the wait.
        // Tests rely on this when they queue a gate that nobody else holds.
        const Script script = scripts.isEmpty() ? Script() : scripts.takeFirst();
        // Counts the end in a destructor so that a return, a scripted error and a cancellation are
        // all counted once. The initializer needs `this->`, because the local variable hides the
        // member of the same name.
        struct Ended {
            int& count;
            ~Ended() { ++count; }
        } ended{this->ended};

        run.begin();
        if (script.onBegin)
            script.onBegin(run);
        if (script.gate) {
            Gate* gate = script.gate.get();
            // Declared outside the inner condition so that the registration is still in scope
            // while the coroutine waits below.
            CancelRegistration registration;
            if (!script.ignoresCancellation)
                registration = context.token.onCancel(gate, [gate] { gate->open(); });
            // A cancellation and a test's open() arrive as the same signal. The check after the
            // wait tells them apart: a cancelled run throws there, an opened one goes on to its
            // result.
            co_await qCoro(gate, &Gate::opened);
            if (!script.ignoresCancellation)
                context.throwIfCancelled();
        }
        // Throwing leaves before run.finish(), so the outcome is up to whoever awaits the
        // workflow, which is the part the failure tests look at.
        if (script.error)
            std::rethrow_exception(script.error);
        if (script.onResult)
            script.onResult(run);
        run.finish();
    }
};

// Reads the expansion from the state at the moment of each sync, so a test can tell whether the
// capsule was redrawn before or after it folded.
class FakeCapsule : public CapsulePresenter {
public:
    explicit FakeCapsule(AppState* state)
        : m_state(state)
    {
    }
    QList<bool> syncs; // capsuleExpanded at each sync()
    int sizeSyncs = 0;
    void sync() override { syncs.append(m_state->capsuleExpanded()); }
    void syncSize() override { ++sizeSyncs; }

private:
    AppState* m_state;
};

// Keeps raw values rather than panes, so that expectations can be written as plain strings such as
// "translate".
class FakeWorkbench : public WorkbenchPresenter {
public:
    QStringList shown;
    void show(AppState::MainPane pane) override { shown.append(pane.rawValue()); }
};

// Appends one entry for each showing, so a reopened result appears as a second entry beside the
// first.
class FakeContextResult : public ContextResultPresenter {
public:
    struct Shown {
        QString title;
        QString text;
        bool atScreenEdge;
    };
    QList<Shown> shown;
    void show(const QString& title, const QString& text, bool atScreenEdge) override
    {
        shown.append({title, text, atScreenEdge});
    }
};

class FakeSummaryCard : public SummaryCardPresenter {
public:
    // Holds bare addresses, which is enough to check identity but does not keep the conversation
    // alive. The test has to hold its own pointer until it has compared them.
    QList<std::pair<SelectionCardModel*, bool>> shown;
    void showPreparedSummary(std::shared_ptr<SelectionCardModel> conversation, bool atScreenEdge) override
    {
        shown.append({conversation.get(), atScreenEdge});
    }
};

class FakeFrontApp : public FrontAppSource {
public:
    // Empty stands for no known front application; the status text then ends after its colon.
    std::optional<QString> name;
    std::optional<QString> frontAppName() const override { return name; }
};

// The run state only passes the result card's model on, never looks into it: any distinct
// address stands for one.
std::shared_ptr<SelectionCardModel> conversationStandIn()
{
    // The returned pointer shares ownership of this integer and carries its address under the
    // other type. The address stays unique while a copy exists, and it must never be dereferenced.
    auto owner = std::make_shared<int>(0);
    return std::shared_ptr<SelectionCardModel>(owner, reinterpret_cast<SelectionCardModel*>(owner.get()));
}

// Numbers the blocks from 0 in list order: {"Hello", "World"} becomes (0, "Hello") and (1,
// "World"). The fixed title turns up again in the results expected for in-page translation, and
// the default application name in the status texts.
CapturedPage pageWith(const QStringList& texts, const QString& appName = QStringLiteral("Safari"))
{
    CapturedPage page;
    page.appName = appName;
    page.title = QStringLiteral("Release notes");
    for (int i = 0; i < texts.size(); ++i)
        page.blocks.append(CapturedBlock{i, texts.at(i)});
    return page;
}

// The response text "Bad gateway" is passed through in every language, while the words around it
// are localized. The English form is `failureText`, and a data row below has the Chinese one.
std::exception_ptr translateFailure()
{
    return std::make_exception_ptr(TranslateError::http(502, QStringLiteral("Bad gateway")));
}

const QString failureText = QStringLiteral("Request failed (HTTP 502): Bad gateway");

// A run state with fakes of everything a run reaches.
struct Fixture {
    // Declaration order matters: the state takes a reference to the status, and the fake capsule
    // takes the address of the state, so each must be declared after what it points to.
    QuickActionStatus status;
    AppState state{status};
    std::shared_ptr<FakeWorkflows> workflows = std::make_shared<FakeWorkflows>();
    std::shared_ptr<FakeCapsule> capsule = std::make_shared<FakeCapsule>(&state);
    std::shared_ptr<FakeWorkbench> workbench = std::make_shared<FakeWorkbench>();
    std::shared_ptr<FakeContextResult> contextResult = std::make_shared<FakeContextResult>();
    std::shared_ptr<FakeSummaryCard> summaryCard = std::make_shared<FakeSummaryCard>();
    std::shared_ptr<FakeFrontApp> frontApp = std::make_shared<FakeFrontApp>();

    Fixture()
    {
        // The same fake fills both the page and the document seam, which makes `calls` one ordered
        // record across both kinds of workflow.
        state.seams() = RunSeams{workflows, workflows, capsule, workbench, contextResult, summaryCard, frontApp};
    }

    // Waits until `count` workflow calls have ended (the dispatcher's epilogue runs with the end).
    bool waitForEnded(int count) { return QTest::qWaitFor([&] { return workflows->ended >= count; }, 5000); }
    // Waits until the latest run's workflow has begun.
    bool waitForCalls(int count) { return QTest::qWaitFor([&] { return workflows->calls.size() >= count; }, 5000); }
};

} // namespace

// One row of publishedResultPerMode(): first what the workflow writes, then what publishing should
// make of it. The defaults describe a run that has a page, opens nothing and does not fold, so a
// row sets just what differs.
struct PublishCase {
    RunMode mode = RunMode::panel;
    QStringList translations;
    QStringList notes;
    std::optional<QString> summary;
    bool conversation = false;
    // For a smart run this decides the outcome: with a value the translation counts as shown in
    // the page, without one the run is published like a panel translation.
    std::optional<QString> injectedOnURL;
    bool reopenedToolbar = false;
    bool withPage = true;
    // Expected
    QString result;
    QString detail;
    bool panel = false; // the side panel opens with `panelTitle` and the result
    QString panelTitle;
    bool card = false; // the summary card opens at the screen edge
    // The capsule starts expanded in every row. True means it ends collapsed with one size sync,
    // false that it stays expanded with none.
    bool folds = false;
};
// Test data columns travel through QVariant, so the types used in them that Qt does not know have
// to be registered here.
Q_DECLARE_METATYPE(PublishCase)
Q_DECLARE_METATYPE(RunMode)
Q_DECLARE_METATYPE(CaptureKind)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::exception_ptr)

class TestRunState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // setCapsuleExpanded() saves its value, and a new AppState reads it. Without the removal,
        // a test that leaves the capsule expanded would change the starting point of the next one.
        UserDefaults::standard().remove(AppState::capsuleExpandedKey);
        // Several tests compare the complete list of captured messages, so anything logged earlier
        // has to go first.
        LogCapture::clear();
    }
    // Runs after a failed check as well, so a test that switched the language cannot affect the
    // following ones.
    void cleanup() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void initialStateAndEnumerations()
    {
        QuickActionStatus status;
        const AppState state(status);
        QCOMPARE(state.phase(), Phase::idle);
        QCOMPARE(state.providerUsed(), ProviderID(ProviderID::openAI));
        QCOMPARE(state.mainPane(), AppState::MainPane(AppState::MainPane::home));
        QCOMPARE(state.settingsTab(), AppState::SettingsTab(AppState::SettingsTab::general));
        QCOMPARE(state.viewMode(), AppState::ViewMode(AppState::ViewMode::bilingual));
        QVERIFY(!state.busy() && !state.page() && state.translations().isEmpty() && !state.runStartedAt());

        // The progress fraction takes part in the comparison, so moving from 0 to 0.5 counts as a
        // different phase although the case is the same.
        QVERIFY(Phase(Phase::translating, 0) != Phase(Phase::translating, 0.5));
        QCOMPARE(Phase(Phase::translating, 0.5), Phase(Phase::translating, 0.5));
        QCOMPARE(Phase(Phase::ready), Phase(Phase::ready));
        QVERIFY(Phase(Phase::ready) != Phase(Phase::failed));

        // Raw values are matched by case: "Translate" is rejected, "translate" is a pane.
        QCOMPARE(AppState::MainPane::fromRawValue(QStringLiteral("Translate")), std::nullopt);
        QCOMPARE(AppState::MainPane::fromRawValue(QStringLiteral("translate")),
                 std::optional(AppState::MainPane(AppState::MainPane::translate)));
        QCOMPARE(AppState::MainPane::allCases().size(), 9);
        QCOMPARE(AppState::MainPane(AppState::MainPane::translate).title(), QStringLiteral("Page results"));
        QCOMPARE(AppState::SettingsTab(AppState::SettingsTab::permissions).title(),
                 QStringLiteral("Permissions & about"));
        QCOMPARE(AppState::ViewMode::fromRawValue(QStringLiteral("translationOnly"))->title(),
                 QStringLiteral("Translation"));
        // The English title is "Summary", so a different text shows that titles follow the
        // language that is set when they are asked for.
        Localization::setCurrentLanguage(QStringLiteral("ja"));
        QVERIFY(AppState::ReadingMode(AppState::ReadingMode::summarize).title() != QStringLiteral("Summary"));
    }

    // Read once when the state is made, written on every change.
    void capsuleExpansionSurvivesRestarts()
    {
        UserDefaults& defaults = UserDefaults::standard();
        QuickActionStatus status;
        {
            AppState firstLaunch(status);
            QVERIFY(!firstLaunch.capsuleExpanded());
            QSignalSpy spy(&firstLaunch, &AppState::capsuleExpandedChanged);
            firstLaunch.setCapsuleExpanded(true);
            QCOMPARE(defaults.boolValue(AppState::capsuleExpandedKey), std::optional(true));
            // Writing the same value again still announces a change, hence two signals for two
            // calls.
            firstLaunch.setCapsuleExpanded(true);
            QCOMPARE(spy.count(), 2);
        }
        AppState nextLaunch(status);
        QVERIFY(nextLaunch.capsuleExpanded());
        // A later change of the stored value does not reach a state that already exists.
        defaults.setValue(AppState::capsuleExpandedKey, false);
        QVERIFY(nextLaunch.capsuleExpanded());

        // A stored value that is not a boolean counts as absent: the text "yes" leaves the capsule
        // collapsed.
        defaults.setValue(AppState::capsuleExpandedKey, QStringLiteral("yes"));
        QVERIFY(!AppState(status).capsuleExpanded());
    }

    void successInTheCapsule()
    {
        Fixture f;
        f.state.setCapsuleExpanded(true);
        auto gate = std::make_shared<Gate>();
        // The gate holds the result back, so the test can look at the run before its workflow
        // starts, while it waits and after it has published.
        f.workflows->scripts.append(Script{nullptr, gate, false, nullptr, [](const RunHandle& run) {
                                               run.setPage(pageWith({"Hello", "World"}));
                                               run.setTranslations({"Hallo", "Welt"});
                                           }});
        const QDateTime before = QDateTime::currentDateTime();
        // run() marks the state busy and opens the status entry before it returns. The workflow is
        // called from the event loop later, which is why `calls` is still empty below.
        f.state.run(RunMode::panel, true);

        // Before the task starts: busy and capturing, with a running entry.
        QVERIFY(f.state.busy());
        QCOMPARE(f.state.phase(), Phase::capturing);
        QVERIFY(f.state.runStartedAt() && *f.state.runStartedAt() >= before);
        QCOMPARE(f.status.phase(), StatusPhase::running);
        QCOMPARE(f.status.title(), QStringLiteral("Translate current content"));
        QCOMPARE(f.status.detail(), QStringLiteral("Reading current window…"));
        QVERIFY(f.workflows->calls.isEmpty());

        QVERIFY(f.waitForCalls(1));
        QCOMPARE(f.workflows->calls, QStringList{"translatePage(auto)"});
        QVERIFY(f.workflows->lastRun->presentsInCapsule());
        gate->open();
        QVERIFY(f.waitForEnded(1));

        QCOMPARE(f.state.phase(), Phase::ready);
        QVERIFY(!f.state.busy());
        QCOMPARE(f.status.phase(), StatusPhase::ready);
        QCOMPARE(f.status.detail(), QStringLiteral("Operation completed · Click to view the results"));
        // The translations are joined with an empty line between them, so "Hallo" and "Welt" give
        // "Hallo\n\nWelt" both here and in the side panel.
        QCOMPARE(f.status.result(), QStringLiteral("Hallo\n\nWelt"));
        QVERIFY(f.status.canReopen());
        QVERIFY(!f.state.capsuleExpanded());
        QCOMPARE(f.capsule->sizeSyncs, 1);
        QCOMPARE(f.contextResult->shown.size(), 1);
        QCOMPARE(f.contextResult->shown.at(0).title, QStringLiteral("Current content translation"));
        QCOMPARE(f.contextResult->shown.at(0).text, QStringLiteral("Hallo\n\nWelt"));
        QVERIFY(!f.contextResult->shown.at(0).atScreenEdge);
        QVERIFY(f.workbench->shown.isEmpty());

        // Reopening goes through the callback that the run left in the status entry, and shows the
        // same text a second time.
        f.status.performReopen();
        QCOMPARE(f.contextResult->shown.size(), 2);
        QCOMPARE(f.contextResult->shown.at(1).text, QStringLiteral("Hallo\n\nWelt"));
    }

    void successOutsideTheCapsule()
    {
        Fixture f;
        f.state.setCapsuleExpanded(true);
        // The capsule entry of an earlier run that is still going.
        f.workflows->scripts.append(Script{nullptr, std::make_shared<Gate>(), false, nullptr, nullptr});
        f.state.run(RunMode::summarize, true);
        QVERIFY(f.waitForCalls(1));

        // Queued after the first workflow has taken its own script, so this one goes to the second
        // run.
        f.workflows->scripts.append(Script{nullptr, nullptr, false, nullptr, [](const RunHandle& run) {
                                               run.setTranslations({"done"});
                                           }});
        // Starting a run cancels the one in progress, and the old capsule entry ends before run()
        // returns. The new run opens no entry of its own, so the cancelled one remains visible.
        f.state.run(RunMode::panelOCR, false);
        QCOMPARE(f.status.phase(), StatusPhase::cancelled);
        QCOMPARE(f.status.detail(), QStringLiteral("Canceled, can start again."));
        // Both calls are counted: the first run's gate has no other holder and is opened by its
        // cancellation.
        QVERIFY(f.waitForEnded(2));

        QCOMPARE(f.workflows->calls, (QStringList{"summarizePage", "translatePage(ocr)"}));
        QVERIFY(!f.workflows->lastRun->presentsInCapsule());
        QCOMPARE(f.state.phase(), Phase::ready);
        QCOMPARE(f.state.translations(), QStringList{"done"});
        // Nothing is published for a run outside the capsule: its workflow shows the result.
        QCOMPARE(f.status.phase(), StatusPhase::cancelled);
        QVERIFY(f.state.capsuleExpanded());
        QVERIFY(f.contextResult->shown.isEmpty());
        QVERIFY(f.workbench->shown.isEmpty());
    }

    void failureInTheCapsule_data()
    {
        QTest::addColumn<bool>("toolbarShown");
        QTest::addColumn<bool>("expandedBefore");
        QTest::addColumn<bool>("expandedAfter");
        // The outcome depends on the toolbar alone: without it the capsule ends expanded so that
        // the failure can be seen, with it the capsule ends collapsed, whatever the state before.
        QTest::newRow("before the page toolbar, collapsed: unfolds") << false << false << true;
        QTest::newRow("before the page toolbar, expanded: stays") << false << true << true;
        QTest::newRow("after the page toolbar, expanded: folds") << true << true << false;
        QTest::newRow("after the page toolbar, collapsed: stays") << true << false << false;
    }
    void failureInTheCapsule()
    {
        QFETCH(bool, toolbarShown);
        QFETCH(bool, expandedBefore);
        QFETCH(bool, expandedAfter);

        Fixture f;
        f.state.setCapsuleExpanded(expandedBefore);
        // The toolbar flag is written after run.begin(), and the error follows at once because the
        // script has no gate.
        f.workflows->scripts.append(Script{[toolbarShown](const RunHandle& run) { run.setWebToolbarPresented(toolbarShown); },
                                           nullptr, false, translateFailure(), nullptr});
        f.state.run(RunMode::inject, true);
        QVERIFY(f.waitForEnded(1));

        QCOMPARE(f.state.phase(), Phase::failed);
        QVERIFY(!f.state.busy());
        QCOMPARE(f.state.errorMessage(), std::optional(failureText));
        QCOMPARE(f.status.phase(), StatusPhase::failed);
        QCOMPARE(f.status.detail(), failureText);
        QCOMPARE(f.status.result(), QString());
        QCOMPARE(f.state.capsuleExpanded(), expandedAfter);
        // The capsule redraws once, after it has unfolded or folded.
        QCOMPARE(f.capsule->syncs, QList<bool>{expandedAfter});
        QVERIFY(f.workbench->shown.isEmpty());
        QVERIFY(f.contextResult->shown.isEmpty());
        // The failure is logged once, with the same text that the user sees.
        QCOMPARE(LogCapture::takeMessages(), QStringList{failureText});
    }

    // The message shown is the error's own description in the interface language, unchanged.
    void failureOutsideTheCapsuleOpensTheWorkbench_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("translation error, Simplified Chinese")
            << "zh-Hans" << translateFailure() << QStringLiteral("请求失败（HTTP 502）：Bad gateway");
        QTest::newRow("capture error, Japanese")
            << "ja" << std::make_exception_ptr(CaptureError::emptyContent(QStringLiteral("Safari")))
            << QStringLiteral("Safari からテキストを取得できませんでした。ページが空であるか、canvas で描画されているか、"
                              "スクロールしないと読み込まれない可能性があります。「OCR 取得」をお試しください。");
        // An exception that is neither a capture nor a translation error is shown with the text of
        // its what().
        QTest::newRow("any other error: its text")
            << "en" << std::make_exception_ptr(std::runtime_error("disk full")) << QStringLiteral("disk full");
    }
    void failureOutsideTheCapsuleOpensTheWorkbench()
    {
        QFETCH(QString, language);
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, message);
        // Set before the run starts, since the expected message is the error described in this
        // language.
        Localization::setCurrentLanguage(language);
        Fixture f;
        f.workflows->scripts.append(Script{nullptr, nullptr, false, error, nullptr});
        f.state.run(RunMode::panel, false);
        QVERIFY(f.waitForEnded(1));

        QCOMPARE(f.state.phase(), Phase::failed);
        QVERIFY(!f.state.busy());
        QCOMPARE(f.state.errorMessage(), std::optional(message));
        QCOMPARE(f.workbench->shown, QStringList{"translate"});
        // A run outside the capsule opens no status entry, so a failure has none to mark and the
        // capsule is not redrawn.
        QCOMPARE(f.status.phase(), StatusPhase::idle);
        QVERIFY(f.capsule->syncs.isEmpty());
    }

    // The rollback with nothing to roll back, as the capsule-failure check runs it.
    void capsuleRollbackFailureLeavesTheWorkbenchClosed()
    {
        Fixture f;
        // A new state has no in-place record, so this throws before the workflow can finish. The
        // run must then fail in the capsule just like one whose workflow throws later.
        f.workflows->scripts.append(Script{[](const RunHandle& run) {
                                               if (!run.lastInPlace())
                                                   throw CaptureError::providerUnavailable(
                                                       QStringLiteral("There is no record that can be rolled back"));
                                           },
                                           nullptr, false, nullptr, nullptr});
        f.state.run(RunMode::officeRollback, true);
        QVERIFY(f.waitForEnded(1));
        QCOMPARE(f.workflows->calls, QStringList{"officeRollback"});
        QVERIFY(!f.state.busy());
        QCOMPARE(f.status.phase(), StatusPhase::failed);
        QCOMPARE(f.status.detail(), QStringLiteral("There is no record that can be rolled back"));
        QVERIFY(f.workbench->shown.isEmpty());
    }

    void missingWorkflowFailsTheRun()
    {
        Fixture f;
        // Removes the document workflows alone. An office mode then has nothing to call and has to
        // fail with a message instead of staying busy.
        f.state.seams().documents.reset();
        f.state.run(RunMode::officeCopy, false);
        // No workflow is called here, so the counters would never move; the test waits for the
        // phase instead.
        QVERIFY(QTest::qWaitFor([&] { return f.state.phase() == Phase::failed; }, 5000));
        QCOMPARE(f.state.errorMessage(), std::optional(QStringLiteral("This action is not available in this version.")));
        QCOMPARE(f.workbench->shown, QStringList{"translate"});
    }

    void cancellation_data()
    {
        QTest::addColumn<bool>("inCapsule");
        QTest::newRow("in the capsule") << true;
        QTest::newRow("outside the capsule") << false;
    }
    void cancellation()
    {
        QFETCH(bool, inCapsule);
        Fixture f;
        f.state.setCapsuleExpanded(true);
        f.workflows->scripts.append(Script{nullptr, std::make_shared<Gate>(), false, nullptr, nullptr});
        f.state.run(RunMode::smart, inCapsule);
        QVERIFY(f.waitForCalls(1));
        QVERIFY(f.state.busy());

        // The checks that follow run before the event loop does, so cancel() must itself reset the
        // state and end the entry, without waiting for the workflow to notice.
        f.state.cancel();
        QVERIFY(!f.state.busy());
        QCOMPARE(f.state.phase(), Phase::idle);
        if (inCapsule) {
            QCOMPARE(f.status.phase(), StatusPhase::cancelled);
            QCOMPARE(f.status.detail(), QStringLiteral("Canceled, can start again."));
        } else {
            QCOMPARE(f.status.phase(), StatusPhase::idle);
        }

        // The workflow ends with the cancellation; nothing more happens.
        QVERIFY(f.waitForEnded(1));
        QCOMPARE(f.state.phase(), Phase::idle);
        QVERIFY(!f.state.errorMessage());
        QVERIFY(f.state.capsuleExpanded());
        QVERIFY(f.capsule->syncs.isEmpty() && f.workbench->shown.isEmpty() && f.contextResult->shown.isEmpty());
        // A cancellation by the user is not logged. The workflow's own cancellation, tested below,
        // does leave a message.
        QVERIFY(LogCapture::takeMessages().isEmpty());

        // A finished result stays when the user cancels afterwards.
        f.state.run(RunMode::panel, false);
        // The script list is empty by now, so this second call finishes at once and brings the
        // state to ready.
        QVERIFY(f.waitForEnded(2));
        QCOMPARE(f.state.phase(), Phase::ready);
        f.state.cancel();
        QCOMPARE(f.state.phase(), Phase::ready);
        QVERIFY(!f.state.busy());
    }

    // A workflow that stops with a cancellation of its own while its run is still current.
    void cancellationFromInsideTheWorkflow()
    {
        Fixture f;
        // Nobody called cancel(), so the run is still the current one when the cancellation
        // arrives. The state must go back to idle, the entry must end as cancelled and a message
        // is logged, but no error is shown.
        f.workflows->scripts.append(
            Script{nullptr, nullptr, false, std::make_exception_ptr(CancellationError()), nullptr});
        f.state.run(RunMode::panelOCR, true);
        QVERIFY(f.waitForEnded(1));
        QCOMPARE(f.state.phase(), Phase::idle);
        QVERIFY(!f.state.busy());
        QVERIFY(!f.state.errorMessage());
        QCOMPARE(f.status.phase(), StatusPhase::cancelled);
        QCOMPARE(f.status.detail(), QStringLiteral("Canceled, can start again."));
        QCOMPARE(LogCapture::takeMessages(), QStringList{"run CANCELLED (mode=panelOCR)"});
    }

    // A cancelled run whose workflow does not notice: everything it writes afterwards is dropped.
    void cancelledRunWritesNothing()
    {
        Fixture f;
        auto gate = std::make_shared<Gate>();
        // The script ignores cancellation, so after the gate opens it still attempts each of these
        // writes through a handle that is no longer current.
        f.workflows->scripts.append(Script{nullptr, gate, true, nullptr, [](const RunHandle& run) {
                                               run.setPage(pageWith({"late"}));
                                               run.setTranslations({"spät"});
                                               run.setNotes({"late note"});
                                               run.setPhase(Phase(Phase::translating, 0));
                                           }});
        f.state.run(RunMode::panel, true);
        QVERIFY(f.waitForCalls(1));
        f.state.cancel();
        // Progress the cancelled run still reports moves nothing.
        TranslateProgress::shared().report(1, 2, QStringLiteral("1/2"), RequestContext());
        // Progress is delivered through the event loop. That nothing arrives can be seen just by
        // giving it time to arrive.
        QTest::qWait(20);
        QCOMPARE(f.state.progressLabel(), QString());

        // Attached after cancel(), so the spy counts the late writes and not the changes made by
        // the cancellation itself.
        QSignalSpy changes(&f.state, &AppState::changed);
        gate->open();
        QVERIFY(f.waitForEnded(1));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(f.state.phase(), Phase::idle);
        QVERIFY(!f.state.page());
        QVERIFY(!f.workflows->lastRun->isCurrent());
        QCOMPARE(f.status.phase(), StatusPhase::cancelled);
        QVERIFY(f.contextResult->shown.isEmpty());
        QVERIFY(LogCapture::takeMessages().isEmpty());
    }

    void replacedRunWritesNothing()
    {
        Fixture f;
        // Collects the phase together with the title read at that moment. This works because
        // begin() writes the phase last, so the title already belongs to the new entry.
        QList<std::pair<StatusPhase, QString>> entries;
        connect(&f.status, &QuickActionStatus::phaseChanged, this,
                [&] { entries.append({f.status.phase(), f.status.title()}); });

        auto first = std::make_shared<Gate>();
        // Ignores its cancellation, so the replaced workflow stays alive until the test opens its
        // gate and then tries to write old values over the new run.
        f.workflows->scripts.append(Script{nullptr, first, true, nullptr, [](const RunHandle& run) {
                                               run.setPage(pageWith({"old"}, QStringLiteral("Old")));
                                               run.setTranslations({"stale"});
                                               run.setSummary(QStringLiteral("stale summary"));
                                           }});
        f.state.run(RunMode::panel, true);
        QVERIFY(f.waitForCalls(1));

        auto second = std::make_shared<Gate>();
        // Writes a summary and no translations, so a leftover "stale" in the state or in the
        // result would show.
        f.workflows->scripts.append(Script{nullptr, second, false, nullptr, [](const RunHandle& run) {
                                               run.setPage(pageWith({"new"}, QStringLiteral("New")));
                                               run.setSummary(QStringLiteral("fresh summary"));
                                           }});
        f.state.run(RunMode::summarize, true);
        // The first entry is cancelled and at once replaced by the new one.
        QCOMPARE(entries, (QList<std::pair<StatusPhase, QString>>{
                              {StatusPhase::running, QStringLiteral("Translate current content")},
                              {StatusPhase::cancelled, QStringLiteral("Translate current content")},
                              {StatusPhase::running, QStringLiteral("Summarize current content")}}));
        QCOMPARE(f.status.detail(), QStringLiteral("Reading current window…"));
        QVERIFY(f.waitForCalls(2));

        // The first run ends while the second is still reading: the second's state stands.
        first->open();
        // The second workflow still waits at its gate, so the one ended call can only be the
        // replaced run.
        QVERIFY(f.waitForEnded(1));
        QVERIFY(f.state.busy());
        QCOMPARE(f.state.phase(), Phase::capturing);
        QVERIFY(!f.state.page());
        QVERIFY(f.state.translations().isEmpty());
        QCOMPARE(f.status.phase(), StatusPhase::running);
        QVERIFY(f.contextResult->shown.isEmpty());

        second->open();
        QVERIFY(f.waitForEnded(2));
        QCOMPARE(f.state.phase(), Phase::ready);
        // The page and the summary both come from the second run, and the result panel has opened
        // once, for that run alone.
        QCOMPARE(f.state.page()->appName, QStringLiteral("New"));
        QCOMPARE(f.status.phase(), StatusPhase::ready);
        QCOMPARE(f.status.result(), QStringLiteral("fresh summary"));
        QCOMPARE(f.contextResult->shown.size(), 1);
        QVERIFY(LogCapture::takeMessages().isEmpty());
    }

    // Outside the capsule: the replaced run's failure neither shows an error nor opens the workbench.
    void replacedRunFailureOutsideTheCapsule()
    {
        Fixture f;
        auto first = std::make_shared<Gate>();
        // The error is thrown when the test opens the gate, and by then the run has been replaced.
        // Its failure must not reach the state, the workbench or the log.
        f.workflows->scripts.append(Script{nullptr, first, true, translateFailure(), nullptr});
        f.state.run(RunMode::retranslate, false);
        QVERIFY(f.waitForCalls(1));
        f.workflows->scripts.append(Script{nullptr, std::make_shared<Gate>(), false, nullptr, nullptr});
        f.state.run(RunMode::panel, false);
        QVERIFY(f.waitForCalls(2));

        first->open();
        QVERIFY(f.waitForEnded(1));
        QCOMPARE(f.state.phase(), Phase::capturing);
        QVERIFY(f.state.busy());
        QVERIFY(!f.state.errorMessage());
        QVERIFY(f.workbench->shown.isEmpty());
        QVERIFY(LogCapture::takeMessages().isEmpty());
    }

    // Two runs started back to back: the first never starts reading.
    void runReplacedBeforeItStarts()
    {
        Fixture f;
        // The event loop does not turn between the two calls, so the first run is replaced while
        // its workflow is still waiting to be started.
        f.state.run(RunMode::inject, true);
        f.state.run(RunMode::restore, true);
        QVERIFY(f.waitForEnded(1));
        // One ended call would also be seen if the first run's workflow were merely late; the
        // extra time lets such a stray call appear in `calls`.
        QTest::qWait(20);
        QCOMPARE(f.workflows->calls, QStringList{"restorePage"});
        QCOMPARE(f.status.title(), QStringLiteral("Restore current web page"));
        QCOMPARE(f.status.phase(), StatusPhase::ready);
    }

    void smartRunForgetsTheInjectedPage()
    {
        Fixture f;
        // The starting value differs from every value expected below, so a callback that never ran
        // cannot pass for one that read an empty URL.
        std::optional<QString> seen = QStringLiteral("unset");
        // Used as `onBegin`, so it reads what the state still holds when the workflow starts,
        // before this run writes anything.
        const auto record = [&seen](const RunHandle& run) { seen = run.state()->injectedOnURL(); };

        f.workflows->scripts.append(Script{nullptr, nullptr, false, nullptr, [](const RunHandle& run) {
                                               run.setInjectedOnURL(QStringLiteral("https://example.org/"));
                                           }});
        f.state.run(RunMode::inject, false);
        QVERIFY(f.waitForEnded(1));

        f.workflows->scripts.append(Script{record, nullptr, false, nullptr, nullptr});
        // A second inject run must still find the URL left by the first one.
        f.state.run(RunMode::inject, false);
        QVERIFY(f.waitForEnded(2));
        QCOMPARE(seen, std::optional(QStringLiteral("https://example.org/")));

        f.workflows->scripts.append(Script{record, nullptr, false, nullptr, nullptr});
        f.state.run(RunMode::smart, false);
        // Already empty before the event loop turns: run() itself forgets the URL for the smart
        // mode, so the workflow cannot see the old one.
        QVERIFY(!f.state.injectedOnURL());
        QVERIFY(f.waitForEnded(3));
        QCOMPARE(seen, std::nullopt);
    }

    void workflowPerMode_data()
    {
        QTest::addColumn<RunMode>("mode");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("title");
        // Eight of the ten modes share this title; restoring and summarizing have their own.
        const QString translate = QStringLiteral("Translate current content");
        QTest::newRow("panel") << RunMode::panel << "translatePage(auto)" << translate;
        QTest::newRow("panelOCR") << RunMode::panelOCR << "translatePage(ocr)" << translate;
        QTest::newRow("inject") << RunMode::inject << "injectBilingual" << translate;
        QTest::newRow("restore") << RunMode::restore << "restorePage" << "Restore current web page";
        QTest::newRow("retranslate") << RunMode::retranslate << "retranslate" << translate;
        QTest::newRow("summarize") << RunMode::summarize << "summarizePage" << "Summarize current content";
        QTest::newRow("officeCopy") << RunMode::officeCopy << "officeCopyFlow(copy)" << translate;
        QTest::newRow("officeInPlace") << RunMode::officeInPlace << "officeCopyFlow(inPlace)" << translate;
        QTest::newRow("officeRollback") << RunMode::officeRollback << "officeRollback" << translate;
        QTest::newRow("smart") << RunMode::smart << "smartTranslate" << translate;
    }
    void workflowPerMode()
    {
        QFETCH(RunMode, mode);
        QFETCH(QString, call);
        QFETCH(QString, title);
        Fixture f;
        f.state.run(mode, true);
        // Checked before the workflow is called, because the title comes from the mode and is set
        // by run().
        QCOMPARE(f.status.title(), title);
        QVERIFY(f.waitForEnded(1));
        QCOMPARE(f.workflows->calls, QStringList{call});
    }

    void publishedResultPerMode_data()
    {
        QTest::addColumn<PublishCase>("c");
        const QString done = QStringLiteral("Operation completed · Click to view the results");
        const QString inPage = QStringLiteral("The translation has been displayed on the original web page");
        const QString current = QStringLiteral("Current content translation");

        // One variable serves all rows, and each row stores a copy. Assigning a new PublishCase
        // clears the earlier fields; where that is missing, the row builds on the one before it.
        PublishCase c;
        c.mode = RunMode::panel;
        c.translations = {"one", "two"};
        c.result = QStringLiteral("one\n\ntwo");
        c.detail = done;
        c.panel = true;
        c.panelTitle = current;
        c.folds = true;
        QTest::newRow("panel: translations, an empty line between") << c;

        c = PublishCase();
        c.mode = RunMode::summarize;
        c.summary = QStringLiteral("The gist.");
        c.result = QStringLiteral("The gist.");
        c.detail = QStringLiteral("Summary has been generated · You can view the floating layer at any time");
        c.panel = true;
        c.panelTitle = QStringLiteral("Summary of current content");
        c.folds = true;
        QTest::newRow("summarize without a conversation: side panel") << c;

        // Keeps the title, detail and folding of the previous row: a missing summary is still a
        // completed run and shows a fixed sentence as its result.
        c.summary.reset();
        c.result = QStringLiteral("No summary is generated.");
        QTest::newRow("summarize without a summary") << c;

        // The same summary with a conversation moves from the side panel to the summary card; the
        // text and the detail stay the same.
        c.summary = QStringLiteral("The gist.");
        c.result = QStringLiteral("The gist.");
        c.conversation = true;
        c.panel = false;
        c.card = true;
        QTest::newRow("summarize with a conversation: summary card") << c;

        // The translations are filled in to show that this mode does not publish them. The result
        // is a fixed line followed by the title of the page.
        c = PublishCase();
        c.mode = RunMode::inject;
        c.translations = {"ignored"};
        c.result = QStringLiteral("Translation is shown on the original page. You can keep reading and interacting.\n"
                                  "Release notes");
        c.detail = inPage;
        c.folds = true;
        QTest::newRow("inject: shown in the page, only folds") << c;

        c.reopenedToolbar = true;
        c.result = QStringLiteral("The web translation toolbar reopened without retranslating.\nRelease notes");
        QTest::newRow("inject that only reopened the toolbar") << c;

        // The lead-in line keeps its line feed when there is no page title to follow it.
        c.reopenedToolbar = false;
        c.withPage = false;
        c.result = QStringLiteral("Translation is shown on the original page. You can keep reading and interacting.\n");
        QTest::newRow("inject without a page") << c;

        // With a URL set, the smart mode gives the same result and detail as inject and opens no
        // panel.
        c = PublishCase();
        c.mode = RunMode::smart;
        c.injectedOnURL = QStringLiteral("https://example.org/");
        c.result = QStringLiteral("Translation is shown on the original page. You can keep reading and interacting.\n"
                                  "Release notes");
        c.detail = inPage;
        c.folds = true;
        QTest::newRow("smart shown in the page") << c;

        // Without a URL the smart mode falls back to publishing the translations, and the first
        // note takes the place of the usual detail.
        c = PublishCase();
        c.mode = RunMode::smart;
        c.translations = {"a"};
        c.notes = {"This page draws its text on a canvas; the extracted text is shown instead.", "second"};
        c.result = QStringLiteral("a");
        c.detail = c.notes.first();
        c.panel = true;
        c.panelTitle = current;
        c.folds = true;
        QTest::newRow("smart fallback: its first note is the detail") << c;

        // An empty first note is not replaced by the next one: the usual detail comes back, and
        // "second" is not used.
        c.notes = {"", "second"};
        c.detail = done;
        QTest::newRow("smart with an empty first note") << c;

        // The notes are the result here, joined with single line feeds, while translations are
        // separated by an empty line. The translations are again present to show that they are
        // left out.
        c = PublishCase();
        c.mode = RunMode::officeCopy;
        c.translations = {"ignored"};
        c.notes = {"Saved a translated copy: report (zh-Hans).docx", "12 paragraphs"};
        c.result = QStringLiteral("Saved a translated copy: report (zh-Hans).docx\n12 paragraphs");
        c.detail = done;
        QTest::newRow("officeCopy: the notes, nothing opens, no fold") << c;

        // Carries over the ignored translations and the usual detail from the row before, so
        // restoring a page also publishes its notes alone.
        c.mode = RunMode::restore;
        c.notes = {"Original page restored"};
        c.result = QStringLiteral("Original page restored");
        QTest::newRow("restore: the note") << c;

        // The note must not become the detail: that happens for the smart mode, not for a repeated
        // translation.
        c = PublishCase();
        c.mode = RunMode::retranslate;
        c.translations = {"x"};
        c.notes = {"a note"};
        c.result = QStringLiteral("x");
        c.detail = done;
        c.panel = true;
        c.panelTitle = current;
        c.folds = true;
        QTest::newRow("retranslate") << c;
    }
    void publishedResultPerMode()
    {
        QFETCH(PublishCase, c);
        Fixture f;
        f.state.setCapsuleExpanded(true);
        // Held here until the end of the test, because the fake card stores just the address it is
        // compared with.
        const std::shared_ptr<SelectionCardModel> conversation = c.conversation ? conversationStandIn() : nullptr;
        // Writes every field a result can be built from, including those the mode should ignore,
        // so that the choice is left to the publishing code.
        f.workflows->scripts.append(Script{nullptr, nullptr, false, nullptr, [&](const RunHandle& run) {
                                               if (c.withPage)
                                                   run.setPage(pageWith({"x"}));
                                               run.setTranslations(c.translations);
                                               run.setNotes(c.notes);
                                               run.setSummary(c.summary);
                                               run.setSummaryConversation(conversation);
                                               run.setInjectedOnURL(c.injectedOnURL);
                                               run.setReopenedWebToolbar(c.reopenedToolbar);
                                           }});
        f.state.run(c.mode, true);
        QVERIFY(f.waitForEnded(1));

        QCOMPARE(f.status.phase(), StatusPhase::ready);
        QCOMPARE(f.status.result(), c.result);
        QCOMPARE(f.status.detail(), c.detail);
        QCOMPARE(f.status.reopenTitle(), QStringLiteral("Open results overlay"));
        QCOMPARE(f.state.capsuleExpanded(), !c.folds);
        QCOMPARE(f.capsule->sizeSyncs, c.folds ? 1 : 0);
        QCOMPARE(f.contextResult->shown.size(), c.panel ? 1 : 0);
        if (c.panel) {
            QCOMPARE(f.contextResult->shown.at(0).title, c.panelTitle);
            QCOMPARE(f.contextResult->shown.at(0).text, c.result);
            QVERIFY(!f.contextResult->shown.at(0).atScreenEdge);
        }
        QCOMPARE(f.summaryCard->shown.size(), c.card ? 1 : 0);
        if (c.card)
            QCOMPARE(f.summaryCard->shown.at(0), std::make_pair(conversation.get(), true));

        // Reopening shows the result again where the mode shows it: the card for a summary with a
        // conversation, the side panel for every other result.
        f.contextResult->shown.clear();
        // Both records are emptied so that the counts below cover the reopening alone.
        f.summaryCard->shown.clear();
        f.status.performReopen();
        QCOMPARE(f.summaryCard->shown.size(), c.card ? 1 : 0);
        // Reopening also opens the side panel for modes that showed nothing at first, such as
        // inject or officeCopy: the result exists, it was just not pushed at the user.
        QCOMPARE(f.contextResult->shown.size(), c.card ? 0 : 1);
    }

    // A later entry has replaced the run's own: the status stays, the result still shows.
    void publishingAfterTheEntryWasReplaced()
    {
        Fixture f;
        f.state.setCapsuleExpanded(true);
        // Opens a new status entry from inside the workflow, which makes the run's own token stale
        // before its result is published.
        f.workflows->scripts.append(Script{nullptr, nullptr, false, nullptr, [&f](const RunHandle& run) {
                                               run.setTranslations({"result"});
                                               f.status.begin(QStringLiteral("Region OCR"), QStringLiteral("Reading"));
                                           }});
        f.state.run(RunMode::panel, true);
        QVERIFY(f.waitForEnded(1));
        QCOMPARE(f.status.title(), QStringLiteral("Region OCR"));
        QCOMPARE(f.status.phase(), StatusPhase::running);
        // Folding and showing the result do not depend on the token; only the status entry belongs
        // to the newer action.
        QVERIFY(!f.state.capsuleExpanded());
        QCOMPARE(f.contextResult->shown.size(), 1);
    }

    // The lead-in line ends in a line feed, which the translation keeps so the title follows below.
    void publishedTextInTheInterfaceLanguage()
    {
        Localization::setCurrentLanguage(QStringLiteral("zh-Hans"));
        Fixture f;
        f.workflows->scripts.append(Script{nullptr, nullptr, false, nullptr, [](const RunHandle& run) {
                                               run.setPage(pageWith({"x"}));
                                               run.setReopenedWebToolbar(true);
                                           }});
        f.state.run(RunMode::inject, true);
        QVERIFY(f.waitForEnded(1));
        // Only the lead-in is translated. The page title comes from the captured page and stays as
        // it was.
        QCOMPARE(f.status.result(), QStringLiteral("网页翻译工具栏已重新打开，未重新翻译。\nRelease notes"));
        QCOMPARE(f.status.title(), QStringLiteral("翻译当前内容"));
    }

    void progressReachesTheCurrentRun()
    {
        Fixture f;
        auto gate = std::make_shared<Gate>();
        f.workflows->scripts.append(Script{nullptr, gate, false, nullptr, nullptr});
        f.state.run(RunMode::panel, false);
        QVERIFY(f.waitForCalls(1));
        f.workflows->lastRun->setPhase(Phase(Phase::translating, 0));

        TranslateProgress::shared().report(3, 4, QStringLiteral("3/4"), RequestContext());
        // The report arrives through the event loop and not during the call, so the test has to
        // wait for it.
        QVERIFY(QTest::qWaitFor([&] { return f.state.progressLabel() == QStringLiteral("3/4"); }, 5000));
        // Three of four units give 3 / 4 = 0.75. This fraction is kept apart from the one inside
        // the phase, which stays at 0 as the next check shows.
        QCOMPARE(f.state.progressFraction(), 0.75);
        QCOMPARE(f.state.phase(), Phase(Phase::translating, 0));

        gate->open();
        QVERIFY(f.waitForEnded(1));
        // The finished run no longer receives progress.
        TranslateProgress::shared().report(4, 4, QStringLiteral("4/4"), RequestContext());
        QTest::qWait(20);
        // The label of the last accepted report stays after the run ends, which shows that "4/4"
        // was dropped and not merely cleared.
        QCOMPARE(f.state.progressLabel(), QStringLiteral("3/4"));
    }

    // Each run reports through its own receiver: a replaced run's late progress stays with it.
    void replacedRunProgressNeverMovesTheNewerRun()
    {
        Fixture f;
        auto first = std::make_shared<Gate>();
        // Ignores cancellation so that the replaced run is still alive when the later reports are
        // sent in its name.
        f.workflows->scripts.append(Script{nullptr, first, true, nullptr, nullptr});
        f.state.run(RunMode::panel, false);
        QVERIFY(f.waitForCalls(1));
        // Copied because the second call overwrites `lastContext`, and the reports below must
        // still be sent as the first run.
        const RequestContext firstContext = *f.workflows->lastContext;
        // Queued before the replacement, delivered after it.
        TranslateProgress::shared().report(1, 4, QStringLiteral("1/4"), firstContext);

        auto second = std::make_shared<Gate>();
        f.workflows->scripts.append(Script{nullptr, second, false, nullptr, nullptr});
        f.state.run(RunMode::retranslate, false);
        QVERIFY(f.waitForCalls(2));
        TranslateProgress::shared().report(2, 4, QStringLiteral("2/4"), firstContext);
        QTest::qWait(20);
        // Neither "1/4", sent before the replacement, nor "2/4", sent after it, may show: the new
        // run starts without a label and at 0.
        QCOMPARE(f.state.progressLabel(), QString());
        QCOMPARE(f.state.progressFraction(), 0.0);

        TranslateProgress::shared().report(3, 4, QStringLiteral("3/4"), *f.workflows->lastContext);
        QVERIFY(QTest::qWaitFor([&] { return f.state.progressLabel() == QStringLiteral("3/4"); }, 5000));
        // Sent after the new run has progress of its own, to show that a late report cannot
        // overwrite an existing value either.
        TranslateProgress::shared().report(4, 4, QStringLiteral("4/4"), firstContext);
        QTest::qWait(20);
        QCOMPARE(f.state.progressLabel(), QStringLiteral("3/4"));
        QCOMPARE(f.state.progressFraction(), 0.75);

        first->open();
        second->open();
        QVERIFY(f.waitForEnded(2));
    }

    // An in-place replacement is on disk once its workflow records it: a newer run taking over
    // must not lose the record, or the document could never be rolled back.
    void replacedInPlaceRunKeepsItsRollbackRecord()
    {
        Fixture f;
        const AppState::InPlaceRecord record{QStringLiteral("/tmp/report.docx"), QStringLiteral("docx"),
                                             {QStringLiteral("Hello"), QStringLiteral("World")}, {}, {}, {}};
        // Keeps the in-place run waiting until it has been replaced, so that its record is written
        // by a run that is no longer current.
        auto gate = std::make_shared<Gate>();
        f.workflows->scripts.append(
            Script{nullptr, gate, true, nullptr, [record](const RunHandle& run) { run.setLastInPlace(record); }});
        f.state.run(RunMode::officeInPlace, true);
        QVERIFY(f.waitForCalls(1));
        f.workflows->scripts.append(Script{nullptr, std::make_shared<Gate>(), false, nullptr, nullptr});
        f.state.run(RunMode::panel, false);
        QVERIFY(f.waitForCalls(2));
        gate->open();
        QVERIFY(f.waitForEnded(1));
        // The second run's gate has no other holder, so cancelling is the way to end it and bring
        // the count to 2.
        f.state.cancel();
        QVERIFY(f.waitForEnded(2));

        // The rollback finds the record, puts the texts back and consumes it, even when it is
        // itself replaced after the document was restored.
        std::optional<AppState::InPlaceRecord> seen;
        auto rollbackGate = std::make_shared<Gate>();
        // Reads the record as the workflow begins, then clears it after the gate. As the script
        // ignores cancellation, the clearing happens when the run has already been cancelled.
        f.workflows->scripts.append(Script{[&seen](const RunHandle& run) { seen = run.lastInPlace(); }, rollbackGate,
                                           true, nullptr,
                                           [](const RunHandle& run) { run.setLastInPlace(std::nullopt); }});
        f.state.run(RunMode::officeRollback, true);
        QVERIFY(f.waitForCalls(3));
        QCOMPARE(seen, std::optional(record));
        f.state.cancel();
        rollbackGate->open();
        QVERIFY(f.waitForEnded(3));
        // Clearing from a cancelled run must take effect too; a record left behind would offer a
        // rollback for a document that is already restored.
        QVERIFY(!f.workflows->lastRun->lastInPlace());
    }

    void capsuleStatusText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("progressLabel");
        QTest::addColumn<int>("pageBlocks"); // -1: no page
        QTest::addColumn<QString>("frontApp"); // empty: none
        QTest::addColumn<QString>("text");

        const QString en = QStringLiteral("en");
        // The idle text is fixed: the front application given here must not appear in it.
        QTest::newRow("idle") << en << int(Phase::idle) << "" << 2 << "Notes" << "Idle: Translate the current page";
        // The page's own application wins over the front one, so "Safari" is shown although
        // "Notes" is in front.
        QTest::newRow("reading, the page's application")
            << en << int(Phase::capturing) << "" << 2 << "Notes" << "Reading: Safari";
        QTest::newRow("reading, the front application without a page")
            << en << int(Phase::capturing) << "" << -1 << "Notes" << "Reading: Notes";
        QTest::newRow("reading, nothing known") << en << int(Phase::capturing) << "" << -1 << "" << "Reading: ";
        QTest::newRow("translating without a label names the application")
            << en << int(Phase::translating) << "" << 2 << "" << "Translating: Safari";
        QTest::newRow("translating with a label shows it")
            << en << int(Phase::translating) << "12/40" << 2 << "" << "Translating · Processed 12/40";
        QTest::newRow("ready") << en << int(Phase::ready) << "" << 3 << "" << "Translated 3 segments: Safari";
        // One segment has its own singular wording; no page at all counts as 0 and uses the
        // plural.
        QTest::newRow("ready, one segment") << en << int(Phase::ready) << "" << 1 << "" << "Translated 1 segment: Safari";
        QTest::newRow("ready without a page") << en << int(Phase::ready) << "" << -1 << "Notes"
                                              << "Translated 0 segments: Notes";
        QTest::newRow("failed") << en << int(Phase::failed) << "" << 1 << "" << "Failure: Safari";
        // The expected text is built from the same translation table, so the row checks the
        // language, the count and the order of the arguments, not the wording itself.
        QTest::newRow("ready, Japanese")
            << "ja" << int(Phase::ready) << "" << 3 << ""
            << Localization::format(Localization::translate("Translated %1$@ segments: %2$@", QStringLiteral("ja")),
                                    {QStringLiteral("3"), QStringLiteral("Safari")}, QStringLiteral("ja"));
    }
    void capsuleStatusText()
    {
        QFETCH(QString, language);
        QFETCH(int, phase);
        QFETCH(QString, progressLabel);
        QFETCH(int, pageBlocks);
        QFETCH(QString, frontApp);
        QFETCH(QString, text);

        Localization::setCurrentLanguage(language);
        Fixture f;
        if (!frontApp.isEmpty())
            f.frontApp->name = frontApp;
        // An idle state is a new one, so no run is started. For the other phases a run is held at
        // its gate, because writes through the handle need it to be current.
        if (phase != Phase::idle) {
            f.workflows->scripts.append(Script{nullptr, std::make_shared<Gate>(), false, nullptr, nullptr});
            f.state.run(RunMode::panel, false);
            QVERIFY(f.waitForCalls(1));
            const RunHandle& run = *f.workflows->lastRun;
            // A count of 3 makes three equal blocks; -1 leaves the run without a page.
            if (pageBlocks >= 0)
                run.setPage(pageWith(QStringList(pageBlocks, QStringLiteral("x"))));
            if (!progressLabel.isEmpty()) {
                TranslateProgress::shared().report(12, 40, progressLabel, RequestContext());
                // Waiting here makes sure that the label has arrived before the phase is set and
                // the text is read.
                QVERIFY(QTest::qWaitFor([&] { return f.state.progressLabel() == progressLabel; }, 5000));
            }
            run.setPhase(Phase(Phase::Case(phase), 0.25));
        }
        QCOMPARE(f.state.capsuleStatusText(), text);
    }

    void characterBudget_data()
    {
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<qint64>("maxChars");
        QTest::addColumn<int>("kept");

        // The lengths are 4, 5, 3 and 1. With a budget of 10, 4 + 5 = 9 fits and the third block
        // would make 12, so the cut falls there, although the last block alone would still fit (9
        // + 1 = 10). A budget of 9 is used up exactly.
        const QStringList lengths4531{"abcd", "abcde", "abc", "a"};
        QTest::newRow("10: the third would make 12, the fourth is not considered") << lengths4531 << qint64(10) << 2;
        QTest::newRow("9: the same") << lengths4531 << qint64(9) << 2;
        QTest::newRow("13: everything fits exactly") << lengths4531 << qint64(13) << 4;
        // Zero and negative budgets mean no limit, not an empty page.
        QTest::newRow("0: no budget") << lengths4531 << qint64(0) << 4;
        QTest::newRow("-1: no budget") << lengths4531 << qint64(-1) << 4;
        // Blocks are kept whole or dropped: 4 characters do not fit in 3, so nothing remains, and
        // the shorter third block is not tried.
        QTest::newRow("a first block longer than the budget") << lengths4531 << qint64(3) << 0;
        // One emoji of seven code points (eleven UTF-16 units) is one character.
        QTest::newRow("an emoji counts once") << QStringList{"👩🏽‍💻", "abcd", "xy"} << qint64(5) << 2;
        QTest::newRow("no blocks") << QStringList{} << qint64(5) << 0;
    }
    void characterBudget()
    {
        QFETCH(QStringList, blocks);
        QFETCH(qint64, maxChars);
        QFETCH(int, kept);

        CapturedPage page = pageWith(blocks);
        // Starts above zero to show that blocks dropped now are added to those dropped before. In
        // the row with a budget of 10, the total becomes 3 + 4 - 2 = 5.
        page.truncatedTotal = 3;
        page.partial = true;
        page.warning = QStringLiteral("w");
        const CapturedPage cut = AppState::applyCharacterBudget(page, maxChars);
        QCOMPARE(cut.texts(), blocks.mid(0, kept));
        QCOMPARE(cut.truncatedTotal, 3 + int(blocks.size()) - kept);
        // Puts back the two fields that the cut may change; the comparison then shows that
        // everything else in the page came through untouched.
        CapturedPage rest = cut;
        rest.blocks = page.blocks;
        rest.truncatedTotal = page.truncatedTotal;
        QCOMPARE(rest, page);
    }

    void notes_data()
    {
        QTest::addColumn<CaptureKind>("kind");
        QTest::addColumn<std::optional<QString>>("warning");
        QTest::addColumn<int>("truncated");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<QStringList>("notes");

        const QString omitted = QStringLiteral(
            "The content is too long, the 3 paragraph has been omitted (the upper limit can be increased in the "
            "settings)");
        const QString rendered =
            QStringLiteral("Only grab the currently rendered part, re-fetch after scrolling the page to get more content");
        const std::optional<QString> warning = QStringLiteral("Document file read directly: a.docx");
        // Pins the order of the notes. The first one matters, because a smart run shows it as the
        // status detail.
        QTest::newRow("all three, the warning first")
            << CaptureKind(CaptureKind::browserScript) << warning << 3 << true << QStringList{*warning, omitted, rendered};
        // The page is marked partial here too, but for screen text the advice to scroll and fetch
        // again is left out.
        QTest::newRow("screen text is always partial: no note for it")
            << CaptureKind(CaptureKind::ocr) << warning << 3 << true << QStringList{*warning, omitted};
        QTest::newRow("partial window text")
            << CaptureKind(CaptureKind::accessibility) << std::optional<QString>() << 0 << true << QStringList{rendered};
        QTest::newRow("nothing to say")
            << CaptureKind(CaptureKind::document) << std::optional<QString>() << 0 << false << QStringList{};
    }
    void notes()
    {
        QFETCH(CaptureKind, kind);
        QFETCH(std::optional<QString>, warning);
        QFETCH(int, truncated);
        QFETCH(bool, partial);
        QFETCH(QStringList, notes);

        CapturedPage page;
        page.kind = kind;
        page.warning = warning;
        page.truncatedTotal = truncated;
        page.partial = partial;
        QCOMPARE(AppState::buildNotes(page), notes);
    }

    void copyActions()
    {
        Fixture f;
        QClipboard* clipboard = QGuiApplication::clipboard();

        // Without a page: the source is empty, and the bilingual copy leaves the clipboard alone.
        clipboard->setText(QStringLiteral("kept"));
        f.state.copyBilingual();
        QCOMPARE(clipboard->text(), QStringLiteral("kept"));
        // Unlike the bilingual copy, copying the source without a page does write, and leaves an
        // empty text on the clipboard.
        f.state.copySource();
        QCOMPARE(clipboard->text(), QString());

        f.workflows->scripts.append(Script{nullptr, nullptr, false, nullptr, [](const RunHandle& run) {
                                               // Three blocks but two translations, so the
                                               // bilingual copy has to deal with a block that has
                                               // no counterpart.
                                               run.setPage(pageWith({"First", "Second", "Third"}));
                                               run.setTranslations({"Erste", "Zweite"});
                                           }});
        f.state.run(RunMode::panel, false);
        QVERIFY(f.waitForEnded(1));

        f.state.copyTranslation();
        // Translations are separated by an empty line, source blocks below by a single line feed.
        QCOMPARE(clipboard->text(), QStringLiteral("Erste\n\nZweite"));
        f.state.copySource();
        QCOMPARE(clipboard->text(), QStringLiteral("First\nSecond\nThird"));
        f.state.copyBilingual();
        // Each pair is the source, a line feed and the translation, with an empty line between
        // pairs. The third block has no translation, so its pair is "Third\n" and the text ends in
        // a line feed.
        QCOMPARE(clipboard->text(), QStringLiteral("First\nErste\n\nSecond\nZweite\n\nThird\n"));
        QVERIFY(!clipboard->mimeData()->hasHtml());
    }
};

// Unlike a test without a window system, this one needs a GUI application object, because the copy
// test uses the clipboard.
QTEST_MAIN(TestRunState)
#include "tst_RunState.moc"
