// The Screen pane against the shared overlay, target monitor and preferences it follows, offscreen:
// its target lines, the layouts at a narrow width, the overlay switch and the stored preference.
// Renders the pane in both appearances to PNG files in $VELTORA_TEST_ARTIFACTS.

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Capsule/TargetMonitor.h"
#include "App/RunSeams.h"
#include "Capture/LastActiveAppTracker.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/KeycapBadge.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Screen/ScreenWorkspacePane.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/UserDefaults.h"

#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

namespace {

// Drives the Screen pane with the real shared overlay, monitor and settings, while the front
// application, privacy access, workbench and clock are fakes. Since the shared objects outlive
// each test, init() resets them around fresh fakes and cleanup() stops the overlay and removes the
// fakes from the seams. A test changes the target through setTarget(), which also ticks the
// monitor, and then lets events run before it reads the pane. The workbench fake counts how often
// it was sent away, which tells a start of the overlay from a stop.
class Workbench final : public WorkbenchPresenter {
public:
    void show(AppState::MainPane) override {}
    void orderOut() override { ++orderedOut; }
    int orderedOut = 0;
};

} // namespace

class TestScreenPane : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeWorkspace> m_workspace;
    std::shared_ptr<Workbench> m_workbench;
    // Delayed actions run only when a test advances this clock, so no test waits for real time.
    std::shared_ptr<ManualUiClock> m_clock;

    // The window carries the application's process id, 4242, so that the two belong together. The
    // explicit tick makes the monitor read the new state at once instead of at its next turn.
    void setTarget(const QString& name, const QString& title)
    {
        Platform::RunningApplication app;
        app.processIdentifier = 4242;
        app.bundleIdentifier = QStringLiteral("org.example.Reader");
        app.localizedName = name;
        m_workspace->setFrontmost(app);
        m_workspace->setWindows({Platform::Workspace::WindowInfo{4242, 0, title, QRectF(0, 0, 800, 600)}});
        TargetMonitor::shared().tick();
    }

    // Gives a new, visible pane that the caller owns. Its widths can be trusted only after events
    // have run, so a caller that resizes it must process events again.
    std::unique_ptr<ScreenWorkspacePane> pane(int width)
    {
        auto pane = std::make_unique<ScreenWorkspacePane>(GlobalOverlayController::shared(), TargetMonitor::shared(),
                                                          AppSettings::shared());
        pane->resize(width, 900);
        pane->show();
        QCoreApplication::processEvents();
        return pane;
    }

