// The native-messaging host as a browser meets it: the built executable, started with the host
// flag or the extension's origin, fed one framed request on standard input, answering with one
// framed reply on standard output. Preferences are written by the test into temporary XDG
// folders; the chat endpoint is a keyless server on the loopback interface.
#include "App/KeyringStore.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Util/AppIdentity.h"
#include "Util/AppPaths.h"
#include "Util/UserDefaults.h"

#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

using Response = LoopbackHttpServer::Response;

namespace {

const QString hostFlag = QStringLiteral("--browser-extension-host");
const QString openAIKeyItem = QStringLiteral("qx.openAIKey");

QByteArray header(quint32 length)
{
    QByteArray bytes(sizeof length, Qt::Uninitialized);
    std::memcpy(bytes.data(), &length, sizeof length);
    return bytes;
}

QByteArray frame(const QByteArray& json)
{
    return header(quint32(json.size())) + json;
}

QByteArray requestJSON(const QStringList& blocks)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("blocks"), QJsonArray::fromStringList(blocks)}})
        .toJson(QJsonDocument::Compact);
}

// A block of exactly `units` UTF-16 units that opens with a character outside the Basic
// Multilingual Plane (two units).
QString blockWithEmoji(int units)
{
    return QString::fromUtf8("\xF0\x9F\x98\x80") + QString(units - 2, QLatin1Char('a'));
}

QStringList sentences(int count)
{
    QStringList blocks;
    for (int i = 0; i < count; ++i)
        blocks.append(QStringLiteral("The weather was pleasant on the morning of day %1 of our journey.").arg(i + 1));
    return blocks;
}

QString tagged(const QString& text)
{
    return QStringLiteral("译：") + text;
}

struct HostRun {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray output;
    QByteArray errors;
    std::optional<QJsonObject> reply; // the one frame's JSON, when output is exactly one frame
};

} // namespace

