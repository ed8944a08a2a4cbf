// The release check against a portal that pours out a huge reply (50 MB announced, 50 MB sent
// without a length, an endless body) or trickles one byte every 50 ms: how long until the check
// gives up, the longest the event loop stalled meanwhile, how much the resident memory grew and
// how many body bytes the server got out before the client hung up. Printed beside the release
// reply's bound, its total deadline and the 100 ms stall the interface may show; never asserted.
#include "App/Account/AccountSessionStore.h"
#include "App/BuildInfo.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Util/UserDefaults.h"

#include "BenchSupport.h"
#include "support/AccountServiceFake.h"
#include "support/AwaitTask.h"
#include "support/TestCertificateAuthority.h"
#include "support/TrustingSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qunsetenv("VELTORA_ACCOUNT_PORTAL_URL");
    qunsetenv("VELTORA_CLOUD_GATEWAY_URL");
    UserDefaults::makeEveryDomainVolatile();
    Platform::Services::install<Platform::SecretStore>(std::make_shared<Platform::MemorySecretStore>());

    TestCertificateAuthority authority;
    if (!authority.isValid()) {
        std::printf("release reply: no certificate authority (%s)\n", qPrintable(authority.error()));
        return 1;
    }
    TrustingSession session({authority.caCertificate()});
    AccountServiceFake fake(authority);
    if (!fake.listen()) {
        std::printf("release reply: no port\n");
        return 1;
    }
    BuildInfo info = BuildInfo::builtIn();
    info.accountPortalURL = fake.portal();
    info.shortVersion = QStringLiteral("1.2.0");
    const BuildInfo::Override bundle(info);

    using Response = LoopbackServer::Response;
    const QByteArray start = "{\"version\":\"9.0\",\"releaseNotes\":\"";
    const QByteArray filler(64 * 1024, 'x');
    const QByteArray fifty(50 * 1024 * 1024, 'x');
    struct Case {
        const char* name;
        Response response;
    };
    const QList<Case> cases = {
        {"50 MB announced", Response(200).write(start).writeInPieces(fifty, 64 * 1024)},
        {"50 MB without a length", Response(200, Response::Framing::chunked).write(start).writeInPieces(fifty, 64 * 1024)},
        {"endless body", Response(200, Response::Framing::closeDelimited).write(start).writeForever(filler)},
        {"a byte every 50 ms", Response(200, Response::Framing::closeDelimited).write(start).writeForever("x", 50)},
    };
    std::printf("release reply: bound %lld KiB, total deadline %lld s, inactivity time-out %d s; the interface may "
                "stall up to 100 ms\n",
                AccountSessionStore::releaseReplyMaxBytes / 1024,
                qint64(AccountSessionStore::releaseRequestDeadline.count() / 1000),
                AccountSessionStore::releaseRequestTimeoutMs / 1000);
    AccountSessionStore& store = AccountSessionStore::shared();
    for (const Case& c : cases) {
        fake.reply(AccountSessionStore::releasePath, c.response);
        const qint64 sentBefore = fake.server().bodyBytesSent();
        const qint64 before = BenchSupport::residentKiB();
        qint64 peak = before;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, BenchSupport::residentKiB()); });
        sampler.start(10);
        BenchSupport::StallMeter stalls;
        QElapsedTimer clock;
        clock.start();
        TestSupport::awaitTask(store.checkForUpdates(&session));
        const double seconds = clock.nsecsElapsed() / 1e9;
        const double longest = stalls.longestMs();
        sampler.stop();
        BenchSupport::waitUntil([&] { return fake.server().inFlight() == 0; }, 5000);
        std::printf("  %-24s %-44s after %.2f s, longest stall %.1f ms, resident memory +%.1f MiB (peak), "
                    "%.1f MiB sent\n",
                    c.name, qPrintable(store.updateState().debugDescription()), seconds, longest,
                    double(peak - before) / 1024.0, double(fake.server().bodyBytesSent() - sentBefore) / 1048576.0);
    }
    return 0;
}
