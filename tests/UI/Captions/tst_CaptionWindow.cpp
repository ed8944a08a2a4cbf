// The caption window offscreen on two side-by-side screens: where it opens (pointer's screen, saved
// origin, fallbacks), which moves are saved, dragging and click-through, the reset; and what the
// caption bar shows for the controller's lines and settings, rendered to PNG files in
// $VELTORA_TEST_ARTIFACTS.

#include "UI/Captions/CaptionWindow.h"
#include "UI/Captions/CaptionsBarView.h"
#include "UI/Captions/LivePane.h"
#include "UI/DesignSystem/PanelOpacity.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include "CaptionsViewFixture.h"
#include "support/OffscreenScreens.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

using namespace CaptionsViewFixture;
using Screen = Platform::Screens::Screen;
using Row = CaptionsBarView::Row;

// Exercises the caption window at three depths. The placement cases call CaptionPlacement with
// plain rectangles and need no window. The window cases get a controller from make(), show a
// CaptionWindow on faked screens, move or drag it, and read the result back from the window and
// the preferences. The bar cases mostly ask CaptionsBarView::content() what a controller would
// show, with no widget involved. Two coordinate spaces meet here: screens and saved origins count
// y upwards from the bottom, while Qt window positions count y downwards from the top, so expected
// values are often converted.
Q_DECLARE_METATYPE(Controller::AudioSource)

namespace {

// Qt's screens (two of 1280 × 800 side by side, see main()) in the y-up space, each with a
// 30-point panel along its bottom.
QList<Screen> twoScreens()
{
    // In each entry the first rectangle is the whole screen and the second is the part the panel
    // leaves free, from y 30 to y 800. B starts at x 1280, exactly where A ends, so there is no
    // gap between them.
    return {Screen{QStringLiteral("A"), QRectF(0, 0, 1280, 800), QRectF(0, 30, 1280, 770), 1},
            Screen{QStringLiteral("B"), QRectF(1280, 0, 1280, 800), QRectF(1280, 30, 1280, 770), 1}};
}

} // namespace

// The tests share m_engines, m_screens and the standard preferences. init() renews all three, so
// no test depends on what an earlier one left behind.
class TestCaptionWindow : public QObject {
    Q_OBJECT

    std::shared_ptr<Engines> m_engines;
    // Windows are given the address of this member, so it has to outlive them. It does, because
    // the windows belong to the test functions. Tests steer placement by writing its list and
    // pointer before a window is created.
    Platform::FakeScreens m_screens;

    // The same store is passed to controllers that should remember the origin. Tests that pass
    // nullptr instead still look here, to prove that nothing was written behind the controller's
    // back.
    UserDefaults& preferences() { return UserDefaults::standard(); }

    std::shared_ptr<CaptionWindow> shownWindow(Controller& controller)
    {
        // The window is built directly and not through the controller's window factory, so the
        // caller's shared pointer keeps it alive and controller.window() plays no part.
        auto window = std::make_shared<CaptionWindow>(controller, &m_screens);
        window->show();
        // Delivers the events that showing and placing the window leave in the queue. Without
        // this, a later check could run in the middle of the window's own placement, and a move
        // made by the test could be mistaken for part of it.
        QApplication::processEvents();
        return window;
    }