class TestBrowserExtensionHost : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    std::unique_ptr<LoopbackHttpServer> m_server;

    QProcessEnvironment hostEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_root.filePath(QStringLiteral("cache")));
        // Debug lines are mirrored to standard error: they must never reach the browser's pipe.
        environment.insert(QStringLiteral("VELTORA_PRO_DEBUG"), QStringLiteral("1"));
        return environment;
    }

    // Starts the host, writes `input` and, when `closeInput`, ends its input as a browser that
    // gives up would; otherwise the pipe stays open as the browser keeps it while it waits.
    HostRun runHost(const QByteArray& input, bool closeInput = false, const QStringList& arguments = {hostFlag},
                    const QProcessEnvironment& environment = {},
                    const QString& program = QStringLiteral(VELTORA_PRO_EXECUTABLE))
    {
        QProcess process;
        process.setProcessEnvironment(environment.isEmpty() ? hostEnvironment() : environment);
        process.start(program, arguments);
        HostRun run;
        if (!process.waitForStarted(10000))
            return run;
        process.write(input);
        if (closeInput)
            process.closeWriteChannel();
        // The loopback server answers from this thread's event loop while the host waits on it.
        const bool finished =
            LoopbackServer::waitUntil([&process] { return process.state() == QProcess::NotRunning; }, 30000);
        if (!finished) {
            process.kill();
            process.waitForFinished(5000);
            return run;
        }
        run.exitCode = process.exitCode();
        run.exitStatus = process.exitStatus();
        run.output = process.readAllStandardOutput();
        run.errors = process.readAllStandardError();
        if (run.output.size() >= 4) {
            quint32 length = 0;
            std::memcpy(&length, run.output.constData(), sizeof length);
            if (qsizetype(length) + 4 == run.output.size()) {
                const QJsonDocument document = QJsonDocument::fromJson(run.output.mid(4));
                if (document.isObject())
                    run.reply = document.object();
            }
        }
        return run;
    }

    static void writePreferences(const QVariantMap& values)
    {
        UserDefaults::resetForTesting();
        QVERIFY(UserDefaults::removePersistentDomain(UserDefaults::standardDomain()));
        QVERIFY(UserDefaults::setPersistentDomain(values, UserDefaults::standardDomain()));
    }

    // The user's own keyless endpoint on the loopback server, translating into `target`.
    QVariantMap loopbackEndpoint(const QString& target = QStringLiteral("zh-Hans")) const
    {
        return {{QStringLiteral("velto.engineMode"), QStringLiteral("customBYOK")},
                {QStringLiteral("qx.openAIBaseURL"), m_server->url(QStringLiteral("/v1")).toString()},
                {QStringLiteral("qx.openAIModel"), QStringLiteral("test-model")},
                {QStringLiteral("qx.targetLanguage"), target}};
    }

    void echoTranslations()
    {
        m_server->setHandler([](const LoopbackServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, tagged);
        });
    }

    static void verifyReply(const HostRun& run, const QJsonObject& expected)
    {
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.reply, run.output.left(200).constData());
        QCOMPARE(*run.reply, expected);
    }

    static QJsonObject error(const QString& code) { return QJsonObject{{QStringLiteral("error"), code}}; }

    static QJsonObject success(const QStringList& translations, const QString& language)
    {
        return QJsonObject{{QStringLiteral("translations"), QJsonArray::fromStringList(translations)},
                           {QStringLiteral("language"), language}};
    }

    static QStringList taggedAll(const QStringList& blocks)
    {
        QStringList translations;
        for (const QString& block : blocks)
            translations.append(tagged(block));
        return translations;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        for (const char* folder : {"home", "config", "data", "cache"})
            QVERIFY(QDir(m_root.path()).mkpath(QString::fromLatin1(folder)));
        // This process writes the preferences the host reads.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("config"))));
        Platform::Services::install<Platform::SecretStore>(std::make_shared<Platform::LinuxSecretStore>());
    }

    void init()
    {
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listen());
        QVERIFY(KeyringStore::shared().remove(openAIKeyItem));
    }

    void cleanup()
    {
        KeyringStore::shared().remove(openAIKeyItem);
        m_server.reset();
    }

    // Every refusal is decided before any preference or engine is involved, so none is set up.
    void refusedRequests_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("closeInput");

        const QByteArray valid = requestJSON({QStringLiteral("Hello")});
        QTest::newRow("empty input") << QByteArray() << true;
        QTest::newRow("three bytes of a header") << QByteArray("\x05\x00\x00", 3) << true;
        // The input stays open: the reply must come without waiting for a body.
        QTest::newRow("length 0") << header(0) << false;
        QTest::newRow("length 64001") << header(64001) + valid << false;
        QTest::newRow("body shorter than announced") << header(quint32(valid.size() + 10)) + valid << true;
        QTest::newRow("not JSON") << frame("{\"blocks\": [") << false;
        QTest::newRow("not an object") << frame("[\"Hello\"]") << false;
        QTest::newRow("no blocks") << frame("{\"text\":[\"Hello\"]}") << false;
        QTest::newRow("blocks null") << frame("{\"blocks\":null}") << false;
        QTest::newRow("blocks a string") << frame("{\"blocks\":\"Hello\"}") << false;
        QTest::newRow("a number in blocks") << frame("{\"blocks\":[\"Hello\",1]}") << false;
        QTest::newRow("0 blocks") << frame(requestJSON({})) << false;
        QTest::newRow("25 blocks") << frame(requestJSON(sentences(25))) << false;
        QTest::newRow("an empty block") << frame(requestJSON({QStringLiteral("Hello"), QString()})) << false;
        QTest::newRow("a block of 1501 units") << frame(requestJSON({blockWithEmoji(1501)})) << false;
        QTest::newRow("6001 units in all")
            << frame(requestJSON({QString(1500, QLatin1Char('a')), QString(1500, QLatin1Char('b')),
                                  QString(1500, QLatin1Char('c')), QString(1500, QLatin1Char('d')),
                                  QStringLiteral("e")}))
            << false;
    }
    void refusedRequests()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, closeInput);
        writePreferences(loopbackEndpoint());

        const HostRun run = runHost(input, closeInput);
        verifyReply(run, error(QStringLiteral("invalid_request")));
        QCOMPARE(m_server->requests().size(), 0);
    }

    // Another extension's origin starts the host, not the application, and is refused at once
    // with the pipe still open; the engine is never asked.
    void aForeignOriginIsRefused()
    {
        writePreferences(loopbackEndpoint());
        const HostRun run = runHost(frame(requestJSON({QStringLiteral("Hello")})), false,
                                    {QStringLiteral("chrome-extension://abcdefghijklmnopabcdefghijklmnop/")});
        verifyReply(run, error(QStringLiteral("invalid_request")));
        QCOMPARE(m_server->requests().size(), 0);
    }

    // The edges that are still inside the limits reach the engine, started either way a browser
    // may start the host.
    void requestsAtTheLimitsAreTranslated_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("blocks");

        const QStringList one{QStringLiteral("Good morning, how are you today?")};
        // Extra keys are ignored; this one pads the text to the largest length accepted.
        QJsonObject padded{{QStringLiteral("blocks"), QJsonArray::fromStringList(one)},
                           {QStringLiteral("pad"), QString()}};
        const qsizetype padding = 64000 - QJsonDocument(padded).toJson(QJsonDocument::Compact).size();
        padded.insert(QStringLiteral("pad"), QString(padding, QLatin1Char('p')));
        const QByteArray largest = QJsonDocument(padded).toJson(QJsonDocument::Compact);
        QCOMPARE(largest.size(), 64000);

        const QStringList fourFull{blockWithEmoji(1500), QString(1500, QLatin1Char('b')),
                                   QString(1500, QLatin1Char('c')), QString(1500, QLatin1Char('d'))};
        for (const auto& [name, arguments] :
             {std::pair{"flag", QStringList{hostFlag}},
              std::pair{"origin", QStringList{AppIdentity::browserExtensionOrigin}}}) {
            QTest::addRow("%s: 64000 bytes with an extra key", name) << arguments << largest << one;
            QTest::addRow("%s: 24 blocks", name) << arguments << requestJSON(sentences(24)) << sentences(24);
            QTest::addRow("%s: four blocks of 1500 units", name) << arguments << requestJSON(fourFull) << fourFull;
        }
    }
    void requestsAtTheLimitsAreTranslated()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, blocks);
        writePreferences(loopbackEndpoint());
        QFile file(AppPaths::userDefaultsFile(UserDefaults::standardDomain()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray preferences = file.readAll();
        file.close();
        echoTranslations();

        const HostRun run = runHost(frame(body), false, arguments);
        verifyReply(run, success(taggedAll(blocks), QStringLiteral("zh-Hans")));
        QVERIFY(!m_server->requests().isEmpty());
        // Keyless: no credential goes out.
        QCOMPARE(m_server->requests().constFirst().header("Authorization"), QByteArray("Bearer "));
        // The host reads the preferences and leaves the file as it was.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), preferences);
    }

    // Text already in the target language comes back as it is, with the real language detector
    // and without any engine configured.
    void textInTheTargetLanguageComesBackUnchanged_data()
    {
        QTest::addColumn<QString>("storedTarget");
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("en");
        QTest::newRow("unknown code means English") << QStringLiteral("xx-Nowhere") << QStringLiteral("en");
    }
    void textInTheTargetLanguageComesBackUnchanged()
    {
        QFETCH(QString, storedTarget);
        QFETCH(QString, language);
        writePreferences({{QStringLiteral("velto.engineMode"), QStringLiteral("customBYOK")},
                          {QStringLiteral("qx.openAIBaseURL"), QString()},
                          {QStringLiteral("qx.targetLanguage"), storedTarget}});
        const QStringList blocks{
            QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank."),
            QStringLiteral("Reading a good book on a rainy afternoon is one of life's simple pleasures.")};

        verifyReply(runHost(frame(requestJSON(blocks))), success(blocks, language));
    }

    void engineRefusalsAndFailures()
    {
        const QByteArray request = frame(requestJSON(sentences(2)));

        // No endpoint of the user's own.
        writePreferences({{QStringLiteral("velto.engineMode"), QStringLiteral("customBYOK")},
                          {QStringLiteral("qx.openAIBaseURL"), QString()},
                          {QStringLiteral("qx.targetLanguage"), QStringLiteral("zh-Hans")}});
        verifyReply(runHost(request), error(QStringLiteral("configure_model")));

        // The engine fails; what the endpoint said stays out of the reply.
        writePreferences(loopbackEndpoint());
        m_server->setHandler([](const LoopbackServer::Request&) {
            return Response::text(500, "model exploded: internal detail");
        });
        const HostRun failed = runHost(request);
        verifyReply(failed, error(QStringLiteral("translation_failed")));
        QVERIFY(!m_server->requests().isEmpty());

        // A reply that is not what a chat endpoint sends.
        m_server->setHandler([](const LoopbackServer::Request&) {
            return Response::text(200, "<html>gateway login</html>", "text/html");
        });
        verifyReply(runHost(request), error(QStringLiteral("translation_failed")));
    }

    // A reply of 1 MiB is the largest written; one byte more and nothing is written at all.
    void replySizeCap_data()
    {
        QTest::addColumn<int>("excess");
        QTest::newRow("exactly 1048576 bytes") << 0;
        QTest::newRow("1048577 bytes") << 1;
    }
    void replySizeCap()
    {
        QFETCH(int, excess);
        writePreferences(loopbackEndpoint());
        const qsizetype overhead = QByteArray(R"({"language":"zh-Hans","translations":[""]})").size();
        const qsizetype translationLength = 1048576 - overhead + excess;
        m_server->setHandler([translationLength](const LoopbackServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(
                request, [translationLength](const QString&) { return QString(translationLength, QLatin1Char('x')); });
        });

        const HostRun run = runHost(frame(requestJSON(sentences(1))));
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        if (excess > 0) {
            QCOMPARE(run.output.size(), 0);
        } else {
            QCOMPARE(run.output.size(), 4 + 1048576);
            verifyReply(run, success({QString(translationLength, QLatin1Char('x'))}, QStringLiteral("zh-Hans")));
        }
    }

    // The user's key goes to the endpoint and nowhere else: not to the browser, not to the log.
    void theKeyReachesOnlyTheEndpoint()
    {
        const QString key = QStringLiteral("sk-host-test-4f1d9c2b7e");
        QVERIFY(KeyringStore::shared().set(key, openAIKeyItem));
        writePreferences(loopbackEndpoint());
        echoTranslations();

        const HostRun run = runHost(frame(requestJSON(sentences(2))));
        verifyReply(run, success(taggedAll(sentences(2)), QStringLiteral("zh-Hans")));
        QVERIFY(!m_server->requests().isEmpty());
        QCOMPARE(m_server->requests().constFirst().header("Authorization"), "Bearer " + key.toUtf8());
        QVERIFY(!run.output.contains(key.toUtf8()));
        QVERIFY(!run.errors.contains(key.toUtf8()));
    }

    // Without a reachable keyring the key reads as absent, at once: an endpoint that needs one is
    // not configured, and a keyless local one still serves.
    void unreachableKeyringReadsAsNoKey()
    {
        QVERIFY(KeyringStore::shared().set(QStringLiteral("sk-unreachable"), openAIKeyItem));
        QProcessEnvironment environment = hostEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + m_root.filePath(QStringLiteral("no-bus")));
        const QByteArray request = frame(requestJSON(sentences(2)));

        QVariantMap remote = loopbackEndpoint();
        remote.insert(QStringLiteral("qx.openAIBaseURL"), QStringLiteral("https://models.example.com/v1"));
        writePreferences(remote);
        verifyReply(runHost(request, false, {hostFlag}, environment), error(QStringLiteral("configure_model")));

        writePreferences(loopbackEndpoint());
        echoTranslations();
        verifyReply(runHost(request, false, {hostFlag}, environment),
                    success(taggedAll(sentences(2)), QStringLiteral("zh-Hans")));
        QCOMPARE(m_server->requests().constFirst().header("Authorization"), QByteArray("Bearer "));
    }

    // The engine's code is a module beside the executable, loaded only for a request that needs
    // it: without the module, text already in the target language is still answered, and a
    // request for the engine gets "translation_failed" and a line naming the module.
    void withoutTheEngineModule()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString program = folder.filePath(QStringLiteral("veltora-pro"));
        QVERIFY(QFile::copy(QStringLiteral(VELTORA_PRO_EXECUTABLE), program));
        writePreferences(loopbackEndpoint(QStringLiteral("en")));
        const QStringList english{QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank.")};
        verifyReply(runHost(frame(requestJSON(english)), false, {hostFlag}, {}, program),
                    success(english, QStringLiteral("en")));

        writePreferences(loopbackEndpoint());
        echoTranslations();
        const HostRun run = runHost(frame(requestJSON(sentences(2))), false, {hostFlag}, {}, program);
        verifyReply(run, error(QStringLiteral("translation_failed")));
        QVERIFY2(run.errors.contains("veltora-hostengine.so"), run.errors.constData());
        QCOMPARE(m_server->requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBrowserExtensionHost)
#include "tst_BrowserExtensionHost.moc"
