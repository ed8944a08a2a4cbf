// The web-session watcher tick by tick: a fake browser bridge plays the page object, a test clock
// stands in for time, the page workflows are recorded, and new segments go through the real
// router to a chat server on the loopback interface.
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/RunSeams.h"
#include "App/Web/WebSessionWatcher.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/NativeDOM.h"
#include "Capture/Web/SiteRule.h"
#include "Platform/Fakes/FakeBrowserBridge.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Services.h"
#include "Translate/TranslationCache.h"
#include "Util/UserDefaults.h"

#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;
using Platform::FakeBrowserBridge;
using TabRun = Platform::BrowserBridge::TabRun;
using TestSupport::awaitTask;

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");
const QString chrome = QStringLiteral("com.google.Chrome");
// The default address of the cases. Its host is a subdomain of example.com, so a rule for
// example.com covers it through its parent.
const QString page = QStringLiteral("https://news.example.com/story");

// Holds a workflow until the test opens it.
class Gate : public QObject {
    Q_OBJECT
public:
    // The signal is not remembered: open() releases a workflow that is already waiting, and does
    // nothing for one that arrives later.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// The page workflows, recorded: "injectBilingual(capsule)", "summarizePage(capsule)", ...
class RecordedWorkflows final : public PageWorkflows {
public:
    QStringList calls;
    // Taken out by the call that waits on it, so one gate holds one workflow and later calls run
    // straight through.
    std::shared_ptr<Gate> gate; // the next call waits for it
    // Used up in the same way, so later runs record no page unless the case sets it again.
    std::optional<QString> injectedOnURL; // what the next call records as the injected page

    QCoro::Task<> translatePage(RunHandle run, std::optional<CaptureKind>, RequestContext) override
    {
        return perform(QStringLiteral("translatePage"), run);
    }
    QCoro::Task<> injectBilingual(RunHandle run, RequestContext) override { return perform(QStringLiteral("injectBilingual"), run); }
    QCoro::Task<> restorePage(RunHandle run, RequestContext) override { return perform(QStringLiteral("restorePage"), run); }
    QCoro::Task<> retranslate(RunHandle run, RequestContext) override { return perform(QStringLiteral("retranslate"), run); }
    QCoro::Task<> smartTranslate(RunHandle run, RequestContext) override { return perform(QStringLiteral("smartTranslate"), run); }
    QCoro::Task<> summarizePage(RunHandle run, RequestContext) override { return perform(QStringLiteral("summarizePage"), run); }

private:
    // The shared body of the workflows. Name and run handle are taken by value because a coroutine
    // that waits at the gate outlives the statement that called it.
    QCoro::Task<> perform(QString name, RunHandle run)
    {
        // The suffix tells a run shown in the capsule, as the bar's commands start it, from one
        // started without it, as the automatic runs are.
        calls.append(name + (run.presentsInCapsule() ? QStringLiteral("(capsule)") : QString()));
        run.begin();
        // The member is cleared before waiting, so a next call is not held, while the local
        // pointer keeps the gate alive until it opens.
        if (const std::shared_ptr<Gate> waitFor = std::exchange(gate, nullptr))
            co_await qCoro(waitFor.get(), &Gate::opened);
        if (injectedOnURL)
            run.setInjectedOnURL(std::exchange(injectedOnURL, std::nullopt));
        // A held run stays between begin() and finish(), which is the run in progress that
        // theGates needs.
        run.finish();
    }
};

// The texts a script carries Base64-wrapped, decoded, in order.
QStringList decodedArguments(const QString& script)
{
    // Matches each decode('…') in a script. Scripts carry their texts in this form, so the cases
    // can read arguments back without running JavaScript.
    static const QRegularExpression wrapped(QStringLiteral("decode\\('([A-Za-z0-9+/=]*)'\\)"));
    QStringList out;
    for (auto match = wrapped.globalMatch(script); match.hasNext();)
        out.append(QString::fromUtf8(QByteArray::fromBase64(match.next().captured(1).toLatin1())));
    return out;
}

// Returns the first argument that is a JSON object. Plain ones, such as an address or a ticket, do
// not parse as one and are passed over; with none left the result is an empty object, which then
// fails the caller's comparison.
QJsonObject decodedObject(const QString& script)
{
    for (const QString& argument : decodedArguments(script)) {
        const QJsonDocument document = QJsonDocument::fromJson(argument.toUtf8());
        if (document.isObject())
            return document.object();
    }
    return {};
}

bool isStatus(const QString& script) { return script.contains(QLatin1String("window.__veltoPro.updateStatus(")); }
bool isApply(const QString& script) { return script.contains(QLatin1String("window.__veltoPro.apply(")); }

// The address and the active flag are inserted last, so they win over members of the same name in
// `more`.
QJsonObject pollReply(const QString& url, bool active, const QJsonObject& more = {})
{
    QJsonObject reply = more;
    reply.insert(QStringLiteral("url"), url);
    reply.insert(QStringLiteral("active"), active);
    return reply;
}

// An active page with a ticket, target and switch set, offering three segments.
QJsonObject activeReply(const QJsonObject& more = {})
{
    // Indices, revisions and texts run in parallel: the third segment has index 9, revision 2 and
    // the text "Gamma". The indices have gaps, so numbering the segments anew would show in the
    // apply.
    QJsonObject reply{{QStringLiteral("ticket"), QStringLiteral("T-1")},
                      {QStringLiteral("mode"), QStringLiteral("inline")},
                      {QStringLiteral("autoTranslate"), false},
                      {QStringLiteral("targetLanguage"), QStringLiteral("zh-Hans")},
                      {QStringLiteral("languagePending"), false},
                      {QStringLiteral("indices"), QJsonArray{4, 7, 9}},
                      {QStringLiteral("revisions"), QJsonArray{1, 1, 2}},
                      {QStringLiteral("texts"), QJsonArray{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}}};
    // Given members replace the defaults. A null replaces its default too instead of removing it,
    // and so stands for a member the page sent as null.
    for (auto it = more.begin(); it != more.end(); ++it)
        reply.insert(it.key(), it.value());
    return pollReply(page, true, reply);
}

// The domain is stored as written here, capitals included; a case uses that to show how a stored
// rule is matched and rewritten.
SiteRule siteRule(const char* domain, bool automatic, InjectStyle mode = InjectStyle::replace, const char* glossary = "")
{
    return SiteRule{QString::fromUtf8(domain), automatic, mode, QString::fromUtf8(glossary)};
}

} // namespace

