// The Permissions & About tab offscreen: the permissions of a stand-in privacy service, the
// running applications of a stand-in workspace, the scripts of the Linux script host, a manual
// clock for the refresh, and a self-test and repair the test holds and releases.
#include "App/Account/AccountSessionStore.h"
#include "App/Account/CommunityEditionImport.h"
#include "App/BuildInfo.h"
#include "App/Permissions.h"
#include "Platform/Fakes/FakeAccessibility.h"
#include "Platform/Fakes/FakeBrowserBridge.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScriptHost.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/PermissionsTab.h"
#include "UI/Settings/SettingsPane.h"
#include "Util/Localization.h"

#include "SettingsFixture.h"

#include <QCoroTimer>
#include <QSemaphore>
#include <QTest>

using Pane = Permissions::SettingsPane;

namespace {

// Drives the permissions tab through services whose answers the tests set, and through a clock
// that moves only when told. A test arranges the services, builds the tab, changes an answer,
// advances the clock by a tick and reads the rows again by object name. The services are shared
// pointers held by the fixture as well, so a change made by the test is what the tab finds at its
// next reading. Slow work, the self-test and the repair, is passed in as functions that a test can
// hold open to look at the busy state.
BuildInfo bundle(const QString& version, const QString& build, const QString& path)
{
    // Starts from the built-in values, so fields not set here keep them. The tests hand the result
    // to a BuildInfo::Override declared before the tab, which is therefore destroyed after the
    // tab.
    BuildInfo info = BuildInfo::builtIn();
    info.shortVersion = version;
    info.buildVersion = build;
    info.bundlePath = path;
    return info;
}

} // namespace

// The init slot replaces the services and the clock before each test, so a test must build its tab
// from makeTab after it has arranged them and must not keep one for the next test.
class tst_PermissionsTab : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakePrivacyAccess> m_privacy;
    std::shared_ptr<Platform::FakeWorkspace> m_workspace;
    // Time for the tab passes only through advance(), which makes the refresh exact: one step of
    // PermissionsTab::tickMs is one reading.
    std::shared_ptr<ManualUiClock> m_clock;

    // Returns a tab that is already shown and laid out, since the refresh runs only while it
    // shows. The clock is always the fixture's, even if the caller set another; the two functions
    // are filled in only where the caller left them empty, so a test names just the one it cares
    // about.
    std::unique_ptr<PermissionsTab> makeTab(PermissionsTab::Seams seams = {})
    {
        seams.clock = m_clock;
        // By default the self-test ends at once with no lines, which emptySelfTestShowsNoBox
        // relies on.
        if (!seams.runSelfTest)
            seams.runSelfTest = []() -> QCoro::Task<QList<SelfTest::Line>> { co_return QList<SelfTest::Line>(); };
        if (!seams.resetPermissions)
            seams.resetPermissions = [] { return QStringLiteral("repaired"); };
        auto tab = std::make_unique<PermissionsTab>(AccountSessionStore::shared(), std::move(seams));
        tab->resize(760, 900);
        tab->show();
        SettingsFixture::settle();
        return tab;
    }

    // The rows carry the display name as object name, so the lookup asks the same function for it.
    // The result is null when there is no such row, and the callers use it unchecked.
    static QWidget* row(PermissionsTab& tab, Pane pane)
    {
        return tab.permissionRows()->findChild<QWidget*>(Permissions::displayName(pane));
    }

    // The symbol's name is readable as its accessible name: checkmark.circle.fill for a granted
    // permission, xmark.circle.fill for a missing one and minus.circle where there is nothing to
    // grant.
    static QString state(PermissionsTab& tab, Pane pane)
    {
        return row(tab, pane)->findChild<QWidget*>(QStringLiteral("state"))->accessibleName();
    }

    // Without a type argument the name alone decides; with one, a widget of that name but of
    // another class gives null.
    template <typename T = QWidget>
    static T* inRows(PermissionsTab& tab, const char* name)
    {
        return tab.permissionRows()->findChild<T*>(QString::fromLatin1(name));
    }

    // Visibility is asked relative to the tab, so it does not depend on the tab's own window being
    // shown. A widget that does not exist counts as not shown, so a negated check passes for both
    // a hidden and an absent one.
    static bool shown(PermissionsTab& tab, const char* name)
    {
        QWidget* widget = inRows(tab, name);
        return widget && widget->isVisibleTo(&tab);
    }

    // Lists a running application under the bundle identifier the banner looks for. The tests call
    // it before makeTab, so that the tab's first reading already finds it.
    void communityRuns()
    {
        Platform::RunningApplication app;
        app.processIdentifier = 5150;
        app.bundleIdentifier = CommunityEditionImport::communityBundleID;
        m_workspace->addRunning(app);
    }

