#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class CopyActionButton;
class ExplanationConversationComposer;
class ExplanationConversationHistory;
class QAbstractButton;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SelectionCardController;
class SelectionCardModel;
class VeltoButton;

namespace CardParts {
class Divider;
class Text;
} // namespace CardParts

// The result of a selection action shown inside the Office reading bar, under its toolbar: the
// result card's model drawn the way the card draws it, with the card's operations (read aloud,
// copy, retry, edit, replace the selection in the document, insert after it, the follow-up
// conversation), each calling the card's controller. It follows every change of the model; the
// only state of its own is whether the selected text is shown, off for every new result.
class OfficeInlineResult : public QWidget {
    Q_OBJECT

public:
    OfficeInlineResult(std::shared_ptr<SelectionCardModel> model, SelectionCardController& controller,
                       QWidget* parent = nullptr);

    // Makes the reading bar draw its results with this view.
    static void install();

    static constexpr int padding = 14;
    static constexpr int actionRowHeight = 51;
    static constexpr int editorMinimumHeight = 150;

    std::shared_ptr<SelectionCardModel> model() const { return m_model; }
    bool showsSource() const { return m_showSource; }
    void setShowSource(bool show);

    // The buttons of the action row as they are offered now, in order; empty when there is no
    // action row (an explanation).
    QList<QAbstractButton*> resultActions() const;

    // ---- What the view shows, for tests ----
    QPushButton* sourceToggle() const { return m_sourceToggle; }
    VeltoButton* speakButton() const { return m_speak; }
    CardParts::Text* sourceText() const { return m_sourceText; }
    CardParts::Text* partialText() const { return m_partial; }
    QWidget* progressRow() const { return m_progressRow; }
    CardParts::Text* progressText() const { return m_progressText; }
    CardParts::Text* resultText() const { return m_resultText; }
    QPlainTextEdit* editor() const { return m_editor; }
    CardParts::Text* noteText() const { return m_note; }
    CardParts::Text* errorText() const { return m_error; }
    CardParts::Text* failureText() const { return m_failure; }
    QWidget* actionRow() const { return m_actionRow; }
    QScrollArea* actionScroller() const { return m_actionScroller; }
    ExplanationConversationHistory* history() const { return m_history; }
    ExplanationConversationComposer* composer() const { return m_composer; }
    VeltoButton* retryButton() const { return m_retry; }
    CopyActionButton* copyButton() const { return m_copy; }
    VeltoButton* editButton() const { return m_edit; }
    VeltoButton* replaceButton() const { return m_replace; }
    VeltoButton* insertButton() const { return m_insert; }

    static QString sourceToggleTitle(int characters);
    static QString failureFallback();

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    // Shows the model as it is now.
    void refresh();

private:
    QWidget* makeHeader();
    QWidget* makeBody();
    QWidget* makeActions();
    void refreshEditorStyle();

    std::shared_ptr<SelectionCardModel> m_model;
    SelectionCardController& m_controller;
    bool m_showSource = false;
    QString m_editorStyle;

    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_content = nullptr;
    QPushButton* m_sourceToggle = nullptr;
    VeltoButton* m_speak = nullptr;
    CardParts::Text* m_sourceText = nullptr;
    CardParts::Text* m_partial = nullptr;
    QWidget* m_progressRow = nullptr;
    CardParts::Text* m_progressText = nullptr;
    CardParts::Text* m_resultText = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    CardParts::Text* m_note = nullptr;
    CardParts::Text* m_error = nullptr;
    CardParts::Text* m_failure = nullptr;
    ExplanationConversationHistory* m_history = nullptr;
    QWidget* m_composerPlace = nullptr;
    ExplanationConversationComposer* m_composer = nullptr;
    QWidget* m_actions = nullptr;
    CardParts::Divider* m_actionsDivider = nullptr;
    QScrollArea* m_actionScroller = nullptr;
    QWidget* m_actionRow = nullptr;
    VeltoButton* m_retry = nullptr;
    CopyActionButton* m_copy = nullptr;
    VeltoButton* m_edit = nullptr;
    VeltoButton* m_replace = nullptr;
    VeltoButton* m_insert = nullptr;
};
