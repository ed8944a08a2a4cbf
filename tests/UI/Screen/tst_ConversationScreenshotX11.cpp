// The conversation screenshot on the desktop session: xdotool drags and keys against the real
// covering window, its keyboard and pointer grabs, and the live grab of the region it chose.

#include "App/AppState.h"
#include "App/RunSeams.h"
#include "Platform/Services.h"
#include "UI/Screen/ConversationScreenshotController.h"
#include "Util/Async/CancelToken.h"

#include "support/DesktopWindows.h"
#include "support/RecordingPresenters.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QWindow>

using Outcome = ConversationScreenshotController::Outcome;

namespace {

// A window painted in one colour, for the grab to find.
class Swatch : public QWidget {
public:
    // Strong red and blue with little green, so the grab can be recognised by wide thresholds
    // instead of an exact colour.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(230, 20, 200)); }
};

void xdotool(const QStringList& args)
{
    TestSupport::runTool(QStringLiteral("xdotool"), args);
}

} // namespace

// The tests share one controller and one capsule, so a test ends with its selection finished
// before the next one starts another.
class TestConversationScreenshotX11 : public QObject {
    Q_OBJECT

    std::shared_ptr<TestSupport::RecordingCapsule> m_capsule;
    // Outcomes in order of arrival. It is cleared before a selection starts, so a size of 1 means
    // that this selection has completed.
    QList<Outcome> m_outcomes;

    ConversationScreenshotController::Completion record()
    {
        return [this](Outcome outcome) { m_outcomes.append(std::move(outcome)); };
    }

    static bool isCancellation(const Outcome& outcome)
    {
        // The error is held as an exception pointer, so its type shows only by rethrowing it. No
        // error, or an error of another type, ends in false.
        try {
            if (outcome.error)
                std::rethrow_exception(outcome.error);
        } catch (const CancellationError&) {
            return true;
        } catch (...) {
        }
        return false;
    }

    // Starts a selection and waits until its window is up and holds the keyboard.
    void startSelection()
    {
        ConversationScreenshotController::shared().start(record());
        QWidget* window = ConversationScreenshotController::shared().window();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The grabs are taken once the server has mapped the window.
        QTest::qWait(300);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The backends and the capsule are in place before the first selection, and stay for the
        // whole run.
        Platform::installLinuxBackends();
        m_capsule = std::make_shared<TestSupport::RecordingCapsule>();
        AppState::shared().seams().capsule = m_capsule;
    }

    void escapeCancels()
    {
        m_outcomes.clear();
        startSelection();
        // Checked before the key is sent, so the later check proves a change and not a capsule
        // that was never suspended.
        QVERIFY(m_capsule->suspended());
        // The key goes through the X server, not to a widget, so it arrives later and the next
        // line has to wait for it.
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_COMPARE(m_outcomes.size(), 1);
        QVERIFY(isCancellation(m_outcomes.first()));
        QVERIFY(!m_capsule->suspended());
        QVERIFY(!ConversationScreenshotController::shared().isSelecting());
    }

    // 25 × 25 is grabbed from the live screen (not the dimmed window); 24 × 200 cancels.
    void dragsAreGrabbedOrCancelled()
    {
        Swatch swatch;
        // The swatch stays visible above other windows but takes no focus. Without a frame, its
        // geometry is exactly the painted area.
        swatch.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        // The square spans 280 to 360 on both axes, so the drag from 300 to 325 lies wholly inside
        // the colour.
        swatch.setGeometry(280, 280, 80, 80);
        swatch.show();
        QVERIFY(QTest::qWaitForWindowExposed(&swatch));
        QTest::qWait(200);

        m_outcomes.clear();
        startSelection();
        // One call carries the whole drag, with a stop at 312 so the pointer moves while the
        // button is held. 325 - 300 gives 25 on each side.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("300"), QStringLiteral("mousedown"),
                 QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("312"), QStringLiteral("312"),
                 QStringLiteral("mousemove"), QStringLiteral("325"), QStringLiteral("325"), QStringLiteral("mouseup"),
                 QStringLiteral("1")});
        QTRY_COMPARE_WITH_TIMEOUT(m_outcomes.size(), 1, 5000);
        // The reference points into m_outcomes, so it is valid only until the clear() further
        // down.
        const Outcome& grabbed = m_outcomes.first();
        QVERIFY(grabbed.attachment);
        QCOMPARE(grabbed.attachment->name, QStringLiteral("Screenshot.jpg"));
        const QImage image = QImage::fromData(grabbed.attachment->data);
        QCOMPARE(image.size(), QSize(25, 25));
        const QColor middle = image.pixelColor(12, 12);
        // The painted 230, 20, 200 passes with room for lossy compression. Dimmed by half, red
        // would be 115 and fail.
        QVERIFY2(middle.red() > 180 && middle.green() < 70 && middle.blue() > 150, qPrintable(middle.name()));
        QVERIFY(!m_capsule->suspended());

        m_outcomes.clear();
        startSelection();
        // 324 - 300 is 24 wide and 300 - 100 is 200 tall: one short side is enough to cancel,
        // however long the other is.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("100"), QStringLiteral("mousedown"),
                 QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("312"), QStringLiteral("200"),
                 QStringLiteral("mousemove"), QStringLiteral("324"), QStringLiteral("300"), QStringLiteral("mouseup"),
                 QStringLiteral("1")});
        QTRY_COMPARE(m_outcomes.size(), 1);
        QVERIFY(isCancellation(m_outcomes.first()));
    }

    // Once the window is gone, keys reach other windows again.
    void theKeyboardIsReleased()
    {
        QLineEdit field;
        field.setGeometry(100, 500, 300, 30);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const QString window = QString::number(field.winId());
        // The field is active before the selection starts, so the selection has to take the
        // keyboard from another window.
        QVERIFY(TestSupport::activateWindow(window));

        m_outcomes.clear();
        startSelection();
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_COMPARE(m_outcomes.size(), 1);
        // Activated again because focus need not return to the field by itself when the covering
        // window goes.
        QVERIFY(TestSupport::activateWindow(window));
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("free")});
        // The text matches only if all four typed keys reach the field, which a keyboard grab
        // still held would prevent.
        QTRY_COMPARE(field.text(), QStringLiteral("free"));
    }
};

QTEST_MAIN(TestConversationScreenshotX11)
#include "tst_ConversationScreenshotX11.moc"
