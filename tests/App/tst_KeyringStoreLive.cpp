// The keychain against the Secret Service of the desktop session (gnome-keyring).
#include "App/KeyringStore.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Util/CommandLine.h"
#include "Util/Text/Uuid.h"

#include "support/LogCapture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

const QString key = QStringLiteral("qx.openAIKey");
// Decides what this executable does when started: main() reads it, and the tests set it to
// "unreachable" or "locked" for the child they launch.
const char* const probeVariable = "VELTORA_KEYCHAIN_PROBE";

// Called by the test class and by both probes, because a child process starts with no services
// installed.
void installSessionStore() {
    Platform::Services::install<Platform::SecretStore>(std::make_shared<Platform::LinuxSecretStore>());
}

// Turns the three read states into words for the probe's output line. The parent test compares
// these words exactly.
const char* readStatus(const KeyringStore::Read& read) {
    return read.isFailed() ? "failed" : read.isMissing() ? "missing" : "found";
}

// Run in a child process whose session bus address leads nowhere: prints what each operation
// answered and what was logged.
int probeWithoutSecretService() {
    // The order of the calls fixes the order of the log lines, and the parent checks them by
    // position: read, write, delete.
    installSessionStore();
    const KeyringStore store(QStringLiteral("com.brannic.VeltoraPro.test.unreachable"));
    const char* status = readStatus(store.string(key));
    const bool set = store.set(QStringLiteral("sk-probe"), key);
    const bool removed = store.remove(key);
    std::printf("read=%s set=%d remove=%d\n", status, int(set), int(removed));
    for (const QString& message : LogCapture::takeMessages())
        std::printf("%s\n", message.toUtf8().constData());
    // Zero even though every operation is expected to fail. The exit code says only that the probe
    // ran through; the parent judges the printed lines.
    return 0;
}

// Run in a child process with a keyring of its own: stores an item, locks the keyring, then
// reads and writes the way a test run (never asking) and a normal run (asking, but nobody can
// answer) do. Prints what each answered and what was logged.
int probeLockedKeyring() {
    installSessionStore();
    const KeyringStore store(QStringLiteral("com.brannic.VeltoraPro.test.locked"));
    // Proves that the item exists and is readable while the keyring is open. Later failures can
    // then be put down to the lock.
    if (!store.set(QStringLiteral("sk-before"), key) ||
        store.string(key).value() != QStringLiteral("sk-before")) {
        std::printf("could not store the item\n");
        return 1;
    }
    QProcess lock;
    // The lock is requested over D-Bus by a separate client. With --print-reply dbus-send waits
    // for the answer, so the request has been handled before the reads begin. The path names the
    // login collection, the one that gnome-keyring-daemon --unlock opens.
    lock.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                QStringLiteral("--dest=org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")});
    // waitForFinished() is also false when the program could not be started, so a missing
    // dbus-send ends here too.
    if (!lock.waitForFinished(10000) || lock.exitCode() != 0) {
        std::printf("could not lock the keyring\n");
        return 1;
    }
    // The same store object is read under two command lines: first with --regression, where no
    // prompt is allowed, then as a normal run, where one is allowed but nobody can answer it.
    CommandLine::setArguments({QStringLiteral("veltora-pro"), QStringLiteral("--regression")});
    const KeyringStore::Read testRead = store.string(key);
    CommandLine::setArguments({QStringLiteral("veltora-pro")});
    const KeyringStore::Read normalRead = store.string(key);
    const bool set = store.set(QStringLiteral("sk-after"), key);
    const bool removed = store.remove(key);
    // Still there: a read fails on the lock instead of finding nothing.
    CommandLine::setArguments({QStringLiteral("veltora-pro"), QStringLiteral("--regression")});
    const KeyringStore::Read afterRemove = store.string(key);
    // The parent compares this line as a whole, so its wording and field order must match the
    // expectation in lockedKeyringIsAFailureNotMissing().
    std::printf("test-read=%s normal-read=%s set=%d remove=%d after-remove=%s\n", readStatus(testRead),
                readStatus(normalRead), int(set), int(removed), readStatus(afterRemove));
    for (const QString& message : LogCapture::takeMessages())
        std::printf("%s\n", message.toUtf8().constData());
    return 0;
}

