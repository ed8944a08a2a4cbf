/*
 * Shows the captured screens and lets the user drag out a selection, adjust it and draw marks in
 * it. Mouse events are flipped into canvas points (y up); a press picks one interaction, moves
 * update the selection or the draft mark, and the release keeps or drops the result. Finished
 * marks live in the studio state, while the selection, the draft, the text field and the cached
 * base image live here. Painting reads both. Whatever changes the selection must also drop the
 * cached base, and selection changes by mouse are reported through onSelectionChanged.
 */
#include "UI/Screen/Studio/ScreenshotCanvasView.h"

#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/SoftShadow.h"
#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Screen/Studio/ScreenshotStudioState.h"
#include "Util/Localization.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Selection geometry thresholds, in points.
constexpr double usableSelection = 2;   // below this a press starts a new selection
constexpr double keptSelection = 12;    // a selection smaller than this is dropped at mouse-up
// Larger than keptSelection, so a selection of 12 to 16 points is kept but has no toolbar.
constexpr double toolbarSelection = 16; // the toolbar shows from this size on
constexpr double handleReach = 10;      // a press this close to a handle resizes
constexpr double penSpacing = 1.5;      // free-hand strokes record a point this far apart
constexpr double minimumShapeDrag = 4;  // shorter shapes are dropped at mouse-up
constexpr double toolbarInset = 8;
// The step badge and text marks keep the intensity field at this neutral value.
constexpr double neutralIntensity = 15;

const QColor systemBlue(0, 122, 255);

// Between `low` and `high`; `low` wins when they cross.
double clampLowWins(double value, double low, double high)
{
    // With value 50, low 4 and high -10 the result is 4. std::clamp is undefined when the limits
    // cross, which happens here when the selection or the toolbar is larger than the room it has.
    return std::max(low, std::min(value, high));
}

