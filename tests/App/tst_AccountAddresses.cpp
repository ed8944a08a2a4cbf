/*
 * Checks how the app works out its gateway and portal addresses from the command line, the
 * environment, a user's override and the build settings, and what the account store does with
 * them. init() runs before each test function and each data row: it resets the preferences, puts
 * fixed build settings in force and unsets both environment variables, so a row starts from known
 * sources. The table-driven tests then set their inputs and compare the results. The others follow
 * an override into storage, a token out of the keychain, the portal pages, and a request that must
 * stop at a 302.
 */
#include "App/Account/AccountSessionStore.h"
#include "App/Account/CloudGatewayConfig.h"
#include "App/BuildInfo.h"
#include "Util/UserDefaults.h"

#include "support/PreferencesSandbox.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using OptString = std::optional<QString>;
Q_DECLARE_METATYPE(OptString)

namespace {

// The build settings these tests run with, in place of the product's own.
const QString gatewaySetting = QStringLiteral("https://gateway.build.test/v1/");
const QString portalSetting = QStringLiteral("https://account.build.test");

// Loops so that several slashes go too: "a//" becomes "a/" and then "a". Text made of slashes
// alone ends up empty, where endsWith() is false and the loop stops.
QString withoutTrailingSlashes(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

// std::nullopt removes the variable, whereas an empty string sets it to an empty value. The two
// are different inputs for the address lookup.
void setEnvironment(const char* name, const OptString& value)
{
    if (value)
        qputenv(name, value->toUtf8());
    else
        qunsetenv(name);
}

} // namespace

// m_bundle holds the build override as a member, so it stays in force after init() has returned
// and while the test function runs.
class TestAccountAddresses : public QObject {
    Q_OBJECT

    std::unique_ptr<BuildInfo::Override> m_bundle;

private Q_SLOTS:
    void init()
    {
        PreferencesSandbox::reset();
        // The assignment below builds the new override before it destroys the old one, because
        // make_unique runs first. Ending the old one here keeps the two from overlapping.
        m_bundle.reset(); // overrides end in the reverse order of their start
        BuildInfo bundle = BuildInfo::builtIn();
        bundle.accountPortalURL = portalSetting;
        bundle.cloudGatewayURL = gatewaySetting;
        m_bundle = std::make_unique<BuildInfo::Override>(bundle);
        setEnvironment("VELTORA_ACCOUNT_PORTAL_URL", std::nullopt);
        setEnvironment("VELTORA_CLOUD_GATEWAY_URL", std::nullopt);
    }

    void configuredAddress_data()
    {
        QTest::addColumn<OptString>("environment");
        QTest::addColumn<bool>("regression");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        const QString setting = QStringLiteral("https://gw.example.test/v1");
        QTest::newRow("environment first, trimmed")
            << OptString(" https://env.example.test/v1/ \n") << false << setting << "https://env.example.test/v1";
        QTest::newRow("blank environment ignored") << OptString(" \t") << false << setting << setting;
        QTest::newRow("empty environment ignored") << OptString("") << false << setting << setting;
        QTest::newRow("setting with slashes") << OptString() << false << QString("https://gw.example.test//") << "https://gw.example.test";
        QTest::newRow("no setting") << OptString() << false << QString(" ") << "";
        // The setting is the same valid address as in the rows above, yet the result is empty.
        // With the variable set, as in the next row, regression mode still yields an address.
        QTest::newRow("regression never reads the setting") << OptString() << true << setting << "";
        QTest::newRow("regression still reads the environment")
            << OptString("http://127.0.0.1:8080/v1") << true << setting << "http://127.0.0.1:8080/v1";
    }

    void configuredAddress()
    {
        QFETCH(OptString, environment);
        QFETCH(bool, regression);
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        QCOMPARE(CloudGatewayConfig::configuredAddress({environment, regression, setting}), expected);
    }

