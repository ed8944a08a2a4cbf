// The floating result panel: its size and place worked out in the y-up space, then the real
// panel on the desktop session's X server beside another application's window.
#include "Platform/Compositor.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Screen/RegionResultView.h"
#include "UI/Web/ContextResultController.h"
#include "Util/Localization.h"
#include "support/DesktopWindows.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

using TestSupport::runTool;

namespace {

// Shown as the view's title, and also the end of the window title, by which xdotool finds the
// panel.
const QString summaryTitle = QStringLiteral("Summary of current content");

// A measure that answers `height` and records the width it was asked for.
struct FixedMeasure {
    double height;
    // Shared, so that a copy of the measure made on the way still writes where the test reads. It
    // stays at -1 if the measure is never called.
    std::shared_ptr<double> askedWidth = std::make_shared<double>(-1);
    double operator()(const QString&, double width) const
    {
        *askedWidth = width;
        return height;
    }
};

// One paragraph without line breaks, so its height comes from wrapping alone.
QString longText()
{
    QStringList sentences;
    for (int i = 1; i <= 60; ++i)
        sentences << QStringLiteral("Sentence %1 of a long result that needs several lines in the panel.").arg(i);
    return sentences.join(QLatin1Char(' '));
}

// Looks through all top-level widgets of the process, so a second panel left open by a later
// show() would turn up here.
QList<QWidget*> visiblePanels()
{
    QList<QWidget*> out;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("contextResultPanel") && widget->isVisible())
            out.append(widget);
    }
    return out;
}

// Asks the X server through xprop, so the answer is what the window manager has set or accepted
// and not what Qt remembers. The text has the form "NAME(TYPE) = value".
QString xProperty(QWidget* window, const char* name)
{
    return QString::fromLatin1(runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                                                 QString::fromLatin1(name)}));
}

// The panel as the X server shows it, for a person to look at.
bool saveScreenshot(QWidget* panel, const QString& name)
{
    QScreen* screen = panel->screen();
    const QRect area = panel->frameGeometry().adjusted(-24, -24, 24, 24);
    // Window 0 is the whole screen, so the 24 pixel margin shows whatever lies around the panel as
    // well.
    const QImage image = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    return !image.isNull() && image.save(TestFiles::artifactPath(name));
}

} // namespace

// The frame tests stand alone. The desktop tests build on each other in the order they are
// declared: the first opens the other application and stores its window, the next shows the shared
// controller's panel, and the last two go on with that same panel.
class TestContextResultPanel : public QObject {
    Q_OBJECT

    QProcess m_other;
    // The X window id as xdotool prints it. It is empty until otherApplicationInFront has run, and
    // later tests compare the active window with it.
    QString m_otherWindow;

private Q_SLOTS:
    void initTestCase()
    {
        // The button title checked later is the English one.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        Platform::Services::install<Platform::Compositor>(std::make_shared<Platform::LinuxCompositor>());
        Platform::Services::install<Platform::Screens>(std::make_shared<Platform::LinuxScreens>());
    }

    void cleanupTestCase()
    {
        // The terminal's command sleeps for ten minutes, so it would still be running when the
        // tests are over.
        if (m_other.state() != QProcess::NotRunning) {
            m_other.kill();
            m_other.waitForFinished(5000);
        }
    }

    // ---- Size and place, y-up

