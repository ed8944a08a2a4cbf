// The capsule in the desktop session (Xvfb 1280 × 800, openbox), handled with real X input
// through xdotool as the user would: clicks, double clicks and drags of the pet, drags of the
// pill along the edge and across the screen, a click in another application, and what the X
// server and the window manager know of the panel.
#include "CapsuleFixture.h"

#include "Platform/Compositor.h"
#include "Platform/Linux/LinuxInputMonitor.h"
#include "UI/Capsule/CapsulePlacement.h"
#include "support/DesktopWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace CapsuleTest;

namespace {

// Runs xdotool to its end while this process keeps handling its events.
bool xdotool(const QStringList& args, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForStarted(5000))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 15000)
        QTest::qWait(10);
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString num(double value)
{
    return QString::number(qRound(value));
}

// Presses the left button at `root`, moves the pointer through `path` (root coordinates) and
// releases it there.
bool dragThrough(const QPoint& root, const QList<QPoint>& path)
{
    QStringList args{QStringLiteral("mousemove"), num(root.x()), num(root.y()), QStringLiteral("sleep"),
                     QStringLiteral("0.1"), QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                     QStringLiteral("0.1")};
    for (const QPoint& point : path)
        args << QStringLiteral("mousemove") << num(point.x()) << num(point.y()) << QStringLiteral("sleep")
             << QStringLiteral("0.15");
    args << QStringLiteral("mouseup") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.1");
    return xdotool(args);
}

// The panel's geometry on the root window as xwininfo reports it.
QRect serverGeometry(QWidget* window)
{
    QProcess process;
    process.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window->winId())});
    process.waitForFinished(5000);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const auto field = [&](const char* name) {
        const auto match = QRegularExpression(QLatin1String(name) + QStringLiteral(":\\s*(-?\\d+)")).match(out);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

QRect modelGeometry(const CapsuleController& controller)
{
    return ScreenGeometry::fromYUp(controller.panelFrame(), ScreenGeometry::primaryGeometry()).toRect();
}

// A point of the panel given in its window coordinates (y up), on the root window.
QPoint rootPoint(QWidget* panel, const QPointF& windowPoint)
{
    return panel->mapToGlobal(QPoint(qRound(windowPoint.x()), panel->height() - qRound(windowPoint.y())));
}

} // namespace

class TestCapsuleX11 : public QObject {
    Q_OBJECT

    std::shared_ptr<CapsuleTest::Screens> m_screens;

    void showCapsule(Fixture& f)
    {
        f.controller.install();
        settle();
        QVERIFY(QTest::qWaitForWindowExposed(f.controller.panel()));
        QTRY_COMPARE(serverGeometry(f.controller.panel()), modelGeometry(f.controller));
    }

private Q_SLOTS:
    void init()
    {
        m_screens = resetWorld();
        Platform::Services::install<Platform::InputMonitor>(std::make_shared<Platform::LinuxInputMonitor>());
        Platform::Services::install<Platform::Compositor>(std::make_shared<Platform::LinuxCompositor>());
        xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")});
    }

    void petClickAndDrags()
    {
        Fixture f;
        showCapsule(f);
        VeltoPetPanel* panel = f.controller.panel();
        QCOMPARE(f.controller.panelFrame(), QRectF(510, 28, 260, 120));
        const QPoint pet = rootPoint(panel, QPointF(48, 54));

        // 2 px is a click.
        QVERIFY(dragThrough(pet, {pet + QPoint(2, 0)}));
        QTRY_COMPARE(f.controller.petTapSequence(), 1);
        QCOMPARE(f.controller.panelFrame().topLeft(), QPointF(510, 28));

        // 3 px is a drag.
        QVERIFY(dragThrough(pet, {pet + QPoint(3, 0)}));
        QTRY_COMPARE(f.controller.panelFrame().topLeft(), QPointF(513, 28));
        QCOMPARE(f.controller.petTapSequence(), 1);
        QCOMPARE(f.storedOrigin(), QStringLiteral("{513, 28}"));

        // Dragged against the bottom-left corner, it ends 6 inside, its origin stored.
        const QPoint moved = rootPoint(panel, QPointF(48, 54));
        QVERIFY(dragThrough(moved, {QPoint(200, 700), QPoint(0, 799)}));
        QTRY_COMPARE(f.controller.panelFrame().topLeft(), QPointF(6, 6));
        QCOMPARE(f.storedOrigin(), QStringLiteral("{6, 6}"));
        QTRY_COMPARE(serverGeometry(panel), modelGeometry(f.controller));
        QVERIFY(!f.controller.petWalking());
    }

