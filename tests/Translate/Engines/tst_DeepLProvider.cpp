/*
 * Checks how DeepLProvider turns a list of texts into HTTP requests and turns the replies back
 * into translations or error messages. A loopback server takes the place of the real service: a
 * test gives it a handler or one queued reply, builds a provider whose two base addresses point at
 * it, and runs translate() to its end with awaitTask(). The test then compares the returned list,
 * or the error text, and often the requests that the server recorded. A handler or reply must be
 * set before translate() is awaited, and the server must be listening before the provider is
 * built, since its URLs go into the provider.
 */
#include "support/AwaitTask.h"
#include "support/LoopbackHttpServer.h"

#include "Translate/Engines/DeepLProvider.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/TranslateError.h"
#include "Util/Json/JSONReadError.h"
#include "Util/Localization.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTest>

namespace {

// The code must be one that find() knows, because the result is dereferenced without a check.
TargetLanguage language(const QString& code)
{
    return *TargetLanguage::find(code);
}

// requestShape() expects this same key in the Authorization header, so the two must change
// together.
ProviderConfig keyed(bool freeTier = true)
{
    ProviderConfig config;
    config.deepLKey = QStringLiteral("0f1e2d3c-key:fx");
    config.deepLUsesFreeTier = freeTier;
    return config;
}

// Answers each request with its texts, marked, in order: what a well-behaved DeepL does.
LoopbackHttpServer::Response echo(const LoopbackHttpServer::Request& request)
{
    // Upper case is the mark: "Hello." comes back as "HELLO.", so a result that was merely copied
    // from the input would not pass.
    QJsonArray translations;
    for (const QJsonValue& text : request.json().value(QLatin1String("text")).toArray())
        translations.append(QJsonObject{{QStringLiteral("detected_source_language"), QStringLiteral("EN")},
                                        {QStringLiteral("text"), text.toString().toUpper()}});
    return LoopbackHttpServer::Response::json({{QStringLiteral("translations"), translations}});
}

// The translations joined by "|", or the message of the error.
QString outcomeOf(QCoro::Task<QStringList> task)
{
    // Both error types become plain text, so success and failure can be compared with a single
    // QCOMPARE. Any other exception passes through to the caller.
    try {
        // An empty list joins to an empty string, which is what keyIsCheckedFirst() expects for a
        // call without texts.
        return TestSupport::awaitTask(task).join(QLatin1Char('|'));
    } catch (const TranslateError& error) {
        return error.description();
    } catch (const JSONReadError& error) {
        return error.description();
    }
}

} // namespace

// Qt Test runs init() and cleanup() around each test slot, and around each row of a slot that has
// a matching _data function, so no recorded request or handler carries over from one case to the
// next.
class TestDeepLProvider : public QObject {
    Q_OBJECT

    QNetworkAccessManager m_session;
    std::unique_ptr<LoopbackHttpServer> m_server;

    DeepLProvider engine() const
    {
        // The cast is needed because this method is const while the provider takes a non-const
        // session. One base address ends in a slash and the other does not; requestShape() expects
        // a single slash before "v2" for both.
        return DeepLProvider(const_cast<QNetworkAccessManager*>(&m_session),
                             {m_server->url(QStringLiteral("/free")), m_server->url(QStringLiteral("/pro/"))});
    }

private Q_SLOTS:
    void init()
    {
        // The expected error messages are English text, so the language has to be fixed before any
        // of them is produced.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listen());
    }
    void cleanup() { m_server.reset(); }

    void engineValues()
    {
        // Built without base addresses, so the default endpoints are the ones compared. No request
        // is sent here.
        const DeepLProvider real(&m_session);
        QCOMPARE(real.endpoint(true), QUrl(QStringLiteral("https://api-free.deepl.com/v2/translate")));
        QCOMPARE(real.endpoint(false), QUrl(QStringLiteral("https://api.deepl.com/v2/translate")));
        QCOMPARE(real.id(), ProviderID::deepL);
        QCOMPARE(real.displayName(), QStringLiteral("DeepL"));
        QVERIFY(real.requiresCredential());
        QVERIFY(real.isConfigured(keyed()));
        QVERIFY(!real.isConfigured(ProviderConfig{}));
    }

    void keyIsCheckedFirst()
    {
        // The list of texts is empty in both calls. Without a key that still gives the error; with
        // one it gives an empty result and, as the last check shows, no request.
        const QString notConfigured =
            QStringLiteral("DeepL API Key has not been configured yet, please fill it in \"Settings\".");
        QCOMPARE(outcomeOf(engine().translate({}, std::nullopt, language(QStringLiteral("en")), ProviderConfig{}, {})),
                 notConfigured);
        QCOMPARE(outcomeOf(engine().translate({}, std::nullopt, language(QStringLiteral("en")), keyed(), {})), QString());
        QVERIFY(m_server->requests().isEmpty());
    }

