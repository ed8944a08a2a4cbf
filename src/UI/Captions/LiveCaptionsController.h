#pragma once

#include "Platform/SpeechRecognizer.h"
#include "Translate/TargetLanguage.h"
#include "UI/Captions/CaptionSystemAudioCapture.h"
#include "UI/Captions/CaptionTranscript.h"
#include "UI/Captions/LiveCaptionsIssue.h"
#include "UI/Captions/SpeechBufferSink.h"
#include "UI/DesignSystem/UiClock.h"
#include "Util/Async/CancelToken.h"
#include "Util/Async/RequestContext.h"
#include "Util/RawValueEnum.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class UserDefaults;

// The caption engine: recognised speech becomes caption lines, each line is translated on its own
// after a pause, a stop finishes or pauses the lines and writes the meeting minutes. It holds
// everything the caption window and the Live pane show. Main thread only.
//
// The session's audio and the caption window are not part of the engine: the start installs the
// session's audio (SessionAudio) and the window's owner installs a factory (CaptionWindow), and
// stop() ends them at their places in its order.
class LiveCaptionsController : public QObject {
    Q_OBJECT

public:
    struct Line {
        enum class State { recognizing, translating, translated, sourceOnly, failed, paused };

        QUuid id;
        QString source;
        TargetLanguage sourceLanguage;
        TargetLanguage targetLanguage;
        bool complete = false;
        QString translation;
        State state = State::recognizing;

        // In the interface language.
        QString status() const;
        // The source, and under it the translation when there is one that differs from it.
        QString recordText() const;

        bool operator==(const Line&) const = default;
    };

    // Where the audio comes from. Stored as its raw value.
    class AudioSource : public RawValueEnum<AudioSource> {
    public:
        enum Value { microphone, systemAudio, both };
        static constexpr const char* rawValues[] = {"microphone", "systemAudio", "both"};

        constexpr AudioSource(Value value)
            : RawValueEnum(value)
        {
        }
        constexpr operator Value() const { return static_cast<Value>(index()); }

        // In the interface language.
        QString title() const;
        // A raw value, or one of the labels stored by older versions; anything else gives none.
        static std::optional<AudioSource> fromStored(const QString& text);
    };

    // The text size of the caption window. Stored as its raw value.
    class CaptionFontSize : public RawValueEnum<CaptionFontSize> {
    public:
        enum Value { small, medium, large };
        static constexpr const char* rawValues[] = {"small", "medium", "large"};

        constexpr CaptionFontSize(Value value)
            : RawValueEnum(value)
        {
        }
        constexpr operator Value() const { return static_cast<Value>(index()); }

        QString title() const;
        static std::optional<CaptionFontSize> fromStored(const QString& text);
    };

    enum class SummaryState { idle, waitingForTranslations, summarizing, ready, failed };

    // Keys of the settings in the preferences store.
    static inline const QString sourceLocaleKey = QStringLiteral("velto.captions.sourceLocale");
    static inline const QString targetLanguageKey = QStringLiteral("velto.captions.targetLanguage");
    static inline const QString autoSummarizeKey = QStringLiteral("velto.captions.autoSummarize");
    static inline const QString audioSourceKey = QStringLiteral("velto.captions.audioSource");
    static inline const QString fontSizeKey = QStringLiteral("velto.captions.fontSize");
    static inline const QString draggableKey = QStringLiteral("velto.captions.draggable");
    static inline const QString originXKey = QStringLiteral("velto.captions.originX");
    static inline const QString originYKey = QStringLiteral("velto.captions.originY");

    // Translates one caption line. Main thread; may throw (the line then shows it failed).
    using Translation
        = std::function<QCoro::Task<QString>(QString text, TargetLanguage source, TargetLanguage target, RequestContext)>;
    using DeltaSink = std::function<void(const QString& piece)>;
    // Writes the minutes of a numbered transcript, handing each streamed piece to the sink on the
    // main thread, and returns the whole minutes.
    using Summarizer
        = std::function<QCoro::Task<QString>(QString transcript, TargetLanguage target, DeltaSink onDelta, RequestContext)>;

    // The audio capture of a running session. stop() stops the microphone first (the tap and its
    // engine), then the system audio (without waiting for its stream to end).
    class SessionAudio {
    public:
        virtual ~SessionAudio() = default;
        virtual void stopMicrophone() = 0;
        virtual void stopSystemAudio() = 0;
    };

    // The floating caption window, made when a session starts running and released at its stop.
    class CaptionWindow {
    public:
        virtual ~CaptionWindow() = default;
        virtual void show() = 0;
        virtual void orderOut() = 0;
    };
    using WindowFactory = std::function<std::shared_ptr<CaptionWindow>(LiveCaptionsController& controller)>;

