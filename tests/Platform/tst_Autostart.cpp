// Starting at login through the XDG autostart entry: what registering writes (the desktop-entry
// validator's verdict, the program its Exec starts, also from awkward paths), what reads as on,
// removing it, and the General tab's switch when the folder refuses the entry.

#include "Platform/Autostart.h"
#include "Platform/Linux/DesktopEntries.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/Settings/LaunchAtLoginToggle.h"

#include "support/FrozenFolder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Platform::LinuxAutostart;
using Platform::Autostart;

namespace {

// A stand-in executable at `path` (the entry is only read, never started).
QString makeExecutable(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TestFiles::write(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return QFileInfo(path).canonicalFilePath();
}

QString validatorVerdict(const QString& path)
{
    QProcess validator;
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    if (!validator.waitForFinished(10000))
        return QStringLiteral("desktop-file-validate did not finish");
    if (validator.exitStatus() != QProcess::NormalExit || validator.exitCode() != 0)
        return QString::fromUtf8(validator.readAllStandardOutput() + validator.readAllStandardError());
    return QString();
}

void writeEntry(const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(LinuxAutostart::entryPath()).absolutePath());
    QVERIFY(TestFiles::write(LinuxAutostart::entryPath(), contents));
}

} // namespace

class tst_Autostart : public QObject {
    Q_OBJECT

    QTemporaryDir m_programs;

private Q_SLOTS:
    void initTestCase()
    {
        // run-test points the configuration folder at a temporary one.
        QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
        QVERIFY(m_programs.isValid());
    }

    void init() { QFile::remove(LinuxAutostart::entryPath()); }

    void registerWritesAValidEntryThatStartsTheExecutable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("bin/veltora-pro");
        QTest::newRow("a space") << QStringLiteral("My Apps/veltora pro");
        // Each of these would change the command if the path were written as it is.
        QTest::newRow("shell and field characters")
            << QStringLiteral("odd \"quoted\" $HOME `id` 100% back\\slash;rm -rf ~ & |x|/veltora-pro");
        QTest::newRow("non-ASCII") << QStringLiteral("程序/ヴェルトラ");
    }

    void registerWritesAValidEntryThatStartsTheExecutable()
    {
        QFETCH(QString, name);
        const QString executable = makeExecutable(m_programs.filePath(name));
        QVERIFY(!executable.isEmpty());
        LinuxAutostart items(executable);
        QCOMPARE(items.status(), Autostart::Status::notRegistered);

        QCOMPARE(items.registerApp(), std::nullopt);
        QCOMPARE(validatorVerdict(LinuxAutostart::entryPath()), QString());
        const auto entry = Platform::DesktopEntries::read(LinuxAutostart::entryPath(), QStringLiteral("com.brannic.VeltoraPro"));
        QVERIFY(entry);
        QCOMPARE(entry->commandLine(), std::optional<QStringList>(QStringList{executable}));
        QCOMPARE(items.status(), Autostart::Status::enabled);

        QCOMPARE(items.unregisterApp(), std::nullopt);
        QVERIFY(!QFile::exists(LinuxAutostart::entryPath()));
        QCOMPARE(items.status(), Autostart::Status::notRegistered);
        // Nothing left to remove is no failure.
        QCOMPARE(items.unregisterApp(), std::nullopt);
    }

    // Only an entry that is shown and starts this very program counts as on.
    void entriesThatReadOff_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("another program") << QByteArray("[Desktop Entry]\nType=Application\nName=Veltora Pro\nExec=/opt/other/veltora-pro\n");
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nType=Application\nName=Veltora Pro\nExec=\"@EXE@\"\nHidden=true\n");
        QTest::newRow("not an application") << QByteArray("[Desktop Entry]\nType=Link\nName=Veltora Pro\nExec=\"@EXE@\"\n");
        QTest::newRow("unclosed quote") << QByteArray("[Desktop Entry]\nType=Application\nName=Veltora Pro\nExec=\"@EXE@\n");
        QTest::newRow("empty file") << QByteArray();
    }

    void entriesThatReadOff()
    {
        QFETCH(QByteArray, contents);
        const QString executable = makeExecutable(m_programs.filePath(QStringLiteral("bin/veltora-pro")));
        writeEntry(QByteArray(contents).replace("@EXE@", executable.toUtf8()));
        QCOMPARE(LinuxAutostart(executable).status(), Autostart::Status::notRegistered);
        // The same entry naming the program, shown, reads on: the rows above differ only in what they test.
        writeEntry(LinuxAutostart::entryContents(executable));
        QCOMPARE(LinuxAutostart(executable).status(), Autostart::Status::enabled);
    }

    // A folder that refuses the entry: the reason in the banner, the switch back to what the
    // system reports, and no second attempt; the next success hides the banner.
    void aRefusedRegistrationShowsTheReasonAndPutsTheSwitchBack()
    {
        const QString executable = makeExecutable(m_programs.filePath(QStringLiteral("bin/veltora-pro")));
        LinuxAutostart items(executable);
        const QString folder = QFileInfo(LinuxAutostart::entryPath()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        LaunchAtLoginToggle toggle(items);
        QVERIFY(!toggle.toggle()->isChecked());
        QVERIFY(!toggle.banner());

        {
            FrozenFolder frozen(folder);
            if (!frozen.isFrozen())
                QSKIP("this file system cannot make a folder refuse changes");
            toggle.toggle()->click();
            QVERIFY(!toggle.toggle()->isChecked());
            QVERIFY(!toggle.isEnabled());
            QVERIFY(toggle.banner());
            QVERIFY2(toggle.message()->startsWith(QStringLiteral("Setup failed: ")), qPrintable(*toggle.message()));
            QVERIFY(toggle.message()->size() > QStringLiteral("Setup failed: ").size());
            QCOMPARE(toggle.banner()->tone(), VeltoInlineBanner::Tone::Warning);
            QCOMPARE(toggle.banner()->message(), *toggle.message());
            QVERIFY(!QFile::exists(LinuxAutostart::entryPath()));
        }

        toggle.toggle()->click();
        QVERIFY(toggle.toggle()->isChecked());
        QCOMPARE(toggle.message(), std::nullopt);
        QVERIFY(!toggle.banner());
        QCOMPARE(items.status(), Autostart::Status::enabled);
    }

    // What the system reports decides: a registration held for approval reads off, and a failed
    // removal puts the switch back on without registering again.
    void theSwitchFollowsTheReportedStatus()
    {
        Platform::FakeAutostart items;
        items.setStatus(Autostart::Status::requiresApproval);
        {
            LaunchAtLoginToggle toggle(items);
            QVERIFY(!toggle.toggle()->isChecked());
        }
        items.setStatus(Autostart::Status::enabled);
        LaunchAtLoginToggle toggle(items);
        QVERIFY(toggle.toggle()->isChecked());
        items.setFailure(QStringLiteral("Operation not permitted"));
        toggle.toggle()->click();
        QVERIFY(toggle.toggle()->isChecked());
        QCOMPARE(toggle.message(), std::optional<QString>(QStringLiteral("Setup failed: Operation not permitted")));
        QCOMPARE(items.unregisterCalls, 1);
        QCOMPARE(items.registerCalls, 0);
    }
};

QTEST_MAIN(tst_Autostart)
#include "tst_Autostart.moc"
