// A browser sign-in as the desktop completes it: the portal's link, opened with the application's
// scheme, reaches the running instance through a second launch, which signs in with the state
// the instance issued; the token lands in the desktop's keyring; the same link again is refused.

#include "App/Account/AccountSessionStore.h"
#include "Util/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/ProcessOutput.h"

#include <optional>

#include <sys/stat.h>

namespace {

const QString token = QStringLiteral("tkn_desktop_5c1e");
// 64 characters, as the application issues them.
const QString state = QStringLiteral("0F1E2D3C4B5A69788796A5B4C3D2E1F00F1E2D3C4B5A69788796A5B4C3D2E1F0");

QString secretToolLookup(const QProcessEnvironment& env)
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("service"),
                                               QStringLiteral("com.brannic.VeltoraPro"), QStringLiteral("account"),
                                               AccountSessionStore::accessTokenKey});
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void secretToolClear(const QProcessEnvironment& env)
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("clear"), QStringLiteral("service"),
                                               QStringLiteral("com.brannic.VeltoraPro"), QStringLiteral("account"),
                                               AccountSessionStore::accessTokenKey});
    tool.waitForFinished(10000);
}

} // namespace

class tst_SignInDesktop : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        for (const char* folder : {"data", "config", "runtime"})
            QVERIFY(QDir(m_tmp.path()).mkdir(QLatin1String(folder)));
        ::chmod(QFile::encodeName(m_tmp.filePath(QStringLiteral("runtime"))).constData(), 0700);
        // The preferences this process seeds are the ones the application reads.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_tmp.filePath(QStringLiteral("config"))));
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_tmp.filePath(QStringLiteral("data")));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_tmp.filePath(QStringLiteral("config")));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_tmp.filePath(QStringLiteral("runtime")));
        m_env.insert(QStringLiteral("VELTORA_PRO_DEBUG"), QStringLiteral("1"));
        // Nothing leaves this machine: the portal and the gateway are loopback addresses where
        // nothing listens.
        m_env.insert(QStringLiteral("VELTORA_ACCOUNT_PORTAL_URL"), QStringLiteral("https://127.0.0.1:9"));
        m_env.insert(QStringLiteral("VELTORA_CLOUD_GATEWAY_URL"), QStringLiteral("https://127.0.0.1:9/v1"));
        secretToolClear(m_env);
    }

    void cleanupTestCase()
    {
        if (m_primary.state() != QProcess::NotRunning) {
            m_primary.terminate();
            if (!m_primary.waitForFinished(10000))
                m_primary.kill();
        }
        secretToolClear(m_env);
    }

    void aLinkOpenedOnTheDesktopSignsInOnce()
    {
        UserDefaults& defaults = UserDefaults::standard();
        defaults.setValue(QStringLiteral("velto.shareUsageStatistics"), false);
        defaults.setValue(QStringLiteral("velto.automaticUpdateChecks"), false);
        defaults.setValue(QStringLiteral("velto.hasCompletedOnboarding"), true);
        defaults.setValue(AccountSessionStore::pendingSignInStatesKey,
                          QVariantMap{{state, double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 60}});
        QVERIFY(defaults.flush());

        m_primary.setProcessEnvironment(m_env);
        m_primary.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), QStringList{});
        QVERIFY(m_primary.waitForStarted());
        QVERIFY2(waitForLog(QStringLiteral("workbench window: shown (pane home)")), qPrintable(m_log));

        const QString link = QStringLiteral("veltorapro://auth/callback?token=%1&email=ada%40example.invalid&state=%2")
                                 .arg(token, state);
        QCOMPARE(handOff(link), 0);
        QVERIFY2(waitForLog(QStringLiteral("(pane settings)")), qPrintable(m_log));
        QTRY_COMPARE_WITH_TIMEOUT(secretToolLookup(m_env), token, 10000);

        // The same link again, carrying another token, is refused. Warnings stay in the journal
        // (only debug lines are mirrored), so the refusal shows as what did not happen: the keyring
        // keeps the first token and the settings are not shown again. A later hand-off is taken
        // only once the instance has handled the one before.
        QCOMPARE(handOff(QString(link).replace(token, QStringLiteral("tkn_replayed"))), 0);
        QCOMPARE(handOff(QStringLiteral("veltorapro://auth/callback?token=tkn_replayed")), 0);
        QCOMPARE(m_primary.state(), QProcess::Running);
        QCOMPARE(secretToolLookup(m_env), token);
        m_log += QString::fromUtf8(m_primary.readAllStandardError());
        QCOMPARE(m_log.count(QStringLiteral("(pane settings)")), 1);

        // Neither the link nor what it carries reached the log's mirror.
        m_log += QString::fromUtf8(m_primary.readAllStandardError());
        for (const QString& secret : {QStringLiteral("tkn_"), state, QStringLiteral("auth/callback")})
            QVERIFY2(!m_log.contains(secret), qPrintable(m_log));
    }

private:
    int handOff(const QString& link)
    {
        QProcess second;
        second.setProcessEnvironment(m_env);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), {link});
        if (!second.waitForFinished(20000))
            return -1;
        const QString output = QString::fromUtf8(second.readAll());
        if (output.contains(QLatin1String("tkn_")) || output.contains(state))
            return -2;
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    bool waitForLog(const QString& text) { return waitForStandardError(m_primary, m_log, text); }

    QTemporaryDir m_tmp;
    QProcessEnvironment m_env;
    QProcess m_primary;
    QString m_log;
};

QTEST_GUILESS_MAIN(tst_SignInDesktop)
#include "tst_SignInDesktop.moc"
