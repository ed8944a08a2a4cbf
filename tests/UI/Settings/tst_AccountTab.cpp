// The Account tab offscreen over an account store of its own: the quota block's numbers and bar,
// the buttons a signed-in account gets with and without a portal, the sync problems and their
// ways out, the switches between the engines, and the two ways of signing in (the in-app sheet,
// or the browser through a recording URL handler).
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/BuildInfo.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/AccountTab.h"
#include "UI/Settings/SettingsActionLine.h"
#include "Util/Localization.h"

#include "../../App/Account/AccountStoreRig.h"
#include "SettingsFixture.h"
#include "support/LoopbackHttpServer.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(VeltoInlineBanner::Tone)

namespace {

const QString portal = QStringLiteral("https://portal.localhost");

AccountProfile profileWith(qint64 used, qint64 limit, std::optional<qint64> authoritative)
{
    AccountProfile profile = AccountStoreRig::sampleProfile();
    profile.quota.usedCharacters = used;
    profile.quota.monthlyLimitCharacters = limit;
    profile.quota.authoritativeRemainingCharacters = authoritative;
    return profile;
}

QStringList titles(const SettingsActionLine* line)
{
    QStringList out;
    if (line) {
        for (const QAbstractButton* button : line->buttons())
            out << button->text();
    }
    return out;
}

} // namespace

class tst_AccountTab : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStoreRig> m_rig;
    std::unique_ptr<BuildInfo::Override> m_bundle;
    QList<QUrl> m_opened;

    AppSettings& settings() { return AppSettings::shared(); }
    AppState& state() { return AppState::shared(); }

    // The build's portal: `trusted` makes it the password sign-in's portal too.
    void usePortal(const QString& address)
    {
        m_bundle.reset();
        BuildInfo info = BuildInfo::builtIn();
        info.accountPortalURL = address;
        info.cloudGatewayURL.clear();
        m_bundle = std::make_unique<BuildInfo::Override>(info);
    }

    std::unique_ptr<AccountTab> tab()
    {
        auto t = std::make_unique<AccountTab>(settings(), state(), *m_rig->store);
        t->resize(760, 800);
        t->show();
        SettingsFixture::settle();
        return t;
    }

    void signIn(const AccountProfile& profile)
    {
        m_rig->storeToken(QStringLiteral("tok-1"));
        m_rig->store->setProfile(profile);
    }

public Q_SLOTS:
    void open(const QUrl& url) { m_opened << url; }