// Each case drives the watcher by hand: it sets what the page answers, calls tick(), and reads the
// scripts the bridge received and the workflows that ran. No timer runs except in onlyOneTimer,
// and the watcher's time moves only through advance().
class tst_WebSessionWatcher : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackHttpServer> m_server;
    std::shared_ptr<Platform::FakeWorkspace> m_workspace;
    std::shared_ptr<FakeBrowserBridge> m_bridge;
    std::shared_ptr<RecordedWorkflows> m_workflows;
    std::unique_ptr<QuickActionStatus> m_status;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<WebSessionWatcher> m_watcher;
    // The watcher reads this through the clock it is built with, so waits of 15 s cost no real
    // time.
    std::chrono::steady_clock::time_point m_now;

    // What the page object answers: the poll reply, the tab's address, and the apply's answer.
    QJsonObject m_reply;
    // The address the bridge reports for the tab, kept apart from the one inside the reply so that
    // a case can make the two disagree.
    QString m_tabURL;
    // While set, each poll gives this outcome instead of m_reply; other scripts are still
    // answered.
    std::optional<TabRun> m_pollFailure;
    QString m_applyAnswer;
    QList<QJsonObject> m_chatRequests;

    void tick() { awaitTask(m_watcher->tickForTesting()); }
    void advance(std::chrono::milliseconds step) { m_now += step; }

    // The browser `bundleID` in front, its driven instance being the one the user looks at.
    void bringToFront(const QString& bundleID)
    {
        // The same process number goes to the bridge as the driven browser and to the workspace as
        // the application in front, so that the two agree. Each browser has its own number.
        const qint64 process = bundleID == chromium ? 41000 : 42000;
        m_bridge->setDriven(bundleID, process);
        Platform::RunningApplication app;
        app.processIdentifier = process;
        app.bundleIdentifier = bundleID;
        m_workspace->setFrontmost(app);
    }
    // Puts an application in front without making it a driven browser; 43000 is neither of the
    // numbers bringToFront() uses.
    void frontApplication(const QString& bundleID)
    {
        Platform::RunningApplication app;
        app.processIdentifier = 43000;
        app.bundleIdentifier = bundleID;
        m_workspace->setFrontmost(app);
    }
    // Without a tab address the tab is at the address the reply names, which is the ordinary case.
    void answer(const QJsonObject& reply, const QString& tab = QString())
    {
        m_reply = reply;
        m_tabURL = tab.isEmpty() ? reply.value(QStringLiteral("url")).toString() : tab;
    }

    // Counts the polls since the calls were last cleared. takeSent() clears them, so a count of 1
    // after it means one new poll.
    int polls() const
    {
        return int(std::count_if(m_bridge->calls.cbegin(), m_bridge->calls.cend(),
                                 [](const FakeBrowserBridge::Call& call) { return call.script == NativeDOM::poll(); }));
    }
    // The scripts besides the polls, in order; forgets every call.
    QStringList takeSent()
    {
        QStringList out;
        for (const FakeBrowserBridge::Call& call : std::as_const(m_bridge->calls)) {
            if (call.script != NativeDOM::poll())
                out.append(call.script);
        }
        m_bridge->calls.clear();
        return out;
    }
    // The workflow calls once the dispatcher has started them, and (unless one is held) ended.
    QStringList takeRuns(bool settle = true)
    {
        // A run starts on a later turn of the event loop, so events are processed before the calls
        // are read. Pass false for `settle` when a gate holds the run; otherwise this would wait
        // the full 2 s for it.
        QCoreApplication::processEvents();
        if (settle)
            (void)QTest::qWaitFor([this] { return !m_state->busy(); }, 2000);
        return std::exchange(m_workflows->calls, {});
    }
    // The prefix picks the watcher's own failure lines out of whatever else was logged.
    QStringList loggedFailures() { return LogCapture::takeMessages().filter(QStringLiteral("Web incremental translation: ")); }

