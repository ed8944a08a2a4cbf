// Batch translation through the chat engine, against a chat server on the loopback interface.
#include "Translate/Engines/NumberedLinePrompt.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Util/Async/CancelToken.h"
#include "Util/Json/JSONReadError.h"
#include "Util/Localization.h"

#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/DroppedObject.h"
#include "support/FakeNetworkAccessManager.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTest>

using Response = LoopbackHttpServer::Response;
namespace Chat = ChatCompletionFixtures;

namespace {

// Result of one batch as plain data, so a test can compare it with QCOMPARE instead of catching
// exceptions. errorKind, status and text are filled in only when kind is translateError; otherwise
// they keep their defaults and mean nothing. value stays empty unless the batch succeeded.
struct Outcome {
    enum Kind { ok, translateError, jsonError, cancelled, other };
    Kind kind = ok;
    QStringList value;
    TranslateError::Kind errorKind = TranslateError::Kind::notConfigured;
    int status = 0;
    QString text;
};

// Runs the task to its end and sorts whatever it throws into an Outcome. If awaitTask throws, the
// assignment to value does not happen, so a failed batch cannot show partial results. The
// catch-all comes last and turns an unexpected exception into kind other, which then shows up as a
// failed comparison in the test.
Outcome outcomeOf(QCoro::Task<QStringList> task)
{
    Outcome outcome;
    try {
        outcome.value = TestSupport::awaitTask(task);
    } catch (const TranslateError& error) {
        outcome.kind = Outcome::translateError;
        outcome.errorKind = error.kind();
        outcome.status = error.status();
        outcome.text = error.text();
    } catch (const JSONReadError&) {
        outcome.kind = Outcome::jsonError;
    } catch (const CancellationError&) {
        outcome.kind = Outcome::cancelled;
    } catch (...) {
        outcome.kind = Outcome::other;
    }
    return outcome;
}

// The result of find is dereferenced directly, so code has to be one that TargetLanguage knows;
// the tests pass "en" and "ja".
TargetLanguage language(const char* code)
{
    return *TargetLanguage::find(QString::fromLatin1(code));
}

QString upper(const QString& text)
{
    return text.toUpper();
}

// Counts from 0: numbered("text ", 61) runs from "text 0" to "text 60". Upper-casing leaves digits
// alone, so the same call with an upper-case prefix gives the expected answers of an upper-casing
// server.
QStringList numbered(const QString& prefix, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(prefix + QString::number(i));
    return texts;
}

} // namespace

class TestOpenAICompatibleProvider : public QObject {
    Q_OBJECT

    LoopbackHttpServer* server = nullptr;
    QNetworkAccessManager* manager = nullptr;
    OpenAICompatibleProvider* provider = nullptr;
    // Status and token of each call to the provider's callback, in call order. init() empties it,
    // so a test sees only its own reports.
    QList<QPair<int, QString>> gatewayReports;

    // Reads the address of the running server, so it can be called only after init(). The managed
    // flag changes key, model and isManagedCloud together. Thinking is disabled here by default;
    // tests about that switch override it. The base address ends in a slash, yet requests are
    // expected at /v1/chat/completions, with no doubled slash.
    ProviderConfig config(bool managed = false) const
    {
        ProviderConfig config;
        config.openAIBaseURL = server->url(QStringLiteral("/v1/")).toString();
        config.openAIKey = managed ? QStringLiteral("account-token") : QStringLiteral("sk-1");
        config.openAIModel = managed ? QStringLiteral("veltora-fast") : QStringLiteral("m1");
        config.isManagedCloud = managed;
        config.llmDisableThinking = true;
        return config;
    }

    // A plain function rather than a coroutine: it hands back the provider's task, and its own
    // parameters are gone once it has returned. A batch that is awaited later, as in
    // chunksAndProgress, therefore cannot lean on them.
    QCoro::Task<QStringList> translate(QStringList texts, ProviderConfig config, RequestContext context = {})
    {
        return provider->translate(texts, language("en"), language("ja"), config, context);
    }

