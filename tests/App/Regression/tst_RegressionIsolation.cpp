// A regression run never reaches the user's preferences, data files or keyring: the
// application as CI starts it, and the stores of a process set up for such a run.
#include "App/KeyringStore.h"
#include "App/Regression/RegressionIsolation.h"
#include "App/Regression/RegressionRunner.h"
#include "App/Regression/RuntimeRegression.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Util/AppPaths.h"
#include "Util/CommandLine.h"
#include "Util/UserDefaults.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

using Snapshot = QMap<QString, QByteArray>;

// Every file under the application's XDG folders, by path, with its bytes.
Snapshot snapshotOfUserFolders() {
    // A map sorts by path, so two snapshots compare equal whatever order the folders are walked
    // in.
    Snapshot files;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        QDirIterator it(qEnvironmentVariable(variable), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // An unreadable file keeps its place under a marker, so its appearing, vanishing or
            // turning unreadable still changes the snapshot.
            files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
    }
    return files;
}

// Every item of the session's keyring, by its object path.
QStringList keyringItems() {
    // Queries the Secret Service over D-Bus without the application's own keyring code, so a
    // mistake there cannot hide an item. The reply holds object paths and no secrets.
    QProcess list;
    list.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                QStringLiteral("--dest=org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets/aliases/default"),
                QStringLiteral("org.freedesktop.DBus.Properties.Get"), QStringLiteral("string:org.freedesktop.Secret.Collection"),
                QStringLiteral("string:Items")});
    list.waitForFinished(10000);
    QStringList items;
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // The reply's header line carries a time and serial numbers that differ from call to call;
        // keeping just the path lines makes two lists comparable.
        if (line.contains(QLatin1String("object path")))
            items.append(line.trimmed());
    }
    // With the exit code in the list, a failed query differs from an empty keyring, which gives
    // the single entry "exit 0".
    items.append(QStringLiteral("exit %1").arg(list.exitCode()));
    return items;
}

