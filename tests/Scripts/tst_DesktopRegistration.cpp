// scripts/install-desktop-entry, as scripts/setup runs it for its build: the browsers find the
// native-messaging host of that build, and --remove takes back what it wrote for that build only.
#include "Capture/Web/BrowserExtensionConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace BrowserExtensionConnection;

namespace {

const QList<Browser> browsers = {Browser::chromium, Browser::chrome, Browser::edge};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

class TestDesktopRegistration : public QObject {
    Q_OBJECT

    QTemporaryDir m_tree;
    QString m_executable;

    // Runs the script in this test's HOME and XDG folders; its standard error on failure.
    QString registration(const QStringList& args)
    {
        QProcess process;
        process.start(QStringLiteral(VELTORA_SOURCE_DIR "/scripts/install-desktop-entry"), args);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("did not finish");
        if (process.exitCode() != 0)
            return QString::fromUtf8(process.readAllStandardError());
        return QString();
    }

    QString desktopEntry() const
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/veltora-pro.desktop");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_tree.isValid());
        QVERIFY(!qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"));
        // A build folder whose path needs escaping both in the desktop entry and in JSON.
        m_executable = m_tree.filePath(QStringLiteral("my \"builds\"/build-release/veltora-pro"));
        QVERIFY(writeFile(m_executable, "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(m_executable, QFile::permissions(m_executable) | QFileDevice::ExeOwner));
    }

    void theBuildBecomesEachBrowsersHost()
    {
        QCOMPARE(registration({m_executable}), QString());

        const Installation build{m_executable, QStringLiteral("/usr/local")};
        for (const Browser browser : browsers) {
            const std::optional<Manifest> manifest = Manifest::fromJson(readFile(manifestPath(browser)));
            QVERIFY2(manifest, qPrintable(manifestPath(browser)));
            // What the application writes when its settings connect a browser.
            QCOMPARE(*manifest, Manifest::forExecutable(m_executable));
            QVERIFY(isConnected(browser, build));
        }
        QVERIFY(QFile::exists(desktopEntry()));

        // Registering again replaces, and leaves nothing beside the manifests.
        QCOMPARE(registration({m_executable}), QString());
        const QString folder = QFileInfo(manifestPath(Browser::chrome)).absolutePath();
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{hostName + QStringLiteral(".json")});
    }

    void removingTakesBackThisBuildOnly()
    {
        QCOMPARE(registration({m_executable}), QString());
        // Edge was connected since by an installed copy, which keeps it.
        const QByteArray installed = Manifest::forExecutable(QStringLiteral("/opt/veltora/bin/veltora-pro")).toJson();
        QVERIFY(writeFile(manifestPath(Browser::edge), installed));

        QCOMPARE(registration({QStringLiteral("--remove"), m_executable}), QString());
        QVERIFY(!QFile::exists(manifestPath(Browser::chromium)));
        QVERIFY(!QFile::exists(manifestPath(Browser::chrome)));
        QCOMPARE(readFile(manifestPath(Browser::edge)), installed);
        QVERIFY(!QFile::exists(desktopEntry()));

        // A build that was deleted in the meantime is taken back all the same.
        QCOMPARE(registration({m_executable}), QString());
        QVERIFY(QFile::remove(m_executable));
        QCOMPARE(registration({QStringLiteral("--remove"), m_executable}), QString());
        QVERIFY(!QFile::exists(manifestPath(Browser::chromium)));
        QVERIFY(!QFile::exists(desktopEntry()));
    }
};

QTEST_GUILESS_MAIN(TestDesktopRegistration)
#include "tst_DesktopRegistration.moc"
