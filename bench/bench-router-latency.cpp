// How close a page's translation comes to the chat endpoint's own latency, through the router,
// the translation cache and the chat engine against a loopback chat server that answers every
// request after 300 ms; and the longest the event loop stalls meanwhile with a full cache.
//
// The latency limit of a page is the time its requests need at best: the engine's chunks go out
// a few at a time, so a page needs ceil(chunks / concurrency) rounds of 300 ms.

#include "BenchSupport.h"
#include "Translate/Chunker.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/LanguageDetector.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslateRouter.h"
#include "Translate/TranslationCache.h"
#include "Util/AppPaths.h"
#include "Util/Network/NetworkSession.h"

#include "support/AwaitTask.h"
#include "support/BenchMain.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using TestSupport::awaitTask;

namespace {

constexpr int latencyMs = 300;
constexpr int repetitions = 5;
constexpr int fullCacheEntries = 20000;

using BenchSupport::StallMeter;

struct Figures {
    QList<double> values;
    double median() const
    {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0 : sorted.at(sorted.size() / 2);
    }
    double min() const { return values.isEmpty() ? 0 : *std::min_element(values.cbegin(), values.cend()); }
    double max() const { return values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend()); }
};

// Distinct paragraphs of ordinary English, new for every `round` so that none is cached.
QStringList page(int blocks, int round)
{
    static const char* const phrases[] = {
        "The meeting has been moved to Thursday afternoon, so please bring the quarterly report.",
        "Open the settings window and choose the language you want the page translated into.",
        "Our support team answers most questions within one working day of receiving them.",
        "The new release keeps your documents in sync across every device you sign in on.",
        "Before you update, make sure the battery is charged and the backup has finished.",
    };
    QStringList texts;
    for (int i = 0; i < blocks; ++i)
        texts.append(QStringLiteral("%1 (section %2.%3)").arg(QLatin1String(phrases[i % 5])).arg(round).arg(i));
    return texts;
}

int latencyLimitMs(int blocks)
{
    const Chunker::Limits limits{OpenAICompatibleProvider::chunkItemLimit, OpenAICompatibleProvider::chunkCharacterLimit,
                                 OpenAICompatibleProvider::pieceCharacterLimit};
    const qsizetype chunks = Chunker::chunks(Chunker::splitOversized(page(blocks, 0), limits).texts, limits).size();
    const qsizetype concurrency = OpenAICompatibleProvider::customEndpointConcurrency;
    return int((chunks + concurrency - 1) / concurrency) * latencyMs;
}

QByteArray fullCacheFile(const ProviderConfig& config)
{
    QHash<QString, QString> entries;
    entries.reserve(fullCacheEntries);
    const QString context = TranslateRouter::cacheContext(config);
    for (int i = 0; i < fullCacheEntries; ++i) {
        const QString text = QStringLiteral("A sentence translated in an earlier session, number %1.").arg(i);
        entries.insert(TranslationCache::key(QStringLiteral("en"), QStringLiteral("ja"), context, text),
                       QStringLiteral("以前のセッションで翻訳された文、番号 %1。").arg(i));
    }
    return TranslationCache::encode(entries);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// One page through the router; the seconds it took, or a negative value when it failed.
double translatePage(const QStringList& texts, const ProviderConfig& config)
{
    QElapsedTimer clock;
    clock.start();
    try {
        QCoro::Task<TranslateRouter::Result> task = TranslateRouter::translate(
            texts, std::nullopt, *TargetLanguage::find(QStringLiteral("ja")), ProviderID::openAI, false, config, {});
        const TranslateRouter::Result result = awaitTask(task);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (result.texts.size() != texts.size() || result.texts.first() != QLatin1Char('<') + texts.first() + QLatin1Char('>'))
            return -1;
        return seconds;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "translation failed: %s\n", error.what());
        return -1;
    }
}