// Creates missing parent folders and replaces an existing file. The bytes are on disk when it
// returns, since the QFile closes at the end of the scope. A failed QVERIFY here marks the test as
// failed but returns from this helper alone, so the caller runs on.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The pattern also matches names that start with "veltora", such as the private root's
// "veltora-regression-" folder.
QStringList veltoEntries(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("velto*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class tst_RegressionIsolation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Has to stay ahead of the other test. Qt Test runs the slots in the order of declaration, and
    // the other one redirects this process's folders and stores, after which the files seeded here
    // would no longer land in the user's folders.
    void theApplicationsRunLeavesTheUsersThingsAlone() {
        // The user's own preferences and data, as a normal run leaves them.
        QVariantMap preferences{{QStringLiteral("velto.interfaceLanguage"), QStringLiteral("ja")},
                                {QStringLiteral("qx.showCapsule"), false}};
        QVERIFY(UserDefaults::setPersistentDomain(preferences, UserDefaults::standardDomain()));
        QFile history(QStringLiteral(VELTORA_FIXTURES_DIR "/history-v1.json"));
        QVERIFY(history.open(QIODevice::ReadOnly));
        write(AppPaths::applicationSupportFile(QStringLiteral("history-v1.json")), history.readAll());
        write(AppPaths::applicationSupportFile(QStringLiteral("velto-cache-v2.json")), R"({"key":"译文"})");
        write(AppPaths::cacheDir() + QStringLiteral("/kept.bin"), "cache");
        // Taken after the seeding, so the comparison at the end covers files that a run could
        // overwrite or delete, besides new ones it could add.
        const Snapshot before = snapshotOfUserFolders();
        const QStringList itemsBefore = keyringItems();
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());

        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        // Without the variable the run takes the 40-second deadline and prints no phase lines,
        // wherever this test itself is run.
        environment.remove(QStringLiteral("GITHUB_ACTIONS"));
        app.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        app.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), {QStringLiteral("--regression")});
        // The limit lies well above the run's own 40 seconds, so a hanging suite ends with its own
        // report before this wait gives up.
        QVERIFY(app.waitForFinished(120000));
        qInfo("veltora-pro --regression took %lld ms", qint64(clock.elapsed()));

        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(app.readAllStandardOutput()), RegressionRunner::passLine + QLatin1Char('\n'));
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(snapshotOfUserFolders(), before);
        // Looks at the application's own prefix alone, so files that other libraries put into the
        // temporary folder do not count.
        QCOMPARE(veltoEntries(temporary.path()), QStringList());
        QCOMPARE(keyringItems(), itemsBefore);
    }

    // The same set-up in this process, with the keyring and the XDG folders in reach.
    void storesOfAnIsolatedProcessStayInItsRoot() {
        CommandLine::setArguments({QStringLiteral("veltora-pro"), QStringLiteral("--regression")});
        // The real keyring goes in first. If the isolated set-up failed to replace it, the secret
        // stored below would show up as a new item in the session's keyring.
        Platform::Services::install<Platform::SecretStore>(std::make_shared<Platform::LinuxSecretStore>());
        // Read before the set-up, which moves QDir::tempPath() into the private root.
        const QString systemTemporary = QDir::tempPath();
        const Snapshot before = snapshotOfUserFolders();
        const QStringList itemsBefore = keyringItems();

        RuntimeRegression::prepareIsolatedRun();
        RuntimeRegression::installIsolatedServices();
        const QString root = AppPaths::privateRoot();
        // The name ends in an upper-case UUID without braces, grouped 8-4-4-4-12.
        QVERIFY(QRegularExpression(QStringLiteral("^veltora-regression-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(QFileInfo(root).fileName())
                    .hasMatch());
        QCOMPARE(QFileInfo(root).absolutePath(), QFileInfo(systemTemporary).absoluteFilePath());
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(root).constData(), &info), 0);
        // The mask drops the file type bits from the mode, leaving the permissions: full access
        // for the owner and none for others.
        QCOMPARE(info.st_mode & 0777, 0700u);

        QVERIFY(KeyringStore::shared().set(QStringLiteral("fixture-secret"), QStringLiteral("qx.openAIKey")));
        // The call to value() unwraps the result of the lookup; the optional inside it tells a
        // stored text from an absent one.
        QCOMPARE(KeyringStore::shared().string(QStringLiteral("qx.openAIKey")).value(),
                 std::optional<QString>(QStringLiteral("fixture-secret")));
        for (const QString& folder : {AppPaths::applicationSupportDir(), AppPaths::configDir(), AppPaths::cacheDir(),
                                      AppPaths::runtimeDir(), QDir::tempPath()}) {
            // The slash is part of the test: without it a sibling folder whose name merely begins
            // with the root's would pass.
            QVERIFY2(folder.startsWith(root + QLatin1Char('/')), qPrintable(folder));
            // Really writing into each folder, and not just comparing paths, gives the snapshot
            // below something to find if a folder led back to the user's.
            write(folder + QStringLiteral("/velto-made-by-a-test"), "x");
        }
        QCOMPARE(snapshotOfUserFolders(), before);
        QCOMPARE(keyringItems(), itemsBefore);

        // Preferences live in memory only: a file in the root is not read, and none is written,
        // replaced or removed, whatever the store is asked.
        const QString standardFile = AppPaths::userDefaultsFile(UserDefaults::standardDomain());
        const QString suiteFile = AppPaths::userDefaultsFile(QStringLiteral("velto.fixture-suite"));
        const QByteArray planted = R"({"format": 1, "values": {"velto.interfaceLanguage": {"string": "ja"}}})";
        write(standardFile, planted);
        // Drops the stores already in memory, so the next standard() is built while the planted
        // file exists and would pick up "ja" if it read the disk.
        UserDefaults::resetForTesting();
        UserDefaults& standard = UserDefaults::standard();
        QVERIFY(!standard.object(QStringLiteral("velto.interfaceLanguage")).isValid());
        QVERIFY(standard.setValue(QStringLiteral("velto.interfaceLanguage"), QStringLiteral("ko")));
        QVERIFY(standard.flush());
        QVERIFY(UserDefaults::setPersistentDomain({{QStringLiteral("k"), 1}}, QStringLiteral("velto.fixture-suite")));
        QCOMPARE(UserDefaults::persistentDomain(QStringLiteral("velto.fixture-suite")).value(QStringLiteral("k")),
                 QVariant(qlonglong(1)));
        UserDefaults::flushAll();
        // Removing the domain has to forget the "ko" held in memory and still leave the planted
        // file alone, which the next checks confirm from both sides.
        QVERIFY(UserDefaults::removePersistentDomain(UserDefaults::standardDomain()));
        QVERIFY(!UserDefaults::standard().object(QStringLiteral("velto.interfaceLanguage")).isValid());
        QFile standardOnDisk(standardFile);
        QVERIFY(standardOnDisk.open(QIODevice::ReadOnly));
        // Compared byte for byte: neither the flushes nor the removal may have touched the file.
        QCOMPARE(standardOnDisk.readAll(), planted);
        QVERIFY(!QFileInfo::exists(suiteFile));

        // Comes last because the paths checked above lie inside the root. The folder is not empty
        // here, so the removal has to take its contents along.
        RegressionIsolation::removePrivateRoot();
        QVERIFY(!QFileInfo::exists(root));
    }
};

QTEST_GUILESS_MAIN(tst_RegressionIsolation)
#include "tst_RegressionIsolation.moc"