// Half-open containment: a point on the maximum edges lies outside, as a press on the
// rectangle's right or top edge hits whatever lies beyond.
bool containsPoint(const QRectF& rect, const QPointF& point)
{
    // With y up, top() is the lowest y and so the lower edge. A rectangle without width or height
    // contains no point at all, which updateCursor relies on when nothing is selected.
    return point.x() >= rect.left() && point.x() < rect.left() + rect.width() && point.y() >= rect.top()
        && point.y() < rect.top() + rect.height();
}

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QRectF spanning(const QPointF& a, const QPointF& b)
{
    // The corners may come in either order, so the size is never negative: (10, 50) and (4, 80)
    // give x 4, y 50, width 6, height 30.
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

double roundHalfAway(double value)
{
    return std::round(value);
}

QFont badgeFont()
{
    return VeltoTypography::systemFont(12, QFont::Medium);
}

QFont hintFont()
{
    return VeltoTypography::systemFont(14, QFont::Medium);
}

QString hintText()
{
    return L("Drag and drop to select the screenshot area · Support annotation, mosaic, sticker, translation, word "
             "prompt and QR code recognition · Esc to cancel");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Handles

namespace ResizeHandles {

// Clockwise from the top left. The order matters to handleAt, which takes the first handle in
// reach, so on a small selection the earlier ones win.
QList<ResizeHandle> all()
{
    return {ResizeHandle::topLeft,     ResizeHandle::top,    ResizeHandle::topRight,   ResizeHandle::right,
            ResizeHandle::bottomRight, ResizeHandle::bottom, ResizeHandle::bottomLeft, ResizeHandle::left};
}

QPointF handlePoint(ResizeHandle handle, const QRectF& r)
{
    // The rectangle is in y-up space, so the handles named top sit at the largest y, although
    // QRectF calls the smallest y top().
    const double minX = r.left(), maxX = r.left() + r.width(), midX = r.center().x();
    const double minY = r.top(), maxY = r.top() + r.height(), midY = r.center().y();
    switch (handle) {
    case ResizeHandle::topLeft:
        return {minX, maxY};
    case ResizeHandle::top:
        return {midX, maxY};
    case ResizeHandle::topRight:
        return {maxX, maxY};
    case ResizeHandle::right:
        return {maxX, midY};
    case ResizeHandle::bottomRight:
        return {maxX, minY};
    case ResizeHandle::bottom:
        return {midX, minY};
    case ResizeHandle::bottomLeft:
        return {minX, minY};
    case ResizeHandle::left:
        return {minX, midY};
    }
    return {};
}

// The point that stays fixed while the handle is dragged. For a corner that is the corner
// diagonally across, for an edge the middle of the edge facing it.
QPointF oppositePoint(ResizeHandle handle, const QRectF& r)
{
    switch (handle) {
    case ResizeHandle::topLeft:
        return handlePoint(ResizeHandle::bottomRight, r);
    case ResizeHandle::top:
        return handlePoint(ResizeHandle::bottom, r);
    case ResizeHandle::topRight:
        return handlePoint(ResizeHandle::bottomLeft, r);
    case ResizeHandle::right:
        return handlePoint(ResizeHandle::left, r);
    case ResizeHandle::bottomRight:
        return handlePoint(ResizeHandle::topLeft, r);
    case ResizeHandle::bottom:
        return handlePoint(ResizeHandle::top, r);
    case ResizeHandle::bottomLeft:
        return handlePoint(ResizeHandle::topRight, r);
    case ResizeHandle::left:
        return handlePoint(ResizeHandle::right, r);
    }
    return {};
}

Qt::CursorShape cursor(ResizeHandle handle)
{
    switch (handle) {
    case ResizeHandle::top:
    case ResizeHandle::bottom:
        return Qt::SizeVerCursor;
    case ResizeHandle::left:
    case ResizeHandle::right:
        return Qt::SizeHorCursor;
    default:
        return Qt::CrossCursor;
    }
}

} // namespace ResizeHandles

// ---------------------------------------------------------------------------------------------
// The canvas

ScreenshotCanvasView::ScreenshotCanvasView(const QSizeF& size, QList<ScreenBackdrop> backdrops,
                                           const QPointF& overlayOrigin, ScreenshotStudioState* studioState,
                                           QWidget* parent)
    : QWidget(parent)
    , m_backdrops(std::move(backdrops))
    , m_overlayOrigin(overlayOrigin)
    , m_studioState(studioState)
    , m_interaction(DragInteraction::None{})
{
    resize(size.toSize());
    // Without tracking, Qt sends moves only while a button is down, and the cursor could not
    // follow what lies under a hovering pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Tells Qt not to clear the background first, so paintEvent has to cover the whole dirty area
    // itself; its black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

ScreenshotCanvasView::~ScreenshotCanvasView() = default;

// --- Coordinates

QPointF ScreenshotCanvasView::toCanvas(const QPointF& p) const
{
    // On a canvas 1080 high, widget y 100 becomes 980. The height is read at each call, so a
    // resized canvas gives the same widget point another canvas point.
    return QPointF(p.x(), height() - p.y());
}

QRectF ScreenshotCanvasView::toCanvas(const QRectF& r) const
{
    // The corner with the smallest y changes sides in the flip, so the rectangle's height comes
    // off too: y 100 and height 50 on a 1080 canvas give 930.
    return QRectF(r.x(), height() - (r.y() + r.height()), r.width(), r.height());
}

QPointF ScreenshotCanvasView::toWidget(const QPointF& p) const
{
    // The flip is its own inverse: 980 goes back to 100. One formula therefore serves both
    // directions.
    return toCanvas(p);
}

QRectF ScreenshotCanvasView::toWidget(const QRectF& r) const
{
    return toCanvas(r);
}

// --- State

void ScreenshotCanvasView::setSelectionRect(const QRectF& rect)
{
    // Sets the rectangle as it is: the minimum size of mouseUp is not applied, and neither
    // onSelectionChanged nor the studio state hears of it.
    m_selectionRect = rect;
    dropBaseImageCache();
    update();
}

void ScreenshotCanvasView::dropBaseImageCache()
{
    // The filtered images are made for one base image, so they go whenever it goes.
    m_cachedSelectionBase.reset();
    m_cachedSelectionRectForBase = QRectF();
    m_cachedFilteredImages.clear();
}

void ScreenshotCanvasView::ensureBaseImageCache()
{
    if (m_selectionRect.width() < usableSelection || m_selectionRect.height() < usableSelection)
        return;
    // Repaints with the same selection reuse the image. If no base is stored, the next paint that
    // needs one tries again.
    if (m_cachedSelectionBase && m_cachedSelectionRectForBase == m_selectionRect)
        return;
    m_cachedSelectionBase =
        ScreenshotRenderer::compositeBaseImage(m_backdrops, m_overlayOrigin, m_selectionRect, backdropScale());
    m_cachedSelectionRectForBase = m_selectionRect;
    m_cachedFilteredImages.clear();
}

void ScreenshotCanvasView::notifySelection(bool dragging)
{
    // The call runs on a copy, so a callback that replaces or clears onSelectionChanged does not
    // destroy the function being run.
    const auto callback = onSelectionChanged;
    if (callback)
        callback(m_selectionRect, dragging);
}

std::optional<QPointF> ScreenshotCanvasView::pointerLocation() const
{
    if (auto* screens = Platform::Services::get<Platform::Screens>())
        return screens->pointerLocation();
    return std::nullopt;
}

double ScreenshotCanvasView::backdropScale() const
{
    if (m_backdrops.isEmpty()) {
        const QWidget* top = window();
        if (top && top->windowHandle())
            return top->windowHandle()->devicePixelRatio();
        return 2;
    }
    // Backdrop frames are in screen space, so the centre of the selection is moved by the
    // overlay's origin: with origin (-1920, 0), centre (500, 300) becomes (-1420, 300). A
    // selection across two screens takes the scale of the one holding its centre. Before there is
    // a selection the pointer decides, and if neither falls on a backdrop the first one does.
    std::optional<QPointF> probe;
    if (m_selectionRect.width() > 1)
        probe = m_selectionRect.center() + m_overlayOrigin;
    else
        probe = pointerLocation();
    if (probe) {
        for (const ScreenBackdrop& backdrop : m_backdrops)
            if (containsPoint(backdrop.frame, *probe))
                return backdrop.scale;
    }
    return m_backdrops.first().scale;
}

std::optional<ResizeHandle> ScreenshotCanvasView::handleAt(const QPointF& point) const
{
    // Reach is a circle around each handle point, on both sides of the edge. In a 12 x 12
    // selection even the middle is 8.5 points from the top left corner, so a press there resizes
    // instead of moving.
    for (ResizeHandle handle : ResizeHandles::all())
        if (distance(ResizeHandles::handlePoint(handle, m_selectionRect), point) <= handleReach)
            return handle;
    return std::nullopt;
}

ScreenshotAnnotation ScreenshotCanvasView::newAnnotation(ScreenshotTool tool, const QPointF& point) const
{
    ScreenshotAnnotation annotation;
    annotation.tool = tool;
    annotation.start = point;
    annotation.end = point;
    // The press itself is the first point of a stroke. A click without a drag therefore leaves one
    // point, which mouseUp takes as too short.
    if (tool.usesDragPoints())
        annotation.points = {point};
    // Style is read from the studio state at the moment the mark is made. Without a state it falls
    // back to the medium size, the first palette colour and the neutral intensity.
    const ScreenshotStrokeSize size = m_studioState ? m_studioState->strokeSize() : ScreenshotStrokeSize(ScreenshotStrokeSize::medium);
    annotation.color = ScreenshotColor::paletteEntry(m_studioState ? m_studioState->selectedColorIndex() : 0);
    annotation.lineWidth = size.lineWidth();
    annotation.fontSize = size.fontSize();
    annotation.intensity = m_studioState ? m_studioState->currentIntensity() : neutralIntensity;
    annotation.stepNumber = 1;
    return annotation;
}

void ScreenshotCanvasView::shiftAnnotations(double dx, double dy)
{
    if ((dx == 0 && dy == 0) || !m_studioState)
        return;
    const QPointF delta(dx, dy);
    // Marks are stored in canvas points, not relative to the selection, so each must be shifted
    // when the selection moves. Every mark is copied, moved with its start, end and stroke points
    // together, and put back at its own index, which keeps the drawing order.
    for (qsizetype i = 0; i < m_studioState->annotations().size(); ++i) {
        ScreenshotAnnotation moved = m_studioState->annotations().at(i);
        moved.start += delta;
        moved.end += delta;
        for (QPointF& point : moved.points)
            point += delta;
        m_studioState->replaceAnnotation(i, moved);
    }
}

// --- Mouse

void ScreenshotCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Remembers that the press began on the canvas; moves and releases without such a press start
    // or end nothing here.
    m_pressed = true;
    mouseDown(toCanvas(event->position()), 1);
}

void ScreenshotCanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt reports the second press of a double click here instead of as a press.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    // By now the first click has gone through mouseDown and mouseUp as a single click. This call
    // carries the count of 2 that mouseDown needs for the quick confirm.
    mouseDown(toCanvas(event->position()), 2);
}

void ScreenshotCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = toCanvas(event->position());
    if (m_pressed && (event->buttons() & Qt::LeftButton))
        mouseDragged(point);
    else
        updateCursor(point);
}

void ScreenshotCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a drag does not end it; only the left one does.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    mouseUp(toCanvas(event->position()));
}

void ScreenshotCanvasView::startSelection(const QPointF& point)
{
    // The selection starts with no size, so the canvas shows the hint until it has grown to 2
    // points each way. The studio state is told of a selection later, in mouseUp.
    m_interaction = DragInteraction::CreatingSelection{point};
    m_selectionRect = QRectF(point, QSizeF(0, 0));
    dropBaseImageCache();
    notifySelection(true);
    update();
}

void ScreenshotCanvasView::mouseDown(const QPointF& point, int clickCount)
{
    // Must come first: a press on the canvas ends text entry and keeps the text, and that mark has
    // to be committed before the press can clear marks or replace the selection.
    commitActiveTextEditorIfNeeded();
    const QRectF selection = m_selectionRect;
    if (selection.width() < usableSelection || selection.height() < usableSelection) {
        startSelection(point);
        return;
    }
    // Tested before containment and before the tool, because a handle's reach extends into the
    // selection. Near an edge a press resizes even while a drawing tool is active.
    if (const auto handle = handleAt(point)) {
        m_interaction = DragInteraction::ResizingSelection{*handle, ResizeHandles::oppositePoint(*handle, selection)};
        notifySelection(true);
        return;
    }
    const std::optional<ScreenshotTool> tool = m_studioState ? m_studioState->activeTool() : std::nullopt;
    if (containsPoint(selection, point)) {
        if (!tool) {
            // Returns before a move begins, so the release that follows finds no interaction and
            // does nothing.
            if (clickCount >= 2) {
                const auto callback = onQuickConfirm;
                if (callback)
                    callback();
                return;
            }
            // Where the selection was gripped, measured from its lower left corner. mouseDragged
            // subtracts it, so the selection does not jump to the pointer at the first move.
            const QPointF offset = point - selection.topLeft();
            m_interaction = DragInteraction::MovingSelection{QSizeF(offset.x(), offset.y())};
            setCursor(Qt::ClosedHandCursor);
            notifySelection(true);
            return;
        }
        switch (ScreenshotTool::Value(*tool)) {
        case ScreenshotTool::stepNumber: {
            // A badge is finished at the press: it is committed at once, without a draft or a
            // drag. A tool can only come from the studio state, so the state is known to exist
            // here.
            ScreenshotAnnotation badge = newAnnotation(*tool, point);
            badge.intensity = neutralIntensity;
            badge.stepNumber = m_studioState->nextStepNumber();
            m_studioState->commitAnnotation(badge);
            update();
            return;
        }
        case ScreenshotTool::text:
            beginInlineTextEditor(point);
            return;
        default:
            // The mark stays a draft, drawn by paintEvent but unknown to the studio state, until
            // mouseUp decides whether it is long enough.
            m_interaction = DragInteraction::DrawingAnnotation{};
            m_draftAnnotation = newAnnotation(*tool, point);
            update();
            return;
        }
    }
    // With a tool active, a press outside is ignored, so a stray click while drawing does not wipe
    // the marks.
    if (tool)
        return;
    // Outside without a tool: the user starts over.
    if (m_studioState)
        m_studioState->clearAnnotations();
    startSelection(point);
}

