// Translating the front page into the run state, through the dispatcher: the capture methods are
// stand-ins, the translation goes through the real router and chat engine to a loopback chat
// server, and the workbench is a stand-in that records what it is asked.
#include "PageWorkflowFixture.h"

#include "Translate/CaptureError.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/TranslateRouter.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LogCapture.h"

#include <QJsonArray>
#include <QTimer>

using namespace PageWorkflowFixture;
using Phase = AppState::Phase;
namespace Chat = ChatCompletionFixtures;

namespace {

// sourceAndTargetLanguages expects the router to detect this text as de when the page declares no
// language, so a replacement must stay recognisably German.
const QString german = QStringLiteral("Die Besprechung wurde auf Donnerstagnachmittag verschoben, bitte bringen Sie den "
                                      "Bericht und die neuen Zahlen mit.");
const QString english = QStringLiteral("The meeting has been moved to Thursday afternoon, please bring the report and "
                                       "the new figures with you.");

// Dereferences the lookup without a check, so it is for codes known to be in the catalogue.
TargetLanguage language(const char* code)
{
    return *TargetLanguage::find(QString::fromLatin1(code));
}

// The chat server translates every line to "[<n>] <text>".
void answerInBrackets(LoopbackHttpServer& server)
{
    // The prefix marks text that went through the server, which lets a test tell a translation
    // from text kept as it was.
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        return Chat::numberedEcho(request, [](const QString& text) { return QStringLiteral("[t] ") + text; });
    });
}

QJsonValue messagesOf(const LoopbackHttpServer::Request& request)
{
    return request.json().value(QLatin1String("messages"));
}

} // namespace

class TestPageTranslation : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