    // Address, headers and body of a request, for each plan and language mapping.
    void requestShape_data()
    {
        QTest::addColumn<bool>("freeTier");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sourceLang");
        QTest::addColumn<QString>("targetLang");

        // Regions are treated differently by side: as a source, "pt-BR" is cut to "PT", while as a
        // target it stays "PT-BR" and plain "en" gains one as "EN-US".
        QTest::newRow("free, English to Traditional Chinese")
            << true << QStringLiteral("en") << QStringLiteral("zh-Hant") << QStringLiteral("/free/v2/translate")
            << QStringLiteral("EN") << QStringLiteral("ZH");
        QTest::newRow("paid, Brazilian Portuguese to English")
            << false << QStringLiteral("pt-BR") << QStringLiteral("en") << QStringLiteral("/pro/v2/translate")
            << QStringLiteral("PT") << QStringLiteral("EN-US");
        QTest::newRow("French to Brazilian Portuguese") << true << QStringLiteral("fr") << QStringLiteral("pt-BR")
                                                        << QStringLiteral("/free/v2/translate") << QStringLiteral("FR")
                                                        << QStringLiteral("PT-BR");
        // An empty source means that no source language is passed, and an empty sourceLang means
        // that the body must not hold that key.
        QTest::newRow("no source to Japanese") << false << QString() << QStringLiteral("ja")
                                               << QStringLiteral("/pro/v2/translate") << QString()
                                               << QStringLiteral("JA");
    }

    void requestShape()
    {
        QFETCH(bool, freeTier);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, path);
        QFETCH(QString, sourceLang);
        QFETCH(QString, targetLang);
        m_server->setHandler(echo);

        const QStringList texts{QStringLiteral("Hello."), QStringLiteral("Two lines\nhere")};
        const std::optional<TargetLanguage> from =
            source.isEmpty() ? std::nullopt : std::optional<TargetLanguage>(language(source));
        // The line break inside the second text must survive, and must not split it into two
        // entries.
        QCOMPARE(outcomeOf(engine().translate(texts, from, language(target), keyed(freeTier), {})),
                 QStringLiteral("HELLO.|TWO LINES\nHERE"));