    void frame_data()
    {
        // In y-up space a rectangle's y is its lower edge, so top = y + height. The wrap width is
        // the panel's width less 32, as in 480 - 32 = 448.
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<QPointF>("mouse");
        QTest::addColumn<bool>("atScreenEdge");
        QTest::addColumn<double>("textHeight");
        QTest::addColumn<QRectF>("expected");
        QTest::addColumn<double>("wrapWidth");
        const QRectF laptop(0, 0, 1440, 900);
        // Top-left corner 12 right of and 10 above the pointer: y = 500 + 10 - 180.
        QTest::newRow("one line: minimum height") << laptop << QPointF(100, 500) << false << 19.4
                                                  << QRectF(112, 330, 480, 180) << 448.0;
        // The 185 leaves nearly 125 for everything but the text. With 19.4 of text that makes
        // about 144, which is why the row above stays at 180. The top remains at 510, so y = 510 -
        // 185 = 325.
        QTest::newRow("text just over the minimum") << laptop << QPointF(100, 500) << false << 60.2
                                                    << QRectF(112, 325, 480, 185) << 448.0;
        // The top is at 800 + 10 = 810, and 810 - 520 = 290.
        QTest::newRow("long text: 520 at most") << laptop << QPointF(100, 800) << false << 2000.0
                                                << QRectF(112, 290, 480, 520) << 448.0;
        // The screen's height wins over the 520 limit. The place beside the pointer would be 310 -
        // 400 = -90, so the panel is moved up to 0.
        QTest::newRow("long text, low screen: its height") << QRectF(0, 0, 1440, 400) << QPointF(100, 300) << false
                                                           << 2000.0 << QRectF(112, 0, 480, 400) << 448.0;
        // The width shrinks to 400, and at x = 112 the panel would run off the right side, so it
        // moves to 0. The text is then measured at 400 - 32 = 368.
        QTest::newRow("narrow screen: its width") << QRectF(0, 0, 400, 900) << QPointF(100, 500) << false << 19.4
                                                  << QRectF(0, 330, 400, 180) << 368.0;
        // 1430 + 12 + 480 passes the right edge, so x becomes 1440 - 480 = 960.
        QTest::newRow("pointer near the right edge") << laptop << QPointF(1430, 500) << false << 19.4
                                                     << QRectF(960, 330, 480, 180) << 448.0;
        // 20 + 10 - 180 = -150 is raised to 0.
        QTest::newRow("pointer near the bottom edge") << laptop << QPointF(100, 20) << false << 19.4
                                                      << QRectF(112, 0, 480, 180) << 448.0;
        // The top would be at 905, above the screen's 900, so y is 900 - 180 = 720.
        QTest::newRow("pointer near the top edge") << laptop << QPointF(100, 895) << false << 19.4
                                                   << QRectF(112, 720, 480, 180) << 448.0;
        // 16 from the right and 72 below the top: x = 1440 - 480 - 16 = 944 and y = 900 - 180 - 72
        // = 648.
        QTest::newRow("screen edge") << laptop << QPointF(100, 500) << true << 19.4
                                     << QRectF(944, 648, 480, 180) << 448.0;
        // Same place as the row before: at the screen edge the pointer has no say.
        QTest::newRow("screen edge, pointer elsewhere") << laptop << QPointF(1400, 20) << true << 19.4
                                                        << QRectF(944, 648, 480, 180) << 448.0;
        // The screen's own origin counts: x = 1440 + 1920 - 480 - 16 = 2864, and y = 25 + 1055 -
        // 180 - 72 = 828.
        QTest::newRow("screen edge of a second screen") << QRectF(1440, 25, 1920, 1055) << QPointF(2000, 500) << true
                                                        << 19.4 << QRectF(2864, 828, 480, 180) << 448.0;
        // The margins do not fit, giving x = 300 - 300 - 16 = -16 and y = 200 - 180 - 72 = -52,
        // and both are raised to 0.
        QTest::newRow("screen edge of a tiny screen") << QRectF(0, 0, 300, 200) << QPointF(10, 10) << true << 19.4
                                                      << QRectF(0, 0, 300, 180) << 268.0;
        // An empty screen gives an empty frame, yet the measure is still asked, with a width of 1
        // and not the negative 0 - 32.
        QTest::newRow("no screen") << QRectF() << QPointF(0, 0) << false << 19.4 << QRectF(0, 0, 0, 0) << 1.0;
    }

    void frame()
    {
        QFETCH(QRectF, visible);
        QFETCH(QPointF, mouse);
        QFETCH(bool, atScreenEdge);
        QFETCH(double, textHeight);
        QFETCH(QRectF, expected);
        QFETCH(double, wrapWidth);
        const FixedMeasure measure{textHeight};
        QCOMPARE(ContextResultController::frame(QStringLiteral("text"), visible, mouse, atScreenEdge, measure), expected);
        // Valid only after frame() has run, since that call fills in the width.
        QCOMPARE(*measure.askedWidth, wrapWidth);
    }

