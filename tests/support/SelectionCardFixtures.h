/*
 * Lets a test drive the card controller by hand, one asynchronous step at a time. Each request to
 * the engine or write session creates a Reply and suspends on it; the test picks that Reply out of
 * `calls` or `pending` and settles it, which resumes the request before answer() or fail()
 * returns. The panel and the reading bar answer from fields the test sets and log the calls that
 * change them, so a test can check order as well as outcome.
 */
#pragma once

// A result card controller's surroundings for tests: an engine whose replies the test releases in
// any order, a recorder in place of the panel, a reading bar that takes cards when told to, and a
// write session the test settles.
#include "Capture/Selection/SelectionSnapshot.h"
#include "Capture/Selection/SelectionWritingSession.h"
#include "Translate/CaptureError.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Selection/SelectionCardController.h"

#include <QObject>

#include <coroutine>
#include <exception>
#include <memory>

namespace CardFixtures {

// One reply of the engine, held until the test settles it.
class Reply : public QObject {
    Q_OBJECT

public:
    QString kind; // "translate", "summarize" or "ai"
    QString text;
    QString instruction;
    TargetLanguage target;
    // Passed on for summarize, ai, explain and continue requests; the other kinds leave it empty,
    // so stream() is only for those four.
    SelectionCardEngine::DeltaHandler onDelta;
    RequestContext context;
    // What a conversation question was sent with ("continue"; its question is `instruction`, an
    // explanation's translation too).
    std::optional<QString> translation;
    QString initialAnswer;
    QList<ExplanationMessage> history;
    QList<ExplanationAttachment> attachments;

    void answer(const QString& value, const QStringList& notes = {})
    {
        // The value and notes are stored before settle(), because settle() runs the waiting
        // coroutine inline and it reads them straight away.
        m_value = value;
        m_notes = notes;
        settle();
    }
    void fail(const QString& message)
    {
        // Kept as an exception pointer and rethrown inside wait(), so the controller meets it at
        // its own co_await, as it would a real provider failure.
        m_error = std::make_exception_ptr(CaptureError::providerUnavailable(message));
        settle();
    }
    void stream(const QString& piece) const { onDelta(piece); }

    // Resumes the waiting run right inside answer() or fail(), so the test sees its effect at once.
    struct Settled {
        Reply* reply;
        // A reply settled before anyone waits does not suspend the waiter, which goes straight on
        // to the stored value or error.
        bool await_ready() const { return reply->m_settled; }
        // There is room for one waiter: a second wait() on an unsettled reply would replace the
        // first handle, and that coroutine would never resume.
        void await_suspend(std::coroutine_handle<> handle) { reply->m_waiter = handle; }
        void await_resume() const {}
    };

    QCoro::Task<QString> wait()
    {
        co_await Settled{this};
        // The error is checked before the value, so once fail() has been called a later answer()
        // cannot turn the reply into a success.
        if (m_error)
            std::rethrow_exception(m_error);
        co_return m_value;
    }
    QStringList notes() const { return m_notes; }

Q_SIGNALS:
    void settled();

private:
    void settle()
    {
        // Set before the signal and the resume, so code run by either already sees the reply as
        // settled. Slots connected directly to settled() run before the waiting coroutine goes on.
        m_settled = true;
        Q_EMIT settled();
        // The handle is taken out before resuming, so settling again finds no waiter and cannot
        // resume a coroutine that has moved on or finished. Keep the resume last: the resumed code
        // may release its reference to this reply.
        if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }
    bool m_settled = false;
    std::coroutine_handle<> m_waiter;
    QString m_value;
    QStringList m_notes;
    std::exception_ptr m_error;
};

// Every asynchronous override follows one path: add() logs the request, wait() suspends, and the
// settled value is shaped into the return type. QCoro tasks start eagerly, so the Reply is in
// `calls` as soon as the controller has made the call.
class FakeEngine final : public SelectionCardEngine {
public:
    QList<std::shared_ptr<Reply>> calls;

