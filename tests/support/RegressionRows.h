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

// Runs the items as one phase through the runner with the process's log; returns what they
// recorded, and the run's exit status through `status`.
inline QStringList runRegressionItems(std::vector<RegressionItem> items, int* status = nullptr) {
    RegressionLog& log = RegressionLog::shared();
    const qsizetype before = log.count();
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    RegressionRunner::Options options;
    options.deadline = std::chrono::seconds(20);
    RegressionRunner runner({{QStringLiteral("families"), std::move(items)}}, options, log, out, err);
    const int exitStatus = runner.run();
    if (status)
        *status = exitStatus;
    return log.values().mid(before);
}

} // namespace TestSupport
