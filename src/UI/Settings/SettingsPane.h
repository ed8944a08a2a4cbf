#pragma once

#include "App/AppState.h"

#include <QPointer>
#include <QWidget>

class AppSettings;
class FirstFitLayout;
class QScrollArea;
class QVBoxLayout;
class VeltoSegmentedControl;

// The workbench's settings: a bar of the six tabs across the top and, below a hairline, the
// selected tab. The selection is the run state's settingsTab, so any code can open a tab by
// assigning it, and the bar writes it back. A tab is built afresh from the stores each time it is
// shown, so what was half done in a tab the user left is gone.
class SettingsPane : public QWidget {
    Q_OBJECT

public:
    // Padding of the tab bar when it fits, and of the scrolling strip it becomes when it does not.
    static constexpr int wideInset = 24;
    static constexpr int narrowInset = 20;
    static constexpr int barVerticalInset = 12;

    SettingsPane(AppSettings& settings, AppState& state, QWidget* parent = nullptr);

    // The workbench's factory: the pane over the shared stores.
    static QWidget* make(QWidget* parent);

    // The view of a tab, built anew.
    QWidget* makeTab(AppState::SettingsTab tab);

    FirstFitLayout* tabBar() const { return m_bar; }
    // The segmented control of the wide bar and of the scrolling strip.
    VeltoSegmentedControl* wideTabControl() const { return m_wideControl; }
    VeltoSegmentedControl* narrowTabControl() const { return m_narrowControl; }
    // The control the bar shows at its width now.
    VeltoSegmentedControl* visibleTabControl() const;
    QScrollArea* narrowStrip() const { return m_strip; }
    // The view of the selected tab.
    QWidget* currentTab() const { return m_current; }
    AppState::SettingsTab shownTab() const { return m_shown; }

private:
    VeltoSegmentedControl* makeTabControl();
    void showTab();

    AppSettings& m_settings;
    AppState& m_state;
    FirstFitLayout* m_bar;
    VeltoSegmentedControl* m_wideControl = nullptr;
    VeltoSegmentedControl* m_narrowControl = nullptr;
    QScrollArea* m_strip = nullptr;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_current;
    AppState::SettingsTab m_shown = AppState::SettingsTab::general;
};
