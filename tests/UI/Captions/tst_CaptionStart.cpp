// The caption start on stand-ins: the permission answers, the audio sources and the recogniser
// are scripted, and every wait of the start can be held and released by the test.
#include "UI/Captions/LiveCaptionsController.h"

#include "Platform/Fakes/FakeAudioCapture.h"
#include "Platform/Fakes/FakeSpeechRecognizer.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Util/Localization.h"

#include <QTest>

using Controller = LiveCaptionsController;
using Kind = LiveCaptionsIssue::Kind;
using Source = Controller::AudioSource;
using Status = Platform::PrivacyAccess::AuthorizationStatus;
using Platform::AudioCaptureError;
using Platform::FakeAudioCapture;
using Platform::FakePrivacyAccess;
using Platform::FakeSpeechRecognition;
using Platform::FakeSpeechRecognizer;
using Platform::FakeSpeechStep;

// Qt Test stores the cells of a data table as QVariant, so addColumn and QFETCH need these types
// declared as metatypes. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(std::optional<Kind>)

namespace {

// Answers at once with the text in angle brackets, so no engine takes part. The text is a by-value
// parameter and lives in the coroutine frame, and the lambda captures nothing, so the coroutine
// doesn't depend on the lambda object staying alive.
Controller::Translation echo()
{
    return [](QString text, TargetLanguage, TargetLanguage, RequestContext) -> QCoro::Task<QString> {
        co_return QStringLiteral("<%1>").arg(text);
    };
}

// Returns empty minutes and leaves the delta sink alone, which keeps the summary out of these
// cases.
Controller::Summarizer noMinutes()
{
    return [](QString, TargetLanguage, Controller::DeltaSink, RequestContext) -> QCoro::Task<QString> {
        co_return QString();
    };
}

} // namespace

// A case scripts the fakes, makes a controller, starts it and then compares what the fakes
// recorded with the controller's state. The start asks for permissions first, then opens the
// audio, and starts recognition last. The cases stop or fail it at each of these stages and check
// that nothing opened earlier stays open.
class CaptionStartTest : public QObject {
    Q_OBJECT

    std::shared_ptr<FakePrivacyAccess> privacy;
    // Shared with the installed services: the test sets errors and holds through this pointer, and
    // reads back the streams the controller opened.
    std::shared_ptr<FakeAudioCapture> audio;
    std::shared_ptr<FakeSpeechRecognition> recognition;
    // The one recogniser registered, for en-US. A source locale of ja-JP therefore finds none.
    std::shared_ptr<FakeSpeechRecognizer> english;
    std::unique_ptr<Controller> controller;

    // Call it after init has installed the fakes. The clock is created in place and no handle to
    // it is kept, so no case here can move it.
    void makeController(Source source)
    {
        controller = std::make_unique<Controller>(nullptr, TargetLanguage::find(QStringLiteral("zh-Hans")), 0.001, false,
                                                  echo(), noMinutes(), std::make_shared<ManualUiClock>());
        controller->setAudioSource(source);
    }

    // Waits until the start is over (running, or idle again).
    bool settled() { return QTest::qWaitFor([&] { return !controller->isStarting(); }, 5000); }

private Q_SLOTS:
    void init()
    {
        // New fakes for each case, so request counts, recorded questions and stream lists start
        // empty and the comparisons with exact numbers hold.
        privacy = std::make_shared<FakePrivacyAccess>();
        audio = std::make_shared<FakeAudioCapture>();
        recognition = std::make_shared<FakeSpeechRecognition>();
        english = std::make_shared<FakeSpeechRecognizer>(QStringLiteral("en-US"));
        recognition->add(english);
        Platform::Services::install<Platform::PrivacyAccess>(privacy);
        Platform::Services::install<Platform::AudioCapture>(audio);
        Platform::Services::install<Platform::SpeechRecognition>(recognition);
    }

    void cleanup()
    {
        // The controller goes first, while the services it was started with are still installed.
        controller.reset();
        Platform::Services::clear();
    }