void ScreenshotCanvasView::mouseDragged(QPointF point)
{
    // Qt keeps sending moves to the pressed widget when the pointer leaves it, so the point is
    // first held within the canvas.
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    point = QPointF(std::clamp(point.x(), bounds.left(), bounds.right()),
                    std::clamp(point.y(), bounds.top(), bounds.bottom()));

    if (std::holds_alternative<DragInteraction::DrawingAnnotation>(m_interaction)) {
        if (!m_draftAnnotation)
            return;
        // A mark cannot leave the selection: the point is also held to its edges, so a stroke
        // dragged out runs along the border.
        const QRectF s = m_selectionRect;
        point = QPointF(std::clamp(point.x(), s.left(), s.left() + s.width()),
                        std::clamp(point.y(), s.top(), s.top() + s.height()));
        ScreenshotAnnotation& draft = *m_draftAnnotation;
        // Points closer than 1.5 to the last recorded one are skipped, which keeps slow strokes
        // short; end still follows every move. This branch returns before the cache is dropped:
        // the selection has not changed, so mosaic and blur drafts keep their base image.
        if (draft.tool.usesDragPoints()
            && (draft.points.isEmpty() || distance(draft.points.last(), point) >= penSpacing))
            draft.points.append(point);
        draft.end = point;
        update();
        return;
    }

    if (const auto* creating = std::get_if<DragInteraction::CreatingSelection>(&m_interaction)) {
        m_selectionRect = spanning(creating->origin, point);
    } else if (const auto* moving = std::get_if<DragInteraction::MovingSelection>(&m_interaction)) {
        const QPointF before = m_selectionRect.topLeft();
        const QSizeF size = m_selectionRect.size();
        // Keeps the whole selection on the canvas: 800 wide on a 1920 canvas, its left edge stops
        // at 1120.
        const double x = clampLowWins(point.x() - moving->offset.width(), bounds.left(), bounds.right() - size.width());
        const double y = clampLowWins(point.y() - moving->offset.height(), bounds.top(), bounds.bottom() - size.height());
        m_selectionRect.moveTopLeft(QPointF(x, y));
        // Marks move by the distance actually applied, not by the pointer's. If the left edge goes
        // from 1100 and the pointer asks for 1150 but the limit is 1120, the marks shift by 20 and
        // stay in place on the selection.
        shiftAnnotations(x - before.x(), y - before.y());
    } else if (const auto* resizing = std::get_if<DragInteraction::ResizingSelection>(&m_interaction)) {
        const QPointF anchor = resizing->anchor;
        QRectF r = m_selectionRect;
        // The anchor was fixed at the press, so the handle may be dragged past it and the
        // rectangle turns over: with the lower edge at 100, the top handle pulled down to 60 gives
        // y 60 and height 40. Edge handles change one axis and corners both. Marks stay where they
        // are on the canvas.
        switch (resizing->handle) {
        case ResizeHandle::top:
        case ResizeHandle::bottom: {
            const QRectF span = spanning(anchor, point);
            r = QRectF(r.x(), span.y(), r.width(), span.height());
            break;
        }
        case ResizeHandle::left:
        case ResizeHandle::right: {
            const QRectF span = spanning(anchor, point);
            r = QRectF(span.x(), r.y(), span.width(), r.height());
            break;
        }
        default:
            r = spanning(anchor, point);
            break;
        }
        m_selectionRect = r;
    } else {
        return;
    }
    dropBaseImageCache();
    notifySelection(true);
    update();
}

