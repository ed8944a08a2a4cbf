// The quick panel's status card: which rows, texts and buttons each state of the quick-action
// status, the run state and the front target gives, and what the buttons do, over a run state
// whose summary run hangs until it is cancelled.
#include "CapsuleFixture.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "QuickPanelFixture.h"

#include "App/Permissions.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Platform/PrivacyAccess.h"
#include "Translate/CaptureError.h"
#include "UI/Capsule/CapsuleStatusCard.h"
#include "Util/AppRelauncher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSemaphore>
#include <QTest>

#include <atomic>

using Phase = QuickActionStatus::Phase;
using Icon = StatusCardContent::Icon;
using Group = StatusCardContent::Group;
using Kind = TargetMonitor::Kind;

// Lets the Inputs struct travel through QTest::addColumn and QFETCH, which carry their values in a
// QVariant. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(StatusCardContent::Inputs)

namespace {

// The hint expected wherever the action bar shows the hint group and nothing runs: idle,
// cancelled, ready without a result, or a failure that names no known permission.
const QString actsDirectly = QStringLiteral("The operation acts directly on the current content");
// The hint expected while something runs, whether the entry's phase or the busy flag says so.
const QString onceCompleted = QStringLiteral("Once completed, you can view the results here");

// Builds the inputs for one entry with fixed titles, so a row only has to name what matters to it.
// The busy flag, the reopen flag and the target kind keep their defaults until a test sets them.
StatusCardContent::Inputs entry(Phase phase, const QString& detail = {}, const QString& result = {})
{
    StatusCardContent::Inputs in;
    in.phase = phase;
    in.title = QStringLiteral("Translate files");
    in.detail = detail;
    in.result = result;
    in.reopenTitle = QStringLiteral("Open results overlay");
    // An ordinary install path. It must not contain "AppTranslocation", or the rows that expect
    // the repair group would get the translocated one.
    in.bundlePath = QStringLiteral("/usr/bin/veltora-pro");
    return in;
}

// Asks whether the widget would be visible inside its window, so a hidden parent counts but the
// window itself need not be on screen. A null pointer counts as not shown, so a negated check also
// holds when there is no such button.
bool shown(QWidget* widget)
{
    return widget && widget->isVisibleTo(widget->window());
}

} // namespace

// Checks the card in two layers. The table tests and resultArea() hand plain inputs to
// StatusCardContent::make() and compare the content it returns, with no widget involved. The later
// tests build a real CapsuleStatusCard over the fixture's status and run state, change those or
// the front target, and look buttons up by their text to see what is shown and what a press does.
// Services, the permissions environment and the front target are process-wide, so init() and
// cleanup() reset them around each test.
class TestStatusCard : public QObject {
    Q_OBJECT

    QuickPanelTest::Target m_target;

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no row sees the services
    // or paths an earlier one installed.
    void init()
    {
        CapsuleTest::resetWorld();
        m_target.install();
        Permissions::resetForTesting();
    }
    void cleanup()
    {
        m_target.uninstall();
        // Repeated here because tests overwrite the bundle path and the reset tool. A failed check
        // returns from the test early, but cleanup still runs.
        Permissions::resetForTesting();
    }

