#pragma once

#include "App/Capsule/CapsuleStyle.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppSettings;
class AppState;
class CapsuleController;
class CapsuleStatusCard;
class FloatingPanelDragView;
class FloatingPanelShell;
class OfficeReadingController;
class VeltoButton;
class VeltoText;

// One of the quick panel's two header actions: a capsule-shaped button whose label is a caption,
// drawn filled with the accent when prominent. While the panel is busy it is disabled and drawn
// at 0.45 opacity, unless it is allowed while busy.
class CapsulePrimaryAction : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double height = 26;
    static constexpr double horizontalInset = 10;
    static constexpr double disabledOpacity = 0.45;
    static constexpr double minimumLabelScale = 0.8;

    CapsulePrimaryAction(bool prominent, QWidget* parent = nullptr);

    bool prominent() const { return m_prominent; }
    bool allowWhileBusy() const { return m_allowWhileBusy; }
    // Sets the title, the tooltip, whether it stays enabled while busy, and the busy state.
    void configure(const QString& title, const QString& hint, bool allowWhileBusy, bool busy);
    // The opacity the button is drawn at now.
    double drawnOpacity() const { return isEnabled() ? 1.0 : disabledOpacity; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The label's font at the width the button has now.
    QFont fittedFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    bool m_prominent;
    bool m_allowWhileBusy = false;
};

// The capsule's expanded quick panel, 368 × 330 in the floating-panel chrome: a header with the
// mark, the front application's name over the status or the window title, translate, summary
// and collapse; the window title; the tiles of the other quick tools and the workbench button;
// and the status card of the quick action. The mark and the title drag the panel. It follows the
// run state, the quick-action status, the front target, the capsule style and the reading bar,
// and changes only the run state's expanded flag itself. Main thread.
class CapsuleQuickPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 16;
    static constexpr int headerHeight = 48;

    CapsuleQuickPanel(CapsuleController& controller, AppState& state, AppSettings& settings, QWidget* parent = nullptr);

    // The reading bar whose reading state the translate action follows (the shared one by default).
    void setReadingBar(OfficeReadingController* reader);

    // True while the quick action runs or the run state is busy.
    bool busy() const;

    static QString collapseTooltip(const CapsuleStyle& style);

    // The parts, for the capsule's own tests and the window shape.
    QString titleLine() const;
    QString subtitleLine() const;
    QString contextLine() const;
    CapsulePrimaryAction* translateAction() const { return m_translate; }
    CapsulePrimaryAction* summaryAction() const { return m_summary; }
    VeltoButton* collapseButton() const { return m_collapse; }
    // The four tiles, left to right.
    QList<VeltoButton*> tiles() const { return m_tiles; }
    VeltoButton* workbenchButton() const { return m_workbench; }
    CapsuleStatusCard* statusCard() const { return m_card; }
    FloatingPanelDragView* markDragView() const { return m_markDrag; }
    FloatingPanelDragView* titleDragView() const { return m_titleDrag; }
    QWidget* markView() const;
    FloatingPanelShell* shell() const { return m_shell; }

    // The panel's outline in its own coordinates.
    QRegion outline() const;

public Q_SLOTS:
    void refresh();

private:
    class Header;
    class Mark;
    class TileRow;

    QWidget* buildHeader();
    QWidget* buildTiles();
    VeltoButton* action(const QString& title, const QString& icon, const QString& hint, std::function<void()> run);
    CapsulePrimaryAction* primaryAction(bool prominent, std::function<void()> run);

    CapsuleController& m_controller;
    AppState& m_state;
    AppSettings& m_settings;
    QPointer<OfficeReadingController> m_reader;

    FloatingPanelShell* m_shell;
    Mark* m_mark = nullptr;
    VeltoText* m_title = nullptr;
    VeltoText* m_subtitle = nullptr;
    VeltoText* m_context = nullptr;
    CapsulePrimaryAction* m_translate = nullptr;
    CapsulePrimaryAction* m_summary = nullptr;
    VeltoButton* m_collapse = nullptr;
    QList<VeltoButton*> m_tiles;
    VeltoButton* m_workbench = nullptr;
    CapsuleStatusCard* m_card = nullptr;
    FloatingPanelDragView* m_markDrag = nullptr;
    FloatingPanelDragView* m_titleDrag = nullptr;
};
