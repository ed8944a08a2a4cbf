// Pinned screenshots on the offscreen platform: where a pin appears, how it zooms and comes back
// to its size, its menu (opacity, the actions it hands to the studio, copying), and how pins
// close and are deleted.
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "UI/Screen/Studio/PinnedImageView.h"
#include "UI/Screen/Studio/PinnedScreenshotController.h"
#include "UI/Screen/Studio/PinnedScreenshotPanel.h"

#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

namespace {

// What the pin's menu handed over, in order.
class RecordingActions final : public PinnedScreenshotActions {
public:
    // The frame stays a null rectangle for "ai" and "save", whose callbacks receive none.
    struct Call {
        QString name;
        QImage image;
        QRectF frame;
    };
    QList<Call> calls;

    void runOCROnImage(const QImage& image, const QRectF& frame, Recognition mode) override
    {
        calls.append(
            {mode == Recognition::translate ? QStringLiteral("translate") : QStringLiteral("extract"), image, frame});
    }
    void scanQR(const QImage& image, const QRectF& frame) override
    {
        calls.append({QStringLiteral("qr"), image, frame});
    }
    void sendImageToAI(const QImage& image) override { calls.append({QStringLiteral("ai"), image, {}}); }
    void savePNG(const QImage& image) override { calls.append({QStringLiteral("save"), image, {}}); }
};

// Four coloured quarters, so a scaled or flipped drawing shows.
QImage quarters(const QSize& size)
{
    // The new image holds undefined pixels, so the four rectangles must cover all of it. The right
    // and lower ones take the remainder of an odd size: a width of 5 splits into 2 and 3.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    p.fillRect(0, 0, w, h, Qt::red);
    p.fillRect(w, 0, size.width() - w, h, Qt::green);
    p.fillRect(0, h, w, size.height() - h, Qt::blue);
    p.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

// Searches depth first and compares the exact text, so an entry of a submenu is found from the top
// menu. The first match wins, and null means that no entry has this text.
QAction* item(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inner = item(action->menu(), text))
                return inner;
    }
    return nullptr;
}

// Deferred deletions are sent explicitly because processEvents alone does not reliably carry them
// out. Tests call this before checking that a closed pin has been deleted.
void turnEventLoop()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Delivers one wheel event to the middle of the view, synchronously, so the zoom can be checked on
// the next line. The pixel delta is left empty, so only the angle speaks; 120 is one notch of an
// ordinary wheel.
void scroll(QWidget* view, int angleY)
{
    const QPointF at(view->width() / 2.0, view->height() / 2.0);
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &event);
}

} // namespace

