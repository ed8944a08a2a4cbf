// The accessibility repair on the test desktop, with the accessibility bus switched off at the
// start as a new user finds it: the guide's permissions step and the Permissions tab offer the
// repair in the accessibility row itself, the repair turns the real bus on, and the row then says
// that applications opened before must restart, naming the running editor that has not joined the
// bus. A selection made in that editor while the bus is off gives one notice on the status card,
// whose button repairs too.
#include "App/Account/AccountSessionStore.h"
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Permissions.h"
#include "App/QuickActionStatus.h"
#include "Platform/Accessibility.h"
#include "Platform/InputMonitor.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "UI/Capsule/CapsuleStatusCard.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Selection/SelectionAccessibilityNotice.h"
#include "UI/Settings/OnboardingView.h"
#include "UI/Settings/PermissionsTab.h"
#include "Util/Localization.h"

#include "SettingsFixture.h"
#include "support/DesktopApps.h"
#include "support/DesktopWindows.h"

#include <QProcess>
#include <QTest>

using TestSupport::runTool;

namespace {

QByteArray busCall(const QStringList& tail)
{
    QProcess p;
    p.start(QStringLiteral("dbus-send"), QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                     QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus")}
                                             + tail);
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

void setBusEnabled(bool enabled)
{
    busCall({QStringLiteral("org.freedesktop.DBus.Properties.Set"), QStringLiteral("string:org.a11y.Status"),
             QStringLiteral("string:IsEnabled"), QStringLiteral("variant:boolean:%1").arg(enabled ? "true" : "false")});
}

bool busEnabled()
{
    return busCall({QStringLiteral("org.freedesktop.DBus.Properties.Get"), QStringLiteral("string:org.a11y.Status"),
                    QStringLiteral("string:IsEnabled")})
        .contains("boolean true");
}

QString textsOf(const QWidget* widget)
{
    QStringList texts;
    for (const VeltoText* text : widget->findChildren<VeltoText*>())
        texts << text->text();
    return texts.join(QLatin1Char('\n'));
}

} // namespace

class tst_AccessibilityRepairDesktop : public QObject {
    Q_OBJECT

    TestSupport::DesktopApps m_desktop;
    bool m_busBefore = true;
    QProcess* m_editor = nullptr;
    QProcess* m_terminal = nullptr;
    QString m_terminalName;

    // With the bus off: an editor (GTK joins the bus whatever its switch says) and a terminal,
    // which has no accessibility of its own and so is never on the bus.
    void startAppsWithTheBusOff()
    {
        setBusEnabled(false);
        QTRY_VERIFY(!busEnabled());
        m_desktop.programs.stopAll();
        m_editor = m_desktop.start(QStringLiteral("mousepad"), {});
        m_terminal = m_desktop.start(QStringLiteral("xterm"), {});
        QTRY_VERIFY_WITH_TIMEOUT(!TestSupport::windowOfProcess(m_editor->processId()).isEmpty(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!TestSupport::windowOfProcess(m_terminal->processId()).isEmpty(), 15000);
        QVERIFY(!Platform::Services::require<Platform::Accessibility>().applicationElement(m_terminal->processId()));
        for (const Platform::RunningApplication& app : m_desktop.workspace->allRunningApplications()) {
            if (app.processIdentifier == m_terminal->processId())
                m_terminalName = app.localizedName.value_or(app.desktopId.value_or(QString()));
        }
        QVERIFY(!m_terminalName.isEmpty());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_busBefore = busEnabled();
        SettingsFixture::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        m_desktop.install();
    }
    void cleanupTestCase()
    {
        m_desktop.programs.stopAll();
        setBusEnabled(m_busBefore);
        Platform::Services::clear();
    }

    void theGuideRepairsInTheAccessibilityRow()
    {
        startAppsWithTheBusOff();
        OnboardingView view(AppSettings::shared(), AppState::shared(), AccountSessionStore::shared());
        view.show();
        view.setStep(2);
        SettingsFixture::settle();
        auto* button = view.findChild<VeltoButton*>(QStringLiteral("accessibilityButton"));
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("Turn on accessibility"));
        QVERIFY(!view.findChild<QWidget*>(QStringLiteral("onboardingResetCard"))->isVisibleTo(&view));
        QVERIFY(!textsOf(&view).contains(QStringLiteral("reset below")));
        QVERIFY(!textsOf(&view).contains(QStringLiteral("old version")));

        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!view.resettingPermissions(), 10000);
        QVERIFY(busEnabled());
        QVERIFY(view.accessibilityGranted());
        QCOMPARE(button->text(), QStringLiteral("Authorized"));
        auto* note = view.findChild<VeltoText*>(QStringLiteral("accessibilityNote"));
        QVERIFY(note->isVisibleTo(&view));
        // Once the applications that follow the switch have joined, the note names what is still off.
        QTest::qWait(Permissions::busSettleMs + 200);
        QVERIFY2(note->text().contains(QStringLiteral("must be restarted to be read")), qPrintable(note->text()));
        QVERIFY2(note->text().contains(m_terminalName), qPrintable(note->text()));
        QVERIFY2(!note->text().contains(QStringLiteral("Mousepad")), qPrintable(note->text()));
        view.grab().save(TestFiles::artifactPath(QStringLiteral("accessibility-repair-guide.png")));