private Q_SLOTS:
    // Runs before each data row as well, so each starts with a new server, state and call lists.
    // The log is cleared last to drop what the setup wrote.
    void init()
    {
        f = std::make_unique<Fixture>();
        answerInBrackets(f->server);
        LogCapture::clear();
    }
    void cleanup() { f.reset(); }

    void startLineNamesTheForcedMethod_data()
    {
        QTest::addColumn<RunMode>("mode");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("method");
        // Unforced, the router first tries the front document's file.
        QTest::newRow("panel") << RunMode(RunMode::panel) << QStringLiteral("translatePage START force=auto")
                               << QStringLiteral("document");
        QTest::newRow("panelOCR") << RunMode(RunMode::panelOCR) << QStringLiteral("translatePage START force=ocr")
                                  << QStringLiteral("ocr");
    }

    void startLineNamesTheForcedMethod()
    {
        QFETCH(RunMode, mode);
        QFETCH(QString, line);
        QFETCH(QString, method);
        // Two equal blocks: both must come back translated, so duplicates are not collapsed.
        f->capture->page = pageOf({german, german});
        QVERIFY(f->run(mode));
        QCOMPARE(f->state.phase(), Phase(Phase::ready));
        QVERIFY(LogCapture::takeMessages().contains(line));
        QCOMPARE(f->capture->calls.first(), method);
        // A forced method is the sole one tried. The unforced row is checked by its first call
        // alone, since the router may go on to other methods after the document.
        if (mode == RunMode::panelOCR)
            QCOMPARE(f->capture->calls, QStringList{QStringLiteral("ocr")});
        QCOMPARE(f->state.translations(), (QStringList{QStringLiteral("[t] ") + german, QStringLiteral("[t] ") + german}));
        QCOMPARE(f->state.readingMode(), AppState::ReadingMode(AppState::ReadingMode::translate));
        QVERIFY(f->state.lastDuration().has_value());
    }

    // At least two user-perceived characters of block text, white space included.
    void emptyPageFloor_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("passes");
        QTest::newRow("one character") << QStringList{QStringLiteral("a")} << false;
        // The letter and its combining accent make a QString of size 2 but one character on
        // screen, so a count of code units would let this row pass.
        QTest::newRow("one character of two code units") << QStringList{QStringLiteral("e\u0301")} << false;
        QTest::newRow("one character and an empty block") << QStringList{QStringLiteral("a"), QString()} << false;
        QTest::newRow("two characters") << QStringList{QStringLiteral("ab")} << true;
        // Neither block reaches two characters alone; the limit applies to the sum over the page.
        QTest::newRow("two characters over two blocks") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << true;
        QTest::newRow("three spaces") << QStringList{QStringLiteral("   ")} << true;
    }

    void emptyPageFloor()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, passes);
        f->capture->page = pageOf(texts, QStringLiteral("Notebook"));
        QVERIFY(f->run(RunMode::panelOCR));
        if (passes) {
            QCOMPARE(f->state.phase(), Phase(Phase::ready));
            // Compared with the published page and not with texts, because short blocks can be
            // merged before translation and then yield fewer translations than there were captured
            // blocks.
            QCOMPARE(f->state.translations().size(), f->state.page()->blocks.size());
        } else {
            QCOMPARE(f->state.phase(), Phase(Phase::failed));
            QCOMPARE(f->state.errorMessage(), CaptureError::emptyContent(QStringLiteral("Notebook")).description());
            QVERIFY(f->state.errorMessage()->contains(QLatin1String("Notebook")));
            QVERIFY(!f->state.page());
            QVERIFY(f->server.requests().isEmpty());
        }
    }

    // The router's notes come first, then what the page itself says in the order buildNotes
    // gives: the truncation, then the partial capture.
    void notesOrder()
    {
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("en"));
        CapturedPage page = pageOf({english, english});
        // The region is ignored when this is compared with the target: en-US counts as already
        // being in en, which yields the first note and keeps the text.
        page.detectedLanguage = QStringLiteral("en-US");
        page.partial = true;
        // This 2 is the number quoted in the second note. It is set after partial, yet its note
        // must come before the one about the partial capture.
        page.truncatedTotal = 2;
        f->capture->page = page;
        QVERIFY(f->run(RunMode::panel));
        QCOMPARE(f->state.phase(), Phase(Phase::ready));
        QCOMPARE(f->state.notes(),
                 (QStringList{
                     QStringLiteral("The content is already English and the original text is retained."),
                     QStringLiteral("The content is too long, the 2 paragraph has been omitted (the upper limit can be "
                                    "increased in the settings)"),
                     QStringLiteral("Only grab the currently rendered part, re-fetch after scrolling the page to get "
                                    "more content"),
                 }));
        // Already in the target language: nothing was sent.
        QVERIFY(f->server.requests().isEmpty());
        QCOMPARE(f->state.translations(), (QStringList{english, english}));
    }

    void sourceAndTargetLanguages_data()
    {
        QTest::addColumn<QString>("targetCode");
        QTest::addColumn<std::optional<QString>>("declared");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expectedSource");
        QTest::addColumn<QString>("expectedTarget");
        // The declaration wins over the text: German text declared fr-FR is sent as French, with
        // the region dropped.
        QTest::newRow("declared page language is the source")
            << QStringLiteral("ja") << std::optional<QString>(QStringLiteral("fr-FR")) << german
            << QStringLiteral("fr") << QStringLiteral("ja");
        QTest::newRow("no declaration: the router detects")
            << QStringLiteral("ja") << std::optional<QString>() << german << QStringLiteral("de") << QStringLiteral("ja");
        // The fallback for an unknown translation target is English, whereas an unknown summary
        // language becomes zh-Hans.
        QTest::newRow("unknown target translates into English")
            << QStringLiteral("xx-Unknown") << std::optional<QString>() << german << QStringLiteral("de")
            << QStringLiteral("en");
    }

    void sourceAndTargetLanguages()
    {
        QFETCH(QString, targetCode);
        QFETCH(std::optional<QString>, declared);
        QFETCH(QString, text);
        QFETCH(QString, expectedSource);
        QFETCH(QString, expectedTarget);
        // With auto the source comes from the page's declaration or, failing that, from detection.
        AppSettings::shared().setSourceLanguageCode(QStringLiteral("auto"));
        AppSettings::shared().setTargetLanguageCode(targetCode);
        CapturedPage page = pageOf({text});
        page.detectedLanguage = declared;
        f->capture->page = page;
        QVERIFY(f->run(RunMode::panelOCR));
        QCOMPARE(f->state.phase(), Phase(Phase::ready));
        QCOMPARE(f->state.sourceDetected(), std::optional(language(expectedSource.toLatin1().constData())));
        QCOMPARE(f->server.requests().size(), 1);
        // The expected request is built by the provider's own function with the current settings,
        // so a change of wording in the prompt does not break the test. What it pins down is the
        // text and the language pair. Other fields of the body are not compared.
        const QJsonObject expected = OpenAICompatibleProvider::chunkRequestBody(
            {text}, language(expectedSource.toLatin1().constData()), language(expectedTarget.toLatin1().constData()),
            AppSettings::shared().providerConfig());
        QCOMPARE(messagesOf(f->server.requests().first()), expected.value(QLatin1String("messages")));
    }

    // The budget drops the trailing long block first; the short ones left are then merged and
    // renumbered. The other way round the merged block would exceed the budget and nothing
    // would be left.
    void mergingComesAfterTheBudget()
    {
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        // The short blocks hold 3 + 3 + 5 = 11 characters, exactly the budget, and the 200 after
        // them are dropped. Joined with two separators the three make 13, which is over 11, so the
        // separators added by merging must not be counted against the budget.
        AppSettings::shared().setMaxChars(11);
        f->capture->page = pageOf({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                   QString(200, QLatin1Char('x'))});
        QVERIFY(f->run(RunMode::panelOCR));
        QCOMPARE(f->state.phase(), Phase(Phase::ready));
        // One block remains, numbered from 0, with an ideographic space between the joined texts.
        QCOMPARE(f->state.page()->blocks,
                 (QList<CapturedBlock>{CapturedBlock{0, QStringLiteral("one\u3000two\u3000three")}}));
        // Counts the block lost to the budget; the blocks folded into another one by merging are
        // not counted as lost.
        QCOMPARE(f->state.page()->truncatedTotal, 1);
        QCOMPARE(Chat::numberedTexts(f->server.requests().first().json()),
                 QStringList{QStringLiteral("one\u3000two\u3000three")});
    }

    // With this application in front the workbench leaves the screen before the capture and
    // comes back however the run ends, but never for a run in the capsule.
    void workbenchHiddenAndBroughtBack_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("inCapsule");
        QTest::addColumn<QStringList>("calls");
        const QStringList success{QStringLiteral("orderOut"), QStringLiteral("show(translate)"), QStringLiteral("bringBack")};
        // After a failure outside the capsule the dispatcher opens the workbench on the error.
        const QStringList failure{QStringLiteral("orderOut"), QStringLiteral("bringBack"), QStringLiteral("show(translate)")};
        // A cancelled run has neither result nor error to show, so the workbench returns without a
        // show call.
        const QStringList cancelled{QStringLiteral("orderOut"), QStringLiteral("bringBack")};
        const QStringList capsule{QStringLiteral("orderOut")};
        for (const bool inCapsule : {false, true}) {
            const char* where = inCapsule ? "capsule" : "workbench";
            QTest::addRow("success, %s", where) << QStringLiteral("success") << inCapsule << (inCapsule ? capsule : success);
            QTest::addRow("capture error, %s", where) << QStringLiteral("capture error") << inCapsule << (inCapsule ? capsule : failure);
            QTest::addRow("empty page, %s", where) << QStringLiteral("empty page") << inCapsule << (inCapsule ? capsule : failure);
            QTest::addRow("cancelled, %s", where) << QStringLiteral("cancelled") << inCapsule << (inCapsule ? capsule : cancelled);
            QTest::addRow("translation error, %s", where) << QStringLiteral("translation error") << inCapsule << (inCapsule ? capsule : failure);
        }
    }

    void workbenchHiddenAndBroughtBack()
    {
        QFETCH(QString, outcome);
        QFETCH(bool, inCapsule);
        QFETCH(QStringList, calls);
        // Without this another application is in front and the workbench is not hidden, so no
        // orderOut would be recorded.
        f->ownApplicationInFront();
        f->capture->page = pageOf({german});
        // The unsuccessful outcomes break the run at different points: during the capture by an
        // error or a cancel, after it by a page below the two-character floor, or at the server by
        // a refused request. A success leaves the setup above as it is.
        if (outcome == QLatin1String("capture error"))
            f->capture->error = std::make_exception_ptr(CaptureError::providerUnavailable(QStringLiteral("No area to take screenshot found.")));
        if (outcome == QLatin1String("empty page"))
            f->capture->page = pageOf({QStringLiteral("a")});
        if (outcome == QLatin1String("cancelled"))
            f->capture->onCapture = [this] { f->state.cancel(); };
        if (outcome == QLatin1String("translation error"))
            f->server.setHandler([](const LoopbackHttpServer::Request&) {
                return LoopbackHttpServer::Response::text(401, "{\"error\":{\"message\":\"bad key\"}}", "application/json");
            });
        // Nothing is asked of the workbench before the capture has it out of the way.
        QStringList callsAtCapture;
        // The cancelled outcome already uses this hook. Its function is copied before the slot is
        // overwritten and is called from the new one; without that the run would not be cancelled.
        // For the other outcomes it is empty, hence the check before the call.
        auto previous = f->capture->onCapture;
        f->capture->onCapture = [this, previous, &callsAtCapture] {
            callsAtCapture = f->workbench->calls;
            if (previous)
                previous();
        };

        QVERIFY(f->run(RunMode::panelOCR, inCapsule));
        // Holds for each outcome, the capture error included, so the hook has to be reached before
        // the error ends the capture.
        QCOMPARE(callsAtCapture, QStringList{QStringLiteral("orderOut")});
        QCOMPARE(f->workbench->calls, calls);
        if (outcome == QLatin1String("success"))
            QCOMPARE(f->state.phase(), Phase(Phase::ready));
        else if (outcome == QLatin1String("cancelled"))
            QCOMPARE(f->state.phase(), Phase(Phase::idle));
        else
            QCOMPARE(f->state.phase(), Phase(Phase::failed));
    }

    // Another application in front: the workbench is neither hidden nor brought back.
    void workbenchLeftAloneForAnotherApplication()
    {
        AppSettings::shared().setShowPanelAutomatically(false);
        f->capture->page = pageOf({german});
        QVERIFY(f->run(RunMode::panelOCR));
        QCOMPARE(f->state.phase(), Phase(Phase::ready));
        QVERIFY(f->workbench->calls.isEmpty());
    }

    void panelRule_data()
    {
        QTest::addColumn<bool>("showAutomatically");
        QTest::addColumn<bool>("userClosed");
        QTest::addColumn<bool>("opened");
        QTest::newRow("preference on") << true << false << true;
        QTest::newRow("preference off") << false << false << false;
        // Closing the window outranks the preference: it stays closed although automatic showing
        // is on.
        QTest::newRow("closed by the user during the run") << true << true << false;
    }

    void panelRule()
    {
        QFETCH(bool, showAutomatically);
        QFETCH(bool, userClosed);
        QFETCH(bool, opened);
        AppSettings::shared().setShowPanelAutomatically(showAutomatically);
        f->capture->page = pageOf({german});
        // The flag is raised inside the capture, so the run is already under way when the user's
        // closing is played.
        if (userClosed)
            f->capture->onCapture = [this] { f->state.setUserClosedWindowDuringRun(true); };
        QVERIFY(f->run(RunMode::panelOCR));
        QCOMPARE(f->state.phase(), Phase(Phase::ready));
        QCOMPARE(f->workbench->calls, opened ? QStringList{QStringLiteral("show(translate)")} : QStringList());
        QCOMPARE(f->state.windowOpenedByCurrentRun(), opened);

        // A run in the capsule shows its result there.
        f->workbench->calls.clear();
        // The second run reuses the fixture with the same page and preference. In the first row
        // the flag was true after the first run, so false here shows that it belongs to the
        // current run and is not carried over.
        QVERIFY(f->run(RunMode::panelOCR, true));
        QVERIFY(f->workbench->calls.isEmpty());
        QVERIFY(!f->state.windowOpenedByCurrentRun());
    }

    // Cancelled while the engine works: the page stays, with no translations and no notes.
    void cancellationAfterThePageKeepsIt()
    {
        f->capture->page = pageOf({german, english});
        f->server.setHandler([this](const LoopbackHttpServer::Request&) {
            // Posting the cancel to the event loop lets the handler return first. hold keeps the
            // response unfinished, so the engine is still waiting when the cancel arrives. With
            // the state as context object the timer is dropped if the state is destroyed before it
            // fires.
            QTimer::singleShot(0, &f->state, [this] { f->state.cancel(); });
            return LoopbackHttpServer::Response(200).hold();
        });
        QVERIFY(f->run(RunMode::panelOCR));
        QCOMPARE(f->state.phase(), Phase(Phase::idle));
        QVERIFY(!f->state.busy());
        QVERIFY(f->state.page());
        QCOMPARE(f->state.page()->texts(), (QStringList{german, english}));
        QVERIFY(f->state.translations().isEmpty());
        QVERIFY(f->state.notes().isEmpty());
        QVERIFY(!f->state.errorMessage());
    }
};

QTEST_MAIN(TestPageTranslation)
#include "tst_PageTranslation.moc"
