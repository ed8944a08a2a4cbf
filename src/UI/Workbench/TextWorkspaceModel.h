#pragma once

#include "Translate/Engines/ProviderConfig.h"
#include "Translate/TargetLanguage.h"
#include "Translate/Tone.h"
#include "UI/DesignSystem/UiClock.h"
#include "Util/Async/CancelToken.h"
#include "Util/Async/RequestContext.h"
#include "Util/RawValueEnum.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// The Text pane's state: one text the user reads (translated into the translation target
// through the router) or writes (rewritten by the chat engine in the writing language and a
// tone), and its one result. At most one request runs; a result is applied only while its
// request is still the current one. With automatic translation on, a request starts 0.75 s after
// the last edit. One per process, shared(), so the text and the result outlive the pane's view;
// main thread only. Widget-free.
class TextWorkspaceModel : public QObject {
    Q_OBJECT

public:
    class Mode : public RawValueEnum<Mode> {
    public:
        enum Value { read, write };
        static constexpr const char* rawValues[] = {"read", "write"};
        constexpr Mode(Value value)
            : RawValueEnum(value)
        {
        }
        constexpr operator Value() const { return static_cast<Value>(index()); }
        QString title() const;
    };

    // The preference that keeps the automatic-translation switch (Boolean, off when absent).
    static inline const QString autoTranslateKey = QStringLiteral("velto.editor.autoTranslate");
    static constexpr qint64 autoTranslateDelayMs = 750;
    // The history's names for where a workspace result was made.
    static inline const QString readingOrigin = QStringLiteral("Workspace");
    static inline const QString writingOrigin = QStringLiteral("Writing");

    // Rewrites a draft in a language and tone (the chat engine's composition).
    using Composer
        = std::function<QCoro::Task<QString>(QString draft, Tone tone, TargetLanguage target, ProviderConfig config,
                                             RequestContext context)>;

    static TextWorkspaceModel& shared();

    // Over the process's clock and the chat engine on the shared network session, unless given.
    explicit TextWorkspaceModel(std::shared_ptr<UiClock> clock = {}, Composer composer = {}, QObject* parent = nullptr);
    ~TextWorkspaceModel() override;

    // The example text each mode fills in.
    static QString example(Mode mode);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QString source() const { return m_source; }
    void setSource(const QString& source);
    QString output() const { return m_output; }
    void setOutput(const QString& output);
    Tone tone() const { return m_tone; }
    void setTone(Tone tone);
    bool autoTranslate() const { return m_autoTranslate; }
    // Stores the switch; on arms the automatic start, off drops a pending one.
    void setAutoTranslate(bool on);
    bool isBusy() const { return m_busy; }
    QString message() const { return m_message; }
    std::optional<QString> error() const { return m_error; }
    QUuid requestID() const { return m_requestID; }
    std::optional<QString> previousTargetCode() const { return m_previousTargetCode; }
    // Whether an automatic start is armed.
    bool isAutoTranslatePending() const { return m_debounce && !m_debounce->isCancelled(); }

    // The language a request of `mode` goes to: the mode's preference, else the reading target,
    // else English.
    static TargetLanguage targetLanguage(Mode mode);
    TargetLanguage targetLanguage() const { return targetLanguage(m_mode); }
    // The tone a writing request uses: Japanese business keigo only for exactly "ja".
    static Tone effectiveTone(Tone tone, const TargetLanguage& target);
    Tone effectiveTone() const { return effectiveTone(m_tone, targetLanguage(Mode::write)); }

    // Puts a text and its result in place (a history entry reopened), with no status.
    void load(const QString& source, const QString& output);
    // Fills in the current mode's example.
    void example();
    // Starts a request for the trimmed source, unless it is blank or one is running.
    void start();
    // Drops the running request; its late result is ignored.
    void cancel();
    // Makes the result the new source, flips the target between Chinese and another language,
    // and starts again.
    void swapAndToggleLanguage();
    // (Re)arms the automatic start, when it is on and may run.
    void scheduleAutoTranslate();

Q_SIGNALS:
    void modeChanged();
    void sourceChanged();
    void outputChanged();
    void toneChanged();
    void autoTranslateChanged();
    void busyChanged();
    void messageChanged();
    void errorChanged();

private:
    struct Request {
        Mode mode;
        QString source;
        TargetLanguage target;
        Tone tone;
        ProviderConfig config;
        QUuid id;
        CancelToken token;
    };
    static QCoro::Task<> run(QPointer<TextWorkspaceModel> self, Request request, Composer composer);
    void finish(const Request& request, const QString& text, const std::optional<QString>& note);
    void fail(const QString& description);

    void cancelAutoTranslate();
    void setBusy(bool busy);
    void setMessage(const QString& message);
    void setError(const std::optional<QString>& error);

    std::shared_ptr<UiClock> m_clock;
    Composer m_composer;

    Mode m_mode = Mode::read;
    QString m_source;
    QString m_output;
    Tone m_tone = Tone::natural;
    bool m_autoTranslate = false;
    bool m_busy = false;
    QString m_message;
    std::optional<QString> m_error;
    QUuid m_requestID = QUuid::createUuid();
    std::optional<QString> m_previousTargetCode;

    CancelToken m_requestToken;
    std::optional<QCoro::Task<>> m_task;
    std::shared_ptr<UiClock::Pending> m_debounce;
};
