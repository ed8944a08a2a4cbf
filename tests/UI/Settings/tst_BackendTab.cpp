// The Translation Backend tab offscreen over temporary preferences and an account store of its
// own: the test gate as the user types, the capability card following the stored endpoint, the
// managed cloud's banners, switching to the custom model, a capability test against the loopback
// chat endpoint, a failing one, and renders in both appearances.
#include "App/AppSettings.h"
#include "App/BuildInfo.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/BackendTab.h"
#include "UI/Settings/CapabilityBadge.h"
#include "UI/Settings/EngineDrafts.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include "../../App/Account/AccountStoreRig.h"
#include "SettingsFixture.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

namespace Chat = ChatCompletionFixtures;

namespace {

const QString gateway = QStringLiteral("https://gateway.localhost/v1");

// Replaces a field's text as typing does.
void type(QLineEdit* field, const QString& text)
{
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
    QCOMPARE(field->text(), text);
}

LLMCapabilityReport reportFor(const QString& baseURL, const QString& model)
{
    LLMCapabilityReport report;
    report.baseURL = baseURL;
    report.model = model;
    report.testedAt = ReferenceDate::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(9, 30), Qt::UTC));
    report.text = LLMCapabilityState::supported;
    report.vision = LLMCapabilityState::unsupported;
    report.details.insert(QStringLiteral("vision"), QStringLiteral("no images here"));
    return report;
}

// Which of the probe's four requests a body is.
bool isTextRequest(const QJsonObject& body)
{
    return !body.contains(QLatin1String("response_format")) && !body.contains(QLatin1String("thinking"))
           && !body.value(QLatin1String("messages")).toArray().first().toObject().value(QLatin1String("content")).isArray();
}

} // namespace

class tst_BackendTab : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStoreRig> m_rig;
    std::shared_ptr<ManualUiClock> m_clock;
    std::unique_ptr<BuildInfo::Override> m_bundle;

    AppSettings& settings() { return AppSettings::shared(); }

    std::unique_ptr<BackendTab> tab()
    {
        auto t = std::make_unique<BackendTab>(settings(), *m_rig->store, m_clock);
        t->resize(760, 1100);
        t->show();
        SettingsFixture::settle();
        return t;
    }

    void customMode(const QString& baseURL, const QString& model, const QString& key = QString())
    {
        settings().setEngineMode(EngineMode::customBYOK);
        settings().setOpenAIBaseURL(baseURL);
        settings().setOpenAIModel(model);
        settings().setOpenAIKey(key);
    }

