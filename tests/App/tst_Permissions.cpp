// The permission panes, the Accessibility diagnostics, reporting missing Accessibility in the
// quick-action status and the capsule, the record repair with real child processes, and automation.
#include "App/AppState.h"
#include "App/Permissions.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Platform/Fakes/FakeAccessibility.h"
#include "Platform/Fakes/FakeScriptHost.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"

#include "support/LogCapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include "support/AwaitTask.h"

#include <QTest>

using Pane = Permissions::SettingsPane;
// Lets a pane be stored in a QTest column, which holds its values as QVariant.
Q_DECLARE_METATYPE(Pane)

namespace {

// The complete text expected when all three services were reset. It is written out here rather
// than taken from the code under test, so a changed wording shows up as a failure.
const QString allResetMessage =
    QStringLiteral("Legacy permission records (3/3) have been reset. Please re-check the accessibility features and screen "
                   "recording of Veltora Pro in the pop-up \"System Settings\", and then click \"Restart app to make "
                   "permissions effective\".");

// The text for anything short of full success, with the count filled in: partialResetMessage(2)
// reads "(2/3 items successful)".
QString partialResetMessage(int succeeded)
{
    return QStringLiteral("An attempt was made to reset legacy permission records (%1/3 items successful). If the switch in "
                          "the system settings is still abnormal, please select Veltora Pro, click \"-\" in the lower left "
                          "corner to delete the old entry, click \"+\" to re-add, and then restart the app.")
        .arg(succeeded);
}

// Stands in for the capsule window and counts how often it is asked to synchronise. Size requests
// are accepted and ignored.
class RecordingCapsule : public CapsulePresenter {
public:
    void sync() override { ++syncs; }
    void syncSize() override {}
    int syncs = 0;
};

} // namespace

// The permission code keeps process-wide state, so init and cleanup around each test function and
// data row reset it and install a fresh fake. Tests change the environment or the fake first and
// then call Permissions.
class TestPermissions : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakePrivacyAccess> m_privacy;
    // The guide's show and hide calls in the order they came, as text, so one comparison checks
    // both their number and their order.
    QStringList m_calls;
    // Holds the scripts and their logs. It lives as long as the test object and not just one test,
    // so file names in it must not clash.
    QTemporaryDir m_dir;
    // Numbers the scripts, so each call of tool() gets a new file and does not overwrite one made
    // earlier.
    int m_tools = 0;

    // Writes a small executable shell script that takes the place of the system's reset tool and
    // returns its path. The body sees the tool's arguments: $1 is "reset", $2 the service and $3
    // the bundle identifier. A body of "exit 0" is a tool that succeeds for each service.
    QString tool(const char* body)
    {
        const QString path = m_dir.filePath(QStringLiteral("tccutil-%1").arg(++m_tools));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("#!/bin/sh\n") + body + '\n');
        // The script has to be closed before it is run: the text must have reached the file, and
        // Linux refuses to execute a file that is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

