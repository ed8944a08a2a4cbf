// The computer's name as the desktop reports it: hostnamed on the bus (a stand-in of it on the
// session's bus, served from another thread as the real one answers from another process), then
// /etc/machine-info, then the host name.

#include "Platform/DeviceName.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using OptString = std::optional<QString>;
// QTest keeps table values in QVariant, so the optional type must be known to the meta-type system
// before addColumn() and QFETCH can use it.
Q_DECLARE_METATYPE(OptString)

class FakeHostnamed : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.hostname1")
    Q_PROPERTY(QString PrettyHostname READ prettyHostname)

public:
    explicit FakeHostnamed(QString pretty)
        : m_pretty(std::move(pretty))
    {
    }
    // Reached over the bus as the PrettyHostname property, under the interface name given in
    // Q_CLASSINFO. It runs in the thread the object was moved to.
    QString prettyHostname() const { return m_pretty; }

private:
    QString m_pretty;
};

// The table-driven test feeds text straight to the machine-info parser; the other one builds whole
// LinuxDeviceName objects and takes sources away to see which speaks next.
class tst_DeviceName : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the text to one fixed path and returns it. A second call replaces the contents, so
    // just one such file exists at a time.
    QString machineInfo(const QByteArray& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("machine-info"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        return path;
    }

private Q_SLOTS:
    void machineInfoFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<OptString>("expected");
        QTest::newRow("bare") << QByteArray("PRETTY_HOSTNAME=Workshop\n") << OptString(QStringLiteral("Workshop"));
        QTest::newRow("double quotes with escapes")
            << QByteArray("# the desk\nCHASSIS=laptop\nPRETTY_HOSTNAME=\"Ada\\\"s \\\\ Laptop\"\n")
            << OptString(QStringLiteral("Ada\"s \\ Laptop"));
        QTest::newRow("single quotes are literal") << QByteArray("PRETTY_HOSTNAME='A\\b c'") << OptString(QStringLiteral("A\\b c"));
        QTest::newRow("UTF-8") << QByteArray("PRETTY_HOSTNAME=\"Lennart’s Tablet\"") << OptString(QStringLiteral("Lennart’s Tablet"));
        QTest::newRow("the last assignment wins") << QByteArray("PRETTY_HOSTNAME=One\nPRETTY_HOSTNAME=Two\n")
                                                  << OptString(QStringLiteral("Two"));
        // A value of blanks is no name, so the result is an empty optional and not an empty
        // string; the caller can then go on to the next source.
        QTest::newRow("blank") << QByteArray("PRETTY_HOSTNAME=\"  \"\n") << OptString();
        QTest::newRow("commented out") << QByteArray("#PRETTY_HOSTNAME=Old\n") << OptString();
        // The key must match as a whole: PRETTY_HOSTNAMES merely begins with the wanted one.
        QTest::newRow("another key") << QByteArray("PRETTY_HOSTNAMES=Nope\nICON_NAME=computer\n") << OptString();
    }

    void machineInfoFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(OptString, expected);
        QCOMPARE(Platform::LinuxDeviceName::prettyHostnameFromMachineInfo(text), expected);
    }

    void theOrderOfTheSources()
    {
        QDBusConnection client = QDBusConnection::sessionBus();
        QVERIFY2(client.isConnected(), "needs the desktop session's bus");
        const QString withInfo = machineInfo("PRETTY_HOSTNAME=\"From machine-info\"\n");
        // Never created, so this path plays a system without a machine-info file.
        const QString missing = m_dir.filePath(QStringLiteral("none"));

        // Nobody owns the name: machine-info, then the host name, then nothing.
        QCOMPARE(Platform::LinuxDeviceName(client, withInfo, QStringLiteral("box")).localizedName(),
                 OptString(QStringLiteral("From machine-info")));
        QCOMPARE(Platform::LinuxDeviceName(client, missing, QStringLiteral("box")).localizedName(),
                 OptString(QStringLiteral("box")));

        // localizedName() returns its answer directly, so the test thread is busy inside it while
        // the request arrives. The service object needs another thread with a running event loop
        // to reply.
        QThread serving;
        serving.start();
        // A second, named connection keeps the service apart from the client, so the request
        // travels over the bus.
        QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("hostnamed"));
        for (const QString& pretty : {QStringLiteral("Ada’s Laptop"), QStringLiteral("   ")}) {
            auto* hostnamed = new FakeHostnamed(pretty);
            // The object has no parent, which moveToThread() requires, and it changes threads
            // before it can be reached from the bus.
            hostnamed->moveToThread(&serving);
            // The object is registered before the name: once the name has an owner, there is
            // already something at the path to answer.
            QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/hostname1"), hostnamed,
                                           QDBusConnection::ExportAllProperties));
            QVERIFY(service.registerService(QStringLiteral("org.freedesktop.hostname1")));

            const OptString name = Platform::LinuxDeviceName(client, withInfo, QStringLiteral("box")).localizedName();
            // A blank pretty name is no name: machine-info speaks next.
            QCOMPARE(name, OptString(pretty.trimmed().isEmpty() ? QStringLiteral("From machine-info") : pretty));

            // Path and name are both given up so that the second round can register them anew;
            // deleteLater() leaves the deletion to the thread the object lives in.
            service.unregisterObject(QStringLiteral("/org/freedesktop/hostname1"));
            service.unregisterService(QStringLiteral("org.freedesktop.hostname1"));
            hostnamed->deleteLater();
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("hostnamed"));
        serving.quit();
        // A QThread must not be destroyed while it still runs, so the test waits for the loop to
        // end.
        serving.wait();
    }
};

QTEST_GUILESS_MAIN(tst_DeviceName)
#include "tst_DeviceName.moc"
