// The regression suite's page harness: the first setupPage (headless Chromium started, its first
// answer, the fixture page loaded through the harness's server) and one further setupPage (a new
// tab with the fixture page), which every page test pays. Printed beside the bridge's designed
// start of 2.8 s; never asserted.

#include "App/Regression/DOMTests.h"

#include "support/AwaitTask.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using TestSupport::awaitTask;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int pageRuns = 10;
    DOMTests dom;
    QElapsedTimer clock;
    clock.start();
    try {
        awaitTask(dom.setupPage());
    } catch (const std::exception& error) {
        std::printf("page harness: no page (%s)\n", error.what());
        return 1;
    }
    const double first = clock.nsecsElapsed() / 1e9;
    QList<double> pages;
    for (int i = 0; i < pageRuns; ++i) {
        clock.restart();
        awaitTask(dom.setupPage());
        pages.append(clock.nsecsElapsed() / 1e6);
    }
    std::sort(pages.begin(), pages.end());
    const double page = pages.at(pages.size() / 2);
    std::printf("page harness: browser start and first page %.2f s (browser start about %.2f s; the bridge was "
                "designed with a first answer after 2.8 s)\n",
                first, first - page / 1000);
    std::printf("page harness: one setupPage %.0f ms (median of %d; fastest %.0f ms)\n", page, pageRuns, pages.first());
    clock.restart();
    dom.endBrowser();
    std::printf("page harness: browser ended and its folder removed in %.2f s\n", clock.nsecsElapsed() / 1e9);
    return 0;
}