    // One entry per request, in the order the server lists them. That order means something only
    // when requests follow each other, as with the retry in halves; chunks sent side by side may
    // arrive in any order.
    QList<QStringList> sentTexts() const
    {
        QList<QStringList> sent;
        for (const LoopbackHttpServer::Request& request : server->requests())
            sent.append(Chat::numberedTexts(request.json()));
        return sent;
    }

private Q_SLOTS:
    // The tests compare user-visible wording such as "Block 1/3" and "LLM API Key" literally, so
    // the language has to be fixed before the first of them runs.
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    // Qt Test calls this before every test function and again for every data row. The new server
    // starts with no recorded requests, which is why the tests can compare exact request counts
    // without subtracting earlier ones.
    void init()
    {
        server = new LoopbackHttpServer(this);
        QVERIFY(server->listen());
        manager = new QNetworkAccessManager(this);
        gatewayReports.clear();
        provider = new OpenAICompatibleProvider(manager, [this](int status, const QString& token) {
            gatewayReports.append({status, token});
        });
        LogCapture::clear();
    }

    // Deletes in reverse order of creation: the provider was given the manager, and the manager's
    // connections lead to the server. All three are deleted here rather than left to the parent,
    // which would keep every row's server and manager until the test object itself goes.
    void cleanup()
    {
        delete provider;
        delete manager;
        delete server;
    }

    void identity()
    {
        QCOMPARE(provider->id(), ProviderID::openAI);
        QCOMPARE(provider->displayName(), QStringLiteral("LLM (OpenAI compatible)"));
        QVERIFY(provider->requiresCredential());
    }