    // Each row gives the answers of the system, the questions expected in their order, and the
    // issue expected. Together the rows fix the order of the start: microphone, then screen
    // capture, then speech, with the first refusal ending it.
    void permissionMatrix_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<bool>("microphoneGranted");
        QTest::addColumn<Status>("microphoneStatus");
        QTest::addColumn<bool>("screenCapture");
        QTest::addColumn<Status>("speech");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<std::optional<Kind>>("issue");

        const QStringList both{QStringLiteral("microphone"), QStringLiteral("speech")};
        const QStringList speechOnly{QStringLiteral("speech")};
        const QStringList microphoneOnly{QStringLiteral("microphone")};
        // Left empty on purpose: a row with no issue is one in which the start succeeds.
        const std::optional<Kind> runs;
        QTest::newRow("system audio asks no microphone")
            << Source(Source::systemAudio) << true << Status::authorized << true << Status::authorized << speechOnly << runs;
        QTest::newRow("both asks the microphone first")
            << Source(Source::both) << true << Status::authorized << true << Status::authorized << both << runs;
        QTest::newRow("microphone") << Source(Source::microphone) << true << Status::authorized << true
                                    << Status::authorized << both << runs;
        // The speech question is missing from the expected list, because the refused microphone
        // ends the start before it is asked.
        QTest::newRow("microphone denied") << Source(Source::microphone) << false << Status::denied << true
                                           << Status::authorized << microphoneOnly
                                           << std::optional<Kind>(Kind::microphonePermission);
        // The microphone is not granted here either. The status decides between the two issues:
        // denied gives microphonePermission, restricted gives restricted.
        QTest::newRow("microphone restricted") << Source(Source::microphone) << false << Status::restricted << true
                                               << Status::authorized << microphoneOnly
                                               << std::optional<Kind>(Kind::restricted);
        QTest::newRow("speech denied") << Source(Source::microphone) << true << Status::authorized << true
                                       << Status::denied << both << std::optional<Kind>(Kind::speechPermission);
        // A status still undetermined after the question counts as a refusal.
        QTest::newRow("speech undetermined") << Source(Source::systemAudio) << true << Status::authorized << true
                                             << Status::notDetermined << speechOnly
                                             << std::optional<Kind>(Kind::speechPermission);
        QTest::newRow("speech restricted") << Source(Source::both) << true << Status::authorized << true
                                           << Status::restricted << both << std::optional<Kind>(Kind::restricted);
        // Screen capture is checked before the speech question, and system audio needs no
        // microphone, so the user is asked nothing at all.
        QTest::newRow("no screen capture, system audio")
            << Source(Source::systemAudio) << true << Status::authorized << false << Status::authorized << QStringList()
            << std::optional<Kind>(Kind::screenRecordingPermission);
        // Here the microphone has already been asked when screen capture turns out to be missing,
        // and speech is not reached.
        QTest::newRow("no screen capture, both, after the microphone")
            << Source(Source::both) << true << Status::authorized << false << Status::authorized << microphoneOnly
            << std::optional<Kind>(Kind::screenRecordingPermission);
    }
    void permissionMatrix()
    {
        QFETCH(Source, source);
        QFETCH(bool, microphoneGranted);
        QFETCH(Status, microphoneStatus);
        QFETCH(bool, screenCapture);
        QFETCH(Status, speech);
        QFETCH(QStringList, questions);
        QFETCH(std::optional<Kind>, issue);
        privacy->microphoneGranted = microphoneGranted;
        privacy->microphoneStatus = microphoneStatus;
        privacy->screenCapture = screenCapture;
        privacy->speechStatus = speech;
        makeController(source);

        controller->start();
        // start() returns with the start still under way, even though the answers are ready. This
        // is when the button offers to cancel.
        QVERIFY(controller->isStarting());
        QCOMPARE(controller->actionTitle(), L("Cancel startup"));
        QVERIFY(settled());
        // Compares the order as well as the content: with both sources, the microphone comes
        // before speech.
        QCOMPARE(privacy->questions, questions);
        QCOMPARE(controller->isRunning(), !issue.has_value());
        QCOMPARE(controller->issue().has_value(), issue.has_value());
        if (issue) {
            QCOMPARE(controller->issue()->kind, *issue);
            QVERIFY(!controller->issue()->details);
            QCOMPARE(controller->actionTitle(), L("Try again"));
            // All permissions are settled before any audio is opened, so a refusal leaves no
            // stream behind.
            QVERIFY(audio->microphoneStreams().isEmpty() && audio->systemStreams().isEmpty());
            return;
        }
        // Running: the chosen sources are open, recognition started.
        QCOMPARE(controller->tapInstalled(), source != Source::systemAudio);
        // tapInstalled answers for the microphone and systemAudioCapture for the system audio.
        // With Source::both, both are expected to be set.
        QCOMPARE(bool(controller->systemAudioCapture()), source != Source::microphone);
        // One recognition task even with two sources, since their audio is mixed into a single
        // request.
        QCOMPARE(english->tasks().size(), 1);
        if (source != Source::systemAudio)
            QCOMPARE(audio->microphoneBufferSizes(), QList<int>{1024});
        QCOMPARE(controller->actionTitle(), L("Stop subtitles"));

        // On a running controller toggle() stops it before it returns, so the checks that follow
        // need no waiting.
        controller->toggle();
        QVERIFY(!controller->isRunning());
        QVERIFY(!controller->tapInstalled() && !controller->systemAudioCapture());
        for (const auto& stream : audio->microphoneStreams() + audio->systemStreams())
            QVERIFY(stream->isClosed());
    }

    // The user stops while a permission prompt is open: the late answer changes nothing.
    void stopWhileAnAnswerIsPending()
    {
        // Holds the answers until releaseAnswers, which keeps the start waiting at its first
        // question.
        privacy->answerLater = true;
        makeController(Source::microphone);
        controller->start();
        QTRY_COMPARE(privacy->microphoneRequests, 1);
        // Cancelling does not wait for the open prompt: the controller is idle again at once, with
        // the answer still outstanding.
        controller->toggle();
        QVERIFY(!controller->isStarting());
        // And a new start is under way when the first answer arrives: still only its own.
        controller->start();
        QTRY_COMPARE(privacy->microphoneRequests, 2);
        // Both starts are now cancelled, and two answers are still held. Releasing them resumes
        // two starts that must each notice that they are over.
        controller->toggle();
        QVERIFY(privacy->releaseAnswers());
        // That nothing happens can't be polled for, so the event loop runs for a moment to let the
        // late answers arrive.
        QTest::qWait(50);
        QVERIFY(!controller->isRunning() && !controller->isStarting());
        QVERIFY(!controller->issue());
        // The microphone is granted by the released answers, so a start that went on regardless
        // would show up here as a speech request.
        QCOMPARE(privacy->speechRequests, 0);
        QCOMPARE(audio->microphoneQuestions(), 0);
    }

    // The permissions keep the fake's defaults, and the fault number selects what breaks after
    // them. An empty details cell means that the issue is expected to carry no text.
    void failuresOfTheAudioAndRecogniser_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("fault");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("details");
        // 0 none, 1 recogniser unavailable, 2 no microphone, 3 microphone refused, 4 no output, 5 server gone
        QTest::newRow("no recogniser for the language")
            << Source(Source::microphone) << QStringLiteral("ja-JP") << 0 << Kind::languageUnavailable << QString();
        QTest::newRow("recogniser not available")
            << Source(Source::systemAudio) << QStringLiteral("en-US") << 1 << Kind::languageUnavailable << QString();
        QTest::newRow("no microphone") << Source(Source::microphone) << QStringLiteral("en-US") << 2
                                       << Kind::noMicrophone << QString();
        // The details join a fixed sentence with the server's own text, here "busy". With both
        // sources, the failing microphone ends the start.
        QTest::newRow("microphone refused by the server")
            << Source(Source::both) << QStringLiteral("en-US") << 3 << Kind::noMicrophone
            << QStringLiteral("The sound server refused to record: busy");
        QTest::newRow("no monitor") << Source(Source::systemAudio) << QStringLiteral("en-US") << 4
                                    << Kind::screenRecordingPermission
                                    << L("No available monitor is detected and system audio capture cannot be started.");
        // The microphone opens normally here and the system audio then fails. Such a failure is
        // reported as screenRecordingPermission, with the server's "Connection refused" placed in
        // the details.
        QTest::newRow("both, system audio fails") << Source(Source::both) << QStringLiteral("en-US") << 5
                                                  << Kind::screenRecordingPermission
                                                  << QStringLiteral("No sound server is running (Connection refused).");
    }
    void failuresOfTheAudioAndRecogniser()
    {
        QFETCH(Source, source);
        QFETCH(QString, locale);
        QFETCH(int, fault);
        QFETCH(Kind, kind);
        QFETCH(QString, details);
        // Sets the recogniser to available for every fault except 1, where the locale is known but
        // the recogniser can't be used.
        english->setAvailable(fault != 1);
        if (fault == 2)
            audio->microphoneInfo.format = Platform::SpeechAudioFormat{0, 0};
        if (fault == 3)
            audio->microphoneOpenError = AudioCaptureError{AudioCaptureError::Kind::streamFailed, QStringLiteral("busy")};
        if (fault == 4)
            audio->systemOpenError = AudioCaptureError{AudioCaptureError::Kind::noDevice, QString()};
        if (fault == 5)
            audio->systemOpenError = AudioCaptureError{AudioCaptureError::Kind::noServer, QStringLiteral("Connection refused")};
        makeController(source);
        // Has to come before start(), which looks for the recogniser of this locale.
        controller->setSourceLocale(locale);

        controller->start();
        QVERIFY(settled());
        QVERIFY(!controller->isRunning());
        QVERIFY(controller->issue());
        QCOMPARE(controller->issue()->kind, kind);
        // value_or makes missing details compare equal to the empty cell of the table.
        QCOMPARE(controller->issue()->details.value_or(QString()), details);
        QVERIFY(!controller->tapInstalled() && !controller->systemAudioCapture());
        // The recogniser is looked up before the microphone is questioned, so a language that
        // can't be recognised doesn't touch the audio.
        if (kind == Kind::languageUnavailable)
            QCOMPARE(audio->microphoneQuestions(), 0);
        // A microphone opened before the system audio failed is closed again.
        for (const auto& stream : audio->microphoneStreams())
            QVERIFY(stream->isClosed());
        // Recognition starts once every chosen source is open, so no failed start may have created
        // a task.
        QVERIFY(english->tasks().isEmpty());
    }

    // Stopped while the system audio still opens: the late stream is closed and changes nothing.
    void stopWhileTheSystemStartIsPending()
    {
        audio->holdSystemOpen = true;
        makeController(Source::both);
        controller->start();
        QTRY_VERIFY(audio->hasHeldSystemOpen());
        // With both sources the microphone opens first, and it is already recording while the
        // system audio is held.
        QVERIFY(controller->tapInstalled());
        controller->toggle();
        QVERIFY(!controller->tapInstalled());
        QVERIFY(audio->releaseSystemOpen());
        // The stream comes into being after the stop. The cancelled start is the one that receives
        // it and has to close it, or the recording would go on with no session to end it.
        QTRY_COMPARE(audio->systemStreams().size(), 1);
        QTRY_VERIFY(audio->systemStreams().first()->isClosed());
        QVERIFY(!controller->isRunning() && !controller->systemAudioCapture() && !controller->issue());
        QVERIFY(english->tasks().isEmpty());
    }

    // A system-audio start of an earlier session fails after a new session is running: the new
    // session keeps its audio and its recognition, and no stale issue shows.
    void aStaleFailureLeavesTheNewSessionAlone()
    {
        audio->holdSystemOpen = true;
        // The open is both held and set to fail, so the error comes out when the test releases it.
        audio->systemOpenError = AudioCaptureError{AudioCaptureError::Kind::noDevice, QString()};
        makeController(Source::systemAudio);
        controller->start();
        QTRY_VERIFY(audio->hasHeldSystemOpen());
        controller->toggle();
        // The second session uses the microphone alone, so it doesn't wait for the held system
        // audio and can be running when the old failure arrives.
        controller->setAudioSource(Source::microphone);
        controller->start();
        QTRY_VERIFY(controller->isRunning());
        QVERIFY(audio->releaseSystemOpen());
        QTest::qWait(50);
        QVERIFY(controller->isRunning());
        QVERIFY(controller->tapInstalled());
        QVERIFY(!controller->issue());
        // The first start did not get as far as recognition, so the single task belongs to the new
        // session, and the stale failure must not cancel it.
        QCOMPARE(english->tasks().size(), 1);
        QVERIFY(!english->lastTask()->isCancelled());
    }

    // A stream that ends by itself stops the session without flushing; after a stop it is ignored.
    void aStreamErrorInterrupts_data()
    {
        QTest::addColumn<Source>("source");
        QTest::newRow("system audio") << Source(Source::systemAudio);
        QTest::newRow("microphone") << Source(Source::microphone);
    }
    void aStreamErrorInterrupts()
    {
        QFETCH(Source, source);
        // The script goes to the next task created, so it has to be set before start(). Its
        // partial result gives the session one unfinished line.
        english->scriptNextTask({FakeSpeechStep::partial(QStringLiteral("i am interested"))});
        makeController(source);
        controller->start();
        QTRY_VERIFY(controller->isRunning());
        QTRY_COMPARE(controller->lines().size(), 1);
        // This handle is kept over the restart below: the late error comes from the stream of the
        // first session, not of the second.
        const auto stream = source == Source::systemAudio ? audio->systemStreams().first()
                                                          : audio->microphoneStreams().first();
        // fail() succeeds because the stream is still open. The text given here ends up behind a
        // fixed sentence in the details.
        QVERIFY(stream->fail(AudioCaptureError{AudioCaptureError::Kind::disconnected, QStringLiteral("Connection terminated")}));
        QTRY_VERIFY(!controller->isRunning());
        QVERIFY(controller->issue());
        QCOMPARE(controller->issue()->kind, Kind::interrupted);
        QCOMPARE(*controller->issue()->details, QStringLiteral("The sound server stopped the recording: Connection terminated"));
        // The unfinished line is paused and no translation stays pending, which is how the missing
        // flush shows.
        QCOMPARE(controller->lines().first().state, Controller::Line::State::paused);
        QCOMPARE(controller->pendingTranslationCount(), 0);

        // Once stopped, a late error from the same stream changes nothing.
        controller->setIssue(std::nullopt);
        // The issue was cleared just before, so an issue at the end could come from nothing but
        // the late error.
        controller->start();
        QTRY_VERIFY(controller->isRunning());
        controller->toggle();
        stream->failAfterClose(AudioCaptureError{AudioCaptureError::Kind::disconnected, QStringLiteral("late")});
        QTest::qWait(30);
        QVERIFY(!controller->issue());
    }

    // Audio reaches the request of the running task; with both sources, mixed.
    void buffersReachTheRecognitionRequest()
    {
        makeController(Source::systemAudio);
        controller->start();
        QTRY_VERIFY(controller->isRunning());
        // Single-channel audio of 320 float samples at 4 bytes each, 1280 bytes in all, which is
        // 20 ms at 16000 Hz.
        const Platform::SpeechAudioBuffer buffer{Platform::SpeechAudioFormat{16000, 1, Platform::SpeechAudioFormat::SampleType::float32, true},
                                                 QByteArray(4 * 320, '\0')};
        QVERIFY(audio->systemStreams().first()->deliver(buffer));
        // The pointer is taken while the task runs and used again after the stop, to show that the
        // same request gets no further buffer.
        auto* request = english->lastTask()->fakeRequest();
        QCOMPARE(request->buffers().size(), 1);
        // With one source, the samples arrive unchanged.
        QCOMPARE(request->buffers().first().samples, buffer.samples);
        controller->toggle();
        // Stopping closes the stream, so the delivery is refused and the count stays at 1.
        QVERIFY(!audio->systemStreams().first()->deliver(buffer));
        QCOMPARE(request->buffers().size(), 1);
    }
};

// No GUI application is created. The QCoreApplication still supplies the event loop on which the
// starts and the QTRY waits depend.
QTEST_GUILESS_MAIN(CaptionStartTest)
#include "tst_CaptionStart.moc"
