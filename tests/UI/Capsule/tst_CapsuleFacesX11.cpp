// The capsule's faces in the desktop session (Xvfb 1280 × 800, openbox, no compositor): the real
// pointer over the pill's zones and their cursors, a click beside the pet's figure reaching the
// window beneath the shaped panel, and pictures of both faces in their states, light and dark,
// written to the test artifacts for a person to look at.
#include "CapsuleFixture.h"

#include "Platform/Compositor.h"
#include "Platform/Linux/LinuxInputMonitor.h"
#include "UI/Capsule/AlienPetCompact.h"
#include "UI/Capsule/CapsulePillCompact.h"
#include "UI/Capsule/CapsuleView.h"
#include "UI/Capsule/EdgeDockInteractionView.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "support/DesktopWindows.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

using namespace CapsuleTest;
using TestFiles::artifactPath;

namespace {

// Moves the X server's own pointer, so hover, cursor and window shape are decided by the server
// and not by a made-up Qt event. The position is in root-window pixels, counted from the top left.
bool pointerTo(const QPoint& root)
{
    TestSupport::runServing(QStringLiteral("xdotool"),
                            {QStringLiteral("mousemove"), QString::number(root.x()), QString::number(root.y())});
    return true;
}

// The move and the click are chained in one xdotool call, so the press of button 1 lands where the
// move ended.
bool clickAt(const QPoint& root)
{
    TestSupport::runServing(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(root.x()),
                                                        QString::number(root.y()), QStringLiteral("click"),
                                                        QStringLiteral("1")});
    return true;
}

// A point of the panel given top-down in its own coordinates, on the root window.
QPoint rootPoint(QWidget* panel, const QPointF& local)
{
    // toPoint rounds to the nearest whole pixel. The result depends on where the panel stands now,
    // so take a new point after the panel has moved.
    return panel->mapToGlobal(local.toPoint());
}

// A plain window that counts the presses it gets.
class Beneath : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        // Accepting the event ends its journey here, so one press counts once.
        event->accept();
    }
};