private Q_SLOTS:
    void init()
    {
        PreferencesSandbox::reset();
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listen());
        m_chatRequests.clear();
        // The engine answers each text with a mark in front, so "Alpha" comes back as "译Alpha",
        // and each request body is kept for the cases that look at it.
        m_server->setHandler([this](const LoopbackServer::Request& request) {
            m_chatRequests.append(request.json());
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return QStringLiteral("译") + text; });
        });
        // A glossary is configured for the engine so that newSegmentsAreTranslatedInPlace can see
        // in which order it joins the site's own.
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(m_server->url(QStringLiteral("/v1")),
                                                            {{QStringLiteral("qx.llmGlossary"), QStringLiteral("kernel = 内核")}}));
        // A translation cached by an earlier case would be used without a request and upset the
        // count of chat requests.
        TranslationCache::shared().clear();
        LogCapture::clear();

        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::Workspace>(m_workspace);
        m_bridge = std::make_shared<FakeBrowserBridge>();
        Platform::Services::install<Platform::BrowserBridge>(m_bridge);
        m_pollFailure.reset();
        // The page's report that three segments were written, as many as activeReply() offers.
        m_applyAnswer = QStringLiteral("{\"applied\":3}");
        // The members are read at the moment of each call, so a case can change the reply, the tab
        // or the failure between two ticks without installing a new answer.
        m_bridge->answer = [this](const FakeBrowserBridge::Call& call) {
            if (call.script == NativeDOM::poll()) {
                if (m_pollFailure)
                    return *m_pollFailure;
                return FakeBrowserBridge::string(QString::fromUtf8(QJsonDocument(m_reply).toJson(QJsonDocument::Compact)), m_tabURL);
            }
            if (isApply(call.script))
                return FakeBrowserBridge::string(m_applyAnswer, m_tabURL);
            return FakeBrowserBridge::string(QStringLiteral("ok"), m_tabURL);
        };
        bringToFront(chromium);

        m_status = std::make_unique<QuickActionStatus>();
        m_state = std::make_unique<AppState>(*m_status);
        m_workflows = std::make_shared<RecordedWorkflows>();
        m_state->seams().pages = m_workflows;
        // Time starts 1000 hours after the clock's zero, so a time point left at its default
        // counts as long past.
        m_now = std::chrono::steady_clock::time_point{} + 1000h;
        m_watcher = std::make_unique<WebSessionWatcher>(*m_state, [this] { return m_now; });
        // Polling needs a reason; most cases give it by a translation started in the browser.
        m_watcher->insertEnabledProfile(chromium);
        // The starting page is not active and has no ticket: a poll of it alone leads to no script
        // and no run.
        answer(pollReply(page, false));
    }
    void cleanup()
    {
        // The watcher goes first because it refers to the state, and the state goes before the
        // status it was built on. The events in between let pending work end while the state and
        // the services still exist.
        m_watcher.reset();
        QCoreApplication::processEvents();
        m_state.reset();
        m_status.reset();
        Platform::Services::uninstall<Platform::BrowserBridge>();
        Platform::Services::uninstall<Platform::Workspace>();
        m_server.reset();
    }

    // Nothing is sent while a tick or a run is under way, after a failure, with no scriptable
    // browser in front, or with no reason to look at pages at all.
    void theGates_data()
    {
        QTest::addColumn<QString>("gate");
        QTest::newRow("run in progress") << QStringLiteral("run");
        QTest::newRow("another application in front") << QStringLiteral("editor");
        QTest::newRow("Firefox in front") << QStringLiteral("firefox");
        QTest::newRow("nothing in front") << QStringLiteral("none");
        QTest::newRow("no translation, no injected page, no rule") << QStringLiteral("idle");
    }
    void theGates()
    {
        QFETCH(QString, gate);
        auto hold = std::make_shared<Gate>();
        if (gate == QLatin1String("run")) {
            // The gate must be in place before the run starts, for the workflow takes it as it
            // begins.
            m_workflows->gate = hold;
            m_state->run(RunMode::panel, false);
            // Checks that the run has really started. Otherwise the tick below would find nothing
            // in progress and the case would not test this gate.
            QCOMPARE(takeRuns(false), QStringList{QStringLiteral("translatePage")});
        } else if (gate == QLatin1String("editor")) {
            frontApplication(QStringLiteral("org.gnome.TextEditor"));
        } else if (gate == QLatin1String("firefox")) {
            frontApplication(QStringLiteral("org.mozilla.firefox"));
        } else if (gate == QLatin1String("none")) {
            m_workspace->setFrontmost(std::nullopt);
        } else {
            // A new watcher has no enabled profile, and with no injected page and no rule there is
            // nothing left to poll for.
            m_watcher = std::make_unique<WebSessionWatcher>(*m_state, [this] { return m_now; });
        }
        tick();
        // No script at all went to the browser, not even a poll.
        QCOMPARE(m_bridge->calls.size(), 0);

        // Once the reason to wait is gone, the next tick polls.
        if (gate == QLatin1String("run")) {
            hold->open();
            QVERIFY(QTest::qWaitFor([&] { return !m_state->busy(); }, 2000));
        } else if (gate == QLatin1String("idle")) {
            // A rule for another site, and one that is not automatic, is already reason enough to
            // poll.
            QVERIFY(SiteRuleStore::setRules({siteRule("elsewhere.example", false)}));
        } else {
            bringToFront(chromium);
        }
        tick();
        QCOMPARE(polls(), 1);
    }

    // A page that was translated through the run state is enough reason to poll.
    void anInjectedPageIsAReasonToPoll()
    {
        // The fresh watcher drops the profile enabled in init(), so the injected page is the only
        // reason left.
        m_watcher = std::make_unique<WebSessionWatcher>(*m_state, [this] { return m_now; });
        m_workflows->injectedOnURL = page;
        m_state->run(RunMode::inject, false);
        QVERIFY(QTest::qWaitFor([&] { return !m_state->busy(); }, 2000));
        QCOMPARE(m_state->injectedOnURL(), std::optional<QString>(page));
        tick();
        QCOMPARE(polls(), 1);
    }

    // A tick that waits for the browser keeps the next firing out.
    void oneTickAtATime()
    {
        // The delay keeps the first tick waiting inside the bridge while the second one is tried.
        m_bridge->delay = [](const FakeBrowserBridge::Call&) { return 100ms; };
        // A QCoro task starts at once, so this tick has sent its poll and is waiting before the
        // next line runs.
        QCoro::Task<> first = m_watcher->tickForTesting();
        tick();
        awaitTask(first);
        // The second tick returned without a poll. After the first has ended, the next one polls
        // again, so the hold does not outlast its tick.
        QCOMPARE(polls(), 1);
        tick();
        QCOMPARE(polls(), 2);
    }

    void onlyOneTimer()
    {
        QVERIFY(!m_watcher->timer());
        m_watcher->startMonitoring();
        const QTimer* timer = m_watcher->timer();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 2000);
        m_watcher->startMonitoring();
        // The second start keeps the very same timer, so the ticks do not double up.
        QCOMPARE(m_watcher->timer(), timer);
        QVERIFY(timer->isActive());
    }

    // What the page says beside the poll: initialisation and the site switch only for a page
    // with a ticket, and only when they are out of step.
    void initialisationAndSwitch_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("ruled");
        QTest::addColumn<QStringList>("sent");
        const QString target = QStringLiteral("zh-Hans");
        // There is a rule, so the switch would be out of step, but without a ticket nothing is
        // sent.
        QTest::newRow("no page object") << pollReply(page, false) << true << QStringList();
        // An empty ticket still counts as one. The two scripts are expected in this order, the
        // language first.
        QTest::newRow("ticket without target or switch")
            << pollReply(page, false, {{QStringLiteral("ticket"), QString()}}) << false
            << QStringList{NativeDOM::initializeLanguage(page, target), NativeDOM::setSiteAuto(page, false)};
        // The page has its target already, so just the switch is sent. The target "ja" differs
        // from the preferred zh-Hans and is left alone.
        QTest::newRow("switch out of step with the rule")
            << pollReply(page, false, {{QStringLiteral("ticket"), QStringLiteral("T")}, {QStringLiteral("targetLanguage"), QStringLiteral("ja")},
                                       {QStringLiteral("autoTranslate"), false}})
            << true << QStringList{NativeDOM::setSiteAuto(page, true)};
        QTest::newRow("all in step")
            << pollReply(page, false, {{QStringLiteral("ticket"), QStringLiteral("T")}, {QStringLiteral("targetLanguage"), QStringLiteral("ja")},
                                       {QStringLiteral("autoTranslate"), false}})
            << false << QStringList();
        // A null target and a null switch lead to the same two scripts as missing ones, and a null
        // command is no command.
        QTest::newRow("null members are absent")
            << pollReply(page, false, {{QStringLiteral("ticket"), QStringLiteral("T")}, {QStringLiteral("targetLanguage"), QJsonValue::Null},
                                       {QStringLiteral("autoTranslate"), QJsonValue::Null}, {QStringLiteral("cmd"), QJsonValue::Null}})
            << false << QStringList{NativeDOM::initializeLanguage(page, target), NativeDOM::setSiteAuto(page, false)};
    }
    void initialisationAndSwitch()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, ruled);
        QFETCH(QStringList, sent);
        if (ruled)
            QVERIFY(SiteRuleStore::setRules({siteRule("example.com", true)}));
        answer(reply);
        tick();
        QCOMPARE(takeSent(), sent);
    }

    // A reply that does not decode ends the tick quietly and without delay.
    void unreadableRepliesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("not JSON") << QByteArray("ok");
        // This row and those below carry "auto:on". If such a reply were partly used, a rule would
        // be written, and the case checks that none is.
        QTest::newRow("no url") << QByteArray("{\"active\":true,\"cmd\":\"auto:on\"}");
        QTest::newRow("no active") << QByteArray("{\"url\":\"https://news.example.com/story\",\"cmd\":\"auto:on\"}");
        QTest::newRow("null url") << QByteArray("{\"url\":null,\"active\":false,\"cmd\":\"auto:on\"}");
        QTest::newRow("ticket not text") << QByteArray("{\"url\":\"https://news.example.com/story\",\"active\":false,\"ticket\":7,\"cmd\":\"auto:on\"}");
        // An index has to be a whole number; 1.5 makes the entire reply unreadable instead of
        // being rounded.
        QTest::newRow("fractional index") << QByteArray("{\"url\":\"https://news.example.com/story\",\"active\":true,\"ticket\":\"T\",\"indices\":[1.5],\"revisions\":[1],\"texts\":[\"a\"],\"cmd\":\"auto:on\"}");
        QTest::newRow("texts not text") << QByteArray("{\"url\":\"https://news.example.com/story\",\"active\":true,\"ticket\":\"T\",\"indices\":[1],\"revisions\":[1],\"texts\":[1],\"cmd\":\"auto:on\"}");
    }
    void unreadableRepliesAreDropped()
    {
        QFETCH(QByteArray, reply);
        // Raw bytes are answered here, since the usual answer can only send a JSON object. The
        // tab's address is the expected one, so it cannot be the reason for the refusal.
        m_bridge->answer = [reply](const FakeBrowserBridge::Call&) {
            return FakeBrowserBridge::string(QString::fromUtf8(reply), page);
        };
        tick();
        // The clock has not moved, so a second poll shows that no waiting time was set.
        tick();
        QCOMPARE(polls(), 2);
        QCOMPARE(takeSent(), QStringList());
        QVERIFY(SiteRuleStore::rules().isEmpty());
        QCOMPARE(loggedFailures(), QStringList());
    }

    // Each command ends the tick, but a language change, which goes on to what the page offers.
    void theCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("runs");
        QTest::addColumn<QString>("target");  // the preference afterwards
        QTest::addColumn<bool>("goesOn");     // the initialisation is sent in the same tick
        QTest::addColumn<bool>("suppresses"); // the page is held back from automatic runs
        QTest::newRow("retry") << QStringLiteral("retry") << QStringList{QStringLiteral("injectBilingual(capsule)")}
                               << QStringLiteral("zh-Hans") << false << false;
        QTest::newRow("summary") << QStringLiteral("summary") << QStringList{QStringLiteral("summarizePage(capsule)")}
                                 << QStringLiteral("zh-Hans") << false << false;
        QTest::newRow("ai") << QStringLiteral("ai") << QStringList{QStringLiteral("summarizePage(capsule)")}
                            << QStringLiteral("zh-Hans") << false << false;
        // Restoring records no workflow; its trace is the page's key among the suppressed ones, so
        // the site's automatic rule does not translate the page straight away again.
        QTest::newRow("restore") << QStringLiteral("restore") << QStringList() << QStringLiteral("zh-Hans") << false << true;
        QTest::newRow("unknown") << QStringLiteral("reload") << QStringList() << QStringLiteral("zh-Hans") << false << false;
        // The command has to match exactly: with a space after it, "retry" is unknown and still
        // ends the tick.
        QTest::newRow("prefix alone is not a command") << QStringLiteral("retry ") << QStringList() << QStringLiteral("zh-Hans")
                                                      << false << false;
        // Going on reaches the automatic run of the ruled site too.
        QTest::newRow("language of the catalogue") << QStringLiteral("language:ja") << QStringList{QStringLiteral("injectBilingual")}
                                                   << QStringLiteral("ja") << true << false;
        // A code outside the catalogue leaves the preference at zh-Hans, yet the tick goes on like
        // that of a known language.
        QTest::newRow("unknown language") << QStringLiteral("language:xx-Unknown") << QStringList{QStringLiteral("injectBilingual")}
                                          << QStringLiteral("zh-Hans") << true << false;
    }
    void theCommands()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, runs);
        QFETCH(QString, target);
        QFETCH(bool, goesOn);
        QFETCH(bool, suppresses);
        // With an automatic rule in force, a command that failed to end its tick would show as an
        // additional "injectBilingual" without the capsule.
        QVERIFY(SiteRuleStore::setRules({siteRule("example.com", true)}));
        // A page object with a ticket and no target: going on shows as its initialisation.
        answer(pollReply(page, false, {{QStringLiteral("cmd"), command}, {QStringLiteral("ticket"), QString()}}));
        tick();
        QCOMPARE(takeRuns(), runs);
        QCOMPARE(AppSettings::shared().targetLanguageCode(), target);
        const QStringList sent = takeSent();
        // Going on: the initialisation in the language now preferred and the switch.
        QCOMPARE(sent, (goesOn ? QStringList{NativeDOM::initializeLanguage(page, target), NativeDOM::setSiteAuto(page, true)}
                               : QStringList()));
        // A page's key is the browser's bundle identifier, a bar and the full address.
        QCOMPARE(m_watcher->suppressed().contains(chromium + QLatin1Char('|') + page), suppresses);
    }

    // The bar's site switch rewrites the rule of the tab's host.
    void theSiteSwitchRewritesTheRule_data()
    {
        QTest::addColumn<QList<SiteRule>>("before");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QList<SiteRule>>("after");
        // The capitals in the host show that a new rule is stored in lower case.
        const QString story = QStringLiteral("https://News.Example.com/story");
        QTest::newRow("on, new host, page style") << QList<SiteRule>{} << story << QStringLiteral("auto:on") << QStringLiteral("blur")
                                                  << QList<SiteRule>{siteRule("news.example.com", true, InjectStyle::blur)};
        // "original" names a view, not a style, so a host without a stored rule gets the replace
        // style.
        QTest::newRow("on, new host, original view") << QList<SiteRule>{} << story << QStringLiteral("auto:on") << QStringLiteral("original")
                                                     << QList<SiteRule>{siteRule("news.example.com", true)};
        QTest::newRow("always is on") << QList<SiteRule>{} << story << QStringLiteral("always") << QStringLiteral("hover")
                                      << QList<SiteRule>{siteRule("news.example.com", true, InjectStyle::hover)};
        // The stored host matches whatever its capitals and is written back in lower case. The
        // page gives no usable style, so inline and the glossary "g" stay; only the automatic flag
        // changes.
        QTest::newRow("off keeps the stored style and glossary")
            << QList<SiteRule>{siteRule("other.example", true), siteRule("NEWS.example.com", true, InjectStyle::inline_, "g")}
            << story << QStringLiteral("auto:off") << QStringLiteral("original")
            << QList<SiteRule>{siteRule("other.example", true), siteRule("news.example.com", false, InjectStyle::inline_, "g")};
        // A real style from the page wins over the stored one, while the glossary is still kept.
        QTest::newRow("off takes the page's style")
            << QList<SiteRule>{siteRule("news.example.com", true, InjectStyle::inline_, "g")} << story << QStringLiteral("auto:off")
            << QStringLiteral("blur") << QList<SiteRule>{siteRule("news.example.com", false, InjectStyle::blur, "g")};
        // The host has no rule of its own, so a new one takes style and glossary from the
        // parent's, and the parent's rule stays as it was.
        QTest::newRow("subdomain of a ruled parent")
            << QList<SiteRule>{siteRule("example.com", false, InjectStyle::hover, "parent terms")} << story
            << QStringLiteral("auto:on") << QString()
            << QList<SiteRule>{siteRule("example.com", false, InjectStyle::hover, "parent terms"),
                               siteRule("news.example.com", true, InjectStyle::hover, "parent terms")};
        // Characters such as {, | and ^ stand unescaped in the query, and the host must still be
        // found in such an address.
        QTest::newRow("address with raw query characters")
            << QList<SiteRule>{siteRule("news.example.com", false, InjectStyle::inline_, "g")}
            << QStringLiteral("https://news.example.com/search?q={a|b}^c&ids[]=1") << QStringLiteral("auto:on") << QString()
            << QList<SiteRule>{siteRule("news.example.com", true, InjectStyle::inline_, "g")};
        // A file address has no host, so there is nothing to write a rule for and the switch is
        // not sent back.
        QTest::newRow("no host") << QList<SiteRule>{siteRule("x.example", false)} << QStringLiteral("file:///home/reader/a.html")
                                 << QStringLiteral("auto:on") << QStringLiteral("blur") << QList<SiteRule>{siteRule("x.example", false)};
    }
    void theSiteSwitchRewritesTheRule()
    {
        QFETCH(QList<SiteRule>, before);
        QFETCH(QString, url);
        QFETCH(QString, command);
        QFETCH(QString, mode);
        QFETCH(QList<SiteRule>, after);
        QVERIFY(SiteRuleStore::setRules(before));
        QJsonObject more{{QStringLiteral("cmd"), command}, {QStringLiteral("ticket"), QStringLiteral("T")}};
        // An empty mode in the table means that the page sends no mode at all.
        if (!mode.isEmpty())
            more.insert(QStringLiteral("mode"), mode);
        answer(pollReply(url, true, more));
        tick();
        QCOMPARE(SiteRuleStore::rules(), after);
        const bool changed = before != after;
        // The switch is sent back with the state just stored. In each row that changes something
        // the rewritten rule is the last in the list, hence last().
        QCOMPARE(takeSent(), changed ? QStringList{NativeDOM::setSiteAuto(url, after.last().auto_)} : QStringList());
        // Even where the new rule is automatic, the command ends its tick, so no run starts here.
        QCOMPARE(takeRuns(), QStringList());
    }

    // A reply about another address than the tab's is the page's own invention: ignored whole.
    void aReplyForAnotherAddressIsIgnored()
    {
        // The reply names another host than the tab's and brings both a command and a ticket, so
        // acting on it would show as a rule or as a script.
        answer(pollReply(QStringLiteral("https://bank.example/"), false,
                         {{QStringLiteral("cmd"), QStringLiteral("auto:on")}, {QStringLiteral("ticket"), QString()}}),
               page);
        tick();
        QCOMPARE(polls(), 1);
        QCOMPARE(takeSent(), QStringList());
        QVERIFY(SiteRuleStore::rules().isEmpty());
        // The same host with another path is a mismatch too, and the three segments offered are
        // not translated.
        answer(activeReply(), QStringLiteral("https://news.example.com/other"));
        tick();
        QCOMPARE(takeSent(), QStringList());
        QVERIFY(m_chatRequests.isEmpty());
    }

    // New segments: a status, the batch through the router with the site's glossary first, the
    // progress as the page's own, and the apply with the reply's indices, revisions and style.
    void newSegmentsAreTranslatedInPlace_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("target");
        QTest::newRow("new content") << activeReply() << QStringLiteral("Translating new content · 3 paragraph")
                                     << QStringLiteral("inline") << QStringLiteral("zh-Hans");
        // The page's own target is used for this batch and not the preferred zh-Hans, and
        // "original", being no style, is applied as replace.
        QTest::newRow("language change")
            << activeReply({{QStringLiteral("languagePending"), true}, {QStringLiteral("targetLanguage"), QStringLiteral("ja")},
                            {QStringLiteral("mode"), QStringLiteral("original")}})
            << QStringLiteral("Translating to Japanese · This batch of 3 paragraphs") << QStringLiteral("replace") << QStringLiteral("ja");
        // An unknown target falls back to the preferred language, so the apply names zh-Hans.
        QTest::newRow("target outside the catalogue")
            << activeReply({{QStringLiteral("targetLanguage"), QStringLiteral("tlh")}})
            << QStringLiteral("Translating new content · 3 paragraph") << QStringLiteral("inline") << QStringLiteral("zh-Hans");
    }
    void newSegmentsAreTranslatedInPlace()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, text);
        QFETCH(QString, style);
        QFETCH(QString, target);
        // The rule's style is hover, yet no row expects it: for new segments the page's mode
        // decides and the rule adds just its glossary.
        QVERIFY(SiteRuleStore::setRules({siteRule("example.com", false, InjectStyle::hover, "Example = 范例")}));
        answer(reply);
        tick();
        // Progress pushes arrive on later turns of the loop.
        QTest::qWait(50);
        const QStringList sent = takeSent();
        // At least the opening status and the apply. The number of progress scripts in addition is
        // left open.
        QVERIFY2(sent.size() >= 2, qPrintable(sent.join(QLatin1Char('\n'))));

        // The expected payload goes through the same script builder, so the comparison covers the
        // whole script and not just the visible text.
        NativeDOM::StatusPayload status;
        status.phase = QStringLiteral("translating");
        status.text = text;
        status.detail = QStringLiteral("The translation will be displayed directly on the web page");
        status.url = page;
        status.ticket = QStringLiteral("T-1");
        QCOMPARE(sent.first(), NativeDOM::updateStatus(status));

        const QStringList applies = sent.filter(QRegularExpression(QStringLiteral("window\\.__veltoPro\\.apply\\(")));
        QCOMPARE(applies.size(), 1);
        // Indices and revisions go back as the page sent them, each at the position of its
        // translation, so 译Gamma belongs to index 9 at revision 2. JSON objects compare without
        // regard to the order of their keys.
        QCOMPARE(decodedObject(applies.first()),
                 (QJsonObject{{QStringLiteral("ticket"), QStringLiteral("T-1")},
                              {QStringLiteral("url"), page},
                              {QStringLiteral("style"), style},
                              {QStringLiteral("translations"), QJsonArray{QStringLiteral("译Alpha"), QStringLiteral("译Beta"), QStringLiteral("译Gamma")}},
                              {QStringLiteral("indices"), QJsonArray{4, 7, 9}},
                              {QStringLiteral("revisions"), QJsonArray{1, 1, 2}},
                              {QStringLiteral("targetLanguage"), target}}));

        // Progress went to the page, as progress only, and never to the run state.
        bool progress = false;
        for (const QString& script : sent) {
            if (!isStatus(script))
                continue;
            const QJsonObject pushed = decodedObject(script);
            // The opening status is no progress push, so it is passed over here.
            if (pushed.value(QStringLiteral("progressOnly")).toBool()) {
                progress = true;
                QVERIFY(pushed.value(QStringLiteral("text")).toString().startsWith(QStringLiteral("Translating · This batch has been processed ")));
                QCOMPARE(pushed.value(QStringLiteral("ticket")).toString(), QStringLiteral("T-1"));
                QVERIFY(pushed.contains(QStringLiteral("fraction")));
            }
        }
        QVERIFY(progress);

        // One batch to the engine: the site's glossary, a line break, then the configured one.
        QCOMPARE(m_chatRequests.size(), 1);
        const QString request = QString::fromUtf8(QJsonDocument(m_chatRequests.first()).toJson(QJsonDocument::Compact));
        // Inside the serialised JSON a line break is written as a backslash and an "n", so the
        // search text has the escaped form and not a real line break.
        QVERIFY2(request.contains(QStringLiteral("Example = 范例\\nkernel = 内核")), qPrintable(request));
    }

    void emptyTextsSendNothing_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("empty texts") << activeReply({{QStringLiteral("texts"), QJsonArray()}});
        // Without indices, and in the next row without revisions, the texts could not be assigned
        // to their segments, so not even a status is sent.
        QTest::newRow("no indices") << activeReply({{QStringLiteral("indices"), QJsonValue::Null}});
        QTest::newRow("no revisions") << activeReply({{QStringLiteral("revisions"), QJsonValue::Null}});
    }
    void emptyTextsSendNothing()
    {
        QFETCH(QJsonObject, reply);
        answer(reply);
        tick();
        QCOMPARE(takeSent(), QStringList());
        QVERIFY(m_chatRequests.isEmpty());
    }

    // A failure shown on an active page pauses it there, and polling goes on; on a page that is
    // not active (or when the poll fails) the watcher waits 15 s. Each failure is logged once.
    void failures()
    {
        m_server->setHandler([](const LoopbackServer::Request&) {
            return LoopbackServer::Response::text(500, "upstream down");
        });
        answer(activeReply());
        tick();
        QStringList sent = takeSent();
        // One status that the translation has begun, then the failure; an apply would have made it
        // three.
        QCOMPARE(sent.size(), 2);
        QVERIFY(isStatus(sent.first()));
        QVERIFY2(sent.last().contains(QLatin1String("window.__veltoPro.failLanguage(")), qPrintable(sent.last()));
        // The failure script carries the address, the ticket and the message, and the log line
        // must end with that same message.
        const QStringList arguments = decodedArguments(sent.last());
        QCOMPARE(arguments.mid(0, 2), (QStringList{page, QStringLiteral("T-1")}));
        QVERIFY(!arguments.at(2).isEmpty());
        QStringList logged = loggedFailures();
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged.first().endsWith(arguments.at(2)));
        // The clock stands still, so a poll here shows that a failure displayed on an active page
        // brings no waiting time.
        tick();
        QCOMPARE(polls(), 1);
        m_bridge->calls.clear();

        // The poll itself fails: silence for 15 s, then polling again.
        m_pollFailure = FakeBrowserBridge::outcome(TabRun::Outcome::protocolError, QStringLiteral("refused"), -32000);
        LogCapture::clear();
        tick();
        QCOMPARE(polls(), 1);
        m_pollFailure.reset();
        answer(pollReply(page, false));
        // Seven steps of 2 s make 14 s, and 999 ms more makes 14.999 s, still silent. The last
        // millisecond completes 15 s and the poll goes out, so the wait ends at exactly 15 s.
        for (int i = 0; i < 7; ++i) {
            advance(2s);
            tick();
        }
        advance(999ms);
        tick();
        QCOMPARE(polls(), 1);
        advance(1ms);
        tick();
        QCOMPARE(polls(), 2);
        // The one log line is from the failed poll; the ticks skipped while waiting add none.
        QCOMPARE(loggedFailures().size(), 1);

        // The same failure on an inactive page (the switch script refused) waits too.
        m_bridge->calls.clear();
        // With a target but no switch the watcher sends just the switch script, which the answer
        // below refuses.
        answer(pollReply(page, false, {{QStringLiteral("ticket"), QStringLiteral("T")}, {QStringLiteral("targetLanguage"), QStringLiteral("ja")}}));
        // The former answer is copied into `inner` before the new one is assigned, so the other
        // scripts are still answered as before.
        m_bridge->answer = [this, inner = m_bridge->answer](const FakeBrowserBridge::Call& call) {
            if (call.script.contains(QLatin1String("setSiteAuto(")))
                return FakeBrowserBridge::outcome(TabRun::Outcome::exception, QStringLiteral("TypeError: x"));
            return inner(call);
        };
        tick();
        advance(14s);
        tick();
        // 14 s later the watcher is still waiting, so the count holds just the poll before the
        // failure.
        QCOMPARE(polls(), 1);
        // An inactive page is not told of the failure.
        QVERIFY(std::none_of(m_bridge->calls.cbegin(), m_bridge->calls.cend(), [](const FakeBrowserBridge::Call& call) {
            return call.script.contains(QLatin1String("failLanguage("));
        }));
    }

    // An apply the page refused as out of date is neither logged nor delayed.
    void aRefusedApplyIsQuiet()
    {
        // The page answers with an error marked as cancelled, and it is this mark that separates a
        // refusal from a failure.
        m_applyAnswer = QStringLiteral("{\"error\":\"Page changed.\",\"cancelled\":true}");
        answer(activeReply());
        tick();
        QVERIFY(takeSent().filter(QRegularExpression(QStringLiteral("failLanguage\\("))).isEmpty());
        QCOMPARE(loggedFailures(), QStringList());
        // No time has passed, so this poll shows that the refusal set no wait.
        tick();
        QCOMPARE(polls(), 1);
    }

    // Automatic runs: more than 15 s apart, one clock for every site, in the rule's style.
    void automaticRuns()
    {
        QVERIFY(SiteRuleStore::setRules({siteRule("example.com", true, InjectStyle::blur), siteRule("other.example", true)}));
        tick();
        QCOMPARE(takeRuns(), QStringList{QStringLiteral("injectBilingual")});
        // The rule's style is written to the preferences for the run and is still there
        // afterwards, as the next site's replace shows below.
        QCOMPARE(AppSettings::shared().injectStyle(), InjectStyle(InjectStyle::blur));

        // Exactly 15 s after the last run is not enough yet; the run comes at 15.1 s. The wait
        // after a failure, in contrast, ends at 15 s sharp.
        advance(15s);
        tick();
        QCOMPARE(takeRuns(), QStringList());
        // Another automatic site waits for the same 15 s.
        answer(pollReply(QStringLiteral("https://other.example/"), false));
        tick();
        QCOMPARE(takeRuns(), QStringList());
        advance(100ms);
        tick();
        QCOMPARE(takeRuns(), QStringList{QStringLiteral("injectBilingual")});
        QCOMPARE(AppSettings::shared().injectStyle(), InjectStyle(InjectStyle::replace));

        // A rule without automatic translation, or none, starts nothing.
        advance(20s);
        // The page's own site is ruled but not automatic, and the automatic rule is for an
        // unrelated host, so neither may start a run, although 20 s have gone by.
        QVERIFY(SiteRuleStore::setRules({siteRule("example.com", false), siteRule("x.example", true)}));
        answer(pollReply(page, false));
        tick();
        QCOMPARE(takeRuns(), QStringList());
    }

    // After the page is restored it is not translated again until the address changes, or in-page
    // translation starts again.
    void stopHoldsThePageBack()
    {
        QVERIFY(SiteRuleStore::setRules({siteRule("example.com", true)}));
        tick();
        QCOMPARE(takeRuns(), QStringList{QStringLiteral("injectBilingual")});
        m_watcher->stop();
        // 16 s is past the time between automatic runs, so the missing run is due to stop() alone.
        advance(16s);
        tick();
        QCOMPARE(takeRuns(), QStringList());

        // A different fragment already makes it another address, so the page is no longer held
        // back.
        answer(pollReply(page + QStringLiteral("#comments"), false));
        tick();
        QCOMPARE(takeRuns(), QStringList{QStringLiteral("injectBilingual")});

        m_watcher->stop();
        advance(16s);
        // The address is the same as before stop(), so it is this call alone that lets the page be
        // translated again.
        m_watcher->removeAllSuppressed();
        tick();
        QCOMPARE(takeRuns(), QStringList{QStringLiteral("injectBilingual")});
    }

    // The page key names the browser: the same address in another browser is another page.
    void theSameAddressInTwoBrowsers()
    {
        QVERIFY(SiteRuleStore::setRules({siteRule("example.com", true)}));
        tick();
        QCOMPARE(takeRuns(), QStringList{QStringLiteral("injectBilingual")});
        m_watcher->stop();
        QCOMPARE(m_watcher->suppressed(), QSet<QString>{chromium + QLatin1Char('|') + page});
        advance(16s);
        // No translation was started in Chrome; it is polled because a site rule exists.
        bringToFront(chrome);
        tick();
        QCOMPARE(takeRuns(), QStringList{QStringLiteral("injectBilingual")});
        // Once another page is seen the held-back key is dropped, so the set does not keep pages
        // the user has left.
        QVERIFY(m_watcher->suppressed().isEmpty());
        QCOMPARE(m_bridge->calls.last().bundleID, chrome);
    }
};

// Needs no display: the bridge and the workspace are fakes, and a core application's event loop is
// enough for the timer, the tasks and the loopback server.
QTEST_GUILESS_MAIN(tst_WebSessionWatcher)
#include "tst_WebSessionWatcher.moc"
