// A --regression run, set up as the application sets one up, whose only test sends a chat
// request through the process-wide network session. tst_FixtureEndpoints reads its report: the
// request must fail locally and be recorded, and nothing else may fail.
//
//   fixture_probe --regression
#include "App/LaunchMode.h"
#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionLog.h"
#include "App/Regression/RuntimeRegression.h"
#include "Util/CommandLine.h"
#include "Util/Network/NetworkSession.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cstdio>
#include <memory>

namespace {

QCoro::Task<> askAPublicLookingEndpoint() {
    QNetworkRequest request(QUrl(QStringLiteral("https://api.invalid/v1/chat/completions?key=fixture-key")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    std::unique_ptr<QNetworkReply> reply(NetworkSession::shared()->post(request, QByteArray("{}")));
    co_await reply.get();
    XCTAssertEqual(int(reply->error()), int(QNetworkReply::HostNotFoundError));
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine::setArguments(arguments);
    if (LaunchPlan::choose(arguments).mode != LaunchMode::Regression) {
        std::fputs("usage: fixture_probe --regression\n", stderr);
        return 2;
    }
    RuntimeRegression::prepareIsolatedRun();
    QCoreApplication app(argc, argv);
    RuntimeRegression::installIsolatedServices();

    RegressionOrder order{{QStringLiteral("Model requests and document export"),
                           {RegressionItem::async(QStringLiteral("shared session"), askAPublicLookingEndpoint)}}};
    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    RegressionRunner runner(std::move(order), RegressionRunner::Options(), RegressionLog::shared(), out, err);
    RuntimeRegression::runAndExit(runner, out, err);
}
