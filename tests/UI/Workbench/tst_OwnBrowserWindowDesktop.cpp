// The door to web page translation on the test desktop: with no browser window of ours open, the
// in-page run fails in Page results with a message that names "Open Veltora Pro's browser window";
// that button starts the driven Chromium with the application's own profile, and the in-page
// translation then reaches the page there, from the real workflows to the loopback chat server.
#include "../../App/Workflows/PageWorkflowFixture.h"

#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Platform/Linux/LinuxBrowserBridge.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Selection/SelectionCardParts.h"
#include "UI/Workbench/TranslatePaneParts.h"
#include "Util/Text/Uuid.h"

#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/DesktopWindows.h"
#include "support/ProgramsUnderTest.h"
#include "support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

using TestSupport::awaitTask;
using TestSupport::runTool;
using Phase = AppState::Phase;

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");

const QByteArray articlePage = R"(<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Harbour report</title></head>
<body style="margin:0;padding:140px 24px 24px;font:16px sans-serif">
<h1 id="title">Harbour report</h1>
<p id="first">The ferries leave at dawn.</p>
<p id="second">Fishing boats come back before noon.</p>
</body></html>)";

} // namespace

class TestOwnBrowserWindowDesktop : public QObject {
    Q_OBJECT

    LoopbackHttpServer m_server;
    std::shared_ptr<Platform::LinuxBrowserBridge> m_bridge;
    std::shared_ptr<Platform::LinuxWorkspace> m_workspace;
    std::unique_ptr<QuickActionStatus> m_status;
    std::unique_ptr<AppState> m_state;
    std::shared_ptr<PageWorkflowFixture::CountingWorkflows> m_pages;
    std::shared_ptr<PageWorkflowFixture::RecordingWorkbench> m_workbench
        = std::make_shared<PageWorkflowFixture::RecordingWorkbench>();
    std::unique_ptr<TranslatePaneParts::ErrorState> m_results;
    TestSupport::ProgramsUnderTest m_programs;
    QString m_address;

    // A script in the driven browser's front tab.
    QString run(const QString& script)
    {
        try {
            const BrowserScriptCapture capture{*BrowserProfile::profile(chromium), Uuid::create()};
            QCoro::Task<QString> running = capture.executeJavaScript(script, false);
            return awaitTask(running);
        } catch (const std::exception& error) {
            return QStringLiteral("error: ") + QString::fromUtf8(error.what());
        }
    }
    QString text(const char* id)
    {
        return run(QStringLiteral("(document.getElementById('%1')||{}).textContent||''").arg(QLatin1String(id)));
    }

    // The in-page run as the hotkey starts it; true once its workflow has ended.
    bool inject()
    {
        const int before = m_pages->ended;
        m_state->run(RunMode::inject, false);
        return QTest::qWaitFor([&] { return m_pages->ended > before; }, 30000);
    }

    bool bringForward(QProcess* process)
    {
        QString window;
        if (!QTest::qWaitFor([&] {
                window = TestSupport::windowOfProcess(process->processId());
                return !window.isEmpty();
            }, 30000))
            return false;
        return TestSupport::activateWindow(window)
               && QTest::qWaitFor([&] {
                      return m_workspace->frontmostApplication().value_or(Platform::RunningApplication{}).processIdentifier
                             == process->processId();
                  }, 10000);
    }

    // Page results after a failed in-page run: the message and its buttons.
    void expectTheDoorIn(const QString& message)
    {
        QVERIFY2(m_state->phase() == Phase(Phase::failed), qPrintable(m_state->errorMessage().value_or(QString())));
        QVERIFY2(m_state->errorMessage().value_or(QString()).contains(message),
                 qPrintable(m_state->errorMessage().value_or(QString())));
        m_results->refresh();
        VeltoButton* door = m_results->ownWindowButton();
        QVERIFY(door->isVisibleTo(m_results.get()));
        QCOMPARE(door->text(), QStringLiteral("Open Veltora Pro's browser window"));
        QVERIFY(m_results->retryButton()->isVisibleTo(m_results.get()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        PreferencesSandbox::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QVERIFY(m_server.listen());
        m_server.setFailTestOnUnclaimed(false);
        m_server.setHandler([](const LoopbackServer::Request& request) {
            if (request.path() == QLatin1String("/article"))
                return LoopbackServer::Response::text(200, articlePage, "text/html; charset=utf-8");
            if (request.path() == QLatin1String("/v1/chat/completions"))
                return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return QStringLiteral("译") + text; });
            return LoopbackServer::Response::text(404, "not here");
        });
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(m_server.url(QStringLiteral("/v1")),
                                                            {{QStringLiteral("qx.injectStyle"), QStringLiteral("replace")}}));
        TranslationCache::shared().clear();

