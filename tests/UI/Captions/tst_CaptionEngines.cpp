// The caption engine's own translation and minutes: the router's chat engine and the minutes
// request, against a chat server on the loopback interface.
#include "UI/Captions/LiveCaptionsController.h"

#include "App/AppSettings.h"
#include "Translate/TranslateError.h"
#include "Util/Localization.h"
#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/PreferencesSandbox.h"

#include <QJsonDocument>
#include <QTest>

namespace Chat = ChatCompletionFixtures;
using Controller = LiveCaptionsController;

namespace {

// The result of find is dereferenced without a check, so pass a code that TargetLanguage knows,
// such as "en" or "ja".
TargetLanguage lang(const char* code)
{
    return *TargetLanguage::find(QString::fromLatin1(code));
}

// Builds the complete, unstreamed answer: status 200 and one JSON body with the content wrapped by
// the chat fixtures. Streamed answers are built in the handler that needs them.
LoopbackServer::Response jsonReply(const QString& content)
{
    LoopbackServer::Response response(200);
    response.header("Content-Type", "application/json");
    return response.write(QJsonDocument(Chat::reply(content)).toJson(QJsonDocument::Compact));
}

} // namespace

// The cases pass no translation function to the controller unless they want the engine kept out. A
// line then travels from receiveTranscript through the default translation to the loopback server,
// and the case checks both the request that arrived and the state of the line.
class TestCaptionEngines : public QObject {
    Q_OBJECT

    // A server per case, so each case sees only its own requests.
    std::unique_ptr<LoopbackHttpServer> m_server;

private Q_SLOTS:

    void init()
    {
        PreferencesSandbox::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        // The stored engine holds the server's own address, so the server has to be listening
        // before its URL is taken. A QVERIFY that fails here makes Qt Test skip the case.
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listen());
        QVERIFY(Chat::storeLoopbackEngine(m_server->url(QStringLiteral("/v1"))));
        AppSettings::resetForTesting();
    }

    void cleanup()
    {
        // A case that fails early returns before its own release, so a held response may still be
        // waiting when the server is destroyed.
        m_server->release();
        m_server.reset();
    }

    void aLineIsTranslatedByTheChatEngine()
    {
        m_server->setHandler([](const LoopbackServer::Request& request) {
            // The echo puts a space before and a newline after the text. The expected translation
            // below has neither, which shows that the answer is trimmed.
            return Chat::numberedEcho(request, [](const QString& text) { return QStringLiteral(" [ja] %1\n").arg(text); });
        });
        Controller controller(nullptr, lang("ja"), 0.02);
        controller.prepareTranscriptTask();
        controller.receiveTranscript(QStringLiteral("The caption engine sends this line."));
        QTRY_COMPARE_WITH_TIMEOUT(controller.lines().first().state, Controller::Line::State::translated, 10000);
        QCOMPARE(controller.lines().first().translation, QStringLiteral("[ja] The caption engine sends this line."));
        // The request carries the sentence as received, with nothing added to the text itself.
        QCOMPARE(Chat::numberedTexts(m_server->requests().last().json()),
                 QStringList{QStringLiteral("The caption engine sends this line.")});
    }

    void anEmptyAnswerIsAnError()
    {
        // The router gives a blank text back as it is, without asking the engine: the caption
        // translation refuses it rather than showing an empty line as translated.
        try {
            // Calls the default translation directly, without a controller, so that the kind and
            // wording of the error can be checked and not just a failed line.
            TestSupport::awaitTask(Controller::defaultTranslation()(QStringLiteral("  "), lang("en"), lang("ja"), {}));
            QFAIL("an empty translation was accepted");
        } catch (const TranslateError& error) {
            QCOMPARE(error.kind(), TranslateError::Kind::allProvidersFailed);
            QCOMPARE(error.description(),
                     QStringLiteral("All translation backends failed:\nCaption translation returned no text."));
        }
        // No request has reached the server, so the error above came from the blank text alone.
        QVERIFY(m_server->requests().isEmpty());

        // An empty reply of the engine fails the line.
        m_server->setHandler([](const LoopbackServer::Request& request) {
            return Chat::numberedEcho(request, [](const QString&) { return QString(); });
        });
        Controller controller(nullptr, lang("ja"), 0.02);
        controller.prepareTranscriptTask();
        controller.receiveTranscript(QStringLiteral("Nothing comes back for this one."));
        QTRY_COMPARE_WITH_TIMEOUT(controller.lines().first().state, Controller::Line::State::failed, 10000);
        QCOMPARE(controller.lines().first().translation, QString());
        // A failed line also leaves the pending count, so nothing goes on waiting for it.
        QCOMPARE(controller.pendingTranslationCount(), 0);
    }

    void minutesStreamInPieces()
    {
        m_server->setHandler([](const LoopbackServer::Request& request) {
            // The unstreamed answer has a different text on purpose: if the request came without
            // "stream", the comparisons of the summary below would fail.
            if (!request.json().contains(QLatin1String("stream")))
                return jsonReply(QStringLiteral("- The launch moves to Friday."));
            LoopbackServer::Response response = LoopbackServer::Response::eventStream();
            response.write(Chat::deltaEvent(QStringLiteral("## Key decisions\n")));
            // Stops the response after the first piece until the server is released. Without the
            // hold, the summary could be complete before the test sees the partial text and the
            // summarizing state.
            response.hold();
            response.write(Chat::deltaEvent(QStringLiteral("- Launch on Friday")));
            response.write(Chat::doneEvent());
            return response;
        });
        AppSettings::shared().setSummaryLanguageCode(QStringLiteral("en"));
        // Translating in the process keeps the caption line away from the server, so the last
        // request recorded there is the one for the minutes.
        Controller controller(nullptr, lang("ja"), 0.02, false, [](QString text, TargetLanguage, TargetLanguage, RequestContext) -> QCoro::Task<QString> {
            co_return QStringLiteral("[ja] ") + text;
        });
        controller.prepareTranscriptTask();
        controller.receiveTranscript(QStringLiteral("We move the launch to Friday."));
        controller.summarizeTranscript(false);
        QTRY_COMPARE_WITH_TIMEOUT(controller.summaryText(), QStringLiteral("## Key decisions\n"), 10000);
        QCOMPARE(controller.summaryState(), Controller::SummaryState::summarizing);
        m_server->release();
        QTRY_COMPARE_WITH_TIMEOUT(controller.summaryState(), Controller::SummaryState::ready, 10000);
        QCOMPARE(controller.summaryText(), QStringLiteral("## Key decisions\n- Launch on Friday"));
        const QJsonObject minutesRequest = m_server->requests().last().json();
        QCOMPARE(minutesRequest.value(QLatin1String("stream")), QJsonValue(true));
        // The transcript is sent with numbered lines, so the first line arrives as "[1] " and its
        // text.
        QVERIFY(m_server->requests().last().body.contains("[1] We move the launch to Friday."));
    }
};

// Runs the cases with a QCoreApplication: no display is needed, but there is an event loop for the
// sockets and the QTRY waits.
QTEST_GUILESS_MAIN(TestCaptionEngines)
#include "tst_CaptionEngines.moc"
