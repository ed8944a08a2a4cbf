#pragma once

#include "App/Regression/RegressionRunner.h"

#include <QString>

class QIODevice;

// The application's own regression suite, run by `veltora-pro --regression`: every test once, in
// a fixed order and three phases, inside this process against the real components, then the
// report on standard output and exit status 0 or 1.
namespace RuntimeRegression {

// The suite's order: the three phases with the tests of the families built so far. Defined in
// RegressionOrder.cpp, the one table of the order.
RegressionOrder order();

// Before the application object, the interface language or any store exists: the private root
// and the in-memory preferences. A root that cannot be made is reported by runCLI.
void prepareIsolatedRun();
// After the application object and the platform backends: the in-memory secret store in place of
// the keyring, and the refusing process-wide network session.
void installIsolatedServices();

// Runs the suite and ends the process; never returns.
[[noreturn]] int runCLI();

// Runs `runner` with SIGINT and SIGTERM ending it as interrupted, then flushes the output,
// drains the clean-up registry, removes the private root and ends the process with the run's
// status, without running any destructor. Never returns.
[[noreturn]] void runAndExit(RegressionRunner& runner, QIODevice& out, QIODevice& err);

// The in-page toolbar drawn on the fixture page and written as a PNG to `path` (--render-web-toolbar):
// in a private temporary folder, with the refusing network session, preferences only read. A
// failure, or no picture within 15 s, prints one "FAIL: " line per message on standard output and
// exits with 1; success prints nothing and exits with 0. Never returns.
[[noreturn]] int renderWebToolbar(const QString& path, bool expanded, bool narrow);

// Writes "Regression: <phase>" to standard error when GITHUB_ACTIONS is exactly "true".
void regressionPhase(const QString& phase);

} // namespace RuntimeRegression
