#pragma once

#include "UI/DesignSystem/VeltoFocusablePanel.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class PinnedImageView;

// The window of one pinned screenshot: borderless, above other windows, on every desktop. It
// takes the keyboard only when clicked, so Escape can close it. Its image never changes; zoom and
// opacity belong to the pin and end with it. Closing a pin deletes it, so a user who pins many
// large screenshots does not keep their images after closing them.
//
// Frames are in the y-up space (ScreenGeometry); the window meets Qt's space only in frame() and
// setFrame().
class PinnedScreenshotPanel : public VeltoFocusablePanel {
    Q_OBJECT

public:
    using CloseAction = std::function<void(PinnedScreenshotPanel*)>;

    static constexpr double zoomStepUp = 1.06;
    static constexpr double zoomStepDown = 0.94;
    static constexpr double minimumZoom = 0.25;
    static constexpr double maximumZoom = 4;
    static constexpr double minimumSide = 48;
    static constexpr double cornerRadius = 6;

    PinnedScreenshotPanel(QImage cgImage, const QRectF& initialFrame, CloseAction onClose,
                          std::function<void()> onCloseAll);

    const QImage& cgImage() const { return m_image; }
    QSizeF baseSize() const { return m_baseSize; }
    double zoomScale() const { return m_zoomScale; }
    PinnedImageView* view() const { return m_view; }

    // The window's frame in the y-up space, and setting it (rounded to whole pixels).
    QRectF frame() const;
    void setFrame(const QRectF& frame);

    // One zoom step per call, up for a positive delta, around the window's centre; deltas of
    // 0.01 or less and steps past a limit change nothing.
    void adjustZoom(double deltaY);
    // Zoom 1 again: the first size, centred where the pin is now.
    void resetSize();

    // Shows the pin in front of other windows without taking the focus from anyone.
    void orderFrontRegardless();
    // Hides the pin, tells its owner, and deletes it once the event loop turns.
    void closePin();
    // Asks the owner to close every pin.
    void closeAllPins();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void resizeAroundCentre(const QSizeF& size);
    void updateShape();

    QImage m_image;
    QSizeF m_baseSize;
    double m_zoomScale = 1;
    CloseAction m_onClose;
    std::function<void()> m_onCloseAll;
    PinnedImageView* m_view;
    std::optional<QRectF> m_requestedFrame;
    bool m_closed = false;
};
