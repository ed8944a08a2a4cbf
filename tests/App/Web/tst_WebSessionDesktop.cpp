// The web-session watcher against the driven Chromium in front on the test desktop: a page
// translated in place keeps being translated as its own script adds content, and the bar's
// "Auto for site" switch, clicked with the pointer, becomes a site rule. The ticks are run here.
#include "App/AppState.h"
#include "App/Web/WebSessionWatcher.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/NativeDOM.h"
#include "Capture/Web/SiteRule.h"
#include "Platform/Linux/LinuxBrowserBridge.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Services.h"
#include "Translate/TranslationCache.h"
#include "Util/Text/Uuid.h"
#include "Util/UserDefaults.h"

#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/DesktopWindows.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"

#include <QJsonDocument>
#include <QTest>

using TestSupport::awaitTask;
using TestSupport::runTool;

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");

// A news page whose own script adds a story when the page hears "more-news".
const QByteArray newsPage = R"(<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Morning news</title></head>
<body style="margin:0;padding:140px 24px 24px;font:16px sans-serif">
<h1>Morning news</h1>
<p>The river is calm today.</p>
<p>Markets open later than usual.</p>
<div id="feed"></div>
<script>
document.addEventListener('more-news', function () {
  var story = document.createElement('p');
  story.id = 'late';
  story.textContent = 'A late story arrives.';
  document.getElementById('feed').appendChild(story);
});
</script>
</body></html>)";

} // namespace

class tst_WebSessionDesktop : public QObject {
    Q_OBJECT

    LoopbackHttpServer m_server;
    QList<QStringList> m_batches;
    std::shared_ptr<Platform::LinuxBrowserBridge> m_bridge;
    std::unique_ptr<QuickActionStatus> m_status;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<WebSessionWatcher> m_watcher;
    QString m_window;
    QString m_address;

    BrowserScriptCapture capture(const QString& requestID = Uuid::create()) const
    {
        return BrowserScriptCapture{*BrowserProfile::profile(chromium), requestID};
    }
    QString run(const QString& script)
    {
        try {
            return awaitTask(capture().executeJavaScript(script, false));
        } catch (const std::exception& error) {
            return QStringLiteral("error: ") + QString::fromUtf8(error.what());
        }
    }
    void tick() { awaitTask(m_watcher->tickForTesting()); }

    // Ticks as the timer would, until `done` holds (at most `ticks` of them).
    bool tickUntil(const std::function<bool()>& done, int ticks = 15)
    {
        for (int i = 0; i < ticks; ++i) {
            tick();
            if (done())
                return true;
            QTest::qWait(200);
        }
        return done();
    }

