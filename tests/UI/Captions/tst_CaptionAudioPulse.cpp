// Live captions end to end on a real sound server: a private PulseAudio with a null sink
// "speakers" (the system audio) and a remapped source "testmic" (the microphone), espeak-ng
// speech played into them, the caption module loaded as the application loads it, and lines
// translated by the application's own engine against a chat server on the loopback interface.
#include "UI/Captions/LiveCaptionsController.h"

#include "Platform/AudioCapture.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Platform/SpeechRecognizer.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"
#include "support/PrivatePulseAudio.h"

#include <QProcess>
#include <QTest>

using Controller = LiveCaptionsController;
using Kind = LiveCaptionsIssue::Kind;
using Source = Controller::AudioSource;
using State = Controller::Line::State;

// Lets the audio source be a column of the data table below, fetched again with QFETCH.
Q_DECLARE_METATYPE(Source)

class CaptionAudioPulseTest : public QObject {
    Q_OBJECT

    TestSupport::PrivatePulseAudio pulse;
    // Path of the one spoken recording, made once in initTestCase() and played by the tests that
    // need speech.
    QString wav;
    std::unique_ptr<Controller> controller;
    LoopbackHttpServer chat;

    static bool pactl(const QStringList& arguments) { return TestSupport::PrivatePulseAudio::pactl(arguments); }

    // Builds a fresh controller with English speech and Chinese captions. The translation function
    // is left empty, so lines go through the engine stored in initTestCase(). The summarizer
    // returns an empty text, and summaries on stop are off.
    void makeController(Source source)
    {
        Controller::Summarizer summarize = [](QString, TargetLanguage, Controller::DeltaSink,
                                              RequestContext) -> QCoro::Task<QString> { co_return QString(); };
        controller = std::make_unique<Controller>(nullptr, TargetLanguage::find(QStringLiteral("zh-Hans")), 1.0, false,
                                                  Controller::Translation(), summarize);
        controller->setAudioSource(source);
        controller->setSourceLocale(QStringLiteral("en-US"));
    }

    // Blocks until paplay has finished, so this thread's event loop stands still during the speech
    // and the lines are processed afterwards.
    void play(const QString& device)
    {
        QCOMPARE(QProcess::execute(QStringLiteral("paplay"), TestSupport::PrivatePulseAudio::playArguments(device, wav)), 0);
    }