// Lays the images out in one row, aligned at the top. The sheet is as wide as all pixel widths
// plus 12 for each image and a last 12, and as high as the tallest image plus 24. Two images 100
// and 50 wide give 112 + 62 + 12 = 186. An empty list gives a bare 12 × 24 sheet.
QImage sheetOf(const QList<QImage>& images, const QColor& background)
{
    int width = 0;
    int height = 0;
    for (const QImage& image : images) {
        width += image.width() + 12;
        height = std::max(height, image.height());
    }
    QImage sheet(width + 12, height + 24, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(background);
    QPainter p(&sheet);
    int x = 12;
    for (const QImage& image : images) {
        p.drawImage(x, 12, image);
        x += image.width() + 12;
    }
    return sheet;
}

// Renders the face through its own painting, not from the screen, at twice its size for sharper
// pictures. Only DrawChildren is passed, so the window background is left out and the colour of
// the sheet shows behind the face.
QImage faceImage(QWidget* face)
{
    QImage image(face->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels, so it must be cleared before a face that leaves parts
    // unpainted is drawn on it.
    image.fill(Qt::transparent);
    face->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// Each slot builds its own Fixture after init has reset the shared settings and services, so no
// slot may rely on a style, edge or pointer position left by another.
class TestCapsuleFacesX11 : public QObject {
    Q_OBJECT

    std::shared_ptr<CapsuleTest::Screens> m_screens;

    void showCapsule(Fixture& f)
    {
        f.controller.install();
        settle();
        QVERIFY(QTest::qWaitForWindowExposed(f.controller.panel()));
    }

private Q_SLOTS:
    void init()
    {
        m_screens = resetWorld();
        // The real input monitor and compositor go in after resetWorld and before a test builds
        // its Fixture, so the controller runs against the X session.
        Platform::Services::install<Platform::InputMonitor>(std::make_shared<Platform::LinuxInputMonitor>());
        Platform::Services::install<Platform::Compositor>(std::make_shared<Platform::LinuxCompositor>());
        // Parks the pointer in the corner, so a hover left by the previous test does not carry
        // over.
        pointerTo(QPoint(5, 5));
    }

    void pillZonesGiveTheirCursors()
    {
        AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
        Fixture f;
        showCapsule(f);
        VeltoPetPanel* panel = f.controller.panel();
        EdgeDockInteractionView* view = panel->view()->pill()->interactionView();
        QVERIFY(!panel->testAttribute(Qt::WA_TranslucentBackground));
        // Without a compositor the window is the tab's outline.
        QVERIFY(!panel->mask().isEmpty());
        // The tab starts 12 into the panel: x 37 is 25 into the tab and inside the outline, while
        // x 4 lies in the strip before it and must be cut away.
        QVERIFY(panel->mask().contains(QPoint(12 + 25, 80)));
        QVERIFY(!panel->mask().contains(QPoint(4, 80)));

        struct Case {
            QPointF tab;
            EdgeDockZone zone;
            Qt::CursorShape cursor;
        };
        // The points walk down the tab at x 27. Body comes twice, above translate and below
        // expand, which shows that the area under the last button falls back to the drag cursor.
        const QList<Case> cases{{{27, 35}, EdgeDockZone::body, Qt::OpenHandCursor},
                                {{27, 66}, EdgeDockZone::translate, Qt::PointingHandCursor},
                                {{27, 107}, EdgeDockZone::expand, Qt::PointingHandCursor},
                                {{27, 130}, EdgeDockZone::body, Qt::OpenHandCursor}};
        for (const Case& c : cases) {
            // The cases are in tab coordinates, so the 12 is added to get panel coordinates: (27,
            // 35) becomes (39, 35).
            pointerTo(rootPoint(panel, c.tab + QPointF(12, 0)));
            // The move comes back from the X server as a later event, so the zone is polled. The
            // cursor is then compared without waiting, so it has to be set by the time the new
            // zone can be seen.
            QTRY_COMPARE(panel->view()->pill()->hoverZone(), c.zone);
            QCOMPARE(view->cursor().shape(), c.cursor);
        }
        // Mid-screen is far from both dock edges, so the pointer has left the tab.
        pointerTo(QPoint(600, 400));
        QTRY_COMPARE(panel->view()->pill()->hoverZone(), EdgeDockZone::none);
        QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
    }

    void clickBesideThePetReachesTheWindowBeneath()
    {
        Fixture f;
        Beneath beneath;
        // Spans x 300 to 1000 and y 500 to 800. A 260 × 120 pet panel centred 28 above the bottom
        // of the screen covers x 510 to 770 and y 652 to 772, so it lies wholly over this window.
        // Showing this window first lets the capsule open above it.
        beneath.setGeometry(300, 500, 700, 300);
        beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&beneath));
        showCapsule(f);
        VeltoPetPanel* panel = f.controller.panel();
        QVERIFY(beneath.geometry().contains(panel->geometry()));
        // Clicks pass through only once the outline is set, so wait for the mask before the first
        // click.
        QTRY_VERIFY(!panel->mask().isEmpty());

        // Below the bubble and right of the figure: the panel's rectangle, but not its outline.
        clickAt(rootPoint(panel, QPointF(230, 100)));
        QTRY_COMPARE(beneath.presses, 1);
        // The tap count must still be 0: the click may reach one window only, never both.
        QCOMPARE(f.controller.petTapSequence(), 0);

        // On the figure the pet takes the click.
        clickAt(rootPoint(panel, QPointF(48, 66)));
        QTRY_COMPARE(f.controller.petTapSequence(), 1);
        QCOMPARE(beneath.presses, 1);
    }

    // Makes one sheet per face and appearance. Apart from the saving nothing is checked, so a
    // change in looks shows only to a person viewing the files.
    void picturesOfTheFaces()
    {
        Fixture f;
        showCapsule(f);
        VeltoPetPanel* panel = f.controller.panel();
        CapsulePillCompact* pill = panel->view()->pill();
        AlienPetCompact* pet = panel->view()->pet();
        using Phase = QuickActionStatus::Phase;
        for (auto appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
            const QString suffix = appearance == VeltoTheme::Appearance::Light ? QStringLiteral("light") : QStringLiteral("dark");
            VeltoTheme::setForcedAppearance(panel, appearance);
            const QColor background = appearance == VeltoTheme::Appearance::Light ? QColor(214, 220, 230) : QColor(40, 44, 52);

            // Ends up with twelve pictures: four hover points on each of two edges, then drop
            // target, busy, ready and failed.
            QList<QImage> pills;
            for (auto edge : {CapsuleDockEdge::trailing, CapsuleDockEdge::leading}) {
                AppSettings::shared().setCapsuleDockEdge(edge);
                for (const QPointF& at : {QPointF(-10, -10), QPointF(27, 20), QPointF(27, 66), QPointF(27, 107)}) {
                    // The hover is fed straight to the view, so the real pointer plays no part.
                    // (-10, -10) is off the tab; the points at y 66 and 107 are the translate and
                    // expand zones checked above.
                    pill->interactionView()->updateHover(at, QPoint());
                    QTest::qWait(150);
                    pills << faceImage(pill);
                }
                // Clears the hover, so that the pictures after this loop show their state alone.
                // Each later state is likewise undone before the next one is set.
                pill->interactionView()->pointerExited();
            }
            f.controller.setFileDropTargeted(true);
            QTest::qWait(150);
            pills << faceImage(pill);
            f.controller.setFileDropTargeted(false);
            pill->setBusy(true);
            QTest::qWait(150);
            pills << faceImage(pill);
            pill->setBusy(false);
            for (Phase phase : {Phase::ready, Phase::failed}) {
                pill->setPhase(phase);
                QTest::qWait(150);
                pills << faceImage(pill);
            }
            pill->setPhase(Phase::idle);
            QVERIFY(sheetOf(pills, background).save(artifactPath(QStringLiteral("capsule-pill-%1.png").arg(suffix))));

            QList<QImage> pets;
            pets << faceImage(pet);
            pet->setBusy(true);
            QTest::qWait(200);
            pets << faceImage(pet);
            pet->setBusy(false);
            for (Phase phase : {Phase::ready, Phase::failed}) {
                pet->setPhase(phase);
                QTest::qWait(100);
                pets << faceImage(pet);
            }
            pet->setPhase(Phase::idle);
            f.controller.performDeskPose(CapsuleController::deskPoseMs);
            // The pose follows the fixture's clock, so it is moved on by 470 by hand; the real
            // wait after it only lets events and repaints run.
            f.clock->advance(470);
            QTest::qWait(400);
            pets << faceImage(pet);
            // The pose is ended before the speech, so the last picture shows the bubble by itself.
            f.controller.stopDeskPose();
            pet->showSpeech(QStringLiteral("A long line that the bubble cuts after its second line so the dot and "
                                           "the border keep their places"),
                            false);
            QTest::qWait(250);
            pets << faceImage(pet);
            QVERIFY(sheetOf(pets, background).save(artifactPath(QStringLiteral("capsule-pet-%1.png").arg(suffix))));
        }
        // The shaped window as the X server shows it.
        AppSettings::shared().setCapsuleStyle(CapsuleStyle::alien);
        settle();
        QTest::qWait(300);
        // A margin of 20 on each side brings in what surrounds the window, so the cut of the shape
        // can be seen. The panel still has the dark appearance from the last pass of the loop.
        const QRect frame = panel->frameGeometry().adjusted(-20, -20, 20, 20);
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        QVERIFY(screen.save(artifactPath(QStringLiteral("capsule-pet-on-screen.png"))));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestCapsuleFacesX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CapsuleFacesX11.moc"