    // `preferences` null persists nothing and reads the defaults. A target given wins over the
    // stored one; without one, the stored one, else the application's target language. Without a
    // translation or summarizer the configured engines are used. Every translation delay and the
    // minutes' wait are multiplied by `timingScale` and run on `clock` (the process's clock when
    // none is given).
    LiveCaptionsController(UserDefaults* preferences, std::optional<TargetLanguage> target, double timingScale,
                           std::optional<bool> autoSummarize = std::nullopt, Translation translation = {},
                           Summarizer summarizer = {}, std::shared_ptr<UiClock> clock = {}, QObject* parent = nullptr);
    ~LiveCaptionsController() override;

    // Over the standard preferences, the configured engines and a timing scale of 1.
    static LiveCaptionsController& shared();

    // ---- Published state ----
    QList<Line> lines() const { return m_lines; }
    bool isRunning() const { return m_isRunning; }
    bool isStarting() const { return m_isStarting; }
    std::optional<LiveCaptionsIssue> issue() const { return m_issue; }
    void setIssue(std::optional<LiveCaptionsIssue> issue);
    SummaryState summaryState() const { return m_summaryState; }
    QString summaryText() const { return m_summaryText; }
    std::optional<QString> summaryError() const { return m_summaryError; }

    // ---- Settings, each stored at once under its key ----
    QString sourceLocale() const { return m_sourceLocale; }
    void setSourceLocale(const QString& locale);
    // Assigning stores it even when unchanged; a change re-translates the latest line.
    QString targetLanguageCode() const { return m_targetLanguageCode; }
    void setTargetLanguageCode(const QString& code);
    bool autoSummarizeOnStop() const { return m_autoSummarizeOnStop; }
    void setAutoSummarizeOnStop(bool on);
    AudioSource audioSource() const { return m_audioSource; }
    void setAudioSource(AudioSource source);
    CaptionFontSize captionFontSize() const { return m_captionFontSize; }
    void setCaptionFontSize(CaptionFontSize size);
    bool captionDraggable() const { return m_captionDraggable; }
    void setCaptionDraggable(bool draggable);

    UserDefaults* preferences() const { return m_preferences; }
    double timingScale() const { return m_timingScale; }
    const CaptionTranscript& transcript() const { return m_transcript; }
    QUuid generation() const { return m_generation; }

    // Title of the start/stop button and the status line, in the interface language.
    QString actionTitle() const;
    QString statusTitle() const;
    // The speech language already is the caption language: nothing is translated.
    bool sameLanguage() const;
    // Catalogue entry of the caption target, "zh-Hans" when the code is not in the catalogue.
    TargetLanguage targetLanguage() const;

    // ---- Operations ----
    // The start/stop button: starts when idle, otherwise stops with flushing (which also
    // cancels a start under way).
    void toggle();
    // Starts a session from the current audio source: the permissions, then the audio and the
    // recogniser; returns at once, and every outcome shows in the published state.
    void start();
    // Forgets every line, the transcript and the minutes; nothing while a session starts or runs.
    void clearHistory();
    // Ends the session. `flushPending` (the user's stop) translates the unfinished lines at once
    // and writes the minutes when they are on; otherwise (a failure) every pending translation is
    // cancelled and the unfinished lines are paused.
    void stop(bool flushPending);
    // Feeds one recognised text of the current recognition task, as the recogniser would.
    void receiveTranscript(const QString& text);
    // Begins a transcript task in the language of the speech locale, as a recognition task does.
    void prepareTranscriptTask();
    // Starts (or renews) the recognition task of a running session.
    void beginRecognition();
    // Translates the line again, at once when `immediately` (the retry of a failed line).
    void scheduleTranslation(const QUuid& id, bool immediately);
    // Writes the minutes from the lines, after the pending translations when `waitForPendingTranslations`.
    void summarizeTranscript(bool waitForPendingTranslations);
    void cancelSummary();
    // The numbered transcript the minutes are written from.
    QString summaryInputText() const;

    // The catalogue language of a speech locale ("zh-TW" is Traditional Chinese); English when none.
    static TargetLanguage language(const QString& localeIdentifier);

    // ---- The start's seams ----
    // Whether a start is under way with this token; the start calls it after each of its waits.
    bool isCurrentStart(const QUuid& token) const { return m_isStarting && m_generation == token; }
    std::shared_ptr<Platform::SpeechRecognizer> recognizer() const { return m_recognizer; }
    void setRecognizer(std::shared_ptr<Platform::SpeechRecognizer> recognizer) { m_recognizer = std::move(recognizer); }
    void setSessionAudio(std::shared_ptr<SessionAudio> audio) { m_sessionAudio = std::move(audio); }
    SpeechBufferSink& audioSink() { return *m_audioSink; }
    // The microphone of the running session is open.
    bool tapInstalled() const;
    // The system-audio stream of the running session, once its start completed for it.
    std::shared_ptr<CaptionSystemAudioCapture> systemAudioCapture() const;
    // The session runs: recognition begins and the caption window shows.
    void enterRunning();
    // Stops without flushing, then shows the issue: every failed start or session ends so.
    void failWith(LiveCaptionsIssue issue);
    void setWindowFactory(WindowFactory factory) { m_windowFactory = std::move(factory); }
    std::shared_ptr<CaptionWindow> window() const { return m_window; }
    void showWindow();

