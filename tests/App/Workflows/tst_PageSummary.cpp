// Summarising the front page through the dispatcher: the browser's own script first (a browser
// bridge stand-in), the capture methods as stand-ins behind it, the real chat engine against a
// loopback chat server, and stand-ins for the workbench and the result card.
#include "PageWorkflowFixture.h"

#include "Capture/Web/JS.h"
#include "Platform/Fakes/FakeBrowserBridge.h"
#include "Translate/CaptureError.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace PageWorkflowFixture;
using Phase = AppState::Phase;
namespace Chat = ChatCompletionFixtures;

namespace {

const QString chromiumID = QStringLiteral("org.chromium.Chromium");
const Platform::RunningApplication chromium{601, 0, 0, chromiumID, QStringLiteral("Chromium")};
// Reply text of the chat server in the successful runs. The tests compare it character for
// character, line breaks included, so the workflow must publish it unchanged.
const QString answer = QStringLiteral("One-sentence summary: the release is late.\nKey points:\n- one\n- two\n- three");

// The result card: records what it is asked to prepare and gives a distinct model each time.
class RecordingCard final : public SummaryCardPresenter {
public:
    struct Prepared {
        QString source, answer, description;
    };
    QList<Prepared> prepared;
    std::shared_ptr<SelectionCardModel> last;

    void showPreparedSummary(std::shared_ptr<SelectionCardModel>, bool) override {}
    std::shared_ptr<SelectionCardModel> prepareCompletedSummary(const QString& source, const QString& answer,
                                                                const QString& description) override
    {
        // The parameter named answer hides the file-level constant here, so the entry holds what
        // the workflow sent and not the expected text.
        prepared.append({source, answer, description});
        // The workflow only passes the model on: any distinct address stands for one.
        auto owner = std::make_shared<int>(0);
        // Aliasing constructor: the pointer shares ownership of the int but is typed as a card
        // model. There is no model behind the address, so it may be compared but not dereferenced.
        // The new int is allocated while last still holds the previous one, so two successive
        // calls cannot return the same address.
        last = std::shared_ptr<SelectionCardModel>(owner, reinterpret_cast<SelectionCardModel*>(owner.get()));
        return last;
    }
};

// Builds the JSON text the page script hands back through the bridge. The title ends up in the
// card's description and the blocks in the message sent to the chat server.
QString collectionReply(const QString& title, const QStringList& blocks)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("title"), title},
                                                       {QStringLiteral("url"), QStringLiteral("https://news.example/")},
                                                       {QStringLiteral("lang"), QStringLiteral("en")},
                                                       {QStringLiteral("blocks"), QJsonArray::fromStringList(blocks)}})
                                 .toJson(QJsonDocument::Compact));
}

// Relies on the system message being the first of the request. Qt's JSON accessors give empty
// values for a missing key or an empty array, so a malformed request shows up as an empty string
// in the comparison instead of a crash.
QString systemMessageOf(const LoopbackHttpServer::Request& request)
{
    return request.json().value(QLatin1String("messages")).toArray().first().toObject().value(QLatin1String("content")).toString();
}

QString userMessageOf(const LoopbackHttpServer::Request& request)
{
    return request.json().value(QLatin1String("messages")).toArray().last().toObject().value(QLatin1String("content")).toString();
}

} // namespace

