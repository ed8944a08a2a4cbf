// The Chromium row on the test desktop with the real bridge: Relaunch opens the window that runs
// page scripts (the capsule's repair does the same), which shows no web page yet; once it shows a
// page of the loopback server, "Check browser" reports scripting ready.
#include "Platform/Linux/LinuxBrowserBridge.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/BrowserSwitchRow.h"
#include "Util/Localization.h"

#include "SettingsFixture.h"
#include "support/AwaitTask.h"
#include "support/LoopbackHttpServer.h"

#include <QTest>

namespace {
const QString chromium = QStringLiteral("org.chromium.Chromium");
} // namespace

// The test works at two levels. The row finds the workspace and bridge through Platform::Services,
// while m_bridge gives the test direct access to the same bridge for the process id, the new tab
// and the shutdown. The single test slot moves one row through three stages, and each stage relies
// on the state left by the one before.
class tst_BrowserSwitchRowDesktop : public QObject {
    Q_OBJECT

    LoopbackHttpServer m_server;
    std::shared_ptr<Platform::LinuxBrowserBridge> m_bridge;

private Q_SLOTS:
    void initTestCase()
    {
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QVERIFY(m_server.listen());
        // A browser may ask for more than the page itself, such as an icon, so stray requests must
        // not fail the test. The handler ignores the request and returns the same page for any
        // path.
        m_server.setFailTestOnUnclaimed(false);
        m_server.setHandler([](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::Response::text(200, "<!doctype html><title>Loopback</title><p>Loopback page</p>",
                                                      "text/html; charset=utf-8");
        });
        auto workspace = std::make_shared<Platform::LinuxWorkspace>();
        QVERIFY(workspace->isAvailable());
        m_bridge = std::make_shared<Platform::LinuxBrowserBridge>();
        Platform::Services::install<Platform::Workspace>(workspace);
        Platform::Services::install<Platform::BrowserBridge>(m_bridge);
    }
    void cleanupTestCase()
    {
        // The browser is stopped and awaited while the services are still installed, so it does
        // not outlive the test.
        TestSupport::awaitTask(m_bridge->stop(chromium));
        Platform::Services::clear();
    }

    void checkBrowserIsReadyOnALoopbackPage()
    {
        BrowserSwitchRow row(QStringLiteral("Chromium"), chromium);
        row.resize(760, 120);
        row.show();
        SettingsFixture::settle();
        QVERIFY2(row.installed(), "Chromium is installed");
        QCOMPARE(row.statusLabel()->text(), QStringLiteral("Browser not checked"));

        QTest::mouseClick(row.relaunchButton(), Qt::LeftButton);
        // Relaunching is asynchronous. The check button becoming enabled is the sign that the
        // driven window can be asked, with up to 30 seconds for a slow start.
        QTRY_VERIFY_WITH_TIMEOUT(row.checkButton()->isEnabled(), 30000);
        QVERIFY(m_bridge->drivenProcessId(chromium) > 0);
        QTest::mouseClick(row.checkButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!row.checking(), 30000);
        QCOMPARE(row.statusLabel()->text(), QStringLiteral("Webpage required"));
        QCOMPARE(row.detailLabel()->text(), QStringLiteral("Open a regular webpage in this browser, then check again."));

        // Awaited, so that the second check starts after the tab request has completed.
        TestSupport::awaitTask(m_bridge->openTab(chromium, m_server.url(QStringLiteral("/page")).toString(), false));
        QTest::mouseClick(row.checkButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!row.checking(), 30000);
        QCOMPARE(row.statusLabel()->text(), QStringLiteral("Browser scripting ready"));
        QCOMPARE(row.stateSymbol()->accessibleName(), QStringLiteral("checkmark.circle.fill"));
        // The detail line still held the advice from the failed check, so success has to hide it.
        QVERIFY(!row.detailLabel()->isVisible());
        QVERIFY(SettingsFixture::renderBoth(&row, QStringLiteral("browser-row-desktop-ready")));
    }
};

QTEST_MAIN(tst_BrowserSwitchRowDesktop)
#include "tst_BrowserSwitchRowDesktop.moc"
