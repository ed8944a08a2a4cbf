#pragma once

#include "App/AppState.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class AppSettings;
class QHBoxLayout;
class QVBoxLayout;
class GlobalOverlayController;
class VeltoButton;
class VeltoSwitch;
class VeltoText;

// What the tray icon's popover shows: the engine in use, the switch of the full-screen bilingual
// overlay, the ten quick actions with their hotkeys, and the way into the workbench, the
// instructions, the settings and out of the application.
//
// It keeps no state: every change of the run state, the preferences or the overlay redraws it
// with the current values (a hotkey changed in the settings shows at once). Every control closes
// the popover: quick actions through VeltoActions, which also give the front back to the user's
// application, and the workbench entries here before the window comes up. Main thread only.
class TrayPopoverView : public QWidget {
    Q_OBJECT

public:
    static constexpr int viewWidth = 288;

    TrayPopoverView(AppState& state, AppSettings& settings, GlobalOverlayController& overlay, QWidget* parent = nullptr);

    // The engine line under the product's name: the custom model as typed (trimmed), or that it
    // is missing, or the managed cloud with its speed tier.
    static QString menuSubtitle(const AppSettings& settings);

    struct Row {
        VeltoButton* button = nullptr;
        VeltoText* title = nullptr;
        VeltoText* shortcut = nullptr;
    };
    // The ten quick-action rows and the four footer rows, in display order.
    QList<Row> quickRows() const { return m_quickRows; }
    QList<Row> footerRows() const { return m_footerRows; }
    VeltoText* subtitleLine() const { return m_subtitle; }
    VeltoButton* workbenchButton() const { return m_workbenchButton; }
    VeltoSwitch* overlaySwitch() const { return m_overlaySwitch; }

private Q_SLOTS:
    void refresh();

private:
    // Closes the popover and shows the workbench on `pane`, or on the pane it has.
    void open(std::optional<AppState::MainPane> pane);
    Row addRow(QVBoxLayout* rows, const QString& icon, const QString& title, std::function<void()> action);
    Row addFooterRow(QVBoxLayout* rows, const QString& title, const QString& shortcut, std::function<void()> action);
    // The title and shortcut of a row's label, and the row's button around it.
    Row finishRow(QWidget* label, QHBoxLayout* layout, const QString& title, const QString& shortcut,
                  std::function<void()> action);
    // Redraws whenever any published value of `object` changes.
    void follow(QObject* object);

    AppState& m_state;
    AppSettings& m_settings;
    GlobalOverlayController& m_overlay;
    VeltoText* m_subtitle = nullptr;
    VeltoButton* m_workbenchButton = nullptr;
    VeltoSwitch* m_overlaySwitch = nullptr;
    QList<Row> m_quickRows;
    QList<Row> m_footerRows;
};
