// The suite's families of live captions, Office reading, the permission guide and the account,
// each run alone through the regression runner as a --regression run sets it up (the in-memory
// keyring, the refusing shared session, the Simplified Chinese interface): each passes on the
// real code, leaves no preferences suite and no keyring item behind, and records when its
// subject is wrong.
//
// The preferences stay on disk in the test's own folders (a regression run keeps them in memory),
// so a suite that a family forgets to remove shows up as its file.
#include "App/Regression/FixtureProtocols.h"
#include "App/Regression/RegressionCleanup.h"
#include "App/Regression/RegressionIsolation.h"
#include "App/Regression/RegressionRunner.h"
#include "Platform/SecretStore.h"
#include "Translate/InterfaceLanguage.h"
#include "Util/AppPaths.h"
#include "Util/UserDefaults.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include "support/PreferencesSandbox.h"
#include "support/RegressionRows.h"
#include "support/StandardErrorCapture.h"

#include <memory>

namespace {

const QString accountPhase = QStringLiteral("Account, window and capture behavior");
const QString modelPhase = QStringLiteral("Model requests and document export");

// What a run may leave behind: the files of preferences suites, keyring items and clean-up
// registrations that the family did not take back.
struct Traces {
    QStringList suiteFiles;
    qsizetype keychainItems = 0;
    qsizetype registrations = 0;
};

Traces traces(const Platform::MemorySecretStore& keychain) {
    // A session a family closed goes with the next turn of the event loop, taking its
    // registration along; the runner may return before that turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UserDefaults::flushAll();
    const QString standardFile = UserDefaults::standardDomain() + QStringLiteral(".json");
    QStringList suites;
    for (const QString& file : QDir(AppPaths::configDir()).entryList({UserDefaults::standardDomain() + QStringLiteral(".*")},
                                                                     QDir::Files, QDir::Name)) {
        if (file != standardFile)
            suites << file;
    }
    return Traces{suites, keychain.itemCount(), RegressionCleanup::shared().pendingCount()};
}

void useInterfaceLanguage(const QString& code) {
    InterfaceLanguage::forceForRegression(code);
    InterfaceLanguage::applyAtLaunch();
}

} // namespace

class tst_ReadingAccountFamilies : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::MemorySecretStore> m_keychain;

private Q_SLOTS:
    void initTestCase() {
        // As a regression run starts: no gateway or account service configured, so a callback's
        // gateway may be adopted; the trusted portal stays the build's.
        qunsetenv("VELTORA_CLOUD_GATEWAY_URL");
        qunsetenv("VELTORA_ACCOUNT_PORTAL_URL");
        m_keychain = PreferencesSandbox::reset({QStringLiteral("en-US")},
                                               {QStringLiteral("veltora-pro"), QStringLiteral("--regression")});
        QVERIFY(RegressionIsolation::installRefusingNetworkSession());
    }

    void init() { useInterfaceLanguage(QStringLiteral("zh-Hans")); }

    void eachFamilyPassesAloneAndLeavesNothing_data() {
        QTest::addColumn<QString>("phase");
        QTest::newRow("RuntimeTests.testCaptionsFailureOffersSpecificRecovery") << accountPhase;
        QTest::newRow("RuntimeTests.testOfficeHoverHitsAndDocumentAmbiguity") << accountPhase;
        QTest::newRow("RuntimeTests.testPermissionGuideDragsAnApplicationFile") << accountPhase;
        QTest::newRow("RuntimeTests.testCommercialFoundation") << modelPhase;
        QTest::newRow("RuntimeTests.testCloudSyncAndVersionComparison") << modelPhase;
    }
    void eachFamilyPassesAloneAndLeavesNothing() {
        QFETCH(QString, phase);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const Traces before = traces(*m_keychain);
        const TestSupport::RegressionRun run =
            TestSupport::runRegressionPhase(phase, {TestSupport::regressionRow(name)}, std::chrono::seconds(60));
        QCOMPARE(run.recorded, QStringList());
        QCOMPARE(run.status, 0);
        const Traces after = traces(*m_keychain);
        QCOMPARE(after.suiteFiles, before.suiteFiles);
        QCOMPARE(after.keychainItems, before.keychainItems);
        QCOMPARE(after.registrations, before.registrations);
    }

    // Under the English interface the controller's three titles are the English ones; the issue's
    // own title still matches the status, so nothing else is recorded.
    void theCaptionTitlesAreTheInterfaceLanguagesOwn() {
        useInterfaceLanguage(QStringLiteral("en"));
        int status = -1;
        const QStringList recorded = TestSupport::runRegressionItems(
            {TestSupport::regressionRow(QStringLiteral("RuntimeTests.testCaptionsFailureOffersSpecificRecovery"))}, &status);
        QCOMPARE(recorded, (QStringList{QStringLiteral("Turn on real-time subtitles != 开启实时字幕"),
                                        QStringLiteral("System dictation needs to be turned on != 需要开启系统听写"),
                                        QStringLiteral("Try again != 重试")}));
        QCOMPARE(status, 1);
    }

    // An account service that refuses the profile as suspended: the first refresh records the
    // sync issue and the quota the callback left; every later step still passes.
    void aSuspendedProfileIsRecordedBySync() {
        AccountSyncFixtureProtocol::replacement = [](const LoopbackServer::Request& request) {
            if (AccountSyncFixtureProtocol::mode != AccountSyncFixtureProtocol::Mode::profile)
                return AccountSyncFixtureProtocol::startLoading(request);
            return FixtureReplies::answer(403, "application/json", QByteArrayLiteral(R"({"error":"Account suspended"})"));
        };
        const auto restore = qScopeGuard([] { AccountSyncFixtureProtocol::replacement = nullptr; });
        int status = -1;
        const QStringList recorded = TestSupport::runRegressionItems(
            {TestSupport::regressionRow(QStringLiteral("RuntimeTests.testCloudSyncAndVersionComparison"))}, &status);
        QCOMPARE(recorded, (QStringList{QStringLiteral("accountSuspended != none"),
                                        QStringLiteral("Optional(500000) != Optional(5000000)"),
                                        QStringLiteral("Optional(0) != Optional(42000)")}));
        QCOMPARE(status, 1);
    }

    // On a build machine the permission test announces its three steps on standard error.
    void thePermissionStepsAreAnnounced() {
        qputenv("GITHUB_ACTIONS", "true");
        const auto unset = qScopeGuard([] { qunsetenv("GITHUB_ACTIONS"); });
        QStringList recorded;
        const std::optional<QString> captured = TestSupport::capturedStandardError([&] {
            recorded = TestSupport::runRegressionItems(
                {TestSupport::regressionRow(QStringLiteral("RuntimeTests.testPermissionGuideDragsAnApplicationFile"))});
        });
        QVERIFY(captured);
        QCOMPARE(recorded, QStringList());
        QStringList announced;
        for (const QString& line : captured->split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("Regression: Permission")))
                announced << line;
        }
        QCOMPARE(announced, (QStringList{QStringLiteral("Regression: Permission panel drag item"),
                                         QStringLiteral("Regression: Permission panel pasteboard"),
                                         QStringLiteral("Regression: Permission panel layout")}));
    }
};

QTEST_MAIN(tst_ReadingAccountFamilies)
#include "tst_ReadingAccountFamilies.moc"
