// The capsule's faces on their own and inside the capsule panel, on a manual clock: the edge-dock
// outline, the pill's hover, tooltips and states, the pet's timed sequences, its pointer
// surfaces, the desk and bubble drawings, and the pet's pictures.
#include "CapsuleFixture.h"

#include "UI/Capsule/AlienPetArtwork.h"
#include "UI/Capsule/AlienPetCompact.h"
#include "UI/Capsule/CapsulePillCompact.h"
#include "UI/Capsule/CapsuleView.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Capsule/EdgeDockInteractionView.h"
#include "UI/Capsule/EdgeDockTabShape.h"
#include "UI/Capsule/FaceAnimation.h"
#include "UI/Capsule/PetProps.h"
#include "UI/Capsule/PetSurfaces.h"
#include "UI/Capsule/PetVoiceSpeaker.h"
#include "Platform/SpeechSynthesizer.h"

#include "support/TestFiles.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace CapsuleTest;

// Checks the edge outline, the pill and the pet by sending them synthetic events and comparing
// paths, reported states and rendered pixels. Geometry and surface tests build the object alone,
// while most pet tests go through a Fixture, whose controller shows the panel that holds the pet.
// The fake speech service is installed once before the tests, and the shared world is reset ahead
// of each one, since the tests change the shared AppSettings. Timed pet sequences are stepped on
// the fixture's manual clock; fades, the drop prompt and the tween run in real time, so those
// checks poll with QTRY_VERIFY.
Q_DECLARE_METATYPE(CapsuleDockEdge)

namespace {

// Flattens a path into its raw elements, control points included. A move or a line gives one point
// and a cubic gives three (two controls, then the end), so the indices used by the outline tests
// depend on this layout.
QList<QPointF> points(const QPainterPath& path)
{
    QList<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i)
        out << QPointF(path.elementAt(i));
    return out;
}

// The tolerance of 0.001 on each axis absorbs expected values written to three decimals, whose
// rounding is off by at most 0.0005.
bool near(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 1e-3 && std::abs(a.y() - b.y()) < 1e-3;
}

QString describe(const QList<QPointF>& list)
{
    QStringList parts;
    for (const QPointF& p : list)
        parts << QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 3).arg(p.y(), 0, 'f', 3);
    return parts.join(QLatin1Char(' '));
}

