// Pinned screenshots on the real desktop, used with real X input (xdotool): the pin is shaped to
// its rounded corners over what lies behind it, a drag moves it, Escape closes it only once it
// has been clicked, a double click closes it, and its menu copies the pinned image to the real
// clipboard.
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "UI/Screen/Studio/PinnedImageView.h"
#include "UI/Screen/Studio/PinnedScreenshotController.h"
#include "UI/Screen/Studio/PinnedScreenshotPanel.h"
#include "support/DesktopWindows.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

// None of the colours in the pinned image equals this one, so finding it at a corner means that
// the window behind shows through.
const QColor deskColor(0x8e, 0x44, 0xad);

// Runs xdotool to its end while this process keeps handling its events.
bool xdotool(const QStringList& args)
{
    // The pins live in this process and must handle the input while xdotool is still sending it. A
    // blocking waitForFinished would hold those events back, so the loop polls with qWait.
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForStarted(5000))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 20000)
        QTest::qWait(10);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Gives arguments rather than running anything, so that several moves and button presses can be
// chained in one xdotool call. The short sleep lets each move arrive before the next command.
QStringList moveTo(const QPoint& p)
{
    return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("sleep"),
            QStringLiteral("0.05")};
}

// Button 3 opens the context menu. A repeat of 2 with 60 ms between the clicks is quick enough to
// count as a double click.
bool click(const QPoint& at, int button = 1, int repeat = 1)
{
    return xdotool(moveTo(at) << QStringLiteral("click") << QStringLiteral("--repeat") << QString::number(repeat)
                              << QStringLiteral("--delay") << QStringLiteral("60") << QString::number(button)
                              << QStringLiteral("sleep") << QStringLiteral("0.1"));
}

// The text is centred, so the tests read their colours near the corners, where no white can cover
// them.
QImage quarters(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    p.fillRect(0, 0, w, h, Qt::red);
    p.fillRect(w, 0, size.width() - w, h, Qt::green);
    p.fillRect(0, h, w, size.height() - h, Qt::blue);
    p.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(22);
    p.setFont(font);
    p.drawText(QRect(QPoint(), size), Qt::AlignCenter, QStringLiteral("Pinned"));
    return image;
}

