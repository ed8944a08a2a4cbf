#pragma once

#include "App/AppState.h"
#include "UI/Workbench/WorkbenchPanes.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppSettings;
class QDialog;
class QListWidget;
class QSplitter;
class QToolBar;
class VeltoButton;
class VeltoText;
class PaneHost;

// The engine in use, as a capsule in the workbench's toolbar: a gradient dot and the engine's
// name, cut at the tail beyond its widest. Not a control.
class EngineBadge : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxTextWidth = 190;
    static constexpr int badgeHeight = 26;

    explicit EngineBadge(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    // What is drawn: the text cut to the room it has.
    QString displayedText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// The bar above the pane that says why a quick action could not start, with "Close".
class ContextErrorBanner : public QWidget {
    Q_OBJECT

public:
    explicit ContextErrorBanner(QWidget* parent = nullptr);

    void setMessage(const QString& message);
    VeltoText* messageView() const { return m_message; }
    VeltoButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VeltoText* m_message = nullptr;
    VeltoButton* m_close = nullptr;
};

// The workbench window's content: the sidebar of panes beside the detail column that shows the
// pane of AppState::mainPane(), with the context-error banner above it, the toolbar (sidebar
// switch, pane title, engine badge, "Fold into capsule") and the two sheets. Every pane view is
// built here from WorkbenchPanes, anew whenever its pane is selected again.
class MainView : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarMinimumWidth = 196;
    static constexpr int sidebarIdealWidth = 210;
    static constexpr int sidebarMaximumWidth = 240;

    MainView(AppState& state, AppSettings& settings, QWidget* parent = nullptr);
    ~MainView() override;

    // The one line that names the engine in use, shown in the badge, its tooltip and the footer.
    static QString activeEngineDisplayName(const AppSettings& settings);
    // Whether the sidebar lists the Page results pane: there is something to show or it is open.
    static bool listsPageResults(const AppState& state);
    // A sidebar section header as shown in the interface language `languageCode`: upper-cased
    // and letter-spaced, except for Chinese, Japanese and Korean, which are shown as written.
    static bool spacesSectionHeaders(const QString& languageCode);

    // The toolbar the window hosts; it lives with this view until the window takes it.
    QToolBar* toolBar() const { return m_toolBar; }

    // The pieces tests and the window look at.
    QListWidget* sidebar() const { return m_sidebar; }
    QWidget* sidebarColumn() const { return m_sidebarColumn; }
    QList<AppState::MainPane> sidebarPanes() const;
    QStringList sectionHeaders() const;
    VeltoButton* sidebarToggle() const { return m_sidebarToggle; }
    VeltoText* paneTitle() const { return m_title; }
    EngineBadge* engineBadge() const { return m_badge; }
    VeltoText* footerEngineLine() const { return m_footerEngine; }
    VeltoButton* foldButton() const { return m_foldButton; }
    ContextErrorBanner* contextErrorBanner() const { return m_banner; }
    QWidget* detailColumn() const { return m_detail; }
    // The pane view on display, and the pane it shows.
    QWidget* paneView() const { return m_paneView; }
    std::optional<AppState::MainPane> shownPane() const { return m_shownPane; }
    // The sheet on display, if any.
    QDialog* sheet(WorkbenchPanes::Sheet sheet) const;

Q_SIGNALS:
    // "Fold into capsule" asks the window to hide, after it turned the capsule on.
    void hideRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildSidebar();
    QWidget* buildDetail();
    void buildToolBar();

    void rebuildSidebar();
    void selectCurrentPaneRow();
    void sidebarSelectionChanged();
    void showPane();
    void refreshEngine();
    void refreshBanner();
    void refreshSheets();
    void presentSheet(WorkbenchPanes::Sheet sheet);
    void setSidebarShown(bool shown);
    void fold();

    AppState& m_state;
    AppSettings& m_settings;

    QToolBar* m_toolBar = nullptr;
    VeltoButton* m_sidebarToggle = nullptr;
    VeltoText* m_title = nullptr;
    EngineBadge* m_badge = nullptr;
    VeltoButton* m_foldButton = nullptr;

    QSplitter* m_splitter = nullptr;
    QWidget* m_sidebarColumn = nullptr;
    QListWidget* m_sidebar = nullptr;
    VeltoText* m_footerEngine = nullptr;
    bool m_rebuildingSidebar = false;

    QWidget* m_detail = nullptr;
    ContextErrorBanner* m_banner = nullptr;
    QWidget* m_bannerDivider = nullptr;
    PaneHost* m_paneHost = nullptr;
    QPointer<QWidget> m_paneView;
    std::optional<AppState::MainPane> m_shownPane;

    QPointer<QDialog> m_onboardingSheet;
    QPointer<QDialog> m_signInSheet;
};
