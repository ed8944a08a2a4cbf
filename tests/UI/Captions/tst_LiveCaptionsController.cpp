// The caption engine on a hand-driven clock, a scripted recogniser and translation and minutes
// functions that answer after a latency on the same clock.
#include "UI/Captions/LiveCaptionsController.h"

#include "App/AppSettings.h"
#include "Platform/Fakes/FakeSpeechRecognizer.h"
#include "Translate/TranslateError.h"
#include "UI/DesignSystem/UiClockSleep.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"
#include "support/PreferencesSandbox.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using Controller = LiveCaptionsController;
using Line = Controller::Line;
using State = Line::State;
using Summary = Controller::SummaryState;
using Platform::FakeSpeechRecognizer;
using Platform::FakeSpeechStep;
using Platform::SpeechError;

namespace {

// Factor on the controller's translation delays: the full-scale 450, 1000 and 2400 ms checked in
// delaysAtFullScale become 9, 20 and 48 ms here. Most waits below come from these three numbers,
// so a new scale means new numbers there too.
constexpr double scale = 0.02;

// The code must be one the catalogue holds, because the result of find is dereferenced at once.
// Codes such as "tlh", which the catalogue lacks, go to the controller as plain strings instead.
TargetLanguage lang(const char* code)
{
    return *TargetLanguage::find(QString::fromLatin1(code));
}

// A translation engine on the test's clock: each call is recorded, waits `latencyMs` (without
// watching its token, as an engine whose reply is already on its way) and answers.
struct Translator {
    // The same clock the controller gets in make, so a request's latency simply adds to the delay
    // before it: 9 ms plus 30 ms puts the answer at 39 ms.
    std::shared_ptr<ManualUiClock> clock;
    qint64 latencyMs = 0;
    QStringList calls;
    // The angle brackets keep the source text visible in the translation, so a check can tell
    // which revision of a line an answer belongs to.
    std::function<QString(const QString&)> answer = [](const QString& text) { return QStringLiteral("<%1>").arg(text); };
    // Read when the answer is due, not when the call is made, so switching it while a request is
    // in flight also changes that request.
    bool fail = false;
};

// Everything is taken by value, because the coroutine frame lives on after the caller's arguments
// are gone. QCoro::Task starts at once, so the call is on record before the first wait.
QCoro::Task<QString> translateWith(std::shared_ptr<Translator> translator, QString text, TargetLanguage source,
                                   TargetLanguage target)
{
    // One entry reads like "We will meet again en>zh-Hans". The three-argument arg() fills all
    // places in one pass, so a percent sign followed by a digit inside the text is not replaced in
    // turn.
    translator->calls << QStringLiteral("%1 %2>%3").arg(text, source.code, target.code);
    // The fresh token is one that nobody cancels, so only the clock ends this wait. A request the
    // controller has given up therefore still answers, and the tests can check that the late
    // answer is dropped.
    QCoro::Task<> latency = sleepOnClock(translator->clock, std::chrono::milliseconds(translator->latencyMs), CancelToken());
    co_await latency;
    if (translator->fail)
        throw TranslateError::http(500, QStringLiteral("down"));
    co_return translator->answer(text);
}

// A minutes writer on the test's clock: streams its pieces 10 ms apart, then answers.
struct Minutes {
    std::shared_ptr<ManualUiClock> clock;
    // Joined, the pieces give "## Key decisions", which is shorter than the result below. That
    // lets a check tell the streamed text from the final one.
    QStringList pieces{QStringLiteral("## Key"), QStringLiteral(" decisions")};
    // The spaces and the line break at the ends are there to be trimmed: the controller is
    // expected to show "## Key decisions\n- ship".
    QString result = QStringLiteral("  ## Key decisions\n- ship  \n");
    // When set, it is thrown after all pieces have been streamed, in place of the result.
    std::optional<TranslateError> failure;
    QStringList inputs;
    QList<TargetLanguage> targets;
};

// With the two default pieces a run takes three waits of 10 ms: pieces at 10 and 20 ms, the answer
// at 30 ms. Nothing here looks at a cancellation, so a cancelled run goes on calling onDelta and
// the controller has to ignore it.
QCoro::Task<QString> summarizeWith(std::shared_ptr<Minutes> minutes, QString text, TargetLanguage target,
                                   Controller::DeltaSink onDelta)
{
    minutes->inputs << text;
    minutes->targets << target;
    // A copy, because aSecondStartWins replaces the pieces while a run is suspended inside the
    // loop. Iterating over the shared list would leave the loop on a list that has been assigned
    // anew.
    const QStringList pieces = minutes->pieces;
    for (const QString& piece : pieces) {
        QCoro::Task<> pause = sleepOnClock(minutes->clock, std::chrono::milliseconds(10), CancelToken());
        co_await pause;
        onDelta(piece);
    }
    QCoro::Task<> pause = sleepOnClock(minutes->clock, std::chrono::milliseconds(10), CancelToken());
    co_await pause;
    // Failure and result are read only now, at the end of the run, so a change made by a test
    // while the run is under way still counts.
    if (minutes->failure)
        throw *minutes->failure;
    // A copy: QCoro moves from what co_return names.
    co_return QString(minutes->result);
}

// Turns each line into "state:translation", for example "translated:<And>" or "paused:" when there
// is no translation. One comparison of lists then covers the number of lines, their order, their
// states and their texts.
QStringList states(const Controller& controller)
{
    QStringList out;
    for (const Line& line : controller.lines()) {
        // Indexed by the numeric value of the state, so the names must stay in the order of the
        // State enumeration and a new state needs an entry here.
        static const char* names[] = {"recognizing", "translating", "translated", "sourceOnly", "failed", "paused"};
        out << QStringLiteral("%1:%2").arg(QString::fromLatin1(names[int(line.state)]), line.translation);
    }
    return out;
}

} // namespace

// Lets the optional issue travel in a QVariant, as Qt's meta-type system requires. The macro
// specialises a Qt template and so has to stand outside the anonymous namespace above.
Q_DECLARE_METATYPE(std::optional<LiveCaptionsIssue>)

class TestLiveCaptionsController : public QObject {
    Q_OBJECT

    std::shared_ptr<ManualUiClock> m_clock;
    // Shared with the functions that make hands to the controller, so a test can change the
    // latency, the answer or the failure flag after the controller exists.
    std::shared_ptr<Translator> m_translator;
    std::shared_ptr<Minutes> m_minutes;
    // Not passed by make: a controller gets it only through run. Tests that feed text with
    // receiveTranscript do without it.
    std::shared_ptr<FakeSpeechRecognizer> m_recognizer;

