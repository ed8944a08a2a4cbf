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
#include <QSemaphore>
#include <QtConcurrent/QtConcurrentRun>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <QTemporaryDir>

#include <unistd.h>

using Collected = GlobalOverlayController::Collected;

namespace {

// The walk through the backend's reader for workers, on a worker, while this thread stands still
// and serves nothing: a walk that needs the main thread for its calls never ends here (it is
// released once the wait gives up). None when it did not end within `seconds`.
std::optional<QList<Collected>> walkWithTheMainThreadBlocked(qint64 pid, int seconds)
{
    const std::shared_ptr<Platform::Accessibility> reader = Platform::Services::require<Platform::Accessibility>().walkReader();
    if (!reader)
        return std::nullopt;
    auto done = std::make_shared<QSemaphore>();
    QFuture<QList<Collected>> walking = QtConcurrent::run([reader, pid, done] {
        QList<Collected> items = GlobalOverlayController::readWindowTexts(*reader, pid);
        done->release();
        return items;
    });
    if (!done->tryAcquire(1, seconds * 1000))
        return std::nullopt;
    return walking.result();
}

// Both readers, as "text @ x,y w×h" lines, for a message.
QString described(const QList<Collected>& items)
{
    QStringList lines;
    for (const Collected& item : items)
        lines.append(QStringLiteral("%1 @ %2,%3 %4x%5").arg(item.text).arg(item.rect.x()).arg(item.rect.y())
                         .arg(item.rect.width()).arg(item.rect.height()));
    return lines.join(QLatin1Char('\n'));
}

// Two paragraphs (one with a link) and a list, at fixed places.
const QByteArray chromiumPage = R"(<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Harbour</title>
<style>body{margin:0;font:18px 'DejaVu Sans',sans-serif} .at{position:absolute;left:60px;margin:0}</style></head><body>
<p class="at" style="top:80px">The harbour opens at dawn, see <a href="/timetable">the timetable</a> for ferries.</p>
<p class="at" style="top:280px">Fishing boats come back before noon.</p>
<ul class="at" style="top:380px"><li>Fresh fish at the market</li><li>Boats for hire</li></ul>
</body></html>)";

} // namespace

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

    // The walk for the overlay runs on a worker without the main thread's help, and reads what
    // the main thread's accessibility reads, at the same places.
    void theWorkerWalkReadsAsTheMainThreadDoes()
    {
        const qint64 pid = m_fixture->processId();
        const QList<Collected> onMain = GlobalOverlayController::readWindowTexts(
            Platform::Services::require<Platform::Accessibility>(), pid);
        QVERIFY(!onMain.isEmpty());
        const std::optional<QList<Collected>> onWorker = walkWithTheMainThreadBlocked(pid, 20);
        QVERIFY2(onWorker, "the worker's walk did not end while the main thread was blocked");
        QVERIFY2(*onWorker == onMain, qPrintable(described(*onWorker) + QStringLiteral("\n-- main thread --\n") + described(onMain)));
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

    // A real Chromium page: the paragraphs' texts (with their links) and the list items are
    // collected at their own places, not only the window's buttons.
    void aChromiumPageIsLabelledByParagraph()
    {
        QTemporaryDir profile;
        QVERIFY(profile.isValid());
        m_server.setHandler([](const LoopbackServer::Request& request) {
            if (request.path() == QLatin1String("/page"))
                return LoopbackServer::Response::text(200, chromiumPage, "text/html; charset=utf-8");
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return QStringLiteral("[t] ") + text; });
        });
        QStringList arguments{QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--no-first-run"),
                              QStringLiteral("--no-default-browser-check"), QStringLiteral("--force-renderer-accessibility"),
                              QStringLiteral("--password-store=basic"), m_server.url(QStringLiteral("/page")).toString()};
        if (::geteuid() == 0)
            arguments.prepend(QStringLiteral("--no-sandbox"));
        QProcess* chromium = m_programs.start(QStringLiteral("chromium"), arguments);
        QVERIFY(chromium->waitForStarted(10000));
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = TestSupport::windowOfProcess(chromium->processId())).isEmpty(), 30000);
        QVERIFY(TestSupport::activateWindow(window));

        const auto find = [](const QList<Collected>& items, const QString& text) {
            // A list item's text starts with its bullet.
            return std::find_if(items.cbegin(), items.cend(), [&](const Collected& item) { return item.text.endsWith(text); });
        };
        const QString first = QStringLiteral("The harbour opens at dawn, see the timetable for ferries.");
        const QString second = QStringLiteral("Fishing boats come back before noon.");
        const QString item = QStringLiteral("Fresh fish at the market");
        QList<Collected> items;
        QTRY_VERIFY_WITH_TIMEOUT(
            (items = GlobalOverlayController::shared().collectTexts(chromium->processId()),
             find(items, first) != items.cend() && find(items, second) != items.cend() && find(items, item) != items.cend()),
            40000);
        const QRectF one = find(items, first)->rect;
        const QRectF two = find(items, second)->rect;
        const QRectF three = find(items, item)->rect;
        const QString where = QStringLiteral("%1,%2 %3×%4 | %5,%6 | %7,%8")
                                  .arg(one.x()).arg(one.y()).arg(one.width()).arg(one.height())
                                  .arg(two.x()).arg(two.y()).arg(three.x()).arg(three.y());
        // The page places them 200 and 300 pixels apart, the paragraphs at the same left edge;
        // each is one line high, not the whole page's block.
        QVERIFY2(std::abs((two.y() - one.y()) - 200) <= 3, qPrintable(where));
        QVERIFY2(std::abs(two.x() - one.x()) <= 3, qPrintable(where));
        QVERIFY2(three.y() - one.y() > 290 && three.x() > one.x(), qPrintable(where));
        QVERIFY2(one.height() < 40 && two.height() < 40 && one.width() > 200, qPrintable(where));

        // The worker's walk, the overlay's, reads the page as the main thread's does.
        const QList<Collected> onMain = GlobalOverlayController::readWindowTexts(
            Platform::Services::require<Platform::Accessibility>(), chromium->processId());
        const std::optional<QList<Collected>> onWorker = walkWithTheMainThreadBlocked(chromium->processId(), 30);
        QVERIFY2(onWorker, "the worker's walk did not end while the main thread was blocked");
        QVERIFY2(*onWorker == onMain, qPrintable(described(*onWorker) + QStringLiteral("\n-- main thread --\n") + described(onMain)));
        m_programs.stop(chromium);
    }
};

QTEST_MAIN(TestOverlayAtspi)
#include "tst_OverlayAtspi.moc"
