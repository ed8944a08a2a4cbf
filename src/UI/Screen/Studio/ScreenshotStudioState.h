#pragma once

#include "UI/DesignSystem/UiClock.h"
#include "UI/Screen/Studio/ScreenshotAnnotation.h"
#include "UI/Screen/Studio/ScreenshotStrokeSize.h"
#include "UI/Screen/Studio/ScreenshotTool.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The state of a screenshot studio session: the active tool, colour and size, the committed marks
// with their undo and redo stacks, whether a selection exists, and the toolbar's passing message.
// The region controller keeps one for the life of the process and resets it for every session,
// which keeps the user's colour and size. Every property announces each change. Main thread only.
class ScreenshotStudioState : public QObject {
    Q_OBJECT
    Q_PROPERTY(int selectedColorIndex READ selectedColorIndex WRITE setSelectedColorIndex NOTIFY selectedColorIndexChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection WRITE setHasSelection NOTIFY hasSelectionChanged)

public:
    // How long a toast stays.
    static constexpr qint64 toastDurationMs = 2200;

    // `clock` runs the toast's timer.
    explicit ScreenshotStudioState(std::shared_ptr<UiClock> clock = UiClock::system(), QObject* parent = nullptr);

    // The tool the next drag uses; none means a drag edits the selection.
    std::optional<ScreenshotTool> activeTool() const { return m_activeTool; }
    void setActiveTool(std::optional<ScreenshotTool> tool);
    // Into ScreenshotColor::palette(); read through currentNSColor(), which clamps it.
    int selectedColorIndex() const { return m_selectedColorIndex; }
    void setSelectedColorIndex(int index);
    ScreenshotStrokeSize strokeSize() const { return m_strokeSize; }
    void setStrokeSize(ScreenshotStrokeSize size);
    // Committed marks, oldest first: the drawing order.
    const QList<ScreenshotAnnotation>& annotations() const { return m_annotations; }
    // Undone marks, the most recently undone last.
    const QList<ScreenshotAnnotation>& redoStack() const { return m_redoStack; }
    std::optional<QString> toastMessage() const { return m_toastMessage; }
    // Kept up to date by the canvas.
    bool hasSelection() const { return m_hasSelection; }
    void setHasSelection(bool hasSelection);

    // One more than the largest number of the committed step badges; 1 without any.
    int nextStepNumber() const;
    // Appends a mark and forgets what could be redone.
    void commitAnnotation(const ScreenshotAnnotation& annotation);
    // Replaces the committed mark at `index` (the canvas moves marks with the selection); an
    // index outside the list changes nothing.
    void replaceAnnotation(qsizetype index, const ScreenshotAnnotation& annotation);
    // Forgets every mark and everything that could be redone (a selection started over).
    void clearAnnotations();
    // Moves the last mark onto the redo stack; nothing without marks.
    void undo();
    // Moves the last undone mark back; nothing when the redo stack is empty.
    void redo();
    // Makes `tool` the active tool, or none when it is already.
    void toggleTool(ScreenshotTool tool);
    // A clean session: no tool, marks, redo stack, toast or selection. Colour and size stay.
    void resetForNewSession();
    // Shows `message` for toastDurationMs; a newer toast replaces it and gets the full time.
    void showToast(const QString& message);

    // The strength of a privacy mark at the current size: the blur radius while the blur tool is
    // active, else the mosaic cell.
    double currentIntensity() const;
    // The selected palette colour, the index clamped into the palette.
    QColor currentNSColor() const;

Q_SIGNALS:
    void activeToolChanged();
    void selectedColorIndexChanged();
    void strokeSizeChanged();
    void annotationsChanged();
    void redoStackChanged();
    void toastMessageChanged();
    void hasSelectionChanged();

private:
    void setToastMessage(std::optional<QString> message);
    void cancelToastTask();

    std::shared_ptr<UiClock> m_clock;
    std::optional<ScreenshotTool> m_activeTool;
    int m_selectedColorIndex = 0;
    ScreenshotStrokeSize m_strokeSize = ScreenshotStrokeSize::medium;
    QList<ScreenshotAnnotation> m_annotations;
    QList<ScreenshotAnnotation> m_redoStack;
    std::optional<QString> m_toastMessage;
    bool m_hasSelection = false;
    std::shared_ptr<UiClock::Pending> m_toastTask;
};
