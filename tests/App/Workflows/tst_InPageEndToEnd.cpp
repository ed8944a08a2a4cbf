// In-page translation from end to end on the test desktop: the run state's dispatcher runs the
// real workflows against the driven Chromium in front, the chat server is on the loopback
// interface, and the watcher's ticks are run here.
#include "PageWorkflowFixture.h"

#include "App/Web/WebSessionWatcher.h"
#include "Capture/AccessibilityCapture.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Platform/Linux/LinuxBrowserBridge.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Translate/CaptureError.h"
#include "Util/Text/Uuid.h"
#include "Util/UserDefaults.h"

#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/DesktopWindows.h"
#include "support/ProgramsUnderTest.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

using TestSupport::awaitTask;
using TestSupport::runTool;
using Phase = AppState::Phase;

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");

// An article whose own script keeps a button with a click counter, remembers its elements, and
// adds a story when it hears "more-news"; "check-identity" writes whether the remembered elements
// are still the page's.
const QByteArray articlePage = R"(<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Harbour report</title></head>
<body style="margin:0;padding:140px 24px 24px;font:16px sans-serif">
<h1 id="title">Harbour report</h1>
<p id="first">The ferries leave at dawn.</p>
<p id="second">Fishing boats come back before noon.</p>
<form><input id="name" value=""><button type="button" id="count">Count</button></form>
<div id="feed"></div>
<script>
var remembered = [document.getElementById('title'), document.getElementById('first'), document.getElementById('count')];
document.getElementById('count').addEventListener('click', function () {
  var b = document.getElementById('count');
  b.dataset.clicks = String(Number(b.dataset.clicks || 0) + 1);
});
document.addEventListener('check-identity', function () {
  document.body.dataset.same = String(remembered[0] === document.getElementById('title')
    && remembered[1] === document.getElementById('first') && remembered[2] === document.getElementById('count'));
});
document.addEventListener('more-news', function () {
  var story = document.createElement('p');
  story.id = 'late';
  story.textContent = 'A late boat arrives.';
  document.getElementById('feed').appendChild(story);
});
</script>
</body></html>)";

} // namespace

class TestInPageEndToEnd : public QObject {
    Q_OBJECT

    LoopbackHttpServer m_server;
    QList<QStringList> m_batches;
    std::shared_ptr<Platform::LinuxBrowserBridge> m_bridge;
    std::shared_ptr<Platform::LinuxWorkspace> m_workspace;
    std::unique_ptr<QuickActionStatus> m_status;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<WebSessionWatcher> m_watcher;
    std::shared_ptr<PageWorkflowFixture::CountingWorkflows> m_pages;
    std::shared_ptr<PageWorkflowFixture::RecordingWorkbench> m_workbench
        = std::make_shared<PageWorkflowFixture::RecordingWorkbench>();
    TestSupport::ProgramsUnderTest m_programs;
    QString m_window;
    QString m_address;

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

    // Runs `mode` through the dispatcher and waits until its workflow has ended.
    bool runMode(RunMode mode)
    {
        const int before = m_pages->ended;
        m_state->run(mode, false);
        return QTest::qWaitFor([&] { return m_pages->ended > before; }, 30000);
    }

    bool tickUntil(const std::function<bool()>& done, int ticks = 15)
    {
        for (int i = 0; i < ticks; ++i) {
            QCoro::Task<> firing = m_watcher->tickForTesting();
            awaitTask(firing);
            if (done())
                return true;
            QTest::qWait(200);
        }
        return done();
    }

