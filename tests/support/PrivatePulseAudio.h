#pragma once

// A PulseAudio server of the test's own, in a private runtime folder: a null sink "speakers"
// (the default output, whose monitor is the system audio) and a null sink "micsink" with a
// remapped source "testmic" over its monitor (the default input, which is no monitor). Speech
// played into "speakers" is what the desktop plays; into "micsink", what the microphone hears.
// The constructor points this process's XDG_RUNTIME_DIR at the folder, so libpulse finds it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace TestSupport {

class PrivatePulseAudio {
public:
    PrivatePulseAudio()
    {
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        qunsetenv("PULSE_SERVER");
    }
    ~PrivatePulseAudio() { kill(); }

    // Starts the server and makes the devices; whether it all worked.
    bool start()
    {
        m_server.setProgram(QStringLiteral("pulseaudio"));
        m_server.setArguments({QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                               QStringLiteral("--use-pid-file=no"), QStringLiteral("--disallow-exit"),
                               QStringLiteral("--load=module-native-protocol-unix")});
        // Off the session bus, where a session's own server holds PulseAudio's name.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_server.setProcessEnvironment(environment);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start();
        if (!m_server.waitForStarted(5000))
            return false;
        if (!QTest::qWaitFor([] { return pactl({QStringLiteral("info")}); }, 10000))
            return false;
        return pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=speakers")})
               && pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=micsink")})
               && pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                         QStringLiteral("master=micsink.monitor"), QStringLiteral("source_name=testmic")})
               && pactl({QStringLiteral("set-default-sink"), QStringLiteral("speakers")})
               && pactl({QStringLiteral("set-default-source"), QStringLiteral("testmic")});
    }

    // Ends the server at once, as a crash would.
    void kill()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.kill();
        m_server.waitForFinished(5000);
    }

    static bool pactl(const QStringList& arguments)
    {
        return QProcess::execute(QStringLiteral("pactl"), arguments) == 0;
    }

    // Says `text` with espeak-ng's en-us+f2 voice at 120 words a minute into a WAV file here.
    QString speak(const QString& name, const QString& text) const
    {
        const QString path = QDir(m_runtime.path()).filePath(name);
        const int status = QProcess::execute(QStringLiteral("espeak-ng"),
                                             {QStringLiteral("-v"), QStringLiteral("en-us+f2"), QStringLiteral("-s"),
                                              QStringLiteral("120"), QStringLiteral("-w"), path, text});
        return status == 0 ? path : QString();
    }

    // Arguments of paplay that play `file` into `device` with little buffering.
    static QStringList playArguments(const QString& device, const QString& file)
    {
        return {QStringLiteral("--latency-msec=20"), QStringLiteral("-d"), device, file};
    }

private:
    QTemporaryDir m_runtime;
    QProcess m_server;
};

} // namespace TestSupport
