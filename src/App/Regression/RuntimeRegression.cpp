#include "App/Regression/RuntimeRegression.h"
#include "Util/UserDefaults.h"

#include "App/Regression/DOMTests.h"
#include "App/Regression/RegressionCleanup.h"
#include "App/Regression/RegressionIsolation.h"
#include "App/Regression/RegressionLog.h"
#include "Translate/ErrorDescription.h"
#include "Util/Log.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QSocketNotifier>

#include <csignal>
#include <memory>
#include <optional>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace RuntimeRegression {

namespace {

QString& rootError() {
    static QString error;
    return error;
}

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
}

// The first SIGINT or SIGTERM ends the run as interrupted through the event loop; the handler
// resets itself, so a second one ends a run that no longer reaches its loop.
void interruptOnTerminationSignals(RegressionRunner& runner) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [&runner] {
        char byte;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &byte, 1);
        runner.interrupt();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool openStandardStream(QFile& file, FILE* stream) {
    return file.open(stream, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
}

} // namespace

void prepareIsolatedRun() {
    UserDefaults::makeEveryDomainVolatile();
    QString error;
    if (!RegressionIsolation::enterPrivateRoot(&error))
        rootError() = error.isEmpty() ? QStringLiteral("unknown error") : error;
}

void installIsolatedServices() {
    RegressionIsolation::installSecretStore();
    // Taken already, the shared session could reach the network: the run must not pass.
    if (!RegressionIsolation::installRefusingNetworkSession())
        RegressionLog::shared().record(QStringLiteral("Regression suite could not install its refusing network session"));
}

void regressionPhase(const QString& phase) {
    QFile err;
    if (openStandardStream(err, stderr))
        RegressionRunner::announcePhase(err, RegressionRunner::Options::fromEnvironment().announcePhases, phase);
}

void runAndExit(RegressionRunner& runner, QIODevice& out, QIODevice& err) {
    interruptOnTerminationSignals(runner);
    const int status = runner.run();
    // The body may still be suspended: after the report only the clean-up runs, and _exit keeps
    // every destructor (of the task's frame, of the shared stores) from running.
    if (auto* file = qobject_cast<QFileDevice*>(&out))
        file->flush();
    if (auto* file = qobject_cast<QFileDevice*>(&err))
        file->flush();
    std::fflush(stdout);
    std::fflush(stderr);
    RegressionCleanup::shared().drain();
    RegressionIsolation::removePrivateRoot();
    ::_exit(status);
}

int runCLI() {
    // main() has made the widget application object for this mode; it is never run as such.
    Q_ASSERT(QCoreApplication::instance());
    QFile out;
    QFile err;
    openStandardStream(out, stdout);
    openStandardStream(err, stderr);

    RegressionOrder phases = order();
    if (!rootError().isEmpty()) {
        // Without the private root the tests would reach the user's files: none runs.
        RegressionLog::shared().record(QStringLiteral("Regression suite could not create its private folder: ") +
                                       rootError());
        for (RegressionPhase& phase : phases)
            phase.items.clear();
    }
    RegressionRunner runner(std::move(phases), RegressionRunner::Options::fromEnvironment(),
                                   RegressionLog::shared(), out, err);
    Log::debug(QStringLiteral("Regression suite: %1 items").arg(runner.itemCount()));
    runAndExit(runner, out, err);
}

namespace {

const QString toolbarRenderTimedOut = QStringLiteral("Toolbar render timed out");

// Parameters by value: the frame outlives the call that starts it.
QCoro::Task<> renderBody(std::shared_ptr<DOMTests> harness, QString path, bool expanded, bool narrow,
                         std::shared_ptr<bool> done) {
    try {
        co_await harness->renderToolbar(path, expanded, narrow);
    } catch (...) {
        RegressionLog::shared().record(localizedDescription(std::current_exception()));
    }
    *done = true;
}

} // namespace

int renderWebToolbar(const QString& path, bool expanded, bool narrow) {
    Q_ASSERT(QCoreApplication::instance());
    RegressionLog& log = RegressionLog::shared();
    QString error;
    const std::optional<QString> folder = RegressionIsolation::enterPrivateTemporaryFolder(&error);
    auto done = std::make_shared<bool>(false);
    if (!folder) {
        log.record(QStringLiteral("Toolbar render could not create its private folder: ") + error);
        *done = true;
    } else {
        RegressionCleanup::shared().addFolder(*folder);
        if (!RegressionIsolation::installRefusingNetworkSession()) {
            log.record(QStringLiteral("Toolbar render could not install its refusing network session"));
            *done = true;
        }
    }
    // Never destroyed: the task may still be suspended at the time-out, and the process ends
    // without destructors.
    auto harness = std::make_shared<DOMTests>();
    std::optional<QCoro::Task<>> body;
    if (!*done)
        body.emplace(renderBody(harness, path, expanded, narrow, done));

    QDeadlineTimer deadline(std::chrono::seconds(15));
    while (!*done) {
        if (deadline.hasExpired()) {
            if (!*done)
                log.record(toolbarRenderTimedOut);
            break;
        }
        QEventLoop slice;
        QTimer::singleShot(20, &slice, &QEventLoop::quit);
        slice.exec();
    }

    QFile out;
    openStandardStream(out, stdout);
    const QStringList failures = log.values();
    for (const QString& failure : failures)
        out.write((QStringLiteral("FAIL: ") + failure + QLatin1Char('\n')).toUtf8());
    out.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    // The browser, the private folder and the refusing session's own registration.
    RegressionCleanup::shared().drain();
    ::_exit(failures.isEmpty() ? 0 : 1);
}

} // namespace RuntimeRegression
