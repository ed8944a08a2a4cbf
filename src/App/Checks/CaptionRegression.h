#pragma once

#include "Translate/TargetLanguage.h"
#include "UI/Captions/CaptionTranscript.h"
#include "UI/Captions/LiveCaptionsController.h"
#include "UI/DesignSystem/UiClock.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Scripted cases that pin the caption engine: how recognised speech is cut into caption rows,
// when and what a caption controller sends to translation, which answers it keeps, and how the
// minutes follow a stop. No recogniser, engine or model takes part: the cases write recognition
// results straight into a transcript or a controller of their own, and two fixtures stand in for
// the translation engine and the minutes writer, answering each request only when a case says so.
//
// The regression suite runs run() once, in its first phase; the first failed case throws an
// Error whose text says what the engine must do.
namespace CaptionRegression {

// A failed case. Its text is the whole user-facing description.
class Error : public std::exception {
public:
    enum Code {
        expectation = 1,    // expect()
        translationWait = 2, // waitForTranslationCalls()
        summaryWait = 3,     // waitForSummaryCalls()
    };

    static inline const QString domain = QStringLiteral("CaptionRegression");

    Error(Code code, QString text);

    Code code() const { return m_code; }
    QString text() const { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Code m_code;
    QString m_text;
    QByteArray m_utf8;
};

// One request held by a fixture until a case answers it: resumed once, with a text or an error,
// and only by the fixture. Shared by the fixture and the suspended request, so either may go first.
class SuspendedAnswer {
public:
    bool isResumed() const { return m_resumed; }
    // Resumes the request at once, on this thread; a second call does nothing.
    void resume(QString text);
    void fail(std::exception_ptr error);

    struct Awaiter {
        std::shared_ptr<SuspendedAnswer> answer;
        bool await_ready() const { return answer->m_resumed; }
        void await_suspend(std::coroutine_handle<> handle) { answer->m_handle = handle; }
        QString await_resume() const;
    };

private:
    void wake();

    std::coroutine_handle<> m_handle;
    bool m_resumed = false;
    QString m_text;
    std::exception_ptr m_error;
};

// The requests of one fake engine: every call in arrival order (its index is its position) and
// the ones not answered yet. Main thread only.
template <typename Call>
class SuspendingFixture {
public:
    const QList<Call>& calls() const { return m_calls; }
    // Requests not answered yet.
    int pendingCount() const { return int(m_pending.size()); }

    // Resumes the request of `index` with `text`; an index with nothing pending changes nothing.
    void answer(int index, const QString& text)
    {
        if (const std::shared_ptr<SuspendedAnswer> pending = m_pending.take(index))
            pending->resume(text);
    }

    // Ends every pending request with a cancellation error, so that no task stays suspended.
    void cancelPending();

protected:
    // Records `call` and suspends until the request is answered.
    QCoro::Task<QString> suspend(Call call);

private:
    QList<Call> m_calls;
    QMap<int, std::shared_ptr<SuspendedAnswer>> m_pending;
};

// A translation request: the line's source text, its source language and the target language.
struct CaptionTranslationCall {
    QString text;
    TargetLanguage source;
    TargetLanguage target;
};

// Stands in for the translation engine of a caption controller.
class CaptionTranslationFixture : public SuspendingFixture<CaptionTranslationCall> {
public:
    using Call = CaptionTranslationCall;
    QCoro::Task<QString> translate(QString text, TargetLanguage source, TargetLanguage target);
    void resolve(int index, const QString& text) { answer(index, text); }
};

// A minutes request: the summarizer input, the minutes' language and the callback of streamed text.
struct CaptionSummaryCall {
    QString text;
    TargetLanguage target;
    LiveCaptionsController::DeltaSink onDelta;
};

// Stands in for the minutes writer of a caption controller.
class CaptionSummaryFixture : public SuspendingFixture<CaptionSummaryCall> {
public:
    using Call = CaptionSummaryCall;
    QCoro::Task<QString> summarize(QString text, TargetLanguage target, LiveCaptionsController::DeltaSink onDelta);
    // Hands the whole text to the call's delta callback first (one delta), even when the request
    // is no longer pending, then answers it.
    void resolve(int index, const QString& text);
};

// ---- The engine under test ----
//
// The cases reach the transcript and the controller only through these two classes, which pass
// every operation to the real caption engine. A test derives from them to stand a faulty engine
// in, overriding the one operation it breaks.

class TranscriptSubject {
public:
    virtual ~TranscriptSubject() = default;
    virtual void beginTask(const QString& languageCode) { transcript.beginTask(languageCode); }
    virtual void update(const QString& text) { transcript.update(text); }
    virtual void finishSession() { transcript.finishSession(); }
    virtual QList<CaptionTranscript::Utterance> utterances() const { return transcript.utterances(); }
    virtual QStringList sentences(const QString& text, const QString& languageCode) const
    {
        return CaptionTranscript::sentences(text, languageCode);
    }
    virtual double translationDelay(const QString& text, bool complete) const
    {
        return CaptionTranscript::translationDelay(text, complete);
    }

protected:
    CaptionTranscript transcript;
};

// What a case makes its controller with; never a preferences store.
struct ControllerSetup {
    TargetLanguage target;
    double timingScale = 1;
    bool autoSummarize = true;
    LiveCaptionsController::Translation translation;
    // None: the configured minutes writer.
    LiveCaptionsController::Summarizer summarizer;
    std::shared_ptr<UiClock> clock;
};

class ControllerSubject {
public:
    using Line = LiveCaptionsController::Line;
    using SummaryState = LiveCaptionsController::SummaryState;