// Sends a move with no button held, so it counts as hovering and not as a drag. sendEvent delivers
// it before returning, so a caller can check the result on the next line.
void move(QWidget* widget, const QPointF& local)
{
    QMouseEvent event(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void enter(QWidget* widget, const QPointF& local)
{
    // The three positions are local, scene and global; the local point also serves as the scene
    // position.
    QEnterEvent event(local, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void button(QWidget* widget, QEvent::Type type)
{
    const QPointF at(10, 10);
    // Qt leaves the button being let go out of buttons() on a release, while a press or a
    // double-click press includes it, so the held set depends on the event type.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QImage render(QWidget* widget)
{
    // The image takes the widget's own size, so a widget coordinate is also a pixel coordinate in
    // the result.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out DrawWindowBackground, so pixels the widget doesn't
    // paint stay transparent and the pixel counts see only what was drawn.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Adds up the differences of red, green and blue, each from 0 to 1, so the result runs from 0 for
// equal colours to 3 for black against white. Alpha is ignored, so callers that care about
// coverage check it themselves.
double distance(const QColor& a, const QColor& b)
{
    return std::abs(a.redF() - b.redF()) + std::abs(a.greenF() - b.greenF()) + std::abs(a.blueF() - b.blueF());
}

int countPixels(const QImage& image, const std::function<bool(QRgb)>& matches)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (matches(image.pixel(x, y)))
                ++n;
    return n;
}

// Accepts a band of colours and not one exact value, because smoothed edges blend. The alpha floor
// of 100 drops the faintest edge pixels, whose colour is unreliable.
bool orangeish(QRgb pixel)
{
    const QColor c = QColor::fromRgba(pixel);
    return c.alpha() > 100 && c.red() > 200 && c.green() > 90 && c.green() < 190 && c.blue() < 80;
}

// Counts paint events and draws nothing, so a test can tell how often something asked the widget
// to repaint.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

class TestCapsuleFaces : public QObject {
    Q_OBJECT

    std::shared_ptr<CapsuleTest::Screens> m_screens;

    // The stand-in engine the pet's shared voice reads through.
    std::shared_ptr<Platform::FakeSpeechService> m_speech = std::make_shared<Platform::FakeSpeechService>();

private Q_SLOTS:
    void initTestCase()
    {
        // The service goes in before the first call to PetVoiceSpeaker::shared() here, and the
        // check after it confirms that the speaker has found a synthesizer. The test object keeps
        // its own pointer so it can read what was spoken.
        Platform::Services::install<Platform::SpeechService>(m_speech);
        QVERIFY(PetVoiceSpeaker::shared().synthesizer());
    }

    void init()
    {
        // Runs before each test. The fixed pointer position means no test inherits the place where
        // an earlier one left the pointer.
        m_screens = resetWorld();
        m_screens->pointer = QPointF(5, 890);
    }

    // ---- The edge-dock outline

    void openPathAtPillSize_data()
    {
        QTest::addColumn<CapsuleDockEdge>("edge");
        // QTest requires a streamed value to have exactly its column's type, hence the explicit
        // CapsuleDockEdge around each edge.
        QTest::newRow("trailing") << CapsuleDockEdge(CapsuleDockEdge::trailing);
        QTest::newRow("leading") << CapsuleDockEdge(CapsuleDockEdge::leading);
    }

    void openPathAtPillSize()
    {
        QFETCH(CapsuleDockEdge, edge);
        // fx 18, fy 22, R 22 on 50 × 160; k = 0.55228475 puts the controls 12.150 and 9.850 along.
        const QList<QPointF> trailing{{50, 0},        {50, 12.150},    {41.941, 22},  {32, 22},
                                      {22, 22},       {9.850, 22},     {0, 31.850},   {0, 44},
                                      {0, 116},       {0, 128.150},    {9.850, 138},  {22, 138},
                                      {32, 138},      {41.941, 138},   {50, 147.850}, {50, 160}};
        QList<QPointF> expected;
        for (const QPointF& p : trailing)
            expected << (edge == CapsuleDockEdge::trailing ? p : QPointF(50 - p.x(), p.y()));
        const QList<QPointF> actual = points(edgeDockOpenPath(QRectF(0, 0, 50, 160), edge, 18, 22, 22));
        QCOMPARE(actual.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(near(actual[i], expected[i]), qPrintable(QStringLiteral("point %1: %2").arg(i).arg(describe(actual))));

        // The tab closes along the docked edge; the border stays open there.
        const QPainterPath tab = EdgeDockTabShape{edge, 18, 22, 22}.path(QRectF(0, 0, 50, 160));
        // A closed path ends where it began, at the first point, while the open border ends at the
        // last one. The current position therefore tells the two shapes apart.
        QVERIFY(near(tab.currentPosition(), expected.first()));
        QVERIFY(tab.contains(QPointF(25, 80)));
        const QPainterPath border = EdgeDockBorderPath{edge, 18, 22, 22}.path(QRectF(0, 0, 50, 160));
        QVERIFY(near(border.currentPosition(), expected.last()));
    }

    void openPathClampsOnSmallRectangles_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("fx");
        QTest::addColumn<double>("fy");
        QTest::addColumn<double>("radius");
        // The expected figures fit the smaller of 18 and 0.42 of the width for fx, the smaller of
        // 22 and 0.22 of the height for fy, and 0.45 of the height left between the fillets for
        // the radius. For 20 × 40 that is 8.4, 8.8 and 0.45 × (40 - 17.6) = 10.08.
        QTest::newRow("narrow and short") << QRectF(0, 0, 20, 40) << 8.4 << 8.8 << 10.08;
        QTest::newRow("wide and flat") << QRectF(10, 5, 100, 30) << 18.0 << 6.6 << 7.56;
        QTest::newRow("short") << QRectF(0, 0, 50, 40) << 18.0 << 8.8 << 10.08;
    }

    void openPathClampsOnSmallRectangles()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, fx);
        QFETCH(double, fy);
        QFETCH(double, radius);
        // Asks for the full-size 18, 22 and 22 on each rectangle, so any smaller measure in the
        // result comes from the clamping.
        const QList<QPointF> p = points(edgeDockOpenPath(rect, CapsuleDockEdge::trailing, 18, 22, 22));
        const double x0 = rect.left();
        const double y0 = rect.top();
        // Element 3 ends the top fillet, 4 starts the upper corner and 7 ends it. For the 20 × 40
        // row these are (11.6, 8.8), (10.08, 8.8) and (0, 18.88).
        QVERIFY2(near(p[3], QPointF(x0 + rect.width() - fx, y0 + fy)), qPrintable(describe(p)));
        QVERIFY2(near(p[4], QPointF(x0 + radius, y0 + fy)), qPrintable(describe(p)));
        QVERIFY2(near(p[7], QPointF(x0, y0 + fy + radius)), qPrintable(describe(p)));
        // Well formed: each straight run goes forwards, and the outline stays in its rectangle.
        QVERIFY(p[4].x() <= p[3].x());
        // The side must not run backwards once both corners are in. On the 20 × 40 row it goes
        // from y 18.88 down to 40 - 18.88 = 21.12, which leaves 2.24 of straight edge.
        QVERIFY(p[8].y() >= p[7].y());
        QVERIFY(p[12].x() >= p[11].x());
        const QRectF bounds = edgeDockOpenPath(rect, CapsuleDockEdge::trailing, 18, 22, 22).boundingRect();
        // The slack of a millionth keeps floating-point rounding in the curve bounds from failing
        // an outline that touches its rectangle's edges.
        QVERIFY(rect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(bounds));
    }

    void bubbleInsetPullsBodyAndTailIn()
    {
        const QRectF rect(0, 0, 176, 58);
        const PetSpeechBubbleShape plain;
        const PetSpeechBubbleShape inset = plain.inset(1);
        QCOMPARE(inset.insetAmount, 1.0);
        QCOMPARE(plain.body(rect), QRectF(0, 0, 176, 49));
        QCOMPARE(inset.body(rect), QRectF(1, 1, 174, 47));
        // The body ends at y 49 and the tail starts at 48, so they overlap by one unit and no seam
        // can open between them.
        QCOMPARE(plain.tail(rect), QPolygonF({{18, 48}, {11, 58}, {32, 48}}));
        // The tip moves in by 1, the base stays 1 inside the body's lower edge, x stays put.
        QCOMPARE(inset.tail(rect), QPolygonF({{18, 47}, {11, 57}, {32, 47}}));
        // The outline fills the body, the tail and where the two overlap.
        const QPainterPath path = plain.path(rect);
        // The points test the body, the tail below it and the one-unit overlap, in that order. The
        // third matters because an odd-even fill of two overlapping outlines would leave a hole
        // there.
        for (const QPointF& inside : {QPointF(88, 24), QPointF(15, 53), QPointF(20, 48.5)})
            QVERIFY2(path.contains(inside), qPrintable(describe({inside})));
        // This point lies below the body and to the right of the tail, so it must stay outside
        // even though it is within the full rectangle.
        QVERIFY(!path.contains(QPointF(60, 54)));
    }

    void zeroSizedInteractionViewKeepsItsHitRegion()
    {
        EdgeDockInteractionView view;
        view.resize(50, 160);
        view.updateHitRegionPath();
        const QPainterPath shaped = view.hitRegionPath();
        QVERIFY(!shaped.isEmpty());
        // A size of zero gives no usable outline. The view must keep the last good region and not
        // replace it with an empty one, so the path is compared with the copy taken at 50 × 160.
        view.resize(0, 0);
        view.updateHitRegionPath();
        QCOMPARE(view.hitRegionPath(), shaped);
    }

    // ---- The pill

    void hoverZonesTooltipsAndCursors()
    {
        EdgeDockInteractionView view;
        view.resize(50, 160);
        QList<EdgeDockZone> reported;
        EdgeDockInteractionHandle handle;
        handle.translateTooltip = QStringLiteral("translate tip");
        handle.expandTooltip = QStringLiteral("expand tip");
        handle.bodyTooltip = QStringLiteral("body tip");
        handle.onHoverZone = [&](EdgeDockZone zone) { reported << zone; };
        // sync passes the handle's tooltips and callback on to the view, so it has to come after
        // the fields are filled in and before the first event.
        handle.sync(view);

        enter(&view, QPointF(27, 20));
        QCOMPARE(view.toolTip(), QStringLiteral("body tip"));
        QCOMPARE(view.cursor().shape(), Qt::OpenHandCursor);
        move(&view, QPointF(27, 107));
        QCOMPARE(view.toolTip(), QStringLiteral("expand tip"));
        QCOMPARE(view.cursor().shape(), Qt::PointingHandCursor);
        move(&view, QPointF(27, 66));
        move(&view, QPointF(30, 70)); // still on the button: nothing new is reported
        QCOMPARE(view.toolTip(), QStringLiteral("translate tip"));
        QCOMPARE(view.cursor().shape(), Qt::PointingHandCursor);
        // Straight out of the tab from the button.
        leave(&view);
        // The second leave changes nothing, and the list below expects a single none: a zone is
        // reported only when it differs from the one before.
        leave(&view);
        QCOMPARE(reported, (QList<EdgeDockZone>{EdgeDockZone::body, EdgeDockZone::expand, EdgeDockZone::translate,
                                                EdgeDockZone::none}));
        QCOMPARE(view.toolTip(), QString());
        QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);
    }

    void translateTooltipFallsBack_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("expected");
        // The rows step down the order of preference: the context title wins even when an
        // application name is set, then the application name, then the words "current window".
        QTest::newRow("context title") << "Notes.txt - Mousepad" << "Mousepad"
                                       << "Translate window (Notes.txt - Mousepad) · Support drag-in file translation";
        QTest::newRow("application") << "" << "Mousepad" << "Translate window (Mousepad) · Support drag-in file translation";
        QTest::newRow("neither") << "" << "" << "Translate window (current window) · Support drag-in file translation";
    }

    void translateTooltipFallsBack()
    {
        QFETCH(QString, context);
        QFETCH(QString, app);
        QFETCH(QString, expected);
        Fixture f;
        CapsulePillCompact pill(AppSettings::shared(), f.controller);
        pill.setTranslateTitle(QStringLiteral("Translate window"));
        pill.setContextTitle(context);
        pill.setAppName(app);
        QCOMPARE(pill.translateTooltip(), expected);
        // The same text must also reach the interaction view, since that is the widget that shows
        // the tooltip on hover.
        QCOMPARE(pill.interactionView()->translateTooltip(), expected);
    }

    void pillStatesShowInOpacitySpinnerAndDot()
    {
        Fixture f;
        CapsulePillCompact pill(AppSettings::shared(), f.controller);
        // The appearance is fixed to light so the resolved colours and the grey levels compared
        // below don't depend on the desktop's theme.
        VeltoTheme::setForcedAppearance(&pill, VeltoTheme::Appearance::Light);
        using Phase = QuickActionStatus::Phase;
        QCOMPARE(pill.faceOpacity(), 0.94);
        for (Phase phase : {Phase::idle, Phase::running, Phase::cancelled}) {
            pill.setPhase(phase);
            QVERIFY(!pill.statusDotColor());
        }

        // The dot sits at the mark's lower trailing corner: (41, 80) in the tab.
        const QPoint dot = (pill.tabRect().topLeft() + QPointF(41, 80)).toPoint();
        pill.setPhase(Phase::ready);
        QCOMPARE(*pill.statusDotColor(), VeltoTheme::success().resolve(&pill));
        QVERIFY2(distance(render(&pill).pixelColor(dot), VeltoTheme::success().resolve(&pill)) < 0.25,
                 qPrintable(render(&pill).pixelColor(dot).name()));
        pill.setPhase(Phase::failed);
        QCOMPARE(*pill.statusDotColor(), VeltoTheme::warning().resolve(&pill));
        QVERIFY(distance(render(&pill).pixelColor(dot), VeltoTheme::warning().resolve(&pill)) < 0.25);

        // Busy: the dimmed mark with its spinner, no dot, and full opacity with the pointer away.
        const QImage idle = render(&pill);
        // The phase is still failed here, so the missing dot shows that being busy takes
        // precedence over the phase.
        pill.setBusy(true);
        QVERIFY(pill.showsSpinner());
        QVERIFY(!pill.statusDotColor());
        QCOMPARE(pill.faceOpacity(), 1.0);
        const QImage busy = render(&pill);
        const QPoint markCorner = (pill.tabRect().topLeft() + QPointF(27 - 12, 66 - 12)).toPoint();
        QVERIFY(qGray(busy.pixel(markCorner)) < qGray(idle.pixel(markCorner)));
        // Looks at the same pixel that held the warning colour a moment ago, so the dot has to be
        // gone from the drawing and not just from the reported state.
        QVERIFY(distance(busy.pixelColor(dot), VeltoTheme::warning().resolve(&pill)) > 0.25);

        pill.setBusy(false);
        // The point is in the view's own coordinates and misses both buttons, so the zone is the
        // body. Hovering alone lifts the opacity from 0.94 to 1, as the pill is no longer busy.
        pill.interactionView()->updateHover(QPointF(27, 20), QPoint());
        QCOMPARE(pill.hoverZone(), EdgeDockZone::body);
        QCOMPARE(pill.faceOpacity(), 1.0);
    }

    void dropPromptReplacesTheRows()
    {
        Fixture f;
        CapsulePillCompact pill(AppSettings::shared(), f.controller);
        VeltoTheme::setForcedAppearance(&pill, VeltoTheme::Appearance::Light);
        const QColor accent = VeltoTheme::accent().resolve(&pill);
        const auto accentPixels = [&] {
            // Each call renders the pill again, so polling with QTRY_VERIFY sees the prompt as it
            // fades in. The alpha floor of 200 leaves out half-faded pixels.
            return countPixels(render(&pill), [&](QRgb p) { return distance(QColor::fromRgba(p), accent) < 0.15 && qAlpha(p) > 200; });
        };
        // The resting pill may already hold pixels close to the accent, so the prompt is measured
        // as a gain over this count.
        const int before = accentPixels();
        f.controller.setFileDropTargeted(true);
        QVERIFY(pill.showsDropPrompt());
        QCOMPARE(pill.faceOpacity(), 1.0);
        // The prompt eases in; once in, its symbol, text and border are drawn in the accent.
        QTRY_VERIFY(accentPixels() > before + 40);
        f.controller.setFileDropTargeted(false);
        QVERIFY(!pill.showsDropPrompt());
        QCOMPARE(pill.faceOpacity(), 0.94);
    }

    void dockEdgeSwitchMovesTabFilletsZonesAndShadow()
    {
        Fixture f;
        CapsulePillCompact pill(AppSettings::shared(), f.controller);
        AppSettings::shared().setCapsuleDockEdge(CapsuleDockEdge::trailing);
        // On the trailing side the tab starts 12 in, and that margin moves to the other side when
        // the edge switches. Its outline then starts at x 12 + 50 = 62.
        QCOMPARE(pill.tabRect(), QRectF(12, 0, 50, 160));
        QCOMPARE(pill.interactionView()->geometry(), QRect(12, 0, 50, 160));
        QVERIFY(near(points(pill.tabPath()).first(), QPointF(62, 0))); // the fillets flare into the right edge
        QCOMPARE(pill.contentOffset(), 2.0);
        QCOMPARE(pill.shadowOffset(), QPointF(-2, 1));
        // Zone tests use the view's coordinates, where the button's centre is 25 plus the content
        // offset: 27 on the trailing side, 23 on the leading side. The same point (44, 66)
        // therefore hits the button before the switch and misses it afterwards.
        pill.interactionView()->updateHover(QPointF(44, 66), QPoint());
        QCOMPARE(pill.hoverZone(), EdgeDockZone::translate); // 17 from x 27

        AppSettings::shared().setCapsuleDockEdge(CapsuleDockEdge::leading);
        QCOMPARE(pill.tabRect(), QRectF(0, 0, 50, 160));
        QCOMPARE(pill.interactionView()->geometry(), QRect(0, 0, 50, 160));
        QCOMPARE(pill.interactionView()->dockEdge(), CapsuleDockEdge(CapsuleDockEdge::leading));
        QVERIFY(near(points(pill.tabPath()).first(), QPointF(0, 0)));
        QVERIFY(near(points(pill.interactionView()->hitRegionPath()).first(), QPointF(0, 0)));
        QCOMPARE(pill.contentOffset(), -2.0);
        QCOMPARE(pill.shadowOffset(), QPointF(2, 1));
        pill.interactionView()->updateHover(QPointF(44, 66), QPoint());
        QCOMPARE(pill.hoverZone(), EdgeDockZone::body); // 21 from x 23
        // Now 17 to the left of the new centre, the same distance that counted as a hit on the
        // trailing side.
        pill.interactionView()->updateHover(QPointF(23 - 17, 66), QPoint());
        QCOMPARE(pill.hoverZone(), EdgeDockZone::translate);
    }

    // ---- The pet, inside the panel

    void deskSequenceOnTheClock()
    {
        Fixture f;
        f.controller.show();
        AlienPetCompact* pet = f.controller.panel()->view()->pet();
        QVERIFY(pet->isVisible());
        f.controller.performDeskPose(CapsuleController::deskPoseMs);
        QVERIFY(f.controller.petDeskPose());

        struct Moment {
            qint64 at;
            bool turned;
            bool impact;
        };
        // Samples lie on each change and just before the first one. The first impact spans 470 up
        // to 860 and the second 1240 up to 1630; by 2010 the motion is over, but the pet stays
        // turned until the pose is stopped.
        const QList<Moment> moments{{0, true, false},    {469, true, false}, {470, true, true},  {860, true, false},
                                    {1240, true, true},  {1630, true, false}, {2010, true, false}};
        qint64 now = 0;
        for (const Moment& m : moments) {
            // The clock moves by a difference while the table holds times since the start, so the
            // step from 470 to 860 advances 390.
            f.clock->advance(m.at - now);
            now = m.at;
            QVERIFY2(pet->deskTurned() == m.turned && pet->deskImpact() == m.impact, qPrintable(QString::number(m.at)));
        }
        QVERIFY(!pet->deskMotionRunning());

        // Ended mid-way by the controller: everything eases back and nothing more happens.
        f.controller.stopDeskPose();
        f.controller.performDeskPose(CapsuleController::deskPoseMs);
        f.clock->advance(500);
        QVERIFY(pet->deskImpact());
        f.controller.stopDeskPose();
        QVERIFY(!pet->deskTurned());
        QVERIFY(!pet->deskImpact());
        QVERIFY(!pet->deskMotionRunning());
        // Runs past the second impact at 1240 and the end of the sequence, so a step left queued
        // by the stopped pose would show up here.
        f.clock->advance(2000);
        QVERIFY(!pet->deskImpact());
        QVERIFY(!pet->deskTurned());
    }

    // A value a pose leaves out (the breathing during the desk pose) costs no frames, and its
    // curve runs on, so it shows where it should once the pose ends.
    void tweenRepaintsOnlyWhileItsValueShows()
    {
        PaintCounter face;
        face.resize(40, 40);
        face.show();
        QVERIFY(QTest::qWaitForWindowExposed(&face));
        // Lets the first paints from showing the window finish, so they don't land in the count
        // after it is set to zero.
        QTest::qWait(50);
        bool shown = false;
        auto* tween = new FaceTween(&face, 0);
        tween->setFrameInterval(20);
        tween->setShownWhen([&shown] { return shown; });
        face.paints = 0;
        tween->oscillate(1, 100, FaceEasing::linear);
        // Reaching 0.5 while hidden shows that the curve keeps moving without frames. The 200 ms
        // wait after it would hold about ten frames at the 20 ms interval if hidden values were
        // painted.
        QTRY_VERIFY(tween->value() > 0.5);
        QTest::qWait(200);
        QCOMPARE(face.paints, 0);
        QVERIFY(tween->isRunning());
        shown = true;
        QTRY_VERIFY(face.paints >= 3);
    }

    void blinksEveryThreeToFiveSecondsButNotWhileBusy()
    {
        // The waits come out at the ends of their range: 3.0 s, then 5.2 s, then 3.0 s…
        auto fractions = std::make_shared<std::deque<double>>(std::deque<double>{0, 1, 0, 1});
        Fixture f;
        // The source goes in through ensurePanel before show, because the first wait must already
        // be drawn from it.
        f.controller.ensurePanel()->view()->pet()->setRandomSource([fractions](double lo, double hi) {
            // Once the four fixed fractions are used up, later draws take the middle of their
            // range. Fractions 0 and 1 return lo and hi exactly, which is what makes the waits
            // predictable to the millisecond.
            double fraction = 0.5;
            if (!fractions->empty()) {
                fraction = fractions->front();
                fractions->pop_front();
            }
            return lo + fraction * (hi - lo);
        });
        f.controller.show();
        AlienPetCompact* pet = f.controller.panel()->view()->pet();
        f.clock->advance(2999);
        QVERIFY(!pet->blink());
        f.clock->advance(1);
        QVERIFY(pet->blink());
        // A blink lasts 135 ms and the next wait counts from its end: the eyes close at 3000, open
        // at 3135 and close again at 3135 + 5200 = 8335.
        f.clock->advance(135);
        QVERIFY(!pet->blink());
        f.clock->advance(5199);
        QVERIFY(!pet->blink());
        f.clock->advance(1);
        QVERIFY(pet->blink());
        f.clock->advance(135);

        f.makeBusy();
        QVERIFY(pet->busy());
        for (int i = 0; i < 4; ++i) {
            f.clock->advance(5200);
            QVERIFY(!pet->blink());
        }
    }

    void hoveringStopsTheWalkAndLeavingRecentres()
    {
        Fixture f;
        f.controller.show();
        AlienPetCompact* pet = f.controller.panel()->view()->pet();
        f.controller.setPetWalking(true);
        QVERIFY(pet->walkSwing());
        // A minute passes first, so the last interaction can equal the current time only if the
        // enter itself updated it.
        f.clock->advance(60'000);
        // The surface's top trailing corner is the far end of both axes, which is why the look
        // comes out as (1, 1).
        enter(pet->dragSurface(), QPointF(88, 0));
        QVERIFY(!f.controller.petWalking());
        QVERIFY(!pet->walkSwing());
        QVERIFY(f.controller.petHovered());
        QVERIFY(pet->hovered());
        QCOMPARE(pet->lastInteractionMs(), f.clock->nowMs());
        QCOMPARE(pet->look(), QPointF(1, 1));
        leave(pet->dragSurface());
        QVERIFY(!f.controller.petHovered());
        QVERIFY(!pet->hovered());
        QCOMPARE(pet->look(), QPointF(0, 0));
    }

    void disappearingStopsDeskPoseAndTimedWork()
    {
        Fixture f;
        f.controller.show();
        AlienPetCompact* pet = f.controller.panel()->view()->pet();
        f.controller.performDeskPose(CapsuleController::deskPoseMs);
        f.controller.petWasClicked();
        QVERIFY(pet->speaking());
        QVERIFY(pet->hasPendingBubbleReset());
        QVERIFY(pet->deskMotionRunning());
        QCOMPARE(m_speech->spoken().size(), 1);
        // Drops the events from the spoken line, so the count after the style change holds only
        // what hiding the pet caused: a single stop.
        m_speech->events->clear();

        AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
        QCOMPARE(m_speech->events->size(), 1);
        QCOMPARE(m_speech->events->first().kind, Platform::FakeSpeechService::Event::Stop);
        QVERIFY(!pet->isVisible());
        QVERIFY(!f.controller.petDeskPose());
        QVERIFY(!pet->deskMotionRunning());
        QVERIFY(!pet->hasPendingBubbleReset());
        const QString shown = pet->bubbleText();
        // Two minutes is far longer than any blink wait, so a timer that outlived the hidden pet
        // would change the bubble or close the eyes by then.
        f.clock->advance(120'000);
        QCOMPARE(pet->bubbleText(), shown);
        QVERIFY(!pet->blink());

        // Shown again, it starts afresh.
        AppSettings::shared().setCapsuleStyle(CapsuleStyle::alien);
        QVERIFY(pet->isVisible());
        QCOMPARE(pet->responseIndex(), 0);
        QVERIFY(pet->speaking()); // the greeting
    }

    // ---- Surfaces, props and pictures

    void dragSurfaceReportsTheLook()
    {
        PetDragSurface surface;
        surface.resize(88, 98);
        QList<QPointF> moves;
        QList<bool> hovers;
        QStringList order;
        surface.setOnHover([&](bool hovered) { hovers << hovered; order << QStringLiteral("hover"); });
        surface.setOnMove([&](QPointF look) { moves << look; order << QStringLiteral("move"); });
        // The look is measured from the centre, with x growing to the right and y upwards. On 88 ×
        // 98 the centre is (44, 49), so (88, 0) gives (44 / 44, 49 / 49) = (1, 1) and (0, 98)
        // gives (-1, -1).
        enter(&surface, QPointF(88, 0));
        move(&surface, QPointF(44, 49));
        move(&surface, QPointF(0, 98));
        move(&surface, QPointF(200, -50)); // beyond the edges: held at ±1
        leave(&surface);
        QCOMPARE(hovers, (QList<bool>{true, false}));
        QCOMPARE(moves, (QList<QPointF>{{1, 1}, {0, 0}, {-1, -1}, {1, 1}, {0, 0}}));
        // On leaving, the hover ends before the look returns to the centre. A listener can rely on
        // that order.
        QCOMPARE(order.mid(order.size() - 2), (QStringList{QStringLiteral("hover"), QStringLiteral("move")}));
        // A width of zero would mean dividing by zero, so look returns no value for such a size.
        QVERIFY(!PetDragSurface::look(QPointF(0, 0), QSizeF(0, 98)));
    }

    void bubbleClickOpensOnceAndDoubleClickAtOnce()
    {
        auto clock = std::make_shared<ManualUiClock>();
        PetBubbleClickSurface surface(clock);
        surface.resize(176, 58);
        int opened = 0;
        surface.setOnOpen([&] { ++opened; });
        QVERIFY(PetBubbleClickSurface::singleClickDelayMs() <= 280);

        button(&surface, QEvent::MouseButtonPress);
        button(&surface, QEvent::MouseButtonRelease);
        // A single click has to wait, since a second press may still turn it into a double click.
        // Nothing opens until the delay has passed, and then exactly once.
        QCOMPARE(opened, 0);
        clock->advance(PetBubbleClickSurface::singleClickDelayMs());
        QCOMPARE(opened, 1);
        clock->advance(1000);
        QCOMPARE(opened, 1);

        // Qt's order for a double click: press, release, double-click press, release.
        button(&surface, QEvent::MouseButtonPress);
        button(&surface, QEvent::MouseButtonRelease);
        button(&surface, QEvent::MouseButtonDblClick);
        button(&surface, QEvent::MouseButtonRelease);
        // One more than before: the double click opens at once and cancels the wait begun by its
        // first release. Its last release must not start another wait, which the following second
        // on the clock confirms.
        QCOMPARE(opened, 2);
        clock->advance(1000);
        QCOMPARE(opened, 2);
    }

    void deskSparksShowOnlyOnImpact()
    {
        const auto draw = [](double impact) {
            QImage image(120, 70, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            PetDeskProp::paint(p, QPointF(16, 16), impact);
            return image;
        };
        const QImage rest = draw(0);
        const QImage hit = draw(1);
        // With no impact not one orange pixel may appear, so the sparks are tied to the impact
        // value and aren't part of the desk itself.
        QCOMPARE(countPixels(rest, orangeish), 0);
        QVERIFY(countPixels(hit, orangeish) > 10);
        // The tilt lifts the leading end of the top.
        QVERIFY(qAlpha(rest.pixel(18, 17)) > qAlpha(hit.pixel(18, 17)) || qAlpha(hit.pixel(18, 14)) > qAlpha(rest.pixel(18, 14)));
    }

    void artworkFallsBackToTheSymbol()
    {
        QWidget face;
        const auto draw = [](const AlienPetArtwork& art) {
            QImage image(72, 82, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            art.paint(p, QRectF(0, 0, 72, 82));
            return image;
        };
        const auto drawn = [](const QImage& image) { return countPixels(image, [](QRgb p) { return qAlpha(p) > 0; }); };

        // With neither picture given, the symbol stands in, and turning to the side keeps it: the
        // pixel count must match once the fade is over.
        AlienPetArtwork none(&face, std::nullopt, std::nullopt);
        QVERIFY(none.showsSymbol());
        const int symbol = drawn(draw(none));
        QVERIFY(symbol > 50);
        none.setSideProfile(true);
        QTRY_VERIFY(!none.isFading());
        QCOMPARE(drawn(draw(none)), symbol);

        const std::optional<QImage> front = AlienPetAsset::image();
        QVERIFY2(front, "the front picture is compiled in");
        QVERIFY(AlienPetAsset::sideImage());
        AlienPetArtwork frontOnly(&face, front, std::nullopt);
        QVERIFY(drawn(draw(frontOnly)) > 1000);
        frontOnly.setSideProfile(true);
        QTRY_VERIFY(!frontOnly.isFading());
        // With a front picture but no side one, the side profile draws nothing at all. The symbol
        // doesn't step in for a missing side view.
        QCOMPARE(drawn(draw(frontOnly)), 0);
    }

    void assetLooksInTheWorkingFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Resources")));
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // The picture is saved under Resources inside the temporary folder, since load takes the
        // bare name and the folder and looks for the PNG there.
        QVERIFY(picture.save(dir.filePath(QStringLiteral("Resources/SomePet.png"))));
        const auto loaded = AlienPetAsset::load(QStringLiteral("SomePet"), dir.path());
        QVERIFY(loaded);
        QCOMPARE(loaded->size(), QSize(8, 8));
        QVERIFY(!AlienPetAsset::load(QStringLiteral("NoSuchPet"), dir.path()));
        // The temporary folder holds no AlienPet picture, so this load can succeed only by finding
        // it elsewhere, while an unknown name still gives nothing.
        QVERIFY(AlienPetAsset::load(QStringLiteral("AlienPet"), dir.path()));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included at the end,
// after the full definition.
QTEST_MAIN(TestCapsuleFaces)
#include "tst_CapsuleFaces.moc"