    bool focusDrivenWindow()
    {
        if (!TestSupport::activateWindow(m_window))
            return false;
        // A tab the program opened keeps the keyboard in its address field until the page is clicked.
        runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                                            QStringLiteral("500"), QStringLiteral("650"), QStringLiteral("click"),
                                            QStringLiteral("1")});
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        PreferencesSandbox::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QVERIFY(m_server.listen());
        m_server.setFailTestOnUnclaimed(false);
        m_server.setHandler([this](const LoopbackServer::Request& request) {
            if (request.path() == QLatin1String("/article"))
                return LoopbackServer::Response::text(200, articlePage, "text/html; charset=utf-8");
            if (request.path() == QLatin1String("/v1/chat/completions")) {
                m_batches.append(ChatCompletionFixtures::numberedTexts(request.json()));
                return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return QStringLiteral("译") + text; });
            }
            return LoopbackServer::Response::text(404, "not here");
        });
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(m_server.url(QStringLiteral("/v1")),
                                                            {{QStringLiteral("qx.injectStyle"), QStringLiteral("replace")}}));
        TranslationCache::shared().clear();

        // The real readers of other windows: the accessibility bus and the screen's text.
        Platform::installLinuxBackends();
        m_workspace = std::make_shared<Platform::LinuxWorkspace>();
        QVERIFY(m_workspace->isAvailable());
        Platform::Services::install<Platform::Workspace>(m_workspace);
        m_bridge = std::make_shared<Platform::LinuxBrowserBridge>();
        Platform::Services::install<Platform::BrowserBridge>(m_bridge);

        QCoro::Task<> relaunch = BrowserScriptAccess::relaunch(chromium);
        awaitTask(relaunch);
        const qint64 pid = m_bridge->drivenProcessId(chromium);
        QVERIFY(pid > 0);
        m_address = m_server.url(QStringLiteral("/article")).toString();
        QCoro::Task<QString> opening = m_bridge->openTab(chromium, m_address, false);
        awaitTask(opening);
        m_window = TestSupport::windowOfProcess(pid);
        QVERIFY(!m_window.isEmpty());
        runTool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), m_window, QStringLiteral("1100"), QStringLiteral("760")});
        QVERIFY(focusDrivenWindow());
        QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("document.title")), QStringLiteral("Harbour report"), 10000);

        m_status = std::make_unique<QuickActionStatus>();
        m_state = std::make_unique<AppState>(*m_status);
        m_watcher = std::make_unique<WebSessionWatcher>(*m_state);
        m_pages = std::make_shared<PageWorkflowFixture::CountingWorkflows>();
        m_pages->real.setWatcher(m_watcher.get());
        m_state->seams().pages = m_pages;
        m_state->seams().workbench = m_workbench;
    }
    void cleanupTestCase()
    {
        m_programs.stopAll();
        m_state.reset();
        m_watcher.reset();
        if (m_bridge) {
            QCoro::Task<> stopping = m_bridge->stop(chromium);
            awaitTask(stopping);
        }
        Platform::Services::clear();
    }

    // The page is translated where it stands, and its bar says so.
    void translatesThePageInPlace()
    {
        QCOMPARE(run(QStringLiteral("document.getElementById('name').value='Ada'; 'ok'")), QStringLiteral("ok"));
        QVERIFY(runMode(RunMode::inject));
        QVERIFY2(m_state->phase() == Phase(Phase::ready), qPrintable(m_state->errorMessage().value_or(QString())));
        QCOMPARE(m_state->injectedOnURL(), std::optional<QString>(m_address));

        const int segments = int(m_state->translations().size());
        QVERIFY(segments >= 3);
        QCOMPARE(m_state->notes().value(0), QStringLiteral("Injected %1 / %1 segment translation").arg(segments));
        QCOMPARE(text("title"), QStringLiteral("译Harbour report"));
        QCOMPARE(text("first"), QStringLiteral("译The ferries leave at dawn."));
        QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("window.__veltoPro.status ? window.__veltoPro.status.text : ''")),
                                  QStringLiteral("Translation complete · %1 segments").arg(segments), 5000);
        QCOMPARE(m_batches.size(), 1);
    }

    // What the page adds later reaches the engine through the watcher's polls, and only that.
    void contentAddedLaterIsTranslated()
    {
        m_batches.clear();
        QCOMPARE(run(QStringLiteral("document.dispatchEvent(new CustomEvent('more-news')); 'ok'")), QStringLiteral("ok"));
        QVERIFY2(tickUntil([this] { return text("late") == QStringLiteral("译A late boat arrives."); }),
                 qPrintable(run(QStringLiteral("document.body.innerText"))));
        QCOMPARE(m_batches, QList<QStringList>{QStringList{QStringLiteral("A late boat arrives.")}});
    }

    // Restoring gives the page back as it was: its texts, its own elements with their listeners,
    // what the user typed, and no bar of ours.
    void restoreGivesThePageBack()
    {
        QVERIFY(runMode(RunMode::restore));
        QVERIFY2(m_state->phase() == Phase(Phase::ready), qPrintable(m_state->errorMessage().value_or(QString())));
        QCOMPARE(m_state->notes(), QStringList{QStringLiteral("Original page restored")});
        QVERIFY(!m_state->injectedOnURL());

        QCOMPARE(text("title"), QStringLiteral("Harbour report"));
        QCOMPARE(text("first"), QStringLiteral("The ferries leave at dawn."));
        QCOMPARE(text("second"), QStringLiteral("Fishing boats come back before noon."));
        QCOMPARE(text("late"), QStringLiteral("A late boat arrives."));
        QCOMPARE(run(QStringLiteral("document.querySelectorAll('[data-velto-pro-ui]').length")), QStringLiteral("0"));
        QCOMPARE(run(QStringLiteral("document.getElementById('name').value")), QStringLiteral("Ada"));
        QCOMPARE(run(QStringLiteral("document.dispatchEvent(new CustomEvent('check-identity')); document.body.dataset.same")),
                 QStringLiteral("true"));
        QCOMPARE(run(QStringLiteral("document.getElementById('count').click(); document.getElementById('count').dataset.clicks")),
                 QStringLiteral("1"));
    }

    // Starts a browser of the user's own (not the one this application drives) on the article
    // and brings its window to the front.
    QProcess* startOwnBrowser(const QString& program, const QStringList& arguments)
    {
        QProcess* own = m_programs.start(program, arguments);
        if (!own->waitForStarted(10000))
            return nullptr;
        QString ownWindow;
        if (!QTest::qWaitFor([&] {
                ownWindow = TestSupport::windowOfProcess(own->processId());
                return !ownWindow.isEmpty();
            }, 30000))
            return nullptr;
        if (!TestSupport::activateWindow(ownWindow))
            return nullptr;
        if (!QTest::qWaitFor([&] {
                return m_workspace->frontmostApplication().value_or(Platform::RunningApplication{}).processIdentifier
                       == own->processId();
            }, 10000))
            return nullptr;
        return own;
    }

    // Smart translation in a browser that cannot be scripted reads the page the way a window
    // without page scripting is read and shows the result in the panel; the driven window's page
    // is not touched.
    void expectReadAndShown(const QString& sentence)
    {
        QVERIFY2(m_state->phase() == Phase(Phase::ready), qPrintable(m_state->errorMessage().value_or(QString())));
        QVERIFY(!m_state->injectedOnURL());
        QVERIFY(m_state->page());
        const QString read = m_state->page()->fullText();
        QVERIFY2(read.contains(sentence), qPrintable(read));
        QCOMPARE(m_state->translations().size(), m_state->page()->blocks.size());
        QVERIFY(m_workbench->calls.contains(QStringLiteral("show(translate)")));
        QVERIFY(focusDrivenWindow());
        QCOMPARE(run(QStringLiteral("document.querySelectorAll('[data-velto-pro-ui]').length")), QStringLiteral("0"));
        QCOMPARE(text("title"), QStringLiteral("Harbour report"));
    }

    // In a Chromium the user started, whose page has no accessibility tree of its own, the
    // screen text is read; the note says where in-page translation works.
    void smartInTheUsersOwnChromium()
    {
        QTemporaryDir profile;
        QVERIFY(profile.isValid());
        QStringList arguments{QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--no-first-run"),
                              QStringLiteral("--no-default-browser-check")};
        if (::geteuid() == 0)
            arguments << QStringLiteral("--no-sandbox");
        arguments << m_address + QStringLiteral("?own");
        QProcess* own = startOwnBrowser(QStringLiteral("chromium"), arguments);
        QVERIFY(own);
        QTest::qWait(1500); // the page paints after the window maps

        m_batches.clear();
        m_workbench->calls.clear();
        QVERIFY(runMode(RunMode::smart));
        QVERIFY2(m_state->notes().join(QLatin1Char('\n')).contains(BrowserScriptAccess::instructions(*BrowserProfile::profile(chromium))),
                 qPrintable(m_state->notes().join(QLatin1Char('\n'))));
        expectReadAndShown(QStringLiteral("ferries leave at dawn"));
        m_programs.stop(own);
    }

    // Firefox is never scripted: its page is read fully over the accessibility bus.
    void smartInFirefox()
    {
        QTemporaryDir profile;
        QFile prefs(profile.filePath(QStringLiteral("user.js")));
        QVERIFY(prefs.open(QIODevice::WriteOnly));
        prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                    "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                    "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                    "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                    "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n");
        prefs.close();
        QProcess* firefox = startOwnBrowser(QStringLiteral("firefox-esr"),
                                            {QStringLiteral("--no-remote"), QStringLiteral("--new-instance"),
                                             QStringLiteral("--profile"), profile.path(), m_address + QStringLiteral("?firefox")});
        QVERIFY(firefox);
        // Firefox builds the page's tree as it loads.
        QVERIFY(QTest::qWaitFor([] {
            try {
                return awaitTask(AccessibilityCapture().capture(60)).fullText().contains(QStringLiteral("Fishing boats"));
            } catch (...) {
                return false;
            }
        }, 60000));

        m_batches.clear();
        m_workbench->calls.clear();
        QVERIFY(runMode(RunMode::smart));
        expectReadAndShown(QStringLiteral("Fishing boats come back before noon."));
        m_programs.stop(firefox);
    }
};

QTEST_MAIN(TestInPageEndToEnd)
#include "tst_InPageEndToEnd.moc"