int run()
{
    LoopbackHttpServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "cannot listen on the loopback interface\n");
        return 1;
    }
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        if (request.path() == QLatin1String("/warm-up"))
            return LoopbackHttpServer::Response::text(200, "ok");
        return ChatCompletionFixtures::numberedEcho(
            request, [](const QString& text) { return QLatin1Char('<') + text + QLatin1Char('>'); }, latencyMs);
    });
    ProviderConfig config;
    config.openAIBaseURL = server.url(QStringLiteral("/v1")).toString();
    config.openAIKey = QStringLiteral("sk-bench");
    config.openAIModel = QStringLiteral("bench-model");
    config.isManagedCloud = false;

    const QByteArray full = fullCacheFile(config);
    const QString cachePath = QDir(AppPaths::applicationSupportDir()).filePath(TranslationCache::fileName);
    QDir().mkpath(AppPaths::applicationSupportDir());
    QTemporaryDir scratch;
    const QString importPath = QDir(scratch.path()).filePath(QStringLiteral("full-cache.json"));
    if (!writeFile(cachePath, full) || !writeFile(importPath, full)) {
        std::fprintf(stderr, "cannot write the cache files\n");
        return 1;
    }

    // The first request of the process and the first language detection set up what every later
    // one reuses; they are not the cache's doing, so they come before the start-up is measured.
    {
        QNetworkRequest request(server.url(QStringLiteral("/warm-up")));
        QNetworkReply* reply = NetworkSession::shared()->get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        LanguageDetector::detect(page(1, 0));
    }

    StallMeter stalls;
    int round = 0;

    // Start-up: the cache is created with a full file on disk and a page is asked for at once;
    // then the first page after the start-up.
    stalls.reset();
    TranslationCache& cache = TranslationCache::shared();
    const double startPage = translatePage(page(40, ++round), config);
    const double startStall = stalls.longestMs();
    awaitTask(cache.waitForWrites());
    stalls.reset();
    const double firstPage = translatePage(page(40, ++round), config);
    awaitTask(cache.waitForWrites());
    const double firstPageStall = stalls.longestMs();
    if (startPage < 0 || firstPage < 0)
        return 1;

    std::printf("Pages through the router, chat endpoint answering after %d ms (goal: wall time <= 1.05 x limit)\n",
                latencyMs);
    Figures allStalls;
    allStalls.values.append(startStall);
    allStalls.values.append(firstPageStall);
    for (const int blocks : {40, 200}) {
        const int limitMs = latencyLimitMs(blocks);
        for (const bool filled : {false, true}) {
            Figures ratios;
            Figures pageStalls;
            for (int i = 0; i < repetitions; ++i) {
                cache.clear();
                if (filled) {
                    QCoro::Task<> import = cache.importCommunityCache(importPath);
                    awaitTask(import);
                }
                awaitTask(cache.waitForWrites());
                stalls.reset();
                const double seconds = translatePage(page(blocks, ++round), config);
                if (seconds < 0)
                    return 1;
                ratios.values.append(seconds * 1000.0 / limitMs);
                // The rewrite that follows the store belongs to the page too.
                awaitTask(cache.waitForWrites());
                pageStalls.values.append(stalls.longestMs());
            }
            std::printf("  %3d blocks, %-5s cache: %.3f s, limit %.3f s, ratio %.2f (median of %d; %.2f-%.2f)\n", blocks,
                        filled ? "full" : "empty", ratios.median() * limitMs / 1000.0, limitMs / 1000.0,
                        ratios.median(), repetitions, ratios.min(), ratios.max());
            if (filled)
                allStalls.values += pageStalls.values;
            std::printf("       longest event-loop stall per page: median %.1f ms, longest %.1f ms\n", pageStalls.median(),
                        pageStalls.max());
        }
    }

    std::printf("Longest event-loop stall with a %d-entry cache (goal <= 16 ms)\n", fullCacheEntries);
    std::printf("  start-up read with a page asked at once: %.1f ms; the next page: %.1f ms\n", startStall,
                firstPageStall);
    std::printf("  over start-up and %d full-cache pages: median %.1f ms, longest %.1f ms\n",
                int(allStalls.values.size()) - 2, allStalls.median(), allStalls.max());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return TestSupport::runBenchmark<QCoreApplication>(argc, argv, run);
}
