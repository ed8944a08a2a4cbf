// The desktop session the integration tests rely on, checked from inside a test, and the
// application started in it.
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

// Whether the process has a handler for SIGTERM, from the caught-signal mask the kernel shows.
static bool catchesTermination(qint64 pid)
{
    // SigCgt is a hexadecimal mask in which signal n has bit n - 1. SIGTERM is 15 on Linux, so a
    // mask of 4000 shifted right by 14 gives 1: caught.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    // A process that has already gone has no status file and counts as not catching the signal.
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// Each test asks one question of the session through a command-line tool, except the last, which
// starts the application itself and ends it with a signal.
class TestDesktopSession : public QObject {
    Q_OBJECT

private:
    // Runs a tool to its end and returns its standard output. With exitCode given, a tool that
    // crashed yields -1, which no normal exit status equals.
    static QByteArray run(const QString& program, const QStringList& args, const QByteArray& input = {},
                          int* exitCode = nullptr)
    {
        QProcess p;
        p.start(program, args);
        if (!input.isEmpty()) {
            p.write(input);
        }
        // Closing the channel gives the tool an end of file; secret-tool store reads the secret
        // from its standard input and would otherwise keep waiting.
        p.closeWriteChannel();
        p.waitForFinished(60000);
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return p.readAllStandardOutput();
    }

private Q_SLOTS:
    void aWindowManagerRuns()
    {
        // A window manager that follows EWMH puts this property on the root window, and xprop then
        // prints it as a window id.
        const QByteArray out = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        QVERIFY2(out.contains("window id"), out.constData());
    }

    void theAccessibilityBusIsEnabled()
    {
        const QByteArray out = run(QStringLiteral("dbus-send"),
                                   {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                    QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                    QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                                    QStringLiteral("string:org.a11y.Status"), QStringLiteral("string:IsEnabled")});
        QVERIFY2(out.contains("boolean true"), out.constData());
    }

    // The session's bus starts only the services the session needs: a host's settings portal,
    // file manager or notification daemon would answer the tests in the host's place.
    void theBusStartsOnlyTheSessionsOwnServices()
    {
        const QByteArray out = run(QStringLiteral("dbus-send"),
                                   {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                    QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                                    QStringLiteral("org.freedesktop.DBus.ListActivatableNames")});
        QStringList names;
        for (const QByteArray& line : out.split('\n')) {
            const QByteArray item = line.trimmed();
            // The prefix is 8 characters long and the closing quote is 1, so the reply line string
            // "org.a11y.Bus" gives org.a11y.Bus.
            if (item.startsWith("string \""))
                names.append(QString::fromUtf8(item.mid(8).chopped(1)));
        }
        // This also guards the loop below, which would pass on an empty list if dbus-send had
        // failed.
        QVERIFY2(names.contains(QStringLiteral("org.a11y.Bus")), out.constData());
        const QStringList allowed = {
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("org.a11y.Bus"),
            QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.gnome.keyring"),
            QStringLiteral("org.gnome.keyring.PrivatePrompter"), QStringLiteral("org.gnome.keyring.SystemPrompter"),
            QStringLiteral("ca.desrt.dconf"),
        };
        // Checked one by one so that a failure prints the name that is not allowed.
        for (const QString& name : std::as_const(names))
            QVERIFY2(allowed.contains(name), qPrintable(name));
    }

    void theKeyringIsUnlocked()
    {
        // Starts at a failing value, so the comparison below passes only when run() has stored a
        // real exit status of 0.
        int code = -1;
        run(QStringLiteral("secret-tool"),
            {QStringLiteral("store"), QStringLiteral("--label=session check"), QStringLiteral("veltora-test"),
             QStringLiteral("session")},
            "sesame", &code);
        QCOMPARE(code, 0);
        QCOMPARE(run(QStringLiteral("secret-tool"),
                     {QStringLiteral("lookup"), QStringLiteral("veltora-test"), QStringLiteral("session")}),
                 QByteArray("sesame"));
        // Takes the test item out of the keyring again, since the keyring belongs to the whole
        // session and not to this test.
        run(QStringLiteral("secret-tool"), {QStringLiteral("clear"), QStringLiteral("veltora-test"), QStringLiteral("session")});
    }

    void theApplicationStaysUpUntilClosed()
    {
        QProcess app;
        // The application's error output goes straight to the test's own, where it helps to
        // explain a failed start.
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), {});
        QVERIFY(app.waitForStarted(10000));
        // The signal is only a clean quit once the application handles it; before that (a slow
        // start under a sanitizer) it would simply end the process.
        QVERIFY2(QTest::qWaitFor([&] { return catchesTermination(app.processId()) || app.state() != QProcess::Running; },
                                 60000),
                 "the application never started handling SIGTERM");
        // waitForFinished() also returns false for a process that had ended before the call, so
        // the state check that follows is needed to tell "still running" from "already gone".
        QVERIFY2(!app.waitForFinished(2000), "the application exited on its own");
        QCOMPARE(app.state(), QProcess::Running);
        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY(app.waitForFinished(10000));
        // Death by an unhandled SIGTERM would be reported as CrashExit; a normal exit with code 0
        // shows that the handler led to an orderly quit.
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDesktopSession)
#include "tst_DesktopSession.moc"