void ScreenshotCanvasView::mouseUp(const QPointF& point)
{
    const bool selecting = std::holds_alternative<DragInteraction::CreatingSelection>(m_interaction)
        || std::holds_alternative<DragInteraction::MovingSelection>(m_interaction)
        || std::holds_alternative<DragInteraction::ResizingSelection>(m_interaction);
    if (selecting) {
        m_interaction = DragInteraction::None{};
        // Both sides must reach 12 points. This also holds after a resize, so shrinking a
        // selection below that removes it.
        const bool kept = m_selectionRect.width() >= keptSelection && m_selectionRect.height() >= keptSelection;
        if (!kept)
            m_selectionRect = QRectF();
        // The state is set before the callback runs, so a listener that reads it sees the final
        // answer.
        if (m_studioState)
            m_studioState->setHasSelection(kept);
        notifySelection(false);
        updateCursor(point);
        update();
        return;
    }
    if (std::holds_alternative<DragInteraction::DrawingAnnotation>(m_interaction)) {
        m_interaction = DragInteraction::None{};
        // Moving out of an optional leaves it engaged with an emptied value, so the reset below is
        // needed; without it paintEvent would go on drawing a leftover draft.
        const std::optional<ScreenshotAnnotation> draft = std::move(m_draftAnnotation);
        m_draftAnnotation.reset();
        if (draft && m_studioState) {
            // Strokes need two recorded points. Other shapes are judged by the straight distance
            // from start to end: a drag of 3 across and 2 up is 3.6 and is dropped.
            const bool tooSmall = draft->tool.usesDragPoints() ? draft->points.size() < 2
                                                               : distance(draft->start, draft->end) < minimumShapeDrag;
            if (!tooSmall)
                m_studioState->commitAnnotation(*draft);
        }
        update();
    }
}

void ScreenshotCanvasView::updateCursor(const QPointF& point)
{
    // The checks run in the order of what a press would hit: the toolbar lying on top, then the
    // handles, then the inside of the selection.
    if (m_toolbarView && !m_toolbarView->isHidden() && containsPoint(toolbarFrame(), point)) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const QRectF selection = m_selectionRect;
    // Without this check an empty selection would have all its handles at (0, 0), and the lower
    // left corner of the canvas would show a resize cursor.
    const bool usable = selection.width() >= usableSelection && selection.height() >= usableSelection;
    if (usable) {
        if (const auto handle = handleAt(point)) {
            setCursor(ResizeHandles::cursor(*handle));
            return;
        }
    }
    if (containsPoint(selection, point)) {
        const auto tool = m_studioState ? m_studioState->activeTool() : std::nullopt;
        if (!tool)
            setCursor(Qt::OpenHandCursor);
        else if (*tool == ScreenshotTool::text)
            setCursor(Qt::IBeamCursor);
        else
            setCursor(Qt::CrossCursor);
        return;
    }
    setCursor(Qt::CrossCursor);
}

// --- The inline text editor

QRectF ScreenshotCanvasView::textEditorFrame(const QPointF& point, const QRectF& s, double height)
{
    // Keeps the field inside the selection where it fits. For a selection at (100, 100) of 400 x
    // 300 and a press at (450, 390), x is cut to 370, y to 370, and the width is 500 - 370 - 6 =
    // 124. In a selection 50 wide the field starts at 104 and, at its minimum of 120, sticks out
    // on the right.
    const double maxX = s.left() + s.width();
    const double maxY = s.top() + s.height();
    const double x = clampLowWins(point.x(), s.left() + 4, maxX - 130);
    const double y = clampLowWins(point.y() - 12, s.top() + 4, maxY - 30);
    const double width = std::clamp(maxX - x - 6, 120.0, 260.0);
    return QRectF(x, y, width, height);
}

