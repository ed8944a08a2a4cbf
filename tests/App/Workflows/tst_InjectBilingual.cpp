// Translating the web page in front in place, through the dispatcher: a stand-in browser bridge
// plays the page object and records every script in order, the waits between collections are
// counted instead of slept, and the translation goes through the real router and chat engine to
// a loopback chat server.
#include "InPageFixture.h"

#include "Capture/Web/SiteRule.h"
#include "Translate/CaptureError.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Util/Text/Uuid.h"
#include "support/LogCapture.h"

using namespace InPageFixture;
using namespace std::chrono_literals;
using Phase = AppState::Phase;
namespace Chat = ChatCompletionFixtures;

namespace {

// Builds distinct texts in a known order: numbered(2) gives "Paragraph number 1 of the story." and
// "Paragraph number 2 of the story.", so a swapped or lost segment shows up in a list comparison.
// The log check in translatesThePageInPlace searches for the words "Paragraph number"; if the
// default stem changes there, that search must change with it, or it can no longer find anything.
QStringList numbered(int count, const QString& stem = QStringLiteral("Paragraph number %1 of the story."))
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts.append(stem.arg(i));
    return texts;
}

// Gives the translations a test expects, one for each text and in the same order. The default
// prefix has to match what the chat server answers after translateWithPrefix() is called without
// an argument, as init() does.
QStringList prefixed(const QStringList& texts, const QString& prefix = QStringLiteral("[ja] "))
{
    QStringList out;
    for (const QString& text : texts)
        out.append(prefix + text);
    return out;
}