    // Two short texts cost one request, whose body is exactly the numbered-line request.
    void twoTextsOneRequest_data()
    {
        QTest::addColumn<bool>("disableThinking");
        QTest::newRow("thinking switched off") << true;
        QTest::newRow("thinking left alone") << false;
    }
    void twoTextsOneRequest()
    {
        QFETCH(bool, disableThinking);
        server->setHandler([](const LoopbackHttpServer::Request& request) { return Chat::numberedEcho(request, upper); });
        ProviderConfig settings = config();
        settings.llmDisableThinking = disableThinking;
        // The expected system prompt below is built by the same function with this style and
        // glossary. The test therefore shows that both settings reach the prompt, not what the
        // prompt says.
        settings.llmStyle = LLMStyle::fluent;
        settings.glossary = QStringLiteral("# ours\nVeltora = Veltora");

        // The line feed inside the second text would break the one-line-per-text numbering. It
        // goes out as a space, "2. Good morning", and so the answer is "GOOD MORNING" without the
        // original break.
        const QStringList texts{QStringLiteral("Hello"), QStringLiteral("Good\nmorning")};
        const Outcome outcome = outcomeOf(translate(texts, settings));
        QCOMPARE(outcome.kind, Outcome::ok);
        QCOMPARE(outcome.value, (QStringList{QStringLiteral("HELLO"), QStringLiteral("GOOD MORNING")}));

        QCOMPARE(server->requests().size(), 1);
        const LoopbackHttpServer::Request& sent = server->requests().first();
        QCOMPARE(sent.path(), QStringLiteral("/v1/chat/completions"));
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer sk-1"));
        // The whole body is compared, so an extra or missing field fails the test as surely as a
        // wrong value.
        QJsonObject expected{
            {QStringLiteral("model"), QStringLiteral("m1")},
            {QStringLiteral("temperature"), 0.2},
            {QStringLiteral("messages"),
             QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                                    {QStringLiteral("content"),
                                     NumberedLinePrompt::systemPrompt(language("en"), language("ja"), LLMStyle::fluent,
                                                                      settings.glossary)}},
                        QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                    {QStringLiteral("content"), QStringLiteral("1. Hello\n2. Good morning")}}}},
        };
        // With the setting off the key has to be absent altogether; sending it with some other
        // value would fail the comparison.
        if (disableThinking)
            expected.insert(QStringLiteral("thinking"), QJsonObject{{QStringLiteral("type"), QStringLiteral("disabled")}});
        QCOMPARE(sent.json(), expected);
        // Looks at the raw bytes because parsing hides the spelling: 0.2 and 0.20000000000000001
        // read back as the same double, so the comparison above would accept either.
        QVERIFY(sent.body.contains("\"temperature\":0.2"));
    }

    // Texts holding line breaks other than a line feed (a word processor's \v, a lone \r, U+2028)
    // still go out one numbered line each, so a model that repeats its input answers every line.
    void textsWithOtherLineBreaks()
    {
        server->setHandler([](const LoopbackHttpServer::Request& request) { return Chat::numberedEcho(request, upper); });
        // Each break turns into one space. The last text mixes three kinds, U+0085, a form feed
        // and U+2029, so replacing only the first one found would not be enough.
        const QStringList texts{QStringLiteral("one\vtwo"), QStringLiteral("three\rfour"), QStringLiteral("five\u2028six"),
                                QStringLiteral("seven\u0085eight\fnine\u2029ten")};
        const Outcome outcome = outcomeOf(translate(texts, config()));
        QCOMPARE(outcome.kind, Outcome::ok);
        QCOMPARE(outcome.value, (QStringList{QStringLiteral("ONE TWO"), QStringLiteral("THREE FOUR"),
                                             QStringLiteral("FIVE SIX"), QStringLiteral("SEVEN EIGHT NINE TEN")}));
        QCOMPARE(server->requests().size(), 1);
    }

    // A reply that drops a line is asked again in halves, one after the other; nothing is filled
    // in from the source.
    void droppedLineIsAskedAgainInHalves()
    {
        // Two texts get a single numbered line back, which cannot be matched to them; a request
        // with one text gets a proper echo. BONJOUR differs from what the echo returns, so if any
        // part of the misaligned reply were kept it would appear in the result in place of HELLO.
        server->setHandler([](const LoopbackHttpServer::Request& request) {
            if (Chat::numberedTexts(request.json()).size() == 2)
                return Response::json(Chat::reply(QStringLiteral("1. BONJOUR")));
            return Chat::numberedEcho(request, upper, 20);
        });
        const Outcome outcome = outcomeOf(translate({QStringLiteral("hello"), QStringLiteral("world")}, config()));
        QCOMPARE(outcome.kind, Outcome::ok);
        QCOMPARE(outcome.value, (QStringList{QStringLiteral("HELLO"), QStringLiteral("WORLD")}));
        QCOMPARE(sentTexts(), (QList<QStringList>{{QStringLiteral("hello"), QStringLiteral("world")},
                                                   {QStringLiteral("hello")},
                                                   {QStringLiteral("world")}}));
        // A peak of one shows that the second half waited for the first to finish.
        QCOMPARE(server->peakInFlight(), 1);
        // Exactly one message is expected: the split from 2 lines to 1+1 is logged, and the
        // halves, which line up, add nothing.
        QCOMPARE(LogCapture::takeMessages(),
                 QStringList{QStringLiteral("LLM translation batch alignment failed (2 lines); retrying as 1+1")});
    }

    // Blank texts keep their place and come back as they were; only the others are asked for.
    void blankTextsAreNotSent_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<QStringList>>("sent");

        QTest::newRow("among others")
            << QStringList{QString(), QStringLiteral("Hello"), QStringLiteral("  \n\t"), QStringLiteral("World"),
                           QStringLiteral("\u3000\u00a0")}
            << QStringList{QString(), QStringLiteral("HELLO"), QStringLiteral("  \n\t"), QStringLiteral("WORLD"),
                           QStringLiteral("\u3000\u00a0")}
            << QList<QStringList>{{QStringLiteral("Hello"), QStringLiteral("World")}};
        // With nothing left to ask, the batch succeeds without a single request.
        QTest::newRow("only blanks") << QStringList{QString(), QStringLiteral(" "), QStringLiteral("\n\n")}
                                     << QStringList{QString(), QStringLiteral(" "), QStringLiteral("\n\n")}
                                     << QList<QStringList>();
    }
    void blankTextsAreNotSent()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        QFETCH(QList<QStringList>, sent);
        server->setHandler([](const LoopbackHttpServer::Request& request) { return Chat::numberedEcho(request, upper); });
        const Outcome outcome = outcomeOf(translate(texts, config()));
        QCOMPARE(outcome.kind, Outcome::ok);
        QCOMPARE(outcome.value, expected);
        QCOMPARE(sentTexts(), sent);
    }

    // A batch outlives the engine it was started on: the retry in halves, which starts after the
    // first reply, still reaches the server.
    void batchOutlivesItsEngine()
    {
        server->setHandler([](const LoopbackHttpServer::Request& request) {
            if (Chat::numberedTexts(request.json()).size() == 2)
                return Response::json(Chat::reply(QStringLiteral("1. HELLO")));
            return Chat::numberedEcho(request, upper, 20);
        });
        DroppedObject<OpenAICompatibleProvider> engine(manager);
        const QStringList texts{QStringLiteral("hello"), QStringLiteral("world")};
        // The task is first awaited after the engine has been dropped, so handling the misaligned
        // first reply and sending both halves have to work without it. The three requests counted
        // at the end are the full pair and its two halves.
        QCoro::Task<QStringList> task = engine->translate(texts, language("en"), language("ja"), config(), {});
        engine.drop();
        const Outcome outcome = outcomeOf(std::move(task));
        QCOMPARE(outcome.kind, Outcome::ok);
        QCOMPARE(outcome.value, (QStringList{QStringLiteral("HELLO"), QStringLiteral("WORLD")}));
        QCOMPARE(server->requests().size(), 3);
    }

    // Only a reply that cannot be lined up is worth asking again.
    void whatSplitsAndWhatDoesNot_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Two texts are sent in each row. One request means the failure was final; two means the
        // pair was split, the first half failed as well, and the second half was not asked for.
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");

        QTest::newRow("empty object: split, then fail with the body")
            << 200 << QByteArray("{}") << 2 << int(Outcome::translateError) << "{}";
        QTest::newRow("server error: no split") << 500 << QByteArray("upstream down") << 1 << int(Outcome::translateError)
                                                << "upstream down";
        // Described for the user, and never asked again piece by piece.
        QTest::newRow("not JSON: no split") << 200 << QByteArray("<html>") << 1 << int(Outcome::translateError) << "";
        // 309 bytes of valid JSON with no usable answer in it. The first 200 consist of the 7
        // bytes that open the object and its value, followed by 193 of the x characters.
        const QByteArray longBody = "{\"id\":\"" + QByteArray(300, 'x') + "\"}";
        QTest::newRow("first 200 bytes of the body") << 200 << longBody << 2 << int(Outcome::translateError)
                                                     << QString::fromLatin1(longBody.left(200));
    }
    void whatSplitsAndWhatDoesNot()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, requests);
        QFETCH(int, kind);
        QFETCH(QString, text);
        server->setHandler([=](const LoopbackHttpServer::Request&) { return Response::text(status, body, "application/json"); });
        const Outcome outcome = outcomeOf(translate({QStringLiteral("a"), QStringLiteral("b")}, config()));
        QCOMPARE(int(outcome.kind), kind);
        // An empty text column marks the row whose wording is left open; that row is checked by
        // its error kind, notJSON, instead.
        if (kind == Outcome::translateError && !text.isEmpty())
            QCOMPARE(outcome.text, text);
        if (kind == Outcome::translateError && text.isEmpty())
            QCOMPARE(outcome.errorKind, TranslateError::Kind::notJSON);
        QCOMPARE(server->requests().size(), requests);
    }

    // 61 texts: chunks of 30, 30 and 1, one progress report per finished chunk, and the results
    // in input order although the first chunk finishes last.
    void chunksAndProgress()
    {
        // Replies at once to the chunks starting at "text 30" and "text 60", but holds back the
        // one starting at "text 0". Its reply is built by hand in the same form, numbered from 1,
        // because it has to be held until server->release().
        server->setHandler([](const LoopbackHttpServer::Request& request) {
            Response echo = Chat::numberedEcho(request, upper);
            if (Chat::numberedTexts(request.json()).value(0) != QStringLiteral("text 0"))
                return echo;
            // The first chunk answers only when the test says so.
            const QStringList texts = Chat::numberedTexts(request.json());
            QStringList lines;
            for (qsizetype i = 0; i < texts.size(); ++i)
                lines.append(QString::number(i + 1) + QStringLiteral(". ") + texts.at(i).toUpper());
            return Response(200).delayHead().hold().write(
                QJsonDocument(Chat::reply(lines.join(QLatin1Char('\n')))).toJson(QJsonDocument::Compact));
        });
        QList<QPair<double, QString>> reports;
        RequestContext context;
        context.progress = [&reports](double fraction, const QString& label) { reports.append({fraction, label}); };

        const QStringList texts = numbered(QStringLiteral("text "), 61);
        QCoro::Task<QStringList> task = translate(texts, config(), context);
        // Two reports mean the second and third chunks are done while the first is still held. The
        // short wait that follows gives a premature third report time to show itself before the
        // first chunk is released.
        QTRY_COMPARE(reports.size(), 2);
        QTest::qWait(30);
        QCOMPARE(reports.size(), 2);
        server->release();
        const Outcome outcome = outcomeOf(std::move(task));
        QCOMPARE(outcome.kind, Outcome::ok);
        QCOMPARE(outcome.value, numbered(QStringLiteral("TEXT "), 61));

        QList<qsizetype> sizes;
        for (const QStringList& sent : sentTexts())
            sizes.append(sent.size());
        // The three requests are in flight together and their arrival order is not fixed, so only
        // the sorted sizes can be compared.
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, (QList<qsizetype>{1, 30, 30}));
        // Waits rather than compares at once, since the last report is allowed to arrive after the
        // task has finished.
        QTRY_COMPARE(reports.size(), 3);
        // Fraction and label count finished chunks, not positions: the first report says "Block
        // 1/3" although the first chunk is the one still held.
        QCOMPARE(reports, (QList<QPair<double, QString>>{{1.0 / 3, QStringLiteral("Block 1/3")},
                                                         {2.0 / 3, QStringLiteral("Block 2/3")},
                                                         {1.0, QStringLiteral("Block 3/3")}}));
    }

    void concurrencyBound_data()
    {
        QTest::addColumn<bool>("managed");
        QTest::addColumn<int>("peak");
        QTest::newRow("managed cloud") << true << 2;
        QTest::newRow("custom endpoint") << false << 4;
    }
    // 300 texts make 10 chunks of 30, more than either limit, so some always have to wait for a
    // free place. Comparing the peak for equality checks both directions: the limit is not
    // exceeded, and it is actually reached rather than the chunks going out one by one.
    void concurrencyBound()
    {
        QFETCH(bool, managed);
        QFETCH(int, peak);
        server->setHandler([](const LoopbackHttpServer::Request& request) { return Chat::numberedEcho(request, upper, 150); });
        const QStringList texts = numbered(QStringLiteral("t"), 300);
        const Outcome outcome = outcomeOf(translate(texts, config(managed)));
        QCOMPARE(outcome.kind, Outcome::ok);
        QCOMPARE(outcome.value, numbered(QStringLiteral("T"), 300));
        QCOMPARE(server->requests().size(), 10);
        QCOMPARE(server->peakInFlight(), peak);
    }

    // A text longer than one request may carry travels in pieces and comes back as one text, with
    // the line breaks between its paragraphs.
    void longTextComesBackWhole()
    {
        server->setHandler([](const LoopbackHttpServer::Request& request) { return Chat::numberedEcho(request, upper); });
        QStringList paragraphs;
        // Paragraphs of 1200, 1000 and 1200 characters. With two blank-line separators and the
        // final line feed the text is 3405 long, so it cannot fit in one piece of at most 2000.
        // The final line feed has to come back too.
        for (const char* word : {"alpha ", "beta ", "gamma "})
            paragraphs.append(QString::fromLatin1(word).repeated(200).trimmed() + QLatin1Char('.'));
        const QString longText = paragraphs.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
        QVERIFY(longText.size() > 2000);
        const QStringList texts{QStringLiteral("before"), longText, QStringLiteral("after")};

        const Outcome outcome = outcomeOf(translate(texts, config()));
        QCOMPARE(outcome.kind, Outcome::ok);
        QCOMPARE(outcome.value, (QStringList{QStringLiteral("BEFORE"), longText.toUpper(), QStringLiteral("AFTER")}));
        int pieces = 0;
        for (const QStringList& sent : sentTexts()) {
            pieces += int(sent.size());
            for (const QString& piece : sent)
                QVERIFY(piece.size() <= 2000);
        }
        // The two short texts account for two pieces and the long one for at least two more, so
        // four is the least possible.
        QVERIFY(pieces > 3);
    }

    // A server that refuses the switch that turns thinking off gets the request once more
    // without it, and only when its refusal says so.
    void thinkingResend_data()
    {
        QTest::addColumn<bool>("disableThinking");
        // Bodies of the 400 replies, handed out one per request; once they run out the server
        // answers normally.
        QTest::addColumn<QByteArrayList>("refusals");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("succeeds");

        // The upper-case THINKING shows that the refusal is matched without regard to case.
        QTest::newRow("mentions it: resent without") << true << QByteArrayList{"Unknown parameter: THINKING.type"} << 2 << true;
        QTest::newRow("other 400: fails at once") << true << QByteArrayList{"max_tokens too large"} << 1 << false;
        // The resend happens once. A second refusal ends the batch: no third request goes out, and
        // the pair is not split in halves.
        QTest::newRow("refused twice: fails") << true << QByteArrayList{"thinking", "thinking"} << 2 << false;
        // The refusal mentions the switch, but the request did not carry it, so there is nothing
        // to remove and no reason to resend.
        QTest::newRow("not sent: fails at once") << false << QByteArrayList{"thinking"} << 1 << false;
    }
    void thinkingResend()
    {
        QFETCH(bool, disableThinking);
        QFETCH(QByteArrayList, refusals);
        QFETCH(int, requests);
        QFETCH(bool, succeeds);
        // Takes the bodies out of the test's own list by reference, so each request shortens it.
        // The list lives until the batch has been awaited.
        server->setHandler([&refusals](const LoopbackHttpServer::Request& request) {
            if (!refusals.isEmpty())
                return Response::text(400, refusals.takeFirst());
            return Chat::numberedEcho(request, upper);
        });
        ProviderConfig settings = config();
        settings.llmDisableThinking = disableThinking;
        const Outcome outcome = outcomeOf(translate({QStringLiteral("a"), QStringLiteral("b")}, settings));
        QCOMPARE(server->requests().size(), requests);
        if (succeeds) {
            // A failed batch leaves value empty, so this comparison also proves success.
            QCOMPARE(outcome.value, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
            QVERIFY(server->requests().first().json().contains(QLatin1String("thinking")));
            QVERIFY(!server->requests().last().json().contains(QLatin1String("thinking")));
        } else {
            QCOMPARE(outcome.kind, Outcome::translateError);
            QCOMPARE(outcome.errorKind, TranslateError::Kind::http);
            QCOMPARE(outcome.status, 400);
        }
    }

    // An account refusal is final: it is not asked again in halves with the same token.
    void gatewayRefusal()
    {
        server->setHandler([](const LoopbackHttpServer::Request&) { return Response::text(402, "no quota"); });
        // Two texts are sent on purpose: a single one could not be halved, and the request count
        // of one would then prove nothing.
        const Outcome outcome = outcomeOf(translate({QStringLiteral("a"), QStringLiteral("b")}, config(true)));
        QCOMPARE(outcome.kind, Outcome::translateError);
        QCOMPARE(outcome.errorKind, TranslateError::Kind::badResponse);
        QVERIFY(outcome.text.startsWith(QStringLiteral("Veltora Cloud quota exhausted")));
        QCOMPARE(server->requests().size(), 1);
        // The callback must receive the refused token itself, exactly once. Waiting allows it to
        // be called after the batch has already failed.
        QTRY_COMPARE(gatewayReports, (QList<QPair<int, QString>>{{402, QStringLiteral("account-token")}}));
    }

    // Whatever is wrong with the settings fails before anything goes out (an unscripted request
    // to the fake manager would fail the test).
    void refusedBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("localOnly");
        QTest::addColumn<QString>("missing");

        // Address, key and model are all filled in here, so only the local-only flag can be the
        // cause of the refusal.
        QTest::newRow("local-only mode, although configured")
            << "https://api.example.com/v1" << "sk" << "m" << true
            << "Only local mode is turned on; AI enhancement needs to be turned off to use the configured model.";
        QTest::newRow("no key for a remote endpoint") << "https://api.example.com/v1" << "" << "m" << false << "LLM API Key";
        // The key is empty here as well, yet the complaint is about the model: an endpoint on
        // localhost is accepted without a key.
        QTest::newRow("empty model") << "http://localhost:11434/v1" << "" << "" << false << "LLM model name";
        QTest::newRow("address without a scheme") << "api.example.com/v1" << "sk" << "m" << false << "LLM Base URL is illegal";
    }
    void refusedBeforeAnyRequest()
    {
        QFETCH(QString, base);
        QFETCH(QString, key);
        QFETCH(QString, model);
        QFETCH(bool, localOnly);
        QFETCH(QString, missing);
        FakeNetworkAccessManager fake;
        const OpenAICompatibleProvider offline(&fake);
        // Starts from a default configuration instead of config(), so each row decides every value
        // that matters to the check.
        ProviderConfig settings;
        settings.openAIBaseURL = base;
        settings.openAIKey = key;
        settings.openAIModel = model;
        settings.localOnly = localOnly;
        settings.isManagedCloud = false;
        const QStringList texts{QStringLiteral("a")};
        const Outcome outcome = outcomeOf(offline.translate(texts, std::nullopt, language("ja"), settings, {}));
        QCOMPARE(outcome.kind, Outcome::translateError);
        QCOMPARE(outcome.errorKind, TranslateError::Kind::notConfigured);
        QCOMPARE(outcome.text, missing);
        QVERIFY(fake.requests().isEmpty());
    }

    // The settings are complete, so nothing but the empty list explains the missing request. The
    // batch succeeds with an empty result and reports no progress; the short wait would let a late
    // report come in.
    void emptyBatch()
    {
        FakeNetworkAccessManager fake;
        const OpenAICompatibleProvider offline(&fake);
        ProviderConfig settings = config();
        RequestContext context;
        int reports = 0;
        context.progress = [&reports](double, const QString&) { ++reports; };
        const Outcome outcome = outcomeOf(offline.translate({}, std::nullopt, language("ja"), settings, context));
        QCOMPARE(outcome.kind, Outcome::ok);
        QVERIFY(outcome.value.isEmpty());
        QTest::qWait(10);
        QCOMPARE(reports, 0);
        QVERIFY(fake.requests().isEmpty());
    }

    // Cancelling the batch, or one chunk failing, stops every chunk request in flight and starts
    // no other.
    void stopsEveryChunkInFlight_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("one chunk fails") << false;
    }
    // 240 texts make 8 chunks, of which a custom endpoint takes 4 at a time, so 4 are in flight
    // and 4 still wait when the batch stops. The held replies are not released, so the task can
    // end only by giving up on them.
    void stopsEveryChunkInFlight()
    {
        QFETCH(bool, cancel);
        server->setHandler([cancel](const LoopbackHttpServer::Request& request) {
            // "t30" opens the second chunk. Its failure is delayed so that the other requests can
            // reach the server before it.
            if (!cancel && Chat::numberedTexts(request.json()).value(0) == QStringLiteral("t30"))
                return Response(500).delayHead().wait(100).write("boom");
            return Response(200).delayHead().hold().write(QJsonDocument(Chat::reply(QStringLiteral("1. late"))).toJson());
        });
        CancelToken token;
        QCoro::Task<QStringList> task = translate(numbered(QStringLiteral("t"), 240), config(), RequestContext{token, {}});
        // Cancelling earlier could catch fewer than four requests under way, and the hang-up count
        // below would not match.
        QVERIFY(server->waitForRequests(4));
        if (cancel)
            token.cancel();
        const Outcome outcome = outcomeOf(std::move(task));
        if (cancel) {
            QCOMPARE(outcome.kind, Outcome::cancelled);
            QVERIFY(server->waitForHangups(4));
        } else {
            QCOMPARE(outcome.kind, Outcome::translateError);
            QCOMPARE(outcome.status, 500);
            // Three and not four: the failing chunk received its reply, so only the other three
            // are cut off.
            QVERIFY(server->waitForHangups(3));
        }
        // Gives a waiting chunk time to start by mistake. The request count must still be 4, and
        // no registration may remain on the token once the batch is over.
        QTest::qWait(50);
        QCOMPARE(server->requests().size(), 4);
        QCOMPARE(server->inFlight(), 0);
        QCOMPARE(token.registrationCount(), 0);
    }
};

// The network classes need an application object and event loop, but nothing here needs a display,
// so the variant without a GUI is enough.
QTEST_GUILESS_MAIN(TestOpenAICompatibleProvider)
#include "tst_OpenAICompatibleProvider.moc"