class TestPageSummary : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    std::shared_ptr<Platform::FakeBrowserBridge> bridge;
    std::shared_ptr<RecordingCard> card;

    void answerWith(const QString& content)
    {
        // content is captured by value because the handler runs later, when a request arrives and
        // this function has returned.
        f->server.setHandler([content](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::Response::json(Chat::reply(content));
        });
    }
    void failWith(int status)
    {
        f->server.setHandler([status](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::Response::text(status, "{\"error\":{\"message\":\"upstream down\"}}", "application/json");
        });
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the requests or recorded calls of another. The fixture has to exist before the card and the
    // server handler are set, since both are set through it. The log is cleared last, which keeps
    // messages from the setup out of what a test reads.
    void init()
    {
        f = std::make_unique<Fixture>();
        bridge = std::make_shared<Platform::FakeBrowserBridge>();
        Platform::Services::install<Platform::BrowserBridge>(bridge);
        card = std::make_shared<RecordingCard>();
        f->state.seams().summaryCard = card;
        AppSettings::shared().setSummaryLanguageCode(QStringLiteral("en"));
        answerWith(answer);
        LogCapture::clear();
    }
    void cleanup()
    {
        // The fixture goes first, so it is torn down while the bridge is still installed. The
        // uninstall is a separate step because the service is registered through a static call and
        // not through the fixture.
        f.reset();
        Platform::Services::uninstall<Platform::BrowserBridge>();
    }

    // A browser's own script reads the page first; when it cannot run, that failure is dropped
    // and the capture router reads the front window.
    void browserRouteWithSilentFallback_data()
    {
        QTest::addColumn<bool>("scriptRuns");
        QTest::newRow("script answers") << true;
        QTest::newRow("scripting unavailable") << false;
    }

    void browserRouteWithSilentFallback()
    {
        QFETCH(bool, scriptRuns);
        f->workspace->setFrontmost(chromium);
        // In the other row the bridge gets neither a driven application nor a reply, which is how
        // a browser that cannot be scripted is played.
        if (scriptRuns) {
            bridge->setDriven(chromiumID, chromium.processIdentifier);
            bridge->enqueue(Platform::FakeBrowserBridge::string(
                collectionReply(QStringLiteral("Release delayed"), {QStringLiteral("The release is late."),
                                                                     QStringLiteral("It ships next month.")})));
        }
        // Set in both rows, so the script row could also succeed through the router; the empty
        // call list below is what shows that the router was not used.
        f->capture->page = pageOf({QStringLiteral("Window text read another way.")}, QStringLiteral("Chromium"),
                                  QStringLiteral("Window"));

        QVERIFY(f->run(RunMode::summarize));
        QCOMPARE(f->state.phase(), Phase(Phase::ready));
        // Holds for the fallback row too: the script's failure must not surface as an error once
        // the window has been read.
        QVERIFY(!f->state.errorMessage());
        QCOMPARE(f->state.summary(), answer);
        QCOMPARE(f->server.requests().size(), 1);
        if (scriptRuns) {
            QCOMPARE(bridge->calls.size(), 1);
            // The expected script is built from the current block limit, so the check fails if the
            // workflow passes another limit or other flags.
            QCOMPARE(bridge->calls.first().script, JS::sharedScript(true, false, int(AppSettings::shared().maxBlocks())));
            QVERIFY(!bridge->calls.first().requireWebPage);
            QVERIFY(f->capture->calls.isEmpty());
            QCOMPARE(userMessageOf(f->server.requests().first()), QStringLiteral("The release is late.\nIt ships next month."));
            QCOMPARE(card->prepared.last().description, QStringLiteral("Release delayed· Summary"));
        } else {
            QVERIFY(f->capture->calls.contains(QStringLiteral("accessibility")));
            QCOMPARE(userMessageOf(f->server.requests().first()), QStringLiteral("Window text read another way."));
        }
        // Nothing is streamed: the summary is published whole.
        QVERIFY(!f->server.requests().first().json().contains(QLatin1String("stream")));
    }

    void emptyPageFloor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("passes");
        QTest::newRow("one character") << QStringLiteral("a") << false;
        QTest::newRow("two characters") << QStringLiteral("ab") << true;
    }

    void emptyPageFloor()
    {
        QFETCH(QString, text);
        QFETCH(bool, passes);
        f->capture->page = pageOf({text}, QStringLiteral("Notebook"));
        QVERIFY(f->run(RunMode::summarize));
        if (passes) {
            QCOMPARE(f->state.phase(), Phase(Phase::ready));
            QCOMPARE(f->state.summary(), answer);
        } else {
            QCOMPARE(f->state.phase(), Phase(Phase::failed));
            QCOMPARE(f->state.errorMessage(), CaptureError::emptyContent(QStringLiteral("Notebook")).description());
            // The server would have answered, so an empty request list shows that the page was
            // refused before the chat engine was asked.
            QVERIFY(f->server.requests().isEmpty());
        }
    }

    void summaryLanguage_data()
    {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("used");
        QTest::newRow("catalogue language") << QStringLiteral("ja") << QStringLiteral("ja");
        // A code outside the catalogue and an empty one both end at zh-Hans, not at the language
        // init set.
        QTest::newRow("unknown code") << QStringLiteral("xx-Unknown") << QStringLiteral("zh-Hans");
        QTest::newRow("empty code") << QString() << QStringLiteral("zh-Hans");
    }

    void summaryLanguage()
    {
        QFETCH(QString, preferred);
        QFETCH(QString, used);
        AppSettings::shared().setSummaryLanguageCode(preferred);
        f->capture->page = pageOf({QStringLiteral("Some page text to summarise.")});
        QVERIFY(f->run(RunMode::summarize));
        QCOMPARE(f->state.phase(), Phase(Phase::ready));
        // Dereferenced without a check, so the used column may hold catalogue codes only.
        const TargetLanguage language = *TargetLanguage::find(used);
        // The prompt names the language twice, by display name and by its local name in brackets.
        // On failure the whole system message is printed.
        QVERIFY2(systemMessageOf(f->server.requests().first())
                     .contains(QStringLiteral("Write the summary in ") + language.displayName() + QStringLiteral(" (")
                               + language.localName + QStringLiteral(")")),
                 qPrintable(systemMessageOf(f->server.requests().first())));
    }

    // A document read from its file says how much of it the summary covers: the budgeted block
    // count, directly before the summary. Other pages publish the summary alone.
    void documentNote()
    {
        // Two blocks of 20 characters fill the budget of 40 exactly; the third would make 60 and
        // is dropped. That gives the 2 in the note and the two blocks left in the published page.
        AppSettings::shared().setMaxChars(40);
        CapturedPage document = pageOf({QString(20, QLatin1Char('a')), QString(20, QLatin1Char('b')),
                                        QString(20, QLatin1Char('c'))},
                                       QString(), QStringLiteral("plan.docx"));
        document.kind = CaptureKind::document;
        f->capture->documentPage = document;
        QVERIFY(f->run(RunMode::summarize));
        QCOMPARE(f->state.phase(), Phase(Phase::ready));
        const QString expected = QStringLiteral("Generated based on the 2 segment read from the saved file; long text "
                                                "may not cover the full text.")
                                 + answer;
        QCOMPARE(f->state.summary(), expected);
        QCOMPARE(card->prepared.last().answer, expected);
        QCOMPARE(f->state.page()->blocks.size(), 2);
        // The log counts differently from the note: blocks is the 3 captured before the budget,
        // and chars is the length of the published text with the note included.
        QVERIFY(LogCapture::takeMessages().contains(
            QStringLiteral("summarize finish: chars=%1 blocks=3").arg(expected.size())));
    }

    void cardDescription_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("page title") << QStringLiteral("Quarterly report") << QStringLiteral("Quarterly report· Summary");
        QTest::newRow("no title: application name") << QString() << QStringLiteral("Editor· Summary");
    }

    void cardDescription()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        f->capture->page = pageOf({QStringLiteral("First paragraph."), QStringLiteral("Second paragraph.")},
                                  QStringLiteral("Editor"), title);
        QVERIFY(f->run(RunMode::summarize));
        QCOMPARE(card->prepared.size(), 1);
        QCOMPARE(card->prepared.first().source, QStringLiteral("First paragraph.\nSecond paragraph."));
        QCOMPARE(card->prepared.first().answer, answer);
        QCOMPARE(card->prepared.first().description, description);
        // Compares addresses: the state must hold the very model the card returned.
        QCOMPARE(f->state.summaryConversation(), card->last);
        QCOMPARE(f->state.readingMode(), AppState::ReadingMode(AppState::ReadingMode::summarize));
    }

    // Without a card that can continue a summary there is no model, and the capsule's result
    // goes to the result panel instead.
    void noCardNoModel()
    {
        f->state.seams().summaryCard.reset();
        f->capture->page = pageOf({QStringLiteral("Some page text to summarise.")});
        QVERIFY(f->run(RunMode::summarize));
        QCOMPARE(f->state.summary(), answer);
        QVERIFY(!f->state.summaryConversation());
    }

    void workbenchRules_data()
    {
        QTest::addColumn<bool>("ownAppInFront");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("inCapsule");
        QTest::addColumn<bool>("showAutomatically");
        QTest::addColumn<QStringList>("calls");
        const QString out = QStringLiteral("orderOut");
        const QString back = QStringLiteral("bringBack");
        const QString show = QStringLiteral("show(translate)");
        // The order matters as much as the calls. On success the panel is shown before the
        // workbench is brought back; on failure it is brought back first and then shown. A capsule
        // run stops at orderOut whatever the outcome, and with the preference off bringBack comes
        // without a show.
        QTest::newRow("in front, success") << true << false << false << true << QStringList{out, show, back};
        QTest::newRow("in front, failure") << true << true << false << true << QStringList{out, back, show};
        QTest::newRow("in front, capsule") << true << false << true << true << QStringList{out};
        QTest::newRow("in front, capsule, failure") << true << true << true << true << QStringList{out};
        QTest::newRow("in front, preference off") << true << false << false << false << QStringList{out, back};
        QTest::newRow("another application") << false << false << false << true << QStringList{show};
    }

    void workbenchRules()
    {
        QFETCH(bool, ownAppInFront);
        QFETCH(bool, fails);
        QFETCH(bool, inCapsule);
        QFETCH(bool, showAutomatically);
        QFETCH(QStringList, calls);
        if (ownAppInFront)
            f->ownApplicationInFront();
        AppSettings::shared().setShowPanelAutomatically(showAutomatically);
        if (fails)
            failWith(500);
        f->capture->page = pageOf({QStringLiteral("Some page text to summarise.")});
        // run also returns true in the failing rows, so success is judged by the phase and not by
        // this result.
        QVERIFY(f->run(RunMode::summarize, inCapsule));
        QCOMPARE(f->state.phase(), Phase(fails ? Phase::failed : Phase::ready));
        QCOMPARE(f->workbench->calls, calls);
    }

    // An earlier summary is gone as soon as the next run starts, and a failed run leaves none.
    void noSummaryDuringTheRunNorAfterAFailure()
    {
        f->capture->page = pageOf({QStringLiteral("Some page text to summarise.")});
        QVERIFY(f->run(RunMode::summarize));
        QVERIFY(f->state.summary());
        QVERIFY(f->state.summaryConversation());

        // Both variables start with values the test would reject, so it fails if the handler is
        // not reached.
        std::optional<QString> summaryDuringRun = QStringLiteral("unset");
        bool conversationDuringRun = true;
        // The locals are captured by reference, so the run that triggers the handler has to end
        // inside this function. The state is read while the request is open, between the start of
        // the run and its failure.
        f->server.setHandler([this, &summaryDuringRun, &conversationDuringRun](const LoopbackHttpServer::Request&) {
            summaryDuringRun = f->state.summary();
            conversationDuringRun = bool(f->state.summaryConversation());
            return LoopbackHttpServer::Response::text(500, "{\"error\":{\"message\":\"upstream down\"}}",
                                                      "application/json");
        });
        QVERIFY(f->run(RunMode::summarize));
        QCOMPARE(summaryDuringRun, std::nullopt);
        QVERIFY(!conversationDuringRun);
        QCOMPARE(f->state.phase(), Phase(Phase::failed));
        QVERIFY(!f->state.summary());
        QVERIFY(!f->state.summaryConversation());
        // The page was captured before the server refused, and it stays available after the
        // failure.
        QVERIFY(f->state.page());
    }
};

// Supplies main and the application object that Qt's event handling needs. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPageSummary)
#include "tst_PageSummary.moc"