    QCoro::Task<TranslateRouter::Result> translate(QString text, std::optional<TargetLanguage>, TargetLanguage target,
                                                   ProviderID, bool, ProviderConfig, RequestContext context) override
    {
        auto reply = add(QStringLiteral("translate"), text, target, {}, {}, context);
        // The local shared pointer lives in the coroutine frame and keeps the Reply alive while
        // suspended, even if the test clears `calls`.
        const QString value = co_await reply->wait();
        TranslateRouter::Result result;
        result.texts = {value};
        // Read after the wait, since the notes arrive with answer().
        result.notes = reply->notes();
        co_return result;
    }
    QCoro::Task<QString> summarize(QString text, TargetLanguage into, ProviderConfig, DeltaHandler onDelta,
                                   RequestContext context) override
    {
        auto reply = add(QStringLiteral("summarize"), text, into, {}, onDelta, context);
        co_return co_await reply->wait();
    }
    QCoro::Task<QString> aiAction(QString action, QString text, std::optional<QString>, ProviderConfig,
                                  DeltaHandler onDelta, RequestContext context) override
    {
        auto reply = add(QStringLiteral("ai"), text, {}, action, onDelta, context);
        co_return co_await reply->wait();
    }
    // Providers count as configured unless the test lists them, so a plain fixture needs no setup.
    bool isConfigured(ProviderID id, const ProviderConfig&) override { return !unconfigured.contains(id); }
    QCoro::Task<QString> translateSingle(ProviderID id, QString text, std::optional<TargetLanguage>,
                                         TargetLanguage target, ProviderConfig, RequestContext context) override
    {
        // The provider's raw value is part of the kind, so requests sent to several providers for
        // the same text can be told apart and settled in any order.
        auto reply = add(QStringLiteral("single ") + id.rawValue(), text, target, {}, {}, context);
        co_return co_await reply->wait();
    }
    QCoro::Task<DictionaryEntry> lookUpWord(QString word, TargetLanguage target, ProviderConfig,
                                            RequestContext context) override
    {
        auto reply = add(QStringLiteral("dictionary"), word, target, {}, {}, context);
        const QString value = co_await reply->wait();
        DictionaryEntry entry;
        entry.word = word;
        // The answer becomes the single definition under one part of speech: answer("a fruit")
        // gives an entry with "n." and "a fruit".
        entry.definitions = {{QStringLiteral("n."), {value}}};
        entry.sourceLabel = QStringLiteral("Test dictionary");
        co_return entry;
    }

    QCoro::Task<QString> explain(QString source, QString translation, ProviderConfig, DeltaHandler onDelta,
                                 RequestContext context) override
    {
        auto reply = add(QStringLiteral("explain"), source, {}, translation, onDelta, context);
        co_return co_await reply->wait();
    }
    QCoro::Task<QString> continueExplanation(QString source, std::optional<QString> translation, QString initialAnswer,
                                             QList<ExplanationMessage> history, QString question,
                                             QList<ExplanationAttachment> attachments, ProviderConfig,
                                             DeltaHandler onDelta, RequestContext context) override
    {
        auto reply = add(QStringLiteral("continue"), source, {}, question, onDelta, context);
        // These are filled in after add() has logged the reply but before the first suspension, so
        // the test never sees them half set.
        reply->translation = translation;
        reply->initialAnswer = initialAnswer;
        reply->history = history;
        reply->attachments = attachments;
        co_return co_await reply->wait();
    }

    // Engines isConfigured() denies.
    QList<ProviderID> unconfigured;
    // The calls of one kind, in order.
    QList<std::shared_ptr<Reply>> callsOf(const QString& kind) const
    {
        QList<std::shared_ptr<Reply>> out;
        for (const auto& reply : calls) {
            // The match is exact, so a single-provider request is found only by its full kind,
            // prefix and provider value together. The list shares the Reply objects with `calls`,
            // and settling one here resumes the real request.
            if (reply->kind == kind)
                out.append(reply);
        }
        return out;
    }

private:
    std::shared_ptr<Reply> add(const QString& kind, const QString& text, const TargetLanguage& target,
                               const QString& instruction, DeltaHandler onDelta, RequestContext context)
    {
        auto reply = std::make_shared<Reply>();
        reply->kind = kind;
        reply->text = text;
        reply->target = target;
        reply->instruction = instruction;
        reply->onDelta = std::move(onDelta);
        reply->context = std::move(context);
        calls.append(reply);
        return reply;
    }
};

// Showing takes two steps: show() stores the model, but the panel counts as visible only after
// orderFront().
class RecordingPanel final : public SelectionCardPresenter {
public:
    QStringList calls;
    std::shared_ptr<SelectionCardModel> shown;
    bool visible = false;

    void orderOut() override
    {
        calls.append(QStringLiteral("orderOut"));
        visible = false;
    }
    void show(std::shared_ptr<SelectionCardModel> model, bool isHover) override
    {
        calls.append(isHover ? QStringLiteral("show hover") : QStringLiteral("show"));
        shown = std::move(model);
    }
    void orderFront() override
    {
        calls.append(QStringLiteral("orderFront"));
        visible = true;
    }
    bool isVisible() const override { return visible; }
    // A frame that was set wins even while the panel is hidden. Without one, a visible panel
    // reports 360 by 220 at (10, 10) and a hidden one an empty rectangle.
    QRectF frame() const override { return currentFrame.value_or(visible ? QRectF(10, 10, 360, 220) : QRectF()); }
    void setFrame(const QRectF& frame) override
    {
        calls.append(QStringLiteral("setFrame"));
        currentFrame = frame;
    }
    std::optional<QRectF> visibleScreenFrame() const override { return screen; }

