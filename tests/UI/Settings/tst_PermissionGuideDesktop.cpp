// The permission guide on the test desktop (Xvfb, openbox): the panel floats without taking the
// focus from the application the user works in, a click on it leaves this application inactive,
// and dragging its tile into another process's window drops the application's file URL there.
#include "App/Permissions.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/Settings/PermissionAppDragView.h"
#include "UI/Settings/PermissionDropCard.h"
#include "UI/Settings/PermissionDropGuide.h"

#include "support/DesktopWindows.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

using TestSupport::runServing;
using TestSupport::runTool;

// Runs against a real desktop with a second process as the drop target, so focus and drag cross a
// process boundary. initTestCase starts that process and activates its window, whose id every
// later focus check is compared with. The tests depend on their order: the first shows the shared
// guide, and the second drags the tile from the panel left open by it. Pointer input goes through
// xdotool, so it reaches the windows by way of the X server and not as events made up inside Qt.
class tst_PermissionGuideDesktop : public QObject {
    Q_OBJECT

    QProcess m_target;
    // Set once in initTestCase and kept as text, because it is compared directly with what xdotool
    // prints for the active window.
    QString m_targetWindow;
    const QUrl m_appURL = QUrl::fromLocalFile(QStringLiteral("/opt/Veltora Pro/veltora-pro"));

    static QString activeWindow() { return QString::fromUtf8(runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")})); }

    static QPoint globalCentre(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

private Q_SLOTS:
    void initTestCase()
    {
        Platform::Services::install<Platform::Screens>(std::make_shared<Platform::LinuxScreens>());
        Platform::Services::install<Platform::Workspace>(std::make_shared<Platform::FakeWorkspace>());
        Platform::Services::install<Platform::PrivacyAccess>(std::make_shared<Platform::FakePrivacyAccess>());

        // The other application: a window at the top left that takes dropped files.
        m_target.start(QStringLiteral(VELTORA_DROP_TARGET), {QStringLiteral("40"), QStringLiteral("40")});
        QVERIFY2(m_target.waitForStarted(), qPrintable(m_target.errorString()));
        QByteArray said;
        // Reading consumes the output, which may arrive in pieces, so each poll appends to what
        // was read before.
        QTRY_VERIFY2_WITH_TIMEOUT((said += m_target.readAllStandardOutput()).contains("ready"),
                                  qPrintable(QString::fromUtf8(said + m_target.readAllStandardError())), 10000);
        m_targetWindow = TestSupport::windowOfProcess(m_target.processId());
        QVERIFY(!m_targetWindow.isEmpty());
        // Gives the focus a known owner before the panel shows; the later comparisons rest on it.
        QVERIFY(TestSupport::activateWindow(m_targetWindow));
    }
    void cleanupTestCase()
    {
        PermissionDropGuide::shared().hide();
        m_target.kill();
        m_target.waitForFinished(3000);
    }

    void thePanelFloatsAndAClickLeavesTheApplicationInactive()
    {
        PermissionDropGuide::shared().show(Permissions::SettingsPane::accessibility, m_appURL);
        VeltoFocusablePanel* panel = PermissionDropGuide::shared().panel();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // Leaves time for a change of focus to happen, so that the check does not pass merely by
        // coming too early.
        QTest::qWait(300);
        QCOMPARE(activeWindow(), m_targetWindow);

        // A click on the card's text, away from its buttons and its tile.
        const QPoint at = panel->mapToGlobal(QPoint(panel->width() / 2, 60));
        runServing(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                               QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
        QTest::qWait(400);
        QVERIFY(panel->isVisible());
        QCOMPARE(activeWindow(), m_targetWindow);
        QVERIFY(QGuiApplication::applicationState() != Qt::ApplicationActive);
    }

    void theTileDragsTheApplicationIntoAnotherProcess()
    {
        // Needs the guide shown by the previous test; run alone, this test stops at the next
        // check.
        PermissionDropCard* card = PermissionDropGuide::shared().card();
        QVERIFY(card && card->isVisible());
        const QPoint from = globalCentre(card->dragView());
        // The target was started with 40 and 40, so the drop point is (190, 190), 150 pixels in
        // from there both ways.
        const QPoint to(40 + 150, 40 + 150);
        // Throws away earlier output, so that the text compared at the end comes from this drag
        // alone.
        m_target.readAllStandardOutput();
        auto number = [](int v) { return QString::number(v); };
        // The first move with the button down covers 12 + 4 = 16 pixels, more than Qt's default
        // drag distance of 10. The pointer then goes to 20 pixels beside the drop point before the
        // point itself, and the pauses let both processes handle each step before the release.
        runServing(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), number(from.x()), number(from.y()), QStringLiteral("sleep"),
                    QStringLiteral("0.3"), QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                    QStringLiteral("0.3"), QStringLiteral("mousemove"), number(from.x() - 12), number(from.y() + 4),
                    QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousemove"), number(to.x() + 20),
                    number(to.y()), QStringLiteral("sleep"), QStringLiteral("0.4"), QStringLiteral("mousemove"),
                    number(to.x()), number(to.y()), QStringLiteral("sleep"), QStringLiteral("0.6"),
                    QStringLiteral("mouseup"), QStringLiteral("1")});
        QByteArray dropped;
        QTRY_VERIFY_WITH_TIMEOUT((dropped += m_target.readAllStandardOutput()).contains("dropped"), 10000);
        QCOMPARE(dropped.trimmed(), QByteArray("dropped ") + m_appURL.toEncoded());
    }
};

QTEST_MAIN(tst_PermissionGuideDesktop)
#include "tst_PermissionGuideDesktop.moc"
