#pragma once

// Running rows of the regression suite's real order through its runner, as a family's ctest does.

#include "App/Regression/RegressionLog.h"
#include "App/Regression/RegressionRunner.h"
#include "App/Regression/RuntimeRegression.h"

#include <QBuffer>
#include <QStringList>

#include <chrono>
#include <vector>

namespace TestSupport {

// The row of the suite's order with this name; a missing row ends the test program.
inline RegressionItem regressionRow(const QString& name) {
    for (const RegressionPhase& phase : RuntimeRegression::order()) {
        for (const RegressionItem& item : phase.items) {
            if (item.name == name)
                return item;
        }
    }
    qFatal("no item %s in the suite's order", qPrintable(name));
}

// What a run of some rows gave: the exit status, the report's lines and what the rows recorded.
struct RegressionRun {
    int status = -1;
    QStringList lines;
    QStringList recorded;
};

// Runs the items as one phase titled `title` through the runner with the process's log.
inline RegressionRun runRegressionPhase(const QString& title, std::vector<RegressionItem> items,
                                        std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    RegressionLog& log = RegressionLog::shared();
    const qsizetype before = log.count();
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    RegressionRunner::Options options;
    options.deadline = deadline;
    RegressionRunner runner({{title, std::move(items)}}, options, log, out, err);
    RegressionRun run;
    run.status = runner.run();
    run.lines = QString::fromUtf8(out.data()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.recorded = log.values().mid(before);
    return run;
}

// Runs the items as one phase; returns what they recorded, and the exit status through `status`.
inline QStringList runRegressionItems(std::vector<RegressionItem> items, int* status = nullptr) {
    const RegressionRun run = runRegressionPhase(QStringLiteral("families"), std::move(items));
    if (status)
        *status = run.status;
    return run.recorded;
}

} // namespace TestSupport
