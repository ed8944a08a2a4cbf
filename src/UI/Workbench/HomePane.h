#pragma once

#include "UI/DesignSystem/VeltoTheme.h"

#include <QList>
#include <QWidget>

#include <functional>

class AppSettings;
class AppState;
class CopyActionButton;
class FirstFitLayout;
class GlobalOverlayController;
class KeycapBadge;
class TextWorkspaceModel;
class TranslationHistoryStore;
class VeltoButton;
class VeltoCard;
class VeltoText;

// Cards laid out in as many columns as fit: each column 220 to 380 points wide, 12 points apart,
// the cards centred in their columns; a row is as tall as its tallest card.
class AdaptiveCardGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumColumnWidth = 220;
    static constexpr int maximumColumnWidth = 380;
    static constexpr int spacing = 12;

    explicit AdaptiveCardGrid(QWidget* parent = nullptr);

    void addCard(QWidget* card);
    QList<QWidget*> cards() const { return m_cards; }

    static int columnCount(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The cards' frames at `width`; the total height.
    int place(int width, QList<QRect>* frames) const;

    QList<QWidget*> m_cards;
};

// The workbench's start page: the product with three entry buttons, six scenario cards that
// lead into the other panes, the state of the bilingual overlay, the five newest translations
// and a note on permissions. It keeps nothing of its own: it shows the shared state, settings,
// overlay and history, and each action switches a pane, opens the Text workspace, reopens a
// history entry, empties the history or asks for the walkthrough.
class HomePane : public QWidget {
    Q_OBJECT

public:
    static constexpr int recentLimit = 5;

    HomePane(AppState& state, AppSettings& settings, GlobalOverlayController& overlay, TranslationHistoryStore& history,
             TextWorkspaceModel& workspace, QWidget* parent = nullptr);

    // Registers the Home and Text panes with the workbench.
    static void installPanes();

    struct HeroArrangement {
        QWidget* arrangement = nullptr;
        VeltoButton* instructions = nullptr;
        VeltoButton* preferences = nullptr;
        VeltoButton* startTranslation = nullptr;
    };
    struct Scenario {
        VeltoButton* card = nullptr;
        VeltoText* title = nullptr;
        KeycapBadge* keycap = nullptr; // none for a card without a shortcut
    };
    struct RecentRow {
        QWidget* textColumn = nullptr;
        CopyActionButton* copy = nullptr;
    };

    FirstFitLayout* heroLayout() const { return m_heroLayout; }
    const QList<HeroArrangement>& heroArrangements() const { return m_hero; }
    AdaptiveCardGrid* scenarioGrid() const { return m_grid; }
    const QList<Scenario>& scenarios() const { return m_scenarios; }
    VeltoText* overlayStatus() const { return m_overlayStatus; }
    VeltoButton* overlayButton() const { return m_overlayButton; }
    VeltoCard* recentCard() const { return m_recentCard; }
    const QList<RecentRow>& recentRows() const { return m_rows; }
    QList<QWidget*> recentDividers() const { return m_dividers; }
    VeltoButton* clearButton() const { return m_clear; }
    FirstFitLayout* footerLayout() const { return m_footerLayout; }

private:
    HeroArrangement buildHeroArrangement(int index);
    QWidget* buildScenarios();
    QWidget* buildOverlayCard();
    QWidget* buildFooter();
    QWidget* buildFooterArrangement(bool wide);
    Scenario scenario(const QString& title, const QString& description, const QString& icon,
                      const VeltoTheme::DynamicColor& tint, const QString& key, std::function<void()> action);

    void openWorkspace(bool writing);
    void rebuildRecent();
    void refreshKeycaps();

    AppState& m_state;
    AppSettings& m_settings;
    GlobalOverlayController& m_overlay;
    TranslationHistoryStore& m_history;
    TextWorkspaceModel& m_workspace;

    FirstFitLayout* m_heroLayout = nullptr;
    QList<HeroArrangement> m_hero;
    AdaptiveCardGrid* m_grid = nullptr;
    QList<Scenario> m_scenarios;
    VeltoText* m_overlayStatus = nullptr;
    VeltoButton* m_overlayButton = nullptr;
    VeltoCard* m_recentCard = nullptr;
    QWidget* m_recentList = nullptr;
    QList<RecentRow> m_rows;
    QList<QWidget*> m_dividers;
    VeltoButton* m_clear = nullptr;
    FirstFitLayout* m_footerLayout = nullptr;
};