private Q_SLOTS:
    void init()
    {
        SettingsFixture::reset();
        m_rig = std::make_unique<AccountStoreRig>();
        m_rig->open();
        m_bundle = std::make_unique<BuildInfo::Override>([] {
            BuildInfo info = BuildInfo::builtIn();
            info.accountPortalURL.clear();
            info.cloudGatewayURL.clear();
            return info;
        }());
        m_clock = std::make_shared<ManualUiClock>();
        Localization::setCurrentLanguage(QStringLiteral("en"));
    }
    void cleanup()
    {
        m_bundle.reset();
        m_rig.reset();
    }

    void testGate_data()
    {
        QTest::addColumn<QString>("baseURL");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("localhost, any port and path") << "http://localhost:11434/v1" << "" << "qwen" << true;
        QTest::newRow("127.0.0.1 in spaces") << " http://127.0.0.1:8080/any/path " << "" << "qwen" << true;
        QTest::newRow("[::1]") << "http://[::1]:8080/v1" << "" << "qwen" << true;
        QTest::newRow("local network needs a key") << "http://192.168.1.5:8080/v1" << "" << "qwen" << false;
        QTest::newRow("local network with a key") << "http://192.168.1.5:8080/v1" << "sk-1" << "qwen" << true;
        QTest::newRow("a key of spaces is none") << "https://api.example.invalid/v1" << "   " << "qwen" << false;
        QTest::newRow("no scheme: no host") << "host:8080/v1" << "sk-1" << "qwen" << false;
        QTest::newRow("a model of spaces") << "http://localhost:11434/v1" << "sk-1" << "   " << false;
    }

    void testGate()
    {
        QFETCH(QString, baseURL);
        QFETCH(QString, key);
        QFETCH(QString, model);
        QFETCH(bool, allowed);
        customMode(QStringLiteral("https://api.openai.com/v1"), QStringLiteral("gpt-4o-mini"), QStringLiteral("sk-x"));
        auto t = tab();
        type(t->baseURLField(), baseURL);
        type(t->modelField(), model);
        type(t->keyField(), key);
        QCOMPARE(t->llmTestAllowed(), allowed);
        QCOMPARE(t->testButton()->isEnabled(), allowed);
    }

    // The key still goes to a plain http:// address, but the user reads so beside it.
    void clearKeyNote_data()
    {
        QTest::addColumn<QString>("baseURL");
        QTest::addColumn<bool>("shown");
        QTest::newRow("https") << "https://api.openai.com/v1" << false;
        QTest::newRow("http to another machine") << "http://gateway.example.com/v1" << true;
        QTest::newRow("http to a LAN address") << "http://192.168.1.20:8080/v1" << true;
        QTest::newRow("http to localhost") << "http://localhost:11434/v1" << false;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:1234/v1" << false;
        QTest::newRow("http to ::1") << "http://[::1]:1234/v1" << false;
        QTest::newRow("HTTP in capitals") << "HTTP://Gateway.Example.com/v1" << true;
    }

    void clearKeyNote()
    {
        QFETCH(QString, baseURL);
        QFETCH(bool, shown);
        customMode(QStringLiteral("https://api.openai.com/v1"), QStringLiteral("gpt-4o-mini"), QStringLiteral("sk-x"));
        auto t = tab();
        QVERIFY(t->clearKeyNote());
        QVERIFY(!t->clearKeyNote()->isVisible());
        type(t->baseURLField(), baseURL);
        QCOMPARE(t->clearKeyNote()->isVisible(), shown);
        QVERIFY(t->clearKeyNote()->text().contains(QLatin1String("the key is sent unencrypted")));
    }

    void cardFollowsTheStoredEndpoint()
    {
        const QString base = QStringLiteral("http://localhost:11434/v1");
        customMode(base, QStringLiteral("qwen"));
        settings().setLlmCapabilityReport(reportFor(base, QStringLiteral("qwen")));
        auto t = tab();
        QVERIFY(t->cardStamp()->text() != QStringLiteral("To be tested"));
        QList<CapabilityBadge*> badges = t->shownBadges();
        QCOMPARE(badges.size(), 4);
        QCOMPARE(badges[0]->stateSymbol(), QStringLiteral("checkmark.circle.fill"));
        QCOMPARE(badges[0]->help(), QStringLiteral("Actual test support"));
        QCOMPARE(badges[1]->stateSymbol(), QStringLiteral("xmark.circle.fill"));
        QCOMPARE(badges[1]->help(), QStringLiteral("no images here"));

        // Another model: once the draft reaches the store the card has nothing to show.
        type(t->modelField(), QStringLiteral("qwen2"));
        m_clock->advance(EngineDrafts::debounceMs);
        QCOMPARE(settings().openAIModel(), QStringLiteral("qwen2"));
        QCOMPARE(t->cardStamp()->text(), QStringLiteral("To be tested"));
        badges = t->shownBadges();
        QCOMPARE(badges.size(), 4);
        for (CapabilityBadge* badge : badges) {
            QCOMPARE(badge->stateSymbol(), QStringLiteral("minus.circle"));
            QCOMPARE(badge->help(), QStringLiteral("Not tested yet"));
        }

        // The tested model again brings its report back.
        type(t->modelField(), QStringLiteral("qwen"));
        m_clock->advance(EngineDrafts::debounceMs);
        QVERIFY(t->cardStamp()->text() != QStringLiteral("To be tested"));
        QCOMPARE(t->shownBadges().first()->stateSymbol(), QStringLiteral("checkmark.circle.fill"));
    }

    void cloudBanners_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::addColumn<bool>("token");
        QTest::addColumn<bool>("withGateway");
        QTest::addColumn<QString>("banner");
        QTest::newRow("signed in with a gateway") << true << true << true << QString();
        QTest::newRow("signed in, no gateway")
            << true << true << false
            << "Cloud gateway URL is not configured in this build yet. You can switch to Custom Model (BYOK) anytime, "
               "or enter a staging gateway URL in Settings → Account.";
        QTest::newRow("signed out with a gateway")
            << false << false << true
            << "Sign in under Settings → Account to activate Veltora Cloud, or switch to Custom Model (BYOK).";
        QTest::newRow("a profile without a token is signed out")
            << true << false << true
            << "Sign in under Settings → Account to activate Veltora Cloud, or switch to Custom Model (BYOK).";
    }

    void cloudBanners()
    {
        QFETCH(bool, profile);
        QFETCH(bool, token);
        QFETCH(bool, withGateway);
        QFETCH(QString, banner);
        settings().setEngineMode(EngineMode::managedCloud);
        if (token)
            m_rig->storeToken(QStringLiteral("tok-1"));
        if (profile)
            m_rig->store->setProfile(AccountStoreRig::sampleProfile());
        if (withGateway)
            m_rig->store->setCustomGatewayOverrideURL(gateway);
        auto t = tab();
        QVERIFY(t->cloudSection());
        QVERIFY(!t->customSection());
        // The account line shows for any profile, with or without a token.
        QCOMPARE(t->accountLine() != nullptr, profile);
        if (profile)
            QCOMPARE(t->accountLine()->text(), QStringLiteral("ada@example.invalid · ") + SubscriptionPlan(SubscriptionPlan::managedCloud).displayName());
        QCOMPARE(t->cloudBanner() ? t->cloudBanner()->message() : QString(), banner);
        QCOMPARE(t->switchToCustomButton() != nullptr, !banner.isEmpty());
    }

    void byokButtonShowsTheCustomSection()
    {
        settings().setEngineMode(EngineMode::managedCloud);
        auto t = tab();
        QVERIFY(t->switchToCustomButton());
        QTest::mouseClick(t->switchToCustomButton(), Qt::LeftButton);
        SettingsFixture::settle();
        QCOMPARE(settings().engineMode(), EngineMode::customBYOK);
        QCOMPARE(UserDefaults::standard().stringValue(QStringLiteral("velto.engineMode")), QStringLiteral("customBYOK"));
        QVERIFY(t->customSection());
        QVERIFY(t->customSection()->isVisible());
        QVERIFY(!t->cloudSection());
        QCOMPARE(t->engineModeControl()->selection().toString(), QStringLiteral("customBYOK"));
    }

    void testAgainstTheLoopbackEndpoint()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        // Text and structured output work; the model sees no image and keeps thinking.
        server.setHandler([](const LoopbackHttpServer::Request& request) {
            const QJsonObject body = request.json();
            if (body.contains(QLatin1String("response_format")))
                return LoopbackHttpServer::Response::json(Chat::reply(QStringLiteral("{\"status\": \"STRUCTURED_OK\"}")));
            if (isTextRequest(body))
                return LoopbackHttpServer::Response::json(Chat::reply(QStringLiteral("OK")));
            return LoopbackHttpServer::Response::json(QJsonObject{{"error", QJsonObject{{"message", "unsupported"}}}}, 400);
        });
        const QString base = server.url(QStringLiteral("/v1")).toString();
        customMode(QStringLiteral("https://api.openai.com/v1"), QStringLiteral("gpt-4o-mini"));
        auto t = tab();
        // Typed with spaces: stored so, sent trimmed, and the card still matches.
        type(t->baseURLField(), QStringLiteral(" ") + base + QStringLiteral(" "));
        type(t->modelField(), QStringLiteral("loop-model"));
        QVERIFY(t->testButton()->isEnabled());
        QTest::mouseClick(t->testButton(), Qt::LeftButton);
        QVERIFY(t->testing());
        QVERIFY(!t->testButton()->isEnabled());
        QCOMPARE(t->testButton()->text(), QStringLiteral("Testing text, visual and interface capabilities..."));
        QCOMPARE(settings().openAIBaseURL(), QStringLiteral(" ") + base + QStringLiteral(" "));
        QTRY_VERIFY_WITH_TIMEOUT(!t->testing(), 20000);
        QCOMPARE(t->llmStatus(), QStringLiteral("The connection is normal · 2/4 capabilities confirmed"));
        QVERIFY(!t->llmFailed());
        QCOMPARE(t->testStatus()->text(), *t->llmStatus());
        const std::optional<LLMCapabilityReport> stored = settings().llmCapabilityReport();
        QVERIFY(stored);
        QCOMPARE(stored->model, QStringLiteral("loop-model"));
        QCOMPARE(stored->text, LLMCapabilityState::supported);
        QCOMPARE(stored->structuredOutput, LLMCapabilityState::supported);
        QVERIFY(UserDefaults::standard().hasStoredValue(QStringLiteral("qx.llmCapabilities")));
        QVERIFY(t->cardStamp()->text() != QStringLiteral("To be tested"));
        for (const LoopbackHttpServer::Request& request : server.requests())
            QCOMPARE(request.path(), QStringLiteral("/v1/chat/completions"));
        SettingsFixture::renderBoth(t.get(), QStringLiteral("backend-tab-custom"));
    }

    void aFailingTestKeepsTheOldReport()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::Response::json(Chat::reply(QStringLiteral("nope")));
        });
        const QString base = server.url(QStringLiteral("/v1")).toString();
        customMode(base, QStringLiteral("loop-model"));
        const LLMCapabilityReport old = reportFor(base, QStringLiteral("loop-model"));
        settings().setLlmCapabilityReport(old);
        auto t = tab();
        QVERIFY(t->testButton()->isEnabled());
        QTest::mouseClick(t->testButton(), Qt::LeftButton);
        QVERIFY(t->testing());
        QTRY_VERIFY_WITH_TIMEOUT(!t->testing(), 20000);
        QVERIFY(t->llmFailed());
        // The engine's own description of the failure.
        QVERIFY(t->llmStatus().value_or(QString()).endsWith(
            QStringLiteral("The model is connected, but the underlying text instructions are not completed. Return: nope")));
        QCOMPARE(t->testStatus()->text(), *t->llmStatus());
        QCOMPARE(t->testStatusColor().resolve(VeltoTheme::Appearance::Light),
                 VeltoTheme::warning().resolve(VeltoTheme::Appearance::Light));
        QCOMPARE(settings().llmCapabilityReport(), old);
        QCOMPARE(t->shownBadges().first()->stateSymbol(), QStringLiteral("checkmark.circle.fill"));
        QVERIFY(t->testButton()->isEnabled());
    }

    void aRefusedKeyShowsItsReasonUnderTheKeyRow()
    {
        customMode(QStringLiteral("https://api.openai.com/v1"), QStringLiteral("gpt-4o-mini"));
        auto t = tab();
        QVERIFY(!t->keyFailureBanner());
        m_rig->secrets->memory.setLocked(true);
        type(t->keyField(), QStringLiteral("sk-new"));
        QTest::keyClick(t->keyField(), Qt::Key_Return);
        SettingsFixture::settle();
        QVERIFY(t->keyFailureBanner());
        QVERIFY(t->keyFailureBanner()->message().contains(QStringLiteral("locked")));
        QCOMPARE(settings().openAIKey(), QString());
        SettingsFixture::renderBoth(t.get(), QStringLiteral("backend-tab-key-refused"));
        m_rig->secrets->memory.setLocked(false);
        QTest::keyClick(t->keyField(), Qt::Key_Return);
        SettingsFixture::settle();
        QVERIFY(!t->keyFailureBanner());
        QCOMPARE(settings().openAIKey(), QStringLiteral("sk-new"));
    }

    void leavingFlushes()
    {
        customMode(QStringLiteral("https://api.openai.com/v1"), QStringLiteral("gpt-4o-mini"));
        auto t = tab();
        type(t->modelField(), QStringLiteral("typed-then-left"));
        QCOMPARE(settings().openAIModel(), QStringLiteral("gpt-4o-mini"));
        t->hide();
        QCOMPARE(settings().openAIModel(), QStringLiteral("typed-then-left"));
        QCOMPARE(m_clock->pendingCount(), 0);
    }

    void rendersTheCloudSection()
    {
        settings().setEngineMode(EngineMode::managedCloud);
        m_rig->store->setProfile(AccountStoreRig::sampleProfile());
        auto t = tab();
        QVERIFY(SettingsFixture::renderBoth(t.get(), QStringLiteral("backend-tab-cloud")));
    }
};

QTEST_MAIN(tst_BackendTab)
#include "tst_BackendTab.moc"
