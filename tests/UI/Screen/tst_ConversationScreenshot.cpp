// The conversation screenshot's selection, offscreen on two screens (the second above the
// primary): what a drag gives, what cancels, the one completion per start and the capsule.

#include "App/AppState.h"
#include "App/RunSeams.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "UI/Screen/ConversationScreenshotController.h"
#include "UI/Screen/SelectionOverlayView.h"
#include "Util/Async/CancelToken.h"

#include "support/OffscreenScreens.h"
#include "support/RecordingPresenters.h"

#include <QApplication>
#include <QTest>

using Outcome = ConversationScreenshotController::Outcome;

namespace {

// Turns an outcome into one line of text, so that tests can compare whole lists of outcomes. An
// outcome without an attachment must carry an error, because rethrowing a null exception pointer
// is undefined.
QString describe(const Outcome& outcome)
{
    if (outcome.attachment)
        return QStringLiteral("attachment ") + outcome.attachment->name;
    try {
        // An exception_ptr cannot be inspected directly; it is thrown again so that the handlers
        // below can tell the types apart.
        std::rethrow_exception(outcome.error);
    } catch (const CancellationError&) {
        return QStringLiteral("cancelled");
    } catch (const CaptureError& error) {
        return error.description();
    } catch (...) {
        return QStringLiteral("other error");
    }
}

// Stands in for the real grab and notes the rectangle asked for. The arguments are taken by value
// because a coroutine may outlive its caller's variables; the list behind the pointer has to live
// as long as the task.
QCoro::Task<ExplanationAttachment> fakeGrab(QList<QRectF>* grabs, QRectF rect, QString name)
{
    grabs->append(rect);
    co_return ExplanationAttachment::make(name, QStringLiteral("image/jpeg"), QByteArray("jpeg"));
}

} // namespace

class TestConversationScreenshot : public QObject {
    Q_OBJECT

    std::shared_ptr<TestSupport::RecordingCapsule> m_capsule;
    std::shared_ptr<ManualUiClock> m_clock;
    QList<QRectF> m_grabs;
    // Read by the environment's callback at each call, so a test can still change it after init().
    bool m_screenCapture = true;
    int m_settingsOpened = 0;
    std::unique_ptr<ConversationScreenshotController> m_controller;
    // One entry for each completion, in the order they came. The size therefore shows both a
    // missing completion and a double one.
    QStringList m_outcomes;

    // Each call gives a new completion that writes to the same list, so several starts can be
    // followed together.
    ConversationScreenshotController::Completion record()
    {
        return [this](Outcome outcome) { m_outcomes.append(describe(outcome)); };
    }

    // A drag in the y-up space from `from` to `to`, then the release.
    void dragAndRelease(QPointF from, QPointF to)
    {
        // Calls the controller's own steps and sends no mouse events, so positions are given
        // directly in its y-up space.
        m_controller->press(from);
        m_controller->drag((from + to) / 2);
        m_controller->drag(to);
        m_controller->release(to);
    }

private Q_SLOTS:
    void init()
    {
        // The real screen code runs here, on the two offscreen screens that main() sets up.
        Platform::Services::install<Platform::Screens>(std::make_shared<Platform::LinuxScreens>());
        m_capsule = std::make_shared<TestSupport::RecordingCapsule>();
        AppState::shared().seams().capsule = m_capsule;
        m_clock = std::make_shared<ManualUiClock>();
        // QtTest uses one object for all the cases, so what the last one recorded has to be
        // cleared by hand.
        m_grabs.clear();
        m_outcomes.clear();
        m_screenCapture = true;
        m_settingsOpened = 0;
        ConversationScreenshotController::Environment env;
        env.screenCaptureGranted = [this] { return m_screenCapture; };
        env.openScreenRecordingSettings = [this] { ++m_settingsOpened; };
        env.compositing = [] { return true; };
        // No frozen pictures are supplied, so the selection works over the live screen.
        env.frozenScreens = [] { return QList<ScreenBackdrop>{}; };
        env.grab = [this](QRectF rect, QString name) { return fakeGrab(&m_grabs, rect, name); };
        // The delay before the grab runs on this clock and passes only when a test advances it.
        env.clock = m_clock;
        m_controller = std::make_unique<ConversationScreenshotController>(env);
    }

    void cleanup()
    {
        // The controller goes first, while the capsule it reports to is still in place.
        m_controller.reset();
        AppState::shared().seams() = {};
    }

    void escapeCancelsAndBringsTheCapsuleBack()
    {
        m_controller->start(record());
        QVERIFY(m_controller->isSelecting());
        QWidget* window = m_controller->window();
        // The bounding box of both screens: 1280 × 800 at (0, 0) and 1024 × 600 at (0, -600) give
        // the top at -600, the wider width of 1280 and a height of 600 + 800 = 1400.
        QCOMPARE(window->geometry(), QRect(0, -600, 1280, 1400));
        QCOMPARE(m_capsule->states, QList<bool>{true});
        QVERIFY(m_outcomes.isEmpty());
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(m_outcomes, QStringList{QStringLiteral("cancelled")});
        QVERIFY(!m_controller->isSelecting());
        QCOMPARE(m_capsule->states, (QList<bool>{true, false}));
        QCOMPARE(m_capsule->syncs, 2);
        // Other keys do nothing.
        m_controller->start(record());
        QTest::keyClick(m_controller->window(), Qt::Key_A);
        QVERIFY(m_controller->isSelecting());
        m_controller->escape();
        // The second start has its own completion, called once.
        QCOMPARE(m_outcomes.size(), 2);
    }

