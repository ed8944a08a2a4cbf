// Taking an in-page translation out of the page, translating the held page again, and the smart
// run's choice of route, through the dispatcher: a stand-in browser bridge plays the page object,
// the other capture methods answer from a script, and translations go through the real router
// to a loopback chat server.
#include "InPageFixture.h"

#include "Capture/Web/SiteRule.h"
#include "Translate/CaptureError.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Util/Text/Graphemes.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"

using namespace InPageFixture;
using Phase = AppState::Phase;

namespace {

// The text that the scripted capture returns, and in retranslate() also the one collected in the
// page. Since the translated text can be the same on either route, the tests tell the routes apart
// by the capture calls, the page's sequence and the recorded address.
const QString german = QStringLiteral("Die Besprechung wurde auf Donnerstagnachmittag verschoben, bitte bringen Sie den "
                                      "Bericht und die neuen Zahlen mit.");

// An exception raised by a script in the page; the message is meant to be found again in the run's
// error.
TabRun failure(const QString& message)
{
    return FakeBrowserBridge::outcome(TabRun::Outcome::exception, message);
}

// Takes only the messages, so that a comparison with an expected request body does not depend on
// its other fields.
QJsonValue messagesOf(const LoopbackHttpServer::Request& request)
{
    return request.json().value(QLatin1String("messages"));
}

} // namespace

// Checks the modes that build on in-page translation. Several tests chain runs in one fixture,
// translating first and then restoring or translating again, so they clear the page's sequence in
// between to see the later run alone.
class TestPageRestoreSmart : public QObject {
    Q_OBJECT

    std::unique_ptr<InPage> p;

    bool run(RunMode mode, bool inCapsule = false) { return p->f.run(mode, inCapsule); }
    // Keeps lines logged at exactly LOG_INFO and cuts off a leading "[app] ", which is six
    // characters: "[app] smart: front=Editor" becomes "smart: front=Editor". A line logged at
    // another priority is not returned, so the tests that expect a line fix its priority as well.
    QStringList infoLines(const QString& prefix)
    {
        QStringList lines;
        for (const LogCapture::Record& record : LogCapture::take()) {
            const QString text = record.text.startsWith(QLatin1String("[app] ")) ? record.text.mid(6) : record.text;
            if (record.priority == LOG_INFO && text.startsWith(prefix))
                lines.append(text);
        }
        return lines;
    }

private Q_SLOTS:
    void init()
    {
        p = std::make_unique<InPage>();
        p->translateWithPrefix();
        // What the other capture methods answer when a run does not stay in the page; without it
        // the panel and fallback runs would not have this text to translate.
        p->f.capture->page = PageWorkflowFixture::pageOf({german});
        LogCapture::clear();
    }
    void cleanup() { p.reset(); }

    // The restore script always runs twice; only the second run's failure is the run's.
    void restore_data()
    {
        QTest::addColumn<QList<std::optional<TabRun>>>("answers");
        QTest::addColumn<QString>("error");
        QTest::newRow("both succeed") << QList<std::optional<TabRun>>{} << QString();
        QTest::newRow("the first fails") << QList<std::optional<TabRun>>{failure(QStringLiteral("first"))} << QString();
        // "none" is a normal string answer and not a failed call, so the run still ends as
        // restored.
        QTest::newRow("no page object")
            << QList<std::optional<TabRun>>{FakeBrowserBridge::string(QStringLiteral("none")),
                                            FakeBrowserBridge::string(QStringLiteral("none"))}
            << QString();
        QTest::newRow("both fail") << QList<std::optional<TabRun>>{failure(QStringLiteral("first")),
                                                                   failure(QStringLiteral("second"))}
                                   << QStringLiteral("second");
    }
    void restore()
    {
        QFETCH(QList<std::optional<TabRun>>, answers);
        QFETCH(QString, error);
        // A page translated in place first.
        QVERIFY(run(RunMode::inject));
        // Makes sure there is an address to lose; otherwise its absence after the restore would
        // prove nothing.
        QVERIFY(p->f.state.injectedOnURL());
        p->page->sequence.clear();

        p->page->restoreAnswers = answers;
        QVERIFY(run(RunMode::restore));
        // Two calls in every row: a failing first call does not stop the second, and a successful
        // first call does not spare it.
        QCOMPARE(p->page->sequence, (QStringList{"restore", "restore"}));
        if (error.isEmpty()) {
            QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
            QCOMPARE(p->f.state.notes(), QStringList{QStringLiteral("Original page restored")});
            QVERIFY(p->f.state.translations().isEmpty());
            QVERIFY(!p->f.state.injectedOnURL());
        } else {
            QCOMPARE(p->f.state.phase(), Phase(Phase::failed));
            QVERIFY(p->f.state.errorMessage()->contains(error));
            // The first failure must not leak into the message, since the second call alone
            // decides the outcome.
            QVERIFY(!p->f.state.errorMessage()->contains(QLatin1String("first")));
            // What the page still shows stays recorded.
            QCOMPARE(p->f.state.injectedOnURL(), std::optional<QString>(address));
            QVERIFY(!p->f.state.translations().isEmpty());
        }
        QVERIFY(!p->f.state.busy());
    }

