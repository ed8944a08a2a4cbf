/*
 * Draws the translations of a page's blocks over the originals, in a window laid on the document.
 * For each block, place() finds the free area around it, picks a font size that fits and returns
 * the box in canvas coordinates; painting and the window's shape both use that result, so they
 * agree. The overlay creates its panel on first use, hands the viewport, blocks and layout to the
 * canvas, and only then asks for the shape, which depends on them. Blocks and viewport share one
 * coordinate space with y growing downward.
 */
#include "UI/Office/OfficePageCanvas.h"

#include "Platform/ScreenGeometry.h"
#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Office/OfficeClickThroughWindow.h"
#include "UI/Office/OfficeTextLayout.h"
#include "Util/Localization.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The background of text in light and dark windows: white, and near-black.
const VeltoTheme::DynamicColor& textBackground()
{
    static const VeltoTheme::DynamicColor color({1, 1, 1, 1}, {0.118, 0.118, 0.118, 1});
    return color;
}

// Measuring and drawing both take spacing and wrapping from these two helpers; if they differed, a
// text that was measured to fit could overflow when drawn.
double lineSpacingFor(OfficePageLayout layout)
{
    return layout == OfficePageLayout::spreadsheet ? 1 : 2;
}

QTextOption::WrapMode wrapFor(OfficePageLayout layout)
{
    return layout == OfficePageLayout::spreadsheet ? QTextOption::WrapAnywhere
                                                   : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

QPainterPath roundedBox(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, 3, 3);
    return path;
}

} // namespace

