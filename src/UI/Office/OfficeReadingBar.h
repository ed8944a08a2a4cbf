#pragma once

#include "Platform/Screens.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Office/OfficeReadingToolbar.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SelectionCardModel;

// The reading bar: the floating panel over the bound document that holds the toolbar (modes,
// language, status, menu) and, below it, the result of a selection action. It floats above the
// document on every desktop and appears without taking the keyboard; clicking into it gives it
// the keyboard, and reading carries on while it has it.
//
// Placement is worked out in the y-up space of Platform::Screens and converted to Qt's space
// only at the window. Main thread only.
class OfficeReadingBar {
public:
    static constexpr double windowMargin = 24;
    static constexpr double screenMarginWidth = 16;
    static constexpr double screenMarginHeight = 12;
    static constexpr double maximumWidth = 660;
    // Between the window's top edge and the bar's.
    static constexpr double topOffset = 145;
    static constexpr double narrowWidth = 540;
    static constexpr double wideBaseHeight = 120;
    static constexpr double narrowBaseHeight = 156;
    static constexpr double conversationExtra = 500;
    static constexpr double resultFooter = 52;
    static constexpr double heightTolerance = 1;

    // The height of the result's text laid out at `width`: the system font at 14 pixels with 4
    // points between lines. Tests put their own figures in its place.
    using TextMeasure = std::function<double(const QString& text, double width)>;
    static double measureResultText(const QString& text, double width);
    static void setTextMeasureForTesting(TextMeasure measure);

    explicit OfficeReadingBar(OfficeReadingController& controller);
    ~OfficeReadingBar();
    OfficeReadingBar(const OfficeReadingBar&) = delete;
    OfficeReadingBar& operator=(const OfficeReadingBar&) = delete;

    // Creates the panel on first use, places it over `windowFrame` (top-left space) or, when
    // `pinned` and its width is unchanged, only follows its content's height with its top edge
    // kept, and shows it without activating the program.
    void show(const QRectF& windowFrame, bool pinned);
    void orderOut();
    bool isKeyWindow() const;
    bool contains(const QPointF& yUpPoint) const;
    // The panel's frame in the y-up space; empty while it does not exist.
    QRectF frame() const;

    VeltoFocusablePanel* panel() const { return m_panel.data(); }
    OfficeReadingToolbar* toolbar() const { return m_toolbar.data(); }
    // Makes the panel and its toolbar (shown by show()).
    VeltoFocusablePanel* ensurePanel();

    // ---- Placement, pure ----
    // The visible frame (y-up) of the first screen whose frame holds the centre of `rect`
    // (top-left space), else of the first screen, else the zero rectangle.
    static QRectF screenFor(const QRectF& rect, const QList<Platform::Screens::Screen>& screens);
    static double panelHeight(double width, const SelectionCardModel* result);
    // `rect` shrunk to fit `bounds` and moved inside them.
    static QRectF clamped(const QRectF& rect, const QRectF& bounds);
    // Where the bar goes (y-up) for a document window at `windowFrame` (top-left space), given its
    // current frame; nothing when a pinned bar stays as it is.
    static std::optional<QRectF> placement(const QRectF& windowFrame, const QList<Platform::Screens::Screen>& screens,
                                           bool pinned, const QRectF& current, const SelectionCardModel* result);

private:
    void setFrame(const QRectF& yUpFrame);

    OfficeReadingController& m_controller;
    QPointer<VeltoFocusablePanel> m_panel;
    QPointer<OfficeReadingToolbar> m_toolbar;
};
