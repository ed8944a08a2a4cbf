#pragma once

#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>

class GlobalOverlayController;

// The overlay's window: one label per translated text, centred over the text it translates, over
// the union of the screens. It never takes a click or the keyboard: clicks and scrolling reach
// the applications below. Without a compositing manager its transparent parts would paint black,
// so the window is then shaped to its labels.
class GlobalOverlayView : public QWidget {
    Q_OBJECT

public:
    static constexpr double maxLabelWidth = 320;
    static constexpr double horizontalPadding = 6;
    static constexpr double verticalPadding = 4;
    static constexpr double lineSpacing = 2;
    static constexpr double cornerRadius = 7;
    static constexpr int maxTranslationLines = 3;
    // How long one step of the window's work (measuring labels, preparing its image) holds the
    // event loop: well under a frame's 16 ms with whatever else that turn of the loop runs.
    static constexpr int measureBudgetMs = 4;

    explicit GlobalOverlayView(GlobalOverlayController& controller, QWidget* parent = nullptr);

    // Spans the union of the screens (Platform::Screens).
    void coverScreens();
    // Shows the window over everything without activating this application.
    void showWithoutActivating();
    // Takes the labels off the screen until showWithoutActivating().
    void hideLabels();
    // Each label's rectangle in the window, in the order of the controller's labels.
    QList<QRectF> labelRects() const;

protected:
    // Shown from outside (a capture bringing our windows back): only while it has labels to show.
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // What painting a label needs that takes laying its text out: laid out once for each text,
    // not at every paint.
    struct Measured {
        QString translation;
        QString source;
        QSizeF size;
        double translationHeight = 0;
        // The glyphs of the translation's wrapped lines and of the source's one line, placed from
        // the top-left corner of each one's area.
        QList<QGlyphRun> translationGlyphs;
        QList<QGlyphRun> sourceGlyphs;
        bool operator==(const Measured&) const = default;
    };
    // A label as the window shows it.
    struct Shown {
        QRectF box;
        Measured measured;
        bool operator==(const Shown&) const = default;
    };
    // Measures the labels not measured yet, for at most `budgetMs` (one at least) unless the
    // budget is negative; whether all are.
    bool measureLabels(QList<Measured>& measured, int budgetMs) const;
    QRectF placed(const QRectF& textRect, const QSizeF& size) const;
    // The labels changed, or whether they are wanted did: the window follows in steps.
    void labelsChanged();
    // One step of what the window has still to do, the next one in a later turn of the event
    // loop: making the native window and touching its image, measuring labels, placing and
    // shaping them, showing the window; each in a step of its own.
    void step();
    // Prepares the native window in steps before the first labels need it; whether it is ready.
    bool prepared();

    GlobalOverlayController& m_controller;
    bool m_wanted = false;
    bool m_composited = false;
    // The union of the screens and the first screen's frame, y up.
    QRectF m_union;
    QRectF m_first;
    // The controller's labels as far as measured, in its order; what the window shows, and the
    // shape it was given for that.
    QList<Measured> m_measured;
    QList<Shown> m_shown;
    QRegion m_shape;
    // Starts the next step. A timer, not a queued call: queued calls made one after another run
    // back to back, while a timer lets the rest of the event loop (input, timers) run between two
    // steps.
    QTimer m_step;
    // Rows of the window's image touched so far (its memory is faulted in step by step, not all
    // at once in the first paint).
    int m_touchedRows = 0;
    // Shown, and not painted since but by the exposure.
    bool m_justShown = false;
};