    // The jobs and tickets in flight (for the views and tests that wait on them).
    int pendingTranslationCount() const { return int(m_translationJobs.size()); }
    bool hasTranslationTicket(const QUuid& id) const { return m_translationTickets.contains(id); }

    // The default closures, over the application's settings and engines.
    static Translation defaultTranslation();
    static Summarizer defaultSummarizer();

Q_SIGNALS:
    void linesChanged();
    void isRunningChanged();
    void isStartingChanged();
    void issueChanged();
    void summaryStateChanged();
    void summaryTextChanged();
    void summaryErrorChanged();
    void sourceLocaleChanged();
    void targetLanguageCodeChanged();
    void autoSummarizeOnStopChanged();
    void audioSourceChanged();
    void captionFontSizeChanged();
    void captionDraggableChanged();

private:
    qsizetype indexOfLine(const QUuid& id) const;
    void setLines(QList<Line> lines);
    void setLineState(qsizetype index, Line::State state);
    void setRunning(bool running);
    void setStarting(bool starting);
    void setSummaryState(SummaryState state);
    void setSummaryText(const QString& text);
    void setSummaryError(std::optional<QString> error);
    void cancelTranslation(const QUuid& id);
    void refreshLatestTranslation();
    void store(const QString& key, const QVariant& value);
    void handleRecognition(QUuid token, std::optional<Platform::SpeechRecognitionResult> result,
                           std::optional<Platform::SpeechError> error);

    class CaptionSessionAudio;
    static QCoro::Task<> runStart(QPointer<LiveCaptionsController> self, QUuid token, AudioSource sourceMode);
    // Opens the audio and the recogniser of a start whose permissions are granted; completes it.
    static QCoro::Task<> begin(QPointer<LiveCaptionsController> self, QUuid token, AudioSource sourceMode);
    // A stream of the running session ended by itself.
    void audioStopped(const std::shared_ptr<void>& stream, const QString& description);
    CaptionSessionAudio& captionAudio();

    static QCoro::Task<> runTranslation(QPointer<LiveCaptionsController> self, QUuid ticket, Line copy,
                                        double delaySeconds, CancelToken token, std::shared_ptr<UiClock> clock,
                                        Translation translate);
    static QCoro::Task<> runSummary(QPointer<LiveCaptionsController> self, bool wait, QUuid ticket,
                                    Summarizer summarize, TargetLanguage target, CancelToken token,
                                    std::shared_ptr<UiClock> clock);

    QList<Line> m_lines;
    bool m_isRunning = false;
    bool m_autoSummarizeOnStop = true;
    AudioSource m_audioSource = AudioSource::microphone;
    CaptionFontSize m_captionFontSize = CaptionFontSize::medium;
    bool m_captionDraggable = false;
    SummaryState m_summaryState = SummaryState::idle;
    QString m_summaryText;
    std::optional<QString> m_summaryError;
    std::shared_ptr<SessionAudio> m_sessionAudio;
    std::shared_ptr<Platform::SpeechRecognizer> m_recognizer;
    std::shared_ptr<Platform::SpeechAudioBufferRequest> m_request;
    std::shared_ptr<Platform::SpeechRecognitionTask> m_task;
    std::shared_ptr<CaptionWindow> m_window;
    WindowFactory m_windowFactory;
    // Shared with the audio threads, which may still be inside an append while a session ends.
    std::shared_ptr<SpeechBufferSink> m_audioSink = std::make_shared<SpeechBufferSink>();
    std::shared_ptr<CaptionSessionAudio> m_captionAudio;
    QString m_sourceLocale;
    QString m_targetLanguageCode;
    // No caption language chosen yet: the captions follow the user's target language.
    bool m_followsTargetLanguage = false;
    std::optional<LiveCaptionsIssue> m_issue;
    bool m_isStarting = false;
    QUuid m_generation = QUuid::createUuid();
    CaptionTranscript m_transcript;
    UserDefaults* m_preferences = nullptr;
    Translation m_translate;
    Summarizer m_summarize;
    double m_timingScale = 1;
    std::shared_ptr<UiClock> m_clock;
    // Each line's pending or running job (its cancel token) and its current ticket.
    QHash<QUuid, CancelToken> m_translationJobs;
    QHash<QUuid, QUuid> m_translationTickets;
    std::optional<CancelToken> m_summaryTask;
    QUuid m_summaryTicket = QUuid::createUuid();
};
