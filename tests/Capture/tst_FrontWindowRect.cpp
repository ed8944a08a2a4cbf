// Where the front application's main window lies, on the test desktop: a window of another
// process placed by the test, with a tiny window and a tool window of the same process in front
// of it, and the same process once it shows no window.
//
// The other process is this executable started with --windows: it shows its windows, prints the
// main window's frame, and hides everything when it reads "hide" on its input.
#include "Capture/AccessibilityCapture.h"
#include "Capture/LastActiveAppTracker.h"
#include "Capture/ScriptRunner.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Services.h"

#include "support/DesktopWindows.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRasterWindow>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

int showWindows()
{
    auto* main = new QRasterWindow;
    main->setTitle(QStringLiteral("Placed window"));
    main->setGeometry(140, 160, 420, 260);
    main->show();
    // In front of it, from the same process: too small, and a tool window.
    auto* tiny = new QRasterWindow;
    tiny->setTitle(QStringLiteral("Tiny window"));
    tiny->setGeometry(150, 200, 30, 30);
    auto* tool = new QRasterWindow;
    tool->setFlag(Qt::Tool);
    tool->setTitle(QStringLiteral("Tool window"));
    tool->setGeometry(200, 220, 200, 150);

    QTimer::singleShot(800, [=] {
        tiny->show();
        tool->show();
        tiny->raise();
        tool->raise();
        QTimer::singleShot(800, [=] {
            const QRect frame = main->frameGeometry();
            std::printf("%d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
            std::fflush(stdout);
        });
    });
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(input, &QSocketNotifier::activated, [=] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            QCoreApplication::quit();
            return;
        }
        main->hide();
        tiny->hide();
        tool->hide();
        QTimer::singleShot(500, [] {
            std::printf("hidden\n");
            std::fflush(stdout);
        });
    });
    return QGuiApplication::exec();
}

} // namespace

class TestFrontWindowRect : public QObject {
    Q_OBJECT

    QProcess m_windows;
    QRect m_frame;

private Q_SLOTS:
    void initTestCase()
    {
        auto workspace = std::make_shared<Platform::LinuxWorkspace>();
        QVERIFY(workspace->isAvailable());
        Platform::Services::install<Platform::Workspace>(workspace);

        m_windows.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windows.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--windows")});
        QVERIFY(m_windows.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_windows.canReadLine(), 20000);
        const QList<QByteArray> numbers = m_windows.readLine().trimmed().split(' ');
        QCOMPARE(numbers.size(), 4);
        m_frame = QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
        // The frame holds the window the test placed.
        QVERIFY(m_frame.contains(QRect(140, 160, 420, 260)));

        const QList<QByteArray> windows = TestSupport::runTool(
            QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                        QStringLiteral("Tool window")}).split('\n');
        QVERIFY(TestSupport::activateWindow(QString::fromLatin1(windows.first())));
        QTRY_VERIFY_WITH_TIMEOUT(ScriptRunner::frontmostApp()
                                     && ScriptRunner::frontmostApp()->processIdentifier == m_windows.processId(),
                                 10000);
    }
    void cleanupTestCase()
    {
        m_windows.kill();
        m_windows.waitForFinished(5000);
        LastActiveAppTracker::shared().resetForTesting();
        Platform::Services::clear();
    }

    void theMainWindowWithItsFrame()
    {
        // The tiny and the tool window lie in front of it, and are passed over.
        const QList<Platform::Workspace::WindowInfo> onScreen = Platform::Services::get<Platform::Workspace>()->onScreenWindows();
        const auto ours = std::find_if(onScreen.cbegin(), onScreen.cend(), [this](const Platform::Workspace::WindowInfo& w) {
            return w.processIdentifier == m_windows.processId();
        });
        QVERIFY(ours != onScreen.cend());
        QVERIFY(ours->name != QStringLiteral("Placed window"));

        const std::optional<QRectF> rect = AccessibilityCapture::frontWindowRect();
        QVERIFY(rect);
        QCOMPARE(rect->toRect(), m_frame);
    }

    void noRectangleWithoutAWindowOnScreen()
    {
        const std::optional<Platform::RunningApplication> front = ScriptRunner::frontmostApp();
        QVERIFY(front);
        // The application stays the one the user worked in after its windows are gone.
        LastActiveAppTracker::shared().setLast(front);
        m_windows.write("hide\n");
        QTRY_VERIFY_WITH_TIMEOUT(m_windows.canReadLine(), 10000);
        QCOMPARE(m_windows.readLine().trimmed(), QByteArray("hidden"));
        QTRY_VERIFY(ScriptRunner::frontmostApp()
                    && ScriptRunner::frontmostApp()->processIdentifier == m_windows.processId());
        QCOMPARE(AccessibilityCapture::frontWindowRect(), std::nullopt);
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--windows")))
        return showWindows();
    TestFrontWindowRect test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FrontWindowRect.moc"