private Q_SLOTS:
    // Runs before each test function and each data row. The reset comes first, because it would
    // otherwise undo the guide installed at the end.
    void init()
    {
        Permissions::resetForTesting();
        m_privacy = std::make_shared<Platform::FakePrivacyAccess>();
        Platform::Services::install<Platform::PrivacyAccess>(m_privacy);
        m_calls.clear();
        LogCapture::clear();
        // Replaces the guide window with closures that write to m_calls, for example "guide
        // accessibility /Users/me/Applications/Veltora Pro.app".
        Permissions::PermissionGuide guide;
        guide.show = [this](Pane pane, const QUrl& app) {
            m_calls << QStringLiteral("guide %1 %2").arg(Permissions::rawValue(pane), app.toLocalFile());
        };
        guide.hide = [this] { m_calls << QStringLiteral("hide guide"); };
        Permissions::setPermissionGuide(guide);
    }
    // Pending events are handled while the fake is still installed; the services are cleared last,
    // so a late follow-up does not meet an empty registry or the next test's counters.
    void cleanup()
    {
        QCoreApplication::processEvents(); // follow-ups a test posted belong to that test's stand-in
        Permissions::resetForTesting();
        Platform::Services::clear();
    }

    void panes()
    {
        // Each pane becomes one line of raw value, display name and address, so a single
        // comparison covers the texts, the set of panes and their order.
        QStringList rows;
        for (const Pane pane : Permissions::allPanes())
            rows << Permissions::rawValue(pane) + QLatin1Char('|') + Permissions::displayName(pane) + QLatin1Char('|')
                        + Permissions::settingsAddress(pane);
        const QString security = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?");
        QCOMPARE(rows, (QStringList{
                           QStringLiteral("accessibility|Accessibility|") + security + QStringLiteral("Privacy_Accessibility"),
                           QStringLiteral("screenRecording|Screen recording|") + security + QStringLiteral("Privacy_ScreenCapture"),
                           QStringLiteral("automation|Automation|") + security + QStringLiteral("Privacy_Automation"),
                           QStringLiteral("translationLanguages|Language and region|x-apple.systempreferences:com.apple.Localization-Settings.extension"),
                           QStringLiteral("dictation|Keyboard and dictation|x-apple.systempreferences:com.apple.Keyboard-Settings.extension"),
                           QStringLiteral("microphone|Microphone|") + security + QStringLiteral("Privacy_Microphone"),
                           QStringLiteral("speechRecognition|Speech recognition|") + security + QStringLiteral("Privacy_SpeechRecognition"),
                           QStringLiteral("soundInput|Voice input|x-apple.systempreferences:com.apple.Sound-Settings.extension"),
                       }));
        // Raw values can be turned back into panes, and the lookup is case-sensitive:
        // "Accessibility" is a display name and finds nothing, while the raw value is
        // "accessibility".
        QCOMPARE(Permissions::paneFromRawValue(QStringLiteral("soundInput")), Pane::soundInput);
        QCOMPARE(Permissions::paneFromRawValue(QStringLiteral("Accessibility")), std::nullopt);
        // These names are passed to the reset tool in this order. Their number is the 3 in the
        // reset messages, and resetCounts() relies on the order as well.
        QCOMPARE(Permissions::resettableTCCServices(),
                 (QStringList{QStringLiteral("Accessibility"), QStringLiteral("ScreenCapture"), QStringLiteral("AppleEvents")}));
    }

    // Three texts chosen by the path alone. The rows show which test comes first when a path fits
    // more than one.
    void diagnostics_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        const QString translocated =
            QStringLiteral("Currently run directly from the temporary tarball directory, macOS does not save accessibility "
                           "authorizations. Please exit Veltora Pro first, drag Veltora Pro.app to the \"Applications\" "
                           "folder and then reopen it from \"Applications\".");
        const QString elsewhere =
            QStringLiteral("The current running location is not in \"Application\" (%1), and the system may not match the "
                           "accessibility permissions you checked in the system settings. Please move to \"Applications\" and "
                           "restart; if you are already in \"Applications\" and turn on the switch, please click \"One-click "
                           "Repair Permissions\" below and restart the App.");
        const QString notGranted =
            QStringLiteral("The current version of Veltora Pro has not been granted Accessibility permissions. If you see that "
                           "the switch is turned on in the system settings, it is usually because the old authorization record "
                           "has expired after the overwrite update or the app has not been restarted - click \"One-click "
                           "Repair Permissions\" below to reset the old record and re-check it, then click \"Restart app\" to "
                           "restore it.");
        // The path also begins with /Applications, so this row fails if the location is tested
        // before translocation.
        QTest::newRow("translocated, whatever else")
            << QStringLiteral("/Applications/x/AppTranslocation/ABC/d/Veltora Pro.app") << translocated;
        // A bundle outside the Applications folder gets the text about its location, with its own
        // path filled in.
        QTest::newRow("downloads") << QStringLiteral("/Users/me/Downloads/Veltora Pro.app")
                                   << elsewhere.arg(QLatin1String("/Users/me/Downloads/Veltora Pro.app"));
        QTest::newRow("applications") << QStringLiteral("/Applications/Veltora Pro.app") << notGranted;
        // This path is outside Applications too, but .APP is not taken as a bundle suffix, so the
        // advice to move the app is not given.
        QTest::newRow("suffix is case-sensitive") << QStringLiteral("/home/me/Veltora Pro.APP") << notGranted;
        QTest::newRow("an installed executable") << QStringLiteral("/usr/bin/veltora-pro") << notGranted;
    }
    void diagnostics()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QCOMPARE(Permissions::accessibilityDiagnosticMessage(path), message);
    }

    // Follows a report from the status entry to the capsule and the system prompt, first without
    // an entry of its own and then with a token for one that is already running.
    void reportMissingAccessibilityFailsAStatusEntry()
    {
        QuickActionStatus& status = QuickActionStatus::shared();
        AppState& state = AppState::shared();
        auto capsule = std::make_shared<RecordingCapsule>();
        state.seams().capsule = capsule;
        // Starts collapsed, so finding the capsule expanded afterwards can be put down to the
        // report.
        state.setCapsuleExpanded(false);
        Permissions::environment().bundlePath = QStringLiteral("/opt/veltora/veltora-pro");
        const QString diagnostic = Permissions::accessibilityDiagnosticMessage(QStringLiteral("/opt/veltora/veltora-pro"));

        // Without a token the report creates the entry itself, under the given title, and fails it
        // with the diagnostic for the current bundle path.
        Permissions::reportMissingAccessibility(QStringLiteral("Selection toolbar"));
        QCOMPARE(status.phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(status.title(), QStringLiteral("Selection toolbar"));
        QCOMPARE(status.detail(), diagnostic);
        QCOMPARE(status.result(), QString());
        QVERIFY(state.capsuleExpanded());
        QCOMPARE(capsule->syncs, 1);
        QCOMPARE(m_privacy->accessibilityPrompts, 1);

        // A second report in the same process fails the entry it is given, without a new one and
        // without asking the system again.
        const QUuid token = status.begin(QStringLiteral("Composer"), QStringLiteral("Reading…"));
        // Collapsed again, because the second report must expand the capsule anew and not merely
        // find it open.
        state.setCapsuleExpanded(false);
        // With a token the title argument is unused: the entry keeps "Composer". The capsule is
        // synchronised a second time, while the prompt count stays at 1.
        Permissions::reportMissingAccessibility(QStringLiteral("ignored title"), token);
        QCOMPARE(status.phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(status.title(), QStringLiteral("Composer"));
        QCOMPARE(status.detail(), diagnostic);
        QVERIFY(state.capsuleExpanded());
        QCOMPARE(capsule->syncs, 2);
        QCOMPARE(m_privacy->accessibilityPrompts, 1);
        // AppState is shared by the whole process, so the recording capsule is taken out again and
        // later tests do not report to it.
        state.seams().capsule.reset();
    }

    // Rows for choosing between the guide and the settings pane. The guide is expected in just one
    // of them: the Accessibility pane, not yet granted, for a bundle that is not translocated.
    // Each other row changes one of these conditions and expects the pane.
    void authorizationSettings_data()
    {
        QTest::addColumn<QString>("bundlePath");
        QTest::addColumn<Pane>("pane");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("expected"); // a guide call, or "open" for the pane itself
        const QString bundle = QStringLiteral("/Users/me/Applications/Veltora Pro.app");
        QTest::newRow("missing, bundle") << bundle << Pane::accessibility << false
                                         << QStringLiteral("guide accessibility ") + bundle;
        QTest::newRow("granted") << bundle << Pane::accessibility << true << QStringLiteral("open");
        QTest::newRow("translocated") << QStringLiteral("/private/var/AppTranslocation/X/d/Veltora Pro.app") << Pane::accessibility
                                      << false << QStringLiteral("open");
        QTest::newRow("an executable, not a bundle") << QStringLiteral("/usr/bin/veltora-pro") << Pane::accessibility << false
                                                     << QStringLiteral("open");
        QTest::newRow("microphone") << bundle << Pane::microphone << false << QStringLiteral("open");
    }
    // Sets the path and the grant, opens the settings and checks that exactly one of the two
    // routes was taken.
    void authorizationSettings()
    {
        QFETCH(QString, bundlePath);
        QFETCH(Pane, pane);
        QFETCH(bool, trusted);
        QFETCH(QString, expected);
        Permissions::environment().bundlePath = bundlePath;
        m_privacy->accessibilityTrusted = trusted;
        Permissions::openAuthorizationSettings(pane);
        // On the direct route the guide is hidden, in case one is still showing, and the pane's
        // address is opened once.
        if (expected == QLatin1String("open")) {
            QCOMPARE(m_calls, QStringList{QStringLiteral("hide guide")});
            QCOMPARE(m_privacy->openedAddresses, QList<QUrl>{QUrl(Permissions::settingsAddress(pane))});
        } else {
            // On the guide route the guide receives the pane and the bundle path, and no address
            // is opened by this call.
            QCOMPARE(m_calls, QStringList{expected});
            QVERIFY(m_privacy->openedAddresses.isEmpty());
        }
        // Opening the settings must not raise the system's own prompt as well, whichever route was
        // taken.
        QCOMPARE(m_privacy->accessibilityPrompts, 0);
    }

    // The completion must run whether or not the system could open the address, since a caller
    // waiting for it would otherwise hang on a failure.
    void openSettingsCompletesOnTheMainThreadEitherWay()
    {
        for (const bool opens : {true, false}) {
            m_privacy->opens = opens;
            bool completed = false;
            Permissions::openSettings(Pane::automation, [&completed] { completed = true; });
            // No event has been processed since the call, so a completion that is already set here
            // must have run inside it.
            QVERIFY2(!completed, "the completion runs later, never inside the call");
            // Runs the event loop until the posted completion arrives or the macro's time limit
            // passes.
            QTRY_VERIFY(completed);
        }
        // Both attempts count, including the one the fake was told to refuse.
        QCOMPARE(m_privacy->openedAddresses.size(), 2);
    }

    // Uses the real Linux implementation in place of the fake from init(). There is no pane to
    // open there, but the completion is still delivered and screen capture counts as granted.
    void linuxSettingsOpenNothingButStillComplete()
    {
        Platform::Services::install<Platform::PrivacyAccess>(std::make_shared<Platform::LinuxPrivacyAccess>());
        bool completed = false;
        Permissions::openSettings(Pane::accessibility, [&completed] { completed = true; });
        QTRY_VERIFY(completed);
        QVERIFY(Platform::Services::require<Platform::PrivacyAccess>().screenCaptureGranted());
    }

    // Runs the reset against four tools in turn: one that succeeds, one that refuses a service,
    // one that cannot be started and one that hangs. The number in the message is how many
    // services ended with success.
    void resetCounts()
    {
        QVERIFY(m_dir.isValid());
        const QString log = m_dir.filePath(QStringLiteral("calls"));

        // The script appends its arguments to the log and also writes to both output streams. That
        // noise must not change the result, which depends on the exit status.
        Permissions::environment().resetTool = tool(QByteArray("echo \"$@\" >> '" + log.toUtf8() + "'; echo noise; echo err >&2; exit 0").constData());
        QCOMPARE(Permissions::resetStaleTCCPermissions(), allResetMessage);
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        // The tool runs once per service, in the order of resettableTCCServices(), with "reset",
        // the service and the bundle identifier as separate arguments.
        QCOMPARE(calls.readAll(), QByteArray("reset Accessibility com.brannic.VeltoraPro\n"
                                             "reset ScreenCapture com.brannic.VeltoraPro\n"
                                             "reset AppleEvents com.brannic.VeltoraPro\n"));

        // The tool fails for ScreenCapture alone. The services after it are still tried, so the
        // count is 2 and not 1.
        Permissions::environment().resetTool = tool("[ \"$2\" = ScreenCapture ] && exit 1; exit 0");
        QCOMPARE(Permissions::resetStaleTCCPermissions(), partialResetMessage(2));
        // Covers both runs above: neither success nor an ordinary non-zero exit writes to the log.
        // Warnings are kept for a tool that does not start.
        QVERIFY(LogCapture::take().isEmpty());

        // A tool that cannot be started: each service is warned about by name.
        Permissions::environment().resetTool = m_dir.filePath(QStringLiteral("missing-tool"));
        QCOMPARE(Permissions::resetStaleTCCPermissions(), partialResetMessage(0));
        const QStringList warnings = LogCapture::takeMessages();
        QCOMPARE(warnings.size(), 3);
        // Index 1 is the second service, ScreenCapture. Only the start of the text is compared,
        // because the reason after the colon comes from the system.
        QVERIFY2(warnings.at(1).startsWith(QLatin1String("tccutil reset ScreenCapture failed: ")), qPrintable(warnings.at(1)));

        // One that runs past the time limit is stopped and counts as failed.
        Permissions::environment().resetTool = tool("[ \"$2\" = AppleEvents ] && exec sleep 30; exit 0");
        // Far below the 30 seconds the script would sleep for AppleEvents. The script uses exec,
        // so sleep replaces the shell and stopping the process leaves no child behind. The other
        // two services finish normally, which gives 2 of 3.
        Permissions::environment().resetTimeout = std::chrono::milliseconds(300);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Permissions::resetStaleTCCPermissions(), partialResetMessage(2));
        // A generous bound for slow machines that still tells a stopped tool from one that was
        // waited for.
        QVERIFY(clock.elapsed() < 5000);
    }

    // Without a bundle identifier there is nothing to name to the tool, so the reset returns its
    // own text. The tool path leads nowhere on purpose: any attempt to start it would log a
    // warning, and the log must be empty.
    void resetWithoutIdentifierRunsNothing()
    {
        Permissions::environment().bundleIdentifier = std::nullopt;
        Permissions::environment().resetTool = m_dir.filePath(QStringLiteral("missing-tool"));
        QCOMPARE(Permissions::resetStaleTCCPermissions(),
                 QStringLiteral("Cannot reset permissions because the running app has no Bundle ID."));
        QVERIFY(LogCapture::take().isEmpty());
        // Gives posted follow-ups a chance to run, so the check below shows that none was queued
        // and not merely that none had run yet.
        QTest::qWait(0);
        QVERIFY(m_privacy->openedAddresses.isEmpty());
    }

    // A finished reset leaves the app without its grants, so the follow-up asks for Accessibility
    // and screen capture again and opens the Accessibility pane. These steps need the event loop.
    void resetPromptsAgainAndOpensAccessibilityAfterwards()
    {
        Permissions::environment().resetTool = tool("exit 0");
        Permissions::resetStaleTCCPermissions();
        QCOMPARE(m_privacy->accessibilityPrompts, 0); // posted to the main queue, not done inside the call
        // Processes events until the follow-up has opened the pane; the counts below are read
        // after that.
        QTRY_COMPARE(m_privacy->openedAddresses, QList<QUrl>{QUrl(Permissions::settingsAddress(Pane::accessibility))});
        QCOMPARE(m_privacy->accessibilityPrompts, 1);
        QCOMPARE(m_privacy->screenCaptureRequests, 1);
    }

    // Where Accessibility is a switch of the desktop, the repair turns it on and the texts say
    // so; nothing speaks of records, bundles or a settings pane.
    void desktopSwitchRepairAndDiagnostics()
    {
        // Changes the kind of grant the fake reports. The same calls that reset records in the
        // tests above now go to the desktop's switch.
        m_privacy->grant = Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;
        // The script creates this file as soon as it runs, so its absence later proves that the
        // tool was not started.
        const QString log = m_dir.filePath(QStringLiteral("switch-calls"));
        Permissions::environment().resetTool = tool(QByteArray("echo \"$@\" >> '" + log.toUtf8() + "'").constData());
        // It names the repair button by its own title, and the restart it asks for is the other
        // applications', never this one's.
        const QString diagnostic = QStringLiteral(
            "Veltora Pro cannot read other applications while the desktop's accessibility bus is off, so it does not "
            "see what you select or type there. Click \"Repair permissions with one click\" below to turn it on; "
            "applications opened before that must be restarted before they can be read.");
        // These three kinds of path each have their own meaning when grants are kept as records.
        // With a desktop switch the path plays no part and the text is the same for all of them.
        for (const char* path : {"/usr/bin/veltora-pro", "/Users/me/Downloads/Veltora Pro.app",
                                 "/x/AppTranslocation/Veltora Pro.app"})
            QCOMPARE(Permissions::accessibilityDiagnosticMessage(QString::fromUtf8(path)), diagnostic);

        QCOMPARE(Permissions::resetStaleTCCPermissions(),
                 QStringLiteral("The desktop's accessibility bus is on. Applications that were already open must be "
                                "restarted before Veltora Pro can read their text."));
        // The switch was asked for once, and the fake then reports Accessibility as granted.
        QCOMPARE(m_privacy->enableRequests, 1);
        QVERIFY(m_privacy->accessibilityTrusted);
        QVERIFY2(!QFile::exists(log), "no record tool runs");
        // Lets posted work run first, so that the two checks below also cover the prompt and the
        // pane that follow a reset of records.
        QTest::qWait(0);
        QVERIFY(m_privacy->openedAddresses.isEmpty());
        QCOMPARE(m_privacy->accessibilityPrompts, 0);

        // The successful repair left the grant on, so it is taken back before the failing case.
        // The log is cleared as well, so the single message expected below belongs to this
        // attempt.
        m_privacy->accessibilityTrusted = false;
        m_privacy->enableSucceeds = false;
        LogCapture::clear();
        QCOMPARE(Permissions::resetStaleTCCPermissions(),
                 QStringLiteral("The desktop's accessibility bus could not be turned on. Make sure the at-spi2-core "
                                "package is installed and Veltora Pro runs inside your desktop session, then try again."));
        QCOMPARE(LogCapture::takeMessages(), QStringList{QStringLiteral("turning the accessibility bus on failed")});
    }

    // After the switch is on, the note names the running applications with windows that have not
    // joined the bus; this process, helpers without windows and unnamed windows are left out.
    void restartNoteNamesApplicationsOffTheBus()
    {
        // A fake workspace supplies the running applications and a fake accessibility service says
        // which of them are on the bus. The note is worked out from the two together.
        auto workspace = std::make_shared<Platform::FakeWorkspace>();
        auto accessibility = std::make_shared<Platform::FakeAccessibility>();
        Platform::Services::install<Platform::Workspace>(workspace);
        Platform::Services::install<Platform::Accessibility>(accessibility);
        // Builds a running application with the given process id. A null name leaves localizedName
        // unset, and the policy defaults to regular, the kind the note is about.
        const auto app = [](qint64 pid, const char* name, Platform::ActivationPolicy policy = Platform::ActivationPolicy::regular) {
            Platform::RunningApplication running;
            running.processIdentifier = pid;
            if (name)
                running.localizedName = QString::fromUtf8(name);
            running.activationPolicy = policy;
            return running;
        };
        workspace->addRunning(app(101, "Mousepad"));
        workspace->addRunning(app(102, "Firefox ESR"));
        workspace->addRunning(app(103, "Chromium"));
        workspace->addRunning(app(104, "Mousepad")); // a second instance is named once
        workspace->addRunning(app(105, "tray helper", Platform::ActivationPolicy::accessory));
        // Carries this process's own id, so it must be left out although it is a regular
        // application and not on the bus.
        workspace->addRunning(app(QCoreApplication::applicationPid(), "Veltora Pro"));
        // Process id 0 means no process is known, so there is nothing to restart and the entry is
        // skipped despite its name.
        workspace->addRunning(app(0, "window without a process"));
        // Gives process 103 an accessible element, which marks it as already on the bus and keeps
        // it out of the list.
        accessibility->setApplication(103, accessibility->add());

        m_privacy->grant = Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;
        // With the switch off nothing can be on the bus, and naming each application then would
        // mislead. Both calls return empty although several applications are running.
        m_privacy->accessibilityTrusted = false;
        QVERIFY(Permissions::applicationsOffAccessibilityBus().isEmpty());
        QVERIFY2(Permissions::restartApplicationsNote().isEmpty(), "nothing to restart while the switch is off");

        m_privacy->accessibilityTrusted = true;
        // Of seven entries two names remain: 103 is on the bus, 105 is an accessory, the own
        // process and id 0 are skipped, and 101 and 104 share one name. The result does not follow
        // the order of addition, since 101 was added before 102.
        QCOMPARE(Permissions::applicationsOffAccessibilityBus(),
                 (QStringList{QStringLiteral("Firefox ESR"), QStringLiteral("Mousepad")}));
        QCOMPARE(Permissions::restartApplicationsNote(),
                 QStringLiteral("The accessibility bus is on. Applications that were already open and are not on it "
                                "yet must be restarted to be read: Firefox ESR, Mousepad."));

        // Both processes with the shared name have to join, because either one still off the bus
        // would keep the name in the list.
        accessibility->setApplication(101, accessibility->add());
        accessibility->setApplication(104, accessibility->add());
        accessibility->setApplication(102, accessibility->add());
        // With no application left to name, the note does not disappear but changes to a general
        // sentence without a list.
        QCOMPARE(Permissions::restartApplicationsNote(),
                 QStringLiteral("The accessibility bus is on. Applications that were already open and still show "
                                "nothing must be restarted to be read."));

        // The grant is still on, so it is the kind of grant alone that empties the note here.
        m_privacy->grant = Platform::PrivacyAccess::AccessibilityGrant::systemRecord;
        QVERIFY2(Permissions::restartApplicationsNote().isEmpty(), "records need no restart of other applications");
    }

    // Requests automation by running a harmless script. No value means success; otherwise the
    // result is the error text to show. The coroutine is driven to its end by awaitTask.
    void requestAutomation()
    {
        auto host = std::make_shared<Platform::FakeScriptHost>();
        Platform::Services::install<Platform::ScriptHost>(host);
        host->enqueue(Platform::FakeScriptHost::text(QStringLiteral("xterm")));
        QCOMPARE(TestSupport::awaitTask(Permissions::requestAutomation()), std::nullopt);
        // Exactly one script was run, and it reads the name of the frontmost process, which is
        // enough to need the permission and changes nothing.
        QCOMPARE(host->sources,
                 QStringList{QStringLiteral("tell application \"System Events\" to get name of first process whose frontmost is true")});
        // The host's error number and message both reach the text, so -1743 with its reason can be
        // read in the result.
        host->enqueue(Platform::FakeScriptHost::failure(-1743, QStringLiteral("Not authorized to send Apple events to System Events.")));
        QCOMPARE(TestSupport::awaitTask(Permissions::requestAutomation()),
                 QStringLiteral("Browser script failed (-1743): Not authorized to send Apple events to System Events."));
        // Replaces the fake with the real Linux host, which has no AppleScript to run. The request
        // then ends with an ordinary error text, not a crash or an endless wait.
        Platform::Services::install<Platform::ScriptHost>(std::make_shared<Platform::LinuxScriptHost>());
        QCOMPARE(TestSupport::awaitTask(Permissions::requestAutomation()),
                 QStringLiteral("Browser script failed (-1): Unable to compile script"));
    }
};

// Runs without a GUI, but with the QCoreApplication whose event loop delivers the posted
// completions and follow-ups tested above.
QTEST_GUILESS_MAIN(TestPermissions)
#include "tst_Permissions.moc"