    void doubleClickTapsOnceThenExpandsAndAnotherApplicationCollapses()
    {
        Fixture f;
        showCapsule(f);
        VeltoPetPanel* panel = f.controller.panel();
        const QPoint pet = rootPoint(panel, QPointF(48, 54));
        QVERIFY(xdotool({QStringLiteral("mousemove"), num(pet.x()), num(pet.y()), QStringLiteral("sleep"),
                         QStringLiteral("0.1"), QStringLiteral("click"), QStringLiteral("--repeat"),
                         QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}));
        QTRY_VERIFY(f.state.capsuleExpanded());
        QCOMPARE(f.controller.petTapSequence(), 1);
        QTRY_COMPARE(f.controller.panelFrame(), QRectF(510, 4, 368, 330)); // its top edge would leave the screen: 4 above the bottom
        QTRY_COMPARE(serverGeometry(panel), modelGeometry(f.controller));

        // A click inside keeps it open.
        QVERIFY(xdotool({QStringLiteral("mousemove"), num(pet.x()), num(pet.y() - 100), QStringLiteral("click"),
                         QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.3")}));
        QVERIFY(f.state.capsuleExpanded());

        QProcess xterm;
        xterm.start(QStringLiteral("xterm"), {QStringLiteral("-geometry"), QStringLiteral("40x10+20+20"),
                                              QStringLiteral("-e"), QStringLiteral("sleep"), QStringLiteral("60")});
        QVERIFY(xterm.waitForStarted(5000));
        const QString window = TestSupport::windowOfProcess(xterm.processId());
        QVERIFY(!window.isEmpty());
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("30"),
                         QStringLiteral("30"), QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY(!f.state.capsuleExpanded());
        QTRY_COMPARE(f.controller.panelFrame().size(), QSizeF(260, 120));
        xterm.kill();
        xterm.waitForFinished(5000);
    }

    void pillDragsAlongTheEdgeAndAcross()
    {
        AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
        Fixture f;
        showCapsule(f);
        VeltoPetPanel* panel = f.controller.panel();
        QCOMPARE(f.controller.panelFrame(), QRectF(1218, 320, 62, 160));
        // Pressed inside the tab's outline: the window is shaped to it, and its cut-away corners let
        // presses through to the desktop.
        const QPoint body = rootPoint(panel, QPointF(12 + 27, 160 - 30));

        // 40 sideways and 100 down moves it down only; at 60 sideways it leaves the edge; released
        // past the centre it slides to the other side and the preference follows.
        QStringList args{QStringLiteral("mousemove"), num(body.x()), num(body.y()), QStringLiteral("sleep"),
                         QStringLiteral("0.1"), QStringLiteral("mousedown"), QStringLiteral("1"),
                         QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("mousemove"),
                         num(body.x() - 40), num(body.y() + 100), QStringLiteral("sleep"), QStringLiteral("0.3")};
        QVERIFY(xdotool(args));
        QTRY_COMPARE(f.controller.panelFrame().topLeft(), QPointF(1218, 220));
        QVERIFY(xdotool({QStringLiteral("mousemove"), num(body.x() - 60), num(body.y() + 100), QStringLiteral("sleep"),
                         QStringLiteral("0.3")}));
        QTRY_COMPARE(f.controller.panelFrame().topLeft(), QPointF(1158, 220));
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), num(body.y() + 100), QStringLiteral("sleep"),
                         QStringLiteral("0.3"), QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("sleep"),
                         QStringLiteral("0.2")}));
        QTRY_COMPARE(AppSettings::shared().capsuleDockEdge(), CapsuleDockEdge::leading);
        f.clock->advance(CapsuleController::snapDurationMs);
        QCOMPARE(f.controller.panelFrame().topLeft(), QPointF(0, 220));
        QCOMPARE(f.storedOrigin(), QStringLiteral("{0, 220}"));
        QTRY_COMPARE(serverGeometry(panel), modelGeometry(f.controller));

        // Dragged up and down it stops 12 from the visible frame's edges.
        const QPoint leadingBody = rootPoint(panel, QPointF(23, 160 - 30));
        QVERIFY(dragThrough(leadingBody, {QPoint(leadingBody.x(), 799)}));
        f.clock->advance(CapsuleController::snapDurationMs);
        QTRY_COMPARE(f.controller.panelFrame().topLeft(), QPointF(0, 12));
        const QPoint lowBody = rootPoint(panel, QPointF(23, 160 - 30));
        QVERIFY(dragThrough(lowBody, {QPoint(lowBody.x(), 0)}));
        f.clock->advance(CapsuleController::snapDurationMs);
        QTRY_COMPARE(f.controller.panelFrame().topLeft(), QPointF(0, 628));
    }

    void pillButtonsAndTheWindowManager()
    {
        AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
        Fixture f;
        showCapsule(f);
        VeltoPetPanel* panel = f.controller.panel();
        const QPoint translate = rootPoint(panel, QPointF(12 + 27, 160 - 66));
        QVERIFY(xdotool({QStringLiteral("mousemove"), num(translate.x()), num(translate.y()), QStringLiteral("click"),
                         QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.2")}));
        QTRY_COMPARE(f.calls, QStringList{QStringLiteral("translate")});
        QCOMPARE(f.controller.panelFrame().topLeft(), QPointF(1218, 320));

        // The panel never becomes the active window, and shows on every desktop.
        QByteArray active;
        xdotool({QStringLiteral("getactivewindow")}, &active);
        QVERIFY(active.trimmed() != QByteArray::number(quint64(panel->winId())));
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(panel->winId()),
                                              QStringLiteral("_NET_WM_STATE"), QStringLiteral("_NET_WM_DESKTOP")});
        QVERIFY(xprop.waitForFinished(5000));
        const QString props = QString::fromUtf8(xprop.readAllStandardOutput());
        // openbox keeps an omnipresent window on desktop 0xFFFFFFFF rather than listing it sticky.
        QVERIFY2(props.contains(QStringLiteral("_NET_WM_DESKTOP(CARDINAL) = 4294967295")), qPrintable(props));
        QVERIFY2(props.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")), qPrintable(props));

        const QPoint expand = rootPoint(panel, QPointF(12 + 27, 160 - 107));
        QVERIFY(xdotool({QStringLiteral("mousemove"), num(expand.x()), num(expand.y()), QStringLiteral("click"),
                         QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.2")}));
        QTRY_VERIFY(f.state.capsuleExpanded());
        QTRY_COMPARE(f.controller.panelFrame(), QRectF(1280 - 378, 235, 368, 330));
        QTRY_COMPARE(serverGeometry(panel), modelGeometry(f.controller));
        xdotool({QStringLiteral("getactivewindow")}, &active);
        QVERIFY(active.trimmed() != QByteArray::number(quint64(panel->winId())));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestCapsuleX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CapsuleX11.moc"
