/*
 * Holds a studio session's settings and marks, and emits a signal only when a value really
 * changes. Marks move between two lists used as stacks: a commit appends to one and empties the
 * other, while undo and redo pass the last mark across. Toasts pair a message with one pending
 * timer, which has to be cancelled before another is started.
 */
#include "UI/Screen/Studio/ScreenshotStudioState.h"

#include <QPointer>

#include <algorithm>

// A null clock falls back to the system one, so showToast can use m_clock without a check.
ScreenshotStudioState::ScreenshotStudioState(std::shared_ptr<UiClock> clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : UiClock::system())
{
}

void ScreenshotStudioState::setActiveTool(std::optional<ScreenshotTool> tool)
{
    if (m_activeTool == tool)
        return;
    m_activeTool = tool;
    Q_EMIT activeToolChanged();
}

void ScreenshotStudioState::setSelectedColorIndex(int index)
{
    if (m_selectedColorIndex == index)
        return;
    m_selectedColorIndex = index;
    Q_EMIT selectedColorIndexChanged();
}

void ScreenshotStudioState::setStrokeSize(ScreenshotStrokeSize size)
{
    if (m_strokeSize == size)
        return;
    m_strokeSize = size;
    Q_EMIT strokeSizeChanged();
}

void ScreenshotStudioState::setHasSelection(bool hasSelection)
{
    if (m_hasSelection == hasSelection)
        return;
    m_hasSelection = hasSelection;
    Q_EMIT hasSelectionChanged();
}

void ScreenshotStudioState::setToastMessage(std::optional<QString> message)
{
    if (m_toastMessage == message)
        return;
    m_toastMessage = std::move(message);
    Q_EMIT toastMessageChanged();
}

// Undone badges do not count: with 1, 2 and 3 committed, undoing 3 makes the next number 3 again.
// Gaps are not filled, so 1 and 4 give 5.
int ScreenshotStudioState::nextStepNumber() const
{
    int largest = 0;
    for (const ScreenshotAnnotation& annotation : m_annotations) {
        if (annotation.tool == ScreenshotTool::stepNumber)
            largest = std::max(largest, annotation.stepNumber);
    }
    return largest + 1;
}

void ScreenshotStudioState::commitAnnotation(const ScreenshotAnnotation& annotation)
{
    m_annotations.append(annotation);
    Q_EMIT annotationsChanged();
    if (!m_redoStack.isEmpty()) {
        m_redoStack.clear();
        Q_EMIT redoStackChanged();
    }
}

// Leaves the redo stack alone and records no undo step: a later undo takes off the whole mark, and
// redo brings it back as replaced.
void ScreenshotStudioState::replaceAnnotation(qsizetype index, const ScreenshotAnnotation& annotation)
{
    if (index < 0 || index >= m_annotations.size())
        return;
    m_annotations[index] = annotation;
    Q_EMIT annotationsChanged();
}

void ScreenshotStudioState::clearAnnotations()
{
    if (!m_annotations.isEmpty()) {
        m_annotations.clear();
        Q_EMIT annotationsChanged();
    }
    if (!m_redoStack.isEmpty()) {
        m_redoStack.clear();
        Q_EMIT redoStackChanged();
    }
}

void ScreenshotStudioState::undo()
{
    if (m_annotations.isEmpty())
        return;
    // Both lists are updated before either signal, so a listener never sees the mark missing from
    // both.
    m_redoStack.append(m_annotations.takeLast());
    Q_EMIT annotationsChanged();
    Q_EMIT redoStackChanged();
}

void ScreenshotStudioState::redo()
{
    if (m_redoStack.isEmpty())
        return;
    m_annotations.append(m_redoStack.takeLast());
    Q_EMIT annotationsChanged();
    Q_EMIT redoStackChanged();
}

void ScreenshotStudioState::toggleTool(ScreenshotTool tool)
{
    // With no active tool the comparison is false, so the tool is switched on.
    setActiveTool(m_activeTool == tool ? std::nullopt : std::optional<ScreenshotTool>(tool));
}

void ScreenshotStudioState::cancelToastTask()
{
    if (m_toastTask)
        m_toastTask->cancel();
    m_toastTask.reset();
}

void ScreenshotStudioState::resetForNewSession()
{
    setActiveTool(std::nullopt);
    if (!m_annotations.isEmpty()) {
        m_annotations.clear();
        Q_EMIT annotationsChanged();
    }
    if (!m_redoStack.isEmpty()) {
        m_redoStack.clear();
        Q_EMIT redoStackChanged();
    }
    setToastMessage(std::nullopt);
    setHasSelection(false);
    cancelToastTask();
}

void ScreenshotStudioState::showToast(const QString& message)
{
    // The old timer must go first, or it would cut the new toast short: one shown 1500 ms after
    // another would vanish after 700 ms. Repeating the same text emits no signal but still
    // restarts the time.
    cancelToastTask();
    setToastMessage(message);
    // The timer holds the state only weakly: a state that is gone is left alone.
    QPointer<ScreenshotStudioState> self(this);
    m_toastTask = m_clock->schedule(toastDurationMs, [self] {
        if (self)
            self->setToastMessage(std::nullopt);
    });
}

double ScreenshotStudioState::currentIntensity() const
{
    // At medium size this gives 14 for blur and 15 for any other tool, or none.
    if (m_activeTool == ScreenshotTool::blur)
        return m_strokeSize.blurRadius();
    return m_strokeSize.mosaicCellSize();
}

QColor ScreenshotStudioState::currentNSColor() const
{
    return ScreenshotColor::paletteEntry(m_selectedColorIndex).toColor();
}
#include "moc_ScreenshotStudioState.cpp"