    // Restoring has no other route to fall back on, so without a scriptable browser it fails with
    // its own message and makes no call to the bridge.
    void restoreWithoutABrowser()
    {
        p->f.workspace->setFrontmost(PageWorkflowFixture::editor);
        QVERIFY(run(RunMode::restore));
        QCOMPARE(p->f.state.phase(), Phase(Phase::failed));
        QCOMPARE(p->f.state.errorMessage(),
                 std::optional<QString>(QStringLiteral("No scriptable browser detected and cannot be restored.")));
        QVERIFY(p->bridge->calls.isEmpty());
        QVERIFY(!p->f.state.busy());
    }

    // A restored page stays restored although its site rule translates the site's pages by
    // itself, until the page is translated in place again.
    void automaticRuleWaitsAfterARestore()
    {
        // The second field is true, which lets the watcher start a translation for the site by
        // itself. The rules in the other tests set it to false.
        QVERIFY(SiteRuleStore::setRules({SiteRule{QStringLiteral("example.com"), true, InjectStyle::replace, QString()}}));
        QVERIFY(run(RunMode::inject));
        // Makes one pass of the watcher by hand, without waiting for its timer. Events are
        // processed afterwards so that a run started by the pass can get under way before the test
        // looks.
        const auto tick = [this] {
            QCoro::Task<> firing = p->watcher.tickForTesting();
            TestSupport::awaitTask(firing);
            QCoreApplication::processEvents();
        };
        // The watcher looks at the translated page.
        p->page->pollReply = QJsonObject{{QStringLiteral("url"), address}, {QStringLiteral("active"), true}};
        tick();

        QVERIFY(run(RunMode::restore));
        QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
        // Counted after the restore has ended, so any further increase could only come from a run
        // the watcher started.
        const int runsBefore = p->f.pages->ended;
        // The page now reports no active translation. The same reply does start a run at the end
        // of this test, so here it is the hold left by the restore that prevents one.
        p->page->pollReply = QJsonObject{{QStringLiteral("url"), address}, {QStringLiteral("active"), false}};
        tick();
        QVERIFY(!p->f.state.busy());
        // A run might begin a little after the pass. The pause gives it time, and the count also
        // catches one that has already ended.
        QTest::qWait(50);
        QCOMPARE(p->f.pages->ended, runsBefore);

        // Translating in place again lifts the hold.
        QVERIFY(!p->watcher.suppressed().isEmpty());
        QVERIFY(run(RunMode::inject));
        QVERIFY(p->watcher.suppressed().isEmpty());
        const int afterInject = p->f.pages->ended;
        p->page->pollReply = QJsonObject{{QStringLiteral("url"), address}, {QStringLiteral("active"), false}};
        tick();
        // With the hold gone, the same reply from the page leads to a run that the test did not
        // ask for.
        QVERIFY(QTest::qWaitFor([&] { return p->f.pages->ended > afterInject; }, 5000));
        // The workflow's end is counted separately from the state's becoming free, so both are
        // awaited before cleanup() destroys the fixture.
        QVERIFY(QTest::qWaitFor([&] { return !p->f.state.busy(); }, 5000));
    }