class TestPinnedScreenshots : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<Platform::FakePasteboard> m_pasteboard;
    std::shared_ptr<RecordingActions> m_actions;

    // This is one instance for the whole process, so pins and actions would leak from one test
    // into the next without init and cleanup.
    PinnedScreenshotController& controller() { return PinnedScreenshotController::shared(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_pasteboard = std::make_shared<Platform::FakePasteboard>();
        Platform::Services::install<Platform::Pasteboard>(m_pasteboard);
    }

    void init()
    {
        // A new recorder for each test starts with no calls, and setting it also undoes the null
        // actions that one of the tests leaves behind.
        m_actions = std::make_shared<RecordingActions>();
        controller().setActions(m_actions);
    }

    void cleanup()
    {
        // Closing only schedules the deletion, so the loop is turned here to have the panels gone
        // before the next test starts.
        controller().closeAll();
        turnEventLoop();
    }

    void pinFrame_data()
    {
        QTest::addColumn<QRectF>("region");
        QTest::addColumn<QRectF>("frame");
        // Tiny regions grow to the smallest pin from their lower-left corner.
        QTest::newRow("20x10") << QRectF(100, 100, 20, 10) << QRectF(100, 100, 48, 48);
        QTest::newRow("narrow") << QRectF(300, 50, 30, 200) << QRectF(300, 50, 48, 200);
        QTest::newRow("large") << QRectF(10, 20, 400, 300) << QRectF(10, 20, 400, 300);
    }
    void pinFrame()
    {
        QFETCH(QRectF, region);
        QFETCH(QRectF, frame);
        // The image keeps the size of the region even where the frame grows, so in the first row a
        // 20 × 10 image sits in a 48 × 48 pin.
        PinnedScreenshotPanel* panel = controller().pin(quarters(region.size().toSize()), region);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->frame(), frame);
        // The base size is the grown size, not that of the region, so zooming a tiny pin starts
        // from 48 × 48.
        QCOMPARE(panel->baseSize(), frame.size());
        // y up: the region's lower edge is the window's lower edge on screen.
        const QRectF primary = ScreenGeometry::primaryGeometry();
        // On a primary screen 800 high that starts at 0, a region with y = 100 must put the lower
        // edge at 800 - 100 = 700. Position plus height is used because QRect::bottom() gives one
        // less than that edge.
        QCOMPARE(double(panel->geometry().y() + panel->geometry().height()),
                 primary.y() + primary.height() - region.y());
        QCOMPARE(controller().panels(), QList<PinnedScreenshotPanel*>{panel});
    }

    void zoomStepsAroundTheCentre()
    {
        PinnedScreenshotPanel* panel = controller().pin(quarters({100, 60}), QRectF(200, 300, 100, 60));
        const QPointF centre = panel->frame().center();

        // Deltas of 0.01 or less change nothing.
        panel->adjustZoom(0.01);
        panel->adjustZoom(-0.01);
        QCOMPARE(panel->zoomScale(), 1.0);

        // The wheel turned away from the user zooms in: 63.6 rounds to 64.
        scroll(panel->view(), 120);
        QCOMPARE(panel->zoomScale(), 1.06);
        // The centre is (250, 330), so a 106 × 64 frame starts at 250 - 53 = 197 and 330 - 32 =
        // 298.
        QCOMPARE(panel->frame(), QRectF(197, 298, 106, 64));
        QCOMPARE(panel->frame().center(), centre);
        QCOMPARE(panel->view()->size(), QSize(106, 64));

        scroll(panel->view(), -120);
        // A step down multiplies by 0.94 rather than dividing by 1.06, so one step each way ends
        // at 0.9964 and not at 1. The comparison is fuzzy because the product is rounded.
        QVERIFY(qFuzzyCompare(panel->zoomScale(), 1.06 * 0.94));
    }

    void zoomStopsAtItsLimits()
    {
        PinnedScreenshotPanel* panel = controller().pin(quarters({50, 50}), QRectF(400, 400, 50, 50));
        // 0.94 to the power of 22 is about 0.256, still above the limit. The next step would give
        // about 0.241 and is held at 0.25.
        for (int step = 1; step <= 22; ++step)
            panel->adjustZoom(-1);
        QVERIFY(panel->zoomScale() > 0.25);
        panel->adjustZoom(-1);
        QCOMPARE(panel->zoomScale(), 0.25);
        // 12.5 rounds to 13, below the smallest side.
        QCOMPARE(panel->frame().size(), QSizeF(48, 48));
        const QRectF atLimit = panel->frame();
        // A step at the limit must change neither scale nor frame; otherwise a pin held at its
        // smallest size would drift while the wheel keeps turning.
        panel->adjustZoom(-1);
        QCOMPARE(panel->zoomScale(), 0.25);
        QCOMPARE(panel->frame(), atLimit);

        // Going from 0.25 to 4 is a factor of 16, which takes 48 steps of 1.06, so 200 steps also
        // press against the upper limit. The side is then 50 × 4 = 200.
        for (int step = 0; step < 200; ++step)
            panel->adjustZoom(1);
        QCOMPARE(panel->zoomScale(), 4.0);
        QCOMPARE(panel->frame().size(), QSizeF(200, 200));
    }

    void restoreOriginalSize()
    {
        PinnedScreenshotPanel* panel = controller().pin(quarters({100, 60}), QRectF(200, 300, 100, 60));
        const QRectF first = panel->frame();
        // Three steps give an odd size (119 × 71), centred on half pixels.
        for (int step = 0; step < 3; ++step)
            panel->adjustZoom(1);
        // 1.06 cubed is about 1.191, so 119.1 rounds to 119 and 71.46 to 71.
        QCOMPARE(panel->frame().size(), QSizeF(119, 71));
        // The same menu serves both restores below, so its action has to work on the state of the
        // pin when it is triggered, not when the menu was built.
        QScopedPointer<QMenu> menu(panel->view()->makeContextMenu());
        QAction* restore = item(menu.get(), QStringLiteral("Restore original size"));
        restore->trigger();
        QCOMPARE(panel->zoomScale(), 1.0);
        // Around (250, 330) a width of 119 would start at 190.5, which a window placed on whole
        // pixels cannot hold. Going back from the rounded position alone could land a pixel off,
        // so the whole frame is compared and not just its size.
        QCOMPARE(panel->frame(), first);
        QCOMPARE(panel->geometry().size(), QSize(100, 60));

        // Moved meanwhile: the size comes back around where the pin is now.
        for (int step = 0; step < 3; ++step)
            panel->adjustZoom(1);
        // QWidget::move counts y downwards while the frame counts it upwards. Reading the centre
        // back after the move keeps the check independent of that.
        panel->move(panel->pos() + QPoint(40, 20));
        const QPointF centre = panel->frame().center();
        restore->trigger();
        QCOMPARE(panel->frame().size(), QSizeF(100, 60));
        QCOMPARE(panel->frame().center(), centre);
        // The next step starts from 1 again.
        panel->adjustZoom(1);
        QCOMPARE(panel->frame().size(), QSizeF(106, 64));
    }

    void opacityIsCheckedInTheMenu()
    {
        PinnedScreenshotPanel* panel = controller().pin(quarters({120, 80}), QRectF(100, 100, 120, 80));
        // Builds a new menu on each call, so the marks show the current opacity, and collects
        // every checked choice. Comparing the whole list therefore also catches two choices
        // checked at once.
        auto checked = [panel] {
            QScopedPointer<QMenu> menu(panel->view()->makeContextMenu());
            QStringList on;
            for (const int choice : PinnedImageView::opacityChoices) {
                QAction* action = item(menu.get(), QString::number(choice) + QLatin1Char('%'));
                if (action && action->isChecked())
                    on.append(action->text());
            }
            return on;
        };
        QCOMPARE(checked(), QStringList{QStringLiteral("100%")});
        {
            QScopedPointer<QMenu> menu(panel->view()->makeContextMenu());
            item(menu.get(), QStringLiteral("85%"))->trigger();
        }
        // The window keeps its opacity in steps of 1/255: 0.847 still reads as 85.
        QVERIFY(std::abs(panel->windowOpacity() - 0.85) < 0.005);
        QCOMPARE(checked(), QStringList{QStringLiteral("85%")});
        // Setting the opacity without the menu shows that the check mark follows the pin's state
        // and not the last entry chosen.
        panel->view()->setPinOpacity(40);
        QCOMPARE(checked(), QStringList{QStringLiteral("40%")});
    }

    void menuHandsThePinnedImageAndFrameOver()
    {
        const QImage image = quarters({160, 90});
        PinnedScreenshotPanel* panel = controller().pin(image, QRectF(250, 150, 160, 90));
        panel->adjustZoom(1); // the frame handed over is the window's as it is now
        // The zoomed frame measures 170 × 95, from 169.6 and 95.4, so it cannot be confused with
        // the region that was pinned.
        const QRectF frame = panel->frame();
        QScopedPointer<QMenu> menu(panel->view()->makeContextMenu());
        for (const char* title : {"Translate picture text", "Extract text (OCR)", "Recognize QR code",
                                  "Send to AI assistant", "Save as PNG…"})
            item(menu.get(), QString::fromUtf8(title))->trigger();

        QStringList names;
        for (const auto& call : std::as_const(m_actions->calls)) {
            names.append(call.name);
            // The image must come through at its pinned 160 × 90 although the window is larger
            // now.
            QCOMPARE(call.image, image);
        }
        // This comparison also guards the indexing below: with fewer calls it fails and leaves the
        // function before calls[2] is read.
        QCOMPARE(names, (QStringList{QStringLiteral("translate"), QStringLiteral("extract"), QStringLiteral("qr"),
                                     QStringLiteral("ai"), QStringLiteral("save")}));
        QCOMPARE(m_actions->calls[0].frame, frame);
        QCOMPARE(m_actions->calls[1].frame, frame);
        QCOMPARE(m_actions->calls[2].frame, frame);

        // Copying goes to the clipboard as the studio's copy does, the image as pinned.
        item(menu.get(), QStringLiteral("Copy picture"))->trigger();
        // The zoom must not reach the clipboard either, so the comparison is with the original
        // image and not with a drawing of the window.
        QCOMPARE(m_pasteboard->image, image);
        QVERIFY(m_pasteboard->contents().size() >= 1);
    }

    void withoutTheStudioOnlyCopyingIsOffered()
    {
        // Without actions the five entries stay in the menu but are disabled, which is why each is
        // looked up and then asked for its state.
        controller().setActions(nullptr);
        PinnedScreenshotPanel* panel = controller().pin(quarters({60, 60}), QRectF(0, 0, 60, 60));
        QScopedPointer<QMenu> menu(panel->view()->makeContextMenu());
        QVERIFY(item(menu.get(), QStringLiteral("Copy picture"))->isEnabled());
        for (const char* title : {"Translate picture text", "Extract text (OCR)", "Recognize QR code",
                                  "Send to AI assistant", "Save as PNG…"})
            QVERIFY2(!item(menu.get(), QString::fromUtf8(title))->isEnabled(), title);
    }

    void closingRemovesAndDeletes()
    {
        PinnedScreenshotPanel* first = controller().pin(quarters({60, 60}), QRectF(0, 0, 60, 60));
        PinnedScreenshotPanel* second = controller().pin(quarters({60, 60}), QRectF(100, 0, 60, 60));
        PinnedScreenshotPanel* third = controller().pin(quarters({60, 60}), QRectF(200, 0, 60, 60));
        // The panels are deleted during the test, so QPointers watch them: they turn null on
        // deletion, where the raw pointers would dangle.
        QPointer<PinnedScreenshotPanel> byEscape(first);
        QPointer<PinnedScreenshotPanel> byMenu(second);

        // Another key must leave the pin open, which shows that Escape itself closes it and not
        // just any key press.
        QTest::keyClick(first, Qt::Key_A);
        QVERIFY(first->isVisible());
        QTest::keyClick(first, Qt::Key_Escape);
        // The closed panel can still be read here because its deletion waits for the event loop.
        QVERIFY(!first->isVisible());
        {
            QScopedPointer<QMenu> menu(second->view()->makeContextMenu());
            item(menu.get(), QStringLiteral("Close the map (you can also close it by double-clicking it)"))->trigger();
        }
        // The controller drops a closed pin from its list at once, before the object is deleted.
        // The untouched third pin stays.
        QCOMPARE(controller().panels(), QList<PinnedScreenshotPanel*>{third});
        turnEventLoop();
        QVERIFY(byEscape.isNull());
        QVERIFY(byMenu.isNull());

        // Closed by the window manager: gone the same way.
        QPointer<PinnedScreenshotPanel> byWindowManager(third);
        // QWidget::close() sends the same close event that a request from the window manager leads
        // to, so neither the key nor the menu is involved.
        third->close();
        QVERIFY(controller().panels().isEmpty());
        turnEventLoop();
        QVERIFY(byWindowManager.isNull());
    }

    void turnOffAllStickers()
    {
        QList<QPointer<PinnedScreenshotPanel>> pins;
        for (int i = 0; i < 3; ++i)
            pins.append(controller().pin(quarters({60, 60}), QRectF(i * 100, 0, 60, 60)));
        {
            // The entry is triggered on the middle pin, so it has to reach pins created before and
            // after the one that owns the menu.
            QScopedPointer<QMenu> menu(pins[1]->view()->makeContextMenu());
            item(menu.get(), QStringLiteral("Turn off all stickers"))->trigger();
        }
        QVERIFY(controller().panels().isEmpty());
        // The pins are hidden at once but still exist, so they can be dereferenced until the loop
        // is turned below.
        for (const auto& pin : pins)
            QVERIFY(!pin->isVisible());
        turnEventLoop();
        for (const auto& pin : pins)
            QVERIFY(pin.isNull());

        // Closing everything must leave the controller usable: a new pin is the only one in the
        // list.
        PinnedScreenshotPanel* fresh = controller().pin(quarters({60, 60}), QRectF(0, 0, 60, 60));
        QCOMPARE(controller().panels(), QList<PinnedScreenshotPanel*>{fresh});
    }

    void drawsTheImageInsideRoundedCorners()
    {
        PinnedScreenshotPanel* panel = controller().pin(quarters({100, 60}), QRectF(100, 100, 100, 60));
        panel->adjustZoom(1); // scaled with the window
        const QImage shot = panel->view()->grab().toImage();
        // A grab is measured in device pixels, so dividing by the ratio gives the logical size of
        // the zoomed view.
        QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(106, 64));
        // The quarters now meet at (53, 32), so (20, 16) lies in the upper left one and (85, 48)
        // in the lower right one. A drawing flipped either way would show green or blue there.
        QCOMPARE(QColor(shot.pixel(20, 16)), QColor(Qt::red));
        QCOMPARE(QColor(shot.pixel(85, 48)), QColor(Qt::yellow));
        // The edge lines darken the outermost pixels.
        QVERIFY(QColor(shot.pixel(53, 0)).red() < 255);
        // Without a compositor the window is shaped to the rounded outline.
        QVERIFY(!panel->mask().contains(QPoint(0, 0)));
        // This is the last pixel of the 106 × 64 window, the corner opposite (0, 0).
        QVERIFY(!panel->mask().contains(QPoint(105, 63)));
        QVERIFY(panel->mask().contains(QPoint(53, 0)));
        // A point close to the corner but inside the curve keeps the rounding from cutting too
        // deep, as the middle of the top edge keeps the straight side whole.
        QVERIFY(panel->mask().contains(QPoint(6, 6)));
    }
};

QTEST_MAIN(TestPinnedScreenshots)
#include "tst_PinnedScreenshots.moc"
