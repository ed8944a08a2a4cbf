/*
 * Runs KeyringStore against a secret store held in memory, which can be locked, told to fail a
 * given operation, and asked whether the last read was allowed to prompt the user. The tests
 * compare three things: what each call returns, what is left in the store, and what was logged.
 * init() gives every test and every data row a new store, a plain command line and an empty log,
 * and cleanup() takes the store out again. One test turns prompting off for the whole process, so
 * it has to stay last.
 */
#include "App/KeyringStore.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Util/CommandLine.h"

#include "support/LogCapture.h"

#include <QTest>

using Platform::MemorySecretStore;
using Operation = MemorySecretStore::Operation;
using Status = KeyringStore::Read::Status;

Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {
// The same name that serviceFor() is expected to return for a normal run.
const QString service = QStringLiteral("com.brannic.VeltoraPro");
// The key name is part of the expected log lines below, so changing it means changing those too.
const QString key = QStringLiteral("qx.openAIKey");
} // namespace

class TestKeyringStore : public QObject {
    Q_OBJECT

    std::shared_ptr<MemorySecretStore> memory;

private Q_SLOTS:
    void init() {
        // A new object per run keeps items, the lock and planned failures from leaking into the
        // next row. The test holds the same object it registers as the service, so it can arrange
        // failures and look behind KeyringStore.
        memory = std::make_shared<MemorySecretStore>();
        Platform::Services::install<Platform::SecretStore>(memory);
        CommandLine::setArguments({QStringLiteral("veltora-pro")});
        LogCapture::clear();
    }
    // This also runs after the test that has already uninstalled the store, so uninstalling twice
    // has to be harmless.
    void cleanup() { Platform::Services::uninstall<Platform::SecretStore>(); }

