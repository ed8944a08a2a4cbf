// The driven browser through the DevTools pipe: the time from starting Chromium to its first
// answer, and the time one 32 KB page script takes (sent, run in the isolated world of a loopback
// page, answered), headless and, when a display is there, with a window. Printed beside the
// figures measured when the bridge was designed (2.8 s / 3.2 s and 7 / 14 ms); never asserted.

#include "Capture/Web/BrowserScriptCapture.h"
#include "Platform/Linux/LinuxBrowserBridge.h"
#include "Platform/Services.h"

#include "support/AwaitTask.h"
#include "support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using TestSupport::awaitTask;

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");
constexpr int scriptRuns = 20;

void measure(bool headless, const QUrl& address, double startLimit, double scriptLimit)
{
    auto bridge = std::make_shared<Platform::LinuxBrowserBridge>();
    Platform::Services::install<Platform::BrowserBridge>(bridge);
    Platform::BrowserBridge::LaunchOptions options;
    options.headless = headless;
    QElapsedTimer clock;
    clock.start();
    const auto result = awaitTask(bridge->launch(chromium, options));
    const double started = clock.nsecsElapsed() / 1e9;
    const char* mode = headless ? "headless" : "windowed";
    if (result != Platform::BrowserBridge::LaunchResult::started) {
        std::printf("%s: the browser did not start\n", mode);
        return;
    }
    std::printf("%s: first answer after %.2f s (designed with %.1f s)\n", mode, started, startLimit);

    awaitTask(bridge->openTab(chromium, address.toString(), false));
    // 32 KB of script text that the page must parse and run, returning its length.
    const QString filler = QStringLiteral("/*") + QString(32 * 1024 - 40, QLatin1Char('x')) + QStringLiteral("*/");
    const QString script = QStringLiteral("(function(){ ") + filler + QStringLiteral(" return document.title.length; })()");
    const BrowserScriptCapture capture{*BrowserProfile::profile(chromium), QStringLiteral("bench")};
    awaitTask(capture.executeJavaScript(script, true)); // warm up the isolated world
    QList<double> times;
    for (int i = 0; i < scriptRuns; ++i) {
        clock.restart();
        awaitTask(capture.executeJavaScript(script, true));
        times.append(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: one %lld KB script in %.1f ms (median of %d; fastest %.1f ms; designed with %.0f ms)\n", mode,
                qlonglong(script.size() / 1024), times.at(times.size() / 2), scriptRuns, times.first(), scriptLimit);
    awaitTask(bridge->stop(chromium));
    Platform::Services::uninstall<Platform::BrowserBridge>();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    LoopbackHttpServer server;
    if (!server.listen())
        return 1;
    server.setFailTestOnUnclaimed(false);
    server.setHandler([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Response::text(200, "<!doctype html><title>Bench</title><p>Bench page</p>",
                                                  "text/html; charset=utf-8");
    });
    const QUrl address = server.url(QStringLiteral("/bench"));
    measure(true, address, 2.8, 7);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        std::printf("windowed: skipped (no display; run under scripts/with-session)\n");
    else
        measure(false, address, 3.2, 14);
    return 0;
}