// Holds every in-page run at its start until the test lets it go, with the handle it was given.
class HeldWorkflows final : public PageWorkflows {
public:
    // The handles in the order their runs began, so first() is the run that gets replaced and
    // last() the one that replaced it.
    QList<RunHandle> runs;
    QCoro::Task<> translatePage(RunHandle, std::optional<CaptureKind>, RequestContext) override { co_return; }
    QCoro::Task<> summarizePage(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> restorePage(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> retranslate(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> smartTranslate(RunHandle, RequestContext) override { co_return; }
    // The one workflow here that stays open; the other overrides finish as soon as they are
    // awaited.
    QCoro::Task<> injectBilingual(RunHandle run, RequestContext context) override
    {
        // Begun before the handle is recorded: a test that waits for the size of runs can then
        // rely on the newest run having already begun.
        run.begin();
        runs.append(run);
        // Until the run is replaced.
        while (!context.isCancelled()) {
            // The sleep gets a token of its own, not the context's, so a cancellation does not cut
            // it short. The loop condition notices the cancellation on the next pass, about 10 ms
            // later at the most in normal running.
            QCoro::Task<> wait = sleepFor(10ms, CancelToken());
            co_await wait;
        }
    }
};

// Records the capsule's resizes.
class RecordingCapsule final : public CapsulePresenter {
public:
    // Counts syncSize() only; sync() is ignored, so a plain refresh of the capsule does not pass
    // for a resize.
    int resizes = 0;
    void sync() override {}
    void syncSize() override { ++resizes; }
};

} // namespace

class TestInjectBilingual : public QObject {
    Q_OBJECT

    std::unique_ptr<InPage> p;

    // A true result only says that the run came to its end. Tests of failing runs verify it as
    // well, so success or failure has to be read from the state's phase afterwards.
    bool run(bool inCapsule = false) { return p->f.run(RunMode::inject, inCapsule); }
    QStringList statusesOf(const QString& phase) const
    {
        QStringList texts;
        for (const QJsonObject& status : std::as_const(p->page->statuses))
            if (status.value(QLatin1String("phase")).toString() == phase)
                texts.append(status.value(QLatin1String("text")).toString());
        return texts;
    }
    // With no status pushed yet this gives an empty object, so a lookup on it yields an empty
    // value and a failed comparison instead of reading past the end of an empty list.
    QJsonObject lastStatus() const { return p->page->statuses.isEmpty() ? QJsonObject() : p->page->statuses.last(); }

private Q_SLOTS:
    // The log is cleared last, so that lines written while the fixture is being built are not
    // counted as lines of the run under test.
    void init()
    {
        p = std::make_unique<InPage>();
        p->translateWithPrefix();
        LogCapture::clear();
    }
    // Assigning a new fixture in init() would construct it before the old one is destroyed.
    // Resetting here ends the old one first, so two fixtures never exist side by side.
    void cleanup() { p.reset(); }

    // The whole road: reopen check, prepare, collection, the translating status, the router's
    // progress, the applying status and the apply, all under the run's one ticket.
    void translatesThePageInPlace()
    {
        const QStringList texts = numbered(12);
        // One collection is enough, because it already holds text and the run does not need to
        // collect again.
        p->page->collections = {collection(texts)};
        AppSettings::shared().setInjectStyle(InjectStyle::inline_);
        QVERIFY(run());

        // The whole sequence is compared, so an extra or missing call fails too. It also fixes the
        // positions used below: status 0 is the translating one, 1 the progress and 2 the applying
        // one.
        QCOMPARE(p->page->sequence,
                 (QStringList{"reopen", "prepare", "collect", "status:translating", "status:progress", "status:applying",
                              "apply"}));
        QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
        QCOMPARE(p->f.state.translations(), prefixed(texts));
        // The first number is what the page reports as applied and the second the number of
        // segments sent. They are equal here; appliedCountAndUnknownTarget has them differ.
        QCOMPARE(p->f.state.notes(), QStringList{QStringLiteral("Injected 12 / 12 segment translation")});
        QCOMPARE(p->f.state.injectedOnURL(), std::optional<QString>(address));
        QCOMPARE(p->f.state.page()->texts(), texts);
        QCOMPARE(p->f.state.sourceDetected()->code, QStringLiteral("en"));
        QVERIFY(p->f.state.lastDuration().has_value());
        QCOMPARE(p->f.state.progressFraction(), 1.0);

        // One ticket, a fresh UUID, on every call of the run.
        const QString ticket = p->page->prepareTickets.value(0);
        QVERIFY(Uuid::isValid(ticket));
        // The ticket is looked for in the script's text, whereas statuses and applies are compared
        // as decoded objects.
        QVERIFY(p->page->collectScripts.value(0).contains(ticket));
        for (const QJsonObject& status : std::as_const(p->page->statuses)) {
            QCOMPARE(status.value(QLatin1String("ticket")).toString(), ticket);
            QCOMPARE(status.value(QLatin1String("url")).toString(), address);
        }

        const QJsonObject translating = p->page->statuses.at(0);
        QCOMPARE(translating.value(QLatin1String("text")).toString(), QStringLiteral("Translating · 12 segments → Japanese"));
        QCOMPARE(translating.value(QLatin1String("detail")).toString(),
                 QStringLiteral("Waiting for the translation service to return, the translation will be displayed "
                                "directly on the web page"));
        // False for the status that opens the translation; the statuses sent by the progress sink
        // carry true, as progressOfAReplacedRunChangesNothing checks.
        QCOMPARE(translating.value(QLatin1String("progressOnly")), QJsonValue(false));
        // Before the first progress report there is no share to show, so the key has to be absent
        // and not merely zero.
        QVERIFY(!translating.contains(QLatin1String("fraction")));
        const QJsonObject progress = p->page->statuses.at(1);
        QCOMPARE(progress.value(QLatin1String("text")).toString(),
                 QStringLiteral("Translating · Processed ") + p->f.state.progressLabel());
        QCOMPARE(progress.value(QLatin1String("fraction")).toDouble(), 1.0);
        QCOMPARE(p->page->statuses.at(2).value(QLatin1String("text")).toString(), QStringLiteral("Showing translations…"));

        // The i-th translation for the i-th segment: no indices, revisions or other ticket.
        const QJsonObject apply = p->page->applies.value(0);
        QCOMPARE(apply.value(QLatin1String("ticket")).toString(), ticket);
        QCOMPARE(apply.value(QLatin1String("style")).toString(), QStringLiteral("inline"));
        QCOMPARE(apply.value(QLatin1String("url")).toString(), address);
        QCOMPARE(apply.value(QLatin1String("targetLanguage")).toString(), QStringLiteral("ja"));
        QVERIFY(!apply.contains(QLatin1String("indices")));
        QVERIFY(!apply.contains(QLatin1String("revisions")));

        // Handed to the watcher, which now keeps the page up to date.
        QVERIFY(p->watcher.enabledProfiles().contains(chromium));
        // The pointer is tested first, because a watcher that was not started may have no timer to
        // ask.
        QVERIFY(p->watcher.timer() && p->watcher.timer()->isActive());

        // The page's text stays out of the information log.
        const QList<LogCapture::Record> records = LogCapture::take();
        // Proves that the run's log lines were captured at all. Without it the loop would pass on
        // an empty list, and the check for leaked page text would prove nothing.
        bool engineLine = false;
        for (const LogCapture::Record& record : records) {
            if (record.text.contains(QLatin1String("inject: provider=openAI target=ja")))
                engineLine = true;
            // Syslog priorities grow as messages get less important: LOG_INFO is 6 and LOG_DEBUG
            // is 7. The condition therefore covers information lines and everything more severe,
            // and leaves debug lines out.
            if (record.priority <= LOG_INFO)
                QVERIFY2(!record.text.contains(QLatin1String("Paragraph number")), qPrintable(record.text));
        }
        QVERIFY(engineLine);
    }

    // The reopen check's reply decides whether the page is only shown again or translated afresh.
    void reopenReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("reopens");
        QTest::addColumn<QString>("note");
        QTest::addColumn<std::optional<QString>>("injectedOnURL");
        // Has to be the same text as the constant in reopenReplies(), which makes the first run
        // with it; the row without an address expects exactly that value to survive.
        const std::optional<QString> earlier(QStringLiteral("https://news.example.com/earlier"));
        const QString url = QStringLiteral("https://news.example.com/reopened");
        QTest::newRow("count and address")
            << QStringLiteral("{\"reopened\":true,\"count\":7,\"url\":\"%1\"}").arg(url) << true
            << QStringLiteral("The webpage translation control bar has been reopened (the existing 7 translations have "
                              "been retained)")
            << std::optional<QString>(url);
        QTest::newRow("no count") << QStringLiteral("{\"reopened\":true,\"url\":\"%1\"}").arg(url) << true
                                  << QStringLiteral("The webpage translation control bar has been reopened (the "
                                                    "existing 0 translations have been retained)")
                                  << std::optional<QString>(url);
        QTest::newRow("no address keeps the earlier one")
            << QStringLiteral("{\"reopened\":true,\"count\":3}") << true
            << QStringLiteral("The webpage translation control bar has been reopened (the existing 3 translations have "
                              "been retained)")
            << earlier;
        // In this row and the ones after it the page is translated afresh, so the recorded address
        // becomes that of the new collection and no longer the earlier one.
        QTest::newRow("not JSON") << QStringLiteral("reopened") << false << QString() << std::optional<QString>(address);
        QTest::newRow("not reopened") << QStringLiteral("{\"reopened\":false,\"count\":4}") << false << QString()
                                      << std::optional<QString>(address);
        // The JSON string "true" is not the boolean true, so it must not count as reopened.
        QTest::newRow("reopened as text") << QStringLiteral("{\"reopened\":\"true\"}") << false << QString()
                                          << std::optional<QString>(address);
        // An empty reply is the marker for a failing check: the test turns it into an exception
        // from the bridge.
        QTest::newRow("the check fails") << QString() << false << QString() << std::optional<QString>(address);
    }
    // Makes two runs in one fixture. The first leaves an address, a ticket and a request count
    // behind, and the second, with the row's reply, is then judged by what it changed.
    void reopenReplies()
    {
        QFETCH(QString, reply);
        QFETCH(bool, reopens);
        QFETCH(QString, note);
        QFETCH(std::optional<QString>, injectedOnURL);
        const std::optional<QString> earlier(QStringLiteral("https://news.example.com/earlier"));

        // An earlier run translated another address of the site.
        p->page->collections = {collection({QStringLiteral("An earlier story.")}, *earlier)};
        QVERIFY(run());
        QCOMPARE(p->f.state.injectedOnURL(), earlier);
        const QString earlierTicket = p->page->prepareTickets.value(0);
        // Forgets the calls of the first run, so that the sequence and the single ticket checked
        // below belong to the second run alone.
        p->page->sequence.clear();
        p->page->prepareTickets.clear();
        p->page->collections = {collection({QStringLiteral("Hello there, world.")})};
        // The server keeps counting across both runs. An unchanged count after the second one
        // proves that reopening sent nothing to be translated.
        const qsizetype earlierRequests = p->f.server.requests().size();

        if (reply.isEmpty())
            p->page->reopenFailure = FakeBrowserBridge::outcome(TabRun::Outcome::exception, QStringLiteral("boom"));
        p->page->reopenReply = reply;
        QVERIFY(run());
        QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
        QCOMPARE(p->f.state.injectedOnURL(), injectedOnURL);
        QVERIFY(p->watcher.enabledProfiles().contains(chromium));
        if (reopens) {
            QCOMPARE(p->page->sequence, QStringList{QStringLiteral("reopen")});
            QCOMPARE(p->f.state.notes(), QStringList{note});
            QCOMPARE(p->f.server.requests().size(), earlierRequests);
        } else {
            // Only the start matters here: a reply that does not reopen the page must lead on to
            // prepare and collect. The rest of the road is checked in translatesThePageInPlace.
            QCOMPARE(p->page->sequence.mid(0, 3), (QStringList{"reopen", "prepare", "collect"}));
            QCOMPARE(p->page->prepareTickets.size(), 1);
            QVERIFY(Uuid::isValid(p->page->prepareTickets.first()));
            // A ticket belongs to one run; a second run on the same page has to bring a new one.
            QVERIFY(p->page->prepareTickets.first() != earlierTicket);
        }
    }

    // The page could not be prepared: nothing shows the run in the page, so nothing is pushed.
    void prepareFailureLeavesWithoutAPush()
    {
        p->page->prepareFailure =
            FakeBrowserBridge::outcome(TabRun::Outcome::exception, QStringLiteral("Page says no"));
        QVERIFY(run());
        // The sequence stops at prepare, with no "status:failed" after it. Compare
        // failuresArePushedToThePage, where the page was prepared and does get that status.
        QCOMPARE(p->page->sequence, (QStringList{"reopen", "prepare"}));
        QCOMPARE(p->f.state.phase(), Phase(Phase::failed));
        QVERIFY(p->f.state.errorMessage()->contains(QLatin1String("Page says no")));
        QVERIFY(p->watcher.enabledProfiles().isEmpty());
    }

    // A page that fills in its text late is collected again after 2.5 s and after 3.5 s more; at
    // least two characters of segment text in total count as text.
    void recollection_data()
    {
        QTest::addColumn<QList<QStringList>>("collections");
        QTest::addColumn<QList<std::chrono::nanoseconds>>("waits");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("text at once") << QList<QStringList>{{"Hello there."}} << QList<std::chrono::nanoseconds>{}
                                      << true;
        QTest::newRow("text at the second collection")
            << QList<QStringList>{{}, {"Hello there."}} << QList<std::chrono::nanoseconds>{2500ms} << true;
        // A lone space stays below the two characters needed, so it leads to the second wait just
        // as an empty collection does.
        QTest::newRow("text at the third collection")
            << QList<QStringList>{{}, {" "}, {"Hello there."}} << QList<std::chrono::nanoseconds>{2500ms, 3500ms} << true;
        QTest::newRow("one character is no text")
            << QList<QStringList>{{"a"}, {"e\u0301"}, {"a", ""}} << QList<std::chrono::nanoseconds>{2500ms, 3500ms}
            << false;
        // Neither segment is enough alone, but 1 + 1 = 2 reaches the limit: the characters are
        // summed over the segments before they are compared.
        QTest::newRow("two characters over two segments")
            << QList<QStringList>{{"a", "b"}} << QList<std::chrono::nanoseconds>{} << true;
        QTest::newRow("never any text") << QList<QStringList>{{}} << QList<std::chrono::nanoseconds>{2500ms, 3500ms}
                                        << false;
    }
    void recollection()
    {
        QFETCH(QList<QStringList>, collections);
        QFETCH(QList<std::chrono::nanoseconds>, waits);
        QFETCH(bool, succeeds);
        p->page->collections.clear();
        for (const QStringList& texts : collections)
            p->page->collections.append(collection(texts));
        QVERIFY(run());

        QCOMPARE(p->waits, waits);
        // A wait stands between two collections, so there is one more collection than there are
        // waits: 2500 ms and 3500 ms mean three.
        QCOMPARE(p->page->sequence.count(QStringLiteral("collect")), waits.size() + 1);
        if (succeeds) {
            QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
            QCOMPARE(p->page->sequence.last(), QStringLiteral("apply"));
            return;
        }
        // Built by the same code that words the error, with the browser's name, so the test
        // follows a change of wording.
        const QString message = CaptureError::emptyContent(QStringLiteral("Chromium")).description();
        QCOMPARE(p->f.state.phase(), Phase(Phase::failed));
        QCOMPARE(p->f.state.errorMessage(), std::optional<QString>(message));
        QCOMPARE(p->page->sequence.last(), QStringLiteral("status:failed"));
        QCOMPARE(lastStatus().value(QLatin1String("text")).toString(), QStringLiteral("Translation failed"));
        QCOMPARE(lastStatus().value(QLatin1String("detail")).toString(), message);
        QCOMPARE(lastStatus().value(QLatin1String("url")).toString(), address);
        // A page without text has to fail before the engine is asked.
        QVERIFY(p->f.server.requests().isEmpty());
    }

    // A failure after the page was prepared is shown in the page; the push's own failure does not
    // hide the error that caused it.
    void failuresArePushedToThePage()
    {
        p->f.server.setHandler([](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::Response::text(500, "engine down");
        });
        // Lets the page record the call first and only then replaces its answer. "status:failed"
        // therefore appears in the sequence although the push itself ends in a failure.
        p->bridge->answer = [page = p->page](const FakeBrowserBridge::Call& call) {
            const TabRun answer = page->answer(call);
            if (page->sequence.last() == QLatin1String("status:failed"))
                return FakeBrowserBridge::outcome(TabRun::Outcome::ended);
            return answer;
        };
        QVERIFY(run());
        QCOMPARE(p->page->sequence, (QStringList{"reopen", "prepare", "collect", "status:translating", "status:failed"}));
        QCOMPARE(p->f.state.phase(), Phase(Phase::failed));
        // The page and the application show the same message. The phase is checked first, so that
        // a run that did not fail is reported before the optional message is read.
        QCOMPARE(lastStatus().value(QLatin1String("detail")).toString(), *p->f.state.errorMessage());
        // The status code comes from the chat server's answer, so finding it shows that the
        // engine's error was kept and the failure of the push did not take its place.
        QVERIFY(p->f.state.errorMessage()->contains(QLatin1String("500")));
    }

    // The site rule's glossary goes in front of the configured one, joined by a line feed.
    void siteGlossary_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << QStringLiteral("story = 記事") << QStringLiteral("river = 川")
                              << QStringLiteral("story = 記事\nriver = 川");
        // The line feed follows the rule's glossary even when nothing comes after it: "story = 記事"
        // + "\n" + "" leaves a trailing line feed. An empty rule glossary, in the next row, adds
        // no line feed at all.
        QTest::newRow("no configured glossary") << QStringLiteral("story = 記事") << QString()
                                                << QStringLiteral("story = 記事\n");
        QTest::newRow("empty rule glossary") << QString() << QStringLiteral("river = 川") << QStringLiteral("river = 川");
        // "-" marks that no rule is stored. The row before differs from it: there a rule exists
        // for the site, but with an empty glossary.
        QTest::newRow("no rule") << QStringLiteral("-") << QStringLiteral("river = 川") << QStringLiteral("river = 川");
    }
    void siteGlossary()
    {
        QFETCH(QString, rule);
        QFETCH(QString, configured);
        QFETCH(QString, expected);
        if (rule != QLatin1String("-"))
            QVERIFY(SiteRuleStore::setRules({SiteRule{QStringLiteral("example.com"), false, InjectStyle::replace, rule}}));
        AppSettings::shared().setGlossary(configured);
        const QStringList texts{QStringLiteral("The story of the river.")};
        p->page->collections = {collection(texts)};
        QVERIFY(run());
        QCOMPARE(p->f.state.phase(), Phase(Phase::ready));

        // The expected messages come from the provider's own request builder, with only the
        // glossary replaced. The comparison thus depends on how the two glossaries were joined and
        // not on the wording of the prompt.
        ProviderConfig config = AppSettings::shared().providerConfig();
        config.glossary = expected;
        const QJsonObject body = OpenAICompatibleProvider::chunkRequestBody(texts, TargetLanguage::find(QStringLiteral("en")),
                                                                           *TargetLanguage::find(QStringLiteral("ja")), config);
        // One short segment makes one request. The count is also checked before first() is called,
        // which needs a list that is not empty.
        QCOMPARE(p->f.server.requests().size(), 1);
        QCOMPARE(p->f.server.requests().first().json().value(QLatin1String("messages")),
                 body.value(QLatin1String("messages")));
    }

