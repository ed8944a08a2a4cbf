// Where the capsule panel goes on Qt's offscreen screens: A (1440 × 900) is the primary, B
// (1280 × 800) stands to its right with the same bottom, so in the y-up space A is
// (0, 0, 1440, 900) and B (1440, 0, 1280, 800).
#include "CapsuleFixture.h"

#include "UI/Capsule/CapsulePlacement.h"

#include "support/OffscreenScreens.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace CapsuleTest;

namespace {

// Any text but "pill" gives the pet, so a misspelt style in a data row would quietly run as the
// pet. edgeNamed falls back to trailing in the same way.
CapsuleStyle styleNamed(const QString& name)
{
    return name == QLatin1String("pill") ? CapsuleStyle::pill : CapsuleStyle::alien;
}

CapsuleDockEdge edgeNamed(const QString& name)
{
    return name == QLatin1String("leading") ? CapsuleDockEdge::leading : CapsuleDockEdge::trailing;
}

} // namespace

// The expected numbers are worked out by hand in the y-up space, where a frame's origin is its
// lower left corner. They rest on three panel sizes: 260 × 120 for the pet, 62 × 160 for the pill
// and 368 × 330 for the expanded panel. A change to one of these sizes means new numbers in the
// rows.
class TestCapsuleGeometry : public QObject {
    Q_OBJECT

    std::shared_ptr<CapsuleTest::Screens> m_screens;

private Q_SLOTS:
    // The screens object is kept because firstPlace moves its pointer.
    void init() { m_screens = resetWorld(); }