    void setAddsThenUpdates() {
        const KeyringStore store(service);
        QVERIFY(store.set(QStringLiteral("sk-first"), key));
        QVERIFY(store.set(QStringLiteral("sk-second"), key));
        QCOMPARE(store.string(key).value(), QStringLiteral("sk-second"));
        // Still one item after two writes: the second replaced the first and did not add a
        // duplicate.
        QCOMPARE(memory->itemCount(), 1);
        QCOMPARE(LogCapture::takeMessages(), QStringList());

        // The second write of a key is an update: its failure is reported as one.
        memory->failOperation(Operation::Update, QStringLiteral("access denied"));
        QVERIFY(!store.set(QStringLiteral("sk-third"), key));
        // A refused update must leave the old value readable.
        QCOMPARE(store.string(key).value(), QStringLiteral("sk-second"));
        const QList<LogCapture::Record> records = LogCapture::take();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().priority, LOG_ERR);
        // The full record carries the "[app] " prefix, while the texts compared through
        // takeMessages() in the other tests come without it.
        QCOMPARE(records.first().text,
                 QStringLiteral("[app] Keychain update failed (qx.openAIKey): access denied"));
    }

    // Writing an empty value means removing the key. Doing so for a key that does not exist, or
    // removing it a second time, counts as success and logs nothing.
    void emptyValueRemoves() {
        const KeyringStore store(service);
        QVERIFY(store.set(QString(), key));
        QCOMPARE(memory->itemCount(), 0);
        QVERIFY(store.set(QStringLiteral("sk-1"), key));
        QVERIFY(store.set(QString(), key));
        QVERIFY(store.string(key).isMissing());
        QVERIFY(store.remove(key));
        QCOMPARE(LogCapture::takeMessages(), QStringList());
    }

    void reads_data() {
        QTest::addColumn<std::optional<QByteArray>>("stored");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("readError");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("log");
        // No value means that no item is stored. That differs from the "empty item" row, where an
        // item with zero bytes exists and has to be Found with an empty string.
        const std::optional<QByteArray> nothing;
        // The last letter is an e followed by a combining accent. QString compares code units, so
        // a store that composed the two into one character would fail the row.
        const QString unicode = QStringLiteral("密钥-ключ-🔑-é\u0301");
        QTest::newRow("never written: missing, nothing logged")
            << nothing << false << QString() << Status::Missing << QString() << QString();
        QTest::newRow("non-ASCII read back unchanged") << std::optional<QByteArray>(unicode.toUtf8()) << false
                                                       << QString() << Status::Found << unicode << QString();
        QTest::newRow("empty item") << std::optional<QByteArray>(QByteArray()) << false << QString()
                                    << Status::Found << QString() << QString();
        // The item is there but cannot be read. Answering Missing would make a saved key look as
        // if it had never been entered.
        QTest::newRow("locked keyring is a failure, not missing")
            << std::optional<QByteArray>("sk-live") << true << QString() << Status::Failed << QString()
            << QStringLiteral("Keychain read failed (qx.openAIKey): the keyring is locked");
        // While the keyring is locked nobody can tell whether the item exists, so the answer has
        // to be Failed here as well.
        QTest::newRow("locked keyring without the item is a failure too")
            << nothing << true << QString() << Status::Failed << QString()
            << QStringLiteral("Keychain read failed (qx.openAIKey): the keyring is locked");
        QTest::newRow("unreachable store")
            << nothing << false << QStringLiteral("no Secret Service on the bus") << Status::Failed
            << QString()
            << QStringLiteral("Keychain read failed (qx.openAIKey): no Secret Service on the bus");
        // The bytes 0xFF and 0xFE never occur in UTF-8. The data is five bytes long: the two
        // escapes, a space, s and k.
        QTest::newRow("not UTF-8")
            << std::optional<QByteArray>(QByteArray("\xff\xfe sk", 5)) << false << QString() << Status::Failed
            << QString()
            << QStringLiteral("Keychain read failed (qx.openAIKey): the stored data is not UTF-8 text");
    }
    void reads() {
        QFETCH(std::optional<QByteArray>, stored);
        QFETCH(bool, locked);
        QFETCH(QString, readError);
        QFETCH(Status, status);
        QFETCH(QString, value);
        QFETCH(QString, log);
        // Written straight into the memory store. KeyringStore::set() would treat the empty item
        // as a removal and takes text, so it could not produce the broken bytes either.
        if (stored)
            memory->setItem(service, key, *stored);
        memory->setLocked(locked);
        if (!readError.isEmpty())
            memory->failOperation(Operation::Read, readError);
        const KeyringStore::Read read = KeyringStore(service).string(key);
        QCOMPARE(read.status(), status);
        // A value is expected only for Found. Missing and Failed both give no value, so neither
        // can be mistaken for an empty secret.
        QCOMPARE(read.value(), status == Status::Found ? std::optional<QString>(value) : std::nullopt);
        QCOMPARE(LogCapture::takeMessages(), log.isEmpty() ? QStringList() : QStringList{log});
    }

    void writeFailures_data() {
        QTest::addColumn<bool>("itemExists");
        QTest::addColumn<Operation>("failing");
        QTest::addColumn<QString>("call"); // "set" or "remove"
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("log");
        // No item exists, so set() has to take the path that adds, and the log says "write" where
        // an existing item would give "update".
        QTest::newRow("add refused") << false << Operation::Add << QStringLiteral("set") << false
                                     << QStringLiteral("Keychain write failed (qx.openAIKey): E1");
        QTest::newRow("delete refused") << true << Operation::Remove << QStringLiteral("remove") << false
                                        << QStringLiteral("Keychain delete failed (qx.openAIKey): E1");
        // An empty value goes through removal even when the caller used set(), so the failure is
        // logged as a delete.
        QTest::newRow("empty value, delete refused")
            << true << Operation::Remove << QStringLiteral("set") << false
            << QStringLiteral("Keychain delete failed (qx.openAIKey): E1");
        // Nothing is meant to fail here. The column needs some operation, and Add is one that a
        // removal does not use.
        QTest::newRow("removing a missing item succeeds")
            << false << Operation::Add << QStringLiteral("remove") << true << QString();
    }
    void writeFailures() {
        QFETCH(bool, itemExists);
        QFETCH(Operation, failing);
        QFETCH(QString, call);
        QFETCH(bool, result);
        QFETCH(QString, log);
        const QString secret = QStringLiteral("sk-never-logged");
        if (itemExists)
            memory->setItem(service, key, secret.toUtf8());
        memory->failOperation(failing, QStringLiteral("E1"));
        const KeyringStore store(service);
        // With an item present, "set" passes the empty string and so tests removal; without one it
        // passes the secret and tests adding. "remove" ignores the secret altogether.
        const bool done = call == QLatin1String("set") ? store.set(itemExists ? QString() : secret, key)
                                                       : store.remove(key);
        QCOMPARE(done, result);
        const QStringList messages = LogCapture::takeMessages();
        QCOMPARE(messages, log.isEmpty() ? QStringList() : QStringList{log});
        // Failure messages may name the key but must not contain the secret itself.
        QVERIFY(!messages.join(QLatin1Char('\n')).contains(secret));
    }

    void serviceFollowsTheCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("service");
        // The number at the end comes from the second argument of serviceFor(), which the test
        // below passes as 4242.
        const QString cli = QStringLiteral("com.brannic.VeltoraPro.cli.4242");
        QTest::newRow("normal run") << QStringList{QStringLiteral("veltora-pro")}
                                    << QStringLiteral("com.brannic.VeltoraPro");
        QTest::newRow("regression") << QStringList{QStringLiteral("veltora-pro"),
                                                   QStringLiteral("--regression")}
                                    << cli;
        QTest::newRow("workspace render")
            << QStringList{QStringLiteral("veltora-pro"), QStringLiteral("--render-workspace"),
                           QStringLiteral("/tmp/w.png")}
            << cli;
        // Both arguments only begin with a known switch. They must not count, so the normal
        // service name stays.
        QTest::newRow("whole arguments only")
            << QStringList{QStringLiteral("veltora-pro"), QStringLiteral("--regression=1"),
                           QStringLiteral("--render-workspace2")}
            << QStringLiteral("com.brannic.VeltoraPro");
    }
    void serviceFollowsTheCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, service);
        QCOMPARE(KeyringStore::serviceFor(arguments, 4242), service);
    }

    // Two stores share one memory store and one key but differ in service name. The test store
    // must not find the user's item, and writing or removing its own must leave sk-user as it was.
    void testRunsNeitherSeeNorTouchTheUsersSecretsAndNeverAsk() {
        const KeyringStore user(service);
        QVERIFY(user.set(QStringLiteral("sk-user"), key));
        QVERIFY(user.string(key).isFound());
        QCOMPARE(memory->lastReadAllowedInteraction(), std::optional<bool>(true));

        CommandLine::setArguments({QStringLiteral("veltora-pro"), QStringLiteral("--regression")});
        const KeyringStore test(KeyringStore::serviceFor(CommandLine::arguments(), 4242));
        QVERIFY(test.string(key).isMissing());
        // The flag is recorded even though the read found nothing. It is false because
        // --regression is now on the command line, where the plain run before gave true.
        QCOMPARE(memory->lastReadAllowedInteraction(), std::optional<bool>(false));
        QVERIFY(test.set(QStringLiteral("sk-test"), key));
        QCOMPARE(user.string(key).value(), QStringLiteral("sk-user"));
        QVERIFY(test.remove(key));
        QCOMPARE(user.string(key).value(), QStringLiteral("sk-user"));
    }

    void withoutASecretStoreNothingSucceeds() {
        Platform::Services::uninstall<Platform::SecretStore>();
        const KeyringStore store(service);
        // With no store installed the read has to be Failed and not Missing, because nothing was
        // looked up.
        QVERIFY(store.string(key).isFailed());
        QVERIFY(!store.set(QStringLiteral("sk-live"), key));
        QVERIFY(!store.remove(key));
        // One message for each of the three calls, so none of them fails silently.
        QCOMPARE(LogCapture::takeMessages().size(), 3);
    }

    // Last: the switch holds for the rest of the process.
    void aProcessNobodyWatchesNeverAsks() {
        const KeyringStore store(service);
        QVERIFY(store.set(QStringLiteral("sk-user"), key));
        // Qt Test runs slots in the order they are declared. A test added below this one would run
        // with prompting already off, and an expectation that reads may ask would fail there.
        KeyringStore::disallowUserInteraction();
        QCOMPARE(store.string(key).value(), QStringLiteral("sk-user"));
        QCOMPARE(memory->lastReadAllowedInteraction(), std::optional<bool>(false));
        // The switch changes only whether the user may be asked. The service name stays the normal
        // one, so the same items are still used.
        QCOMPARE(KeyringStore::serviceFor(CommandLine::arguments(), 4242), service);
        memory->setLocked(true);
        // Opening the keyring would need a prompt, and that is ruled out, so the read fails.
        QVERIFY(store.string(key).isFailed());
    }
};

QTEST_GUILESS_MAIN(TestKeyringStore)
#include "tst_KeyringStore.moc"