    // Cancelled while the engine works: the page hears "cancelled" and the workflow ends with
    // the cancellation, which is no failure.
    void cancelledWhileTranslating()
    {
        // The answer is held back completely, head included, until release() is called at the end.
        // The engine is therefore certain to be still waiting when the run is cancelled.
        p->f.server.setHandler([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response(200).delayHead().hold(); });
        const int before = p->f.pages->ended;
        // Started directly and not through run(), which returns only after a run has ended and
        // would sit waiting for the held answer.
        p->f.state.run(RunMode::inject, false);
        // Cancelling before the request arrives would test an earlier step, so the test waits
        // until the engine has been asked.
        QVERIFY(p->f.server.waitForRequests(1));
        p->f.state.cancel();
        QVERIFY(QTest::qWaitFor([&] { return p->f.pages->ended > before; }, 5000));

        // Checked before the rethrow below, since std::rethrow_exception must not be given a null
        // pointer.
        QVERIFY(p->f.pages->lastError);
        QVERIFY_THROWS_EXCEPTION(CancellationError, std::rethrow_exception(p->f.pages->lastError));
        QCOMPARE(p->page->sequence.last(), QStringLiteral("status:cancelled"));
        QCOMPARE(lastStatus().value(QLatin1String("text")).toString(), QStringLiteral("Translation canceled"));
        QCOMPARE(lastStatus().value(QLatin1String("detail")).toString(), QString());
        QCOMPARE(lastStatus().value(QLatin1String("url")).toString(), address);
        QVERIFY(!p->page->sequence.contains(QStringLiteral("apply")));
        // A cancelled run goes back to idle with no error message, unlike a failed one, which
        // keeps its message for the user.
        QCOMPARE(p->f.state.phase(), Phase(Phase::idle));
        QVERIFY(!p->f.state.errorMessage());
        p->f.server.release();
    }

