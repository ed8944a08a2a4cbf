// The tray popover on a real X server with openbox and trayer as the tray host: a click on the
// tray icon opens it under the icon, sized by its view, and "Open full workbench…" leaves the
// workbench window active with the popover gone. Screenshots of the screen with the popover open,
// light and dark, land in the test artifacts as popover-x11-light.png and popover-x11-dark.png.

#include "App/AppDelegate.h"
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/RunSeams.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Shell/TrayIconController.h"
#include "UI/Shell/TrayPopoverView.h"
#include "UI/Workbench/MainWindowController.h"

#include "QuietDelegateServices.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A real click of the pointer at a point of the screen.
bool clickAt(const QPoint& point)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                                           QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1")});
}

// The tray host's window on the screen, from the X server.
QRect trayHostGeometry()
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("trayer")});
    search.waitForFinished(10000);
    QRect widest;
    for (const QString& id : QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QProcess geometry;
        geometry.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        geometry.waitForFinished(10000);
        const QString shell = QString::fromUtf8(geometry.readAllStandardOutput());
        auto value = [&](const char* key) {
            const auto match = QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(key))).match(shell);
            return match.hasMatch() ? match.captured(1).toInt() : 0;
        };
        const QRect rect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
        if (rect.width() > widest.width())
            widest = rect;
    }
    return widest;
}


} // namespace

class tst_PopoverX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        PreferencesSandbox::reset();
        AppSettings::shared().setHasCompletedOnboarding(true);
        auto workspace = std::make_shared<Platform::LinuxWorkspace>();
        QVERIFY(workspace->isAvailable());
        Platform::Services::install<Platform::Workspace>(workspace);
        Platform::Services::install<Platform::Screens>(std::make_shared<Platform::LinuxScreens>());
    }

    void clickOpensThePopoverAndTheWorkbenchEntryLeavesTheWorkbenchActive()
    {
        AppDelegate delegate(quietDelegateServices());
        delegate.applicationDidFinishLaunching();
        AppState::shared().setMainPane(AppState::MainPane::websites);
        // Launching shows the workbench; start from it hidden, as after closing it.
        MainWindowController& workbench = MainWindowController::shared();
        workbench.hide();
        QVERIFY(QTest::qWaitFor([&] { return !workbench.window() || !workbench.window()->isVisible(); }, 5000));

        TrayIconController* item = delegate.statusItem();
        QVERIFY(item);
        QVERIFY2(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000), "no tray host runs");
        // The tray host embeds the icon a moment after it shows; it holds only our icon.
        QVERIFY(QTest::qWaitFor([item] { return !item->trayIcon()->geometry().isEmpty(); }, 10000));
        const QRect icon = trayHostGeometry();
        QVERIFY2(!icon.isEmpty(), "no tray host window");

        QSignalSpy shown(item, &TrayIconController::popoverShownChanged);
        QVERIFY(clickAt(icon.center()));
        const bool opened = QTest::qWaitFor([item] { return item->isPopoverShown(); }, 10000);
        QVERIFY2(opened, qPrintable(QStringLiteral("icon at %1,%2 %3x%4; popover changes %5")
                                        .arg(icon.x()).arg(icon.y()).arg(icon.width()).arg(icon.height()).arg(shown.count())));
        QWidget* popover = item->popover();
        QVERIFY(QTest::qWaitForWindowExposed(popover));
        auto* view = popover->findChild<TrayPopoverView*>();
        QVERIFY(view);
        QCOMPARE(popover->width(), TrayPopoverView::viewWidth);
        // Under the icon, on the screen.
        QVERIFY(popover->geometry().top() >= icon.bottom());
        QVERIFY(std::abs(popover->geometry().center().x() - icon.center().x()) <= popover->width() / 2 + 1);
        QVERIFY(popover->screen()->availableGeometry().contains(popover->frameGeometry()));

        for (const VeltoTheme::Appearance appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
            VeltoTheme::setForcedAppearance(popover, appearance);
            QTest::qWait(300);
            const QString shot = TestFiles::artifactPath(QStringLiteral("popover-x11-%1.png")
                                                             .arg(appearance == VeltoTheme::Appearance::Dark ? "dark" : "light"));
            QVERIFY(run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}));
            // What the screen shows inside the popover is its content in that appearance.
            const QImage screen(shot);
            QVERIFY(!screen.isNull());
            const QRect inside = popover->geometry().adjusted(20, 0, -20, -6);
            const QColor bottom = screen.pixelColor(inside.center().x(), inside.bottom());
            QCOMPARE(bottom.lightness() < 128, appearance == VeltoTheme::Appearance::Dark);
        }
        VeltoTheme::setForcedAppearance(popover, std::nullopt);
        QVERIFY(popover->isVisible());

        QAbstractButton* openWorkbench = view->footerRows().first().button;
        QVERIFY(clickAt(openWorkbench->mapToGlobal(openWorkbench->rect().center())));
        QVERIFY(QTest::qWaitFor([item] { return !item->isPopoverShown(); }, 10000));
        QVERIFY(!item->hasDismissMonitors());
        QVERIFY(workbench.window());
        QVERIFY(QTest::qWaitForWindowActive(workbench.window(), 10000));
        QVERIFY(QTest::qWaitFor([&] { return workbench.isInFront(); }, 5000));
        // The pane it had.
        QCOMPARE(AppState::shared().mainPane(), AppState::MainPane(AppState::MainPane::websites));
        workbench.hide();
    }
};

QTEST_MAIN(tst_PopoverX11)
#include "tst_PopoverX11.moc"
