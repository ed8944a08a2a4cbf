// Two processes on one preferences file: the application and a check running beside it each
// write keys of their own. Each write reads the file again and puts only its own changes over it,
// so neither process's whole snapshot erases what the other wrote. The second process is this
// program again, started with "--set".
#include "Util/AppPaths.h"
#include "Util/UserDefaults.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

namespace {

QString preferencesFile()
{
    return AppPaths::userDefaultsFile(UserDefaults::standardDomain());
}

// Starts this program as the other process: it sets `count` keys "<prefix>0".."<prefix>N-1",
// writing after each, and removes "<prefix>gone".
QProcess* startWriter(const QString& prefix, int count)
{
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--set"), prefix, QString::number(count)});
    return process;
}

bool finished(QProcess* process)
{
    const bool ok = process->waitForFinished(30000) && process->exitStatus() == QProcess::NormalExit
                    && process->exitCode() == 0;
    delete process;
    return ok;
}

int runWriter(const QString& prefix, int count)
{
    UserDefaults& defaults = UserDefaults::standard();
    for (int i = 0; i < count; ++i) {
        if (!defaults.setValue(prefix + QString::number(i), i) || !defaults.flush())
            return 1;
    }
    defaults.remove(prefix + QStringLiteral("gone"));
    return defaults.flush() ? 0 : 1;
}

} // namespace

class TestPreferencesMerge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        UserDefaults::resetForTesting();
        QFile::remove(preferencesFile());
    }

    // The application has the file open; a check sets the target language meanwhile; then the
    // application writes a change of its own.
    void aWriteKeepsTheOtherProcessKeys()
    {
        UserDefaults& defaults = UserDefaults::standard();
        QVERIFY(defaults.setValue(QStringLiteral("app.kept"), QStringLiteral("mine")));
        QVERIFY(defaults.setValue(QStringLiteral("check.gone"), QStringLiteral("removed by the check")));
        QVERIFY(defaults.flush());

        QVERIFY(finished(startWriter(QStringLiteral("check."), 3)));

        QSignalSpy changes(&defaults, &UserDefaults::changed);
        QVERIFY(defaults.setValue(QStringLiteral("app.later"), true));
        QVERIFY(defaults.flush());

        const std::optional<QVariantMap> onDisk = UserDefaults::readDomainFileAt(preferencesFile());
        QVERIFY(onDisk);
        QCOMPARE(onDisk->value(QStringLiteral("app.kept")), QVariant(QStringLiteral("mine")));
        QCOMPARE(onDisk->value(QStringLiteral("app.later")), QVariant(true));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(onDisk->value(QStringLiteral("check.%1").arg(i)), QVariant(qint64(i)));
        QVERIFY(!onDisk->contains(QStringLiteral("check.gone")));
        // The application now reads what the check wrote, and was told.
        QCOMPARE(defaults.storedObject(QStringLiteral("check.2")), QVariant(qint64(2)));
        QVERIFY(!defaults.hasStoredValue(QStringLiteral("check.gone")));
        QVERIFY(changes.contains({QStringLiteral("check.2")}));
    }

    // Two processes writing at once, each after every change: every key of both lands.
    void concurrentWritersLoseNothing()
    {
        QProcess* a = startWriter(QStringLiteral("a."), 40);
        QProcess* b = startWriter(QStringLiteral("b."), 40);
        QVERIFY(finished(a));
        QVERIFY(finished(b));
        const std::optional<QVariantMap> onDisk = UserDefaults::readDomainFileAt(preferencesFile());
        QVERIFY(onDisk);
        for (int i = 0; i < 40; ++i) {
            QVERIFY2(onDisk->contains(QStringLiteral("a.%1").arg(i)), qPrintable(QStringLiteral("a.%1").arg(i)));
            QVERIFY2(onDisk->contains(QStringLiteral("b.%1").arg(i)), qPrintable(QStringLiteral("b.%1").arg(i)));
        }
    }
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--set") == 0)
        return runWriter(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    TestPreferencesMerge test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PreferencesMerge.moc"