    // A drag larger than 24 points both ways is grabbed live after the window has gone; the
    // rectangle is in the top-left space, so above the primary screen y is negative.
    void aDragIsGrabbedOrCancelled_data()
    {
        // The points are y-up from the bottom of the primary screen, which is 800 high. The
        // expected top is 800 minus the higher y: 800 - 725 = 75, and 800 - 1100 = -300 on the
        // screen above.
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("grabbed"); // null: cancelled
        QTest::newRow("25 × 25 on the primary") << QPointF(100, 700) << QPointF(125, 725) << QRectF(100, 75, 25, 25);
        QTest::newRow("reversed") << QPointF(125, 725) << QPointF(100, 700) << QRectF(100, 75, 25, 25);
        QTest::newRow("on the screen above") << QPointF(100, 1000) << QPointF(200, 1100) << QRectF(100, -300, 100, 100);
        // 24 is not more than 24, so the width alone cancels this drag, however tall it is.
        QTest::newRow("24 × 200") << QPointF(100, 100) << QPointF(124, 300) << QRectF();
        QTest::newRow("a click") << QPointF(100, 100) << QPointF(100, 100) << QRectF();
    }
    void aDragIsGrabbedOrCancelled()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QRectF, grabbed);
        m_controller->start(record());
        dragAndRelease(from, to);
        QVERIFY(!m_controller->isSelecting());
        // The capsule is back at the release already, before the delay and the grab.
        QCOMPARE(m_capsule->states, (QList<bool>{true, false}));
        if (grabbed.isNull()) {
            QCOMPARE(m_outcomes, QStringList{QStringLiteral("cancelled")});
            // A cancelled drag must leave no timer behind that could still grab.
            QCOMPARE(m_clock->pendingCount(), 0);
            return;
        }
        // Nothing is grabbed until the screen under the window has had time to repaint.
        m_clock->advance(ConversationScreenshotController::grabDelayMs - 1);
        // One millisecond short of the delay: still no grab.
        QVERIFY(m_grabs.isEmpty());
        m_clock->advance(1);
        QTRY_COMPARE(m_outcomes, QStringList{QStringLiteral("attachment Screenshot.jpg")});
        QCOMPARE(m_grabs, QList<QRectF>{grabbed});
    }

    void theViewDrawsTheSelectionInItsCoordinates()
    {
        m_controller->start(record());
        SelectionOverlayView* view = m_controller->overlay();
        QCOMPARE(view->hint(), QStringLiteral("Drag and drop the frame to select the screen you want to join the "
                                              "conversation. Esc to cancel."));
        m_controller->press(QPointF(300, 900));
        m_controller->drag(QPointF(250, 850));
        // Dragged down and to the left, so the corners are put in order: origin (250, 850), size
        // 50 × 50. The y stays y-up, unlike the rectangle passed to the grab.
        QCOMPARE(view->rect(), QRectF(250, 850, 50, 50));
        m_controller->escape();
    }

    void aSecondStartFailsWhileTheFirstGoesOn()
    {
        m_controller->start(record());
        QWidget* window = m_controller->window();
        m_controller->start(record());
        // The refused start completes at once with its own error, and the first has not completed
        // yet.
        QCOMPARE(m_outcomes, QStringList{QStringLiteral("Screenshot frame selection is already in progress.")});
        // The same window as before: the refusal neither closes nor replaces the running
        // selection.
        QCOMPARE(m_controller->window(), window);
        dragAndRelease(QPointF(10, 10), QPointF(60, 60));
        m_clock->advance(ConversationScreenshotController::grabDelayMs);
        QTRY_COMPARE(m_outcomes.size(), 2);
        QCOMPARE(m_outcomes.last(), QStringLiteral("attachment Screenshot.jpg"));
        // The grab of the first runs while a new selection may already begin.
        m_controller->start(record());
        dragAndRelease(QPointF(10, 10), QPointF(60, 60));
        // Allowed although the grab before is still waiting for the clock, because the selection
        // itself ended at the release.
        m_controller->start(record());
        QVERIFY(m_controller->isSelecting());
        // Cancels the new selection only; the waiting grab must survive it.
        m_controller->escape();
        m_clock->advance(ConversationScreenshotController::grabDelayMs);
        // Four starts, four completions: the refusal, the first attachment, the cancelled one and
        // the second attachment.
        QTRY_COMPARE(m_outcomes.size(), 4);
        QCOMPARE(m_outcomes.count(QStringLiteral("attachment Screenshot.jpg")), 2);
    }

    void withoutPermissionTheSettingsOpen()
    {
        m_screenCapture = false;
        m_controller->start(record());
        QCOMPARE(m_settingsOpened, 1);
        QCOMPARE(m_outcomes, QStringList{QStringLiteral("\"Screen recording\" permission is required to add screenshots "
                                                        "to explanations. Please take a screenshot again after authorization.")});
        QVERIFY(!m_controller->isSelecting());
        // The permission is checked before the capsule is suspended, so there is nothing to bring
        // back.
        QVERIFY(m_capsule->states.isEmpty());
    }
};

// Written out instead of QTEST_MAIN because the screens have to be arranged before QApplication
// starts the platform plugin. The folder is declared first, so it is removed only after the
// application has gone.
int main(int argc, char** argv)
{
    QTemporaryDir folder;
    // Screen B stands directly above A and is narrower. This gives the tests negative y values in
    // the top-left space, and a window wider than one of its screens.
    if (!TestSupport::useOffscreenScreens(folder, R"({"screens":[{"name":"A","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
                              {"name":"B","x":0,"y":-600,"width":1024,"height":600,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})"))
        return 1;
    QApplication app(argc, argv);
    TestConversationScreenshot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ConversationScreenshot.moc"
