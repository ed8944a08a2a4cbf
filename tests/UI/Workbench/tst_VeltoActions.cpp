// Quick actions hand the front back to the user's application before they run: the run, the
// failure report in the capsule or in the workbench, and the clipboard panel that needs no
// hand-back.

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Capture/LastActiveAppTracker.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Workbench/VeltoActions.h"

#include "support/PreferencesSandbox.h"

#include <QApplication>
#include <QTest>

using Platform::RunningApplication;

namespace {

// Builds an application record from a process id and a bundle; the bundle doubles as the display
// name, which these tests don't check.
RunningApplication app(qint64 pid, const QString& bundle)
{
    RunningApplication a;
    a.processIdentifier = pid;
    a.bundleIdentifier = bundle;
    a.localizedName = bundle;
    return a;
}

// Records what the actions ask of the workbench. orderOut() is counted but leaves inFront alone,
// so a test decides by itself whether the workbench counts as being in front.
class Workbench final : public WorkbenchPresenter {
public:
    void show(AppState::MainPane pane) override { shown.append(pane); }
    bool isInFront() const override { return inFront; }
    void orderOut() override { ++orderedOut; }
    bool inFront = false;
    int orderedOut = 0;
    QList<AppState::MainPane> shown;
};

class Capsule final : public CapsulePresenter {
public:
    void sync() override { ++syncs; }
    // Left empty so that syncs counts calls of sync() alone.
    void syncSize() override {}
    int syncs = 0;
};

const RunningApplication browser = app(501, QStringLiteral("org.chromium.Chromium"));
// Put in front by the cases without a target, where the action finds this application itself and
// no earlier one to go back to.
const RunningApplication ourselves = app(900, QStringLiteral("com.brannic.VeltoraPro"));

} // namespace

