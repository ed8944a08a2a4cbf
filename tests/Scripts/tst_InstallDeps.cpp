// scripts/install-deps against a stand-in package manager: which packages count as there, and
// what it does while another package manager holds the lock.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    // Flushes the buffered bytes to disk and ends the write access; Linux refuses to execute a
    // program that is still open for writing.
    file.close();
    return !executable || file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// dpkg-query answers every package with the status in "status", except those in "missing" and
// the headless LibreOffice packages, which only those in "headless" have; apt-get records its
// arguments, refuses with apt's lock messages while "locked" counts down, then fails with
// "failure" when that holds a message.
const QByteArray dpkgQuery = R"sh(#!/bin/sh
for package; do :; done
case "$package" in
  *-nogui) grep -qx "$package" "$FAKE_APT/headless" || exit 1 ;;
esac
if grep -qx "$package" "$FAKE_APT/missing"; then
  echo "dpkg-query: no packages found matching $package" >&2
  exit 1
fi
cat "$FAKE_APT/status"
)sh";

// The call is recorded before the lock is looked at, so refused attempts are counted too. With
// "locked" at 3, three calls are refused while it falls to 0 and the fourth goes on. Both kinds of
// refusal exit with 100, so the status alone does not tell a held lock from another failure; the
// message does.
const QByteArray aptGet = R"sh(#!/bin/sh
echo "$*" >>"$FAKE_APT/calls"
locked=$(cat "$FAKE_APT/locked")
if [ "$locked" -gt 0 ]; then
  echo $((locked - 1)) >"$FAKE_APT/locked"
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
  exit 100
fi
if [ -s "$FAKE_APT/failure" ]; then
  cat "$FAKE_APT/failure" >&2
  exit 100
fi
)sh";

} // namespace

