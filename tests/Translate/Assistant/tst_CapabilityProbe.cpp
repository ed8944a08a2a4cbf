// The capability probe against scripted endpoints: how each reply, status and transport failure
// is classified, what the requests carry, and what the report holds.
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "Util/Network/NetworkError.h"

#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/FakeNetworkAccessManager.h"

#include <QImage>
#include <QJsonArray>
#include <QTest>

using Fake = FakeNetworkAccessManager;
namespace Chat = ChatCompletionFixtures;

namespace {

// The values go through the data tables of laterTests as int, since Response is the one type
// registered here for a QTest column. Their numeric order is not relied on.
enum class Stage { text, vision, structuredOutput, thinking };

// Which of the four tests sent a request.
Stage stageOf(const QJsonObject& body)
{
    // The fields that a single stage adds are looked at before the message. The text and thinking
    // stages send the same prompt, so without the check for thinking both would be counted as
    // text.
    if (body.contains(QLatin1String("response_format")))
        return Stage::structuredOutput;
    if (body.contains(QLatin1String("thinking")))
        return Stage::thinking;
    // Vision is known by the shape of its content, a list of parts instead of a string. A body
    // with no messages gives undefined values all the way down, so it counts as text and does not
    // crash.
    const QJsonValue content = body.value(QLatin1String("messages")).toArray().first().toObject().value(QLatin1String("content"));
    return content.isArray() ? Stage::vision : Stage::text;
}

Fake::Response reply(const QString& content)
{
    return Fake::Response::json(Chat::reply(content));
}

// A reply whose content is a list of parts.
Fake::Response partsReply(const QJsonArray& parts)
{
    return Fake::Response::json(QJsonObject{
        {"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"role", "assistant"}, {"content", parts}}}}}}});
}

// One response per stage, each by default an answer that passes its test. A test method overrides
// the field it is about and can then expect the other stages to be supported.
struct Script {
    Fake::Response text = reply(QStringLiteral("OK"));
    Fake::Response vision = reply(QStringLiteral("red"));
    Fake::Response structured = reply(QStringLiteral("{\"status\": \"STRUCTURED_OK\"}"));
    Fake::Response thinking = reply(QStringLiteral("OK"));
};

} // namespace

// Registers Response with Qt's meta type system, so that addColumn and QFETCH can carry it in a
// data table. The macro belongs at global scope, outside the anonymous namespace above.
Q_DECLARE_METATYPE(FakeNetworkAccessManager::Response)

class TestCapabilityProbe : public QObject {
    Q_OBJECT

    Fake* fake = nullptr;

    // Chooses the reply by what the request contains and not by its turn, because three of the
    // requests are under way at the same time and their order must not matter. The script is
    // copied into the handler, so it has to be complete before this call; changes made to it
    // afterwards have no effect.
    void serve(const Script& script)
    {
        fake->setHandler([script](const Fake::Request& request) -> std::optional<Fake::Response> {
            switch (stageOf(request.json())) {
            case Stage::text:
                return script.text;
            case Stage::vision:
                return script.vision;
            case Stage::structuredOutput:
                return script.structured;
            case Stage::thinking:
                return script.thinking;
            }
            // The switch returns for all four stages; this line just gives the function a result
            // on the remaining path.
            return std::nullopt;
        });
    }

    // Waits for the whole probe. If the address, the model name or the text test fails, or the
    // probe is cancelled, the call throws; a failure in one of the later tests is recorded in the
    // report instead. The default key is empty, so a test about the Authorization header has to
    // pass one.
    LLMCapabilityReport probe(const QString& baseURL = QStringLiteral("http://localhost:8080/v1"),
                              const QString& key = QString(), const QString& model = QStringLiteral("qwen"),
                              RequestContext context = {})
    {
        return TestSupport::awaitTask(OpenAICompatibleProvider::probeCapabilities(baseURL, key, model, fake, context));
    }

    // Gives the first recorded request of a stage, or null when that stage sent none.
    // requestBodies dereferences the result directly, which needs a probe that got through all
    // four stages, as it does with the default Script.
    const Fake::Request* requestOf(Stage stage) const
    {
        for (const Fake::Request& request : fake->requests()) {
            if (stageOf(request.json()) == stage)
                return &request;
        }
        return nullptr;
    }

private Q_SLOTS:
    // The expected messages in the tables are English, so the language is fixed before any of them
    // is compared.
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }
    // QTest calls init and cleanup around each test function and each data row. Request counts and
    // the peak number of parallel requests therefore start from nothing every time, and a handler
    // left by one row cannot answer the next.
    void init() { fake = new Fake(this); }
    void cleanup() { delete fake; }

    // The address ends in a slash and the model name has spaces around it on purpose. The report
    // returns both exactly as given, and the model goes out with its spaces, while the slash must
    // not be doubled: "v1/" still leads to "v1/chat/completions".
    void everythingSupported()
    {
        serve(Script{});
        const ReferenceDate before = ReferenceDate::now();
        const LLMCapabilityReport report = probe(QStringLiteral("http://localhost:8080/v1/"), QString(),
                                                 QStringLiteral(" qwen "));
        QCOMPARE(report.baseURL, QStringLiteral("http://localhost:8080/v1/"));
        QCOMPARE(report.model, QStringLiteral(" qwen "));
        // The second of slack keeps this true even if testedAt is rounded down to a whole second
        // and so falls just before the time read above.
        QVERIFY(report.testedAt.toDateTime() >= before.toDateTime().addSecs(-1));
        QCOMPARE(report.text, LLMCapabilityState::supported);
        QCOMPARE(report.vision, LLMCapabilityState::supported);
        QCOMPARE(report.structuredOutput, LLMCapabilityState::supported);
        QCOMPARE(report.thinkingDisabled, LLMCapabilityState::supported);
        QVERIFY(report.details.isEmpty());

        QCOMPARE(fake->requests().size(), 4);
        // The text test runs alone, then the other three at once.
        QCOMPARE(stageOf(fake->requests().first().json()), Stage::text);
        for (const Fake::Request& request : fake->requests()) {
            QCOMPARE(request.url(), QUrl(QStringLiteral("http://localhost:8080/v1/chat/completions")));
            // An empty key means no header at all, not a Bearer header without a value.
            QVERIFY(!request.hasHeader("Authorization"));
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
            // Qt counts this in milliseconds: a request is aborted once 45 seconds pass without
            // any data moving.
            QCOMPARE(request.request.transferTimeout(), 45000);
            QCOMPARE(request.json().value(QLatin1String("model")).toString(), QStringLiteral(" qwen "));
        }
    }

    // The bodies of the text, thinking and structured output stages are compared as whole objects,
    // so an unexpected extra field fails the test just as a missing one does. The order in which
    // the keys are written here has no influence on the comparison.
    void requestBodies()
    {
        serve(Script{});
        probe(QStringLiteral("http://localhost:8080/v1"), QStringLiteral("sk-1"));
        const auto message = [](const QString& content) {
            return QJsonArray{QJsonObject{{"role", "user"}, {"content", content}}};
        };
        QCOMPARE(requestOf(Stage::text)->json(),
                 (QJsonObject{{"model", "qwen"}, {"messages", message(QStringLiteral("Reply with exactly OK"))}}));
        QCOMPARE(requestOf(Stage::thinking)->json(),
                 (QJsonObject{{"model", "qwen"},
                              {"messages", message(QStringLiteral("Reply with exactly OK"))},
                              {"thinking", QJsonObject{{"type", "disabled"}}}}));
        QCOMPARE(requestOf(Stage::structuredOutput)->json(),
                 (QJsonObject{{"model", "qwen"},
                              {"messages", message(QStringLiteral("Return JSON with the single field status set to "
                                                                  "STRUCTURED_OK."))},
                              {"response_format", QJsonObject{{"type", "json_object"}}}}));
        // The key goes out with the later requests too, not just with the text test that opens the
        // probe.
        for (const Fake::Request& request : fake->requests())
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer sk-1"));

        // The vision body is taken apart instead of being compared whole, because the PNG bytes
        // depend on the encoder. The fixed parts are compared as they are, and the image by its
        // decoded pixels.
        const QJsonArray parts = requestOf(Stage::vision)
                                     ->json()
                                     .value(QLatin1String("messages"))
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value(QLatin1String("content"))
                                     .toArray();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(0).toObject(),
                 (QJsonObject{{"type", "text"},
                              {"text", "Inspect the image. Reply with only its dominant color in lowercase English."}}));
        const QJsonObject image = parts.at(1).toObject().value(QLatin1String("image_url")).toObject();
        QCOMPARE(parts.at(1).toObject().value(QLatin1String("type")).toString(), QStringLiteral("image_url"));
        QCOMPARE(image.value(QLatin1String("detail")).toString(), QStringLiteral("low"));

        // The test image is a 64 x 64 PNG of pure red.
        const QString url = image.value(QLatin1String("url")).toString();
        const QString prefix = QStringLiteral("data:image/png;base64,");
        QVERIFY(url.startsWith(prefix));
        QImage png;
        QVERIFY(png.loadFromData(QByteArray::fromBase64(url.mid(prefix.size()).toLatin1()), "PNG"));
        QCOMPARE(png.size(), QSize(64, 64));
        // PNG is lossless, so the colour can be compared exactly, without a tolerance.
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x)
                QCOMPARE(png.pixel(x, y), qRgb(255, 0, 0));
        }
    }

    // Rows with -1 expect a report, the others an exception with the given kind and text. A
    // passing row leaves its text empty, as it is not looked at.
    void textTest_data()
    {
        QTest::addColumn<Fake::Response>("response");
        QTest::addColumn<int>("failureKind"); // -1: the probe passes the text test
        QTest::addColumn<QString>("failureText");

        // Neither the case of the answer nor a full stop after it matters.
        QTest::newRow("lower case with a full stop") << reply(QStringLiteral("ok.")) << -1 << QString();
        // The opening tag is in upper case and the closing one in lower case, and they still form
        // a pair. The answer is what follows the section, here OK after a line break and a space.
        QTest::newRow("after a thinking section")
            << reply(QStringLiteral("<THINK>\nThe user wants OK? no...\n</think>\n OK")) << -1 << QString();
        // The part without text in the middle does not spoil the reply, and an OK that comes after
        // another word is enough.
        QTest::newRow("parts with text")
            << partsReply(QJsonArray{QJsonObject{{"type", "text"}, {"text", "Sure"}}, QJsonObject{{"type", "image"}},
                                     QJsonObject{{"type", "text"}, {"text", "OK"}}})
            << -1 << QString();
        // The model answered in a readable form but did not follow the instruction, so the message
        // quotes the answer. The two badResponse rows further down have nothing to quote and get
        // the general wording.
        QTest::newRow("a reply that says yes")
            << reply(QStringLiteral("yes")) << int(TranslateError::Kind::badResponse)
            << QStringLiteral("The model is connected, but the underlying text instructions are not completed. "
                              "Return: yes");
        // An OK inside the thinking section does not count, and nothing is left once the section
        // is gone. The message quotes the reply as it came, tags included, since the cleaned text
        // would be empty and tell the user nothing.
        QTest::newRow("only thinking, quoted raw")
            << reply(QStringLiteral("<think>OK</think>")) << int(TranslateError::Kind::badResponse)
            << QStringLiteral("The model is connected, but the underlying text instructions are not completed. "
                              "Return: <think>OK</think>");
        QTest::newRow("content neither text nor parts")
            << Fake::Response::json(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"content", 1}}}}}}})
            << int(TranslateError::Kind::badResponse) << QStringLiteral("Capability test returns cannot be parsed");
        QTest::newRow("no choices") << Fake::Response::json(QJsonObject{{"choices", QJsonArray()}})
                                    << int(TranslateError::Kind::badResponse)
                                    << QStringLiteral("Capability test returns cannot be parsed");
        // An HTTP status keeps its own error kind, and text() is the response body alone. The
        // longer form "Request failed (HTTP 400): ..." appears in the notes that laterTests
        // checks.
        QTest::newRow("401 ends the probe") << Fake::Response::text(401, "invalid key")
                                            << int(TranslateError::Kind::http) << QStringLiteral("invalid key");
    }
    void textTest()
    {
        QFETCH(Fake::Response, response);
        QFETCH(int, failureKind);
        QFETCH(QString, failureText);

        Script script;
        script.text = response;
        serve(script);
        // Both kinds of row run through here. A row that expects a failure but gets a report is
        // stopped by the comparison with -1; a passing row that throws ends up in the catch block,
        // where the error kind is compared with -1.
        try {
            const LLMCapabilityReport report = probe();
            QCOMPARE(failureKind, -1);
            QCOMPARE(report.text, LLMCapabilityState::supported);
        } catch (const TranslateError& error) {
            QCOMPARE(int(error.kind()), failureKind);
            QCOMPARE(error.text(), failureText);
            // Without plain text there is nothing more to test.
            QCOMPARE(fake->requests().size(), 1);
        }
    }

    // The model returns 300 characters and the message quotes 120 of them. Because "Return: " must
    // stand directly before the 120 letters that end the text, a longer quote, a shorter one or an
    // added ellipsis would all fail.
    void longRepliesAreQuotedShort()
    {
        Script script;
        script.text = reply(QString(300, QLatin1Char('n')));
        serve(script);
        try {
            probe();
            QFAIL("a reply without OK passed");
        } catch (const TranslateError& error) {
            QVERIFY(error.text().endsWith(QStringLiteral("Return: ") + QString(120, QLatin1Char('n'))));
        }
    }

    // Each row replaces the reply of one later stage. A wrong answer, or a status that refuses the
    // request (400, 422), says something about the model and gives unsupported. A status that may
    // pass (408, 429, 500, 503) or a transport failure says nothing about it and gives unknown. An
    // empty detail means that no note is expected, and "*" that a note must exist with any
    // wording.
    void laterTests_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<Fake::Response>("response");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("detail");

        const auto vision = int(Stage::vision);
        const auto structured = int(Stage::structuredOutput);
        const auto thinking = int(Stage::thinking);

        QTest::newRow("image: Red with a capital") << vision << reply(QStringLiteral("Red.")) << int(LLMCapabilityState::supported) << QString();
        // A shade of red is not the word that was asked for. The note is built from three pieces:
        // the general parse failure, the reason for this stage, and the quoted reply.
        QTest::newRow("image: crimson") << vision << reply(QStringLiteral("crimson"))
                                        << int(LLMCapabilityState::unsupported)
                                        << QStringLiteral("The returned content cannot be parsed: The model did not "
                                                          "correctly recognize the test image. Return: crimson");
        QTest::newRow("image: 429") << vision << Fake::Response::text(429, "slow down")
                                    << int(LLMCapabilityState::unknown)
                                    << QStringLiteral("Request failed (HTTP 429): slow down");
        QTest::newRow("image: 503") << vision << Fake::Response::text(503, "busy")
                                    << int(LLMCapabilityState::unknown)
                                    << QStringLiteral("Request failed (HTTP 503): busy");
        QTest::newRow("image: 408") << vision << Fake::Response::text(408, "late")
                                    << int(LLMCapabilityState::unknown)
                                    << QStringLiteral("Request failed (HTTP 408): late");
        QTest::newRow("image: 400") << vision << Fake::Response::text(400, "no images")
                                    << int(LLMCapabilityState::unsupported)
                                    << QStringLiteral("Request failed (HTTP 400): no images");
        // A time-out gets a wording of its own in place of the transport's "timed out". The
        // refused connection below keeps the text that the transport supplied.
        QTest::newRow("image: time-out")
            << vision << Fake::Response::failure(QNetworkReply::TimeoutError, QStringLiteral("timed out"))
            << int(LLMCapabilityState::unknown) << QStringLiteral("The request timed out.");
        QTest::newRow("image: connection refused")
            << vision << Fake::Response::failure(QNetworkReply::ConnectionRefusedError, QStringLiteral("refused"))
            << int(LLMCapabilityState::unknown) << QStringLiteral("refused");
        // The status is 200, so the endpoint did answer, and an answer that is not JSON counts
        // against the ability instead of leaving it unknown.
        QTest::newRow("image: not JSON") << vision << Fake::Response::text(200, "<html>")
                                         << int(LLMCapabilityState::unsupported) << QString("*");
        // The limit of 220 covers the whole note, prefix included. "Request failed (HTTP 400): "
        // takes 27 characters, which leaves room for 193 of the 400 x in the body. The 300 x in
        // the expected text merely have to be more than that.
        QTest::newRow("image: long error page detail cut")
            << vision << Fake::Response::text(400, QByteArray(400, 'x'))
            << int(LLMCapabilityState::unsupported)
            << (QStringLiteral("Request failed (HTTP 400): ") + QString(300, QLatin1Char('x'))).left(220);

        // A Markdown code fence around the object does not count against the model.
        QTest::newRow("structured: fenced")
            << structured << reply(QStringLiteral("```json\n{\"status\": \"STRUCTURED_OK\"}\n```"))
            << int(LLMCapabilityState::supported) << QString();
        // Words before and after the object are ignored, and the status is compared without regard
        // to case.
        QTest::newRow("structured: prose around, ok in lower case")
            << structured << reply(QStringLiteral("Here you go: {\"status\": \"structured_ok\"} Anything else?"))
            << int(LLMCapabilityState::supported) << QString();
        // Neither part is JSON by itself; '{"status":' and '"OK"}' parse only once they are joined
        // in order. The row also shows that a plain OK is accepted as the status, not just
        // STRUCTURED_OK.
        QTest::newRow("structured: parts")
            << structured << partsReply(QJsonArray{QJsonObject{{"type", "text"}, {"text", "{\"status\":"}},
                                                   QJsonObject{{"type", "text"}, {"text", "\"OK\"}"}}})
            << int(LLMCapabilityState::supported) << QString();
        // This is valid JSON, but without the requested field it gets the same message as a reply
        // that is no JSON at all.
        QTest::newRow("structured: no status")
            << structured << reply(QStringLiteral("{\"state\": \"OK\"}"))
            << int(LLMCapabilityState::unsupported)
            << QStringLiteral("The returned content cannot be parsed: The interface did not return valid JSON. "
                              "Return: {\"state\": \"OK\"}");
        // The status has to be a string; a number is not converted or read as a success code.
        QTest::newRow("structured: numeric status")
            << structured << reply(QStringLiteral("{\"status\": 200}"))
            << int(LLMCapabilityState::unsupported)
            << QStringLiteral("The returned content cannot be parsed: The interface did not return valid JSON. "
                              "Return: {\"status\": 200}");
        // The closing brace is at index 0 and the opening one at index 5. Cutting from the opening
        // to the closing brace would give a negative length, so finding both braces is not enough
        // to go on.
        QTest::newRow("structured: braces in the wrong order")
            << structured << reply(QStringLiteral("} OK {"))
            << int(LLMCapabilityState::unsupported)
            << QStringLiteral("The returned content cannot be parsed: The interface did not return valid JSON. "
                              "Return: } OK {");

        QTest::newRow("thinking: 500") << thinking << Fake::Response::text(500, "boom")
                                       << int(LLMCapabilityState::unknown)
                                       << QStringLiteral("Request failed (HTTP 500): boom");
        // Endpoints that do not know the field refuse the request. That is an answer to the
        // question this stage asks, so it is unsupported and not unknown.
        QTest::newRow("thinking: 422") << thinking << Fake::Response::text(422, "unknown field thinking")
                                       << int(LLMCapabilityState::unsupported)
                                       << QStringLiteral("Request failed (HTTP 422): unknown field thinking");
        // Accepting the field is not enough. The model must still answer with OK, as in the text
        // stage.
        QTest::newRow("thinking: no OK")
            << thinking << reply(QStringLiteral("Sure thing"))
            << int(LLMCapabilityState::unsupported)
            << QStringLiteral("The returned content cannot be parsed: The interface does not confirm the shutdown "
                              "inference parameter. Return: Sure thing");
    }
    void laterTests()
    {
        QFETCH(int, stage);
        QFETCH(Fake::Response, response);
        QFETCH(int, state);
        QFETCH(QString, detail);

        Script script;
        // The names under which the report files its notes. The thinking stage uses
        // thinkingDisabled, like the report's field, and not the name of its Stage value.
        const QHash<int, QString> keys{{int(Stage::vision), QStringLiteral("vision")},
                                       {int(Stage::structuredOutput), QStringLiteral("structuredOutput")},
                                       {int(Stage::thinking), QStringLiteral("thinkingDisabled")}};
        if (stage == int(Stage::vision))
            script.vision = response;
        else if (stage == int(Stage::structuredOutput))
            script.structured = response;
        else
            script.thinking = response;
        serve(script);

        // There is no try block here: once the text test has passed, a failing stage must end up
        // in the report, and an exception from probe fails the row.
        const LLMCapabilityReport report = probe();
        // Both arrays use the same order, so index i means the same stage in each. The stage of
        // the row must have the row's state and the other two must be supported, which shows that
        // one failing stage does not affect its neighbours.
        const int states[] = {int(report.vision), int(report.structuredOutput), int(report.thinkingDisabled)};
        const Stage stages[] = {Stage::vision, Stage::structuredOutput, Stage::thinking};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(states[i], int(stages[i]) == stage ? state : int(LLMCapabilityState::supported));

        // Only a test that did not pass leaves a note.
        if (detail.isEmpty()) {
            QVERIFY(report.details.isEmpty());
        } else {
            // Comparing the complete key list also rules out a note for a stage that passed.
            QCOMPARE(report.details.keys(), QStringList{keys.value(stage)});
            if (detail != QLatin1String("*"))
                QCOMPARE(report.details.value(keys.value(stage)), detail);
        }
    }

    // With 50 ms per reply the three requests overlap if they are sent together, whereas sent one
    // after another they would give a peak of 1. The peak is 3 and not 4 because the text request
    // has already been answered when they start.
    void theThreeTestsRunAtOnce()
    {
        Script script;
        script.vision.delayMs = 50;
        script.structured.delayMs = 50;
        script.thinking.delayMs = 50;
        serve(script);
        probe();
        QCOMPARE(fake->peakInFlight(), 3);
    }

    void refusedBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("baseURL");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("what");

        // QUrl reads the part before the colon as the scheme, so "localhost:8080/v1" parses with
        // the scheme localhost and no host. A check that the address parses would let it through.
        QTest::newRow("no scheme") << QStringLiteral("localhost:8080/v1") << QStringLiteral("m")
                                   << QStringLiteral("Base URL is invalid");
        QTest::newRow("empty address") << QString() << QStringLiteral("m") << QStringLiteral("Base URL is invalid");
        // The name is not empty but has nothing besides white space. Trimming serves this check
        // alone: everythingSupported shows that " qwen " is sent with its spaces.
        QTest::newRow("model of spaces") << QStringLiteral("http://localhost/v1") << QStringLiteral(" \t ")
                                         << QStringLiteral("LLM model name");
    }
    void refusedBeforeAnyRequest()
    {
        QFETCH(QString, baseURL);
        QFETCH(QString, model);
        QFETCH(QString, what);
        try {
            // serve is not called in this test, as no request should get far enough to need a
            // reply.
            probe(baseURL, QString(), model);
            QFAIL("the probe ran");
        } catch (const TranslateError& error) {
            QCOMPARE(error.kind(), TranslateError::Kind::notConfigured);
            QCOMPARE(error.text(), what);
        }
        // The right error alone would not show when it was raised; the empty list proves that the
        // settings are checked before anything goes out.
        QVERIFY(fake->requests().isEmpty());
    }

    // A cancelled probe throws instead of returning a report, even though the text test has
    // already passed by then. A partial report could be mistaken for a finished one.
    void cancellingReportsNothing()
    {
        CancelToken token;
        Script script;
        // Holding the vision reply back keeps the probe waiting, so it cannot finish before the
        // cancellation takes effect.
        script.vision.hold = true;
        serve(script);
        // Cancels as soon as the vision request exists, which is after the text test and while the
        // later stages are being sent. The lambda holds its own copy of the token, and cancelling
        // that copy has to reach the one in the RequestContext, so copies share their state. It is
        // mutable because a captured copy would otherwise be const.
        connect(fake, &Fake::requestCreated, this, [this, token](int index) mutable {
            if (stageOf(fake->requests().at(index).json()) == Stage::vision)
                token.cancel();
        });
        QVERIFY_THROWS_EXCEPTION(CancellationError, probe(QStringLiteral("http://localhost:8080/v1"), QString(),
                                                          QStringLiteral("qwen"), RequestContext{token, {}}));
    }
};

// Runs with a QCoreApplication and no GUI, which is enough for QImage. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCapabilityProbe)
#include "tst_CapabilityProbe.moc"