    // Every expected position below is derived from these two frames, so a failure here explains
    // failures in the other tests.
    void screensAreTheConfiguredOnes()
    {
        const auto screens = CapsuleController::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens[0].frame, QRectF(0, 0, 1440, 900));
        QCOMPARE(screens[1].frame, QRectF(1440, 0, 1280, 800));
    }

    void firstPlace_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("edge");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QPointF>("origin");

        // With no saved origin the screen under the pointer is used, so the two pet rows differ
        // only in this point.
        const QPointF onA(100, 100);
        const QPointF onB(1500, 100);
        // No saved origin: the pet centred 28 above the bottom, the pill at the edge, centred.
        QTest::newRow("pet on A") << "alien" << "trailing" << false << "" << onA << QPointF(590, 28);
        QTest::newRow("pet on B") << "alien" << "trailing" << false << "" << onB << QPointF(1950, 28);
        // The pill touches its edge at 1440 - 62 = 1378 and is centred in height: (900 - 160) / 2
        // = 370 on A, (800 - 160) / 2 = 320 on B. Expanded, it is placed like the pet: (1440 -
        // 368) / 2 = 536.
        QTest::newRow("pill on A") << "pill" << "trailing" << false << "" << onA << QPointF(1378, 370);
        QTest::newRow("leading pill on B") << "pill" << "leading" << false << "" << onB << QPointF(1440, 320);
        QTest::newRow("expanded pill") << "pill" << "trailing" << true << "" << onA << QPointF(536, 28);
        // A saved origin on a screen that is gone.
        QTest::newRow("pet, screen gone") << "alien" << "trailing" << false << "{5000, 300}" << onA << QPointF(590, 28);
        // The pet drops the lost origin altogether, but the pill keeps its height: 300 stays, and
        // 850 comes down to 900 - 160 - 12 = 728.
        QTest::newRow("pill, screen gone") << "pill" << "trailing" << false << "{5000, 300}" << onA << QPointF(1378, 300);
        QTest::newRow("pill, screen gone, too high") << "pill" << "trailing" << false << "{5000, 850}" << onA
                                                     << QPointF(1378, 728);
        // A saved origin comes back at least 6 inside; the pill's saved x is never used.
        QTest::newRow("2 from the right edge") << "alien" << "trailing" << false << "{1178, 400}" << onA
                                               << QPointF(1174, 400);
        // The limits follow from the size: 1440 - 260 - 6 = 1174 for the pet's x in the row above,
        // 6 for the bottom here, and 1440 - 368 - 6 = 1066 with 900 - 330 - 6 = 564 for the
        // expanded panel below.
        QTest::newRow("2 above the bottom") << "alien" << "trailing" << false << "{300, 2}" << onA << QPointF(300, 6);
        QTest::newRow("pet on B kept") << "alien" << "trailing" << false << "{2000, 200}" << onA << QPointF(2000, 200);
        QTest::newRow("expanded, clamped") << "alien" << "trailing" << true << "{1100, 600}" << onA
                                           << QPointF(1066, 564);
        // The pointer is on B, yet the pill goes to A's left edge: a saved point that lies on a
        // screen chooses the screen before the pointer does.
        QTest::newRow("pill x ignored") << "pill" << "leading" << false << "{300, 400}" << onB << QPointF(0, 400);
        // Text that is not a point is no origin (not the screen corner).
        QTest::newRow("unreadable") << "alien" << "trailing" << false << "{0, 0" << onA << QPointF(590, 28);
        QTest::newRow("not a point") << "alien" << "trailing" << false << "garbage" << onA << QPointF(590, 28);
    }

    void firstPlace()
    {
        QFETCH(QString, style);
        QFETCH(QString, edge);
        QFETCH(bool, expanded);
        QFETCH(QString, saved);
        QFETCH(QPointF, pointer);
        QFETCH(QPointF, origin);

        AppSettings::shared().setCapsuleStyle(styleNamed(style));
        AppSettings::shared().setCapsuleDockEdge(edgeNamed(edge));
        // An empty column leaves the key unset, which is a different case from stored text that
        // cannot be read.
        if (!saved.isEmpty())
            UserDefaults::standard().setValue(CapsuleController::originKey, saved);
        m_screens->pointer = pointer;
        Fixture f;
        f.state.setCapsuleExpanded(expanded);

        // Settings, saved text, pointer and the expanded flag must all be in place by now, because
        // positionIfNeeded works out the place from them.
        f.controller.ensurePanel();
        f.controller.positionIfNeeded();
        QCOMPARE(f.controller.panelFrame(), QRectF(origin, f.controller.targetSize()));
        // The first placing also writes the origin back, so a lost, clamped or unreadable value is
        // replaced by the place really used.
        QCOMPARE(f.storedOrigin(), CapsulePlacement::originText(origin));
    }

    void resize_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("edge");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<QRectF>("from");
        QTest::addColumn<QRectF>("to");

        // The top edge is 500 + 120 = 620 and stays there, so the taller panel starts at 620 - 330
        // = 290.
        QTest::newRow("pet keeps its top edge") << "alien" << "trailing" << true << QRectF(300, 500, 260, 120)
                                                << QRectF(300, 290, 368, 330);
        // 1100 + 368 = 1468 would pass the screen's right edge at 1440, so the panel's own right
        // edge, 1360, is kept: 1360 - 368 = 992.
        QTest::newRow("pet near the right grows left") << "alien" << "trailing" << true << QRectF(1100, 500, 260, 120)
                                                       << QRectF(992, 290, 368, 330);
        // 148 - 330 would put the bottom at -182, so it is held 4 above the screen's bottom. In
        // the next row the right edge gives 1440 - 368 = 1072, and the same margin of 4 makes it
        // 1068.
        QTest::newRow("pet at the bottom moves up") << "alien" << "trailing" << true << QRectF(590, 28, 260, 120)
                                                    << QRectF(590, 4, 368, 330);
        QTest::newRow("pet at the right edge stays 4 inside") << "alien" << "trailing" << true
                                                              << QRectF(1180, 500, 260, 120)
                                                              << QRectF(1068, 290, 368, 330);
        QTest::newRow("pet collapses under its top edge") << "alien" << "trailing" << false
                                                          << QRectF(300, 290, 368, 330) << QRectF(300, 500, 260, 120);
        // The pill grows about its middle: 370 + 80 = 450, and 450 - 165 = 285. Its x comes from
        // the screen edge: 1440 - 378 = 1062.
        QTest::newRow("pill expands at maxX - 378") << "pill" << "trailing" << true << QRectF(1378, 370, 62, 160)
                                                    << QRectF(1062, 285, 368, 330);
        QTest::newRow("leading pill expands at minX + 10") << "pill" << "leading" << true << QRectF(0, 370, 62, 160)
                                                           << QRectF(10, 285, 368, 330);
        QTest::newRow("pill keeps its centre") << "pill" << "trailing" << false << QRectF(1062, 285, 368, 330)
                                               << QRectF(1378, 370, 62, 160);
        // The middle, 740 + 80 = 820, would give 740 again, which is above the limit of 900 - 160
        // - 12 = 728.
        QTest::newRow("pill kept 12 below the top") << "pill" << "trailing" << false << QRectF(1378, 740, 62, 160)
                                                    << QRectF(1378, 728, 62, 160);
        // The screen is found from the frame before the change: B ends at 2720, so the pill lands
        // at 2720 - 62 = 2658.
        QTest::newRow("pill on B") << "pill" << "trailing" << false << QRectF(1500, 200, 368, 330)
                                   << QRectF(2658, 285, 62, 160);
    }

    void resize()
    {
        QFETCH(QString, style);
        QFETCH(QString, edge);
        QFETCH(bool, expand);
        QFETCH(QRectF, from);
        QFETCH(QRectF, to);

        AppSettings::shared().setCapsuleStyle(styleNamed(style));
        AppSettings::shared().setCapsuleDockEdge(edgeNamed(edge));
        Fixture f;
        f.controller.ensurePanel();
        // Sets the starting frame directly and skips the first placing, so the result depends on
        // this frame and not on a default position.
        f.controller.setPanelFrame(from);
        f.state.setCapsuleExpanded(expand);
        f.controller.syncSize();
        QCOMPARE(f.controller.panelFrame(), to);
        // topLeft is the corner with the smaller y, which in the y-up space is the lower left one,
        // the same corner that is stored.
        QCOMPARE(f.storedOrigin(), CapsulePlacement::originText(to.topLeft()));
    }

    void snap_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QString>("edge");
        QTest::addColumn<QPointF>("to");

        // The pill's middle decides: 689 + 31 = 720 is exactly half of A and goes to trailing, 688
        // + 31 = 719 goes to leading.
        QTest::newRow("exact centre docks trailing") << QPointF(689, 400) << "trailing" << QPointF(1378, 400);
        QTest::newRow("left of the centre docks leading") << QPointF(688, 400) << "leading" << QPointF(0, 400);
        QTest::newRow("kept 12 above the bottom") << QPointF(300, 5) << "leading" << QPointF(0, 12);
        QTest::newRow("kept 12 below the top") << QPointF(1000, 890) << "trailing" << QPointF(1378, 728);
        // Halves are taken per screen: the middle, 1531, is left of B's centre at 2080, so the
        // pill docks at B's left edge and not at A's right one.
        QTest::newRow("on B") << QPointF(1500, 300) << "leading" << QPointF(1440, 300);
    }

    void snap()
    {
        QFETCH(QPointF, from);
        QFETCH(QString, edge);
        QFETCH(QPointF, to);

        AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
        Fixture f;
        f.controller.ensurePanel();
        f.controller.setPanelFrame(QRectF(from, QSizeF(62, 160)));
        f.controller.snapPillToScreenEdge(false);
        QCOMPARE(f.controller.panelFrame().topLeft(), to);
        // Snapping also rewrites the dock edge setting, so later placing and resizing use the edge
        // the pill was dropped at.
        QCOMPARE(AppSettings::shared().capsuleDockEdge(), edgeNamed(edge));
        QCOMPARE(f.storedOrigin(), CapsulePlacement::originText(to));
    }

    // Both frames lie in the left half of A, so a snap would move them to x 0 and set the edge to
    // leading. The frames and the trailing edge must therefore stay as they were, first because
    // the style is the pet, then because the pill is expanded.
    void snapLeavesThePetAndTheExpandedPanelAlone()
    {
        Fixture f;
        f.controller.ensurePanel();
        f.controller.setPanelFrame(QRectF(100, 400, 260, 120));
        f.controller.snapPillToScreenEdge(false);
        QCOMPARE(f.controller.panelFrame(), QRectF(100, 400, 260, 120));

        AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
        f.state.setCapsuleExpanded(true);
        f.controller.setPanelFrame(QRectF(100, 400, 368, 330));
        f.controller.snapPillToScreenEdge(false);
        QCOMPARE(f.controller.panelFrame(), QRectF(100, 400, 368, 330));
        QCOMPARE(AppSettings::shared().capsuleDockEdge(), CapsuleDockEdge::trailing);
    }

    void clampStoresTheOriginEvenInside()
    {
        Fixture f;
        f.controller.ensurePanel();
        f.controller.setPanelFrame(QRectF(500, 500, 260, 120));
        // Plants a wrong stored origin, so the test can tell a fresh write from a value that was
        // there already; the frame itself needs no move.
        UserDefaults::standard().setValue(CapsuleController::originKey, QStringLiteral("{1, 1}"));
        f.controller.clampToVisibleScreen();
        QCOMPARE(f.controller.panelFrame().topLeft(), QPointF(500, 500));
        QCOMPARE(f.storedOrigin(), QStringLiteral("{500, 500}"));

        // Outside on two sides: x rises from -50 to 6, and y falls from 880 to 900 - 120 - 6 =
        // 774.
        f.controller.setPanelFrame(QRectF(-50, 880, 260, 120));
        f.controller.clampToVisibleScreen();
        QCOMPARE(f.controller.panelFrame().topLeft(), QPointF(6, 774));
        QCOMPARE(f.storedOrigin(), QStringLiteral("{6, 774}"));
    }

    void originText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QPointF>("point");

        QTest::newRow("integers") << "{590, 28}" << true << QPointF(590, 28);
        QTest::newRow("fractions") << "{0.1, -2.5}" << true << QPointF(0.1, -2.5);
        QTest::newRow("loose spaces") << "{ 1.5 ,2 }" << true << QPointF(1.5, 2);
        QTest::newRow("no braces") << "590, 28" << false << QPointF();
        QTest::newRow("three numbers") << "{1, 2, 3}" << false << QPointF();
        QTest::newRow("words") << "{a, b}" << false << QPointF();
        // "nan" can be read as a double, so parsing alone would not refuse it; the reader has to
        // check that both numbers are finite.
        QTest::newRow("not finite") << "{nan, 1}" << false << QPointF();
        QTest::newRow("empty") << "" << false << QPointF();
    }

    void originText()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(QPointF, point);

        const auto read = CapsulePlacement::originFromText(text);
        QCOMPARE(read.has_value(), readable);
        // The point column of an unreadable row is only a filler and is never compared.
        if (readable) {
            QCOMPARE(*read, point);
            QCOMPARE(CapsulePlacement::originFromText(CapsulePlacement::originText(point)), read);
        }
    }

    void shortestExactNumbers()
    {
        QCOMPARE(CapsulePlacement::originText(QPointF(590, 28)), QStringLiteral("{590, 28}"));
        QCOMPARE(CapsulePlacement::originText(QPointF(0.1, -2.5)), QStringLiteral("{0.1, -2.5}"));
        // One third has no finite decimal form, and 1e-7 is a number that may be written with an
        // exponent; the reader must take back whatever the writer makes of them.
        const QPointF awkward(1.0 / 3, 1e-7);
        QCOMPARE(*CapsulePlacement::originFromText(CapsulePlacement::originText(awkward)), awkward);
    }
};

int main(int argc, char** argv)
{
    // Declared before the application, so the folder is removed only after the application is
    // gone.
    QTemporaryDir folder;
    // Must run before QApplication, which loads the platform plugin with its screens. This text
    // counts y downwards: B starts at 100 and is 800 high, so it ends at 900 like A and gets y 0
    // in the y-up space.
    if (!TestSupport::useOffscreenScreens(folder, R"({"screens":[{"name":"A","x":0,"y":0,"width":1440,"height":900,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
                              {"name":"B","x":1440,"y":100,"width":1280,"height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})"))
        return 1;
    QApplication app(argc, argv);
    TestCapsuleGeometry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CapsuleGeometry.moc"
