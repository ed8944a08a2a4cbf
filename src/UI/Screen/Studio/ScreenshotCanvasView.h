#pragma once

#include "UI/Screen/Studio/ScreenBackdrop.h"
#include "UI/Screen/Studio/ScreenshotAnnotation.h"
#include "UI/Screen/Studio/ScreenshotRenderer.h"

#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class ScreenshotStudioState;

// The handles of the selection, in the order they are drawn and hit.
enum class ResizeHandle { topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left };

namespace ResizeHandles {
// Every handle in that order.
QList<ResizeHandle> all();
// Where the handle sits on `rect` (y up: "top" is the larger y).
QPointF handlePoint(ResizeHandle handle, const QRectF& rect);
// The point that stays put while the handle is dragged.
QPointF oppositePoint(ResizeHandle handle, const QRectF& rect);
Qt::CursorShape cursor(ResizeHandle handle);
} // namespace ResizeHandles

// What the current mouse drag does.
struct DragInteraction {
    struct None {
        bool operator==(const None&) const = default;
    };
    struct CreatingSelection {
        QPointF origin;
        bool operator==(const CreatingSelection&) const = default;
    };
    struct MovingSelection {
        QSizeF offset; // the press point minus the selection's origin
        bool operator==(const MovingSelection&) const = default;
    };
    struct ResizingSelection {
        ResizeHandle handle;
        QPointF anchor;
        bool operator==(const ResizingSelection&) const = default;
    };
    struct DrawingAnnotation {
        bool operator==(const DrawingAnnotation&) const = default;
    };
    using Value = std::variant<None, CreatingSelection, MovingSelection, ResizingSelection, DrawingAnnotation>;
};

// The one view of the screenshot studio's covering window: the frozen screens, the selection
// with its handles, size badge and marks, the inline text editor and the toolbar.
//
// The view's model lives in canvas points with y up and the origin at the lower left of the
// union of the screens (a global point in the y-up space of ScreenGeometry is a canvas point
// plus overlayOrigin). Painting goes through one flip of the widget's height and mouse events
// through its inverse; child widgets (the toolbar, the editor) are placed through the same flip.
//
// It owns no session logic: marks are committed into the shared studio state, the session
// reacts to the two callbacks and asks the view to place or move the toolbar. Main thread only.
class ScreenshotCanvasView final : public QWidget {
    Q_OBJECT

public:
    // Fills `size` (the union of the screens); every other piece of state starts empty.
    ScreenshotCanvasView(const QSizeF& size, QList<ScreenBackdrop> backdrops, const QPointF& overlayOrigin,
                         ScreenshotStudioState* studioState, QWidget* parent = nullptr);
    ~ScreenshotCanvasView() override;

    // The selection after every change; the flag is true while a drag is in progress.
    std::function<void(QRectF, bool)> onSelectionChanged;
    // A double click inside the selection without a tool.
    std::function<void()> onQuickConfirm;

    const QList<ScreenBackdrop>& backdrops() const { return m_backdrops; }
    QPointF overlayOrigin() const { return m_overlayOrigin; }
    ScreenshotStudioState* studioState() const { return m_studioState; }

    // Canvas points; the zero rectangle when there is none. Setting it drops the base image.
    QRectF selectionRect() const { return m_selectionRect; }
    void setSelectionRect(const QRectF& rect);
    const std::optional<ScreenshotAnnotation>& draftAnnotation() const { return m_draftAnnotation; }
    const DragInteraction::Value& interaction() const { return m_interaction; }

    // The screens under the selection, made when a privacy mark needs them, and the filtered
    // images handed to the renderer with every paint.
    const std::optional<QImage>& cachedSelectionBase() const { return m_cachedSelectionBase; }
    QRectF cachedSelectionRectForBase() const { return m_cachedSelectionRectForBase; }
    const ScreenshotRenderer::FilteredCache& cachedFilteredImages() const { return m_cachedFilteredImages; }
    // The session empties it after undo and redo.
    void clearFilteredImages() { m_cachedFilteredImages.clear(); }