private Q_SLOTS:
    void init()
    {
        SettingsFixture::reset();
        // The checks compare English texts, so the language is fixed before a tab is built.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        // Fresh objects for each test keep a grant or a running application set in one from
        // reaching the next.
        m_privacy = std::make_shared<Platform::FakePrivacyAccess>();
        // The common starting point: accessibility is a desktop switch that is off, and screen
        // capture is allowed. The accessibility row therefore starts with a cross and its repair
        // button, the screen recording row with a check mark.
        m_privacy->grant = Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;
        m_privacy->accessibilityTrusted = false;
        m_privacy->screenCapture = true;
        Platform::Services::install<Platform::PrivacyAccess>(m_privacy);
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::Workspace>(m_workspace);
        Platform::Services::install<Platform::BrowserBridge>(std::make_shared<Platform::FakeBrowserBridge>());
        Platform::Services::install<Platform::ScriptHost>(std::make_shared<Platform::LinuxScriptHost>());
        m_clock = std::make_shared<ManualUiClock>();
    }

    // On this desktop Automation is no permission at all, and Accessibility and screen capture
    // have no settings page: no row offers a button that opens nothing, and each says why.
    void rowsSayWhatHoldsOnThisDesktop()
    {
        auto tab = makeTab();
        QCOMPARE(state(*tab, Pane::automation), QStringLiteral("minus.circle"));
        for (const Pane pane : {Pane::automation, Pane::accessibility, Pane::screenRecording})
            QVERIFY(!row(*tab, pane)->findChild<VeltoButton*>(QStringLiteral("openSettingsButton"))->isVisibleTo(tab.get()));
        // Joins the texts of all labels in the row, so a phrase is found whichever label holds it.
        // The labels are read anew at each call, which lets the same lambda serve before and after
        // a refresh.
        const auto details = [&](Pane pane) {
            QStringList texts;
            for (const VeltoText* text : row(*tab, pane)->findChildren<VeltoText*>())
                texts << text->text();
            return texts.join(QLatin1Char('\n'));
        };
        QVERIFY(details(Pane::automation).contains(QStringLiteral("asks for no permission")));
        // The repair sits in the accessibility row itself.
        QVERIFY(shown(*tab, "turnOnAccessibilityButton"));
        QCOMPARE(inRows<VeltoButton>(*tab, "turnOnAccessibilityButton")->parentWidget(), row(*tab, Pane::accessibility));
        QVERIFY(!details(Pane::accessibility).contains(QStringLiteral("below")));
        QVERIFY(details(Pane::screenRecording).contains(QStringLiteral("No permission is needed for it on X11.")));
        QVERIFY(!details(Pane::automation).contains(QStringLiteral("rejected")));

        // Once granted, the accessibility row no longer offers the repair.
        m_privacy->accessibilityTrusted = true;
        // Changing the service alone does not touch the rows; the tick makes the tab read it.
        m_clock->advance(PermissionsTab::tickMs);
        QVERIFY(!shown(*tab, "turnOnAccessibilityButton"));

        // Where the grant is a record of the system's, its settings page is offered.
        m_privacy->grant = Platform::PrivacyAccess::AccessibilityGrant::systemRecord;
        // Accessibility is still granted here, so it is the kind of grant that brings the settings
        // button, not a missing permission.
        m_clock->advance(PermissionsTab::tickMs);
        QVERIFY(row(*tab, Pane::accessibility)->findChild<VeltoButton*>(QStringLiteral("openSettingsButton"))->isVisibleTo(tab.get()));
        QVERIFY(!row(*tab, Pane::automation)->findChild<VeltoButton*>(QStringLiteral("openSettingsButton"))->isVisibleTo(tab.get()));
    }

    // A refresh updates the rows in place: the same buttons, the focused one keeping the focus.
    void refreshKeepsTheRowsAndTheFocus()
    {
        auto tab = makeTab();
        // This pointer and the button's are kept only to compare identities later: rows built anew
        // would give other addresses and lose the focus.
        QWidget* rows = tab->permissionRows();
        auto* reset = inRows<VeltoButton>(*tab, "turnOnAccessibilityButton");
        tab->activateWindow();
        // A widget has the focus in Qt's sense only in an active window, so hasFocus() would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(tab.get()));
        reset->setFocus();
        QVERIFY(reset->hasFocus());
        for (int i = 0; i < 3; ++i)
            m_clock->advance(PermissionsTab::tickMs);
        QCOMPARE(tab->permissionTick(), 3);
        QCOMPARE(tab->permissionRows(), rows);
        QCOMPARE(inRows<VeltoButton>(*tab, "turnOnAccessibilityButton"), reset);
        QVERIFY(reset->hasFocus());
    }

    // Nothing observes the permissions: the rows are read again at every tick while the tab shows.
    void grantingFlipsTheRowWithinOneTick()
    {
        auto tab = makeTab();
        QCOMPARE(state(*tab, Pane::accessibility), QStringLiteral("xmark.circle.fill"));
        QCOMPARE(state(*tab, Pane::screenRecording), QStringLiteral("checkmark.circle.fill"));
        // The desktop switch is repaired in its row: no banner about records, no restart of
        // this application.
        QVERIFY(shown(*tab, "turnOnAccessibilityButton"));
        QVERIFY(!shown(*tab, "resetBanner"));
        QVERIFY(!shown(*tab, "restartButton"));
        QVERIFY(!shown(*tab, "resetLink"));

        m_privacy->accessibilityTrusted = true;
        // Stops one millisecond short of the tick, where the old state must still show; the single
        // millisecond after it completes the tick and flips the row.
        m_clock->advance(PermissionsTab::tickMs - 1);
        QCOMPARE(state(*tab, Pane::accessibility), QStringLiteral("xmark.circle.fill"));
        m_clock->advance(1);
        QCOMPARE(tab->permissionTick(), 1);
        QCOMPARE(state(*tab, Pane::accessibility), QStringLiteral("checkmark.circle.fill"));
        QVERIFY(!shown(*tab, "turnOnAccessibilityButton"));
        QVERIFY(!shown(*tab, "resetBanner"));
        QVERIFY(!shown(*tab, "resetLink"));

        // Where the system keeps permission records, the record repair and its restart are offered.
        m_privacy->grant = Platform::PrivacyAccess::AccessibilityGrant::systemRecord;
        // The grant's kind and its state together decide what is offered. A switch that is off
        // gives the turn-on button, and one that is on gives nothing; a missing system record
        // gives the banner with its restart, and a granted one gives only the reset link.
        m_privacy->accessibilityTrusted = false;
        m_clock->advance(PermissionsTab::tickMs);
        QVERIFY(!shown(*tab, "turnOnAccessibilityButton"));
        QVERIFY(shown(*tab, "resetBanner"));
        QVERIFY(shown(*tab, "restartButton"));
        m_privacy->accessibilityTrusted = true;
        m_clock->advance(PermissionsTab::tickMs);
        QVERIFY(!shown(*tab, "resetBanner"));
        QVERIFY(shown(*tab, "resetLink"));
        m_privacy->grant = Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;

        // The refresh runs only while the tab is shown.
        QCOMPARE(tab->permissionTick(), 3);
        tab->hide();
        // Time for five ticks passes while the tab is hidden and the count stays at 3. That
        // nothing is pending shows that hiding removed the timer, not that it went on firing
        // without effect.
        m_clock->advance(5 * PermissionsTab::tickMs);
        QCOMPARE(tab->permissionTick(), 3);
        QCOMPARE(m_clock->pendingCount(), 0);
        tab->show();
        // The refresh starts again with the showing and counts on from 3 to 4.
        m_clock->advance(PermissionsTab::tickMs);
        QCOMPARE(tab->permissionTick(), 4);
    }

    void restartRelaunches()
    {
        // Called again for the relaunch counter it returns. The privacy service is installed once
        // more after it, so that the tab surely reads the object this test has changed.
        auto relaunches = SettingsFixture::reset();
        // The restart button shows only for a system record that is not granted; the second half
        // comes from init.
        m_privacy->grant = Platform::PrivacyAccess::AccessibilityGrant::systemRecord;
        Platform::Services::install<Platform::PrivacyAccess>(m_privacy);
        auto tab = makeTab();
        QTest::mouseClick(inRows<VeltoButton>(*tab, "restartButton"), Qt::LeftButton);
        QCOMPARE(relaunches->count, 1);
    }

    // A bundle is expected to warn when it is translocated or lies in Downloads, and not when it
    // lies in Applications, directly or in a folder below. A plain executable is expected to give
    // no warning, even from a Downloads folder.
    void location_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("warns");
        QTest::newRow("translocated") << "/private/var/folders/x/AppTranslocation/1234/d/Veltora Pro.app" << true;
        QTest::newRow("bundle in Downloads") << "/Users/ada/Downloads/Veltora Pro.app" << true;
        QTest::newRow("bundle in Applications") << "/Applications/Veltora Pro.app" << false;
        QTest::newRow("bundle deeper in Applications") << "/Applications/Tools/Veltora Pro.app" << false;
        QTest::newRow("no bundle") << "/home/ada/Downloads/veltora-pro" << false;
        QTest::newRow("this executable") << QCoreApplication::applicationFilePath() << false;
    }

    void location()
    {
        QFETCH(QString, path);
        QFETCH(bool, warns);
        QCOMPARE(PermissionsTab::locationWarns(path), warns);
        BuildInfo::Override info(bundle(QStringLiteral("2.0"), QStringLiteral("7"), path));
        auto tab = makeTab();
        // Without a reason to warn the widget must be absent and not just hidden, hence the
        // comparison with null.
        QCOMPARE(inRows(*tab, "locationWarning") != nullptr, warns);
        if (warns)
            QVERIFY(inRows<VeltoInlineBanner>(*tab, "locationWarning")->message().contains(path));
    }

    // Holds the repair open on a semaphore to look at the busy state in between. The click can
    // return while the repair waits only if the tab runs it on another thread; on this one,
    // acquire() would block for good, since the release comes later from here.
    void reset()
    {
        // The repair uses it by reference, so it is declared before the tab and outlives it.
        QSemaphore proceed;
        PermissionsTab::Seams seams;
        seams.resetPermissions = [&proceed] {
            proceed.acquire();
            return QStringLiteral("The desktop's accessibility bus is on.");
        };
        auto tab = makeTab(seams);
        QWidget* rowsBefore = tab->permissionRows();
        const auto detail = [&] {
            QStringList texts;
            for (const VeltoText* text : row(*tab, Pane::accessibility)->findChildren<VeltoText*>())
                texts << text->text();
            return texts.join(QLatin1Char('\n'));
        };
        auto* button = inRows<VeltoButton>(*tab, "turnOnAccessibilityButton");
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(tab->resettingPermissions());
        QVERIFY(detail().contains(QStringLiteral("Turning on the desktop's accessibility...")));
        QCOMPARE(button->text(), QStringLiteral("Resetting..."));
        QVERIFY(!button->isEnabled());
        // Taken while the repair is held. The clock does not move before the next comparison, so
        // the one added tick can come only from the end of the repair.
        const int tick = tab->permissionTick();

        // Must come before the release: the tab reads the permissions as soon as the repair ends,
        // and a grant set later would show only after another tick.
        m_privacy->accessibilityTrusted = true;
        proceed.release();
        QTRY_VERIFY(!tab->resettingPermissions());
        QCOMPARE(tab->resetStatus(), std::optional<QString>(QStringLiteral("The desktop's accessibility bus is on.")));
        // Read again at once, without waiting for the tick, in the same rows; the row says that
        // what was open must restart, and names what is still off the bus.
        QCOMPARE(tab->permissionTick(), tick + 1);
        QCOMPARE(tab->permissionRows(), rowsBefore);
        QCOMPARE(state(*tab, Pane::accessibility), QStringLiteral("checkmark.circle.fill"));
        QVERIFY(!button->isVisibleTo(tab.get()));
        QVERIFY2(detail().contains(QStringLiteral("still show nothing must be restarted")), qPrintable(detail()));

        Platform::RunningApplication editor;
        editor.processIdentifier = 4242;
        editor.localizedName = QStringLiteral("Mousepad");
        m_workspace->addRunning(editor);
        // This service knows no application with process 4242 yet, so the running editor counts as
        // one that cannot be read, and the row names it after the next tick.
        auto accessibility = std::make_shared<Platform::FakeAccessibility>();
        Platform::Services::install<Platform::Accessibility>(accessibility);
        m_clock->advance(PermissionsTab::tickMs);
        QVERIFY2(detail().contains(QStringLiteral("must be restarted to be read: Mousepad.")), qPrintable(detail()));
        // With an element for process 4242 the editor can be read, and its name leaves the row at
        // the next tick.
        accessibility->setApplication(4242, accessibility->add());
        m_clock->advance(PermissionsTab::tickMs);
        QVERIFY(!detail().contains(QStringLiteral("Mousepad")));
        QVERIFY(!shown(*tab, "resetStatus"));
    }

    // The repair the tab runs by default turns the desktop's accessibility switch on.
    void resetTurnsAccessibilityOn()
    {
        // Built without makeTab, which would fill the empty repair with its own. The two empty
        // functions leave the tab to its defaults, and only the clock is given.
        auto tab = std::make_unique<PermissionsTab>(AccountSessionStore::shared(), PermissionsTab::Seams{{}, {}, m_clock});
        tab->show();
        tab->resetOldPermissions();
        QTRY_VERIFY(!tab->resettingPermissions());
        // Exactly one request reaches the service. The check mark below appears without any
        // advance of the clock, from the reading at the end of the repair.
        QCOMPARE(m_privacy->enableRequests, 1);
        QVERIFY(tab->resetStatus()->contains(QStringLiteral("accessibility bus is on")));
        QCOMPARE(state(*tab, Pane::accessibility), QStringLiteral("checkmark.circle.fill"));
    }

    void selfTest()
    {
        // Shared between the test and the coroutine, so clearing it here ends the wait there.
        auto pending = std::make_shared<bool>(true);
        PermissionsTab::Seams seams;
        seams.runSelfTest = [pending]() -> QCoro::Task<QList<SelfTest::Line>> {
            // Sleeps in steps of 5 ms and gives control back to the event loop each time. The test
            // therefore goes on running on the same thread while the self-test counts as busy,
            // which a blocking wait would prevent.
            while (*pending)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            co_return QList<SelfTest::Line>{
                {QUuid::createUuid(), QStringLiteral("Chunker"), true, QStringLiteral("3 lines")},
                {QUuid::createUuid(), QStringLiteral("Offline translation"), false,
                 QStringLiteral("No language pack is installed for this pair.")},
            };
        };
        auto tab = makeTab(seams);
        QVERIFY(!tab->reportBox());
        QTest::mouseClick(tab->selfTestButton(), Qt::LeftButton);
        QVERIFY(tab->testing());
        QCOMPARE(tab->selfTestButton()->text(), QStringLiteral("Running…"));
        QVERIFY(!tab->selfTestButton()->isEnabled());
        // The box is missing before the first run and during it; it appears only with the finished
        // lines.
        QVERIFY(!tab->reportBox());

        *pending = false;
        QTRY_VERIFY(!tab->testing());
        QCOMPARE(tab->selfTestButton()->text(), QStringLiteral("Run self-test"));
        QVERIFY(tab->selfTestButton()->isEnabled());
        QVERIFY(tab->reportBox());
        QWidget* passed = tab->reportBox()->findChild<QWidget*>(QStringLiteral("Chunker"));
        QWidget* failed = tab->reportBox()->findChild<QWidget*>(QStringLiteral("Offline translation"));
        QCOMPARE(passed->findChild<QWidget*>(QStringLiteral("state"))->property("tone").toString(), QStringLiteral("success"));
        // A failed check is a warning, not a danger.
        QWidget* failedSymbol = failed->findChild<QWidget*>(QStringLiteral("state"));
        QCOMPARE(failedSymbol->accessibleName(), QStringLiteral("xmark.circle.fill"));
        QCOMPARE(failedSymbol->property("tone").toString(), QStringLiteral("warning"));
    }

    // A run that ends without lines leaves reportBox() null, so its callers must be ready for that
    // after a finished run too.
    void emptySelfTestShowsNoBox()
    {
        auto tab = makeTab();
        tab->runSelfTest();
        QTRY_VERIFY(!tab->testing());
        QVERIFY(!tab->reportBox());
    }

    void versionAndBuild_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("shownVersion");
        QTest::addColumn<QString>("shownBuild");
        QTest::newRow("named") << "2.3.1" << "418" << "2.3.1" << "418";
        // Empty values fall back to version 1.0 and build 1, so the tab does not show a blank.
        QTest::newRow("missing") << "" << "" << "1.0" << "1";
    }

    void versionAndBuild()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, shownVersion);
        QFETCH(QString, shownBuild);
        BuildInfo::Override info(bundle(version, build, QStringLiteral("/usr/bin/veltora-pro")));
        auto tab = makeTab();
        QCOMPARE(tab->versionText()->text(), shownVersion);
        QCOMPARE(tab->buildText()->text(), shownBuild);
    }

    void communityBanner()
    {
        auto quiet = makeTab();
        QVERIFY(!quiet->communityBanner());
        // The first tab goes before the application appears, so the second one's banner comes from
        // its first reading and not from a refresh.
        quiet.reset();

        communityRuns();
        auto tab = makeTab();
        QVERIFY(tab->communityBanner());
        QVERIFY(tab->communityBanner()->isVisible());
        QCOMPARE(tab->communityBanner()->tone(), VeltoInlineBanner::Tone::Info);

        const auto running = m_workspace->runningApplications(CommunityEditionImport::communityBundleID);
        m_workspace->terminate(running.first());
        // The banner follows the list of running applications at the tick, as the rows do; ending
        // the application does not remove it by itself.
        m_clock->advance(PermissionsTab::tickMs);
        SettingsFixture::settle();
        QVERIFY(!tab->communityBanner());
    }

    void importButtonOpensTheSheet()
    {
        auto tab = makeTab();
        QTest::mouseClick(tab->importButton(), Qt::LeftButton);
        QVERIFY(tab->communityImportSheet());
        QVERIFY(tab->communityImportSheet()->isVisible());
        // Window modal: the sheet blocks the window it belongs to, not the whole application.
        QCOMPARE(tab->communityImportSheet()->windowModality(), Qt::WindowModal);
        tab->communityImportSheet()->maybeLaterButton()->click();
        SettingsFixture::settle();
        // Closing must clear the tab's pointer, not just hide the sheet.
        QVERIFY(!tab->communityImportSheet());
    }

    void longPathStaysOnOneLine()
    {
        // Gives a path of 5 + 20 × 22 + 11 = 456 characters, far more than fits in the 760 pixels
        // of the tab.
        const QString path = QStringLiteral("/opt/") + QStringLiteral("very-long-folder-name/").repeated(20)
                             + QStringLiteral("veltora-pro");
        BuildInfo::Override info(bundle(QStringLiteral("1.2"), QStringLiteral("3"), path));
        auto tab = makeTab();
        VeltoText* shown = tab->pathText();
        QCOMPARE(shown->text(), path);
        QVERIFY(!shown->wrapping());
        QCOMPARE(shown->elideMode(), Qt::ElideMiddle);
        // Keeps the check below from passing with a label squeezed to almost nothing.
        QVERIFY(shown->width() > 100);
        QVERIFY(shown->mapTo(tab.get(), QPoint(shown->width(), 0)).x() <= tab->width());
        // The height of a single letter in the same style is the height of one line, so an equal
        // height proves that the path did not wrap.
        QCOMPARE(shown->height(), VeltoText(QStringLiteral("x"), VeltoTypography::Role::MonoCaption,
                                            VeltoTheme::textSecondary()).sizeHint().height());
    }

    void inTheSettingsPane()
    {
        SettingsPane pane(AppSettings::shared(), AppState::shared());
        // The tab comes back to the caller, who owns it here; declared after the pane, it is
        // destroyed first.
        std::unique_ptr<QWidget> tab(pane.makeTab(AppState::SettingsTab::permissions));
        QVERIFY(qobject_cast<PermissionsTab*>(tab.get()));
    }

    void render()
    {
        // Brings the banner, a long path and a report with a passed and a failed check into one
        // picture.
        communityRuns();
        BuildInfo::Override info(bundle(QStringLiteral("1.2.0"), QStringLiteral("57"),
                                         QStringLiteral("/opt/") + QStringLiteral("long-folder/").repeated(12)
                                             + QStringLiteral("veltora-pro")));
        PermissionsTab::Seams seams;
        seams.runSelfTest = []() -> QCoro::Task<QList<SelfTest::Line>> {
            co_return QList<SelfTest::Line>{
                {QUuid::createUuid(), QStringLiteral("Language detection"), true, QStringLiteral("en, zh-Hans, ja")},
                {QUuid::createUuid(), QStringLiteral("Offline translation"), false,
                 QStringLiteral("No language pack is installed for this pair.")},
            };
        };
        auto tab = makeTab(seams);
        tab->runSelfTest();
        // Waits for the box and not for the end of testing(), because the picture needs the lines
        // in place.
        QTRY_VERIFY(tab->reportBox());
        tab->resize(760, 2400);
        SettingsFixture::settle();
        QVERIFY(SettingsFixture::renderBoth(tab->column(), QStringLiteral("permissions-tab")));
    }
};

QTEST_MAIN(tst_PermissionsTab)
#include "tst_PermissionsTab.moc"
