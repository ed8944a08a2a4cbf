// Quitting while a reader speaks into a sound server: the application's readers are kept by
// function-local singletons (the pet's voice, the result card), so they outlive the application
// object. The process must still end cleanly.

#include "Platform/SpeechSynthesizer.h"

#include "support/PrivatePulseAudio.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

const char* childVariable = "VELTORA_SPEECH_QUIT_CHILD";

// Held as the application's singletons hold theirs: destroyed after main() returns.
std::unique_ptr<Platform::SpeechSynthesizer>& keptReader()
{
    static std::unique_ptr<Platform::SpeechSynthesizer> reader;
    return reader;
}

int speakAndQuit(int argc, char** argv)
{
    QApplication app(argc, argv);
    Platform::LinuxSpeechService service;
    std::printf("engine %s\n", qPrintable(service.engineName()));
    std::fflush(stdout);
    keptReader() = service.createSynthesizer();
    keptReader()->speak(QStringLiteral("The quick brown fox jumps over the lazy dog, again and again, "
                                       "until the application has long gone."));
    QTimer::singleShot(1500, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace

class TestSpeechQuit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quittingWhileSpeakingEndsCleanly()
    {
        TestSupport::PrivatePulseAudio pulse;
        QVERIFY(pulse.start());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        const QByteArray out = child.readAllStandardOutput();
        qInfo("%s", out.trimmed().constData());
        QVERIFY(out.startsWith("engine "));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(childVariable))
        return speakAndQuit(argc, argv);
    QCoreApplication app(argc, argv);
    TestSpeechQuit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SpeechQuit.moc"