    void storeOrigin(const QVariant& x, const QVariant& y)
    {
        preferences().setValue(Controller::originXKey, x);
        preferences().setValue(Controller::originYKey, y);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each row of a data table, so
    // an origin stored for one row cannot leak into the next.
    void init()
    {
        PreferencesSandbox::reset();
        // The expected labels below are written in English, so the language is fixed and does not
        // depend on the machine running the test.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        m_engines = std::make_shared<Engines>();
        m_screens.list = twoScreens();
        // This point lies on the first screen, which makes QRectF(230, 54, 820, 260) the default
        // frame for the tests that don't move the pointer.
        m_screens.pointer = QPointF(200, 300);
    }

    // ---- Placement

    void defaultFrameFollowsThePointer_data()
    {
        QTest::addColumn<QList<Screen>>("screens");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QRectF>("frame");
        // The frame is centred across the visible area and sits 24 points above its bottom: x =
        // (1280 - 820) / 2 = 230 and y = 30 + 24 = 54. On the second screen x becomes 1280 + 230 =
        // 1510.
        QTest::newRow("first screen") << twoScreens() << QPointF(200, 300) << QRectF(230, 54, 820, 260);
        QTest::newRow("second screen") << twoScreens() << QPointF(1500, 700) << QRectF(1510, 54, 820, 260);
        // The right and top edges belong to the next screen.
        QTest::newRow("on the edge between them") << twoScreens() << QPointF(1280, 10) << QRectF(1510, 54, 820, 260);
        // With the pointer on no screen, the first screen in the list is used.
        QTest::newRow("pointer outside every screen") << twoScreens() << QPointF(-50, -50) << QRectF(230, 54, 820, 260);
        // An empty list still has to give a usable frame. The result matches a visible area 1280
        // wide that starts at 0, 0 with no panel, so y is 24 and not 54.
        QTest::newRow("no screen") << QList<Screen>() << QPointF(10, 10) << QRectF(230, 24, 820, 260);
    }
    void defaultFrameFollowsThePointer()
    {
        QFETCH(QList<Screen>, screens);
        QFETCH(QPointF, pointer);
        QFETCH(QRectF, frame);
        QCOMPARE(CaptionPlacement::defaultFrame(screens, pointer), frame);
    }

    void savedOriginIsUsedOnlyWhenItIsUsable_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QPointF>("origin");
        const QPointF fallback(230, 54);
        // An invalid QVariant leaves its key out of the map altogether, which is how the rows with
        // a missing x or y are made.
        const auto keys = [](const QVariant& x, const QVariant& y) {
            QVariantMap map;
            if (x.isValid())
                map.insert(Controller::originXKey, x);
            if (y.isValid())
                map.insert(Controller::originYKey, y);
            return map;
        };
        QTest::newRow("both numbers") << keys(400.5, 120.25) << QPointF(400.5, 120.25);
        QTest::newRow("on the second screen") << keys(1400, 300) << QPointF(1400, 300);
        // An integer is stored as a different QVariant type from a double, so the check for a
        // number has to accept both.
        QTest::newRow("integers count") << keys(qint64(400), qint64(120)) << QPointF(400, 120);
        QTest::newRow("far outside") << keys(-5000, -5000) << fallback;
        // The window's right edge is one point inside the first screen's visible frame.
        QTest::newRow("one point of overlap") << keys(-819.0, 40.0) << QPointF(-819, 40);
        // The right edge is at -820 + 820 = 0, which only meets the screen's left edge. An overlap
        // of zero width doesn't count, whereas -819 in the row above leaves one point.
        QTest::newRow("touching only") << keys(-820.0, 40.0) << fallback;
        // The frame reaches from y -230 to y 30. It covers the panel's strip on the full screen
        // but only touches the visible area, which starts at 30, so the test has to be made
        // against the visible area.
        QTest::newRow("under the panel only") << keys(100.0, -230.0) << fallback;
        QTest::newRow("x missing") << keys(QVariant(), 100.0) << fallback;
        QTest::newRow("y missing") << keys(100.0, QVariant()) << fallback;
        // Text that looks like a number is refused, not converted. If it were converted, this row
        // would give 400, 120, a valid place on the first screen.
        QTest::newRow("not numbers") << keys(QStringLiteral("400"), QStringLiteral("120")) << fallback;
        QTest::newRow("nothing stored") << QVariantMap() << fallback;
    }
    void savedOriginIsUsedOnlyWhenItIsUsable()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QPointF, origin);
        // Each write is checked, because a value that failed to be stored would make a fallback
        // row pass for the wrong reason.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QVERIFY(preferences().setValue(it.key(), it.value()));
        QCOMPARE(CaptionPlacement::initialFrame(twoScreens(), m_screens.pointer, &preferences()),
                 QRectF(origin, QSizeF(820, 260)));
        // Without a store nothing is read.
        QCOMPARE(CaptionPlacement::initialFrame(twoScreens(), m_screens.pointer, nullptr), QRectF(230, 54, 820, 260));
    }

    // ---- The window

    void opensOnThePointersScreenAndSavesOnlyTheUsersMoves()
    {
        // The pointer has to be set before the window is made, since the opening screen is chosen
        // from it. Afterwards the window is expected on the second screen.
        m_screens.pointer = QPointF(1500, 700);
        const auto controller = make(m_engines, &preferences());
        const auto window = shownWindow(*controller);
        QVERIFY(window->isVisible());
        QCOMPARE(window->frameInScreens(), QRectF(1510, 54, 820, 260));
        // Qt's space: y down from the top of the screens.
        QCOMPARE(window->geometry(), QRect(1510, 800 - 54 - 260, 820, 260));
        QVERIFY(!window->isRepositioningWindow());
        // Our own placement is no move of the user's.
        QVERIFY(!preferences().hasStoredValue(Controller::originXKey));
        QVERIFY(!preferences().hasStoredValue(Controller::originYKey));

        // A plain move() stands in for the user here. It comes while isRepositioningWindow() is
        // false, and that is what separates it from the window's own placement and gets it saved.
        window->move(300, 200);
        QApplication::processEvents();
        QCOMPARE(preferences().doubleValue(Controller::originXKey), 300.0);
        // The saved y is the window's bottom edge in the y-up space: the top is 200 below the top
        // of the screen and the window is 260 high, so 800 - 200 - 260 = 340.
        QCOMPARE(preferences().doubleValue(Controller::originYKey), 800.0 - 200 - 260);

        // A second show only raises: the window stays where the user put it.
        window->show();
        QApplication::processEvents();
        QCOMPARE(window->pos(), QPoint(300, 200));
    }

    void reopensAtTheSavedOrigin()
    {
        // This origin is on the second screen while the pointer is on the first, so the test also
        // shows that a usable saved origin wins over the pointer's screen.
        storeOrigin(1400.0, 300.0);
        const auto controller = make(m_engines, &preferences());
        const auto window = shownWindow(*controller);
        QCOMPARE(window->frameInScreens(), QRectF(1400, 300, 820, 260));
        QCOMPARE(preferences().doubleValue(Controller::originXKey), 1400.0);
    }

    void withoutAStoreNothingIsReadOrWritten()
    {
        // A perfectly usable origin is put in the standard store, but the controller gets no
        // store. The window must open at the default place, not at 1400, 300.
        storeOrigin(1400.0, 300.0);
        const auto controller = make(m_engines, nullptr);
        const auto window = shownWindow(*controller);
        QCOMPARE(window->frameInScreens(), QRectF(230, 54, 820, 260));
        // With the keys gone, any write caused by the move below would show up as a key that
        // exists again.
        preferences().remove(Controller::originXKey);
        preferences().remove(Controller::originYKey);
        window->move(100, 100);
        QApplication::processEvents();
        QVERIFY(!preferences().hasStoredValue(Controller::originXKey));
        QVERIFY(!preferences().hasStoredValue(Controller::originYKey));
    }

    void dragsOnlyWhenDraggable()
    {
        const auto controller = make(m_engines, &preferences());
        const auto window = shownWindow(*controller);
        QVERIFY(window->isClickThrough());
        const QPoint start = window->pos();

        controller->setCaptionDraggable(true);
        QVERIFY(!window->isClickThrough());
        QVERIFY(window->isVisible());
        // Positions are relative to the window. From 400, 200 to 450, 170 is 50 to the right and
        // 30 up, so the window goes from 230, 486 to 280, 456, which is a saved origin of 280, 84
        // in the y-up space.
        QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(400, 200));
        QTest::mouseMove(window.get(), QPoint(450, 170));
        // The window has already moved by now, so this local point lies further along on the
        // screen. The total below is still 50, -30, which shows that the release itself moves
        // nothing.
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(450, 170));
        QApplication::processEvents();
        QCOMPARE(window->pos(), start + QPoint(50, -30));
        const QRectF frame = window->frameInScreens();
        QCOMPARE(preferences().doubleValue(Controller::originXKey), frame.x());
        QCOMPARE(preferences().doubleValue(Controller::originYKey), frame.y());

        controller->setCaptionDraggable(false);
        QVERIFY(window->isClickThrough());
        const QPoint dragged = window->pos();
        // Qt Test hands these events straight to the widget, past whatever the window system does
        // for click-through. This therefore checks that the window itself ignores a drag while
        // dragging is off.
        QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(400, 200));
        QTest::mouseMove(window.get(), QPoint(300, 100));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(300, 100));
        QCOMPARE(window->pos(), dragged);
    }

    void resetRemovesTheKeysAndGoesBackToTheDefault()
    {
        const auto controller = make(m_engines, &preferences());
        // The reset reaches the window through the controller, so the controller has to own it
        // here. The factory is what showWindow() uses to create it.
        controller->setWindowFactory([this](Controller& c) -> std::shared_ptr<Controller::CaptionWindow> {
            return std::make_shared<CaptionWindow>(c, &m_screens);
        });
        controller->showWindow();
        QApplication::processEvents();
        auto* window = dynamic_cast<CaptionWindow*>(controller->window().get());
        QVERIFY(window);
        window->move(700, 100);
        QApplication::processEvents();
        QVERIFY(preferences().hasStoredValue(Controller::originXKey));
        // An unrelated key next to the origin keys, to show that the reset removes just the two it
        // is meant to.
        preferences().setValue(QStringLiteral("velto.captions.fontSize"), QStringLiteral("large"));

        LivePane pane(*controller);
        pane.resetPosition();
        // Directly after the reset the window may still be on its way, with the flag set, or may
        // already have arrived. Both are accepted, and the settled state is checked once the
        // events have been processed.
        QVERIFY(window->isRepositioningWindow() || window->frameInScreens() == QRectF(230, 54, 820, 260));
        QApplication::processEvents();
        QCOMPARE(window->frameInScreens(), QRectF(230, 54, 820, 260));
        QVERIFY(!window->isRepositioningWindow());
        // Going back to the default is itself a move. If it were treated as the user's, the keys
        // just removed would be written again with 230 and 54.
        QVERIFY(!preferences().hasStoredValue(Controller::originXKey));
        QVERIFY(!preferences().hasStoredValue(Controller::originYKey));
        // Nothing else is removed.
        QCOMPARE(preferences().stringValue(QStringLiteral("velto.captions.fontSize")), QStringLiteral("large"));

        // Without a window only the keys go.
        storeOrigin(1.0, 2.0);
        const auto idle = make(m_engines, &preferences());
        LivePane idlePane(*idle);
        idlePane.resetPosition();
        QVERIFY(!preferences().hasStoredValue(Controller::originXKey));
        QVERIFY(!preferences().hasStoredValue(Controller::originYKey));
    }

    void aStopHidesAndReleasesTheWindow()
    {
        const auto controller = make(m_engines, &preferences());
        QPointer<CaptionWindow> made;
        // The deleter postpones destruction to the event loop, so the window object can outlive
        // the controller's last reference for a moment. The QPointer follows the object without
        // owning it and turns null when it is really gone.
        controller->setWindowFactory([&](Controller& c) -> std::shared_ptr<Controller::CaptionWindow> {
            auto window = std::shared_ptr<CaptionWindow>(new CaptionWindow(c, &m_screens),
                                                         [](CaptionWindow* w) { w->deleteLater(); });
            made = window.get();
            return window;
        });
        run(*m_engines, *controller);
        QApplication::processEvents();
        QVERIFY(made && made->isVisible());
        controller->stop(true);
        QVERIFY(!controller->window());
        // Straight after the stop the object may still exist, but it must be hidden already. The
        // waiting check below then gives the event loop time to carry out the deferred deletion.
        QVERIFY(!made || !made->isVisible());
        QTRY_VERIFY(!made);
    }

    // ---- The bar

    void emptyTextDependsOnTheSource_data()
    {
        QTest::addColumn<Controller::AudioSource>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sourceLabel");
        const QString listening = QStringLiteral("Listening to sound, speaking or playing audio will display subtitles in real time...");
        // Qt Test insists that a cell has exactly its column's type, and the explicit
        // AudioSource(...) guarantees that. The microphone row expects no source label.
        QTest::newRow("microphone") << Controller::AudioSource(Controller::AudioSource::microphone) << listening << QString();
        QTest::newRow("both") << Controller::AudioSource(Controller::AudioSource::both) << listening
                              << QStringLiteral("· Microphone + System Audio");
        QTest::newRow("system audio")
            << Controller::AudioSource(Controller::AudioSource::systemAudio)
            << QStringLiteral("Monitoring system sound, subtitles will be displayed in real time after the audio is played...")
            << QStringLiteral("· System audio");
    }
    void emptyTextDependsOnTheSource()
    {
        QFETCH(Controller::AudioSource, source);
        QFETCH(QString, text);
        QFETCH(QString, sourceLabel);
        const auto controller = make(m_engines, nullptr);
        controller->setAudioSource(source);
        const CaptionsBarView::Content content = CaptionsBarView::content(*controller);
        QCOMPARE(content.emptyText, std::optional<QString>(text));
        QVERIFY(content.rows.isEmpty());
        // An absent label and an empty one compare equal here, so the microphone row can use a
        // plain QString() for "no label".
        QCOMPARE(content.sourceLabel.value_or(QString()), sourceLabel);
        QCOMPARE(content.languageLabel, QStringLiteral("English → Chinese (Simplified)"));
        QCOMPARE(content.trailingLabel, QStringLiteral("Veltora Pro real-time subtitles"));
    }

    void showsTheLastTwoLines()
    {
        const auto controller = make(m_engines, nullptr);
        // Each finished sentence becomes a line of its own, so this one text gives three lines, of
        // which the bar drops the oldest.
        hear(*m_engines, *controller, QStringLiteral("First point. Second point. Third point."));
        QCOMPARE(controller->lines().size(), 3);
        CaptionsBarView::Content content = CaptionsBarView::content(*controller);
        QVERIFY(!content.emptyText);
        QCOMPARE(content.rows.size(), 2);
        // The fixture's translation is the source in angle brackets, which makes it easy to tell
        // which text is which: the translation is the large one and the source the small one.
        QCOMPARE(content.rows[0].primary, QStringLiteral("<Second point.>"));
        QCOMPARE(content.rows[0].secondary, QStringLiteral("Second point."));
        // The older of the two lines is dimmed and the newest has full strength. The divider
        // belongs to the lower row, so a single line has neither dimming nor divider.
        QCOMPARE(content.rows[0].opacity, 0.74);
        QVERIFY(!content.rows[0].dividerAbove);
        QCOMPARE(content.rows[1].primary, QStringLiteral("<Third point.>"));
        QCOMPARE(content.rows[1].opacity, 1.0);
        QVERIFY(content.rows[1].dividerAbove);

        const auto single = make(m_engines, nullptr);
        hear(*m_engines, *single, QStringLiteral("Only one."));
        content = CaptionsBarView::content(*single);
        QCOMPARE(content.rows.size(), 1);
        QCOMPARE(content.rows[0].opacity, 1.0);
        QVERIFY(!content.rows[0].dividerAbove);
    }

    void primaryAndSecondaryTexts()
    {
        // Replaces the usual bracketed answer for this sentence. It has to be in place before
        // hear(), which is when the translation is produced.
        m_engines->answers.insert(QStringLiteral("OK."), QStringLiteral("OK."));
        const auto controller = make(m_engines, nullptr);
        // Translated to itself: the source alone, as the status of a translated line is empty.
        hear(*m_engines, *controller, QStringLiteral("OK."));
        Row row = CaptionsBarView::content(*controller).rows.last();
        QCOMPARE(row.primary, QStringLiteral("OK."));
        QCOMPARE(row.secondaryKind, Row::Secondary::none);

        // Still being recognised: the source large, the status small.
        const auto recognising = make(m_engines, nullptr);
        // The false marks the text as not final yet, so the line is shown without a translation.
        hear(*m_engines, *recognising, QStringLiteral("we are still talking"), false);
        row = CaptionsBarView::content(*recognising).rows.last();
        QCOMPARE(row.primary, QStringLiteral("we are still talking"));
        QCOMPARE(row.secondaryKind, Row::Secondary::status);
        QCOMPARE(row.secondary, QStringLiteral("Recognizing, translate the entire sentence after a pause..."));

        // Same language: the header names it once and the line has no status.
        const auto same = make(m_engines, nullptr, QStringLiteral("en"));
        hear(*m_engines, *same, QStringLiteral("Hello there."));
        const CaptionsBarView::Content content = CaptionsBarView::content(*same);
        QCOMPARE(content.languageLabel, QStringLiteral("English · Original subtitles"));
        QCOMPARE(content.rows.last().primary, QStringLiteral("Hello there."));
        QCOMPARE(content.rows.last().secondaryKind, Row::Secondary::none);
    }

    void fontSizesAndOpacity()
    {
        using Size = Controller::CaptionFontSize;
        // The three numbers grow together from small to large; a change to one size has to be made
        // here as well as in the view.
        QCOMPARE(CaptionsBarView::fontSizes(Size::small), (CaptionsBarView::FontSizes{15, 11.5, 11}));
        QCOMPARE(CaptionsBarView::fontSizes(Size::medium), (CaptionsBarView::FontSizes{18, 13, 12}));
        QCOMPARE(CaptionsBarView::fontSizes(Size::large), (CaptionsBarView::FontSizes{22, 15, 14}));
        // The card's opacity is kept between 0.5 and 1, so 0.2 is raised to 0.5 and 3.0 is lowered
        // to 1.
        QCOMPARE(CaptionsBarView::cardOpacity(0.2), 0.5);
        QCOMPARE(CaptionsBarView::cardOpacity(0.8), 0.8);
        QCOMPARE(CaptionsBarView::cardOpacity(1.0), 1.0);
        QCOMPARE(CaptionsBarView::cardOpacity(3.0), 1.0);
        // NaN compares false with everything, so an ordinary clamp would let it through. It is
        // expected to give a fully opaque card.
        QCOMPARE(CaptionsBarView::cardOpacity(std::nan("")), 1.0);

        const auto controller = make(m_engines, nullptr);
        auto opacity = std::make_shared<FixedPanelOpacitySource>(0.2);
        CaptionsBarView bar(*controller, opacity);
        bar.resize(820, 260);
        QCOMPARE(bar.currentOpacity(), 0.5);
        // Both this change and the new opacity below are read back without processing events, so
        // the bar must report them at once.
        controller->setCaptionFontSize(Size::large);
        QCOMPARE(bar.currentContent().fonts, CaptionsBarView::fontSizes(Size::large));
        opacity->setValue(0.9);
        QCOMPARE(bar.currentOpacity(), 0.9);
    }

    void draggableHeader()
    {
        const auto controller = make(m_engines, nullptr);
        controller->setCaptionDraggable(true);
        QCOMPARE(CaptionsBarView::content(*controller).trailingLabel, QStringLiteral("Draggable"));
    }

    // The card grows upwards from the bottom edge, and the window is shaped to it.
    void cardSitsAtTheBottomAndRenders()
    {
        const auto controller = make(m_engines, &preferences());
        const auto window = shownWindow(*controller);
        CaptionsBarView* bar = window->bar();
        const QRectF empty = bar->cardRect();
        // The card keeps 12 points free below it and 24 on either side of the 820 × 260 window, so
        // it ends at y 248 and is 772 wide.
        QCOMPARE(empty.bottom(), 260.0 - 12);
        QCOMPARE(empty.left(), 24.0);
        QCOMPARE(empty.width(), 820.0 - 48);
        // QRect::bottom() names the last row inside the rectangle, one less than y plus height,
        // while QRectF::bottom() above is the edge itself. That is why the same card ends at 247
        // here and at 248 there.
        QCOMPARE(window->mask().boundingRect().bottom(), 260 - 12 - 1);
        window->grab().save(TestFiles::artifactPath(QStringLiteral("caption-bar-empty.png")));

        run(*m_engines, *controller);
        controller->setAudioSource(Controller::AudioSource::systemAudio);
        hear(*m_engines, *controller,
             QStringLiteral("We agreed to move the launch to Friday. Marketing needs the final screenshots by "
                            "Wednesday so that the press kit can go out on time and nobody waits. And the"),
             true);
        const QRectF full = bar->cardRect();
        QCOMPARE(full.bottom(), empty.bottom());
        QVERIFY(full.top() < empty.top());
        // The longer text must still fit in the window, whose size stays fixed: only the card
        // grows, and its top may not pass the window's upper edge.
        QVERIFY(full.top() >= 0);
        QCOMPARE(window->size(), QSize(820, 260));
        const QImage image = window->grab().toImage();
        image.save(TestFiles::artifactPath(QStringLiteral("caption-bar-lines.png")));
        // Dark card, light text somewhere inside it.
        const QColor fill = image.pixelColor(int(full.left()) + 8, int(full.bottom()) - 4);
        QVERIFY2(fill.lightness() < 60, qPrintable(fill.name()));
        bool light = false;
        // Looks for one bright pixel and stops at the first. The top 40 rows of the card are left
        // out, so light pixels up there cannot satisfy the check on their own.
        for (int x = int(full.left()) + 20; x < int(full.right()) - 20 && !light; ++x) {
            for (int y = int(full.top()) + 40; y < int(full.bottom()) - 10 && !light; ++y)
                light = image.pixelColor(x, y).lightness() > 200;
        }
        QVERIFY(light);
        controller->stop(false);
    }
};

int main(int argc, char** argv)
{
    // Declared before the application, so it is destroyed after it and the folder exists for as
    // long as Qt runs.
    QTemporaryDir folder;
    // Qt picks its platform and reads the screens while QApplication is being constructed, so this
    // has to come first. The layout must agree with twoScreens(), or the window positions would
    // not match the expected frames.
    if (!TestSupport::useOffscreenScreens(
            folder, R"({"screens":[{"name":"A","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
                              {"name":"B","x":1280,"y":0,"width":1280,"height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})"))
        return 1;
    QApplication app(argc, argv);
    TestCaptionWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CaptionWindow.moc"