private Q_SLOTS:
    void init()
    {
        SettingsFixture::reset();
        m_rig = std::make_unique<AccountStoreRig>();
        m_rig->open();
        usePortal(QString());
        m_opened.clear();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        state().setShowAccountSignIn(false);
        state().setSettingsTab(AppState::SettingsTab::account);
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    void cleanup()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        m_bundle.reset();
        m_rig.reset();
    }

    void quota_data()
    {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<std::optional<qint64>>("authoritative");
        QTest::addColumn<QString>("text"); // empty: no block
        QTest::addColumn<double>("bar");
        QTest::newRow("a quarter used") << qint64(250000) << qint64(1000000) << std::optional<qint64>()
                                        << "750,000 / 1,000,000 chars remaining" << 0.25;
        QTest::newRow("the service says none is left") << qint64(250000) << qint64(1000000) << std::optional<qint64>(0)
                                                       << "0 / 1,000,000 chars remaining" << 0.25;
        QTest::newRow("over the limit") << qint64(1200000) << qint64(1000000) << std::optional<qint64>()
                                        << "0 / 1,000,000 chars remaining" << 1.0;
        QTest::newRow("no limit") << qint64(10) << qint64(0) << std::optional<qint64>() << "" << 0.0;
        QTest::newRow("no limit, a stated remainder") << qint64(10) << qint64(0) << std::optional<qint64>(5)
                                                      << "5 / 0 chars remaining" << 0.0;
    }

    void quota()
    {
        QFETCH(qint64, used);
        QFETCH(qint64, limit);
        QFETCH(std::optional<qint64>, authoritative);
        QFETCH(QString, text);
        QFETCH(double, bar);
        signIn(profileWith(used, limit, authoritative));
        auto t = tab();
        QCOMPARE(t->nameLabel()->text(), QStringLiteral("Ada"));
        QCOMPARE(t->quotaBlock() != nullptr, !text.isEmpty());
        if (text.isEmpty())
            return;
        QCOMPARE(t->quotaLabel()->text(), text);
        QCOMPARE(*t->quotaBarValue(), bar);
    }

    void syncedActions()
    {
        signIn(profileWith(0, 1000, std::nullopt));
        {
            // No portal: neither the refresh nor the account page.
            auto t = tab();
            QCOMPARE(titles(t->syncedActions()), QStringList{"Switch to Custom Model (BYOK)"});
        }
        usePortal(portal);
        settings().setEngineMode(EngineMode::customBYOK);
        auto t = tab();
        QCOMPARE(titles(t->syncedActions()), (QStringList{"Use Veltora Cloud", "Refresh status", "Manage account"}));
        QVERIFY(t->syncedActions()->button("refreshButton")->isEnabled());

        // The account page opens in the browser, in the interface language.
        QTest::mouseClick(t->syncedActions()->button("accountPageButton"), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().toString(), portal + QStringLiteral("/account?lang=en"));

        // Back to the cloud: the button turns round.
        QTest::mouseClick(t->syncedActions()->button("useCloudButton"), Qt::LeftButton);
        SettingsFixture::settle();
        QCOMPARE(settings().engineMode(), EngineMode::managedCloud);
        QCOMPARE(titles(t->syncedActions()).first(), QStringLiteral("Switch to Custom Model (BYOK)"));
    }

    void refreshWhileSyncingIsDisabled()
    {
        // A portal on this machine that holds its answer while the button is looked at.
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const LoopbackHttpServer::Request&) {
            LoopbackHttpServer::Response response(503);
            response.header("Content-Type", "application/json").delayHead().wait(1500).write("{}");
            return response;
        });
        usePortal(QString());
        m_rig->store->setCustomGatewayOverrideURL(server.url().toString());
        signIn(profileWith(0, 1000, std::nullopt));
        m_rig->store->setProfileRequestTimeoutForTesting(60000);
        auto t = tab();
        QTest::mouseClick(t->syncedActions()->button("refreshButton"), Qt::LeftButton);
        QVERIFY(m_rig->store->syncing());
        SettingsFixture::settle();
        QAbstractButton* refresh = t->syncedActions()->button("refreshButton");
        QCOMPARE(refresh->text(), QStringLiteral("Syncing…"));
        QVERIFY(!refresh->isEnabled());
        SettingsFixture::renderBoth(t.get(), QStringLiteral("account-tab-syncing"));
        // The refresh ends on its own, and the button comes back.
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig->store->syncing(), 15000);
        QTRY_VERIFY(t->syncedActions()->button("refreshButton")->isEnabled());
        QCOMPARE(t->syncedActions()->button("refreshButton")->text(), QStringLiteral("Refresh status"));
    }

    void syncIssues_data()
    {
        QTest::addColumn<int>("issue");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<VeltoInlineBanner::Tone>("tone");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("expired") << int(AccountSyncIssue::Kind::sessionExpired) << false << VeltoInlineBanner::Tone::Danger
                                 << QStringList{"Sign in again", "Manage account", "Switch to Custom Model (BYOK)"};
        QTest::newRow("expired, custom model") << int(AccountSyncIssue::Kind::sessionExpired) << true
                                               << VeltoInlineBanner::Tone::Danger
                                               << QStringList{"Sign in again", "Manage account"};
        QTest::newRow("offline") << int(AccountSyncIssue::Kind::offline) << false << VeltoInlineBanner::Tone::Warning
                                 << QStringList{"Sign in again", "Manage account", "Switch to Custom Model (BYOK)"};
        QTest::newRow("suspended") << int(AccountSyncIssue::Kind::accountSuspended) << false
                                   << VeltoInlineBanner::Tone::Danger
                                   << QStringList{"Sign in again", "Manage account", "Switch to Custom Model (BYOK)"};
        QTest::newRow("quota") << int(AccountSyncIssue::Kind::quotaExhausted) << false << VeltoInlineBanner::Tone::Warning
                               << QStringList{"Sign in again", "Manage account", "Switch to Custom Model (BYOK)"};
    }

    void syncIssues()
    {
        QFETCH(int, issue);
        QFETCH(bool, custom);
        QFETCH(VeltoInlineBanner::Tone, tone);
        QFETCH(QStringList, buttons);
        usePortal(portal);
        settings().setEngineMode(custom ? EngineMode::customBYOK : EngineMode::managedCloud);
        signIn(profileWith(0, 1000, std::nullopt));
        AccountSyncIssue shown = AccountSyncIssue::none();
        switch (AccountSyncIssue::Kind(issue)) {
        case AccountSyncIssue::Kind::sessionExpired: shown = AccountSyncIssue::sessionExpired(); break;
        case AccountSyncIssue::Kind::offline: shown = AccountSyncIssue::offline(QStringLiteral("no route")); break;
        case AccountSyncIssue::Kind::accountSuspended: shown = AccountSyncIssue::accountSuspended(); break;
        case AccountSyncIssue::Kind::quotaExhausted: shown = AccountSyncIssue::quotaExhausted(); break;
        case AccountSyncIssue::Kind::none: break;
        }
        auto t = tab();
        QVERIFY(!t->issueBanner());
        m_rig->store->setSyncIssue(shown);
        SettingsFixture::settle();
        QVERIFY(t->issueBanner());
        QCOMPARE(t->issueBanner()->tone(), tone);
        QCOMPARE(t->issueBanner()->message(), shown.message());
        QCOMPARE(titles(t->issueActions()), buttons);
        if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("expired"))
            SettingsFixture::renderBoth(t.get(), QStringLiteral("account-tab-expired"));
    }

    void byokOpensTheBackendTab()
    {
        {
            auto t = tab();
            QTest::mouseClick(t->signedOutActions()->button("accountSecondaryButton"), Qt::LeftButton);
            QCOMPARE(settings().engineMode(), EngineMode::customBYOK);
            QCOMPARE(state().settingsTab(), AppState::SettingsTab::backend);
            SettingsFixture::renderBoth(t.get(), QStringLiteral("account-tab-signed-out"));
        }
        settings().setEngineMode(EngineMode::managedCloud);
        state().setSettingsTab(AppState::SettingsTab::account);
        signIn(profileWith(0, 1000, std::nullopt));
        auto t = tab();
        QTest::mouseClick(t->syncedActions()->button("switchToCustomButton"), Qt::LeftButton);
        QCOMPARE(settings().engineMode(), EngineMode::customBYOK);
        QCOMPARE(state().settingsTab(), AppState::SettingsTab::backend);
    }

    void signingIn()
    {
        // The trusted portal offers the password sign-in: the sheet opens, no browser.
        usePortal(portal);
        QVERIFY(m_rig->store->nativePasswordSignInAvailable());
        {
            auto t = tab();
            QTest::mouseClick(t->signedOutActions()->button("accountPrimaryButton"), Qt::LeftButton);
            QVERIFY(state().showAccountSignIn());
            QCOMPARE(m_opened, QList<QUrl>());
        }
        // Another portal (an override) only has the browser sign-in.
        state().setShowAccountSignIn(false);
        m_rig->store->setCustomGatewayOverrideURL(QStringLiteral("https://staging.localhost"));
        QVERIFY(!m_rig->store->nativePasswordSignInAvailable());
        auto t = tab();
        QTest::mouseClick(t->signedOutActions()->button("accountPrimaryButton"), Qt::LeftButton);
        QVERIFY(!state().showAccountSignIn());
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().host(), QStringLiteral("staging.localhost"));
        QCOMPARE(m_opened.first().path(), QStringLiteral("/auth/mac"));
    }
};

QTEST_MAIN(tst_AccountTab)
#include "tst_AccountTab.moc"