OfficePageCanvas::OfficePageCanvas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("officePageCanvas"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Finds the room for a text block. With a viewport of 1000 by 800 at the origin, a block at (100,
// 200) sized 300 by 40, a neighbour starting at x 500 and a block below at y 260, the slot starts
// at (97, 198), is 308 wide and ends at y 256.
QRectF OfficePageCanvas::slot(const OfficeReadBlock& block, const QList<OfficeReadBlock>& blocks, const QRectF& viewport)
{
    const QRectF& b = block.rect;
    const QRectF& v = viewport;
    const double left = std::max(v.left(), b.left() - 3);
    double rightLimit = v.right() - 6;
    for (const OfficeReadBlock& other : blocks) {
        const QRectF& o = other.rect;
        if (other.id == block.id || !(o.left() > b.right()))
            continue;
        // The probe borrows the other block's own horizontal span, so this tests only whether the
        // two overlap vertically.
        if (o.intersects(QRectF(o.left(), b.top(), o.width(), b.height())))
            rightLimit = std::min(rightLimit, o.left() - 5);
    }
    // A narrow block may grow to 260, but not into its neighbour: 50 wide at x 100 it gets 260
    // when free, and 195 - 97 = 98 with a neighbour at 200. It does not become narrower than the
    // block here; the viewport's edge may still cut it.
    const double width = std::max(b.width(), std::min(std::max(260.0, b.width() + 8), rightLimit - left));
    double bottomLimit = std::min(b.bottom() + 100, v.bottom() - 3);
    for (const OfficeReadBlock& other : blocks) {
        const QRectF& o = other.rect;
        // Counts blocks that start more than 4 lower and cross the slot's width, so the width has
        // to be settled before this loop.
        if (other.id != block.id && o.top() > b.top() + 4 && o.right() > left && o.left() < left + width)
            bottomLimit = std::min(bottomLimit, o.top() - 4);
    }
    const QRectF result(left, b.top() - 2, std::min(width, v.right() - left), std::max(8.0, bottomLimit - b.top() + 2));
    return result.intersected(v);
}

// Finds the room for a cell. A cell at (100, 200) sized 60 by 20, with neighbours starting at x
// 180 and y 220, gets a slot from (96, 197) to (176, 217).
QRectF OfficePageCanvas::spreadsheetSlot(const OfficeReadBlock& block, const QList<OfficeReadBlock>& blocks,
                                         const QRectF& viewport)
{
    const QRectF& b = block.rect;
    const QRectF& v = viewport;
    const double rowHeight = std::max(block.lines.isEmpty() ? b.height() : block.lines.first().height(), 10.0);
    const double left = std::max(v.left(), b.left() - 4);

    std::optional<double> nextColumn;
    for (const OfficeReadBlock& other : blocks) {
        const QRectF& o = other.rect;
        if (other.id != block.id && o.left() > b.left() + 8 && o.top() < b.bottom() + 0.8 * rowHeight
            && o.bottom() > b.top() - 0.8 * rowHeight)
            nextColumn = std::min(nextColumn.value_or(o.left()), o.left());
    }
    // With nothing to the right in the same row, the nearest block further right in any row stands
    // in for the column's edge.
    if (!nextColumn) {
        for (const OfficeReadBlock& other : blocks) {
            if (other.rect.left() > b.right() + 6)
                nextColumn = std::min(nextColumn.value_or(other.rect.left()), other.rect.left());
        }
    }
    // With no edge found, the example cell reaches to max(165, 316) = 316, unless the viewport
    // ends sooner.
    const double right = std::min(nextColumn ? *nextColumn - 4 : std::max(b.right() + 5, left + 220), v.right() - 2);

    std::optional<double> nextRow;
    for (const OfficeReadBlock& other : blocks) {
        const QRectF& o = other.rect;
        if (other.id != block.id && o.top() > b.top() + std::max(6.0, 0.65 * rowHeight) && o.right() > left + 2
            && o.left() < right - 2)
            nextRow = std::min(nextRow.value_or(o.top()), o.top());
    }
    const double bottom = std::min(nextRow ? *nextRow - 3 : std::max(b.bottom() + 5, b.top() + 2.4 * rowHeight),
                                   v.bottom() - 2);
    const QRectF result(left, std::max(v.top(), b.top() - 3), std::max(22.0, right - left),
                        std::max(12.0, bottom - b.top() + 3));
    return result.intersected(v);
}

QFont OfficePageCanvas::fontOfSize(double size)
{
    return VeltoTypography::systemFont(size, QFont::Normal);
}

double OfficePageCanvas::measure(const QString& text, double size, double width, OfficePageLayout layout)
{
    return OfficeTextLayout::height(text, fontOfSize(size), width, lineSpacingFor(layout), wrapFor(layout));
}

// Starts from the height of the block's first line and shrinks in half points until the text fits.
// The floor is tested before each step, so the last step can land just below it: a sheet line of
// 15 starts at 10.2 and ends at 7.2 if nothing fits.
double OfficePageCanvas::fittedSize(const QString& text, const OfficeReadBlock& block, const QSizeF& textRect,
                                    OfficePageLayout layout)
{
    const bool sheet = layout == OfficePageLayout::spreadsheet;
    double size = 0;
    if (block.lines.isEmpty()) {
        // The same sizes that line heights of 14 and 16 give with the factors below.
        size = sheet ? 9.52 : 13.6;
    } else {
        const double line = block.lines.first().height();
        size = sheet ? std::clamp(0.68 * line, 9.0, 12.0) : std::clamp(0.85 * line, 11.0, 20.0);
    }
    const double floor = sheet ? 7.5 : 9;
    while (size > floor) {
        if (textRect.height() >= measure(text, size, textRect.width(), layout))
            break;
        size -= 0.5;
    }
    return size;
}

std::optional<OfficePageCanvas::Drawn> OfficePageCanvas::place(const OfficeReadBlock& block,
                                                               const QList<OfficeReadBlock>& blocks,
                                                               const QRectF& viewport, OfficePageLayout layout)
{
    if (!block.translation)
        return std::nullopt;
    const bool sheet = layout == OfficePageLayout::spreadsheet;
    // Moves the slot from the document's space into the canvas, whose origin is the viewport's
    // corner.
    const QRectF slotRect = (sheet ? spreadsheetSlot(block, blocks, viewport) : slot(block, blocks, viewport))
                                .translated(-viewport.topLeft());
    // Also drops blocks whose slot became empty when it was cut to the viewport.
    if (!(slotRect.width() > 20 && slotRect.height() > 8))
        return std::nullopt;
    Drawn drawn;
    drawn.slot = slotRect;
    drawn.text = slotRect.adjusted(3, 2, -3, -2);
    drawn.fontSize = fittedSize(*block.translation, block, drawn.text.size(), layout);
    if (sheet) {
        drawn.background = slotRect;
    } else {
        const double measured = measure(*block.translation, drawn.fontSize, drawn.text.width(), layout);
        // Tall enough to cover the original and the text, within the slot: a block of 40 with text
        // measuring 50.3 in a slot of 58 gets max(44, 55) = 55.
        const double height = std::min(slotRect.height(), std::max(block.rect.height() + 4, std::ceil(measured) + 4));
        drawn.background = QRectF(slotRect.left(), slotRect.top(), slotRect.width(), height);
    }
    return drawn;
}

// Serves as the window's mask where there is no compositor, in whole pixels.
QRegion OfficePageCanvas::drawnRegion() const
{
    QRegion region;
    for (const OfficeReadBlock& block : m_blocks) {
        if (const std::optional<Drawn> drawn = place(block, m_blocks, m_viewport, m_layout))
            region += QRegion(roundedBox(drawn->background).toFillPolygon().toPolygon());
    }
    return region;
}

void OfficePageCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor background = textBackground().resolve(this);
    const QColor ink = SystemColors::label().resolve(this);
    for (const OfficeReadBlock& block : std::as_const(m_blocks)) {
        const std::optional<Drawn> drawn = place(block, m_blocks, m_viewport, m_layout);
        if (!drawn)
            continue;
        painter.save();
        // Text that is too tall even at the smallest size is cut here instead of running over the
        // next block. The save and restore around it keep the clip from carrying over to later
        // blocks.
        painter.setClipRect(drawn->slot);
        painter.fillPath(roundedBox(drawn->background), background);
        painter.setPen(ink);
        OfficeTextLayout::draw(painter, *block.translation, fontOfSize(drawn->fontSize), drawn->text,
                               lineSpacingFor(m_layout), wrapFor(m_layout));
        painter.restore();
    }
}

// ---- Overlay ----

OfficePageOverlay::~OfficePageOverlay()
{
    // The canvas is the panel's child and is deleted with it.
    delete m_panel.data();
}

void OfficePageOverlay::show(const QRectF& viewport, const QList<OfficeReadBlock>& blocks, OfficePageLayout layout,
                             bool redraw, const QRect& keepClear)
{
    if (!m_panel) {
        m_panel = OfficeClickThroughWindow::make(QStringLiteral("officePageOverlay"));
        m_panel->setWindowTitle(L("Veltora Pro current page translation"));
        m_canvas = new OfficePageCanvas(m_panel);
    }
    // Without redraw a visible panel ignores the new arguments, so a caller with changed blocks or
    // a moved viewport must pass redraw. A hidden panel is set up in full either way.
    if (!redraw && m_panel->isVisible())
        return;
    m_canvas->setViewport(viewport);
    m_canvas->setBlocks(blocks);
    m_canvas->setPageLayout(layout);
    const QRect frame = ScreenGeometry::fromTopLeft(viewport, ScreenGeometry::primaryGeometry()).toAlignedRect();
    m_panel->setGeometry(frame);
    m_canvas->setGeometry(QRect(QPoint(0, 0), frame.size()));
    // Only the boxes are the window: the page shows between them without a compositor, and the
    // bar is never covered.
    QRegion shape = OfficeClickThroughWindow::isComposited(m_panel) ? QRegion(QRect(QPoint(0, 0), frame.size()))
                                                                    : m_canvas->drawnRegion();
    // The area to keep clear comes in the same screen coordinates as the frame and is shifted to
    // the panel's own.
    if (!keepClear.isEmpty())
        shape -= QRegion(keepClear.translated(-frame.topLeft()));
    if (shape.isEmpty()) {
        m_panel->hide();
        return;
    }
    m_panel->setMask(shape);
    m_canvas->update();
    // Raised only when it appears, so a redraw does not change the stacking of windows.
    if (!m_panel->isVisible()) {
        m_panel->show();
        m_panel->raise();
    }
}

void OfficePageOverlay::orderOut()
{
    // Keeps the panel and canvas for the next show().
    if (m_panel)
        m_panel->hide();
}
#include "moc_OfficePageCanvas.cpp"