void ScreenshotCanvasView::beginInlineTextEditor(const QPointF& point)
{
    const ScreenshotStrokeSize size = m_studioState ? m_studioState->strokeSize() : ScreenshotStrokeSize(ScreenshotStrokeSize::medium);
    const QFont font = VeltoTypography::systemFont(size.fontSize(), QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const double height = std::ceil(metrics.ascent() + metrics.descent()) + 10;
    const QRectF frame = textEditorFrame(point, m_selectionRect, height);

    auto* field = new QLineEdit(this);
    const QColor ink = m_studioState ? m_studioState->currentNSColor() : QColor(Qt::red);
    field->setFont(font);
    field->setFrame(true);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Bordered but flat, on black at 18 %, without a focus ring.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(0, 0, 0, 46); border: 1px solid rgba(255, 255, "
                                        "255, 90); padding: 0 2px; color: %1; }")
                             .arg(ink.name(QColor::HexArgb)));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, int(std::lround(0.65 * 255))));
    field->setPalette(palette);
    field->setPlaceholderText(L("Enter text…"));
    // The frame was worked out in canvas points; the child widget is placed in Qt's y-down
    // coordinates.
    field->setGeometry(toWidget(frame).toRect());
    // Lets eventFilter see Escape before the field does.
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, this, &ScreenshotCanvasView::commitActiveTextEditorIfNeeded);
    field->show();
    m_activeTextField = field;
    // The lower left corner of the text, slightly inside the field, kept in canvas points as the
    // start of the later mark.
    m_activeTextOrigin = frame.topLeft() + QPointF(2, 4);
    // A new child widget is stacked on top, so the toolbar has to be raised again to stay above
    // the field.
    if (m_toolbarView)
        m_toolbarView->raise();
    field->setFocus(Qt::OtherFocusReason);
}

void ScreenshotCanvasView::discardTextEditor()
{
    if (QLineEdit* field = m_activeTextField) {
        // Cleared before the field is hidden, so anything that hiding sets off finds no open
        // editor and cannot commit the text a second time.
        m_activeTextField = nullptr;
        field->removeEventFilter(this);
        field->hide();
        // Deleted later: this may run inside the field's own key handling.
        field->deleteLater();
    }
    // Gives the keyboard back to the canvas, which would otherwise get no keys once the field is
    // gone.
    setFocus(Qt::OtherFocusReason);
}

void ScreenshotCanvasView::commitActiveTextEditorIfNeeded()
{
    if (!m_activeTextField)
        return;
    // The text is read first because discarding the editor clears the pointer to the field. Text
    // of nothing but spaces closes the editor without leaving a mark.
    const QString text = m_activeTextField->text().trimmed();
    discardTextEditor();
    if (text.isEmpty() || !m_studioState)
        return;
    // Colour and size are taken now, not when the field opened, so a choice made while typing
    // shows in the mark even though the field keeps its first look.
    ScreenshotAnnotation annotation = newAnnotation(ScreenshotTool::text, m_activeTextOrigin);
    annotation.intensity = neutralIntensity;
    annotation.text = text;
    m_studioState->commitAnnotation(annotation);
    update();
}

bool ScreenshotCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_activeTextField && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        discardTextEditor();
        // Consumed, so Escape abandons the text and does not travel on to the canvas or its
        // parents.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- The toolbar

void ScreenshotCanvasView::attachToolbar(QWidget* toolbar)
{
    // The canvas owns its toolbar, so a replaced one is deleted. Attaching the same widget again
    // leaves it alive.
    if (m_toolbarView && m_toolbarView != toolbar) {
        m_toolbarView->hide();
        m_toolbarView->deleteLater();
    }
    m_toolbarView = toolbar;
    if (!toolbar)
        return;
    toolbar->setParent(this);
    // Stays hidden until positionToolbar has given it a place and a size.
    toolbar->hide();
    toolbar->raise();
}

QRectF ScreenshotCanvasView::toolbarFrame() const
{
    return m_toolbarView ? toCanvas(QRectF(m_toolbarView->geometry())) : QRectF();
}

void ScreenshotCanvasView::positionToolbar(const QRectF& visible, bool preservingTop, bool userMoved)
{
    QWidget* toolbar = m_toolbarView;
    if (!toolbar)
        return;
    if (m_selectionRect.width() < toolbarSelection || m_selectionRect.height() < toolbarSelection) {
        toolbar->hide();
        return;
    }
    // Brings a pending layout up to date, so that the size hint below reflects the toolbar's
    // current contents.
    if (QLayout* layout = toolbar->layout())
        layout->activate();
    const QSize fitting = toolbar->sizeHint();
    // Hints that are too small are replaced by fixed sizes: a width under 420 becomes 660, and a
    // height under 44 becomes 56, or 94 with a tool active, plus 30 for a toast message.
    const double width = fitting.width() >= 420 ? fitting.width() : 660;
    double height = fitting.height();
    if (height < 44) {
        const bool toolActive = m_studioState && m_studioState->activeTool();
        height = toolActive ? 94 : 56;
        if (m_studioState && m_studioState->toastMessage())
            height += 30;
    }
    const QSizeF size(width, height);

    QRectF frame;
    // Keeps the upper edge where it was while the height changes, so the toolbar grows downwards:
    // with the top at 500, going from 56 to 94 high moves y from 444 to 406. Without a remembered
    // top the renderer chooses the place. The horizontal position is kept only if the toolbar
    // already has a real width.
    if ((preservingTop || userMoved) && m_lastToolbarTopY) {
        const QRectF current = toolbarFrame();
        double x = current.width() > 10 ? current.x()
                                        : ScreenshotRenderer::toolbarFrame(m_selectionRect, size, visible).x();
        x = clampLowWins(x, visible.left() + toolbarInset, visible.left() + visible.width() - toolbarInset - width);
        // The lower edge stops 8 points above the canvas's bottom. With the top at 80 and a height
        // of 94, y would be -14 and becomes 8; the top is then 102, and that is what gets
        // remembered.
        const double y = std::max(*m_lastToolbarTopY - height, toolbarInset);
        frame = QRectF(x, y, width, height);
    } else {
        frame = ScreenshotRenderer::toolbarFrame(m_selectionRect, size, visible);
    }
    // Widgets sit on whole points; the remembered top is the one applied.
    frame = QRectF(std::round(frame.x()), std::round(frame.y()), width, height);
    toolbar->setGeometry(toWidget(frame).toRect());
    toolbar->show();
    toolbar->raise();
    m_lastToolbarTopY = frame.y() + frame.height();
}