    // The text as the panel draws it: one line stays at the minimum, a long text reaches the
    // maximum and scrolls.
    void measuredHeights()
    {
        const QRectF laptop(0, 0, 1440, 900);
        const double oneLine = ContextResultController::measuredTextHeight(QStringLiteral("Short result"), 448);
        // A wide range, because the exact line height depends on the installed font.
        QVERIFY(oneLine > 10 && oneLine < 40);
        QVERIFY(ContextResultController::measuredTextHeight(QStringLiteral("Short result\nSecond line"), 448) > oneLine);
        // Without a measure argument, frame() has to work out the text height itself.
        QCOMPARE(ContextResultController::frame(QStringLiteral("Short result"), laptop, QPointF(100, 500), false).height(), 180.0);
        // An empty result still gets a panel of the minimum height.
        QCOMPARE(ContextResultController::frame(QString(), laptop, QPointF(100, 500), false).height(), 180.0);
        QCOMPARE(ContextResultController::frame(longText(), laptop, QPointF(100, 500), false).height(), 520.0);
        QCOMPARE(ContextResultController::frame(longText(), QRectF(0, 0, 1440, 300), QPointF(100, 100), false).height(),
                 300.0);
    }

    // ---- The panel on the desktop

    void otherApplicationInFront()
    {
        // Running sleep instead of a shell keeps the window open and idle while the tests need it.
        m_other.start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("veltora-context-other"),
                                                QStringLiteral("-e"), QStringLiteral("sleep"), QStringLiteral("600")});
        QVERIFY(m_other.waitForStarted(5000));
        m_otherWindow = TestSupport::windowOfProcess(m_other.processId());
        QVERIFY(!m_otherWindow.isEmpty());
        QVERIFY(TestSupport::activateWindow(m_otherWindow));
    }

    void showsBesideThePointerWithoutTakingTheFocus()
    {
        // Without the other window the focus checks below would have nothing to compare with, so
        // the test stops here.
        QVERIFY(!m_otherWindow.isEmpty());
        runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("300")});
        // The pointer is moved by another process, so the new position may take a moment to
        // arrive. The panel's place is derived from it.
        QTRY_COMPARE(QCursor::pos(), QPoint(200, 300));

        ContextResultController& controller = ContextResultController::shared();
        controller.show(summaryTitle, QStringLiteral("The first result."), false);
        QWidget* panel = controller.panel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // Pinned on purpose: the next show() has to clear the pin, which is checked below.
        controller.view()->setPinned(true);

        controller.show(summaryTitle, QStringLiteral("The second result, shown in the same panel."), false);
        QCOMPARE(controller.panel(), panel);
        // The second result replaces the first in the same widget, and no other panel is left
        // visible.
        QTRY_COMPARE(visiblePanels(), QList<QWidget*>{panel});
        QCOMPARE(panel->windowTitle(), QStringLiteral("Veltora Pro · Summary of current content"));
        RegionResultView* view = controller.view();
        QCOMPARE(view->title(), summaryTitle);
        QCOMPARE(view->lines(), QStringList{QStringLiteral("The second result, shown in the same panel.")});
        QCOMPARE(view->textView()->toPlainText(), QStringLiteral("The second result, shown in the same panel."));
        QCOMPARE(view->icon(), QStringLiteral("doc.text.magnifyingglass"));
        QCOMPARE(view->copyButton()->currentTitle(), QStringLiteral("Copy content"));
        QVERIFY(!view->isPinned());

        // One X window with that title, 12 right of and 10 above the pointer.
        const QByteArray found = runTool(QStringLiteral("xdotool"),
                                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                          QStringLiteral("Summary of current content$")});
        // The search prints one id per matching window, so equality with a single id also rules
        // out a second window. The $ in the pattern ties the match to the end of the title.
        QCOMPARE(found, QByteArray::number(panel->winId()));
        // Screen coordinates run downwards here, so 10 above the pointer is 300 - 10 = 290, and x
        // is 200 + 12 = 212.
        QTRY_COMPARE(panel->geometry(), QRect(212, 290, 480, 180));

        // The application that was active stays so.
        QTest::qWait(300);
        // The wait before this gives the window manager time to move the focus, so a late change
        // is caught too.
        QCOMPARE(runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}), m_otherWindow.toLatin1());
        QVERIFY(QGuiApplication::applicationState() != Qt::ApplicationActive);

        // On every desktop, above other windows, off the task bar. (openbox honours the desktop
        // "all" and keeps no sticky state of its own, so the desktop is what shows it.)
        QTRY_VERIFY2(xProperty(panel, "_NET_WM_DESKTOP").endsWith(QLatin1String("= 4294967295")),
                     qPrintable(xProperty(panel, "_NET_WM_DESKTOP") + QLatin1Char(' ') + xProperty(panel, "_NET_WM_STATE")));
        // Read once, so that the three checks and their messages refer to the same answer.
        const QString states = xProperty(panel, "_NET_WM_STATE");
        QVERIFY2(states.contains(QLatin1String("_NET_WM_STATE_ABOVE")), qPrintable(states));
        QVERIFY2(states.contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")), qPrintable(states));
        QVERIFY2(states.contains(QLatin1String("_NET_WM_STATE_SKIP_PAGER")), qPrintable(states));

        QVERIFY(saveScreenshot(panel, QStringLiteral("context-result-short.png")));
    }

    void longResultScrollsAndCopies()
    {
        ContextResultController& controller = ContextResultController::shared();
        controller.show(summaryTitle, longText(), false);
        QWidget* panel = controller.panel();
        // The panel is already on screen, so this show() has to resize it from 180 to the maximum.
        QTRY_COMPARE(panel->height(), 520);
        // A maximum above 0 means the text is taller than its view and can be scrolled.
        QTRY_VERIFY(controller.view()->textView()->verticalScrollBar()->maximum() > 0);
        // Nothing but the panel's own outline trims the view: the footer stays on show.
        QVERIFY(controller.view()->mask().isEmpty());
        QTest::qWait(200);
        QVERIFY(saveScreenshot(panel, QStringLiteral("context-result-long.png")));

        controller.view()->copyButton()->performCopy();
        // The whole text has to arrive, not just the part scrolled into sight.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), longText());
        // Pressing copy must leave the other application's window active as well.
        QCOMPARE(runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}), m_otherWindow.toLatin1());
    }

    // Closing only hides the panel; the next result brings the same one back.
    void closeHidesAndTheNextShowReusesIt()
    {
        ContextResultController& controller = ContextResultController::shared();
        QWidget* panel = controller.panel();
        controller.view()->closeButton()->click();
        QTRY_VERIFY(!panel->isVisible());
        // The last argument asks for the screen edge. The pointer was last sent to (200, 300), so
        // a place taken from it would show up below.
        controller.show(QStringLiteral("Current content translation"), QStringLiteral("Again."), true);
        QCOMPARE(controller.panel(), panel);
        QTRY_VERIFY(panel->isVisible());
        QCOMPARE(panel->windowTitle(), QStringLiteral("Veltora Pro · Current content translation"));
        // At the screen edge: 16 from the right, 72 below the top of the visible frame.
        const QRect available = panel->screen()->availableGeometry();
        // QRect::right() is the last column inside the rectangle, hence the + 1. On a screen 1440
        // wide starting at 0, x = 1439 + 1 - 480 - 16 = 944, as in the frame table.
        QTRY_COMPARE(panel->geometry(), QRect(available.right() + 1 - 480 - 16, available.top() + 72, 480, 180));
        // 4294967295 is 0xFFFFFFFF, the value for all desktops. A window manager drops this
        // property when a window is withdrawn, so it has to be in place again after hiding and
        // showing.
        QTRY_VERIFY2(xProperty(panel, "_NET_WM_DESKTOP").endsWith(QLatin1String("= 4294967295")),
                     qPrintable(xProperty(panel, "_NET_WM_DESKTOP") + QLatin1Char(' ') + xProperty(panel, "_NET_WM_STATE")));
    }
};

QTEST_MAIN(TestContextResultPanel)
#include "tst_ContextResultPanel.moc"
