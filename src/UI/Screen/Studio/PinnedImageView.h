#pragma once

#include "UI/DesignSystem/FloatingPanelDragView.h"

#include <QImage>
#include <QPointer>

class PinnedScreenshotPanel;
class QMenu;

// The content of a pin: the image scaled to the window, with a thin dark and a thin light edge.
// Dragging moves the pin, a double click closes it, the wheel zooms it, and a right click opens
// its menu. Every handler and menu item does nothing once the pin is gone.
class PinnedImageView : public FloatingPanelDragView {
    Q_OBJECT

public:
    // The opacity choices of the menu, in per cent.
    static constexpr int opacityChoices[] = {100, 85, 65, 40};

    PinnedImageView(PinnedScreenshotPanel* owner, QImage image, QWidget* parent);

    PinnedScreenshotPanel* owner() const { return m_owner; }

    // The menu as it is built at a right click (deleted when it closes once popped up).
    QMenu* makeContextMenu();

    void copyPinImage();
    void translatePinImage();
    void extractPinText();
    void scanPinQR();
    void sendPinToAI();
    void savePinPNG();
    // Opacity `tag` / 100.
    void setPinOpacity(int tag);
    void resetPinSize();
    void closeThisPin();
    void closeEveryPin();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<PinnedScreenshotPanel> m_owner;
    QImage m_image;
};