    // Leaves out the sentence still being recognised and lines whose translation is pending or
    // failed.
    QList<Controller::Line> completeTranslated() const
    {
        QList<Controller::Line> done;
        for (const Controller::Line& line : controller->lines()) {
            if (line.complete && line.state == State::translated)
                done.append(line);
        }
        return done;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(pulse.start());
        wav = pulse.speak(QStringLiteral("speech.wav"),
                          QStringLiteral("I am interested in your project. Can we discuss it tomorrow?"));
        QVERIFY(!wav.isEmpty());
        // Clears the preferences before the engine is stored in them; the other way round the
        // engine would be lost.
        PreferencesSandbox::reset();
        QVERIFY(chat.listen());
        // Answers each text wrapped in angle brackets, so "Can we discuss it tomorrow?" comes back
        // as "<Can we discuss it tomorrow?>" and a translation can be checked against its own
        // source line.
        chat.setHandler([](const LoopbackHttpServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return "<" + text + ">"; });
        });
        // The address is known only once the server listens, so this has to follow listen().
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(chat.url(QStringLiteral("/v1"))));
        Platform::Services::install<Platform::PrivacyAccess>(std::make_shared<Platform::LinuxPrivacyAccess>());
        Platform::Services::installModule<Platform::AudioCapture>(QStringLiteral("captionaudio"), [] { return QStringLiteral("missing"); });
        Platform::Services::installModule<Platform::SpeechRecognition>(QStringLiteral("captionaudio"), [] { return QStringLiteral("missing"); });
    }

    void cleanupTestCase()
    {
        // The controller goes first, while the services and the sound server it uses are still
        // there.
        controller.reset();
        Platform::Services::clear();
        pulse.kill();
    }

    void cleanup()
    {
        // A test that fails while the session is still starting must be stopped as well, not only
        // a running one.
        if (controller && (controller->isRunning() || controller->isStarting()))
            controller->stop(false);
        controller.reset();
        // Undoes the default source set by the monitor test. The outcome is ignored, because after
        // the last test there is no server left to answer.
        pactl({QStringLiteral("set-default-source"), QStringLiteral("testmic")});
    }

    // Speech played into the source becomes two complete, translated lines.
    void speechBecomesTranslatedLines_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QString>("device");
        QTest::newRow("system audio") << Source(Source::systemAudio) << QStringLiteral("speakers");
        QTest::newRow("microphone") << Source(Source::microphone) << QStringLiteral("micsink");
        // The microphone stays silent: the system audio goes through alone.
        QTest::newRow("both") << Source(Source::both) << QStringLiteral("speakers");
    }
    void speechBecomesTranslatedLines()
    {
        QFETCH(Source, source);
        QFETCH(QString, device);
        makeController(source);
        controller->start();
        // Ends on success or on an issue, so a failed start is reported with its details at once
        // and not after the full thirty seconds.
        QTRY_VERIFY_WITH_TIMEOUT(controller->isRunning() || controller->issue(), 30000);
        QVERIFY2(!controller->issue(), qPrintable(controller->issue() ? controller->issue()->details.value_or(QString()) : QString()));
        play(device);
        // The lines are printed either way; the check after them says whether they were enough.
        [[maybe_unused]] const bool enough = QTest::qWaitFor([&] { return completeTranslated().size() >= 2; }, 90000);
        for (const Controller::Line& line : controller->lines())
            qInfo() << line.source << line.complete << int(line.state) << line.translation;
        QVERIFY(completeTranslated().size() >= 2);
        QStringList sources;
        for (const Controller::Line& line : controller->lines())
            sources.append(line.source);
        qInfo() << sources;
        const QString heard = sources.join(QLatin1Char(' ')).toLower();
        // Asks for one word in lower case, not the exact sentences, since recognition may differ
        // in wording and capitals.
        QVERIFY(heard.contains(QLatin1String("tomorrow")));
        // Compares with what was heard, not with what was spoken, so a misheard word does not fail
        // the translation check.
        for (const Controller::Line& line : completeTranslated())
            QCOMPARE(line.translation, QStringLiteral("<%1>").arg(line.source));
        controller->toggle();
        QVERIFY(!controller->isRunning());
    }

    void monitorAsDefaultSourceIsNoMicrophone()
    {
        // A sink's monitor only carries what is being played, so with it as the default source the
        // controller must report that there is no microphone.
        QVERIFY(pactl({QStringLiteral("set-default-source"), QStringLiteral("speakers.monitor")}));
        makeController(Source::microphone);
        controller->start();
        QTRY_VERIFY_WITH_TIMEOUT(controller->issue(), 15000);
        QCOMPARE(controller->issue()->kind, Kind::noMicrophone);
        QVERIFY(!controller->issue()->details);
    }

    void unsupportedLanguageOpensNoStream()
    {
        makeController(Source::systemAudio);
        // Replaces the en-US that makeController() set; the language must be refused before any
        // recording begins.
        controller->setSourceLocale(QStringLiteral("ja-JP"));
        controller->start();
        QTRY_VERIFY_WITH_TIMEOUT(controller->issue(), 15000);
        QCOMPARE(controller->issue()->kind, Kind::languageUnavailable);
        QProcess outputs;
        // Asks the server itself which recordings are open, so the check does not depend on what
        // the controller says about itself.
        outputs.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")});
        QVERIFY(outputs.waitForFinished(5000));
        // The remapped microphone's own output is the server's; a client's stream is "protocol-native".
        const QByteArray listed = outputs.readAllStandardOutput();
        QVERIFY2(!listed.contains("protocol-native"), listed.constData());
    }

    // Last: the server goes away under a running session.
    void killingTheServerInterrupts()
    {
        makeController(Source::systemAudio);
        controller->start();
        QTRY_VERIFY_WITH_TIMEOUT(controller->isRunning(), 30000);
        QProcess player;
        // Started without waiting, unlike play(), because the event loop has to run while the
        // speech is still going on.
        player.start(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("speakers"), wav});
        // Waits for an unfinished last line, so the kill strikes in mid-sentence and there is a
        // line that can become paused.
        QTRY_VERIFY_WITH_TIMEOUT(!controller->lines().isEmpty() && !controller->lines().last().complete, 60000);
        pulse.kill();
        QTRY_VERIFY_WITH_TIMEOUT(controller->issue(), 10000);
        QCOMPARE(controller->issue()->kind, Kind::interrupted);
        QVERIFY(!controller->isRunning());
        QCOMPARE(controller->lines().last().state, State::paused);
        // Lets the player end after losing its server, so the QProcess is not destroyed while its
        // program still runs.
        player.waitForFinished(5000);
    }
};

// No widgets are involved, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(CaptionAudioPulseTest)
#include "tst_CaptionAudioPulse.moc"