    void trustedPortal_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<OptString>("expected");
        QTest::newRow("plain https") << "https://account.example.test" << OptString("https://account.example.test");
        QTest::newRow("trailing slashes") << "https://account.example.test//" << OptString("https://account.example.test");
        QTest::newRow("with a path") << "https://example.test/portal/" << OptString("https://example.test/portal");
        // Schemes ignore case in URLs in general, but this check expects the lower-case spelling
        // and refuses the capitals.
        QTest::newRow("scheme in capitals") << "HTTPS://account.example.test" << OptString();
        QTest::newRow("plain http") << "http://account.example.test" << OptString();
        QTest::newRow("user information") << "https://me:pw@account.example.test" << OptString();
        QTest::newRow("a query") << "https://account.example.test/?next=x" << OptString();
        QTest::newRow("a fragment") << "https://account.example.test/#top" << OptString();
        QTest::newRow("no host") << "https:///portal" << OptString();
        // A blank in front is not repaired here, unlike in configuredAddress(), which trims its
        // input.
        QTest::newRow("leading blank") << " https://account.example.test" << OptString();
        QTest::newRow("empty") << "" << OptString();
    }

    void trustedPortal()
    {
        QFETCH(QString, setting);
        QFETCH(OptString, expected);
        // The leading :: is needed, because inside the class the plain name finds this test slot
        // and not the free function.
        QCOMPARE(::trustedPortal(setting), expected);
    }

    // The trusted portal and the configured addresses come from the build information in force.
    void buildInformationDecides()
    {
        QCOMPARE(::trustedPortal(), OptString(portalSetting));
        QCOMPARE(CloudGatewayConfig::configuredBaseURL(), QStringLiteral("https://gateway.build.test/v1"));
        {
            BuildInfo other = BuildInfo::current();
            other.accountPortalURL = QStringLiteral("http://account.build.test");
            BuildInfo::Override scoped(other);
            // Plain http makes the portal untrusted, while the configured address still reports
            // it. Being configured and being trusted are separate answers.
            QCOMPARE(::trustedPortal(), std::nullopt);
            QCOMPARE(CloudGatewayConfig::configuredAccountPortalURL(), QStringLiteral("http://account.build.test"));
        }
        QCOMPARE(::trustedPortal(), OptString(portalSetting));
        QCOMPARE(BuildInfo::builtIn().bundlePath, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    }

    void addressPrecedence_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("override");
        QTest::addColumn<OptString>("gatewayEnvironment");
        QTest::addColumn<OptString>("portalEnvironment");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("portal");
        QTest::addColumn<bool>("passwordSignIn");

        const QStringList normal{QStringLiteral("veltora-pro")};
        const QStringList regression{QStringLiteral("veltora-pro"), QStringLiteral("--regression")};
        const QString gateway = withoutTrailingSlashes(gatewaySetting);
        const QString portal = withoutTrailingSlashes(portalSetting);
        QTest::newRow("build settings") << normal << "" << OptString() << OptString() << gateway << portal << true;
        // Password sign-in is expected in the rows where both addresses are the build's own. Here
        // they come from the environment, so it is off.
        QTest::newRow("environment over build settings")
            << normal << "" << OptString("https://gw.env.test/v1") << OptString("https://account.env.test/")
            << "https://gw.env.test/v1" << "https://account.env.test" << false;
        QTest::newRow("override over everything, portal beside it")
            << normal << " https://gw.mine.test/V1/ \n" << OptString("https://gw.env.test/v1")
            << OptString("https://account.env.test") << "https://gw.mine.test/V1" << "https://gw.mine.test" << false;
        QTest::newRow("blank override") << normal << " \n " << OptString() << OptString() << gateway << portal << true;
        QTest::newRow("regression without environment") << regression << "" << OptString() << OptString() << ""
                                                        << "" << false;
        QTest::newRow("regression with only a gateway")
            << regression << "" << OptString("http://127.0.0.1:9000/v1") << OptString() << "http://127.0.0.1:9000/v1"
            << "http://127.0.0.1:9000" << false;
    }