void ScreenshotCanvasView::moveToolbar(const QSizeF& offset)
{
    QWidget* toolbar = m_toolbarView;
    if (!toolbar || toolbar->isHidden())
        return;
    const QRectF current = toolbarFrame();
    // The offset is in canvas points, so a positive height moves the toolbar up. The limits here
    // are those of the whole canvas, not of the visible area positionToolbar is given.
    const double x = clampLowWins(std::round(current.x() + offset.width()), toolbarInset,
                                  width() - toolbarInset - current.width());
    const double y = clampLowWins(std::round(current.y() + offset.height()), toolbarInset,
                                  height() - toolbarInset - current.height());
    const QRectF frame(x, y, current.width(), current.height());
    toolbar->setGeometry(toWidget(frame).toRect());
    // Remembered so that a later positionToolbar call that preserves the top starts from where the
    // user left the toolbar.
    m_lastToolbarTopY = frame.y() + frame.height();
}

// --- Drawing

QString ScreenshotCanvasView::dimensionText(const QRectF& selection)
{
    // The size shown is in canvas points, not in image pixels: 640.5 by 360 reads "641 x 360".
    return QStringLiteral("%1 x %2")
        .arg(qint64(roundHalfAway(selection.width())))
        .arg(qint64(roundHalfAway(selection.height())));
}

QRectF ScreenshotCanvasView::dimensionBadgeFrame(const QRectF& s, const QRectF& bounds, double textWidth)
{
    const double width = textWidth + 16;
    const double height = 24;
    const double maxY = s.top() + s.height();
    double y = maxY + 8;
    // The badge sits above the selection unless it would come too near the canvas's top. With a
    // canvas 1080 high and the selection's upper edge at 1060, it would end at 1092, past 1074, so
    // it goes inside at y 1030. In a very short selection it stays at least 6 above the lower
    // edge.
    if (y + height > bounds.top() + bounds.height() - 6)
        y = std::max(s.top() + 6, maxY - 30);
    // The right limit is applied last and wins, so a badge near the right side is pushed left of
    // the selection's edge rather than cut off.
    const double x = std::min(std::max(s.left(), bounds.left() + 6), bounds.left() + bounds.width() - 6 - width);
    return QRectF(x, y, width, height);
}

QRectF ScreenshotCanvasView::initialHintFrame(const QSizeF& textSize) const
{
    QRectF screen = QRectF(QPointF(0, 0), QSizeF(size())).translated(m_overlayOrigin);
    if (!m_backdrops.isEmpty()) {
        // Backdrop frames and the pointer share screen space, so the screen is chosen there and
        // brought back to the canvas below. If no pointer position is known, or it lies on no
        // backdrop, the first screen is used.
        screen = m_backdrops.first().frame;
        if (const auto pointer = pointerLocation()) {
            for (const ScreenBackdrop& backdrop : m_backdrops) {
                if (containsPoint(backdrop.frame, *pointer)) {
                    screen = backdrop.frame;
                    break;
                }
            }
        }
    }
    screen.translate(-m_overlayOrigin);
    // 14 points at each side and 8 above and below the text; drawInitialHint places the text with
    // the same insets, so the two must change together.
    QRectF capsule(QPointF(0, 0), textSize + QSizeF(28, 16));
    capsule.moveCenter(screen.center());
    return capsule;
}