    // Progress moves the run's bar and the page's only while the run is the current, busy one.
    void progressOfAReplacedRunChangesNothing()
    {
        auto held = std::make_shared<HeldWorkflows>();
        // Has to be exchanged before run(), so that both runs land in the held workflows and stay
        // open while the test calls the sinks by hand.
        p->f.state.seams().pages = held;
        p->f.state.run(RunMode::inject, false);
        QVERIFY(QTest::qWaitFor([&] { return held->runs.size() == 1; }, 2000));
        const auto capture =
            std::make_shared<const BrowserScriptCapture>(BrowserScriptCapture{*BrowserProfile::profile(chromium), Uuid::create()});
        const ProgressSink sink = AppPageWorkflows::pageProgressSink(held->runs.first(), capture, address);

        sink(0.5, QStringLiteral("Block 1/2"));
        // The state changes within the call to the sink, so it can be compared at once. The status
        // for the page travels through the bridge and has to be waited for.
        QCOMPARE(p->f.state.progressFraction(), 0.5);
        QCOMPARE(p->f.state.progressLabel(), QStringLiteral("Block 1/2"));
        QVERIFY(QTest::qWaitFor([&] { return p->page->sequence == QStringList{QStringLiteral("status:progress")}; }, 2000));
        QCOMPARE(lastStatus().value(QLatin1String("fraction")).toDouble(), 0.5);
        QCOMPARE(lastStatus().value(QLatin1String("progressOnly")), QJsonValue(true));
        QCOMPARE(lastStatus().value(QLatin1String("text")).toString(), QStringLiteral("Translating · Processed Block 1/2"));

        // A newer run has begun when the last report of the first arrives.
        p->f.state.run(RunMode::inject, false);
        QVERIFY(QTest::qWaitFor([&] { return held->runs.size() == 2; }, 2000));
        sink(1.0, QStringLiteral("Block 2/2"));
        // A push that must not happen gives no event to wait for. The pause leaves a wrongly sent
        // status time to arrive before the sequence is checked for still holding one entry.
        QTest::qWait(50);
        QCOMPARE(p->f.state.progressFraction(), 0.0);
        QCOMPARE(p->f.state.progressLabel(), QString());
        QCOMPARE(p->page->sequence.size(), 1);

        // Nor once the current run is no longer busy.
        const ProgressSink current = AppPageWorkflows::pageProgressSink(held->runs.last(), capture, address);
        // This sink belongs to the newest run, so the handle is not outdated as it was above. Only
        // the run's no longer being busy can hold the report back.
        p->f.state.cancel();
        current(1.0, QStringLiteral("Block 2/2"));
        QTest::qWait(50);
        QCOMPARE(p->f.state.progressFraction(), 0.0);
        QCOMPARE(p->page->sequence.size(), 1);
    }

