// The caption regression cases on the process's real clock, as `veltora-pro --regression` runs
// them: how many of N runs in a row pass (20 unless a count is given) and how long one run takes
// (median and longest). Their sleeps of 2 to 15 ms race the controller's delays of 9 to 48 ms, so
// a loaded machine shows here first; run it beside a load to see how much it takes.
//
//   caption_regression [runs]
#include "App/Checks/CaptionRegression.h"
#include "Translate/ErrorDescription.h"
#include "support/BenchMain.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct Outcome {
    bool finished = false;
    std::exception_ptr error;
};

QCoro::Task<> settle(std::shared_ptr<Outcome> outcome)
{
    try {
        QCoro::Task<> cases = CaptionRegression::run();
        co_await cases;
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
}

} // namespace

int main(int argc, char** argv)
{
    return TestSupport::runBenchmark<QCoreApplication>(argc, argv, [] {
        const QStringList arguments = QCoreApplication::arguments();
        const int runs = arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : 20;
        QList<double> times;
        int passed = 0;
        for (int i = 0; i < runs; ++i) {
            const auto outcome = std::make_shared<Outcome>();
            QElapsedTimer timer;
            timer.start();
            QCoro::Task<> watcher = settle(outcome);
            if (!BenchSupport::waitUntil([&] { return outcome->finished; }, 30000)) {
                std::printf("run %d: did not end within 30 s\n", i + 1);
                return 1;
            }
            times.append(double(timer.nsecsElapsed()) / 1e6);
            if (outcome->error)
                std::printf("run %d: %s\n", i + 1, qPrintable(localizedDescription(outcome->error)));
            else
                ++passed;
        }
        std::sort(times.begin(), times.end());
        std::printf("caption regression on the real clock: %d of %d runs passed; one run %.0f ms (median), %.0f ms "
                    "(longest)\n",
                    passed, runs, times.at(times.size() / 2), times.last());
        return passed == runs ? 0 : 1;
    });
}
