#pragma once

#include "Translate/Assistant/ExplanationAttachment.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/Screen/Studio/ScreenBackdrop.h"

#include <QCoroTask>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class SelectionOverlayView;
class QEvent;
class QWidget;

// Lets the user drag out a part of the screen to attach to a conversation: a dimmed window covers
// every screen, takes the keyboard and the pointer, and a drag of more than 24 × 24 points is
// grabbed from the live screen once the window is gone. Escape or a smaller drag cancels. The
// caller's completion runs exactly once per start(). One per process, shared(); main thread only.
class ConversationScreenshotController : public QObject {
    Q_OBJECT

public:
    // A picture, or why there is none (CancellationError when the user gave up).
    struct Outcome {
        std::optional<ExplanationAttachment> attachment;
        std::exception_ptr error;
    };
    using Completion = std::function<void(Outcome)>;

    // What the controller reads of the desktop; the defaults are the application's.
    struct Environment {
        std::function<bool()> screenCaptureGranted;
        std::function<void()> openScreenRecordingSettings;
        std::function<bool()> compositing;
        std::function<QList<ScreenBackdrop>()> frozenScreens;
        std::function<QCoro::Task<ExplanationAttachment>(QRectF rect, QString name)> grab;
        std::shared_ptr<UiClock> clock;

        static Environment application();
    };

    static constexpr int grabDelayMs = 180;
    static constexpr double minimumSide = 24;

    static ConversationScreenshotController& shared();
    explicit ConversationScreenshotController(Environment environment = Environment::application(),
                                              QObject* parent = nullptr);
    ~ConversationScreenshotController() override;

    // Begins a selection, or completes at once with an error when one runs already or the screen
    // may not be captured.
    void start(Completion completion);
    // The covering window's input: presses, drags and releases of the left button in the y-up
    // space of Platform::Screens, and Escape.
    void press(const QPointF& global);
    void drag(const QPointF& global);
    void release(const QPointF& global);
    void escape();
    // Ends a selection: the window and its grabs go, and the capsule comes back.
    void cleanup();

    bool isSelecting() const { return m_window; }
    QWidget* window() const;
    SelectionOverlayView* overlay() const;

private:
    QRectF selection() const;
    void finish(Outcome outcome);
    static QCoro::Task<> grabLater(QPointer<ConversationScreenshotController> self, Completion completion, QRectF rect,
                                   std::function<QCoro::Task<ExplanationAttachment>(QRectF, QString)> grab,
                                   std::shared_ptr<UiClock> clock);

    Environment m_env;
    QPointer<QWidget> m_window;
    QPointer<SelectionOverlayView> m_overlay;
    std::optional<QPointF> m_startPoint;
    std::optional<QPointF> m_currentPoint;
    Completion m_completion;
    // The y-up frame of the window and the first screen's top, taken when the window is made.
    QRectF m_frame;
    double m_firstScreenMaxY = 0;
};