    // The status line's icon, the action bar's group, the reopen button, the hint and "Cancel".
    void rules_data()
    {
        // The values streamed into each row below must follow the order of these columns: inputs,
        // icon, group, reopen, hint, cancel.
        QTest::addColumn<StatusCardContent::Inputs>("in");
        QTest::addColumn<Icon>("icon");
        QTest::addColumn<Group>("group");
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("cancel");

        StatusCardContent::Inputs idle;
        QTest::newRow("idle at start") << idle << Icon::sparkles << Group::hint << false << actsDirectly << false;
        // The phase alone gives the progress icon and the waiting hint, but no "Cancel": that
        // needs the busy flag, which is left off here.
        QTest::newRow("running outside a busy run")
            << entry(Phase::running, QStringLiteral("Reading a.txt…")) << Icon::progress << Group::hint << false
            << onceCompleted << false;
        auto busy = entry(Phase::running);
        busy.stateBusy = true;
        busy.capsuleStatusText = QStringLiteral("Reading: Example");
        QTest::newRow("busy run") << busy << Icon::progress << Group::hint << false << onceCompleted << true;
        // A run without an entry of its own: the busy flag outweighs the idle phase, so the icon
        // is progress and "Cancel" shows. The status line then comes from the run state's text,
        // not from "Translate files".
        auto busyIdle = entry(Phase::idle);
        busyIdle.stateBusy = true;
        QTest::newRow("busy run without an entry") << busyIdle << Icon::progress << Group::hint << false << onceCompleted << true;
        // The message names Accessibility, which alone would give the repair group, but a result
        // to copy takes precedence over the permission buttons.
        QTest::newRow("failed with a result")
            << entry(Phase::failed, QStringLiteral("Accessibility is missing"), QStringLiteral("partial"))
            << Icon::failed << Group::copy << false << QString() << false;
        auto reopenable = entry(Phase::ready, QStringLiteral("done"), QStringLiteral("Bonjour"));
        reopenable.hasReopen = true;
        QTest::newRow("ready with reopen") << reopenable << Icon::ready << Group::copy << true << QString() << false;
        QTest::newRow("ready without reopen") << entry(Phase::ready, QStringLiteral("done"), QStringLiteral("Bonjour"))
                                              << Icon::ready << Group::copy << false << QString() << false;
        // The reopen flag is set but there is no result, so the reopen button stays away and the
        // bar falls back to the hint. Reopening takes both.
        auto noResult = entry(Phase::ready, QStringLiteral("done"));
        noResult.hasReopen = true;
        QTest::newRow("ready without a result") << noResult << Icon::ready << Group::hint << false << actsDirectly << false;
        // This row has the word with a capital A and the "both" row has it in lower case, so the
        // match has to accept either spelling.
        QTest::newRow("Automation, capital A")
            << entry(Phase::failed, QStringLiteral("Automation of Chromium is not allowed")) << Icon::failed
            << Group::automation << false << QString() << false;
        // The message has neither the English nor the Chinese word for automation, so the wording
        // about JavaScript from Apple events must be enough by itself to give the automation
        // group.
        QTest::newRow("JavaScript from Apple events")
            << entry(Phase::failed, QStringLiteral("请在浏览器中允许 Apple 事件中的 JavaScript")) << Icon::failed
            << Group::automation << false << QString() << false;
        QTest::newRow("automation permission, Chinese") << entry(Phase::failed, QStringLiteral("缺少自动化权限"))
                                                        << Icon::failed << Group::automation << false << QString() << false;
        // Accessibility comes first in the sentence, yet automation is expected: the order of the
        // checks decides, not the order of the words.
        QTest::newRow("both: automation wins")
            << entry(Phase::failed, QStringLiteral("Grant accessibility and automation")) << Icon::failed
            << Group::automation << false << QString() << false;
        // A browser window we do not script: the texts name the action that opens our window.
        const BrowserProfile chromium = *BrowserProfile::profile(QStringLiteral("org.chromium.Chromium"));
        const BrowserProfile firefox = *BrowserProfile::profile(BrowserProfile::firefoxBundleID);
        // The text is taken from CaptureError and not typed in, so the row follows the message
        // users really get. If its wording changes so that the card no longer recognises it, this
        // row fails.
        QTest::newRow("scripting off in the user's Chromium")
            << entry(Phase::failed, CaptureError::javascriptFromAppleEventsDisabled(chromium, BrowserScriptAccess::instructions(chromium)).description()) << Icon::failed
            << Group::ownWindow << false << QString() << false;
        QTest::newRow("Firefox") << entry(Phase::failed, CaptureError::javascriptFromAppleEventsDisabled(firefox, BrowserScriptAccess::instructions(firefox)).description())
                                 << Icon::failed << Group::ownWindow << false << QString() << false;
        // classify() returns a variant, and std::get throws unless it holds a CaptureError, so
        // this row also requires that -1743 is classified as an error. The message is about
        // refused automation, but it names our window and so gets that group ahead of the
        // automation one.
        QTest::newRow("automation refused names our window too")
            << entry(Phase::failed, std::get<CaptureError>(BrowserScriptCapture::classify(QStringLiteral("x"), -1743, chromium)).description())
            << Icon::failed << Group::ownWindow << false << QString() << false;
        QTest::newRow("Accessibility, capital A")
            << entry(Phase::failed, QStringLiteral("Accessibility is off")) << Icon::failed << Group::repair << false
            << QString() << false;
        // No word about accessibility here: mentioning the permission records is enough for the
        // repair group. The failed entry after a reset relies on this to offer the repair again.
        QTest::newRow("Permission records") << entry(Phase::failed, QStringLiteral("Permission records were reset"))
                                            << Icon::failed << Group::repair << false << QString() << false;
        QTest::newRow("accessibility, Chinese") << entry(Phase::failed, QStringLiteral("请开启辅助功能"))
                                                << Icon::failed << Group::repair << false << QString() << false;
        QTest::newRow("permission records, Chinese") << entry(Phase::failed, QStringLiteral("已重置权限记录"))
                                                     << Icon::failed << Group::repair << false << QString() << false;
        // Same message as the "Accessibility, capital A" row; only the path differs. The
        // AppTranslocation folder in it turns the repair group into the translocated one.
        auto translocated = entry(Phase::failed, QStringLiteral("Accessibility is off"));
        translocated.bundlePath = QStringLiteral("/private/var/folders/x/T/AppTranslocation/1234/d/Veltora Pro.app");
        QTest::newRow("translocated") << translocated << Icon::failed << Group::translocated << false << QString() << false;
        // A message that matches none of the known wordings gets no permission buttons, only the
        // ordinary hint.
        QTest::newRow("other failure") << entry(Phase::failed, QStringLiteral("Network is down")) << Icon::failed
                                       << Group::hint << false << actsDirectly << false;
        // A cancelled entry looks like an idle card: sparkles and the hint for a new start, not
        // the failure icon.
        QTest::newRow("cancelled") << entry(Phase::cancelled, QStringLiteral("Canceled, can start again.")) << Icon::sparkles
                                   << Group::hint << false << actsDirectly << false;
    }
    void rules()
    {
        QFETCH(StatusCardContent::Inputs, in);
        QFETCH(Icon, icon);
        QFETCH(Group, group);
        QFETCH(bool, reopen);
        QFETCH(QString, hint);
        QFETCH(bool, cancel);
        // make() needs only its inputs, so each row runs without a card, a status object or a
        // front window.
        const StatusCardContent c = StatusCardContent::make(in);
        QCOMPARE(c.icon, icon);
        QCOMPARE(c.group, group);
        QCOMPARE(c.showsReopen, reopen);
        QCOMPARE(c.hint, hint);
        QCOMPARE(c.showsCancel, cancel);
        // While busy, the run state's text replaces the entry's title: the "busy run" row expects
        // "Reading: Example", the ready rows "Translate files".
        QCOMPARE(c.statusLine, in.stateBusy ? in.capsuleStatusText : in.title);
    }