        // Both texts travel in one request, so the first recorded request is the only one to
        // inspect.
        QCOMPARE(m_server->requests().size(), 1);
        const LoopbackHttpServer::Request& request = m_server->requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path(), path);
        QCOMPARE(request.header("Authorization"), QByteArray("DeepL-Auth-Key 0f1e2d3c-key:fx"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        const QJsonObject body = request.json();
        QCOMPARE(body.value(QLatin1String("text")).toArray(), QJsonArray::fromStringList(texts));
        QCOMPARE(body.value(QLatin1String("target_lang")).toString(), targetLang);
        // The value is compared as a JSON number, so a body with true in its place would fail.
        QCOMPARE(body.value(QLatin1String("preserve_formatting")), QJsonValue(1));
        // The key has to be absent, not just empty. The next check alone could not tell, since a
        // missing value also reads as an empty string.
        QCOMPARE(body.contains(QLatin1String("source_lang")), !sourceLang.isEmpty());
        QCOMPARE(body.value(QLatin1String("source_lang")).toString(), sourceLang);
    }

    void packsTextsIntoRequests()
    {
        m_server->setHandler(echo);
        QStringList texts;
        for (int i = 0; i < 61; ++i)
            texts.append(QStringLiteral("Text %1").arg(i));
        QStringList labels;
        RequestContext context;
        // The callback holds a reference to labels, so the list must outlive every progress call.
        context.progress = [&labels](double, const QString& label) { labels.append(label); };
        const QStringList result = TestSupport::awaitTask(
            engine().translate(texts, std::nullopt, language(QStringLiteral("de")), keyed(), context));
        // Runs events that are still pending, so that a progress call waiting in the event loop is
        // counted below.
        QCoreApplication::processEvents();
        QCOMPARE(result.size(), 61);
        QCOMPARE(result.at(60), QStringLiteral("TEXT 60"));
        QList<qsizetype> sizes;
        for (const LoopbackHttpServer::Request& request : m_server->requests())
            sizes.append(request.json().value(QLatin1String("text")).toArray().size());
        // Requests can overlap and arrive in either order, so the sizes are sorted first. 61 texts
        // are one more than a request of 60 holds, which leaves 1 and 60.
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, (QList<qsizetype>{1, 60}));
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels.last(), QStringLiteral("Block 2/2"));

        // Long texts travel in pieces within the request limits and come back whole.
        QStringList longTexts;
        for (int t = 0; t < 3; ++t) {
            QString text;
            // Sentences are 30 characters long for s below 10 and 31 from there on. After 97 of
            // them the text has 300 + 87 * 31 = 2997 characters, so one more is added and it ends
            // at 3028.
            for (int s = 0; text.size() < 3000; ++s)
                text += QStringLiteral("Sentence %1 of text %2 is here. ").arg(s).arg(t);
            longTexts.append(text.trimmed());
        }
        // The server still holds the two requests from the first half, so counting starts after
        // them.
        const int before = int(m_server->requests().size());
        const QStringList joined = TestSupport::awaitTask(
            engine().translate(longTexts, std::nullopt, language(QStringLiteral("de")), keyed(), {}));
        QCOMPARE(joined.size(), 3);
        for (int t = 0; t < 3; ++t)
            QCOMPARE(joined.at(t), longTexts.at(t).toUpper());
        // The exact match above also needs the spaces between pieces restored. Counting pieces
        // proves that splitting took place: six for three texts is two each on average.
        int pieces = 0;
        for (qsizetype i = before; i < m_server->requests().size(); ++i) {
            // The limit applies to the sum of all texts in one request, so the count restarts for
            // each request.
            int characters = 0;
            for (const QJsonValue& text : m_server->requests().at(i).json().value(QLatin1String("text")).toArray()) {
                characters += int(text.toString().size());
                ++pieces;
            }
            QVERIFY(characters <= DeepLProvider::maxChars);
        }
        QVERIFY(pieces >= 6);
    }

    void fourRequestsAtATime()
    {
        m_server->setHandler([](const LoopbackHttpServer::Request& request) {
            LoopbackHttpServer::Response slow(200);
            // Holding each reply back makes the requests overlap. With instant replies the peak
            // could stay below the limit and the last check would fail.
            slow.header("Content-Type", "application/json").delayHead().wait(60);
            QJsonArray translations;
            for (const QJsonValue& text : request.json().value(QLatin1String("text")).toArray())
                translations.append(QJsonObject{{QStringLiteral("text"), text.toString()}});
            slow.write(QJsonDocument(QJsonObject{{QStringLiteral("translations"), translations}}).toJson());
            return slow;
        });
        QStringList texts;
        for (int i = 0; i < 300; ++i)
            texts.append(QStringLiteral("t%1").arg(i));
        const QStringList result = TestSupport::awaitTask(
            engine().translate(texts, std::nullopt, language(QStringLiteral("de")), keyed(), {}));
        QCOMPARE(result, texts);
        // 300 texts at 60 a request make 5 requests. Four run together and the fifth has to wait
        // for one to finish, so the peak is 4.
        QCOMPARE(m_server->requests().size(), 5);
        QCOMPARE(m_server->peakInFlight(), 4);
    }

    // Replies that are not a translation of every text, in place.
    void badReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");

        // Each row answers a request for three texts, which is why the count messages say "for 3
        // texts".
        const QString parse = QStringLiteral("The returned content cannot be parsed: ");
        QTest::newRow("403") << 403 << QByteArray("{\"message\":\"Wrong key\"}")
                             << QStringLiteral("Request failed (HTTP 403): {\"message\":\"Wrong key\"}");
        QTest::newRow("message only") << 200 << QByteArray("{\"message\":\"Quota exceeded\"}")
                                      << parse + QStringLiteral("{\"message\":\"Quota exceeded\"}");
        // An empty array has its own message, different from the one for a wrong count in the next
        // two rows.
        QTest::newRow("no translations") << 200 << QByteArray("{\"translations\":[]}")
                                         << parse + QStringLiteral("DeepL returned 0 results");
        QTest::newRow("one short") << 200 << QByteArray("{\"translations\":[{\"text\":\"A\"},{\"text\":\"B\"}]}")
                                   << parse + QStringLiteral("DeepL returned 2 translations for 3 texts");
        QTest::newRow("one too many")
            << 200 << QByteArray("{\"translations\":[{\"text\":\"A\"},{\"text\":\"B\"},{\"text\":\"C\"},{\"text\":\"D\"}]}")
            << parse + QStringLiteral("DeepL returned 4 translations for 3 texts");
        // The number of entries is right here, so the count check passes and the missing text must
        // be noticed in the entry itself. The reply is under 200 bytes and is quoted whole.
        const QByteArray hole("{\"translations\":[{\"text\":\"A\"},{\"detected_source_language\":\"EN\"},{\"text\":\"C\"}]}");
        QTest::newRow("an entry without text") << 200 << hole << parse + QString::fromUtf8(hole);
        QTest::newRow("an entry that is no object")
            << 200 << QByteArray("{\"translations\":[\"A\",\"B\",\"C\"]}")
            << parse + QStringLiteral("{\"translations\":[\"A\",\"B\",\"C\"]}");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>")
                                  << QStringLiteral("The data couldn't be read because it isn't in the correct format.");
        // The cut after 200 bytes falls inside "é": nothing of the reply is shown.
        const QByteArray cut = "{\"message\":\"" + QByteArray(187, 'x') + "\xc3\xa9" + "\"}";
        // The opening {"message":" takes 12 bytes and the filler 187, together 199. Byte 200 is
        // the first half of "é", so the kept part is not valid UTF-8 and only the prefix remains.
        QTest::newRow("cut inside a character") << 200 << cut << parse;
    }

    void badReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        // One queued reply is enough, since three short texts fit into a single request.
        m_server->enqueue(LoopbackHttpServer::Response::text(status, reply, "application/json"));
        const QStringList texts{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QCOMPARE(outcomeOf(engine().translate(texts, language(QStringLiteral("en")), language(QStringLiteral("de")),
                                              keyed(), {})),
                 outcome);
    }
};

QTEST_GUILESS_MAIN(TestDeepLProvider)
#include "tst_DeepLProvider.moc"
