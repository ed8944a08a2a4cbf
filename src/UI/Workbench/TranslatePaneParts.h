#pragma once

#include "UI/Selection/ExplanationConversationComposer.h"
#include "UI/Selection/ExplanationConversationHistory.h"
#include "UI/Workbench/TranslatePane.h"

#include <QCoro/QCoroTask>

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class AppSettings;
class CopyActionButton;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;
class SelectionCardModel;
class VeltoButton;
class VeltoText;

namespace CardParts {
class Text;
}

// The pieces of the Page results pane.
namespace TranslatePaneParts {

// A symbol drawn in a theme colour, `side` points square.
class SymbolView : public QWidget {
    Q_OBJECT

public:
    SymbolView(const QString& name, const VeltoTheme::DynamicColor& color, int side, QWidget* parent = nullptr);
    void setSymbol(const QString& name, const VeltoTheme::DynamicColor& color);
    QString symbol() const { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    VeltoTheme::DynamicColor m_color;
};

// The banner at the top: the run's status as a symbol, a title and up to two selectable lines
// of detail, on a tint of the status's colour.
class StatusBanner : public QWidget {
    Q_OBJECT

public:
    explicit StatusBanner(QWidget* parent = nullptr);
    void setStatus(const TranslatePane::Status& status);
    const TranslatePane::Status& status() const { return m_status; }
    SymbolView* icon() const { return m_icon; }
    VeltoText* title() const { return m_title; }
    CardParts::Text* detail() const { return m_detail; }

    static constexpr int maximumDetailLines = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TranslatePane::Status m_status;
    SymbolView* m_icon = nullptr;
    VeltoText* m_title = nullptr;
    CardParts::Text* m_detail = nullptr;
};

// A centred symbol, title and detail that sit in the middle of the area and scroll when the area
// is too small for them.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    EmptyState(const QString& icon, const QString& title, const QString& detail, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& detail);
    QString titleText() const;
    QString detailText() const;

private:
    CardParts::Text* m_title = nullptr;
    CardParts::Text* m_detail = nullptr;
};

// The run in progress: a progress bar, what is being done, the progress label and the time
// waited so far, and Cancel.
class BusyState : public QWidget {
    Q_OBJECT

public:
    BusyState(AppState& state, std::shared_ptr<UiClock> clock, QWidget* parent = nullptr);
    ~BusyState() override;

    void setText(const QString& text);
    QString text() const;
    // Follows the run's progress and start time.
    void refresh();

    QProgressBar* progressBar() const { return m_progress; }
    CardParts::Text* progressLabel() const { return m_progressLabel; }
    // Empty while the run has no start time.
    QString elapsedText() const;
    QWidget* elapsedLabel() const;
    VeltoButton* cancelButton() const { return m_cancel; }
    // Redraws scheduled and not yet run (the second ticks only while the view is shown).
    bool isTicking() const { return m_tick != nullptr; }

    static constexpr int maximumBarWidth = 280;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void anchorStart();
    void tick();
    void scheduleTick();
    void stopTicking();

    AppState& m_state;
    std::shared_ptr<UiClock> m_clock;
    QProgressBar* m_progress = nullptr;
    CardParts::Text* m_text = nullptr;
    CardParts::Text* m_progressLabel = nullptr;
    CardParts::Text* m_elapsed = nullptr;
    VeltoButton* m_cancel = nullptr;
    std::optional<QDateTime> m_anchoredRun;
    // The clock's time at which the run started.
    qint64 m_startMs = 0;
    std::shared_ptr<UiClock::Pending> m_tick;
};

// One pair of the list, drawn for the view mode: stacked, one row, the translation alone or the
// source alone, on the zebra tint of its block's position. Its context menu copies either text.
class PairRow : public QWidget {
    Q_OBJECT

public:
    explicit PairRow(QWidget* parent = nullptr);
    void setPair(const TranslatePane::Pair& pair, AppState::ViewMode mode);
    const TranslatePane::Pair& pair() const { return m_pair; }
    bool isZebra() const { return m_pair.index % 2 == 0; }
    bool isStackedForm() const { return m_stacked; }
    // The texts as shown (after the placeholders for a missing translation).
    QString shownSource() const;
    QString shownTranslation() const;