        Platform::installLinuxBackends();
        m_workspace = std::make_shared<Platform::LinuxWorkspace>();
        QVERIFY(m_workspace->isAvailable());
        Platform::Services::install<Platform::Workspace>(m_workspace);
        m_bridge = std::make_shared<Platform::LinuxBrowserBridge>();
        Platform::Services::install<Platform::BrowserBridge>(m_bridge);
        m_address = m_server.url(QStringLiteral("/article")).toString();

        m_status = std::make_unique<QuickActionStatus>();
        m_state = std::make_unique<AppState>(*m_status);
        m_pages = std::make_shared<PageWorkflowFixture::CountingWorkflows>();
        m_state->seams().pages = m_pages;
        m_state->seams().workbench = m_workbench;
        // Page results' error view over this run state; never shown, so the browser keeps the front.
        m_results = std::make_unique<TranslatePaneParts::ErrorState>(*m_state, std::function<void()>{});
    }
    void cleanupTestCase()
    {
        m_results.reset();
        m_programs.stopAll();
        m_state.reset();
        if (m_bridge) {
            QCoro::Task<> stopping = m_bridge->stop(chromium);
            awaitTask(stopping);
        }
        Platform::Services::clear();
    }

    // No browser in front and none of ours open: the button opens an empty window of ours; the
    // user opens the page there and presses the hotkey again, and the page is translated in place.
    void withNoBrowserTheWindowOpensForThePage()
    {
        QCOMPARE(m_bridge->drivenProcessId(chromium), 0);
        QProcess* terminal = m_programs.start(QStringLiteral("xterm"), {});
        QVERIFY(bringForward(terminal));

        QVERIFY(inject());
        expectTheDoorIn(QStringLiteral("Choose \"Open Veltora Pro's browser window\" to open the page there"));

        m_results->ownWindowButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_results->ownWindowNote()->isVisibleTo(m_results.get()), 30000);
        QCOMPARE(m_results->ownWindowNote()->fullText(),
                 QStringLiteral("The browser window is open. Open the page there, then press %1 to translate it in place.")
                     .arg(AppSettings::shared().hotkeyInject().nativeText()));
        const qint64 pid = m_bridge->drivenProcessId(chromium);
        QVERIFY(pid > 0);
        const QString window = TestSupport::windowOfProcess(pid);
        QVERIFY(!window.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_workspace->frontmostApplication().value_or(Platform::RunningApplication{}).processIdentifier,
                                  pid, 10000);

        // The user types the address into that window.
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("ctrl+l")});
        runTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), m_address});
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("document.title")), QStringLiteral("Harbour report"), 15000);

        QVERIFY(inject());
        QVERIFY2(m_state->phase() == Phase(Phase::ready), qPrintable(m_state->errorMessage().value_or(QString())));
        QCOMPARE(text("first"), QStringLiteral("译The ferries leave at dawn."));
        QCOMPARE(m_state->injectedOnURL(), std::optional<QString>(m_address));
        m_programs.stop(terminal);
    }

    // A page in the user's own Chromium, which we do not script: the button opens that page in
    // our window, and the in-page translation the user asked for runs there by itself.
    void aPageInTheUsersOwnBrowserIsTranslatedInOurs()
    {
        QTemporaryDir profile;
        QVERIFY(profile.isValid());
        // Its page tree on the accessibility bus tells the address.
        QStringList arguments{QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--no-first-run"),
                              QStringLiteral("--no-default-browser-check"), QStringLiteral("--force-renderer-accessibility")};
        if (::geteuid() == 0)
            arguments << QStringLiteral("--no-sandbox");
        const QString address = m_address + QStringLiteral("?own");
        arguments << address;
        QProcess* own = m_programs.start(QStringLiteral("chromium"), arguments);
        QVERIFY(bringForward(own));
        QTest::qWait(1500); // the page loads after the window maps

        QVERIFY(inject());
        expectTheDoorIn(QStringLiteral("choose \"Open Veltora Pro's browser window\" to open this page there"));

        const int before = m_pages->ended;
        m_results->ownWindowButton()->click();
        QVERIFY2(QTest::qWaitFor([&] {
                     return m_pages->ended > before || m_results->ownWindowNote()->isVisibleTo(m_results.get());
                 }, 60000),
                 "the run did not start");
        QVERIFY2(m_pages->ended > before, qPrintable(m_results->ownWindowNote()->fullText()));
        QVERIFY2(m_state->phase() == Phase(Phase::ready), qPrintable(m_state->errorMessage().value_or(QString())));
        QCOMPARE(m_state->injectedOnURL(), std::optional<QString>(address));
        QCOMPARE(run(QStringLiteral("location.href")), address);
        QCOMPARE(text("first"), QStringLiteral("译The ferries leave at dawn."));
        QVERIFY(!m_results->ownWindowNote()->isVisibleTo(m_results.get()));
        runTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                           TestFiles::artifactPath(QStringLiteral("own-browser-window.png"))});
        m_programs.stop(own);
    }
};

QTEST_MAIN(TestOwnBrowserWindowDesktop)
#include "tst_OwnBrowserWindowDesktop.moc"