    QLineEdit* activeTextField() const { return m_activeTextField; }
    QPointF activeTextOrigin() const { return m_activeTextOrigin; }

    // --- The toolbar
    // Takes the toolbar (reparented, hidden, above everything the canvas draws); a previous one
    // is deleted.
    void attachToolbar(QWidget* toolbar);
    QWidget* toolbarView() const { return m_toolbarView; }
    std::optional<double> lastToolbarTopY() const { return m_lastToolbarTopY; }
    // The toolbar's frame in canvas points.
    QRectF toolbarFrame() const;
    // Places the toolbar next to the selection inside `visible` (canvas points) and shows it;
    // hides it while the selection is under 16 points either way. With `preservingTop` or
    // `userMoved` it keeps its top edge and grows or shrinks downwards.
    void positionToolbar(const QRectF& visible, bool preservingTop, bool userMoved);
    // Moves the shown toolbar by a drag offset (y up), kept 8 points inside the canvas.
    void moveToolbar(const QSizeF& offset);

    // Turns an open inline editor into a text mark; nothing when none is open.
    void commitActiveTextEditorIfNeeded();

    // The device pixels per point to render the selection at: the scale of the screen under
    // the selection (under the pointer while there is no selection wider than a point).
    double backdropScale() const;

    // Moves every committed mark by (dx, dy), one at a time through the state.
    void shiftAnnotations(double dx, double dy);

    // --- Between widget and canvas coordinates (the flip of the height).
    QPointF toCanvas(const QPointF& widgetPoint) const;
    QRectF toCanvas(const QRectF& widgetRect) const;
    QPointF toWidget(const QPointF& canvasPoint) const;
    QRectF toWidget(const QRectF& canvasRect) const;

    // The size badge's frame for a selection on a canvas of `bounds`, for a text `textWidth` wide.
    static QRectF dimensionBadgeFrame(const QRectF& selection, const QRectF& bounds, double textWidth);
    // The badge's text, "700 x 300".
    static QString dimensionText(const QRectF& selection);
    // Where the inline editor goes for a press at `point`, and how wide it is.
    static QRectF textEditorFrame(const QPointF& point, const QRectF& selection, double height);
    // The start hint's capsule: the screen under the pointer, else the first, else the bounds.
    QRectF initialHintFrame(const QSizeF& textSize) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mouseDown(const QPointF& point, int clickCount);
    void mouseDragged(QPointF point);
    void mouseUp(const QPointF& point);
    void updateCursor(const QPointF& point);
    void startSelection(const QPointF& point);
    void dropBaseImageCache();
    void ensureBaseImageCache();
    std::optional<ResizeHandle> handleAt(const QPointF& point) const;
    void beginInlineTextEditor(const QPointF& point);
    void discardTextEditor();
    void notifySelection(bool dragging);
    std::optional<QPointF> pointerLocation() const;
    ScreenshotAnnotation newAnnotation(ScreenshotTool tool, const QPointF& point) const;

    void drawDimensionBadge(QPainter& painter);
    void drawInitialHint(QPainter& painter);

    QList<ScreenBackdrop> m_backdrops;
    QPointF m_overlayOrigin;
    QPointer<ScreenshotStudioState> m_studioState;
    QRectF m_selectionRect;
    std::optional<ScreenshotAnnotation> m_draftAnnotation;
    DragInteraction::Value m_interaction;
    std::optional<QImage> m_cachedSelectionBase;
    QRectF m_cachedSelectionRectForBase;
    ScreenshotRenderer::FilteredCache m_cachedFilteredImages;
    QPointer<QLineEdit> m_activeTextField;
    QPointF m_activeTextOrigin;
    QPointer<QWidget> m_toolbarView;
    std::optional<double> m_lastToolbarTopY;
    // The press point of the drag under way, which mouse-moves report as dragging.
    bool m_pressed = false;
};