class TestInstallDeps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void packagesAndTheLock_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("missing");
        // How many apt-get calls are refused before the lock counts as free.
        QTest::addColumn<int>("lockedAttempts");
        QTest::addColumn<QByteArray>("failure");
        QTest::addColumn<bool>("succeeds");
        // The first word of each expected apt-get call, in order.
        QTest::addColumn<QStringList>("aptCommands");
        QTest::addColumn<QStringList>("errorLines"); // in this order, each once
        // Text that standard error must not contain; an empty string skips the check.
        QTest::addColumn<QString>("neverSaid");

        // The 2s comes from the wait the test sets in the environment. The rows with a held lock
        // expect this line, while most rows without one forbid it.
        const QString waiting = QStringLiteral(
            "install-deps: another package manager is running; waiting up to 2s for it to finish");
        const QByteArray installed = "install ok installed";
        const QStringList none;
        // The script's own messages in this table start with "install-deps", so forbidding that
        // word demands that it says nothing of its own when there is nothing to do.
        QTest::newRow("everything installed") << installed << QByteArray() << 0 << QByteArray() << true << none
                                              << none << QStringLiteral("install-deps");
        QTest::newRow("triggers pending count as installed")
            << QByteArray("install ok triggers-pending") << QByteArray() << 0 << QByteArray() << true << none << none
            << QStringLiteral("install-deps");
        QTest::newRow("triggers awaited count as installed")
            << QByteArray("install ok triggers-awaited") << QByteArray() << 0 << QByteArray() << true << none << none
            << QStringLiteral("install-deps");
        // The status applies to the packages that are not listed as absent, so here a whole set
        // needs installing. The row therefore checks the commands and not the names.
        QTest::newRow("removed with its configuration left is missing")
            << QByteArray("deinstall ok config-files") << QByteArray() << 0 << QByteArray() << true
            << QStringList{QStringLiteral("update"), QStringLiteral("install")} << none << waiting;
        QTest::newRow("a missing package is installed")
            << installed << QByteArray("xclip\n") << 0 << QByteArray() << true
            << QStringList{QStringLiteral("update"), QStringLiteral("install")}
            << QStringList{QStringLiteral("install-deps: installing xclip")} << waiting;
        // The word "headless" in this row's name switches the fixture below. The trailing hyphen
        // is apt-get's notation for removing a package within an install call, so the swap happens
        // in one step.
        QTest::newRow("the headless LibreOffice set goes in the same call")
            << installed << QByteArray("xclip\n") << 0 << QByteArray() << true
            << QStringList{QStringLiteral("update"), QStringLiteral("install")}
            << QStringList{QStringLiteral("install-deps: installing xclip libreoffice-core-nogui-")} << waiting;
        // Three refused updates, a fourth that passes, then the installation. The waiting line
        // must still appear just once.
        QTest::newRow("the lock is held for a while")
            << installed << QByteArray("xclip\n") << 3 << QByteArray() << true
            << QStringList{QStringLiteral("update"), QStringLiteral("update"), QStringLiteral("update"),
                           QStringLiteral("update"), QStringLiteral("install")}
            << QStringList{QStringLiteral("install-deps: installing xclip"), waiting} << QString();
        // A thousand refusals are far more than fit into two seconds at one attempt per 0.1
        // seconds, so the wait ends first. The number of attempts depends on the machine's speed,
        // hence the empty command list, which is not compared for this row.
        QTest::newRow("the lock is still held at the end of the wait")
            << installed << QByteArray("xclip\n") << 1000 << QByteArray() << false << QStringList()
            << QStringList{waiting, QStringLiteral("install-deps: the package manager's lock is still held after 2s"),
                           QStringLiteral("E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process "
                                          "4242 (unattended-upgr)")}
            << QString();
        // The failure hits the first call, so the script must stop after a single update, pass on
        // apt's message and not treat it as a held lock.
        QTest::newRow("another failure is not waited for")
            << installed << QByteArray("xclip\n") << 0 << QByteArray("E: Unable to locate package xclip\n") << false
            << QStringList{QStringLiteral("update")} << QStringList{QStringLiteral("E: Unable to locate package xclip")}
            << waiting;
    }

    void packagesAndTheLock()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, missing);
        QFETCH(int, lockedAttempts);
        QFETCH(QByteArray, failure);
        QFETCH(bool, succeeds);
        QFETCH(QStringList, aptCommands);
        QFETCH(QStringList, errorLines);
        QFETCH(QString, neverSaid);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString bin = dir.filePath(QStringLiteral("bin"));
        // writeFile does not create folders in this test, so the folder for the commands has to
        // come first.
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(writeFile(bin + QStringLiteral("/dpkg-query"), dpkgQuery, true));
        QVERIFY(writeFile(bin + QStringLiteral("/apt-get"), aptGet, true));
        QVERIFY(writeFile(bin + QStringLiteral("/sudo"), "#!/bin/sh\nexec \"$@\"\n", true));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("status")), status));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("missing")), missing));
        // Taken from the row's name: renaming the headless row, or using that word in another one,
        // changes what dpkg-query answers.
        const bool headless = QByteArray(QTest::currentDataTag()).contains("headless");
        QVERIFY(writeFile(dir.filePath(QStringLiteral("headless")),
                          headless ? QByteArray("libreoffice-core-nogui\n") : QByteArray()));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("locked")), QByteArray::number(lockedAttempts)));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("failure")), failure));
        // Created empty so that it can be opened below even when apt-get was never called.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("calls")), QByteArray()));

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("FAKE_APT"), dir.path());
        // Shortens the wait for the lock, and the next setting the pause between attempts, so that
        // the row in which the lock is never released takes about two seconds.
        env.insert(QStringLiteral("VELTORA_APT_LOCK_WAIT"), QStringLiteral("2"));
        env.insert(QStringLiteral("VELTORA_APT_LOCK_POLL"), QStringLiteral("0.1"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VELTORA_SOURCE_DIR "/scripts/install-deps"), QStringList());
        QVERIFY(process.waitForFinished(30000));
        const QString errors = QString::fromUtf8(process.readAllStandardError());

        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode() == 0, succeeds);

        QFile callsFile(dir.filePath(QStringLiteral("calls")));
        QVERIFY(callsFile.open(QIODevice::ReadOnly));
        // The file ends with a line break, so the split leaves an empty element at the end. The
        // recorded calls stay in front of it, which lets commands.size() - 1 serve as the index of
        // the last call.
        const QList<QByteArray> calls = callsFile.readAll().split('\n');
        QStringList commands;
        for (const QByteArray& line : calls) {
            if (!line.isEmpty())
                commands.append(QString::fromUtf8(line.split(' ').first()));
        }
        if (lockedAttempts < 1000)
            QCOMPARE(commands, aptCommands);
        else // as many attempts as fit into the wait, and never an installation
            QVERIFY2(commands.size() > 2 && !commands.contains(QStringLiteral("install")), qPrintable(commands.join(' ')));
        // Exactly the missing package is installed, and an installed headless package removed.
        if (!missing.isEmpty() && commands.contains(QStringLiteral("install")))
            QVERIFY(calls.at(commands.size() - 1)
                        .endsWith(headless ? " --no-install-recommends xclip libreoffice-core-nogui-"
                                           : " --no-install-recommends xclip"));

        const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Position of the expected line found last. Together with the count of exactly one this
        // checks the order, while other lines, such as apt's own refusals, may stand in between.
        qsizetype from = 0;
        for (const QString& expected : std::as_const(errorLines)) {
            QCOMPARE(lines.count(expected), 1);
            const qsizetype at = lines.indexOf(expected);
            QVERIFY2(at >= from, qPrintable(errors));
            from = at;
        }
        if (!neverSaid.isEmpty())
            QVERIFY2(!errors.contains(neverSaid), qPrintable(errors));
    }
};

// No display is needed; a QCoreApplication is enough for QProcess.
QTEST_GUILESS_MAIN(TestInstallDeps)
#include "tst_InstallDeps.moc"
