// API keys through the preferences store, against the Secret Service of the desktop session.
#include "App/AppSettings.h"
#include "App/KeyringStore.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Util/UserDefaults.h"

#include "support/PreferencesSandbox.h"

#include <QTest>

namespace {
// The same name serves for the plaintext preference and for the keyring item, so each check below
// has to say which of the two stores it looks in.
const QString openAIKey = QStringLiteral("qx.openAIKey");
}

class TestAppSettingsKeyring : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        PreferencesSandbox::reset();
        // Has to follow the reset, which sets up an in-memory store; installed earlier, the real
        // Secret Service would be replaced again.
        Platform::Services::install<Platform::SecretStore>(std::make_shared<Platform::LinuxSecretStore>());
        // An item left by an earlier run would win over the plaintext key, so the case stops here
        // when the keyring cannot be cleared.
        QVERIFY(KeyringStore::shared().remove(openAIKey));
    }

    void cleanup() { KeyringStore::shared().remove(openAIKey); }

    void plaintextKeyMovesIntoTheKeyringAndLoadsFromIt()
    {
        UserDefaults::standard().setValue(openAIKey, QStringLiteral(" sk-live \n"));

        QCOMPARE(AppSettings::shared().openAIKey(), QStringLiteral("sk-live"));
        QVERIFY(!UserDefaults::standard().hasStoredValue(openAIKey));
        QCOMPARE(KeyringStore::shared().string(openAIKey).value(), QStringLiteral("sk-live"));
        QCOMPARE(AppSettings::shared().engineMode(), EngineMode::customBYOK);

        // The next start finds the key where the first one put it.
        AppSettings::resetForTesting();
        AppSettings& settings = AppSettings::shared();
        QCOMPARE(settings.openAIKey(), QStringLiteral("sk-live"));
        QCOMPARE(settings.providerConfig().openAIKey, QStringLiteral("sk-live"));

        // An empty key deletes the item instead of storing an empty text.
        settings.setOpenAIKey(QString());
        QVERIFY(KeyringStore::shared().string(openAIKey).isMissing());
    }
};

QTEST_GUILESS_MAIN(TestAppSettingsKeyring)
#include "tst_AppSettingsKeyring.moc"
