#pragma once

#include "Capture/Office/OfficePage.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QWidget>

#include <optional>

// The drawing of page mode: over each block that has a translation, an opaque rounded box in
// the text-background colour with the translation inside, in a font fitted to the box. Blocks
// without a translation are left transparent, so the page shows through. Rectangles are in the
// page's top-left space; the view's own origin is the viewport's top-left corner.
class OfficePageCanvas : public QWidget {
    Q_OBJECT

public:
    explicit OfficePageCanvas(QWidget* parent = nullptr);

    QRectF viewport() const { return m_viewport; }
    void setViewport(const QRectF& viewport) { m_viewport = viewport; }
    QList<OfficeReadBlock> blocks() const { return m_blocks; }
    void setBlocks(const QList<OfficeReadBlock>& blocks) { m_blocks = blocks; }
    OfficePageLayout pageLayout() const { return m_layout; }
    void setPageLayout(OfficePageLayout layout) { m_layout = layout; }

    // Where a block's translation goes on a document page: over its paragraph, growing down into
    // free space, never into a neighbour's.
    static QRectF slot(const OfficeReadBlock& block, const QList<OfficeReadBlock>& blocks, const QRectF& viewport);
    // The same on a spreadsheet page: inside the cell's column and row.
    static QRectF spreadsheetSlot(const OfficeReadBlock& block, const QList<OfficeReadBlock>& blocks,
                                  const QRectF& viewport);

    // One block as it is drawn, in view coordinates.
    struct Drawn {
        QRectF slot;
        QRectF text;
        QRectF background;
        double fontSize = 0;
    };
    // Nothing for a block without a translation or with too small a slot.
    static std::optional<Drawn> place(const OfficeReadBlock& block, const QList<OfficeReadBlock>& blocks,
                                      const QRectF& viewport, OfficePageLayout layout);
    // The font size at which `text` fits `textRect`, from the block's first line down to the floor.
    static double fittedSize(const QString& text, const OfficeReadBlock& block, const QSizeF& textRect,
                             OfficePageLayout layout);
    static double measure(const QString& text, double size, double width, OfficePageLayout layout);
    static QFont fontOfSize(double size);

    // Everything the canvas draws (the boxes), in view coordinates.
    QRegion drawnRegion() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF m_viewport;
    QList<OfficeReadBlock> m_blocks;
    OfficePageLayout m_layout = OfficePageLayout::document;
};

// The page overlay: a window the pointer passes through, laid over the page's viewport, holding
// the canvas. Without a compositor it is shaped to the drawn boxes, so the page shows between
// them. Main thread only.
class OfficePageOverlay {
public:
    OfficePageOverlay() = default;
    ~OfficePageOverlay();
    OfficePageOverlay(const OfficePageOverlay&) = delete;
    OfficePageOverlay& operator=(const OfficePageOverlay&) = delete;

    // Shows the overlay over `viewport` (top-left space); sets its frame and drawing again when
    // `redraw` or when it was hidden. `keepClear` (Qt's global space) is left out of the window,
    // so the bar above stays whole.
    void show(const QRectF& viewport, const QList<OfficeReadBlock>& blocks, OfficePageLayout layout, bool redraw,
              const QRect& keepClear = QRect());
    void orderOut();

    QWidget* panel() const { return m_panel.data(); }
    OfficePageCanvas* canvas() const { return m_canvas.data(); }
    bool isVisible() const { return m_panel && m_panel->isVisible(); }

private:
    QPointer<QWidget> m_panel;
    QPointer<OfficePageCanvas> m_canvas;
};
