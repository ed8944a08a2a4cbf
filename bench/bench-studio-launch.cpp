// The screenshot studio's start: from the region hotkey's action to the studio window mapped and
// exposed on the X server, with the frozen screens captured in between.
//
// It needs a real X server: run it inside the desktop session (scripts/with-session
// scripts/bench build studio). With a display it uses the xcb platform whatever
// QT_QPA_PLATFORM says, since an offscreen window is never mapped.
#include "Hotkey/HotkeyRegistration.h"
#include "Platform/Services.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Screen/Studio/ScreenBackdrop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double worst(const QList<double>& values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("studio launch: skipped, no X display (run inside scripts/with-session)\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Platform::installLinuxBackends();
    RegionOCRController::installEntryPoints();
    RegionOCRController& controller = RegionOCRController::shared();

    constexpr int runs = 12;
    QList<double> mapped;
    QList<double> captures;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer capture;
        capture.start();
        const QList<ScreenBackdrop> frozen = ScreenBackdrop::captureAllScreensNow();
        captures.append(capture.nsecsElapsed() / 1e6);
        if (frozen.isEmpty()) {
            std::fprintf(stderr, "studio launch: the screens could not be captured\n");
            return 1;
        }

        QElapsedTimer timer;
        timer.start();
        HotkeyActions::shared().startRegionTranslation();
        while (timer.elapsed() < 5000) {
            QWidget* window = controller.captureWindow();
            if (window && window->windowHandle() && window->windowHandle()->isExposed())
                break;
            app.processEvents(QEventLoop::AllEvents, 1);
        }
        QWidget* window = controller.captureWindow();
        if (!window || !window->windowHandle() || !window->windowHandle()->isExposed()) {
            std::fprintf(stderr, "studio launch: the studio window was not mapped within 5 s\n");
            return 1;
        }
        mapped.append(timer.nsecsElapsed() / 1e6);
        controller.dismissStudio(true, false);
        // Let the window go and the screen settle before the next run.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 150)
            app.processEvents(QEventLoop::AllEvents, 10);
    }
    std::printf("hotkey action to studio mapped: median %.1f ms, worst %.1f ms over %d runs "
                "(of which the fixed pause before capturing: %lld ms)\n",
                median(mapped), worst(mapped), runs, static_cast<long long>(RegionOCRController::launchDelayMs));
    std::printf("capturing every screen alone: median %.1f ms, worst %.1f ms\n", median(captures), worst(captures));
    std::printf("limit compared with: the pause plus one capture, %.1f ms; the rest is building and mapping the window\n",
                RegionOCRController::launchDelayMs + median(captures));
    return 0;
}