        // Closed, the terminal is no longer named at the next test.
        TestSupport::ProgramsUnderTest::stop(m_terminal);
        m_terminal = nullptr;
        // Its window goes a moment after the process.
        QTRY_VERIFY_WITH_TIMEOUT((view.testPermissions(), !note->text().contains(m_terminalName)), 5000);
        QVERIFY2(note->text().contains(QStringLiteral("still show nothing must be restarted")), qPrintable(note->text()));
    }

    void thePermissionsTabRepairsInTheAccessibilityRow()
    {
        startAppsWithTheBusOff();
        PermissionsTab tab(AccountSessionStore::shared(), PermissionsTab::Seams{{}, {}, UiClock::system()});
        tab.show();
        SettingsFixture::settle();
        QWidget* row = tab.permissionRows()->findChild<QWidget*>(
            Permissions::displayName(Permissions::SettingsPane::accessibility));
        auto* button = row->findChild<VeltoButton*>(QStringLiteral("turnOnAccessibilityButton"));
        QVERIFY(button && button->isVisibleTo(&tab));
        QVERIFY(!tab.permissionRows()->findChild<QWidget*>(QStringLiteral("restartButton"))->isVisibleTo(&tab));

        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!tab.resettingPermissions(), 10000);
        QVERIFY(busEnabled());
        QVERIFY(!button->isVisibleTo(&tab));
        const QString detail = textsOf(row);
        QVERIFY2(detail.contains(QStringLiteral("must be restarted")), qPrintable(detail));
        // The 2 s refresh keeps the names current once the others have joined.
        QTRY_VERIFY_WITH_TIMEOUT(!textsOf(row).contains(QStringLiteral("Mousepad")), 2 * PermissionsTab::tickMs + 500);
        QVERIFY2(textsOf(row).contains(m_terminalName), qPrintable(textsOf(row)));
    }

    // The first selection made in another application while the bus is off fails one entry on
    // the status card that says why and offers the repair; the next selection adds nothing.
    void aSelectionWithTheBusOffIsExplainedOnce()
    {
        startAppsWithTheBusOff();
        QuickActionStatus& status = QuickActionStatus::shared();
        CapsuleStatusCard card(status, AppState::shared());
        card.resize(360, 220);
        card.show();
        SelectionAccessibilityNotice notice;
        int reports = 0;
        notice.setReporter([&reports] {
            ++reports;
            Permissions::reportMissingAccessibility(L("Word translation"));
        });
        notice.install();

        QString window;
        QVERIFY(m_desktop.bringForward(m_editor, &window));
        runTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--window"), window,
                                            QStringLiteral("Harbour lights")});
        // A double click selects a word, as the user would.
        runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                            QStringLiteral("30"), QStringLiteral("70"), QStringLiteral("click"),
                                            QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
        QTRY_COMPARE_WITH_TIMEOUT(reports, 1, 5000);
        QCOMPARE(status.phase(), QuickActionStatus::Phase::failed);
        QVERIFY2(status.detail().contains(QStringLiteral("accessibility bus is off")), qPrintable(status.detail()));
        QAbstractButton* repair = card.button(Permissions::repairTitle());
        QVERIFY(repair && repair->isVisible());
        QVERIFY(!card.button(QStringLiteral("Restart app"))->isVisible());

        runTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                            QStringLiteral("1")});
        QTest::qWait(500);
        QCOMPARE(reports, 1);

        repair->click();
        QTRY_COMPARE_WITH_TIMEOUT(status.title(), QStringLiteral("Permissions fix"), Permissions::busSettleMs + 10000);
        QVERIFY(busEnabled());
        QCOMPARE(status.phase(), QuickActionStatus::Phase::ready);
        QVERIFY2(status.detail().contains(m_terminalName), qPrintable(status.detail()));
        notice.stop();
    }
};

QTEST_MAIN(tst_AccessibilityRepairDesktop)
#include "tst_AccessibilityRepairDesktop.moc"
