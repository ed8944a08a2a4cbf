// The bilingual overlay over a real Qt Widgets window, read through the real AT-SPI bus, with a
// loopback chat engine translating: what the walk collects and where, the labels on screen, and
// a click through a label reaching the button beneath. Saves a picture of the screen to
// $VELTORA_TEST_ARTIFACTS.

#include "App/AppSettings.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Screen/GlobalOverlayView.h"
#include "Util/UserDefaults.h"

#include "support/ChatCompletionFixtures.h"
#include "support/DesktopWindows.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramsUnderTest.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

using Collected = GlobalOverlayController::Collected;

class TestOverlayAtspi : public QObject {
    Q_OBJECT

    TestSupport::ProgramsUnderTest m_programs;
    LoopbackHttpServer m_server;
    QProcess* m_fixture = nullptr;
    QHash<QString, QRect> m_widgets;
    QByteArray m_fixtureOutput;

    void readFixture()
    {
        m_fixtureOutput += m_fixture->readAllStandardOutput();
    }

    // Clicks the middle of a fixture widget with xdotool; whether the fixture saw a click of `button`.
    bool clickReaches(const QString& widget, const QByteArray& button)
    {
        readFixture();
        m_fixtureOutput.clear();
        const QPoint centre = m_widgets.value(widget).center();
        TestSupport::runTool(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
        QTest::qWait(150);
        TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        return QTest::qWaitFor([&] { readFixture(); return m_fixtureOutput.contains("clicked " + button); }, 5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Platform::installLinuxBackends();
        QVERIFY(m_server.listen());
        m_server.setHandler([](const LoopbackServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return QStringLiteral("[t] ") + text; });
        });
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(m_server.url(QStringLiteral("/v1"))));
        AppSettings::resetForTesting();

        m_fixture = m_programs.start(QStringLiteral(VELTORA_OVERLAY_FIXTURE), {});
        QTRY_VERIFY_WITH_TIMEOUT((readFixture(), m_fixtureOutput.contains("ready")), 15000);
        for (const QByteArray& line : m_fixtureOutput.split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 5)
                m_widgets.insert(QString::fromUtf8(parts.at(0)),
                                 QRect(parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).toInt(), parts.at(4).toInt()));
        }
        QCOMPARE(m_widgets.size(), 5);
        const QString window = TestSupport::windowOfProcess(m_fixture->processId());
        QVERIFY(!window.isEmpty());
        QVERIFY(TestSupport::activateWindow(window));
    }

    void cleanupTestCase()
    {
        GlobalOverlayController::shared().stop();
        m_programs.stopAll();
    }

    // Labels, buttons and the check box come back where they are; what the user typed does not.
    void theWalkReadsTheWindow()
    {
        const std::optional<Platform::RunningApplication> front
            = Platform::Services::require<Platform::Workspace>().frontmostApplication();
        QVERIFY(front);
        QCOMPARE(front->processIdentifier, m_fixture->processId());
        QList<Collected> items;
        // The application registers on the bus a moment after its window shows.
        QTRY_VERIFY_WITH_TIMEOUT(!(items = GlobalOverlayController::shared().collectTexts(front->processIdentifier)).isEmpty(), 10000);
        const QHash<QString, QString> expected{{QStringLiteral("label"), QStringLiteral("Good morning")},
                                               {QStringLiteral("open"), QStringLiteral("Open the file")},
                                               {QStringLiteral("save"), QStringLiteral("Save changes")},
                                               {QStringLiteral("remember"), QStringLiteral("Remember me")}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const auto found = std::find_if(items.cbegin(), items.cend(), [&](const Collected& item) { return item.text == it.value(); });
            QVERIFY2(found != items.cend(), qPrintable(it.value()));
            // A check box's extents are its box and text, inside the widget's row.
            const QRect widget = m_widgets.value(it.key());
            const QRectF near = QRectF(widget).adjusted(-3, -3, 3, 3);
            QVERIFY2(std::abs(found->rect.x() - widget.x()) <= 3 && std::abs(found->rect.y() - widget.y()) <= 3
                         && near.contains(found->rect)
                         && (it.key() == QLatin1String("remember") || std::abs(found->rect.width() - widget.width()) <= 3),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4×%5, widget at %6,%7 %8×%9")
                                    .arg(it.value())
                                    .arg(found->rect.x()).arg(found->rect.y()).arg(found->rect.width()).arg(found->rect.height())
                                    .arg(widget.x()).arg(widget.y()).arg(widget.width()).arg(widget.height())));
        }
        for (const Collected& item : std::as_const(items))
            QVERIFY2(!item.text.contains(QStringLiteral("typed by the user")), qPrintable(item.text));
    }

    // The overlay labels the window through the chat engine, and clicks go through its labels.
    void theOverlayCoversAndLetsClicksThrough()
    {
        // Without the overlay a click reaches the fixture's button.
        QVERIFY(clickReaches(QStringLiteral("save"), "save"));
        GlobalOverlayController& overlay = GlobalOverlayController::shared();
        overlay.start();
        QVERIFY(overlay.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(overlay.labels().size() >= 4, 15000);
        bool openLabelled = false;
        for (const auto& label : overlay.labels())
            openLabelled = openLabelled || label.translation == QStringLiteral("[t] Open the file");
        QVERIFY(openLabelled);
        auto* view = qobject_cast<GlobalOverlayView*>(overlay.window());
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        QTest::qWait(300);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QVERIFY(screen.save(TestFiles::artifactPath(QStringLiteral("overlay-atspi.png"))));

        // A label sits over the button's centre; the click lands on the button all the same.
        const QPoint centre = m_widgets.value(QStringLiteral("open")).center();
        QVERIFY(view->mask().contains(view->mapFromGlobal(centre)));
        QVERIFY(clickReaches(QStringLiteral("open"), "open"));

        overlay.stop();
        QVERIFY(!view || !view->isVisible());
    }
};

QTEST_MAIN(TestOverlayAtspi)
#include "tst_OverlayAtspi.moc"