QImage screenAround(const QRect& rect)
{
    // Window 0 stands for the whole screen, so the picture holds what is really visible there,
    // including the desk behind the pin. Grabbing the panel itself would not show that.
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

void turnEventLoop()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class TestPinnedScreenshotsX11 : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_desk;

    PinnedScreenshotController& controller() { return PinnedScreenshotController::shared(); }

    // Gives null if the pin never appears. Callers check this themselves because a QVERIFY in a
    // helper would leave only the helper and not the test.
    PinnedScreenshotPanel* pinShown(const QImage& image, const QRectF& region)
    {
        PinnedScreenshotPanel* panel = controller().pin(image, region);
        if (!QTest::qWaitForWindowExposed(panel))
            return nullptr;
        // Exposure can come before the window manager has finished placing the window, so a short
        // pause follows before any input or screen grab.
        QTest::qWait(200);
        return panel;
    }
    static QPoint centreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

private Q_SLOTS:
    void initTestCase()
    {
        Platform::Services::install<Platform::Pasteboard>(std::make_shared<Platform::LinuxPasteboard>());
        // An ordinary window of one colour under the pins, to see the corners through and to
        // hold the focus.
        m_desk = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        m_desk->setAutoFillBackground(true);
        QPalette palette = m_desk->palette();
        palette.setColor(QPalette::Window, deskColor);
        m_desk->setPalette(palette);
        // Short of the whole screen: openbox would take a frameless window of the screen's size
        // for a full-screen one and keep it above everything.
        m_desk->setGeometry(ScreenGeometry::primaryGeometry().toRect().adjusted(20, 20, -20, -20));
        m_desk->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_desk.get()));
        // The desk must hold the focus before the first pin appears; otherwise the check that
        // pinning leaves the focus alone would have nothing to compare with.
        QVERIFY(TestSupport::activateWindow(QString::number(m_desk->winId())));
    }

    void cleanup()
    {
        controller().closeAll();
        turnEventLoop();
    }

    void cleanupTestCase() { m_desk.reset(); }

    void shapedToItsRoundedCorners()
    {
        const QImage image = quarters({240, 140});
        PinnedScreenshotPanel* panel = pinShown(image, QRectF(300, 300, 240, 140));
        QVERIFY(panel);
        // Pinning leaves the focus where it was.
        QVERIFY(m_desk->isActiveWindow());
        QVERIFY(!panel->isActiveWindow());
        const QRect onScreen = panel->geometry();
        QCOMPARE(onScreen.size(), QSize(240, 140));

        // The margin of 20 moves the pin's first pixel to (20, 20) in the picture and its last to
        // (259, 159). The offsets below are written as 20 plus the position inside the pin.
        const QImage shot = screenAround(onScreen.adjusted(-20, -20, 20, 20));
        QVERIFY(shot.save(TestFiles::artifactPath(QStringLiteral("pinned-screenshot.png"))));
        // The desk shows through the cut corners; inside, the pinned image.
        for (const QPoint corner :
             {QPoint(20, 20), QPoint(20 + 239, 20), QPoint(20, 20 + 139), QPoint(20 + 239, 20 + 139)})
            QCOMPARE(QColor(shot.pixel(corner)), deskColor);
        // The quarters measure 120 × 70, so (30, 30) falls in the red one and (200, 110) in the
        // yellow one, both clear of the corners and the text.
        QCOMPARE(QColor(shot.pixel(20 + 30, 20 + 30)), QColor(Qt::red));
        QCOMPARE(QColor(shot.pixel(20 + 200, 20 + 110)), QColor(Qt::yellow));
    }

    void dragMovesThePin()
    {
        PinnedScreenshotPanel* panel = pinShown(quarters({200, 120}), QRectF(200, 200, 200, 120));
        QVERIFY(panel);
        const QRectF before = panel->frame();
        const QPoint from = centreOf(panel);
        const QPoint by(150, -90); // right and up on screen
        // The whole drag is one xdotool call, so the button stays down from the press to the
        // release without another process starting in between.
        QStringList args = moveTo(from);
        args << QStringLiteral("mousedown") << QStringLiteral("1");
        // Twelve moves of about 12.5 by 7.5 pixels look like a real drag rather than one jump. The
        // last factor is exactly 1, so rounding on the way does not shift the end point.
        for (int i = 1; i <= 12; ++i)
            args << moveTo(from + by * (double(i) / 12));
        args << QStringLiteral("mouseup") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.1");
        QVERIFY(xdotool(args));
        // y up: moving up on screen raises the frame.
        QTRY_COMPARE(panel->frame(), before.translated(150, 90));
        QTest::qWait(400); // past the double-click time: a drag is no click
        QVERIFY(panel->isVisible());
        QCOMPARE(controller().panels(), QList<PinnedScreenshotPanel*>{panel});
    }

    void escapeClosesOnlyTheKeyPin()
    {
        PinnedScreenshotPanel* panel = pinShown(quarters({200, 120}), QRectF(500, 200, 200, 120));
        QVERIFY(panel);
        QPointer<PinnedScreenshotPanel> pin(panel);
        // With the focus on the desk, Escape goes to the desk although a pin is on screen.
        QVERIFY(TestSupport::activateWindow(QString::number(m_desk->winId())));
        QVERIFY(
            xdotool({QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("sleep"), QStringLiteral("0.3")}));
        // The sleep of 0.3 seconds before this gives a wrongly delivered key time to close the
        // pin, so the check does not pass merely by being early.
        QVERIFY(panel->isVisible());

        QVERIFY(click(centreOf(panel)));
        QTRY_VERIFY(panel->isActiveWindow());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        // The panel may be hidden or already deleted at this point, and both count as closed. The
        // null test comes first so that a deleted panel is not read.
        QTRY_VERIFY(!pin || !pin->isVisible());
        QVERIFY(controller().panels().isEmpty());
        QTRY_VERIFY(pin.isNull());
    }

    void doubleClickCloses()
    {
        // The second pin stays open throughout, to show that a double click closes only the pin
        // under the pointer.
        PinnedScreenshotPanel* keep = pinShown(quarters({100, 100}), QRectF(100, 500, 100, 100));
        PinnedScreenshotPanel* panel = pinShown(quarters({200, 120}), QRectF(400, 450, 200, 120));
        QVERIFY(keep && panel);
        QPointer<PinnedScreenshotPanel> pin(panel);
        QVERIFY(click(centreOf(panel), 1, 2));
        QTRY_VERIFY(pin.isNull());
        QCOMPARE(controller().panels(), QList<PinnedScreenshotPanel*>{keep});
    }

    void menuCopiesThePinnedImage()
    {
        const QImage image = quarters({180, 100});
        PinnedScreenshotPanel* panel = pinShown(image, QRectF(350, 250, 180, 100));
        QVERIFY(panel);
        QVERIFY(click(centreOf(panel), 3));
        QMenu* menu = nullptr;
        // The menu opens some time after the click, so the expression is evaluated again until a
        // popup is there, and it stores the menu as it goes.
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        QTRY_VERIFY(menu->isVisible());
        // value(0) gives null for an empty menu, where at(0) would assert, so the next check can
        // fail in an orderly way.
        QAction* copy = menu->actions().value(0);
        QVERIFY(copy);
        QCOMPARE(copy->text(), QStringLiteral("Copy picture"));
        // The action's rectangle is relative to the menu, while xdotool needs screen coordinates.
        QVERIFY(click(menu->mapToGlobal(menu->actionGeometry(copy).center())));
        QTRY_VERIFY(!menu || !QApplication::activePopupWidget());

        QImage copied;
        // The clipboard may be filled a moment after the menu closes, so reading and decoding are
        // repeated until they succeed.
        QTRY_VERIFY(copied.loadFromData(TestSupport::clipboardTarget(QStringLiteral("image/png")), "PNG"));
        QCOMPARE(copied.size(), image.size());
        // PNG is lossless, so the colours must match exactly. Two opposite quarters are enough to
        // notice a flipped copy.
        QCOMPARE(QColor(copied.pixel(10, 10)), QColor(Qt::red));
        QCOMPARE(QColor(copied.pixel(170, 90)), QColor(Qt::yellow));
        QVERIFY(panel->isVisible());
    }
};

QTEST_MAIN(TestPinnedScreenshotsX11)
#include "tst_PinnedScreenshotsX11.moc"
