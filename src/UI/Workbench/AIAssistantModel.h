#pragma once

#include "Translate/Assistant/ExplanationAttachment.h"
#include "Translate/Assistant/ExplanationMessage.h"
#include "Util/Async/CancelToken.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

class AppSettings;
class QFileDialog;
class QMimeData;
struct ProviderConfig;

namespace Platform {
class Pasteboard;
}

// The AI assistant: a conversation with the configured chat model about a fixed context (the
// subject), up to four pictures with a turn, seven one-click actions about the context, and each
// answer streamed into the conversation while it arrives. Other features hand it work: a
// transcript with its minutes, a text from the clipboard history, a screenshot. One per process,
// shared(), kept for its life; nothing is saved. Main thread only.
class AIAssistantModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY subjectChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(bool contextExpanded READ contextExpanded WRITE setContextExpanded NOTIFY contextExpandedChanged)

public:
    // The one-click instructions about the context, in the order the action bar shows them.
    enum class Action { explain, summarize, polish, rewrite, expand, reply, terminology };
    static const QList<Action>& allActions();
    static QString rawValue(Action action);
    static std::optional<Action> action(const QString& rawValue);
    // In the interface language, so the model answers in it too.
    static QString title(Action action);
    static QString prompt(Action action);

    // Where pictures come from besides the clipboard; the defaults are the desktop's.
    struct ImageSources {
        // Shows the prepared, non-modal chooser of image files; the model hears of the choice
        // through the dialog's filesSelected, and nothing when it is cancelled.
        std::function<void(QFileDialog* chooser)> presentChooser;
        // Lets the user drag out a part of the screen; completes exactly once, with the picture
        // or why there is none (CancellationError when the user gave up).
        using ScreenshotCompletion = std::function<void(std::optional<ExplanationAttachment>, std::exception_ptr)>;
        std::function<void(ScreenshotCompletion)> captureScreenshot;

        static ImageSources application();
    };

    static AIAssistantModel& shared();
    explicit AIAssistantModel(QObject* parent = nullptr);
    ~AIAssistantModel() override;

    // How many pictures go with one message.
    static constexpr int maximumPendingAttachments = 4;
    // The most user-perceived characters a context pasted from the clipboard keeps, the same
    // bound the clipboard history puts on a text.
    static constexpr int subjectCharacterLimit = 200000;

    void setImageSources(ImageSources sources) { m_imageSources = std::move(sources); }

    // ---- State
    // The fixed context, sent with every turn.
    const QString& subject() const { return m_subject; }
    void setSubject(const QString& subject);
    const QString& draft() const { return m_draft; }
    void setDraft(const QString& draft);
    // Oldest first. A reply grows in place while it streams (messageTextChanged).
    const QList<ExplanationMessage>& messages() const { return m_messages; }
    void setMessages(QList<ExplanationMessage> messages);
    // Oldest first.
    const QList<ExplanationAttachment>& pendingAttachments() const { return m_pendingAttachments; }
    // Announces every assignment.
    void setPendingAttachments(QList<ExplanationAttachment> attachments);
    bool sending() const { return m_sending; }
    const std::optional<QString>& error() const { return m_error; }
    void setError(const std::optional<QString>& error);
    bool contextExpanded() const { return m_contextExpanded; }
    void setContextExpanded(bool expanded);

    // Not sending, and a draft that is more than white space or a picture waiting.
    bool canSend() const;

    // ---- Operations
    // Makes `text` the context and opens its editor; the conversation stays.
    void loadSubject(const QString& text);
    // Starts a new conversation about `subject` that opens with `assistantSummary` as the
    // assistant's first message (none when it is blank).
    void loadConversationContext(const QString& subject, const QString& assistantSummary);
    // Starts a turn: the action's instruction about the context, or the draft without one. A
    // failure takes the turn back and returns the draft and the pictures.
    void send(std::optional<Action> action, AppSettings& settings);
    // Stops the running turn and empties the conversation, the draft and the pictures; the
    // context stays.
    void clearConversation();
    // Picture files the user chooses.
    void chooseImages();
    // The pictures on a clipboard; without one, the desktop's.
    void pasteImages(Platform::Pasteboard& pasteboard);
    void pasteImages();
    // A part of the screen the user drags out, with the workbench out of the way meanwhile.
    void captureScreenshot();

    // What the model reads of a clipboard: its files and raw image types, nothing else.
    static std::unique_ptr<QMimeData> imageContents(Platform::Pasteboard& pasteboard);

    // Texts the pane shows too.
    static QString visionRefusedMessage();
    static QString tooManyImagesMessage();
    static QString noClipboardImagesMessage();
    static QString imagesOnlyPrompt();
    static QString missingContextMessage();
    static QString chooserTitle();
    static QString chooserPrompt();

Q_SIGNALS:
    void subjectChanged();
    void draftChanged();
    // Every change of the list, also a reply's text growing.
    void messagesChanged();
    // Only the text of the message with `id` changed (before messagesChanged).
    void messageTextChanged(const QString& id);
    void pendingAttachmentsChanged();
    void sendingChanged();
    void errorChanged();
    void contextExpandedChanged();

private:
    void setSending(bool sending);
    // Whether the configured model may see pictures; says why not in the error.
    bool imageInputAllowed();
    // Adds a picture within the limit; throws CaptureError when four wait already.
    void append(const ExplanationAttachment& attachment);
    void addChosenFiles(const QStringList& paths);
    void cancelTurn();
    // Writes into the message with `id`: the text replaced, or a fragment added.
    bool setMessageText(const QString& id, const QString& text, bool appendFragment);

    static QCoro::Task<> runTurn(QPointer<AIAssistantModel> self, QString subject, QList<ExplanationMessage> history,
                                 QString instruction, QList<ExplanationAttachment> attachments, ProviderConfig config,
                                 QString replyID, QString questionID, bool withAction, QString draft,
                                 CancelToken cancel);

    QString m_subject;
    QString m_draft;
    QList<ExplanationMessage> m_messages;
    QList<ExplanationAttachment> m_pendingAttachments;
    bool m_sending = false;
    std::optional<QString> m_error;
    bool m_contextExpanded = true;

    CancelToken m_turnToken;
    std::optional<QCoro::Task<>> m_requestTask;
    ImageSources m_imageSources;
};