void ScreenshotCanvasView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRectF dirty = event->rect();
    // Also shows wherever no backdrop reaches, such as the gaps between screens of different
    // heights.
    painter.fillRect(dirty, Qt::black);
    // Images go in upright, in widget coordinates.
    for (const ScreenBackdrop& backdrop : m_backdrops) {
        const QRectF target = toWidget(backdrop.frame.translated(-m_overlayOrigin));
        if (target.intersects(dirty))
            painter.drawImage(target, backdrop.image);
    }

    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    // From here the painter takes canvas points, y up. Setting it before the backdrops would draw
    // them upside down; the badge and the hint undo it for their text.
    painter.setTransform(QTransform(1, 0, 0, -1, 0, height()));
    const QRectF selection = m_selectionRect;
    if (selection.width() >= usableSelection && selection.height() >= usableSelection) {
        QPainterPath dim;
        // The selection lies within both rectangles, and under the odd-even rule an area covered
        // twice is not filled. That leaves it clear while everything around it is dimmed.
        dim.setFillRule(Qt::OddEvenFill);
        dim.addRect(bounds);
        dim.addRect(selection);
        painter.fillPath(dim, QColor(0, 0, 0, int(std::lround(0.36 * 255))));

        QList<ScreenshotAnnotation> marks = m_studioState ? m_studioState->annotations() : QList<ScreenshotAnnotation>();
        // The draft goes last so that it lies above the committed marks. The list is a copy, so
        // the studio state is not touched.
        if (m_draftAnnotation)
            marks.append(*m_draftAnnotation);
        if (!marks.isEmpty()) {
            // Composing the base image is needed only for mosaic and blur, so it is left until
            // such a mark exists.
            const bool needsBase = std::any_of(marks.begin(), marks.end(), [](const ScreenshotAnnotation& mark) {
                return mark.tool == ScreenshotTool::mosaic || mark.tool == ScreenshotTool::blur;
            });
            if (needsBase)
                ensureBaseImageCache();
            painter.save();
            ScreenshotRenderer::drawAnnotations(marks, painter, selection, m_cachedSelectionBase, backdropScale(),
                                                &m_cachedFilteredImages);
            painter.restore();
        }

        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(systemBlue, 1.5));
        painter.drawRect(selection);
        painter.setBrush(Qt::white);
        for (ResizeHandle handle : ResizeHandles::all()) {
            const QPointF centre = ResizeHandles::handlePoint(handle, selection);
            // Dots 8 points across; the area that reacts to a press is wider, 10 points around
            // each centre.
            painter.drawEllipse(QRectF(centre.x() - 4, centre.y() - 4, 8, 8));
        }
        drawDimensionBadge(painter);
    } else {
        painter.fillRect(bounds, QColor(0, 0, 0, int(std::lround(0.32 * 255))));
        drawInitialHint(painter);
    }
}

void ScreenshotCanvasView::drawDimensionBadge(QPainter& painter)
{
    const QString text = dimensionText(m_selectionRect);
    const QFont font = badgeFont();
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    const QRectF badge = toWidget(dimensionBadgeFrame(m_selectionRect, bounds, textSize.width()));

    painter.save();
    // The frame has been converted to widget coordinates above, and the flip must go, or the text
    // would come out mirrored.
    painter.resetTransform();
    const double scale = devicePixelRatioF();
    const SoftShadowEffect::Spec shadow{6, 3, QPointF(0, 1), QColor(0, 0, 0, int(std::lround(0.22 * 255)))};
    const QImage shadowImage = SoftShadowEffect::render(badge.size(), shadow, scale);
    // The shadow image is larger than the badge by a rim on every side. An image 232 pixels wide
    // at scale 2 is 116 points; around a badge of 100 that leaves 8 on each side, by which the
    // image is shifted up and left.
    const double margin = (shadowImage.width() / scale - badge.width()) / 2;
    painter.drawImage(badge.topLeft() + shadow.offset - QPointF(margin, margin), shadowImage);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, int(std::lround(0.92 * 255))));
    painter.drawRoundedRect(badge, 6, 6);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, int(std::lround(0.10 * 255))), 0.75));
    painter.drawRoundedRect(badge, 6, 6);
    // The badge is white in either appearance, so its text takes the light appearance's label
    // colour (the dark one is white on white).
    painter.setPen(SystemColors::label().resolve(VeltoTheme::Appearance::Light));
    painter.setFont(font);
    const double top = badge.top() + (badge.height() - textSize.height()) / 2;
    // The 8 on the left matches the 16 that dimensionBadgeFrame adds to the text width. The extra
    // point of width guards against clipping when the measured width is a fraction.
    painter.drawText(QRectF(badge.left() + 8, top, textSize.width() + 1, textSize.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

void ScreenshotCanvasView::drawInitialHint(QPainter& painter)
{
    const QString text = hintText();
    const QFont font = hintFont();
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    const QRectF capsule = toWidget(initialHintFrame(textSize));

    painter.save();
    painter.resetTransform();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(std::lround(0.68 * 255))));
    // A radius of half the height makes the ends full half circles.
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(QRectF(capsule.left() + 14, capsule.top() + 8, textSize.width() + 1, textSize.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}
#include "moc_ScreenshotCanvasView.cpp"