    void addressPrecedence()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, override);
        QFETCH(OptString, gatewayEnvironment);
        QFETCH(OptString, portalEnvironment);
        QFETCH(QString, gateway);
        QFETCH(QString, portal);
        QFETCH(bool, passwordSignIn);
        // The arguments and both variables are set before the store is fetched, so they count
        // whether it reads them when created or when asked.
        CommandLine::setArguments(arguments);
        setEnvironment("VELTORA_CLOUD_GATEWAY_URL", gatewayEnvironment);
        setEnvironment("VELTORA_ACCOUNT_PORTAL_URL", portalEnvironment);
        AccountSessionStore& account = AccountSessionStore::shared();
        account.setCustomGatewayOverrideURL(override);

        QCOMPARE(account.effectiveGatewayBaseURL(), gateway);
        QCOMPARE(account.effectivePortalBaseURL(), portal);
        QCOMPARE(account.nativePasswordSignInAvailable(), passwordSignIn);
        // The managed cloud talks to the same gateway.
        QCOMPARE(AppSettings::shared().providerConfig().openAIBaseURL, gateway);
    }

    void overrideIsKeptTrimmedAndSurvivesARestart()
    {
        AccountSessionStore& account = AccountSessionStore::shared();
        QSignalSpy changed(&account, &AccountSessionStore::customGatewayOverrideURLChanged);
        account.setCustomGatewayOverrideURL(QStringLiteral("  https://gw.mine.test/v1\n"));
        // The property returns the text as it was typed, blanks included; the trimmed form is what
        // gets stored.
        QCOMPARE(account.customGatewayOverrideURL(), QStringLiteral("  https://gw.mine.test/v1\n"));
        QCOMPARE(UserDefaults::standard().stringValue(AccountSessionStore::gatewayOverrideKey),
                 QStringLiteral("https://gw.mine.test/v1"));
        QCOMPARE(changed.count(), 1);

        // Dropping the instance plays the part of a restart. The next shared() has to take the
        // override from storage, so the blanks are gone. The store is fetched anew here instead of
        // through the reference taken before the reset.
        AccountSessionStore::resetForTesting();
        QCOMPARE(AccountSessionStore::shared().customGatewayOverrideURL(), QStringLiteral("https://gw.mine.test/v1"));
        // A blank override removes the key instead of storing an empty text.
        AccountSessionStore::shared().setCustomGatewayOverrideURL(QStringLiteral(" \t"));
        QVERIFY(!UserDefaults::standard().hasStoredValue(AccountSessionStore::gatewayOverrideKey));
    }

    void accessTokenComesFromTheKeychain()
    {
        auto keychain = PreferencesSandbox::reset();
        AccountSessionStore& account = AccountSessionStore::shared();
        // A missing item and a locked keychain both read as an empty token. The item is added
        // after the store was fetched, and locking shows at once, so the token has to be read at
        // each call and not kept.
        QCOMPARE(account.accessToken(), QString());
        PreferencesSandbox::setKeychainItem(*keychain, AccountSessionStore::accessTokenKey, QStringLiteral("tok-1"));
        QCOMPARE(account.accessToken(), QStringLiteral("tok-1"));
        keychain->setLocked(true);
        QCOMPARE(account.accessToken(), QString());
    }

    void portalPages()
    {
        UserDefaults::standard().setValue(QStringLiteral("velto.interfaceLanguage"), QStringLiteral("zh-Hant"));
        AccountSessionStore& account = AccountSessionStore::shared();
        account.setCustomGatewayOverrideURL(QStringLiteral("https://gw.mine.test/v1"));
        QCOMPARE(account.accountPortalURL(), QUrl(QStringLiteral("https://gw.mine.test/account?lang=zh-Hant")));
        QCOMPARE(account.passwordResetURL(),
                 QUrl(QStringLiteral("https://gw.mine.test/reset-password?from=mac&lang=zh-Hant")));

        // In regression mode, with an empty override and both variables unset by init(), there is
        // no portal address. The pages are then std::nullopt rather than links without a host.
        CommandLine::setArguments({QStringLiteral("veltora-pro"), QStringLiteral("--regression")});
        account.setCustomGatewayOverrideURL(QString());
        QCOMPARE(account.accountPortalURL(), std::nullopt);
        QCOMPARE(account.passwordResetURL(), std::nullopt);
    }

    void requestsWithoutRedirectsStopAtTheRedirect()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        int requests = 0;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            // One signal may stand for several connections, so the loop takes them until none is
            // left. The socket is captured by value because the loop variable is gone when
            // readyRead arrives.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    // Content-Length: 0 tells the client that the reply is complete although the
                    // connection stays open. A followed redirect would come back as another
                    // request and raise the count to 2.
                    socket->write("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n");
                });
            }
        });
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/api/account/me").arg(server.serverPort())));
        NoPortalRedirects::shared().apply(request);
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        QCOMPARE(requests, 1);
    }
};

QTEST_GUILESS_MAIN(TestAccountAddresses)
#include "tst_AccountAddresses.moc"
