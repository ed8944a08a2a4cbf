// The permission guide offscreen: where the card goes (in the y-up space, with the window list of
// a stand-in workspace and stand-in screens), when it moves once the pane has opened, the card's
// size at its fixed width, and what a drag of the application carries.
#include "App/Permissions.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/Settings/PermissionAppDragView.h"
#include "UI/Settings/PermissionDropCard.h"
#include "UI/Settings/PermissionDropGuide.h"
#include "Util/Localization.h"

#include "SettingsFixture.h"

#include <QMimeData>
#include <QTest>

// Runs the permission guide against fake screens, workspace and privacy services, so that
// placement can be checked to the exact coordinate. The fakes are installed before each test and
// stay reachable through the fixture's pointers, which is how a test makes a settings window
// appear or vanish while the shared guide is working. Calling show() places the card at once, and
// a later turn of the event loop may move it, so tests change the window list between the two and
// then drain. Pure placement and window lookup are tested through static functions, while the card
// and its drag view are also built on their own.
Q_DECLARE_METATYPE(std::optional<QRectF>)

namespace {

using Screen = Platform::Screens::Screen;
const QString settingsId = PermissionDropGuide::settingsBundleIdentifier;
// Any value works as long as it differs from 7, the process id used for the other application's
// window.
constexpr qint64 settingsPid = 4242;

Platform::RunningApplication settingsApp()
{
    Platform::RunningApplication app;
    app.processIdentifier = settingsPid;
    app.bundleIdentifier = settingsId;
    return app;
}

// Bounds are given from the top left with y growing downwards, unlike the y-up rectangles that the
// guide returns.
Platform::Workspace::WindowInfo window(qint64 pid, int layer, QRectF bounds)
{
    Platform::Workspace::WindowInfo info;
    info.processIdentifier = pid;
    info.layer = layer;
    info.bounds = bounds;
    return info;
}

} // namespace

class tst_PermissionDropGuide : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeScreens> m_screens;
    // Shared with the installed services, so changing a fake in the middle of a test changes what
    // the guide sees next.
    std::shared_ptr<Platform::FakeWorkspace> m_workspace;
    std::shared_ptr<Platform::FakePrivacyAccess> m_access;
    // The space in the path matters: it has to become %20 in the dragged URL list.
    const QUrl m_appURL = QUrl::fromLocalFile(QStringLiteral("/opt/Veltora Pro/veltora-pro"));

    // Replaces the whole list, so there is exactly one screen and its top edge is the one window
    // bounds are flipped against. Both rectangles are y-up: with a frame 1080 high and a visible
    // area 1050 high from the same origin, the missing 30 lie at the top.
    void useScreen(QRectF frame, QRectF visible)
    {
        m_screens->list = {Screen{QStringLiteral("one"), frame, visible, 1}};
    }
    // Lets the pane's opening finish (its completion comes two turns of the event loop later).
    static void drain() { QTest::qWait(30); }
    // Widget positions are y-down, so the panel's frame is converted first. In the y-up result,
    // topLeft() is the lower left corner of the card as seen on screen.
    static QPointF panelOrigin() { return PermissionDropGuide::panelFrame(PermissionDropGuide::shared().panel()).topLeft(); }