// Runs secret-tool with `input` on its standard input; what it printed.
QString secretTool(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    tool.write(input);
    // secret-tool store reads the secret up to the end of its input. Without closing the channel
    // it would wait until the timeout.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(10000))
        return QStringLiteral("secret-tool did not finish");
    // Both streams are joined, so an error message also makes a comparison with empty output fail
    // and shows up in the test report.
    return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
}

QStringList probeOutput(QProcess& child) {
    // Dropping empty parts removes the one after the final newline, so the list size is the number
    // of lines printed.
    return QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestKeyringStoreLive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        installSessionStore();
        // When initTestCase() fails, Qt Test skips the tests, so a missing session bus gives this
        // one message and not a failure in each test.
        QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "needs the desktop session's bus");
    }
    void init() { LogCapture::clear(); }

    void setUpdateReadRemove() {
        // This works in the real keyring of the session. A new identifier in the service name
        // keeps the test away from existing items and from leftovers of an interrupted run.
        const QString service = QStringLiteral("com.brannic.VeltoraPro.test.") + Uuid::create();
        const KeyringStore store(service);
        // Its name merely extends the first one. Finding the item through it would mean that
        // services are matched by prefix.
        const KeyringStore neighbour(service + QStringLiteral(".other"));
        QVERIFY(store.string(key).isMissing());

        QVERIFY(store.set(QStringLiteral("sk-first"), key));
        // Mixes scripts, an emoji, a combining accent and quotation marks, so any change in
        // encoding, normalization or quoting on the way to the keyring and back shows up.
        const QString secret = QStringLiteral("密钥 ключ 🔑 e\u0301 \"quoted\"");
        QVERIFY(store.set(secret, key));
        QCOMPARE(store.string(key).value(), secret);
        QVERIFY(neighbour.string(key).isMissing());

        // Other Secret Service clients find the one item by service and account.
        QProcess tool;
        tool.start(QStringLiteral("secret-tool"),
                   {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("service"), service,
                    QStringLiteral("account"), key});
        QVERIFY(tool.waitForFinished(10000));
        const QString listing = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        // secret-tool prints one such line per item found. If the second set() had added an item
        // instead of updating it, the count would be 2.
        QCOMPARE(listing.count(QStringLiteral("secret = ")), 1);
        QVERIFY2(listing.contains(QStringLiteral("secret = ") + secret), qPrintable(listing));
        QVERIFY2(listing.contains(QStringLiteral("schema = com.brannic.VeltoraPro.GenericPassword")),
                 qPrintable(listing));

        QVERIFY(store.remove(key));
        QVERIFY(store.string(key).isMissing());
        // Removing a missing item, and below it setting an empty value for one, both count as
        // success.
        QVERIFY(store.remove(key));
        QVERIFY(store.set(QString(), key));
        // Reads of missing items are the ordinary case and log nothing.
        QCOMPARE(LogCapture::takeMessages(), QStringList());
    }

    // A key the user stored with secret-tool, as the README says, is the application's key: read,
    // updated in place and removed, never shadowed by a second item.
    void itemStoredBySecretToolIsTheSameItem() {
        const QString service = QStringLiteral("com.brannic.VeltoraPro.test.") + Uuid::create();
        // secret-tool prints nothing when storing works, so empty output is the success check. The
        // secret goes in through standard input, not as an argument.
        QCOMPARE(secretTool({QStringLiteral("store"), QStringLiteral("--label=x"), QStringLiteral("service"), service,
                             QStringLiteral("account"), key},
                            "sk-from-tool"),
                 QString());
        const KeyringStore store(service);
        QCOMPARE(store.string(key).value(), QStringLiteral("sk-from-tool"));

        QVERIFY(store.set(QStringLiteral("sk-changed"), key));
        const QString listing = secretTool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("service"),
                                            service, QStringLiteral("account"), key});
        // A count of 2 would mean that set() created its own item beside the one made by the tool.
        QCOMPARE(listing.count(QStringLiteral("secret = ")), 1);
        QVERIFY2(listing.contains(QStringLiteral("secret = sk-changed")), qPrintable(listing));

        QVERIFY(store.remove(key));
        QVERIFY(store.string(key).isMissing());
        // Asked through the other client as well, so the item is gone from the keyring and not
        // just out of KeyringStore's view.
        QCOMPARE(secretTool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("service"), service,
                             QStringLiteral("account"), key})
                     .count(QStringLiteral("secret = ")),
                 0);
        QCOMPARE(LogCapture::takeMessages(), QStringList());
    }

    void unreachableSecretServiceIsAFailureNotMissing() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The path lies in a temporary folder that was just created, so no socket can be there.
        // Only the child gets this address; this process keeps the real bus.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")));
        environment.insert(QString::fromLatin1(probeVariable), QStringLiteral("unreachable"));
        QProcess child;
        child.setProcessEnvironment(environment);
        // Starts this same executable. main() sees the probe variable and runs the probe instead
        // of the tests.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines = probeOutput(child);
        // One result line plus one message for each of the three operations. The size is checked
        // first because the lines are then read by index.
        QVERIFY2(lines.size() == 4, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.at(0), QStringLiteral("read=failed set=0 remove=0"));
        // Only the start is compared, since the reason after the colon is left open here.
        QVERIFY(lines.at(1).startsWith(QStringLiteral("Keychain read failed (qx.openAIKey): ")));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("Keychain write failed (qx.openAIKey): ")));
        QVERIFY(lines.at(3).startsWith(QStringLiteral("Keychain delete failed (qx.openAIKey): ")));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QLatin1String("sk-probe")));
    }

    // A keyring of its own (own bus, home and runtime folder), so locking it leaves the
    // session's keyring alone; no display, so nobody can answer an unlock prompt.
    void lockedKeyringIsAFailureNotMissing() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("home")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("runtime")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The bus address and the control variable could lead back to the session's own keyring,
        // and XDG_DATA_HOME would take precedence over the new home folder. The two display
        // variables go so that no prompt can appear.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                 "GNOME_KEYRING_CONTROL", "XDG_DATA_HOME"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        environment.insert(QString::fromLatin1(probeVariable), QStringLiteral("locked"));
        QProcess child;
        child.setProcessEnvironment(environment);
        // dbus-run-session gives the command a private bus and passes on its exit code. The shell
        // pipes a password to the keyring daemon, takes over the variables the daemon prints, and
        // then replaces itself with "$0". With sh -c that is the argument after the script, here
        // the path of this executable.
        child.start(
            QStringLiteral("dbus-run-session"),
            {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral(
                 "eval \"$(printf locked-test | gnome-keyring-daemon --unlock --components=secrets)\" "
                 "&& export GNOME_KEYRING_CONTROL && exec \"$0\""),
             QCoreApplication::applicationFilePath()});
        QVERIFY(child.waitForFinished(60000));
        const QStringList lines = probeOutput(child);
        // Comes before lines.at(0), which needs at least one line. If a probe step failed, its
        // message is shown here.
        QVERIFY2(child.exitCode() == 0 && !lines.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.at(0),
                 QStringLiteral("test-read=failed normal-read=failed set=0 remove=0 after-remove=failed"));
        // Three reads happen after the lock: the test read, the normal read and the one after the
        // removal. The write is logged as an update because the item already exists. Counting by
        // text leaves room for other output in between.
        QCOMPARE(lines.mid(1).filter(QStringLiteral("Keychain read failed (qx.openAIKey): ")).size(), 3);
        QCOMPARE(lines.mid(1).filter(QStringLiteral("Keychain update failed (qx.openAIKey): ")).size(), 1);
        QCOMPARE(lines.mid(1).filter(QStringLiteral("Keychain delete failed (qx.openAIKey): ")).size(), 1);
        // The prefix covers both values the probe uses, sk-before and sk-after.
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QLatin1String("sk-")));
    }
};

// Written by hand because the executable has two roles: with the probe variable set it acts as the
// child process, otherwise it runs the tests.
int main(int argc, char* argv[]) {
    // Has to exist before either role starts, as the tests ask it for the path of the executable.
    QCoreApplication app(argc, argv);
    // An unset variable gives an empty string, which matches neither probe and leads on to the
    // tests.
    const QString probe = qEnvironmentVariable(probeVariable);
    if (probe == QLatin1String("unreachable"))
        return probeWithoutSecretService();
    if (probe == QLatin1String("locked"))
        return probeLockedKeyring();
    TestKeyringStoreLive test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_KeyringStoreLive.moc"
