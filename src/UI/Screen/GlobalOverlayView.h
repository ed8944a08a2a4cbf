#pragma once

#include <QList>
#include <QRectF>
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

private:
    void labelsChanged();
    QSizeF labelSize(const QString& translation) const;

    GlobalOverlayController& m_controller;
    bool m_wanted = false;
    bool m_composited = false;
    // The union of the screens and the first screen's frame, y up.
    QRectF m_union;
    QRectF m_first;
};
