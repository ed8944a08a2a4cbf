// A regression run whose one page test sets up the fixture page in the harness's browser and
// then either returns or hangs until the run's deadline. tst_DOMTests looks at what is left.
//
//   dom_probe finish|deadline <work folder>
//
// Once the page is up it writes <work>/ready: the browser's process id, the harness's folder and
// the browser's TMPDIR, one per line.
#include "App/Regression/DOMTests.h"
#include "App/Regression/RegressionIsolation.h"
#include "App/Regression/RegressionLog.h"
#include "App/Regression/RuntimeRegression.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QFile>

#include <cstdio>
#include <memory>

using namespace std::chrono_literals;

namespace {

QCoro::Task<> pageTest(std::shared_ptr<DOMTests> dom, QString work, bool hang) {
    co_await dom->setupPage();
    QFile ready(work + QStringLiteral("/ready.part"));
    ready.open(QIODevice::WriteOnly);
    ready.write(QStringList{QString::number(dom->browserProcessId()), dom->workFolder(), dom->browserTemporaryFolder()}.join(QLatin1Char('\n')).toUtf8());
    ready.close();
    ready.rename(work + QStringLiteral("/ready"));
    if (hang)
        co_await QCoro::sleepFor(1h);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: dom_probe finish|deadline <work folder>\n", stderr);
        return 2;
    }
    const bool hang = arguments.at(1) == QLatin1String("deadline");
    const QString work = arguments.at(2);
    QString error;
    if (!RegressionIsolation::enterPrivateRoot(&error)) {
        std::fputs(qPrintable(error), stderr);
        return 2;
    }
    auto dom = std::make_shared<DOMTests>();
    RegressionOrder order{{QStringLiteral("WebKit translation and restoration"),
                           {RegressionItem::asyncThrowing(QStringLiteral("page"),
                                                          [dom, work, hang] { return pageTest(dom, work, hang); })}}};
    RegressionRunner::Options options;
    // Long enough for the browser to start and load the page on a busy machine.
    options.deadline = hang ? 20s : 60s;

    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    RegressionRunner runner(std::move(order), options, RegressionLog::shared(), out, err);
    RuntimeRegression::runAndExit(runner, out, err);
}
