#pragma once

#include "App/AppState.h"
#include "Translate/Assistant/ExplanationMessage.h"
#include "UI/DesignSystem/VeltoTheme.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

class AIAssistantModel;
class AppSettings;
class CopyActionButton;
class ImagePasteShortcut;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;
class VeltoButton;
class VeltoText;

namespace CardParts {
class StreamingText;
class Text;
} // namespace CardParts

// A rounded surface with a 1-point hairline edge inside it, drawn only while `drawn` says so;
// with `clip` its children are cut to the shape too.
class AIPaneSurface : public QWidget {
public:
    AIPaneSurface(const VeltoTheme::DynamicColor& fill, double cornerRadius, std::function<bool()> drawn = {},
                  bool clip = false, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VeltoTheme::DynamicColor m_fill;
    double m_cornerRadius;
    std::function<bool()> m_drawn;
    bool m_clip;
};

// The conversation's rows, built only near the viewport: a long conversation costs the rows in
// view. A row is a message (by its id), the empty state ("empty") or the in-progress row
// ("sending"). A reply that grows changes only its own row and never scrolls; a change in the
// number of messages scrolls to the last one, and the start of a turn to the in-progress row.
class AIConversationList : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int rowSpacing = 10;
    static constexpr int margin = 12;
    // Rows are built this far beyond the viewport, above and below.
    static constexpr int overscan = 400;

    explicit AIConversationList(AIAssistantModel& model, QWidget* parent = nullptr);

    // The keys of the rows in order, and the rows built now.
    QStringList rowKeys() const { return m_keys; }
    QWidget* builtRow(const QString& key) const { return m_built.value(key); }
    int builtRowCount() const { return int(m_built.size()); }
    // Where a row lies in the content, whether built or not.
    QRect rowRect(const QString& key) const;
    // The scroll animation's target, or the position now; and whether one runs.
    int scrollTarget() const;
    bool isScrolling() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void rebuildKeys();
    void textChanged(const QString& id);
    void sendingChanged();
    void messagesChanged();
    QWidget* makeRow(const QString& key) const;
    int rowHeight(const QString& key, QWidget* built) const;
    int estimatedHeight(const ExplanationMessage& message) const;
    void relayout();
    void placeRows();
    void scrollToBottomOf(const QString& key);
    int contentWidth() const;

    AIAssistantModel& m_model;
    QStringList m_keys;
    QList<int> m_tops;
    QList<int> m_heights;
    QHash<QString, QPointer<QWidget>> m_built;
    // The heights rows had when they were last built, by key, with the width they had: a row that
    // scrolls away keeps its place instead of going back to an estimate.
    mutable QHash<QString, QPair<int, int>> m_measured;
    // The messages as the rows show them.
    QHash<QString, ExplanationMessage> m_shown;
    int m_messageCount = 0;
    bool m_wasSending = false;
    QVariantAnimation* m_scroll = nullptr;
    QString m_scrollKey;
};

// The question field: one to four lines, Return sends (Shift+Return starts a new line), and a
// paste that offers pictures or files hands the clipboard to the model instead of inserting it.
class AIComposerField : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit AIComposerField(AIAssistantModel& model, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void returnPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int heightForLines(int lines) const;
    AIAssistantModel& m_model;
};

// The AI assistant pane: an introduction, the context card (the fixed context, shown as one line
// when closed and as an editor when open), the bar of the seven actions with the context's length,
// and the conversation card with its composer. It keeps no state of its own besides the field's
// focus: everything comes from the model, so it looks the same however often it is rebuilt.
class AIPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int contextEditorHeight = 68;
    static constexpr int contextAnimationMs = 180;
    static constexpr int bubbleMaximumWidth = 560;
    static constexpr QSize messageThumbnailSize{92, 68};
    static constexpr QSize pendingThumbnailSize{72, 54};

    AIPane(AIAssistantModel& model, AppState& state, AppSettings& settings, QWidget* parent = nullptr);
    // The workbench's pane, on the shared model, run state and preferences.
    static QWidget* make(QWidget* parent);

    // Whether the configured model failed the vision test (no error is set for it).
    bool visionUnsupported() const;

    // The pieces tests look at.
    VeltoText* contextPreview() const { return m_preview; }
    QPlainTextEdit* contextEditor() const { return m_editor; }
    QWidget* contextEditorFrame() const { return m_editorFrame; }
    QLabel* contextPlaceholder() const { return m_editorPlaceholder; }
    VeltoButton* loadCrawlButton() const { return m_loadCrawl; }
    VeltoButton* pasteTextButton() const { return m_pasteText; }
    VeltoButton* contextToggle() const { return m_toggle; }
    QList<VeltoButton*> actionButtons() const { return m_actions; }
    VeltoText* contextCounter() const { return m_counter; }
    VeltoText* messageCount() const { return m_count; }
    VeltoButton* clearButton() const { return m_clear; }
    AIConversationList* conversation() const { return m_list; }
    AIComposerField* composerField() const { return m_field; }
    QWidget* pendingStrip() const { return m_pendingStrip; }
    QList<VeltoButton*> imageButtons() const { return m_imageButtons; }
    VeltoButton* sendButton() const { return m_send; }
    QWidget* toolbarSpinner() const { return m_spinner; }
    CardParts::Text* statusLine() const { return m_status; }
    ImagePasteShortcut* pasteShortcut() const { return m_shortcut; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pasteClipboardText();
    QWidget* buildContextCard();
    QWidget* buildActionBar();
    QWidget* buildConversationCard();
    QWidget* buildComposer();
    VeltoButton* composerButton(const QString& title, const QString& icon, std::function<void()> action);
    void toggleContext();
    void refreshContext();
    void refreshActions();
    void refreshHeader();
    void refreshPending();
    void refreshComposer();
    void sendDraft();

    AIAssistantModel& m_model;
    AppState& m_state;
    AppSettings& m_settings;

    QWidget* m_contextCard = nullptr;
    VeltoText* m_preview = nullptr;
    VeltoButton* m_loadCrawl = nullptr;
    VeltoButton* m_pasteText = nullptr;
    VeltoButton* m_toggle = nullptr;
    QWidget* m_editorFrame = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_editorPlaceholder = nullptr;
    QVariantAnimation* m_contextAnimation = nullptr;

    QList<VeltoButton*> m_actions;
    VeltoText* m_counter = nullptr;

    VeltoText* m_count = nullptr;
    VeltoButton* m_clear = nullptr;
    AIConversationList* m_list = nullptr;

    QWidget* m_pendingStrip = nullptr;
    QScrollArea* m_pendingScroll = nullptr;
    QHBoxLayout* m_pendingRow = nullptr;
    AIComposerField* m_field = nullptr;
    QList<VeltoButton*> m_imageButtons;
    QWidget* m_spinner = nullptr;
    VeltoButton* m_send = nullptr;
    CardParts::Text* m_status = nullptr;
    ImagePasteShortcut* m_shortcut = nullptr;
};
