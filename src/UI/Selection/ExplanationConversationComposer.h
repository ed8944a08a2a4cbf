#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AppSettings;
class CopyActionButton;
class ImagePasteShortcut;
class QHBoxLayout;
class SelectionCardController;
class SelectionCardModel;
class VeltoButton;

namespace CardParts {
class Text;
}

// The question field of the composer: grows from one to four lines, Return asks (Shift+Return
// starts a new line), and a paste of an image or of files from the clipboard goes to the card's
// pictures instead of the text.
class ConversationQuestionField : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int maximumLines = 4;

    explicit ConversationQuestionField(QWidget* parent = nullptr);

    std::function<void()> onSubmit;
    std::function<void()> onPasteImages;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The colour of the typed text, the primary ink of the appearance around the field.
    void setInk(const QColor& color);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int heightForLines(int lines) const;
    void fitHeight();
};

// The follow-up question box under a card's conversation: the pending pictures with their remove
// marks, the question field, the picture, screenshot, paste, copy and send actions, and one
// notice line. Holds no state of its own; the card model has it all and the card controller does
// every action.
class ExplanationConversationComposer : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize chipImageSize{66, 50};
    static constexpr int removeOffset = 5;

    ExplanationConversationComposer(std::shared_ptr<SelectionCardModel> model, AppSettings& settings,
                                    SelectionCardController& controller, QWidget* parent = nullptr);

    // Whether the send action is offered: not while answering, and with a question or a picture.
    bool canSend() const;
    // Whether the configured model was found unable to see images.
    bool visionUnsupported() const;

    ConversationQuestionField* questionField() const { return m_field; }
    QWidget* questionBox() const { return m_box; }
    QWidget* chipsRow() const { return m_chipsScroller; }
    // The remove button of each pending picture, in order (named after the attachment's id).
    QList<QWidget*> chips() const;
    QWidget* actionRow() const { return m_actions; }
    VeltoButton* picturesButton() const { return m_pictures; }
    VeltoButton* screenshotButton() const { return m_screenshot; }
    VeltoButton* pasteButton() const { return m_paste; }
    CopyActionButton* copyButton() const { return m_copy; }
    VeltoButton* sendButton() const { return m_send; }
    QWidget* progressRow() const { return m_progress; }
    CardParts::Text* notice() const { return m_notice; }
    ImagePasteShortcut* pasteShortcut() const { return m_shortcut; }

    // A picture button of the action row: a title and a symbol in the caption font.
    static VeltoButton* composerAction(const QString& title, const QString& icon, std::function<void()> action);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void rebuildChips();
    void send();
    void pasteImages();

    std::shared_ptr<SelectionCardModel> m_model;
    AppSettings& m_settings;
    SelectionCardController& m_controller;
    QWidget* m_chipsScroller = nullptr;
    QWidget* m_chipsContent = nullptr;
    QHBoxLayout* m_chips = nullptr;
    QStringList m_shownChipIDs;
    QWidget* m_box = nullptr;
    ConversationQuestionField* m_field = nullptr;
    QWidget* m_actions = nullptr;
    VeltoButton* m_pictures = nullptr;
    VeltoButton* m_screenshot = nullptr;
    VeltoButton* m_paste = nullptr;
    CopyActionButton* m_copy = nullptr;
    QWidget* m_progress = nullptr;
    VeltoButton* m_send = nullptr;
    CardParts::Text* m_notice = nullptr;
    ImagePasteShortcut* m_shortcut = nullptr;
};