    // Set by a test to give the panel a frame and a screen; the frame follows setFrame().
    std::optional<QRectF> currentFrame;
    std::optional<QRectF> screen;
};

// A reading bar that reads a document and takes cards when asked to.
class ReadingBar final : public OfficeReadingController {
public:
    // Writing this directly changes the state silently; setReading() also announces it.
    bool reading = false;
    QStringList calls;

    bool isReading() const override { return reading; }
    // Reading starts or stops, as the controller announces it.
    void setReading(bool on)
    {
        reading = on;
        // Emitted after the flag changes, so a slot that calls isReading() gets the new state.
        Q_EMIT isReadingChanged();
    }
    bool presentResult(std::shared_ptr<SelectionCardModel> model, const SelectionSnapshot&) override
    {
        // A refusal leaves both `calls` and the current result untouched, so "present" in the log
        // means the bar took the card.
        if (!reading)
            return false;
        calls.append(QStringLiteral("present"));
        setResult(model);
        return true;
    }
    // The entry records whether a write was under way at the moment of the call, which a later
    // check could no longer tell.
    void showBar() override { calls.append(writing() ? QStringLiteral("showBar while writing") : QStringLiteral("showBar")); }
    void invalidate() override
    {
        // The base runs first, so whatever it logs through these overrides comes before
        // "invalidate".
        OfficeReadingController::invalidate();
        calls.append(QStringLiteral("invalidate"));
    }
    void orderOutPanels() override { calls.append(QStringLiteral("orderOutPanels")); }

    // What the selection toolbar asks of the bar: where it is, its own selection, and going back.
    QRectF barFrame;
    std::optional<SelectionSnapshot> heldSelection;
    bool contains(const QPointF& point) const override { return barFrame.contains(point); }
    // Points into `heldSelection`, so the pointer is good only until the test resets that field.
    const SelectionSnapshot* selection() const override { return heldSelection ? &*heldSelection : nullptr; }
    void stop() override { calls.append(QStringLiteral("stop")); }
    void returnToPage() override { calls.append(QStringLiteral("returnToPage")); }
    void performSelection(SelectionAction action) override
    {
        calls.append(QStringLiteral("performSelection ") + action.rawValue());
    }
    void orderOutHoverPanels() override { calls.append(QStringLiteral("orderOutHoverPanels")); }
};

// A write session whose write the test settles.
class FakeSession final : public SelectionWritingSession {
public:
    int writes = 0;
    // Chooses what hasAttemptedWrite() says after a failed write: true as if text had already gone
    // out, false as if nothing was sent.
    bool sendsBeforeFailing = false;
    std::shared_ptr<Reply> pending;
    QString written;

    QString insertionTitle() const override { return QStringLiteral("Insert below"); }
    bool hasAttemptedWrite() const override { return m_attempted; }
    QCoro::Task<> write(QString text, WriteBackMode, RequestContext) override
    {
        ++writes;
        pending = std::make_shared<Reply>();
        // A second write() replaces `pending`, so each coroutine holds on to its own reply.
        const std::shared_ptr<Reply> reply = pending;
        // Also clears the mark of an earlier write: with sendsBeforeFailing false,
        // hasAttemptedWrite() is false again until this write succeeds.
        m_attempted = sendsBeforeFailing;
        written = text;
        co_await reply->wait();
        // Reached only on success, since fail() makes the wait above throw. `written` and
        // `writes`, by contrast, are set even for a write that fails.
        m_attempted = true;
    }

private:
    bool m_attempted = false;
};

// Builds a selection from a fixed application; by default it is writable but has no write session,
// so tests that write must pass one.
inline SelectionSnapshot snapshotOf(const QString& text, bool canWrite = true,
                             std::shared_ptr<SelectionWritingSession> session = nullptr)
{
    SelectionSnapshot snapshot;
    snapshot.text = text;
    snapshot.appID = 501;
    snapshot.appName = QStringLiteral("Editor");
    snapshot.canWrite = canWrite;
    snapshot.writeSession = std::move(session);
    snapshot.targetDescription = QStringLiteral("Original selection");
    if (!canWrite)
        snapshot.readOnlyNote = QStringLiteral("read only");
    return snapshot;
}


} // namespace CardFixtures