    // Translating again takes the held page's texts into the current target, with the configured
    // glossary only, and captures nothing.
    void retranslate_data()
    {
        QTest::addColumn<QString>("targetCode");
        QTest::addColumn<QString>("expectedTarget");
        QTest::newRow("a new target") << QStringLiteral("fr") << QStringLiteral("fr");
        QTest::newRow("a target outside the catalogue") << QStringLiteral("xx-Unknown") << QStringLiteral("en");
    }
    void retranslate()
    {
        QFETCH(QString, targetCode);
        QFETCH(QString, expectedTarget);
        // Fixes the source language, so the expected request can be built with German and does not
        // depend on detection.
        AppSettings::shared().setSourceLanguageCode(QStringLiteral("de"));
        AppSettings::shared().setGlossary(QStringLiteral("Bericht = report"));
        // The rule's glossary is there to be left out: the expected messages are built from the
        // settings alone and would differ if "Zahlen = numbers" were added.
        QVERIFY(SiteRuleStore::setRules(
            {SiteRule{QStringLiteral("example.com"), false, InjectStyle::replace, QStringLiteral("Zahlen = numbers")}}));
        p->page->collections = {collection({german})};
        QVERIFY(run(RunMode::inject));
        QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
        const std::optional<CapturedPage> held = p->f.state.page();
        p->page->sequence.clear();

        AppSettings::shared().setTargetLanguageCode(targetCode);
        // The server now answers with another prefix, so translations left over from the first run
        // cannot pass for new ones.
        p->translateWithPrefix(QStringLiteral("[again] "));
        QVERIFY(run(RunMode::retranslate));
        QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
        QCOMPARE(p->f.state.translations(), QStringList{QStringLiteral("[again] ") + german});
        QCOMPARE(p->f.state.page(), held);
        // The new translations go to the application state only; no script reaches the page in
        // this run.
        QVERIFY(p->page->sequence.isEmpty());
        QVERIFY(p->f.capture->calls.isEmpty());
        QCOMPARE(p->f.state.notes(), QStringList());
        QVERIFY(p->f.state.lastDuration().has_value());

        const QJsonObject expected = OpenAICompatibleProvider::chunkRequestBody(
            {german}, TargetLanguage::find(QStringLiteral("de")), *TargetLanguage::find(expectedTarget),
            AppSettings::shared().providerConfig());
        // The in-page run made requests to the same server before, so the last one is the one to
        // compare.
        QCOMPARE(messagesOf(p->f.server.requests().last()), expected.value(QLatin1String("messages")));
    }

    // With no page held, translating again is the panel run, capture included.
    void retranslateWithoutAPageIsThePanelRun()
    {
        p->f.workspace->setFrontmost(PageWorkflowFixture::editor);
        QVERIFY(run(RunMode::panel));
        // Copied out, because the fixture that holds these lists is destroyed a few lines below.
        const QStringList panelCaptures = p->f.capture->calls;
        const QStringList panelCalls = p->f.workbench->calls;
        QCOMPARE(panelCaptures.value(0), QStringLiteral("document"));

        // Calls the two slots by hand to get a second, fresh fixture within one test. It has no
        // page held, which is the condition under test, and the editor has to be put in front
        // again.
        cleanup();
        init();
        p->f.workspace->setFrontmost(PageWorkflowFixture::editor);
        QVERIFY(!p->f.state.page());
        QVERIFY(run(RunMode::retranslate));
        QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
        QCOMPARE(p->f.capture->calls, panelCaptures);
        QCOMPARE(p->f.workbench->calls, panelCalls);
        QCOMPARE(p->f.state.translations(), QStringList{QStringLiteral("[ja] ") + german});
        QVERIFY(p->f.state.page().has_value());
    }

    // In summary mode the smart run summarizes and does not choose a route: the page is never
    // prepared for translation and no "smart:" line is logged.
    void smartInSummaryMode()
    {
        p->f.state.setReadingMode(AppState::ReadingMode::summarize);
        p->f.server.setHandler([](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::Response::json(ChatCompletionFixtures::reply(QStringLiteral("A short summary.")));
        });
        QVERIFY(run(RunMode::smart));
        QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
        QCOMPARE(p->f.state.summary(), std::optional<QString>(QStringLiteral("A short summary.")));
        QVERIFY(!p->page->sequence.contains(QStringLiteral("prepare")));
        QVERIFY(infoLines(QStringLiteral("smart:")).isEmpty());
    }

    // With no browser to script, the smart run goes straight to capturing the document and leaves
    // no in-page address behind. The log line shows the missing browser as nil.
    void smartWithoutABrowser()
    {
        p->f.workspace->setFrontmost(PageWorkflowFixture::editor);
        QVERIFY(run(RunMode::smart));
        QCOMPARE(infoLines(QStringLiteral("smart:")), QStringList{QStringLiteral("smart: front=Editor targetBrowser=nil")});
        QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
        QCOMPARE(p->f.capture->calls.first(), QStringLiteral("document"));
        QCOMPARE(p->f.state.translations(), QStringList{QStringLiteral("[ja] ") + german});
        QVERIFY(!p->f.state.injectedOnURL());
        QVERIFY(p->bridge->calls.isEmpty());
    }

    // When the in-page attempt succeeds, none of the other capture methods may be asked.
    void smartInPlace()
    {
        QVERIFY(run(RunMode::smart));
        QCOMPARE(infoLines(QStringLiteral("smart:")),
                 QStringList{QStringLiteral("smart: front=Chromium targetBrowser=Chromium")});
        QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
        QCOMPARE(p->f.state.injectedOnURL(), std::optional<QString>(address));
        QVERIFY(p->f.capture->calls.isEmpty());
    }

