#pragma once

#include "UI/Screen/Studio/ScreenBackdrop.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

class ConversationScreenshotController;

// The conversation screenshot's covering window and its drawing: the hint over the dimmed
// screens, then, once a selection is larger than 2 × 2 points, the darker dimming with the
// selection clear, outlined in blue with a square on each corner.
//
// `rect` is in the view's own y-up coordinates (origin at its bottom-left corner). Without a
// compositing manager the window cannot let the live screen through, so it draws the frozen
// screens under the dimming instead.
class SelectionOverlayView : public QWidget {
    Q_OBJECT

public:
    SelectionOverlayView(ConversationScreenshotController& controller, QRectF frameYUp, QList<ScreenBackdrop> backdrops,
                         bool composited);

    QRectF rect() const { return m_rect; }
    void setRect(const QRectF& rect);
    QString hint() const { return m_hint; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF toWidget(const QRectF& yUp) const;
    QPointF globalYUp(const QPointF& qtGlobal) const;
    void drawScreens(QPainter& painter, const QRectF& area) const;

    ConversationScreenshotController& m_controller;
    QRectF m_frame;
    QList<ScreenBackdrop> m_backdrops;
    bool m_composited;
    QRectF m_rect;
    QString m_hint;
};