class TestVeltoActions : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeWorkspace> m_workspace;
    // Time stands still until a test calls advance(), so the hand-back delay can be checked to the
    // millisecond without real waiting.
    std::shared_ptr<ManualUiClock> m_clock;
    std::shared_ptr<Workbench> m_workbench;
    std::shared_ptr<Capsule> m_capsule;
    int m_runs = 0;

    // The smallest possible action: it counts its runs, so a test can tell not yet, once and twice
    // apart.
    void runQuickAction() { VeltoActions::inContext([this] { ++m_runs; }); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. The settings,
    // the tracker and the application state are shared by the whole process, so without it one row
    // would see what the last one left.
    void init()
    {
        PreferencesSandbox::reset();
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::Workspace>(m_workspace);
        LastActiveAppTracker::shared().resetForTesting();
        m_clock = std::make_shared<ManualUiClock>();
        VeltoActions::setClockForTesting(m_clock);
        m_workbench = std::make_shared<Workbench>();
        m_capsule = std::make_shared<Capsule>();
        AppState& state = AppState::shared();
        state.seams().workbench = m_workbench;
        state.seams().capsule = m_capsule;
        // Starting collapsed makes an expanded capsule, seen later, the work of the action under
        // test.
        state.setCapsuleExpanded(false);
        // A leftover message to clear: a test that finds no error afterwards has seen it removed,
        // not merely absent.
        state.setContextError(QStringLiteral("an old error"));
        m_runs = 0;
    }

    void cleanup()
    {
        VeltoActions::setClockForTesting(nullptr);
        // The handlers set by the tests capture local variables by reference, so they must be gone
        // before another test can call them.
        VeltoActions::features() = {};
        AppState::shared().seams() = {};
    }

    // The browser in front: the workbench leaves, the browser is asked forward, and the action
    // runs against it once the wait is over, not before.
    void runsAfterTheHandBack()
    {
        m_workspace->setFrontmost(browser);
        runQuickAction();
        QCOMPARE(m_workbench->orderedOut, 1);
        // The old error disappears at the call itself, before the wait has begun to run down.
        QCOMPARE(AppState::shared().contextError(), std::nullopt);
        // One millisecond short of the delay nothing has run; the next millisecond brings the run.
        // Together the two steps pin the delay exactly.
        m_clock->advance(VeltoActions::handBackDelayMs - 1);
        QCOMPARE(m_runs, 0);
        m_clock->advance(1);
        QCOMPARE(m_runs, 1);
        // A successful hand-back leaves no trace in the status card and doesn't bring the
        // workbench back.
        QCOMPARE(QuickActionStatus::shared().phase(), QuickActionStatus::Phase::idle);
        QVERIFY(m_workbench->shown.isEmpty());

        // Two calls in a row run twice, in order.
        runQuickAction();
        runQuickAction();
        // Both waits end in this single step and the count goes from 1 to 3, so the second call
        // neither replaces the first nor is dropped.
        m_clock->advance(VeltoActions::handBackDelayMs);
        QCOMPARE(m_runs, 3);
    }

    // Where a failed hand-back is shown depends on where the call came from and on the capsule.
    void failureIsShownWhereTheUserLooks_data()
    {
        QTest::addColumn<bool>("targetRefuses"); // else: no target at all
        QTest::addColumn<bool>("workbenchInFront");
        QTest::addColumn<bool>("showCapsule");
        QTest::addColumn<bool>("capsuleExpands");
        // The capsule opens when it is switched on and the call didn't come from the workbench, as
        // in the first two rows. The third row fails the second condition, the fourth the first,
        // and both end in the workbench.
        QTest::newRow("refused, from the popover, capsule on") << true << false << true << true;
        QTest::newRow("no target, from the popover, capsule on") << false << false << true << true;
        QTest::newRow("refused, from the workbench, capsule on") << true << true << true << false;
        QTest::newRow("no target, from the popover, capsule off") << false << false << false << false;
    }
    void failureIsShownWhereTheUserLooks()
    {
        QFETCH(bool, targetRefuses);
        QFETCH(bool, workbenchInFront);
        QFETCH(bool, showCapsule);
        QFETCH(bool, capsuleExpands);
        AppSettings::shared().setShowCapsule(showCapsule);
        // The pane that must come back if the failure is shown in the workbench; it is switched to
        // home after the call to tell the two apart.
        AppState::shared().setMainPane(AppState::MainPane::websites);
        m_workbench->inFront = workbenchInFront;
        if (targetRefuses) {
            m_workspace->setFrontmost(browser);
            // The browser quits in the meantime: another application takes the front.
            m_workspace->onActivate = [this](const RunningApplication&) {
                // By the time the wait is over a third application is in front, and the false
                // returned here says that the activation was refused.
                m_workspace->setFrontmost(app(777, QStringLiteral("org.gnome.Terminal")));
                return false;
            };
        } else {
            // This application in front and no other was ever active.
            m_workspace->setFrontmost(ourselves);
        }
        runQuickAction();
        AppState::shared().setMainPane(AppState::MainPane::home); // the pane read at the call counts
        m_clock->advance(VeltoActions::handBackDelayMs);

        // Without the target in front the action must not run at all, however long the wait.
        QCOMPARE(m_runs, 0);
        QuickActionStatus& status = QuickActionStatus::shared();
        QCOMPARE(status.phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(status.title(), QStringLiteral("Unable to start translation"));
        QCOMPARE(status.detail(), VeltoActions::handBackFailedMessage());
        QCOMPARE(AppState::shared().capsuleExpanded(), capsuleExpands);
        // When the workbench shows the failure the capsule must not be synced even once.
        QCOMPARE(m_capsule->syncs > 0, capsuleExpands);
        if (capsuleExpands) {
            // The message appears in one place: here the capsule has it, so the workbench's error
            // line stays empty and the workbench stays away.
            QCOMPARE(AppState::shared().contextError(), std::nullopt);
            QVERIFY(m_workbench->shown.isEmpty());
        } else {
            // The new message has replaced the old error set in init(). Just one pane was shown,
            // the one that was open at the call.
            QCOMPARE(AppState::shared().contextError(), VeltoActions::handBackFailedMessage());
            QCOMPARE(m_workbench->shown, QList<AppState::MainPane>{AppState::MainPane::websites});
        }
    }

    // An action whose feature is missing replaces the card's older message with one naming it,
    // and the card opens, instead of doing nothing under an unrelated error.
    void missingFeatureSaysSoInTheStatusCard_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::newRow("text file in an editor") << QStringLiteral("documents") << QStringLiteral("Translate documents")
                                                << QStringLiteral("Office reading bar is not available yet.");
        QTest::newRow("composer") << QStringLiteral("writing") << QStringLiteral("Input composer")
                                  << QStringLiteral("Input composer is not available yet.");
    }
    void missingFeatureSaysSoInTheStatusCard()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        AppSettings::shared().setShowCapsule(true);
        QuickActionStatus& status = QuickActionStatus::shared();
        // Puts the card in the failed phase beforehand. The phase alone then proves nothing later,
        // and the checks of title and detail carry the test.
        status.fail(status.begin(QStringLiteral("Summary page"), QString()), QStringLiteral("an unrelated error"),
                    QString());
        const RunningApplication editor = app(640, QStringLiteral("com.apple.TextEdit"));
        m_workspace->setFrontmost(editor);
        // The window has the editor's process id, 640, and a text file's path in its title, which
        // gives contextualTranslation() a document to find.
        m_workspace->setWindows({{640, 0, QStringLiteral("/tmp/notes.txt - Mousepad"), QRectF(0, 0, 640, 500)}});
        if (action == QLatin1String("documents"))
            VeltoActions::contextualTranslation();
        else
            VeltoActions::writing();
        // No feature handler is installed in this test, so once the wait is over the action has
        // nothing to call and must report that.
        m_clock->advance(VeltoActions::handBackDelayMs);

        QCOMPARE(status.phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(status.title(), title);
        QCOMPARE(status.detail(), detail);
        QVERIFY(AppState::shared().capsuleExpanded());
        QVERIFY(m_capsule->syncs > 0);
    }

    // Pressed twice, each after a hand-back: the overlay starts, then stops.
    void globalTogglesTheOverlay()
    {
        auto access = std::make_shared<Platform::FakePrivacyAccess>();
        // Grants the accessibility permission in the fake, so the overlay isn't kept from starting
        // by the state of the machine.
        access->accessibilityTrusted = true;
        Platform::Services::install<Platform::PrivacyAccess>(access);
        m_workspace->setFrontmost(browser);
        GlobalOverlayController& overlay = GlobalOverlayController::shared();
        VeltoActions::global();
        // The call alone starts nothing; the overlay waits for the hand-back like the other
        // actions.
        QVERIFY(!overlay.isRunning());
        m_clock->advance(VeltoActions::handBackDelayMs);
        QVERIFY(overlay.isRunning());
        VeltoActions::global();
        m_clock->advance(VeltoActions::handBackDelayMs);
        QVERIFY(!overlay.isRunning());
        QCOMPARE(overlay.statusMessage(), QStringLiteral("Global translation is turned off"));
    }

    // The clipboard panel opens and closes at once, without touching the front application.
    void clipboardTogglesAtOnce()
    {
        // Stands in for the panel: the three handlers share this flag, so the second call finds
        // the panel open and hides it.
        bool visible = false;
        QStringList calls;
        VeltoActions::features().isClipboardPanelVisible = [&] { return visible; };
        VeltoActions::features().showClipboardPanel = [&] { calls << QStringLiteral("show"); visible = true; };
        VeltoActions::features().hideClipboardPanel = [&] { calls << QStringLiteral("hide"); visible = false; };
        m_workspace->setFrontmost(browser);
        int activations = 0;
        m_workspace->onActivate = [&](const RunningApplication&) { ++activations; return true; };
        VeltoActions::clipboard();
        VeltoActions::clipboard();
        QCOMPARE(calls, (QStringList{QStringLiteral("show"), QStringLiteral("hide")}));
        QCOMPARE(activations, 0);
        // Nothing is waiting on the clock, which shows that the toggle wasn't merely finished
        // early but took no hand-back at all.
        QCOMPARE(m_clock->pendingCount(), 0);
        QCOMPARE(m_workbench->orderedOut, 0);
    }

    // The screen actions reach the region studio in their modes.
    void ocrActionsPassTheirMode()
    {
        QList<bool> modes;
        VeltoActions::features().startRegionOCR = [&](bool extractOnly) { modes << extractOnly; };
        m_workspace->setFrontmost(browser);
        VeltoActions::ocr();
        VeltoActions::ocrExtractOnly();
        // One step ends both waits. The list then shows false for the plain action and true for
        // the one that extracts only, in the order of the calls.
        m_clock->advance(VeltoActions::handBackDelayMs);
        QCOMPARE(modes, (QList<bool>{false, true}));
    }
};

int main(int argc, char** argv)
{
    // The application object comes before the test and outlives it, as the shared objects and the
    // event loop depend on it.
    QApplication app(argc, argv);
    TestVeltoActions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_VeltoActions.moc"