    explicit ControllerSubject(ControllerSetup setup);
    virtual ~ControllerSubject();

    virtual void setSourceLocale(const QString& locale) { m_controller->setSourceLocale(locale); }
    virtual void prepareTranscriptTask() { m_controller->prepareTranscriptTask(); }
    virtual void receiveTranscript(const QString& text) { m_controller->receiveTranscript(text); }
    virtual void setTargetLanguageCode(const QString& code) { m_controller->setTargetLanguageCode(code); }
    virtual void clearHistory() { m_controller->clearHistory(); }
    virtual void stop(bool flushPending) { m_controller->stop(flushPending); }
    virtual void summarizeTranscript(bool waitForPendingTranslations)
    {
        m_controller->summarizeTranscript(waitForPendingTranslations);
    }
    virtual void setIssue(std::optional<LiveCaptionsIssue> issue) { m_controller->setIssue(std::move(issue)); }
    virtual QList<Line> lines() const { return m_controller->lines(); }
    virtual QString recordText(const Line& line) const { return line.recordText(); }
    virtual SummaryState summaryState() const { return m_controller->summaryState(); }
    virtual QString summaryText() const { return m_controller->summaryText(); }

protected:
    LiveCaptionsController& controller() const { return *m_controller; }

private:
    std::unique_ptr<LiveCaptionsController> m_controller;
};

// The engine the cases run against and the clock of their sleeps and waits, which is also the
// clock of the controllers' delays.
struct Subject {
    std::function<std::unique_ptr<TranscriptSubject>()> makeTranscript;
    std::function<std::shared_ptr<ControllerSubject>(ControllerSetup)> makeController;
    std::shared_ptr<UiClock> clock;

    // The real caption engine on `clock`.
    static Subject real(std::shared_ptr<UiClock> clock = UiClock::system());
};

// ---- The cases ----

// Every case, in order, on the real engine and the process's clock; the regression suite's row.
QCoro::Task<> run();
// The segmentation cases, the translation and line cases, then the summary cases, with the
// clean-up that stops the controller and ends every pending request on every way out.
QCoro::Task<> run(Subject subject);
// The summary cases on a controller of their own, with their own clean-up.
QCoro::Task<> runSummaryRegression(Subject subject);

// Throws the expectation error with `message` unless `condition` holds.
void expect(bool condition, const QString& message);

// Look at the fixture up to 100 times, 5 ms apart on `clock`, until it holds at least `count`
// calls; then throw the wait's error, whose text ends with `count`.
QCoro::Task<> waitForTranslationCalls(std::shared_ptr<CaptionTranslationFixture> fixture, int count,
                                      std::shared_ptr<UiClock> clock);
QCoro::Task<> waitForSummaryCalls(std::shared_ptr<CaptionSummaryFixture> fixture, int count,
                                  std::shared_ptr<UiClock> clock);

// The adapters handed to a controller: its requests go to the fixture.
LiveCaptionsController::Translation translationAdapter(std::shared_ptr<CaptionTranslationFixture> fixture);
LiveCaptionsController::Summarizer summaryAdapter(std::shared_ptr<CaptionSummaryFixture> fixture);

} // namespace CaptionRegression