    static void copyText(const QString& text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void place(int width);
    int placeOrMeasure(int width, bool apply) const;

    TranslatePane::Pair m_pair;
    AppState::ViewMode m_mode = AppState::ViewMode::bilingual;
    bool m_stacked = false;
    CardParts::Text* m_source = nullptr;
    SymbolView* m_arrow = nullptr;
    CardParts::Text* m_translation = nullptr;
};

// The list of pairs. Only the rows near the visible part are built, and rows that scroll away
// are reused for those that come into view; the heights of rows not yet built are estimated from
// their texts until they are.
class PairList : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit PairList(QWidget* parent = nullptr);

    void setPairs(QList<TranslatePane::Pair> pairs, AppState::ViewMode mode);
    const QList<TranslatePane::Pair>& pairs() const { return m_pairs; }
    // The rows placed now, top to bottom, and how many rows were ever built.
    QList<PairRow*> visibleRows() const;
    int builtRowCount() const { return m_built; }
    // Scrolls so that the pair at `position` in the list is at the top.
    void scrollToPair(int position);

    static constexpr int margin = 14;
    static constexpr int spacing = 10;
    // Rows are kept built this far above and below the visible part.
    static constexpr int overscan = 200;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int rowWidth() const;
    int estimate(const TranslatePane::Pair& pair, int width) const;
    void relayout();
    // Where each row starts: its exact height once built, else the estimate.
    void computeTops(int width);
    void placeRows();

    QList<TranslatePane::Pair> m_pairs;
    AppState::ViewMode m_mode = AppState::ViewMode::bilingual;
    // Exact heights of rows that have been built, by block index, at m_measuredWidth.
    QHash<int, int> m_exact;
    int m_measuredWidth = -1;
    QVector<int> m_tops;
    int m_total = 0;
    // Rows in use by list position, and rows free for reuse.
    QHash<int, PairRow*> m_placed;
    QList<PairRow*> m_free;
    int m_built = 0;
    bool m_placing = false;
    // The body font's line height and average character width, for the estimates.
    int m_lineHeight = 16;
    int m_charWidth = 7;
};

// The page summary with its copy and re-summarise actions, and the follow-up conversation of the
// summary's card model under it.
class SummaryView : public QWidget {
    Q_OBJECT

public:
    SummaryView(AppState& state, AppSettings& settings, QWidget* parent = nullptr);
    void refresh();

    CardParts::Text* summaryText() const { return m_text; }
    CopyActionButton* copyButton() const { return m_copy; }
    VeltoButton* resummarizeButton() const { return m_resummarize; }
    ExplanationConversationHistory* history() const { return m_history; }
    ExplanationConversationComposer* composer() const { return m_composer; }
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    void refreshConversation();

    AppState& m_state;
    AppSettings& m_settings;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    CardParts::Text* m_text = nullptr;
    CopyActionButton* m_copy = nullptr;
    VeltoButton* m_resummarize = nullptr;
    std::shared_ptr<SelectionCardModel> m_model;
    QPointer<ExplanationConversationHistory> m_history;
    QPointer<QWidget> m_composerDivider;
    QPointer<ExplanationConversationComposer> m_composer;
    QVBoxLayout* m_outer = nullptr;
};

// What went wrong, with the ways out: try again, try again with text recognition, open the
// settings, and restart the application when a permission needs it.
class ErrorState : public QWidget {
    Q_OBJECT

public:
    ErrorState(AppState& state, std::function<void()> relaunch, QWidget* parent = nullptr);
    void refresh();

    CardParts::Text* message() const { return m_message; }
    VeltoButton* retryButton() const { return m_retry; }
    VeltoButton* retryOCRButton() const { return m_retryOCR; }
    VeltoButton* settingsButton() const { return m_settings; }
    VeltoButton* relaunchButton() const { return m_relaunch; }
    VeltoButton* ownWindowButton() const { return m_ownWindow; }
    CardParts::Text* ownWindowNote() const { return m_ownWindowNote; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Opens the page in our own browser window; once the page the user was on is there, its
    // in-page translation runs.
    static QCoro::Task<> openOwnWindow(QPointer<ErrorState> self);

    AppState& m_state;
    QWidget* m_content = nullptr;
    CardParts::Text* m_message = nullptr;
    VeltoButton* m_ownWindow = nullptr;
    CardParts::Text* m_ownWindowNote = nullptr;
    VeltoButton* m_retry = nullptr;
    VeltoButton* m_retryOCR = nullptr;
    VeltoButton* m_settings = nullptr;
    VeltoButton* m_relaunch = nullptr;
};

} // namespace TranslatePaneParts
