// The whole path a page translation takes through the browser: an unpacked test extension with a
// key of its own, loaded into headless Chromium over the DevTools pipe, asks the native-messaging
// host by name; Chromium finds the host through a manifest for the test extension's origin, starts
// the built executable through a wrapper and hands the reply back to the extension.
#include "Capture/Web/BrowserExtensionConnection.h"
#include "Platform/Linux/CdpPage.h"
#include "Platform/Linux/LinuxBrowserBridge.h"
#include "Platform/Services.h"
#include "Util/UserDefaults.h"

#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using Platform::CdpPage;
using Platform::LinuxBrowserBridge;

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");

QString tagged(const QString& text)
{
    return QStringLiteral("译：") + text;
}

// An unpacked extension's identifier: the first 128 bits of the SHA-256 of its public key, each
// hexadecimal digit written as a letter from a to p.
QString extensionID(const QByteArray& publicKeyBase64)
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromBase64(publicKeyBase64), QCryptographicHash::Sha256).toHex().left(32);
    QString id;
    for (const char digit : digest)
        id.append(QLatin1Char(char('a' + QByteArray(1, digit).toInt(nullptr, 16))));
    return id;
}

bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

} // namespace

class TestBrowserExtensionRoundTrip : public QObject {
    Q_OBJECT

    std::shared_ptr<LinuxBrowserBridge> m_bridge;
    LoopbackHttpServer m_server;
    QTemporaryDir m_dir;
    QString m_extensionID;
    std::shared_ptr<CdpPage> m_page;

    // What the extension's sendNativeMessage gave: the reply, or the browser's error text.
    QJsonValue ask(const QJsonObject& message, QString* failure)
    {
        const QString expression = QStringLiteral("chrome.runtime.sendNativeMessage('%1', %2)")
                                       .arg(BrowserExtensionConnection::hostName,
                                            QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
        auto call = m_page->call(QStringLiteral("Runtime.evaluate"),
                                 QJsonObject{{QStringLiteral("expression"), expression},
                                             {QStringLiteral("awaitPromise"), true},
                                             {QStringLiteral("returnByValue"), true}});
        const QJsonObject result = TestSupport::awaitTask(call);
        if (result.contains(QLatin1String("exceptionDetails")))
            *failure = CdpPage::exceptionText(result.value(QLatin1String("exceptionDetails")).toObject());
        return result.value(QLatin1String("result")).toObject().value(QLatin1String("value"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.listen());
        m_server.setHandler([](const LoopbackServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, tagged);
        });
        // The host sees this process's XDG folders: Chromium passes its environment on.
        QVERIFY(UserDefaults::setPersistentDomain(
            {{QStringLiteral("velto.engineMode"), QStringLiteral("customBYOK")},
             {QStringLiteral("qx.openAIBaseURL"), m_server.url(QStringLiteral("/v1")).toString()},
             {QStringLiteral("qx.openAIModel"), QStringLiteral("test-model")},
             {QStringLiteral("qx.targetLanguage"), QStringLiteral("zh-Hans")}},
            UserDefaults::standardDomain()));

        // The extension is copied out of the source tree: the browser may write beside it.
        const QString extension = m_dir.filePath(QStringLiteral("extension"));
        QVERIFY(copyFolder(QStringLiteral(VELTORA_FIXTURES_DIR "/browser-extension"), extension));
        QFile manifestFile(extension + QStringLiteral("/manifest.json"));
        QVERIFY(manifestFile.open(QIODevice::ReadOnly));
        m_extensionID = extensionID(
            QJsonDocument::fromJson(manifestFile.readAll()).object().value(QLatin1String("key")).toString().toLatin1());

        // The browser starts the host with the caller's origin as argument 1; the test
        // extension's origin is not the product's, so a wrapper names the mode.
        const QString wrapper = m_dir.filePath(QStringLiteral("veltora-pro-host"));
        QFile script(wrapper);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec '" VELTORA_PRO_EXECUTABLE "' --browser-extension-host \"$@\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        // Chromium looks for host manifests in its user data folder.
        BrowserExtensionConnection::Manifest manifest = BrowserExtensionConnection::Manifest::forExecutable(wrapper);
        manifest.allowedOrigins = {QStringLiteral("chrome-extension://%1/").arg(m_extensionID)};
        const QString hosts = LinuxBrowserBridge::profileFolder(chromium) + QStringLiteral("/NativeMessagingHosts");
        QVERIFY(QDir().mkpath(hosts));
        QFile hostManifest(hosts + QLatin1Char('/') + BrowserExtensionConnection::hostName + QStringLiteral(".json"));
        QVERIFY(hostManifest.open(QIODevice::WriteOnly));
        hostManifest.write(manifest.toJson());
        hostManifest.close();

        m_bridge = std::make_shared<LinuxBrowserBridge>();
        Platform::Services::install<Platform::BrowserBridge>(m_bridge);
        Platform::BrowserBridge::LaunchOptions options;
        options.headless = true;
        // Extensions load over the DevTools pipe only with this switch.
        options.extraArguments = {QStringLiteral("--enable-unsafe-extension-debugging")};
        QCOMPARE(TestSupport::awaitTask(m_bridge->launch(chromium, options)),
                 Platform::BrowserBridge::LaunchResult::started);

        QPointer<Platform::CdpConnection> connection = m_bridge->connection(chromium);
        QVERIFY(connection);
        auto load = connection->call(QStringLiteral("Extensions.loadUnpacked"),
                                     QJsonObject{{QStringLiteral("path"), extension}});
        QCOMPARE(TestSupport::awaitTask(load).value(QLatin1String("id")).toString(), m_extensionID);
        auto open = CdpPage::open(connection, QStringLiteral("chrome-extension://%1/page.html").arg(m_extensionID));
        m_page = TestSupport::awaitTask(open);
    }

    void cleanupTestCase()
    {
        m_page.reset();
        if (m_bridge)
            TestSupport::awaitTask(m_bridge->stop(chromium));
        Platform::Services::clear();
    }

    void theExtensionGetsItsTranslations()
    {
        const QStringList blocks{QStringLiteral("The museum opens at nine in the morning."),
                                 QStringLiteral("Tickets can be bought at the entrance or online.")};
        QString failure;
        const QJsonValue reply = ask(QJsonObject{{QStringLiteral("blocks"), QJsonArray::fromStringList(blocks)},
                                                 {QStringLiteral("page"), QStringLiteral("https://example.org/")}},
                                     &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QJsonObject expected{
            {QStringLiteral("translations"), QJsonArray{tagged(blocks.at(0)), tagged(blocks.at(1))}},
            {QStringLiteral("language"), QStringLiteral("zh-Hans")}};
        QCOMPARE(reply.toObject(), expected);
        QVERIFY(!m_server.requests().isEmpty());
    }

    void aRefusedRequestReachesTheExtensionAsAReply()
    {
        QString failure;
        const QJsonValue reply = ask(QJsonObject{{QStringLiteral("blocks"), QJsonArray{}}}, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(reply.toObject(), (QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid_request")}}));
    }
};

QTEST_GUILESS_MAIN(TestBrowserExtensionRoundTrip)
#include "tst_BrowserExtensionRoundTrip.moc"