    // What the page took is what the note counts, before the router's own notes; a target
    // outside the catalogue translates into English.
    void appliedCountAndUnknownTarget()
    {
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("xx-Unknown"));
        const QStringList texts = numbered(40);
        p->page->collections = {collection(texts)};
        // Two fewer than the 40 segments sent, so the note can only be right if it takes its first
        // number from the page's reply.
        p->page->applyReply = QStringLiteral("{\"applied\":38}");
        QVERIFY(run());
        QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
        // The numbered texts are English and the unknown target code resolves to English, so
        // source and target are the same and the router adds its note. The order of the list
        // matters: the applied count comes first.
        QCOMPARE(p->f.state.notes(),
                 (QStringList{QStringLiteral("Injected 38 / 40 segment translation"),
                              QStringLiteral("The content is already English and the original text is retained.")}));
        // Call 0 is the reopen check and call 1 the prepare script, so this reads the target that
        // the page was prepared with.
        QCOMPARE(decodedObject(p->bridge->calls.at(1).script).value(QLatin1String("target")).toString(),
                 QStringLiteral("en"));
        QCOMPARE(p->page->applies.first().value(QLatin1String("targetLanguage")).toString(), QStringLiteral("en"));
        QCOMPARE(p->page->statuses.first().value(QLatin1String("text")).toString(),
                 QStringLiteral("Translating · 40 segments → English"));
    }

    // The page's bar shows the run once the page is prepared: an expanded capsule folds away, but
    // only for a run the capsule presents.
    void capsuleFoldsForThePageBar_data()
    {
        QTest::addColumn<bool>("inCapsule");
        QTest::addColumn<bool>("reopen");
        QTest::newRow("capsule, prepared") << true << false;
        QTest::newRow("capsule, reopened") << true << true;
        QTest::newRow("elsewhere, prepared") << false << false;
    }
    void capsuleFoldsForThePageBar()
    {
        QFETCH(bool, inCapsule);
        QFETCH(bool, reopen);
        auto capsule = std::make_shared<RecordingCapsule>();
        p->f.state.seams().capsule = capsule;
        p->f.state.setCapsuleExpanded(true);
        if (reopen)
            p->page->reopenReply = QStringLiteral("{\"reopened\":true,\"count\":2}");
        // Seen by the page at its first collection, or at the end of a reopened run.
        std::optional<bool> expandedWhenCollecting;
        // Notes the capsule's state in the middle of the run. Looking only after the end could not
        // tell whether it folded before the collection or later.
        p->page->onCall = [&](const QString& kind) {
            if (kind == QLatin1String("collect") && !expandedWhenCollecting)
                expandedWhenCollecting = p->f.state.capsuleExpanded();
        };
        QVERIFY(run(inCapsule));
        QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
        // Compared as an optional, so a run that never collected leaves it empty and fails here
        // too, whichever value is expected.
        if (!reopen)
            QCOMPARE(expandedWhenCollecting, std::optional<bool>(!inCapsule));
        QCOMPARE(p->f.state.capsuleExpanded(), !inCapsule);
        // At least one resize is required when the capsule presents the run, and none at all when
        // it does not.
        QCOMPARE(capsule->resizes > 0, inCapsule);
    }

    // Without a scriptable browser nothing is sent anywhere, and the message says where in-page
    // translation works on this desktop and names the keys the user has bound for other content.
    void withoutABrowser()
    {
        // Keys other than usual defaults would do as well; what counts is that the message is made
        // from these settings. The command mask is expected to read as Ctrl and the option mask as
        // Alt, so the two specs become Ctrl+Shift+T and Alt+O.
        AppSettings::shared().setHotkeyPanel(HotkeySpec{17, HotkeySpec::commandMask | HotkeySpec::shiftMask});
        AppSettings::shared().setHotkeyOCR(HotkeySpec{31, HotkeySpec::optionMask});
        p->f.workspace->setFrontmost(PageWorkflowFixture::editor);
        QVERIFY(run());
        QCOMPARE(p->f.state.phase(), Phase(Phase::failed));
        QVERIFY(p->f.state.errorMessage()->contains(QLatin1String("Chromium")));
        QVERIFY2(p->f.state.errorMessage()->contains(QLatin1String("use Ctrl+Shift+T / Alt+O for other content")),
                 qPrintable(*p->f.state.errorMessage()));
        // Not even the reopen check may run when the window in front is no scriptable browser.
        QVERIFY(p->bridge->calls.isEmpty());
        QVERIFY(p->watcher.enabledProfiles().isEmpty());
    }
};

// QTEST_MAIN supplies main() and runs the private slots as tests. The class with Q_OBJECT lives in
// this source file, so its generated .moc file has to be included after it.
QTEST_MAIN(TestInjectBilingual)
#include "tst_InjectBilingual.moc"