    // The result area: a failure's message in the warning colour over any result; otherwise the
    // result, or the detail while there is none.
    void resultArea()
    {
        auto failed = StatusCardContent::make(entry(Phase::failed, QStringLiteral("boom")));
        QCOMPARE(failed.warningText, QStringLiteral("boom"));
        // Without a result the body is absent, not an empty string, and the failure's message is
        // not repeated in it.
        QCOMPARE(failed.bodyText, std::nullopt);
        auto partial = StatusCardContent::make(entry(Phase::failed, QStringLiteral("boom"), QStringLiteral("half")));
        QCOMPARE(partial.warningText, QStringLiteral("boom"));
        QCOMPARE(partial.bodyText, QStringLiteral("half"));
        // With no result yet, the detail fills the body, so progress such as "Reading…" is visible
        // there.
        auto running = StatusCardContent::make(entry(Phase::running, QStringLiteral("Reading…")));
        QCOMPARE(running.warningText, std::nullopt);
        QCOMPARE(running.bodyText, QStringLiteral("Reading…"));
        // Both a detail and a result are given; the result wins and "done" does not appear in the
        // body.
        auto ready = StatusCardContent::make(entry(Phase::ready, QStringLiteral("done"), QStringLiteral("Bonjour")));
        QCOMPARE(ready.bodyText, QStringLiteral("Bonjour"));
    }

