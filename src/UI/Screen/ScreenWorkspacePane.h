#pragma once

#include <QList>
#include <QWidget>

class AppSettings;
class GlobalOverlayController;
class QCheckBox;
class TargetMonitor;
class VeltoButton;
class VeltoText;
class KeycapBadge;

// A row of widgets that stacks them, aligned leading, when its width cannot hold them side by
// side (each at its natural one-line width); stacked, wrapping texts wrap to the width.
class AdaptiveRow : public QWidget {
    Q_OBJECT

public:
    AdaptiveRow(QList<QWidget*> items, int rowSpacing, int stackSpacing, QWidget* parent = nullptr);

    // Whether the items are stacked at `width` (at the current width without one).
    bool isStacked(int width = -1) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // An item whose size changed (a button's new title) asks its parent to lay it out again.
    bool event(QEvent* event) override;

private:
    int rowWidth() const;
    void place();

    QList<QWidget*> m_items;
    int m_rowSpacing;
    int m_stackSpacing;
};

// The workbench's Screen pane: which application and window the screen features act on, the
// region screenshot translation and text extraction, the preference for merging recognised line
// breaks, and the switch of the bilingual overlay. It keeps no state of its own: it follows the
// overlay, the target monitor and the preferences, and hands its start buttons to the quick
// actions, which give the front back to the user's application first.
class ScreenWorkspacePane : public QWidget {
    Q_OBJECT

public:
    ScreenWorkspacePane(GlobalOverlayController& overlay, TargetMonitor& monitor, AppSettings& settings,
                        QWidget* parent = nullptr);

    // The pieces tests and the workbench look at.
    VeltoText* targetLine() const { return m_targetLine; }
    VeltoText* windowTitleLine() const { return m_windowTitle; }
    VeltoText* overlayStatus() const { return m_status; }
    QList<KeycapBadge*> keycaps() const { return m_keycaps; }
    VeltoButton* translateButton() const { return m_translateButton; }
    VeltoButton* extractButton() const { return m_extractButton; }
    VeltoButton* overlayButton() const { return m_overlayButton; }
    QCheckBox* smartMergeBox() const { return m_smartMerge; }
    AdaptiveRow* ocrButtonsRow() const { return m_ocrButtons; }
    AdaptiveRow* overlaySwitchRow() const { return m_switchRow; }

    static constexpr int maxWindowTitleLines = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void fitWindowTitle();

    GlobalOverlayController& m_overlay;
    TargetMonitor& m_monitor;
    AppSettings& m_settings;
    VeltoText* m_targetLine = nullptr;
    VeltoText* m_windowTitle = nullptr;
    VeltoText* m_status = nullptr;
    QList<KeycapBadge*> m_keycaps;
    VeltoButton* m_translateButton = nullptr;
    VeltoButton* m_extractButton = nullptr;
    VeltoButton* m_overlayButton = nullptr;
    QCheckBox* m_smartMerge = nullptr;
    VeltoText* m_mergeCaption = nullptr;
    AdaptiveRow* m_ocrButtons = nullptr;
    AdaptiveRow* m_switchRow = nullptr;
};
