#pragma once

#include "App/RunSeams.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>

class QWidget;
class RegionResultView;

// The floating panel that shows one titled result beside whatever the user works in: a result
// of a run started from the capsule, or a summary without a card. One panel for the process,
// created by the first show and reused by every later one. It floats above other windows on
// every desktop, never takes the focus or activates the application, and stays up when the
// application is no longer active; closing it only hides it. Main thread only.
class ContextResultController final : public ContextResultPresenter {
public:
    static constexpr double maxWidth = 480;
    static constexpr double minHeight = 180;
    static constexpr double maxHeight = 520;
    // The header, the dividers, the footer and the list's padding around the text.
    static constexpr double chromeHeight = 124;
    // The text is wrapped this much narrower than the panel.
    static constexpr double textInset = 32;
    static constexpr QPointF pointerOffset{12, 10};
    static constexpr double edgeRightMargin = 16;
    static constexpr double edgeTopMargin = 72;

    // Measures the height of a text wrapped to a width.
    using TextMeasure = std::function<double(const QString& text, double width)>;

    static ContextResultController& shared();

    // Shows `text` under `title`, beside the pointer or at the top-right corner of the screen
    // under the pointer; replaces what the panel showed before.
    void show(const QString& title, const QString& text, bool atScreenEdge) override;

    // The panel, once the first show made it.
    QWidget* panel() const { return m_panel.data(); }
    RegionResultView* view() const;

    // The panel's frame for `text` on a screen whose visible frame is `visible`, with the
    // pointer at `mouse`, all in the y-up space: as wide as the screen allows up to 480, as high
    // as the text needs (at least 180, at most 520 or the screen), its top-left corner beside the
    // pointer, or 16 from the right and 72 below the top of the screen; always inside it.
    static QRectF frame(const QString& text, const QRectF& visible, const QPointF& mouse, bool atScreenEdge,
                        const TextMeasure& measure = measuredTextHeight);

    // The height of `text` drawn as the panel draws it (14 points, medium weight, 3 points
    // between lines), wrapped to `width`.
    static double measuredTextHeight(const QString& text, double width);

    // The visible frame of the screen under `mouse`, else of the primary screen (the first),
    // else an empty rectangle; y-up.
    static QRectF visibleFrameUnder(const QPointF& mouse);

private:
    ContextResultController() = default;
    QWidget* makePanel();

    QPointer<QWidget> m_panel;
};