    // The web row hides on failure and follows busy; the document row shows disabled while busy.
    void targetRows_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("stateBusy");
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("document");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("web, ready") << Kind::web << Phase::ready << false << true << false << true;
        QTest::newRow("web, failed") << Kind::web << Phase::failed << false << false << false << true;
        // The phase alone disables the row, with the busy flag off. The "document, busy run" row
        // covers the other way round: an idle phase with the flag on. Either one is enough to
        // disable.
        QTest::newRow("web, busy") << Kind::web << Phase::running << false << true << false << false;
        QTest::newRow("document, idle") << Kind::document << Phase::idle << false << false << true << true;
        QTest::newRow("document, busy run") << Kind::document << Phase::idle << true << false << true << false;
        // Unlike the web row, the document row stays visible and enabled after a failure.
        QTest::newRow("document, failed") << Kind::document << Phase::failed << false << false << true << true;
        // Neither row belongs to an ordinary application, so the last value of this line is never
        // compared.
        QTest::newRow("application") << Kind::application << Phase::ready << false << false << false << true;
    }
    void targetRows()
    {
        QFETCH(Kind, kind);
        QFETCH(Phase, phase);
        QFETCH(bool, stateBusy);
        QFETCH(bool, web);
        QFETCH(bool, document);
        QFETCH(bool, enabled);
        auto in = entry(phase);
        in.kind = kind;
        in.stateBusy = stateBusy;
        const StatusCardContent c = StatusCardContent::make(in);
        QCOMPARE(c.showsWebRow, web);
        QCOMPARE(c.showsDocumentRow, document);
        // The enabled flag means something only for a row that shows, so it is compared for that
        // row alone.
        if (web)
            QCOMPARE(c.webRowEnabled, enabled);
        if (document)
            QCOMPARE(c.documentRowEnabled, enabled);
    }

    // The drawn card follows the status: the reopen button runs the entry's reopen action, "Copy
    // results" copies the result as it is at the press, and the rows follow the front target.
    void cardFollowsTheStatus()
    {
        // Declared before the card, so the card is destroyed first, while the status and run state
        // it was built on still exist.
        CapsuleTest::Fixture f;
        CapsuleStatusCard card(f.status, f.state);
        card.resize(346, 200);
        card.show();
        QVERIFY(shown(card.button(QStringLiteral("Cancel"))) == false);

        int reopened = 0;
        // The token identifies this entry; complete() and fail() take it to say which entry they
        // end.
        const QUuid token = f.status.begin(QStringLiteral("Translate files"), QStringLiteral("Reading a.txt…"));
        QVERIFY(!shown(card.button(QStringLiteral("Copy results"))));
        // The fourth argument becomes the reopen button's text, which is how the button is found
        // below, and the lambda is what its press must run.
        f.status.complete(token, QStringLiteral("done"), QStringLiteral("Bonjour"), QStringLiteral("Show in Files"),
                          [&] { ++reopened; });
        QVERIFY(shown(card.button(QStringLiteral("Copy results"))));
        QAbstractButton* reopen = card.button(QStringLiteral("Show in Files"));
        QVERIFY(shown(reopen));
        reopen->click();
        QCOMPARE(reopened, 1);
        card.button(QStringLiteral("Copy results"))->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Bonjour"));

        // The entry is still ready here, so no failure holds the web row back, and the target's
        // kind alone decides which row shows.
        m_target.document();
        QVERIFY(shown(card.button(QStringLiteral("Export translation"))));
        QVERIFY(!shown(card.button(QStringLiteral("Restore web page"))));
        m_target.web();
        QVERIFY(shown(card.button(QStringLiteral("Restore web page"))));

        // A failed Automation entry: the settings address is asked for, and the page retranslated.
        auto privacy = std::make_shared<Platform::FakePrivacyAccess>();
        // Installed after the card was built, so the card has to look the service up when the
        // button is pressed for the fake to record the address.
        Platform::Services::install<Platform::PrivacyAccess>(privacy);
        QStringList calls;
        // The actions are filled in after construction too; a press has to use the function that
        // is set at that moment.
        card.actions().retranslateWeb = [&] { calls << QStringLiteral("web"); };
        const QUuid failing = f.status.begin(QStringLiteral("Translate web page"), QString());
        f.status.fail(failing, QStringLiteral("Automation of the browser is not allowed"), QString());
        // The front target is still the web page; it is the failed phase that hides the row.
        QVERIFY(!shown(card.button(QStringLiteral("Restore web page"))));
        card.button(QStringLiteral("Open automation settings"))->click();
        // Comparing the whole list also proves that one press opened one address and no more.
        QCOMPARE(privacy->openedAddresses, QList<QUrl>{QUrl(StatusCardContent::automationSettingsAddress)});
        card.button(QStringLiteral("Re-translate web page"))->click();
        QCOMPARE(calls, QStringList{QStringLiteral("web")});

        // Scripting off in a browser window we do not drive: the page opens in our window.
        card.actions().openInOwnWindow = [&] { calls << QStringLiteral("own window"); };
        const QUuid off = f.status.begin(QStringLiteral("Translate web page"), QString());
        f.status.fail(off, CaptureError::javascriptFromAppleEventsDisabled(*BrowserProfile::profile(QStringLiteral("org.chromium.Chromium")), BrowserScriptAccess::instructions(*BrowserProfile::profile(QStringLiteral("org.chromium.Chromium"))))
                               .description(), QString());
        // The new failure replaces the previous one's buttons: the own-window group must not leave
        // the automation button behind.
        QVERIFY(!shown(card.button(QStringLiteral("Open automation settings"))));
        card.button(QStringLiteral("Open Veltora Pro's browser window"))->click();
        QCOMPARE(calls.last(), QStringLiteral("own window"));

        // Run from a translocated copy: the application folder and the permission settings.
        Permissions::environment().bundlePath = QStringLiteral("/tmp/AppTranslocation/1/d/Veltora Pro.app");
        card.actions().openPermissionSettings = [&] { calls << QStringLiteral("settings"); };
        const QUuid denied = f.status.begin(QStringLiteral("Translate window"), QString());
        f.status.fail(denied, QStringLiteral("Accessibility is missing"), QString());
        QVERIFY(shown(card.button(QStringLiteral("Open application"))));
        QVERIFY(!shown(card.button(QStringLiteral("Repair permissions with one click"))));
        card.button(QStringLiteral("Permission settings"))->click();
        // One press has two effects: it selects the permissions tab in the application state and
        // runs the action that opens the settings.
        QCOMPARE(f.state.settingsTab(), AppState::SettingsTab::permissions);
        QCOMPARE(calls.last(), QStringLiteral("settings"));
    }

    // "Cancel" belongs to a busy run only; pressing it ends the run and its entry shows as
    // cancelled with the sparkles.
    void cancelEndsTheBusyRun()
    {
        CapsuleTest::Fixture f;
        CapsuleStatusCard card(f.status, f.state);
        card.show();
        // An entry begun without a run in the state: progress shows, but there is nothing "Cancel"
        // could end.
        f.status.begin(QStringLiteral("Translate files"), QStringLiteral("Reading a.txt…"));
        QCOMPARE(card.content().icon, Icon::progress);
        QVERIFY(!shown(card.button(QStringLiteral("Cancel"))));

        // The fixture's summary does not finish by itself, so the run stays busy until the button
        // is pressed and the checks in between cannot race with its end.
        f.state.run(RunMode::summarize, true);
        QTRY_VERIFY(f.state.busy());
        QVERIFY(shown(card.button(QStringLiteral("Cancel"))));
        QCOMPARE(card.content().statusLine, f.state.capsuleStatusText());
        card.button(QStringLiteral("Cancel"))->click();
        // Checked without waiting: the press has to end the run and update the entry before
        // click() returns.
        QVERIFY(!f.state.busy());
        QCOMPARE(f.status.phase(), Phase::cancelled);
        QCOMPARE(f.status.detail(), QStringLiteral("Canceled, can start again."));
        QCOMPARE(card.content().icon, Icon::sparkles);
        QVERIFY(!shown(card.button(QStringLiteral("Cancel"))));
        // There is no result, so the body falls back to the detail, here the cancellation text.
        QCOMPARE(card.content().bodyText, QStringLiteral("Canceled, can start again."));
    }

    // Two quick presses start one reset; its message comes back as a failed "Permissions fix"
    // entry, which, naming the permission records, offers the repair again.
    void oneResetForTwoPresses()
    {
        CapsuleTest::Fixture f;
        auto privacy = std::make_shared<Platform::FakePrivacyAccess>();
        Platform::Services::install<Platform::PrivacyAccess>(privacy);
        // A program that succeeds and changes nothing, so the reset runs its course without
        // touching real permission records.
        Permissions::environment().resetTool = QStringLiteral("/bin/true");
        CapsuleStatusCard card(f.status, f.state);
        card.show();
        // Atomic because the reset runs on another thread than the test. It must: the action
        // blocks on the gate, and the test opens the gate only after click() has returned.
        std::atomic<int> resets = 0;
        auto gate = std::make_shared<QSemaphore>();
        // Counts the call, then waits at the gate, which holds the reset open while the test
        // presses again. The text returned is the one the real reset gives.
        card.actions().resetPermissions = [&resets, gate] {
            ++resets;
            gate->acquire();
            return Permissions::resetStaleTCCPermissions();
        };
        const QUuid token = f.status.begin(QStringLiteral("Translate window"), QString());
        f.status.fail(token, QStringLiteral("Accessibility is not granted"), QString());
        QAbstractButton* repair = card.button(QStringLiteral("Repair permissions with one click"));
        QVERIFY(shown(repair));

        repair->click();
        QCOMPARE(repair->text(), QStringLiteral("Resetting…"));
        QVERIFY(!repair->isEnabled());
        // A click on a disabled button does nothing. The direct call that follows goes round the
        // button, so the card itself must also refuse a second reset while one is running.
        repair->click();
        card.resetPermissions();
        gate->release();
        // The result comes back from the other thread through the event loop, so the test has to
        // wait for the title to change.
        QTRY_COMPARE(f.status.title(), QStringLiteral("Permissions fix"));
        QCOMPARE(resets.load(), 1);
        QVERIFY(!card.resettingPermissions());
        QCOMPARE(f.status.phase(), Phase::failed);
        QVERIFY(!f.status.detail().isEmpty());
        QCOMPARE(f.status.result(), QString());
        QCOMPARE(card.content().group, Group::repair);
        // Finding the same object under the old text shows that the "Resetting…" title was put
        // back on the button.
        QCOMPARE(card.button(QStringLiteral("Repair permissions with one click")), repair);
        QVERIFY(repair->isEnabled());
        QVERIFY(shown(card.button(QStringLiteral("Restart app"))));

        // "Restart app" starts a new instance of this program through the relauncher.
        QStringList started;
        AppRelauncher::environment().start = [&](const QString& program, const QStringList&, QString*) {
            started << program;
            return true;
        };
        // Drops whatever the relauncher schedules for after the start, so nothing it planned runs
        // inside the test process.
        AppRelauncher::environment().schedule = [](std::chrono::milliseconds, std::function<void()>) {};
        card.button(QStringLiteral("Restart app"))->click();
        // Restored before the comparison, because the start function refers to a local list and a
        // failed comparison would leave the test at once.
        AppRelauncher::resetEnvironment();
        QCOMPARE(started.size(), 1);
    }

    // Where Accessibility is the desktop's switch, the card offers the repair without a restart of
    // this application; once the switch is on, the entry says what is left to do and stops
    // offering the repair.
    void desktopSwitchRepairEndsWithTheRestartNote()
    {
        CapsuleTest::Fixture f;
        auto privacy = std::make_shared<Platform::FakePrivacyAccess>();
        // Makes the fake describe accessibility as a switch of the desktop. The diagnostic text,
        // the buttons and the outcome of the repair below all depend on it.
        privacy->grant = Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;
        Platform::Services::install<Platform::PrivacyAccess>(privacy);
        CapsuleStatusCard card(f.status, f.state);
        card.show();
        card.actions().resetPermissions = [] { return Permissions::resetStaleTCCPermissions(); };
        const QUuid token = f.status.begin(QStringLiteral("Word translation"), QString());
        f.status.fail(token, Permissions::accessibilityDiagnosticMessage(QString()), QString());
        QCOMPARE(card.content().group, Group::repair);
        QVERIFY2(f.status.detail().contains(QStringLiteral("\"Repair permissions with one click\"")),
                 "the message names the button the card shows");
        QAbstractButton* repair = card.button(QStringLiteral("Repair permissions with one click"));
        QVERIFY(shown(repair));
        QVERIFY(!shown(card.button(QStringLiteral("Restart app"))));
        // The whole title fits the button.
        QVERIFY2(repair->width() >= repair->sizeHint().width(), qPrintable(QString::number(repair->width())));

        repair->click();
        // The repair waits for the accessibility bus to settle before it reports, so the limit is
        // that delay plus three seconds.
        QTRY_COMPARE_WITH_TIMEOUT(f.status.title(), QStringLiteral("Permissions fix"), Permissions::busSettleMs + 3000);
        QCOMPARE(privacy->enableRequests, 1);
        // Ready, where the reset in the previous test ends as failed: the switch is on, and the
        // text only says what remains to be done.
        QCOMPARE(f.status.phase(), Phase::ready);
        QVERIFY2(f.status.detail().startsWith(QStringLiteral("The accessibility bus is on. Applications that were "
                                                             "already open and still show nothing must be restarted")),
                 qPrintable(f.status.detail()));
        QVERIFY(!shown(card.button(QStringLiteral("Repair permissions with one click"))));
        QVERIFY(!shown(card.button(QStringLiteral("Restart app"))));

        // A failure written while the switch was off no longer holds once it is on (turned on
        // in the settings, say): the card says what is left instead of offering the repair.
        const QUuid stale = f.status.begin(QStringLiteral("Word translation"), QString());
        // The entry is failed in the status, but the card checks the switch again. It drops the
        // warning, shows the restart note as body text and gives the hint group.
        f.status.fail(stale, Permissions::accessibilityDiagnosticMessage(QString()), QString());
        QCOMPARE(card.content().group, Group::hint);
        QVERIFY(!card.content().warningText);
        QVERIFY(card.content().bodyText->startsWith(QStringLiteral("The accessibility bus is on.")));
        QVERIFY(!shown(card.button(QStringLiteral("Repair permissions with one click"))));
        // Another permission's failure is not the bus's.
        const QUuid microphone = f.status.begin(QStringLiteral("Live subtitles"), QString());
        f.status.fail(microphone, QStringLiteral("Microphone permission was denied."), QString());
        QCOMPARE(card.content().group, Group::repair);
        QCOMPARE(card.content().warningText, std::optional<QString>(QStringLiteral("Microphone permission was denied.")));

        // Turning the switch off again brings the repair back for the same kind of failure, so the
        // card goes by the current state and not by an earlier success.
        privacy->accessibilityTrusted = false;
        const QUuid again = f.status.begin(QStringLiteral("Word translation"), QString());
        f.status.fail(again, Permissions::accessibilityDiagnosticMessage(QString()), QString());
        QCOMPARE(card.content().group, Group::repair);
    }
};

// The card is a widget and the clipboard is used, so this main creates a full QApplication.
QTEST_MAIN(TestStatusCard)
#include "tst_StatusCard.moc"