    // Presses the primary button over a control of the bar, with the pointer, as a user does.
    bool clickOnBar(const QString& selector)
    {
        const QString where = run(QStringLiteral(
            "(function(){var e=window.__veltoPro.ui.querySelector('%1');if(!e||!e.getClientRects().length)return '';"
            "var r=e.getBoundingClientRect(),side=(outerWidth-innerWidth)/2;"
            "return Math.round(side+r.left+r.width/2)+' '+Math.round(outerHeight-innerHeight-side+r.top+r.height/2);})()")
                                      .arg(selector));
        const QStringList point = where.split(QLatin1Char(' '));
        if (point.size() != 2)
            return false;
        runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), m_window, point.at(0),
                                            point.at(1), QStringLiteral("click"), QStringLiteral("1")});
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        PreferencesSandbox::reset();
        QVERIFY(m_server.listen());
        m_server.setFailTestOnUnclaimed(false);
        m_server.setHandler([this](const LoopbackServer::Request& request) {
            if (request.path() == QLatin1String("/news"))
                return LoopbackServer::Response::text(200, newsPage, "text/html; charset=utf-8");
            if (request.path() == QLatin1String("/v1/chat/completions")) {
                m_batches.append(ChatCompletionFixtures::numberedTexts(request.json()));
                return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return QStringLiteral("译") + text; });
            }
            return LoopbackServer::Response::text(404, "not here");
        });
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(m_server.url(QStringLiteral("/v1"))));
        TranslationCache::shared().clear();

        auto workspace = std::make_shared<Platform::LinuxWorkspace>();
        QVERIFY(workspace->isAvailable());
        Platform::Services::install<Platform::Workspace>(workspace);
        m_bridge = std::make_shared<Platform::LinuxBrowserBridge>();
        Platform::Services::install<Platform::BrowserBridge>(m_bridge);

        awaitTask(BrowserScriptAccess::relaunch(chromium));
        const qint64 pid = m_bridge->drivenProcessId(chromium);
        QVERIFY(pid > 0);
        // Chromium leaves |, ^, {, }, [ and ] raw in a page's address: the rule must still be found.
        m_address = m_server.url(QStringLiteral("/news")).toString() + QStringLiteral("?view={list|grid}^2&ids[]=1");
        awaitTask(m_bridge->openTab(chromium, m_address, false));
        m_window = TestSupport::windowOfProcess(pid);
        QVERIFY(!m_window.isEmpty());
        runTool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), m_window, QStringLiteral("1100"), QStringLiteral("760")});
        QVERIFY(TestSupport::activateWindow(m_window));
        // A tab the program opened keeps the keyboard in its address field until the page is clicked.
        runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), m_window, QStringLiteral("500"),
                                            QStringLiteral("600"), QStringLiteral("click"), QStringLiteral("1")});
        QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("document.title")), QStringLiteral("Morning news"), 10000);

        m_status = std::make_unique<QuickActionStatus>();
        m_state = std::make_unique<AppState>(*m_status);
        m_watcher = std::make_unique<WebSessionWatcher>(*m_state);
    }
    void cleanupTestCase()
    {
        m_watcher.reset();
        m_state.reset();
        if (m_bridge)
            awaitTask(m_bridge->stop(chromium));
        Platform::Services::clear();
    }

    // Translated in place as the in-page workflow does it, the page then adds a story of its own:
    // the watcher's next ticks send just that story to the engine and the page shows it.
    void contentAddedLaterIsTranslated()
    {
        const QString ticket = Uuid::create();
        const BrowserScriptCapture session = capture(ticket);
        QCOMPARE(awaitTask(session.executeJavaScript(NativeDOM::prepare(ticket, QStringLiteral("zh-Hans"), QStringLiteral("replace")), false)),
                 m_address);
        const CapturedPage page = awaitTask(session.collectForInjection(100));
        QStringList translations;
        for (const CapturedBlock& block : page.blocks)
            translations.append(QStringLiteral("译") + block.text);
        QCOMPARE(translations.size(), 3);
        QCOMPARE(awaitTask(session.applyTranslations(translations, QStringLiteral("replace"), m_address)), 3);
        m_watcher->insertEnabledProfile(chromium);
        m_watcher->removeAllSuppressed();

        // Nothing new yet: the poll finds nothing to translate.
        tick();
        QVERIFY(m_batches.isEmpty());

        QCOMPARE(run(QStringLiteral("document.dispatchEvent(new CustomEvent('more-news')); 'ok'")), QStringLiteral("ok"));
        QVERIFY2(tickUntil([this] { return run(QStringLiteral("document.getElementById('late').textContent")) == QStringLiteral("译A late story arrives."); }),
                 qPrintable(run(QStringLiteral("document.body.innerText"))));
        QCOMPARE(m_batches, QList<QStringList>{QStringList{QStringLiteral("A late story arrives.")}});
        QCOMPARE(run(QStringLiteral("document.querySelector('h1').textContent")), QStringLiteral("译Morning news"));
    }

    // The bar's switch, clicked: the rule is written for the tab's host and the switch stays on.
    void autoForSiteBecomesARule()
    {
        QVERIFY(SiteRuleStore::rules().isEmpty());
        // The bar folds into its capsule once translation is complete: open it first.
        if (run(QStringLiteral("String(window.__veltoPro.minimized)")) == QLatin1String("true")) {
            QVERIFY(clickOnBar(QStringLiteral(".mini-pill")));
            QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("String(window.__veltoPro.minimized)")), QStringLiteral("false"), 5000);
        }
        const QString checked = QStringLiteral("window.__veltoPro.ui.querySelector('[data-action=\"auto\"]').getAttribute('aria-checked')");
        QCOMPARE(run(checked), QStringLiteral("false"));
        QVERIFY(clickOnBar(QStringLiteral("[data-action=\"auto\"]")));
        QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("window.__veltoPro.commands.join(',')")), QStringLiteral("auto:on"), 5000);

        tick();
        const SiteRule written{QStringLiteral("127.0.0.1"), true, InjectStyle::replace, QString()};
        QCOMPARE(SiteRuleStore::rules(), QList<SiteRule>{written});
        QCOMPARE(run(QStringLiteral("window.__veltoPro.commands.length")), QStringLiteral("0"));
        QCOMPARE(run(checked), QStringLiteral("true"));
        // The next poll finds the switch in step with the rule and leaves it on.
        tick();
        QCOMPARE(run(checked), QStringLiteral("true"));
    }
};

QTEST_MAIN(tst_WebSessionDesktop)
#include "tst_WebSessionDesktop.moc"