private Q_SLOTS:
    void init()
    {
        PreferencesSandbox::reset();
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::Workspace>(m_workspace);
        auto access = std::make_shared<Platform::FakePrivacyAccess>();
        access->accessibilityTrusted = true;
        Platform::Services::install<Platform::PrivacyAccess>(access);
        // Reset after the fakes are in place, so whatever the trackers read from here on comes
        // from this test's workspace.
        LastActiveAppTracker::shared().resetForTesting();
        TargetMonitor::shared().resetForTesting();
        m_workbench = std::make_shared<Workbench>();
        AppState::shared().seams().workbench = m_workbench;
        m_clock = std::make_shared<ManualUiClock>();
        VeltoActions::setClockForTesting(m_clock);
    }

    void cleanup()
    {
        // A failed check leaves its test early, possibly with the overlay running; stopping it
        // here keeps it out of the next test.
        GlobalOverlayController::shared().stop();
        VeltoActions::setClockForTesting(nullptr);
        // Assigning empty seams also drops their reference to this test's workbench.
        AppState::shared().seams() = {};
    }

    void targetLines()
    {
        // With no front application set, the tick gives the pane an empty target.
        TargetMonitor::shared().tick();
        auto p = pane(700);
        QCOMPARE(p->targetLine()->text(), QStringLiteral("Current target: No app selected"));
        QVERIFY(p->windowTitleLine()->isHidden());

        // 64 characters six times make 384, too long for the two lines at either width used here.
        const QString title = QStringLiteral("A quarterly report on the reading habits of very patient people ").repeated(6);
        setTarget(QStringLiteral("Reader"), title);
        QCoreApplication::processEvents();
        QCOMPARE(p->targetLine()->text(), QStringLiteral("Current target: Reader"));
        QVERIFY(p->windowTitleLine()->isVisible());
        const int width = p->windowTitleLine()->width();
        // Makes sure the layout has run; a line count at a width near zero would mean nothing.
        QVERIFY(width > 100);
        QCOMPARE(p->windowTitleLine()->lineCount(width), ScreenWorkspacePane::maxWindowTitleLines);
        QVERIFY(p->windowTitleLine()->text().endsWith(QStringLiteral("…")));
        // Without the one-character ellipsis the rest must be the start of the title, so the cut
        // is at the end and not in the middle.
        QVERIFY(title.startsWith(p->windowTitleLine()->text().chopped(1)));

        // Narrower: still two lines, cut earlier.
        const QString wide = p->windowTitleLine()->text();
        p->resize(420, 900);
        QCoreApplication::processEvents();
        QCOMPARE(p->windowTitleLine()->lineCount(p->windowTitleLine()->width()), ScreenWorkspacePane::maxWindowTitleLines);
        // The text is shortened again from the full title for each width, so fewer characters fit
        // at 420 than at 700.
        QVERIFY(p->windowTitleLine()->text().size() < wide.size());

        // A short title stays whole.
        setTarget(QStringLiteral("Reader"), QStringLiteral("notes.txt"));
        QCoreApplication::processEvents();
        QCOMPARE(p->windowTitleLine()->text(), QStringLiteral("notes.txt"));

        // A window whose application has no name is the target the Documents pane names too.
        setTarget(QString(), QStringLiteral("Minutes.docx - LibreOffice Writer"));
        QCoreApplication::processEvents();
        QCOMPARE(p->targetLine()->text(), QStringLiteral("Current target: Minutes.docx - LibreOffice Writer"));
        // The title has moved into the target line, so its own line is hidden and it is not shown
        // twice.
        QVERIFY(p->windowTitleLine()->isHidden());
        QCOMPARE(TargetMonitor::shared().kind(), TargetMonitor::Kind::document);
    }

    void narrowWidthStacks()
    {
        auto p = pane(1000);
        QVERIFY(!p->ocrButtonsRow()->isStacked());
        QVERIFY(!p->overlaySwitchRow()->isStacked());
        // Equal y means side by side; after stacking, equal x means one under the other.
        QCOMPARE(p->translateButton()->y(), p->extractButton()->y());

        p->resize(340, 900);
        QCoreApplication::processEvents();
        QVERIFY(p->ocrButtonsRow()->isStacked());
        QVERIFY(p->overlaySwitchRow()->isStacked());
        QCOMPARE(p->translateButton()->x(), p->extractButton()->x());
        // QRect::bottom() is y + height − 1, so buttons that touch pass too: one at y 0 and 32
        // high has bottom 31, and the next may start at 32.
        QVERIFY(p->extractButton()->y() >= p->translateButton()->geometry().bottom());
    }

    // Stopping happens at once, in the workbench; starting hands the front back first.
    void overlayButtonFollowsTheOverlay()
    {
        Platform::RunningApplication app;
        app.processIdentifier = 4242;
        app.localizedName = QStringLiteral("Reader");
        m_workspace->setFrontmost(app);
        auto p = pane(800);
        GlobalOverlayController& overlay = GlobalOverlayController::shared();
        QCOMPARE(p->overlayButton()->text(), QStringLiteral("Enable bilingual coverage"));

        p->overlayButton()->click();
        // The click has only sent the workbench away; the start itself still waits on the manual
        // clock.
        QVERIFY(!overlay.isRunning());
        QCOMPARE(m_workbench->orderedOut, 1);
        // Advancing by exactly the delay is enough to start the overlay.
        m_clock->advance(VeltoActions::handBackDelayMs);
        QVERIFY(overlay.isRunning());
        QCOMPARE(p->overlayButton()->text(), QStringLiteral("Stop bilingual coverage"));
        QTRY_COMPARE(p->overlayStatus()->text(), overlay.statusMessage());

        p->overlayButton()->click();
        QVERIFY(!overlay.isRunning());
        // Still 1, so stopping did not send the workbench away a second time.
        QCOMPARE(m_workbench->orderedOut, 1);
        // Nothing delayed is left that could start the overlay again after the stop.
        QCOMPARE(m_clock->pendingCount(), 0);
        QCOMPARE(p->overlayButton()->text(), QStringLiteral("Enable bilingual coverage"));
        QCOMPARE(p->overlayStatus()->text(), QStringLiteral("Global translation is turned off"));
    }

    void smartMergeIsStored()
    {
        {
            // The inner scope destroys this pane before the settings it refers to are reset below.
            auto p = pane(800);
            QVERIFY(p->smartMergeBox()->isChecked());
            p->smartMergeBox()->click();
            QVERIFY(!AppSettings::shared().ocrSmartUnwrap());
            // The comparison with an optional tells a stored false from a key that was never
            // written.
            QCOMPARE(UserDefaults::standard().boolValue(QStringLiteral("velto.ocrSmartUnwrap")), std::optional<bool>(false));
        }
        // Drops the value held in memory, so the next read has to come from the stored
        // preferences.
        AppSettings::resetForTesting();
        QVERIFY(!AppSettings::shared().ocrSmartUnwrap());
        auto p = pane(800);
        QVERIFY(!p->smartMergeBox()->isChecked());
    }

    void keycapsAndRendering()
    {
        setTarget(QStringLiteral("Reader"), QStringLiteral("Annual report.pdf"));
        auto p = pane(760);
        QStringList keys;
        for (KeycapBadge* badge : p->keycaps())
            keys << badge->text();
        // The shipped keys, named as this desktop writes them, whatever the user bound.
        const QStringList shipped{AppSettings::factoryHotkey(QStringLiteral("qx.hotkeyRegion"))->nativeText(),
                                  AppSettings::factoryHotkey(QStringLiteral("qx.hotkeyRegionExtract"))->nativeText()};
        QCOMPARE(keys, shipped);
        // U+2325 is the Option key sign; here the names must be joined with plus signs instead.
        for (const QString& key : keys)
            QVERIFY2(key.contains(QLatin1Char('+')) && !key.contains(QChar(0x2325)), qPrintable(key));

        QList<QColor> cardColors;
        // Light comes first, so cardColors holds the light colour at 0 and the dark one at 1.
        for (const VeltoTheme::Appearance appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
            VeltoTheme::setForcedAppearance(p.get(), appearance);
            QCoreApplication::processEvents();
            const QImage image = p->grab().toImage();
            const bool dark = appearance == VeltoTheme::Appearance::Dark;
            QVERIFY(image.save(TestFiles::artifactPath(QStringLiteral("screen-pane-%1.png").arg(dark ? "dark" : "light"))));
            // A point 30 pixels left of the first keycap and 2 below its top, on the bare card.
            // The pane's coordinates match the image's pixels at scale 1.
            const QPoint inCard = p->keycaps().first()->mapTo(p.get(), QPoint(-30, 2));
            cardColors << QColor::fromRgb(image.pixel(inCard));
        }
        // The card surface follows the appearance.
        QVERIFY(cardColors.at(0).lightness() > cardColors.at(1).lightness() + 60);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestScreenPane test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ScreenPane.moc"