    // A page without text, an unavailable in-page route or a browser window we do not drive falls
    // back to page translation, with a note that says why; cancelling stays cancelled.
    void smartFallback_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("logged");
        // The log keeps at most the first 100 visible characters of the error, so the expected
        // line is cut in the same way.
        const QString empty = CaptureError::emptyContent(QStringLiteral("Chromium")).description();
        QTest::newRow("empty page")
            << QStringLiteral("empty")
            << QStringLiteral("The text of the page \"Chromium\" is in the canvas/virtual layer (such as Feishu Documents, "
                              "Notion) and cannot be directly displayed on the web page. It has been extracted and "
                              "displayed.")
            << QStringLiteral("smart inject failed: ") + Graphemes::prefix(empty, 100);
        QTest::newRow("browser gone")
            << QStringLiteral("ended")
            << QStringLiteral("Web page direct export is not available: Chromium is not running. has been changed to "
                              "extracted display.")
            << QStringLiteral("smart inject failed: Chromium is not running.");
        // The user's own Chromium cannot be scripted and has no switch to flip: read like any window.
        QTest::newRow("a window we do not drive")
            << QStringLiteral("switchOff")
            << QStringLiteral("Veltora Pro cannot run page scripts in this window of Chromium. The page was captured with")
            << QStringLiteral("smart inject failed: ");
        // The empty note and the empty log text tell the test that no fallback is expected.
        QTest::newRow("cancelled") << QStringLiteral("cancel") << QString() << QString();
    }
    void smartFallback()
    {
        QFETCH(QString, failure);
        QFETCH(QString, note);
        QFETCH(QString, logged);
        if (failure == QLatin1String("empty")) {
            p->page->collections = {collection({})};
        } else if (failure == QLatin1String("ended")) {
            // The browser is reported as gone at the prepare step, before anything was collected.
            p->page->prepareFailure = FakeBrowserBridge::outcome(TabRun::Outcome::ended);
            // The page translation that follows finds no text through the browser either.
            p->page->collections = {collection({})};
        } else if (failure == QLatin1String("switchOff")) {
            p->chromiumInFront(false);
        } else {
            p->f.server.setHandler([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response(200).delayHead().hold(); });
        }

        const int before = p->f.pages->ended;
        // Started directly, because the cancelled row has to act while the run is still waiting
        // for the server.
        p->f.state.run(RunMode::smart, false);
        if (failure == QLatin1String("cancel")) {
            QVERIFY(p->f.server.waitForRequests(1));
            p->f.state.cancel();
        }
        QVERIFY(QTest::qWaitFor([&] { return p->f.pages->ended > before; }, 10000));
        p->f.server.release();

        const QStringList failedLines = infoLines(QStringLiteral("smart inject failed: "));
        if (logged.isEmpty()) {
            QVERIFY(failedLines.isEmpty());
        } else {
            QCOMPARE(failedLines.size(), 1);
            // Only the beginning is compared; the row for the window that is not driven gives just
            // the common opening of the line.
            QVERIFY2(failedLines.first().startsWith(logged), qPrintable(failedLines.first()));
            // The opening is plain ASCII, so its size() of 21 equals its visible characters and
            // the whole line may have 121 at the most.
            QVERIFY(Graphemes::count(failedLines.first()) <= QStringLiteral("smart inject failed: ").size() + 100);
        }

        if (!note.isEmpty()) {
            QCOMPARE(p->f.state.phase(), Phase(Phase::ready));
            QVERIFY2(p->f.state.notes().value(0).startsWith(note), qPrintable(p->f.state.notes().value(0)));
            QCOMPARE(p->f.state.translations(), QStringList{QStringLiteral("[ja] ") + german});
            QVERIFY(!p->f.state.injectedOnURL());
            // Only in this row was the page prepared before the failure, so its bar has to end on
            // the failed status although the run as a whole succeeds.
            if (failure == QLatin1String("empty"))
                QCOMPARE(p->page->statuses.last().value(QLatin1String("phase")).toString(), QStringLiteral("failed"));
            return;
        }
        // No page translation after the in-page attempt.
        QVERIFY(p->f.capture->calls.isEmpty());
        QCOMPARE(p->page->sequence.count(QStringLiteral("other")), 0);
        QVERIFY_THROWS_EXCEPTION(CancellationError, std::rethrow_exception(p->f.pages->lastError));
        QCOMPARE(p->f.state.phase(), Phase(Phase::idle));
    }
};

QTEST_MAIN(TestPageRestoreSmart)
#include "tst_PageRestoreSmart.moc"
