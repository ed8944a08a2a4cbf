// The bilingual overlay over a real Chromium page read through AT-SPI: how long one walk of the
// page takes, and the longest the interface thread stalls while the overlay walks and relabels
// the page every 2 s (goal: no stall over 16 ms). Needs the desktop session of
// scripts/with-session and Chromium; it uses the X display even when run with the offscreen
// platform, as scripts/bench does.
#include "BenchSupport.h"
#include "App/AppSettings.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "UI/Screen/GlobalOverlayController.h"

#include "support/ChatCompletionFixtures.h"
#include "support/DesktopWindows.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramsUnderTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

// A long article: paragraphs with links, a list, headings; more than a screen's worth.
QByteArray articlePage()
{
    QByteArray body;
    for (int section = 0; section < 6; ++section) {
        body += "<h2>Harbour notes, part " + QByteArray::number(section + 1) + "</h2>\n";
        for (int paragraph = 0; paragraph < 8; ++paragraph) {
            body += "<p>The ferry number " + QByteArray::number(section * 8 + paragraph)
                    + " leaves the harbour at dawn; see <a href=\"/timetable\">the timetable</a> for the crossings, "
                      "the fares and the boats that come back before noon with the morning's catch.</p>\n";
        }
        body += "<ul><li>Fresh fish at the market</li><li>Boats for hire</li><li>The lighthouse walk</li></ul>\n";
    }
    return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Harbour</title>"
           "<style>body{margin:24px;font:16px 'DejaVu Sans',sans-serif}</style></head><body>\n"
           + body + "</body></html>";
}

using BenchSupport::StallMeter;

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    // The settings and the engine's key go to a folder of the benchmark's own, not the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench-overlay-walk: needs a display (run it under scripts/with-session)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    Platform::installLinuxBackends();
    Platform::Services::install<Platform::SecretStore>(std::make_shared<Platform::MemorySecretStore>());

    LoopbackHttpServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "bench-overlay-walk: no loopback server\n");
        return 1;
    }
    const QByteArray page = articlePage();
    server.setHandler([page](const LoopbackServer::Request& request) {
        if (request.path() == QLatin1String("/page"))
            return LoopbackServer::Response::text(200, page, "text/html; charset=utf-8");
        return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return QStringLiteral("[t] ") + text; });
    });
    if (!ChatCompletionFixtures::storeLoopbackEngine(server.url(QStringLiteral("/v1")))) {
        std::fprintf(stderr, "bench-overlay-walk: the loopback engine was not stored\n");
        return 1;
    }
    AppSettings::resetForTesting();

    TestSupport::ProgramsUnderTest programs;
    QTemporaryDir profile;
    QStringList arguments{QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--no-first-run"),
                          QStringLiteral("--no-default-browser-check"), QStringLiteral("--force-renderer-accessibility"),
                          QStringLiteral("--password-store=basic"), QStringLiteral("--window-size=1200,900"),
                          server.url(QStringLiteral("/page")).toString()};
    if (::geteuid() == 0)
        arguments.prepend(QStringLiteral("--no-sandbox"));
    QProcess* chromium = programs.start(QStringLiteral("chromium"), arguments);
    QString window;
    QElapsedTimer waited;
    waited.start();
    while ((window = TestSupport::windowOfProcess(chromium->processId())).isEmpty() && waited.elapsed() < 30000)
        wait(200);
    if (window.isEmpty() || !TestSupport::activateWindow(window)) {
        std::fprintf(stderr, "bench-overlay-walk: Chromium's window did not show\n");
        return 1;
    }

    GlobalOverlayController& overlay = GlobalOverlayController::shared();
    // The page is read once it has paragraphs on the bus.
    QList<GlobalOverlayController::Collected> items;
    waited.restart();
    while (waited.elapsed() < 40000) {
        items = overlay.collectTexts(chromium->processId());
        if (std::any_of(items.cbegin(), items.cend(),
                        [](const auto& item) { return item.text.startsWith(QLatin1String("The ferry number")); }))
            break;
        wait(500);
    }
    std::fprintf(stderr, "bench-overlay-walk: the page is on the bus (%d texts)\n", int(items.size()));
    QList<double> walks;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        items = overlay.collectTexts(chromium->processId());
        walks.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(walks.begin(), walks.end());

    // What the machine alone does to the event loop, Chromium open, the overlay off: the bar the
    // figures below are read against on a shared machine.
    StallMeter stalls;
    constexpr int idleSeconds = 10;
    wait(idleSeconds * 1000);
    const double idleStall = stalls.longestMs();
    const int idleOver = stalls.over16();
    stalls.reset();
    overlay.start();
    int refreshes = 0;
    bool wasBusy = false;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (overlay.busy() && !wasBusy)
            ++refreshes;
        wasBusy = overlay.busy();
    });
    watch.start();
    // Labels first: the first walk and its translation.
    waited.restart();
    while (overlay.labels().isEmpty() && waited.elapsed() < 20000)
        wait(50);
    const double toLabels = waited.elapsed() / 1000.0;
    const double firstStall = stalls.longestMs();
    const int firstOver = stalls.over16();
    const qsizetype labelled = overlay.labels().size();
    // Then the overlay keeps the page current: a walk every 2 s.
    stalls.reset();
    constexpr int keptSeconds = 20;
    wait(keptSeconds * 1000);
    const double keptStall = stalls.longestMs();
    const int keptOver = stalls.over16();
    overlay.stop();
    programs.stopAll();

    std::printf("page: %d paragraphs, lists and headings in Chromium, read over AT-SPI; %d texts collected per walk, %d labels shown\n",
                6 * 8, int(items.size()), int(labelled));
    std::printf("one walk of the page (median of %d): %.0f ms (longest %.0f ms); it runs off the interface thread\n",
                int(walks.size()), walks.at(walks.size() / 2), walks.last());
    std::printf("overlay off for %d s, for comparison: longest event-loop stall %.1f ms, %d stalls over 16 ms\n",
                idleSeconds, idleStall, idleOver);
    std::printf("overlay started to labels shown: %.2f s; longest event-loop stall meanwhile: %.1f ms, %d stalls over 16 ms\n",
                toLabels, firstStall, firstOver);
    std::printf("overlay kept running %d s (%d refreshes, a walk each): longest event-loop stall %.1f ms, %d stalls over 16 ms "
                "(goal: none over 16 ms)\n",
                keptSeconds, refreshes, keptStall, keptOver);
    return 0;
}