    // Builds a controller on the fakes of the current test. An argument beats what is stored, so a
    // test of stored or default values must pass std::nullopt for the target and for
    // autoSummarize. The default of false keeps stop(true) from starting minutes in tests that are
    // not about them.
    std::unique_ptr<Controller> make(UserDefaults* preferences = nullptr, double timing = scale,
                                     std::optional<TargetLanguage> target = lang("zh-Hans"),
                                     std::optional<bool> autoSummarize = false)
    {
        // Local copies, so that the functions below own the fakes and do not capture the test
        // object. A controller keeps the fakes it was made with even after init replaces the
        // members.
        const std::shared_ptr<Translator> translator = m_translator;
        const std::shared_ptr<Minutes> minutes = m_minutes;
        return std::make_unique<Controller>(
            preferences, target, timing, autoSummarize,
            [translator](QString text, TargetLanguage source, TargetLanguage target, RequestContext) {
                // The request context is left out on purpose of the call: the fake has no way to
                // learn that its request was cancelled.
                return translateWith(translator, text, source, target);
            },
            [minutes](QString text, TargetLanguage target, Controller::DeltaSink onDelta, RequestContext) {
                return summarizeWith(minutes, text, target, onDelta);
            },
            m_clock);
    }

    // Runs what is due now and the main-thread hops it posted.
    void settle()
    {
        // Work can go back and forth: an event may start a wait that is already due, and a due
        // wait may post another event. Each round delivers the posted events and then fires what
        // is due, with the time standing still; three rounds cover the chains used here.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            m_clock->advance(0);
        }
    }

    // Moves the time, then delivers what that set off. A single call can pass through several
    // waits in turn: in aRevisionDuringARequestDropsTheOldAnswer one step of 31 ms sends a request
    // 9 ms in, and its latency counts from that moment, not from the end of the step.
    void advance(qint64 ms)
    {
        m_clock->advance(ms);
        settle();
    }

    // Running on the fake recogniser, as the start leaves a session.
    void run(Controller& controller)
    {
        // The recogniser has to be in place before enterRunning, which starts the first
        // recognition task on it.
        controller.setRecognizer(m_recognizer);
        controller.enterRunning();
        QVERIFY(controller.isRunning());
    }

    // A step of the current recognition task, sent from the recogniser's thread.
    void hear(const FakeSpeechStep& step)
    {
        // The last task is the current one: a final result makes the controller start another, and
        // the next call of hear goes to that. A failed QVERIFY marks the test as failed but
        // returns only from this helper.
        QVERIFY(m_recognizer->lastTask());
        QVERIFY(m_recognizer->lastTask()->send(step));
        // The step arrives on another thread and reaches the controller through the main thread's
        // event queue, so without this the caller would still see the old lines.
        settle();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. The stored preferences are
    // wiped first, since several tests use the same "captions" suite, and the language is set
    // because the expected texts are English. The clock comes before the fakes that share it.
    void init()
    {
        PreferencesSandbox::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        m_clock = std::make_shared<ManualUiClock>();
        m_translator = std::make_shared<Translator>();
        m_translator->clock = m_clock;
        m_minutes = std::make_shared<Minutes>();
        m_minutes->clock = m_clock;
        m_recognizer = std::make_shared<FakeSpeechRecognizer>(QStringLiteral("en-US"));
    }

    // Also runs after a test that failed half-way, so the switch to Chinese in titles does not
    // reach the next test.
    void cleanup() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    // A wait of 8 s is cancelled while the clock stands still. It must end by the token alone,
    // with CancellationError, and leave no entry behind on the clock.
    void aCancelledWaitEndsWithoutTheClock()
    {
        CancelToken token;
        bool ended = false;
        bool cancelled = false;
        // A coroutine lambda without captures: its arguments are copied into the coroutine frame,
        // whereas captures would stay in the lambda object. The two flags are passed as pointers
        // so that the test can read them.
        const auto wait = [](std::shared_ptr<UiClock> clock, CancelToken token, bool* ended, bool* cancelled) -> QCoro::Task<> {
            QCoro::Task<> pause = sleepOnClock(clock, std::chrono::seconds(8), token);
            try {
                co_await pause;
            } catch (const CancellationError&) {
                *cancelled = true;
            }
            *ended = true;
        };
        QCoro::Task<> waiting = wait(m_clock, token, &ended, &cancelled);
        settle();
        // Settling moves the clock by nothing, so a wait that ended here would have ended too
        // early.
        QVERIFY(!ended);
        token.cancel();
        // Runs the event loop until the flag is set. The clock is not advanced, so only the
        // cancellation can bring this about.
        QTRY_VERIFY(ended);
        QVERIFY(cancelled);
        // A cancelled wait must also take itself off the clock, or a later advance would find it
        // still registered.
        QCOMPARE(m_clock->pendingCount(), 0);
    }

    // ---- Settings ----

    void storedSettingsAreRead_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("audioSource");
        QTest::addColumn<QString>("fontSize");
        QTest::addColumn<bool>("draggable");
        QTest::addColumn<bool>("autoSummarize");

        // The defaults: with an empty store the minutes are written automatically and the caption
        // cannot be dragged.
        QTest::newRow("nothing stored") << QVariantMap{} << "microphone" << "medium" << false << true;
        QTest::newRow("raw values")
            << QVariantMap{{Controller::audioSourceKey, "both"}, {Controller::fontSizeKey, "large"},
                           {Controller::draggableKey, true}, {Controller::autoSummarizeKey, false}}
            << "both" << "large" << true << false;
        // Chinese labels are accepted as stored values too and read as the raw values they match:
        // 系统声音 gives systemAudio and 小 gives small.
        QTest::newRow("older labels") << QVariantMap{{Controller::audioSourceKey, "系统声音"}, {Controller::fontSizeKey, "小"}}
                                      << "systemAudio" << "small" << false << true;
        // A flag counts only if it is stored as a Boolean. The number 1 does not turn dragging on,
        // and the text "no" does not turn the automatic minutes off; both settings keep their
        // defaults.
        QTest::newRow("unknown values and non-Boolean flags")
            << QVariantMap{{Controller::audioSourceKey, "speakers"}, {Controller::fontSizeKey, "huge"},
                           {Controller::draggableKey, 1}, {Controller::autoSummarizeKey, "no"}}
            << "microphone" << "medium" << false << true;
    }

    void storedSettingsAreRead()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, audioSource);
        QFETCH(QString, fontSize);
        QFETCH(bool, draggable);
        QFETCH(bool, autoSummarize);
        UserDefaults& preferences = UserDefaults::suite(QStringLiteral("captions"));
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QVERIFY(preferences.setValue(it.key(), it.value()));
        // Both optional arguments are empty, otherwise they would hide what the store holds.
        const auto controller = make(&preferences, scale, std::nullopt, std::nullopt);
        QCOMPARE(controller->audioSource().rawValue(), audioSource);
        QCOMPARE(controller->captionFontSize().rawValue(), fontSize);
        QCOMPARE(controller->captionDraggable(), draggable);
        QCOMPARE(controller->autoSummarizeOnStop(), autoSummarize);
        // None of the rows stores a source locale, so this checks its default each time.
        QCOMPARE(controller->sourceLocale(), QStringLiteral("en-US"));
    }

    // The sources are tried in the order argument, store, application. Each step adds a stronger
    // source while the weaker ones stay set, so "ko" has to beat "ja" and "fr" has to beat both.
    void targetLanguageComesFromTheArgumentTheStoreOrTheApplication()
    {
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        QCOMPARE(make(nullptr, scale, std::nullopt)->targetLanguageCode(), QStringLiteral("ja"));
        UserDefaults& preferences = UserDefaults::suite(QStringLiteral("captions"));
        preferences.setValue(Controller::targetLanguageKey, QStringLiteral("ko"));
        QCOMPARE(make(&preferences, scale, std::nullopt)->targetLanguageCode(), QStringLiteral("ko"));
        QCOMPARE(make(&preferences, scale, lang("fr"))->targetLanguageCode(), QStringLiteral("fr"));
    }

    // Until a caption language is chosen, the user's target language set later (the first-run
    // guide's German) is the captions' one; a chosen or stored one stays.
    void unchosenTargetFollowsTheUsersTargetLanguage()
    {
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("en"));
        UserDefaults& preferences = UserDefaults::suite(QStringLiteral("captions"));
        // The first controller must find no stored code when it is built, because that is what
        // makes it follow the user's setting.
        preferences.remove(Controller::targetLanguageKey);
        const auto following = make(&preferences, scale, std::nullopt);
        // Written between the two constructions: the second controller starts from "ko", while the
        // first has already been built without a stored code.
        preferences.setValue(Controller::targetLanguageKey, QStringLiteral("ko"));
        const auto stored = make(&preferences, scale, std::nullopt);
        // Removed again, so that "ko" can later come only from what the second controller read
        // when it was built, and so that a write by the following one would show.
        preferences.remove(Controller::targetLanguageKey);
        QSignalSpy changed(following.get(), &Controller::targetLanguageCodeChanged);
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("de"));
        QCOMPARE(following->targetLanguageCode(), QStringLiteral("de"));
        QCOMPARE(changed.size(), 1);
        // Following must not store the language. A stored code counts as chosen, and the next
        // controller would then no longer follow.
        QVERIFY(!preferences.stringValue(Controller::targetLanguageKey));
        QCOMPARE(stored->targetLanguageCode(), QStringLiteral("ko"));

        // From an explicit choice on the controller stops following, so the later "ja" has no
        // effect on it.
        following->setTargetLanguageCode(QStringLiteral("fr"));
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        QCOMPARE(following->targetLanguageCode(), QStringLiteral("fr"));
    }

    // The values are read back straight after the setters, with no event loop or clock step
    // between, so storing may not be put off.
    void settersStoreAtOnce()
    {
        UserDefaults& preferences = UserDefaults::suite(QStringLiteral("captions"));
        const auto controller = make(&preferences);
        controller->setSourceLocale(QStringLiteral("ja-JP"));
        controller->setAudioSource(Controller::AudioSource::systemAudio);
        controller->setCaptionFontSize(Controller::CaptionFontSize::small);
        controller->setCaptionDraggable(true);
        // make already passed false, yet the value must reach the store: with nothing stored, the
        // second controller below would come up with true.
        controller->setAutoSummarizeOnStop(false);
        controller->setTargetLanguageCode(QStringLiteral("de"));
        QCOMPARE(preferences.stringValue(Controller::sourceLocaleKey), QStringLiteral("ja-JP"));
        QCOMPARE(preferences.stringValue(Controller::audioSourceKey), QStringLiteral("systemAudio"));
        QCOMPARE(preferences.stringValue(Controller::fontSizeKey), QStringLiteral("small"));
        QCOMPARE(preferences.boolValue(Controller::draggableKey), true);
        QCOMPARE(preferences.boolValue(Controller::autoSummarizeKey), false);
        QCOMPARE(preferences.stringValue(Controller::targetLanguageKey), QStringLiteral("de"));

        // Built with both optional arguments empty, so that what it reports is read from the
        // store.
        const auto again = make(&preferences, scale, std::nullopt, std::nullopt);
        QCOMPARE(again->sourceLocale(), QStringLiteral("ja-JP"));
        QCOMPARE(again->audioSource(), Controller::AudioSource::systemAudio);
        QCOMPARE(again->captionFontSize(), Controller::CaptionFontSize::small);
        QVERIFY(again->captionDraggable());
        QVERIFY(!again->autoSummarizeOnStop());
    }

    void withoutAStoreNothingIsWritten()
    {
        const auto controller = make(nullptr);
        controller->setSourceLocale(QStringLiteral("ja-JP"));
        controller->setAudioSource(Controller::AudioSource::both);
        controller->setTargetLanguageCode(QStringLiteral("de"));
        controller->setCaptionDraggable(true);
        QCOMPARE(controller->sourceLocale(), QStringLiteral("ja-JP"));
        // The standard defaults are where a controller without a store might write by mistake. The
        // value in memory must change all the same, as the line above checks.
        for (const QString& key : {Controller::sourceLocaleKey, Controller::audioSourceKey, Controller::targetLanguageKey,
                                   Controller::draggableKey})
            QVERIFY2(!UserDefaults::standard().hasStoredValue(key), qPrintable(key));
    }

    // Choosing the current target again has two halves: the code is written to the store, but no
    // signal is sent and no line is translated again.
    void theSameTargetIsStoredButNotTranslatedAgain()
    {
        UserDefaults& preferences = UserDefaults::suite(QStringLiteral("captions"));
        const auto controller = make(&preferences);
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("We will meet again tomorrow."));
        advance(20);
        QCOMPARE(m_translator->calls.size(), 1);
        // Takes away the stored code, so that finding it below proves that the setter wrote it.
        preferences.remove(Controller::targetLanguageKey);
        QSignalSpy changed(controller.get(), &Controller::targetLanguageCodeChanged);
        controller->setTargetLanguageCode(QStringLiteral("zh-Hans"));
        QCOMPARE(preferences.stringValue(Controller::targetLanguageKey), QStringLiteral("zh-Hans"));
        // Longer than the longest scaled delay of 48 ms, so a translation scheduled by the setter
        // would have been sent by now.
        advance(100);
        QCOMPARE(m_translator->calls.size(), 1);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(controller->lines().first().state, State::translated);
    }

    // Without a translation the record is the source alone, with no empty second line. The
    // translation is added under it after a line break.
    void lineTexts()
    {
        Line line{QUuid::createUuid(), QStringLiteral("Hello"), lang("en"), lang("zh-Hans"), true, QStringLiteral("Hello"),
                  State::translated};
        QCOMPARE(line.recordText(), QStringLiteral("Hello"));
        line.translation = QStringLiteral("你好");
        QCOMPARE(line.recordText(), QStringLiteral("Hello\n你好"));
        line.state = State::paused;
        QCOMPARE(line.status(), QStringLiteral("The original text has been retained"));
    }

    void titles()
    {
        const auto controller = make();
        QCOMPARE(controller->actionTitle(), QStringLiteral("Turn on real-time subtitles"));
        QCOMPARE(controller->statusTitle(), QStringLiteral("Get ready and start listening"));
        run(*controller);
        QCOMPARE(controller->actionTitle(), QStringLiteral("Stop subtitles"));
        QCOMPARE(controller->statusTitle(), QStringLiteral("Listening to microphone"));
        // The title is made from the current settings on each call, so a new audio source shows
        // while the session is running.
        controller->setAudioSource(Controller::AudioSource::both);
        QCOMPARE(controller->statusTitle(), QStringLiteral("Listening to microphone and system sounds"));
        // An issue takes over both titles: the action offers another try and the status names the
        // problem. Clearing it further down brings the normal start title back.
        controller->failWith(LiveCaptionsIssue{LiveCaptionsIssue::Kind::noSpeech, std::nullopt});
        QCOMPARE(controller->actionTitle(), QStringLiteral("Try again"));
        QCOMPARE(controller->statusTitle(), QStringLiteral("Voice not recognized yet"));

        // The same controller has to answer in the new language, so the titles may not be kept
        // from the time it was built.
        Localization::setCurrentLanguage(QStringLiteral("zh-Hans"));
        QCOMPARE(controller->actionTitle(), QStringLiteral("重试"));
        controller->setIssue(std::nullopt);
        QCOMPARE(controller->actionTitle(), QStringLiteral("开启实时字幕"));
        QCOMPARE(Controller::AudioSource(Controller::AudioSource::systemAudio).title(), QStringLiteral("系统声音"));
    }

    void language_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::newRow("zh-TW") << "zh-TW" << "zh-Hant";
        QTest::newRow("zh-Hant-HK") << "zh-Hant-HK" << "zh-Hant";
        QTest::newRow("zh-CN") << "zh-CN" << "zh-Hans";
        // Without a script part only the TW region among these rows gives Traditional Chinese.
        // Here zh-HK gives zh-Hans, while zh-Hant-HK above gives zh-Hant because it names the
        // script.
        QTest::newRow("zh-HK") << "zh-HK" << "zh-Hans";
        QTest::newRow("ja-JP") << "ja-JP" << "ja";
        QTest::newRow("en-GB") << "en-GB" << "en";
        QTest::newRow("en") << "en" << "en";
        // From here on the rows check the fallback: a locale without a match, an empty one and one
        // with no parts at all give English.
        QTest::newRow("pt-BR") << "pt-BR" << "en";
        QTest::newRow("xx-YY") << "xx-YY" << "en";
        QTest::newRow("empty") << "" << "en";
        QTest::newRow("dashes only") << "--" << "en";
    }

    void language()
    {
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QCOMPARE(Controller::language(locale).code, code);
    }

    // ---- Intake ----

    void equalPartialsScheduleNothing()
    {
        const auto controller = make();
        run(*controller);
        hear(FakeSpeechStep::partial(QStringLiteral("We will meet again")));
        // An unfinished sentence of four words waits 20 ms, so this stops one millisecond short of
        // it.
        advance(19);
        QSignalSpy changed(controller.get(), &Controller::linesChanged);
        hear(FakeSpeechStep::partial(QStringLiteral("We will meet again")));
        // The equal partial may neither signal a change nor restart the wait. The request goes out
        // at 20 ms as planned; a restarted wait would have ended at 39 ms.
        QCOMPARE(changed.size(), 0);
        advance(1);
        QCOMPARE(m_translator->calls, QStringList{QStringLiteral("We will meet again en>zh-Hans")});
    }

    void aGrowingSentenceIsSentOnceWithItsLastText()
    {
        const auto controller = make();
        run(*controller);
        for (const char* text : {"We", "We will", "We will meet", "We will meet again", "We will meet again soon."}) {
            hear(FakeSpeechStep::partial(QString::fromUtf8(text)));
            // Each partial comes 5 ms after the one before, sooner than even the shortest delay of
            // 9 ms, so each change restarts the wait before it can end. The last one arrives at 20
            // ms and the loop ends at 25 ms.
            advance(5);
        }
        QCOMPARE(controller->lines().size(), 1);
        QVERIFY(m_translator->calls.isEmpty());
        advance(4); // 9 ms after its last change: a complete sentence waits 0.45 × 0.02 s
        QCOMPARE(m_translator->calls, QStringList{QStringLiteral("We will meet again soon. en>zh-Hans")});
        QCOMPARE(states(*controller), QStringList{QStringLiteral("translated:<We will meet again soon.>")});
    }

    void anExtendedLastSentenceLeavesEarlierLinesAlone()
    {
        const auto controller = make();
        run(*controller);
        hear(FakeSpeechStep::partial(QStringLiteral("The first point is settled. The second")));
        // Covers both delays: 9 ms for the complete sentence and 48 ms for "The second", which is
        // too short for the normal wait.
        advance(60);
        QCOMPARE(states(*controller), (QStringList{QStringLiteral("translated:<The first point is settled.>"),
                                                   QStringLiteral("translated:<The second>")}));
        // The recogniser sends the whole text again each time. Only the line whose text changed
        // may lose its translation and go back to recognizing.
        hear(FakeSpeechStep::partial(QStringLiteral("The first point is settled. The second one is open")));
        QCOMPARE(states(*controller), (QStringList{QStringLiteral("translated:<The first point is settled.>"),
                                                   QStringLiteral("recognizing:")}));
    }

    void aFinalMidSentenceContinuesTheSameLine()
    {
        const auto controller = make();
        run(*controller);
        const auto first = m_recognizer->lastTask();
        hear(FakeSpeechStep::finalText(QStringLiteral("I am")));
        QCOMPARE(m_recognizer->tasks().size(), 2);
        QVERIFY(first->fakeRequest()->isAudioEnded());
        const QUuid id = controller->lines().first().id;
        hear(FakeSpeechStep::partial(QStringLiteral("interested in this project.")));
        QCOMPARE(controller->lines().size(), 1);
        // The identifier stays the same, so the words of the new task extend the existing line and
        // do not replace it with another.
        QCOMPARE(controller->lines().first().id, id);
        QCOMPARE(controller->lines().first().source, QStringLiteral("I am interested in this project."));
        QVERIFY(controller->lines().first().complete);

        // The old task's late result is not the current task's.
        first->sendAfterCancel(FakeSpeechStep::partial(QStringLiteral("stale words here")));
        settle();
        QCOMPARE(controller->lines().first().source, QStringLiteral("I am interested in this project."));
    }

    void aScriptedTaskPlaysFromTheRecognizersThread()
    {
        const auto controller = make();
        // Scripted before run, because the task that plays the script is created when the session
        // starts.
        m_recognizer->scriptNextTask({FakeSpeechStep::partial(QStringLiteral("hello there")),
                                      FakeSpeechStep::finalText(QStringLiteral("Hello there, my friend."))});
        run(*controller);
        // The steps come from another thread. Settling before they have all been sent could miss
        // the later ones, so the test waits for the playback first.
        m_recognizer->tasks().first()->waitForPlayback();
        settle();
        QCOMPARE(controller->lines().size(), 1);
        QCOMPARE(controller->lines().first().source, QStringLiteral("Hello there, my friend."));
        QVERIFY(controller->lines().first().complete);
        QCOMPARE(m_recognizer->tasks().size(), 2);
        QVERIFY(controller->transcript().carry.isEmpty());
    }

    // The sink stays usable through the whole session, but where it leads changes: to the first
    // request, then to the one after the final result, and nowhere once the session has stopped.
    // The fakes count the buffers, so the content does not matter.
    void audioReachesOnlyTheCurrentRequest()
    {
        const auto controller = make();
        run(*controller);
        const Platform::SpeechAudioBuffer buffer{{48000, 2, Platform::SpeechAudioFormat::SampleType::float32, true},
                                                 QByteArray(64, '\0')};
        controller->audioSink().append(buffer);
        const auto first = m_recognizer->lastTask();
        QCOMPARE(first->fakeRequest()->buffers().size(), 1);
        QCOMPARE(first->request()->options().taskHint, Platform::SpeechRequestOptions::TaskHint::dictation);
        QVERIFY(first->request()->options().requiresOnDeviceRecognition);
        hear(FakeSpeechStep::finalText(QStringLiteral("Done.")));
        controller->audioSink().append(buffer);
        // Still one: the buffer sent after the final result went to the new request.
        QCOMPARE(first->fakeRequest()->buffers().size(), 1);
        QCOMPARE(m_recognizer->lastTask()->fakeRequest()->buffers().size(), 1);
        controller->stop(false);
        controller->audioSink().append(buffer);
        // Still one: after the stop the last request gets no more audio, and it has been cancelled
        // and closed as well.
        QCOMPARE(m_recognizer->lastTask()->fakeRequest()->buffers().size(), 1);
        QVERIFY(m_recognizer->lastTask()->isCancelled());
        QVERIFY(m_recognizer->lastTask()->fakeRequest()->isAudioEnded());
    }

    void theOldestOfTwoHundredAndOneLinesGoesWithItsJob()
    {
        const auto controller = make();
        controller->prepareTranscriptTask();
        QString text;
        // Sentences 0 to 199 fill the list to its limit of 200 lines without pushing one out.
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("Sentence %1 is here. ").arg(i);
        controller->receiveTranscript(text);
        QCOMPARE(controller->lines().size(), 200);
        const QUuid oldest = controller->lines().first().id;
        QVERIFY(controller->hasTranslationTicket(oldest));
        // The whole text comes again with one more sentence, which makes 201. Sentence 0 has to go
        // along with its translation job, so 199 old jobs and one new one remain.
        controller->receiveTranscript(text + QStringLiteral("One more here."));
        QCOMPARE(controller->lines().size(), 200);
        QCOMPARE(controller->lines().first().source, QStringLiteral("Sentence 1 is here."));
        QVERIFY(!controller->hasTranslationTicket(oldest));
        QCOMPARE(controller->pendingTranslationCount(), 200);
        // Long enough for "One more here." as well, which has only three words and waits 48 ms.
        // Had the job of the dropped line survived, there would be 201 calls.
        advance(60);
        QCOMPARE(m_translator->calls.size(), 200);
        QVERIFY(!m_translator->calls.contains(QStringLiteral("Sentence 0 is here. en>zh-Hans")));
    }

    // ---- Stop ----

    void stopWithFlushTranslatesTheRestAtOnceAndWritesMinutes()
    {
        const auto controller = make(nullptr, scale, lang("zh-Hans"), true);
        m_translator->latencyMs = 50;
        run(*controller);
        hear(FakeSpeechStep::partial(QStringLiteral("The budget is approved. We need two more")));
        advance(9); // the complete line goes; the other waits 20 ms
        QCOMPARE(states(*controller), (QStringList{QStringLiteral("translating:"), QStringLiteral("recognizing:")}));
        // The second sentence is now complete and a third has begun, so the stop meets one request
        // in flight and two lines still waiting.
        hear(FakeSpeechStep::partial(QStringLiteral("The budget is approved. We need two more. And")));
        // Flushing marks the waiting lines as translating within this very call, whatever is left
        // of their delay. The minutes then wait for all three.
        controller->stop(true);
        QVERIFY(!controller->isRunning());
        QCOMPARE(states(*controller), (QStringList{QStringLiteral("translating:"), QStringLiteral("translating:"),
                                                   QStringLiteral("translating:")}));
        QCOMPARE(controller->summaryState(), Summary::waitingForTranslations);
        settle();
        // Three and not four: the line already in flight is not sent a second time.
        QCOMPARE(m_translator->calls.size(), 3);
        // The first request went out at 9 ms and the flushed ones at the same time on the clock,
        // so with a latency of 50 ms all the answers are due together.
        advance(50);
        QCOMPARE(states(*controller), (QStringList{QStringLiteral("translated:<The budget is approved.>"),
                                                   QStringLiteral("translated:<We need two more.>"),
                                                   QStringLiteral("translated:<And>")}));
        advance(5);
        QCOMPARE(controller->summaryState(), Summary::summarizing);
        QCOMPARE(m_minutes->inputs.size(), 1);
        // The last line was translated only by the flush, so finding it here proves that the
        // minutes waited for it.
        QVERIFY(m_minutes->inputs.first().contains(QStringLiteral("Translation: <And>")));
    }

    void stopWithoutFlushPausesAndCancels()
    {
        const auto controller = make(nullptr, scale, lang("zh-Hans"), true);
        m_translator->latencyMs = 50;
        run(*controller);
        controller->setTargetLanguageCode(QStringLiteral("zh-Hans"));
        hear(FakeSpeechStep::partial(QStringLiteral("First it is done. Then it is sent.")));
        advance(9);
        advance(50);
        QCOMPARE(states(*controller), (QStringList{QStringLiteral("translated:<First it is done.>"),
                                                   QStringLiteral("translated:<Then it is sent.>")}));
        // Set once the first two answers are in, so only the third line fails.
        m_translator->fail = true;
        hear(FakeSpeechStep::partial(QStringLiteral("First it is done. Then it is sent. Then it will fail.")));
        advance(9);
        advance(50);
        QCOMPARE(states(*controller).at(2), QStringLiteral("failed:"));
        m_translator->fail = false;
        // The third line keeps its text and therefore its failure. The fourth is complete and goes
        // out after 9 ms, while "One waiting" has two words and waits 48 ms, so the stop meets one
        // line of each kind.
        hear(FakeSpeechStep::partial(QStringLiteral(
            "First it is done. Then it is sent. Then it will fail. One is in flight now. One waiting")));
        advance(9);
        QCOMPARE(states(*controller).mid(3), (QStringList{QStringLiteral("translating:"), QStringLiteral("recognizing:")}));

        // Lines that are in flight or waiting become paused. Those already translated or failed
        // keep their state.
        controller->stop(false);
        QCOMPARE(states(*controller),
                 (QStringList{QStringLiteral("translated:<First it is done.>"), QStringLiteral("translated:<Then it is sent.>"),
                              QStringLiteral("failed:"), QStringLiteral("paused:"), QStringLiteral("paused:")}));
        QCOMPARE(controller->pendingTranslationCount(), 0);
        // The fake still answers the request in flight during this time, and the answer may not
        // wake the paused line.
        advance(100);
        QCOMPARE(states(*controller).mid(3), (QStringList{QStringLiteral("paused:"), QStringLiteral("paused:")}));
        // Automatic minutes are switched on in this test, yet a stop without flush starts none.
        QCOMPARE(controller->summaryState(), Summary::idle);
    }

    void callsAfterStopDoNothing()
    {
        const auto controller = make();
        run(*controller);
        hear(FakeSpeechStep::partial(QStringLiteral("Before the stop")));
        // Kept from before the stop, so that the late callback surely comes from the task of the
        // ended session.
        const auto task = m_recognizer->lastTask();
        controller->stop(true);
        // The late step carries an error and a final text. Neither may have an effect: no new
        // line, no issue and no second task.
        task->sendAfterCancel(FakeSpeechStep::failure(SpeechError(QStringLiteral("kLSRErrorDomain"), 201, QStringLiteral("x")),
                                                      Platform::SpeechRecognitionResult{QStringLiteral("after"), true}));
        settle();
        QCOMPARE(controller->lines().size(), 1);
        QCOMPARE(controller->lines().first().source, QStringLiteral("Before the stop"));
        QVERIFY(!controller->issue());
        QCOMPARE(m_recognizer->tasks().size(), 1);
    }

    void anErrorWithAResultAppliesItThenStops()
    {
        const auto controller = make();
        run(*controller);
        // The result has to be applied before the error ends the session, or the last words would
        // be lost. The error stops without flushing, so the new line ends as paused and is not
        // sent.
        hear(FakeSpeechStep::failure(
            SpeechError(QStringLiteral("kAFAssistantErrorDomain"), 1110, QStringLiteral("No speech detected")),
            Platform::SpeechRecognitionResult{QStringLiteral("Last words we heard"), false}));
        QVERIFY(!controller->isRunning());
        QCOMPARE(controller->lines().size(), 1);
        QCOMPARE(controller->lines().first().source, QStringLiteral("Last words we heard"));
        QCOMPARE(controller->lines().first().state, State::paused);
        // The detail text is put together as domain, code in brackets, a dot and the message.
        QCOMPARE(controller->issue(),
                 (LiveCaptionsIssue{LiveCaptionsIssue::Kind::noSpeech,
                                    QStringLiteral("kAFAssistantErrorDomain (1110) · No speech detected")}));
        QVERIFY(m_recognizer->lastTask()->isCancelled());
    }

    void stopHidesAndReleasesTheWindowAndStopsTheAudio()
    {
        struct Window final : Controller::CaptionWindow {
            QStringList* events;
            void show() override { *events << QStringLiteral("show"); }
            void orderOut() override { *events << QStringLiteral("orderOut"); }
        };
        struct Audio final : Controller::SessionAudio {
            QStringList* events;
            void stopMicrophone() override { *events << QStringLiteral("microphone"); }
            void stopSystemAudio() override { *events << QStringLiteral("systemAudio"); }
        };
        // Declared before the controller and so destroyed after it. The fake window and audio
        // write to this list through plain pointers.
        QStringList events;
        const auto controller = make();
        // The factory is used when the session starts, so it has to be set before run. Its window
        // is also shown there, which is the first event in the list.
        controller->setWindowFactory([&events](Controller&) {
            auto window = std::make_shared<Window>();
            window->events = &events;
            return window;
        });
        auto audio = std::make_shared<Audio>();
        audio->events = &events;
        controller->setSessionAudio(audio);
        run(*controller);
        QVERIFY(controller->window());
        controller->stop(true);
        // The audio stops before the window goes away, the microphone first. The controller then
        // lets go of the window, so a new session needs a new one.
        QCOMPARE(events, (QStringList{QStringLiteral("show"), QStringLiteral("microphone"),
                                      QStringLiteral("systemAudio"), QStringLiteral("orderOut")}));
        QVERIFY(!controller->window());
    }

    // ---- Line translation ----

    void delaysAtFullScale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("complete sentence of six words") << "We can ship it next week." << 450;
        QTest::newRow("unfinished sentence") << "We can ship it next" << 1000;
        // Complete, but with only three words. The length counts before the full stop, so this
        // line waits 2400 ms and not 450 ms.
        QTest::newRow("three words") << "Ship it now." << 2400;
    }

    void delaysAtFullScale()
    {
        QFETCH(QString, text);
        QFETCH(int, delayMs);
        const auto controller = make(nullptr, 1.0);
        controller->prepareTranscriptTask();
        controller->receiveTranscript(text);
        // One millisecond before the delay ends nothing may have been sent; the next step of 1 ms
        // must send exactly one request. Together they fix the delay to the millisecond.
        advance(delayMs - 1);
        QVERIFY(m_translator->calls.isEmpty());
        QCOMPARE(controller->lines().first().state, State::recognizing);
        advance(1);
        QCOMPARE(m_translator->calls.size(), 1);
    }

    void theSameLanguageIsNotSent()
    {
        // The source locale defaults to en-US, which maps to "en" and so equals this target. Such
        // a line ends as sourceOnly and no request is made.
        const auto controller = make(nullptr, scale, lang("en"));
        QVERIFY(controller->sameLanguage());
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("Nothing to translate here."));
        advance(100);
        QCOMPARE(states(*controller), QStringList{QStringLiteral("sourceOnly:")});
        QVERIFY(m_translator->calls.isEmpty());
    }

    void answersAreTrimmedAndBlankAnswersFail()
    {
        const auto controller = make();
        m_translator->answer = [](const QString& text) {
            // Picks the line "Blank answer for this." by its first letter. A reply of white space
            // only counts as a failure, while the other reply is shown without its outer spaces
            // and line break.
            return text.startsWith(u'B') ? QStringLiteral(" \n ") : QStringLiteral("  我们明天见\n");
        };
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("A meeting tomorrow then. Blank answer for this."));
        advance(20);
        QCOMPARE(states(*controller), (QStringList{QStringLiteral("translated:我们明天见"), QStringLiteral("failed:")}));
        // A failed job is removed just like a finished one. Otherwise the minutes would go on
        // waiting for it.
        QCOMPARE(controller->pendingTranslationCount(), 0);
    }

    void aTargetChangeTranslatesOnlyTheLastLineAgain()
    {
        const auto controller = make();
        m_translator->latencyMs = 30;
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("The first one is done. The second one is done."));
        advance(9);
        advance(30);
        controller->receiveTranscript(QStringLiteral("The first one is done. The second one is done. The third one is late."));
        advance(9); // the third line's request is on its way
        // The last line takes the new target at once and goes back to recognizing, so it waits its
        // delay of 9 ms anew. The lines before it keep their language and their translation.
        controller->setTargetLanguageCode(QStringLiteral("ja"));
        QCOMPARE(controller->lines().last().targetLanguage, lang("ja"));
        QCOMPARE(controller->lines().last().state, State::recognizing);
        advance(30); // the zh-Hans answer arrives and is dropped
        QCOMPARE(controller->lines().last().translation, QString());
        // The Japanese request needs its own 9 ms delay and 30 ms latency, and both fit into these
        // last steps.
        advance(9);
        advance(30);
        // Skips the calls for the first two lines. The third text was sent once for each target,
        // and no call was made for the earlier lines again.
        QCOMPARE(m_translator->calls.mid(2), (QStringList{QStringLiteral("The third one is late. en>zh-Hans"),
                                                          QStringLiteral("The third one is late. en>ja")}));
        QCOMPARE(controller->lines().first().targetLanguage, lang("zh-Hans"));
        QCOMPARE(controller->lines().last().state, State::translated);

        // A code the catalogue lacks acts as Simplified Chinese.
        controller->setTargetLanguageCode(QStringLiteral("tlh"));
        QCOMPARE(controller->lines().last().targetLanguage.code, QStringLiteral("zh-Hans"));
        QCOMPARE(controller->lines().last().targetLanguage.name, QStringLiteral("Chinese (Simplified)"));
        // zh-CN maps to zh-Hans, the language that stands in for the unknown code, so source and
        // target now count as the same.
        controller->setSourceLocale(QStringLiteral("zh-CN"));
        QVERIFY(controller->sameLanguage());
    }

    void aRevisionDuringARequestDropsTheOldAnswer()
    {
        const auto controller = make();
        m_translator->latencyMs = 30;
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("We could meet on Monday."));
        advance(9);
        // Arrives at 9 ms, just as the Monday request has gone out. The new text waits 9 ms, is
        // sent at 18 ms and is answered at 48 ms.
        controller->receiveTranscript(QStringLiteral("We could meet on Tuesday."));
        // The clock now stands at 40 ms, one past the Monday answer at 39 ms. The line is still
        // translating, because that answer belongs to the older text.
        advance(31); // the Monday answer arrives now and is dropped
        QCOMPARE(states(*controller), QStringList{QStringLiteral("translating:")});
        advance(8);
        QCOMPARE(states(*controller), QStringList{QStringLiteral("translated:<We could meet on Tuesday.>")});
    }

    void aFailedLineIsRetriedAtOnce()
    {
        const auto controller = make();
        m_translator->fail = true;
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("This one fails first."));
        advance(9);
        QCOMPARE(states(*controller), QStringList{QStringLiteral("failed:")});
        m_translator->fail = false;
        // With true the line skips its delay: it is translating as soon as the call returns, and
        // settling without moving the clock is enough to send it.
        controller->scheduleTranslation(controller->lines().first().id, true);
        QCOMPARE(states(*controller), QStringList{QStringLiteral("translating:")});
        settle();
        QCOMPARE(states(*controller), QStringList{QStringLiteral("translated:<This one fails first.>")});
        QCOMPARE(m_translator->calls.size(), 2);
    }

    // ---- History ----

    void clearHistoryWaitsForTheSessionToEnd()
    {
        const auto controller = make();
        run(*controller);
        hear(FakeSpeechStep::partial(QStringLiteral("Still running here.")));
        // During a session this does nothing: the line stays and so does its pending job.
        controller->clearHistory();
        QCOMPARE(controller->lines().size(), 1);
        QVERIFY(controller->hasTranslationTicket(controller->lines().first().id));
    }

    void clearHistoryDropsAJobAndTheMinutesInFlight()
    {
        const auto controller = make();
        m_translator->latencyMs = 30;
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("A line for the minutes. A line in flight now."));
        advance(9);
        advance(30);
        // The first two lines are translated by now. The third goes out 9 ms later and is still
        // unanswered when the history is cleared.
        controller->receiveTranscript(QStringLiteral("A line for the minutes. A line in flight now. Another one is in flight."));
        advance(9);
        controller->summarizeTranscript(false);
        // The pieces come at 10 and 20 ms, so at 15 ms only the first has arrived.
        advance(15); // one piece streamed
        QCOMPARE(controller->summaryText(), QStringLiteral("## Key"));
        controller->clearHistory();
        QVERIFY(controller->lines().isEmpty());
        QCOMPARE(controller->pendingTranslationCount(), 0);
        // Time enough for the translation answer, the second piece and the final minutes to
        // arrive. None of them may bring back a line or a text that has been cleared.
        advance(100);
        QVERIFY(controller->lines().isEmpty());
        QCOMPARE(controller->summaryState(), Summary::idle);
        QCOMPARE(controller->summaryText(), QString());
        QVERIFY(controller->transcript().utterances().isEmpty());
    }

    // ---- Minutes ----

    void minutesInput()
    {
        const auto controller = make();
        m_translator->answer = [](const QString& text) {
            // Gives the second sentence back unchanged, to show that a translation equal to its
            // source is left out of the input.
            return text.startsWith(u'S') ? text : QStringLiteral("<%1>").arg(text);
        };
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("First we agree on it. Same words come back. Third one."));
        advance(9); // the third line, short, waits longer
        // The lines are numbered from 1 and parted by a blank line. The third has no translation
        // yet and goes in with its source alone.
        QCOMPARE(controller->summaryInputText(),
                 QStringLiteral("[1] First we agree on it.\nTranslation: <First we agree on it.>\n\n"
                                "[2] Same words come back.\n\n[3] Third one."));
    }

    void minutesStreamThenTakeTheTrimmedResult()
    {
        const auto controller = make();
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("We ship on Friday."));
        controller->summarizeTranscript(false);
        QCOMPARE(controller->summaryState(), Summary::summarizing);
        // Lets the run begin its first wait at the present time, so that the steps of 10 ms below
        // match its pieces.
        settle();
        advance(10);
        QCOMPARE(controller->summaryText(), QStringLiteral("## Key"));
        advance(10);
        QCOMPARE(controller->summaryText(), QStringLiteral("## Key decisions"));
        advance(10);
        // The final result replaces the streamed text as a whole; it is not added to it.
        QCOMPARE(controller->summaryText(), QStringLiteral("## Key decisions\n- ship"));
        QCOMPARE(controller->summaryState(), Summary::ready);
    }

    void minutesWaitForAJobOrEightSeconds()
    {
        const auto controller = make(nullptr, 1.0);
        m_translator->latencyMs = 5000;
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("We can ship it next week."));
        controller->summarizeTranscript(true);
        QCOMPARE(controller->summaryState(), Summary::waitingForTranslations);
        // The job is sent after 450 ms and answered 5000 ms later, at 5450 ms. This stops one
        // millisecond before that.
        advance(5449);
        QCOMPARE(controller->summaryState(), Summary::waitingForTranslations);
        advance(40);
        QCOMPARE(controller->summaryState(), Summary::summarizing);
        QVERIFY(m_minutes->inputs.first().contains(QStringLiteral("Translation: <We can ship it next week.>")));

        // A job that never ends: the minutes go ahead 8 s after they started.
        m_translator->latencyMs = 60000;
        controller->receiveTranscript(QStringLiteral("We can ship it next week. And then rest."));
        // "And then rest." has three words and waits 2400 ms, so its job has not even been sent
        // when the minutes start. With 60 s of latency it outlasts their limit.
        advance(1000);
        controller->summarizeTranscript(true);
        QCOMPARE(controller->summaryState(), Summary::waitingForTranslations);
        advance(7990);
        QCOMPARE(controller->summaryState(), Summary::waitingForTranslations);
        // Passes the limit, 8005 ms after the start. The job is neither finished nor dropped, as
        // the count of one below shows.
        advance(15);
        QCOMPARE(controller->summaryState(), Summary::summarizing);
        QCOMPARE(controller->pendingTranslationCount(), 1);
        // The run's three waits of 10 ms end within this step.
        advance(30);
        QCOMPARE(controller->summaryError().value_or(QString()), QString());
        QCOMPARE(controller->summaryState(), Summary::ready);
    }

    void cancellingTheMinutes()
    {
        const auto controller = make();
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("We ship on Friday."));
        controller->summarizeTranscript(false);
        // Cancelled before the first piece, so there is no text to keep and the state goes back to
        // idle.
        controller->cancelSummary();
        QCOMPARE(controller->summaryState(), Summary::idle);
        advance(100);
        QCOMPARE(controller->summaryText(), QString());

        controller->summarizeTranscript(false);
        settle();
        advance(10);
        // Cancelled after the first piece. The text so far is kept and counts as ready, and the
        // pieces the fake still sends are not added to it.
        controller->cancelSummary();
        QCOMPARE(controller->summaryState(), Summary::ready);
        advance(100);
        QCOMPARE(controller->summaryText(), QStringLiteral("## Key"));
        QCOMPARE(controller->summaryState(), Summary::ready);
    }

    void aSecondStartWins()
    {
        const auto controller = make();
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("We ship on Friday."));
        controller->summarizeTranscript(false);
        settle();
        // The first run is in the middle of its first wait, holding its own copy of the old
        // pieces, when the second one starts.
        advance(5);
        m_minutes->pieces = {QStringLiteral("Second")};
        m_minutes->result = QStringLiteral("Second run");
        // The new run sends its piece 10 ms later and its answer at 20 ms, while the first is
        // still streaming. What the older run delivers may not end up in the text.
        controller->summarizeTranscript(false);
        advance(100);
        QCOMPARE(controller->summaryText(), QStringLiteral("Second run"));
        QCOMPARE(controller->summaryState(), Summary::ready);
    }

    void minutesFailures()
    {
        const auto controller = make();
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("We ship on Friday."));
        // White space only, so nothing is left after trimming, and an empty summary is reported as
        // a failure.
        m_minutes->result = QStringLiteral(" \n ");
        controller->summarizeTranscript(false);
        advance(100);
        QCOMPARE(controller->summaryState(), Summary::failed);
        QCOMPARE(controller->summaryError(), QStringLiteral("The returned content cannot be parsed: Summary returns empty"));

        m_minutes->failure = TranslateError::notConfigured(QStringLiteral("Meeting minutes require a configured AI model."));
        controller->summarizeTranscript(false);
        // A new start clears the earlier error at once, before the run has had time to fail again.
        QCOMPARE(controller->summaryError(), std::nullopt);
        advance(100);
        QCOMPARE(controller->summaryState(), Summary::failed);
        QCOMPARE(controller->summaryError(), m_minutes->failure->description());

        // Blank lines alone start nothing.
        const auto blank = make();
        blank->prepareTranscriptTask();
        blank->receiveTranscript(QStringLiteral("   "));
        blank->summarizeTranscript(false);
        QCOMPARE(blank->summaryState(), Summary::idle);
    }

    void minutesLanguageFallsBackToEnglish()
    {
        // The catalogue lacks this code, so the minutes turn to the user's target language,
        // Japanese in the first run. The captions' own target, zh-Hans from make, is not used.
        AppSettings::shared().setSummaryLanguageCode(QStringLiteral("tlh"));
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        const auto controller = make();
        controller->prepareTranscriptTask();
        controller->receiveTranscript(QStringLiteral("We ship on Friday."));
        controller->summarizeTranscript(false);
        // Now neither setting names a known language, which leaves English. The first run keeps
        // "ja", because its language was settled when it started.
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("tlh"));
        controller->summarizeTranscript(false);
        advance(100);
        QCOMPARE(m_minutes->targets.size(), 2);
        QCOMPARE(m_minutes->targets.at(0).code, QStringLiteral("ja"));
        QCOMPARE(m_minutes->targets.at(1), (TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")}));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The include of the .moc file
// after it is required because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestLiveCaptionsController)
#include "tst_LiveCaptionsController.moc"
