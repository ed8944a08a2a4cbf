#pragma once

#include "Platform/Screens.h"
#include "UI/Office/OfficeReadingController.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <optional>

class FloatingPanelShell;
class OfficeReadingBar;

// The bubble of a hover tip: the block's translation in the panel chrome.
class OfficeHoverBubble : public QWidget {
    Q_OBJECT

public:
    explicit OfficeHoverBubble(const QString& text, QWidget* parent = nullptr);
    QString text() const { return m_text; }

    // The bubble's size for `text` on a usable screen area of `visible`: 180 to 380 wide, at
    // least 45 high and otherwise as tall as the text, but never taller than the area less 32.
    static QSizeF size(const QString& text, const QSizeF& visible);
    static QFont textFont();
    static constexpr double lineSpacing = 3;

private:
    QString m_text;
};

// The tip beside the pointer in hover mode: a panel the pointer passes through, above the
// document, that shows the translation of the block under the pointer. Main thread only.
class OfficeHoverTip {
public:
    OfficeHoverTip() = default;
    ~OfficeHoverTip();
    OfficeHoverTip(const OfficeHoverTip&) = delete;
    OfficeHoverTip& operator=(const OfficeHoverTip&) = delete;

    // Shows, moves, refills or hides the tip for the pointer at `pointer` (y-up space).
    void update(OfficeReadingController& controller, const OfficeReadingBar* bar, const QPointF& pointer);
    void orderOut();

    QWidget* panel() const { return m_panel.data(); }
    OfficeHoverBubble* bubble() const { return m_bubble.data(); }
    bool isVisible() const { return m_panel && m_panel->isVisible(); }

    // The text for a block: its translation, else what the phase says of it.
    static QString text(const OfficeReadBlock& block, OfficeReadingController::Phase phase);
    static QString preparingText();
    static QString failedText();
    // The visible frame of the first screen whose frame holds the pointer; none off every screen.
    static std::optional<QRectF> usableArea(const QPointF& pointer, const QList<Platform::Screens::Screen>& screens);
    // The tip's frame (y-up): 12 points right of and 18 below the pointer, kept 6 points inside.
    static QRectF frame(const QPointF& pointer, const QSizeF& size, const QRectF& usable);

private:
    QWidget* ensurePanel();

    QPointer<QWidget> m_panel;
    QPointer<FloatingPanelShell> m_shell;
    QPointer<OfficeHoverBubble> m_bubble;
};