private Q_SLOTS:
    // Runs before every test function and every data row, giving each its own fakes.
    void init()
    {
        SettingsFixture::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        // Has to exist before useScreen(), which writes through this pointer.
        m_screens = std::make_shared<Platform::FakeScreens>();
        useScreen(QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1050));
        Platform::Services::install<Platform::Screens>(m_screens);
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::Workspace>(m_workspace);
        m_access = std::make_shared<Platform::FakePrivacyAccess>();
        Platform::Services::install<Platform::PrivacyAccess>(m_access);
        // The guide is shared by all tests, so a panel left open by the previous one is closed
        // here.
        PermissionDropGuide::shared().hide();
    }

    void placement_data()
    {
        QTest::addColumn<QSizeF>("size");
        // QtTest stores column values as QVariant, which is why the optional rectangle is declared
        // as a metatype. An empty optional means that no settings window was found.
        QTest::addColumn<std::optional<QRectF>>("near");
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<QPointF>("origin");
        const QRectF wide(1470, -124, 1920, 1050);
        // The card goes 16 left of the window and 16 below it: x is 2050 - 418 - 16 = 1616 and y
        // is 250 - 244 - 16 = -10.
        QTest::newRow("beside and below the window")
            << QSizeF(418, 244) << std::optional<QRectF>(QRectF(2050, 250, 723, 618)) << wide << QPointF(1616, -10);
        QTest::newRow("no window: bottom-right corner")
            << QSizeF(418, 244) << std::optional<QRectF>() << wide << QPointF(1470 + 1920 - 418 - 16, -124 + 16);
        // Unclamped, x would be 1500 - 434 = 1066, left of the screen, so it is raised to 1470 +
        // 16 = 1486.
        QTest::newRow("window at the left edge")
            << QSizeF(418, 244) << std::optional<QRectF>(QRectF(1500, 400, 700, 500)) << wide << QPointF(1486, 140);
        // Here y would be -100 - 260 = -360 and is raised to -124 + 16 = -108.
        QTest::newRow("window at the bottom")
            << QSizeF(418, 244) << std::optional<QRectF>(QRectF(2500, -100, 700, 500)) << wide << QPointF(2066, -108);
        QTest::newRow("window right of the screen: never past the bottom-right spot")
            << QSizeF(418, 244) << std::optional<QRectF>(QRectF(4000, 600, 700, 300)) << wide
            << QPointF(1470 + 1920 - 418 - 16, 340);
        // The right-hand limit, 400 - 418 - 16 = -34, falls below the left-hand limit of 16, so
        // the order of the two clamps decides the result.
        QTest::newRow("narrow screen: the left edge wins")
            << QSizeF(418, 244) << std::optional<QRectF>() << QRectF(0, 0, 400, 700) << QPointF(16, 16);
    }
    void placement()
    {
        QFETCH(QSizeF, size);
        QFETCH(std::optional<QRectF>, near);
        QFETCH(QRectF, visible);
        QFETCH(QPointF, origin);
        const QPointF placed = PermissionDropGuide::origin(size, near, visible);
        QCOMPARE(placed, origin);
        // The card can only clear the window if its width and a margin of 16 on both sides fit to
        // the left of it. For the wide screen that means a left edge beyond 1470 + 418 + 32 =
        // 1920, so the row starting at 1500 skips these checks.
        if (near && near->left() > visible.left() + size.width() + 32 && near->left() < visible.right()) {
            QVERIFY(visible.contains(QRectF(placed, size)));
            QVERIFY(placed.x() + size.width() < near->left());
        }
    }

    void settingsWindowIsTheFirstLargeEnoughOrdinaryWindow()
    {
        QCOMPARE(PermissionDropGuide::settingsWindowFrame(), std::nullopt); // not running
        m_workspace->addRunning(settingsApp());
        // List order counts: each of the first four entries fails a single condition, and the last
        // would qualify too but comes after the match. The expected y is 1080 - 50 - 600 = 430.
        m_workspace->setWindows({
            window(7, 0, QRectF(10, 10, 900, 700)),             // another application
            window(settingsPid, 3, QRectF(10, 10, 900, 700)),   // above ordinary windows
            window(settingsPid, 0, QRectF(10, 10, 319, 700)),   // too narrow
            window(settingsPid, 0, QRectF(10, 10, 900, 199)),   // too low
            window(settingsPid, 0, QRectF(100, 50, 800, 600)),  // the one
            window(settingsPid, 0, QRectF(300, 300, 800, 600)),
        });
        // Top-left bounds become y-up against the first screen's top (1080).
        QCOMPARE(PermissionDropGuide::settingsWindowFrame(), std::optional<QRectF>(QRectF(100, 430, 800, 600)));
        // Without a screen there is no top edge to flip against, so no frame is returned even
        // though the window is still listed.
        m_screens->list.clear();
        QCOMPARE(PermissionDropGuide::settingsWindowFrame(), std::nullopt);
    }

    void showPlacesAndMovesOnceThePaneOpened()
    {
        PermissionDropGuide& guide = PermissionDropGuide::shared();
        guide.show(Permissions::SettingsPane::accessibility, m_appURL);
        VeltoFocusablePanel* panel = guide.panel();
        QVERIFY(panel && panel->isVisible());
        // The card must appear above the settings window without taking the keyboard focus from
        // it.
        QVERIFY(panel->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(panel->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(panel->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(panel->windowTitle(), Permissions::displayName(Permissions::SettingsPane::accessibility));
        QCOMPARE(panel->width(), 418);
        // No settings window yet: the bottom-right corner.
        QCOMPARE(panelOrigin(), QPointF(1920 - 418 - 16, 16));
        QCOMPARE(m_access->openedAddresses.size(), 1);

        // The window appears while the pane opens: the card moves beside it, once.
        m_workspace->addRunning(settingsApp());
        m_workspace->setWindows({window(settingsPid, 0, QRectF(1000, 100, 800, 600))});
        drain();
        // The card's height depends on its content, so the expected spot is computed from the
        // panel's real size. The window's y is 1080 - 100 - 600 = 380.
        QCOMPARE(panelOrigin(), PermissionDropGuide::origin(QSizeF(panel->size()), QRectF(1000, 380, 800, 600),
                                                             QRectF(0, 0, 1920, 1050)));
    }

    void noMoveAfterTheUserMovedClosedOrReplacedIt()
    {
        PermissionDropGuide& guide = PermissionDropGuide::shared();
        m_workspace->addRunning(settingsApp());

        // Moved by the user before the pane opened.
        guide.show(Permissions::SettingsPane::screenRecording, m_appURL);
        VeltoFocusablePanel* panel = guide.panel();
        // Moved before drain(), while the completion is still pending; the window that appears
        // next would otherwise draw the card to it.
        panel->move(panel->pos() + QPoint(-40, -30));
        const QPoint moved = panel->pos();
        m_workspace->setWindows({window(settingsPid, 0, QRectF(1000, 100, 800, 600))});
        drain();
        QCOMPARE(panel->pos(), moved);

        // Closed.
        m_workspace->setWindows({});
        guide.show(Permissions::SettingsPane::screenRecording, m_appURL);
        const QPoint closedAt = panel->pos();
        guide.card()->closeButton()->click();
        QVERIFY(!panel->isVisible());
        m_workspace->setWindows({window(settingsPid, 0, QRectF(1000, 100, 800, 600))});
        drain();
        QCOMPARE(panel->pos(), closedAt);

        // Two shows in a row: only the second's completion looks for the window.
        m_workspace->setWindows({});
        guide.show(Permissions::SettingsPane::accessibility, m_appURL);
        guide.show(Permissions::SettingsPane::screenRecording, m_appURL);
        QCOMPARE(guide.panel(), panel); // one panel, reused
        // Read after both shows, so that lookups made by show() itself are not counted. A
        // completion left over from the first show would raise the count by two.
        const int asked = m_workspace->runningQueries;
        drain();
        QCOMPARE(m_workspace->runningQueries, asked + 1);
    }

    void narrowScreenNarrowsTheCard()
    {
        useScreen(QRectF(0, 0, 400, 800), QRectF(0, 0, 400, 780));
        PermissionDropGuide::shared().show(Permissions::SettingsPane::accessibility, m_appURL);
        // A margin of 16 on each side leaves 368, whereas origin() by itself never shrinks the
        // card.
        QCOMPARE(PermissionDropGuide::shared().panel()->width(), 400 - 32);
        QCOMPARE(panelOrigin(), QPointF(16, 16));
    }

    void cardKeepsItsWidth()
    {
        for (const auto pane : {Permissions::SettingsPane::accessibility, Permissions::SettingsPane::screenRecording}) {
            PermissionDropCard card(pane, m_appURL, std::nullopt, [] {});
            // The width is fixed and only the height follows the text, hence a range for the
            // height instead of one value.
            const QSize size = card.fittingSize(418);
            QCOMPARE(size.width(), 418);
            QVERIFY2(size.height() >= 160 && size.height() <= 300, qPrintable(QString::number(size.height())));
            card.setFixedSize(size);
            card.show();
            // The sizes compared next are only meaningful once the layout has run.
            SettingsFixture::settle();
            // The drag surface covers the whole tile.
            QCOMPARE(card.dragView()->size(), card.dragView()->parentWidget()->size());
            QVERIFY(SettingsFixture::renderBoth(&card, QStringLiteral("permission-card-") + Permissions::rawValue(pane)));
        }
        QCOMPARE(PermissionDropCard::titleFor(Permissions::SettingsPane::screenRecording),
                 QStringLiteral("Screen & system audio recording"));
        QCOMPARE(PermissionDropCard::titleFor(Permissions::SettingsPane::microphone), QStringLiteral("Microphone"));
    }

    void dragCarriesTheFileURLOnce()
    {
        PermissionAppDragView view(m_appURL);
        QImage icon(40, 40, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        // The image is centred on the given point: 30 - 20 = 10 and 25 - 20 = 5.
        const PermissionAppDragView::DraggingItem item = view.draggingItem(QPointF(30, 25), icon);
        QCOMPARE(item.data->urls(), QList<QUrl>{m_appURL});
        // The raw bytes are checked as well, since a uri-list holds encoded URLs, each ended by CR
        // LF.
        QCOMPARE(item.data->data(QStringLiteral("text/uri-list")), m_appURL.toEncoded() + "\r\n");
        QVERIFY(!PermissionAppDragView::filenameListType());
        QCOMPARE(item.frame, QRectF(10, 5, 40, 40));
        QCOMPARE(item.image, icon);
        // Without an icon the application's own stands in.
        QVERIFY(!view.draggingItem(QPointF(), std::nullopt).image.isNull());
    }
};

QTEST_MAIN(tst_PermissionDropGuide)
#include "tst_PermissionDropGuide.moc"
