// A whole document through the Documents pane: a 50-page PDF (25 lines a page) and a Word
// document of 500 paragraphs, made by LibreOffice from text written here, each translated by the
// pane's run through the router, the translation cache and the chat engine, against a loopback
// chat server that answers every request after 300 ms.
//
// The latency limit is what the requests alone must cost when they go out as the engine allows:
// the requests in rounds of the engine's concurrency, each round one delay. The wall time is set
// beside it (goals: the PDF within 1.2 times the limit, the Word document within 1.1 times). The
// sequential rounds say how the requests really overlapped: a round begins with the first request
// that arrives after the answer to the previous round's first request was sent.

#include "App/AppSettings.h"
#include "App/EngineMode.h"
#include "Platform/Desktop.h"
#include "Platform/Modules/OfficePackages/LibzipOfficeArchives.h"
#include "Platform/Modules/PdfReading/PopplerPdfDocuments.h"
#include "Platform/Services.h"
#include "Translate/TranslateRouter.h"
#include "Translate/TranslationCache.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Documents/DocumentsPane.h"

#include "support/BenchMain.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LibreOffice.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int delayMs = 300;

struct Request {
    qint64 arrivedMs;
};

// Ordinary sentences, different on every page so that no answer comes from the cache.
QString sentence(int page, int line)
{
    static const char* const phrases[] = {
        "The committee reviewed the budget and asked for a clearer plan for the coming year",
        "Shipping times improved after the warehouse moved closer to the main railway line",
        "Customers asked for a lighter version of the application that starts more quickly",
        "The survey shows that most readers prefer shorter articles with more pictures",
        "Maintenance of the northern bridge will close one lane for the next three weeks",
        "The library extends its opening hours during the examination period each spring",
    };
    return QStringLiteral("%1, as noted on page %2 in item %3.").arg(QLatin1String(phrases[(page + line) % 6])).arg(page).arg(line);
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// A flat text document of `pages` pages, each starting on a new page with a title and `lines`
// paragraphs.
QByteArray textDocument(int pages, int lines)
{
    const QString styles = QStringLiteral(
        "<office:automatic-styles><style:style style:name=\"Break\" style:family=\"paragraph\">"
        "<style:paragraph-properties fo:break-before=\"page\"/></style:style></office:automatic-styles>");
    QString body;
    for (int page = 1; page <= pages; ++page) {
        body += QStringLiteral("<text:p text:style-name=\"%1\">%2</text:p>")
                    .arg(page == 1 ? QStringLiteral("Standard") : QStringLiteral("Break"),
                         escaped(QStringLiteral("Chapter %1: field report").arg(page)));
        for (int line = 1; line <= lines; ++line)
            body += QStringLiteral("<text:p>%1</text:p>").arg(escaped(sentence(page, line)));
    }
    return TestSupport::LibreOffice::flatDocument(QStringLiteral("text"), styles, body);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Requests that could not overlap: a round begins with the first request that arrives after the
// answer to the previous round's first request was sent.
int sequentialRounds(const QList<Request>& requests)
{
    int rounds = 0;
    qint64 roundEnds = -1;
    for (const Request& request : requests) {
        if (request.arrivedMs >= roundEnds) {
            ++rounds;
            roundEnds = request.arrivedMs + delayMs;
        }
    }
    return rounds;
}

struct Outcome {
    bool ok = false;
    double seconds = 0;
    QString output;
    QString error;
};

// One run of the pane on `path`, as the export button starts it.
Outcome translateWithPane(const QString& path)
{
    DocumentsPane pane;
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(path)});
    Outcome outcome;
    if (!pane.handleDrop(&drop) || pane.selected() != path) {
        outcome.error = QStringLiteral("the pane refused the file");
        return outcome;
    }
    QEventLoop loop;
    QObject::connect(&pane, &DocumentsPane::stateChanged, &loop, [&] {
        if (!pane.running())
            loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    pane.exportButton()->click();
    if (pane.running())
        loop.exec();
    outcome.seconds = double(clock.nsecsElapsed()) / 1e9;
    outcome.ok = pane.output().has_value();
    outcome.output = pane.output().value_or(QString());
    outcome.error = pane.error().value_or(QString());
    return outcome;
}

int run()
{
    QTemporaryDir work;
    const QString sources = QDir(work.path()).filePath(QStringLiteral("sources"));
    const QString documents = QDir(work.path()).filePath(QStringLiteral("documents"));
    QDir().mkpath(sources);
    QDir().mkpath(documents);
    const QString reportSource = QDir(sources).filePath(QStringLiteral("report.fodt"));
    const QString handbookSource = QDir(sources).filePath(QStringLiteral("handbook.fodt"));
    if (!writeFile(reportSource, textDocument(50, 24)) || !writeFile(handbookSource, textDocument(50, 9))) {
        std::fprintf(stderr, "cannot write the source documents\n");
        return 1;
    }
    std::printf("Making the documents with LibreOffice...\n");
    std::fflush(stdout);
    const QStringList pdf = TestSupport::LibreOffice::convert({reportSource}, QStringLiteral("pdf"), documents);
    const QStringList docx = TestSupport::LibreOffice::convert({handbookSource}, QStringLiteral("docx"), documents);
    if (pdf.isEmpty() || docx.isEmpty() || !QFileInfo::exists(pdf.first()) || !QFileInfo::exists(docx.first())) {
        std::fprintf(stderr, "LibreOffice did not make the documents\n");
        return 1;
    }

    LoopbackHttpServer server;
    server.setFailTestOnUnclaimed(false);
    if (!server.listen()) {
        std::fprintf(stderr, "cannot listen on the loopback interface\n");
        return 1;
    }
    QElapsedTimer serverClock;
    serverClock.start();
    QList<Request> requests;
    server.setHandler([&](const LoopbackHttpServer::Request& request) {
        requests.append(Request{serverClock.elapsed()});
        return ChatCompletionFixtures::numberedEcho(
            request, [](const QString& text) { return QStringLiteral("[fr] ") + text; }, delayMs);
    });

    PreferencesSandbox::reset();
    AppSettings& settings = AppSettings::shared();
    settings.setEngineMode(EngineMode::customBYOK);
    settings.setOpenAIBaseURL(server.url(QStringLiteral("/v1")).toString());
    settings.setOpenAIKey(QStringLiteral("sk-bench"));
    settings.setOpenAIModel(QStringLiteral("bench-model"));
    settings.setTargetLanguageCode(QStringLiteral("fr"));
    settings.setSourceLanguageCode(QStringLiteral("en"));
    TranslationCache::shared().clear();
    Platform::Services::install<Platform::OfficeArchives>(std::make_shared<Platform::LibzipOfficeArchives>());
    Platform::Services::install<Platform::PdfDocuments>(std::make_shared<Platform::PopplerPdfDocuments>());
    // The written files are not handed to a viewer.
    Platform::Services::install<Platform::Desktop>(std::make_shared<Platform::FakeDesktop>());

    std::printf("Documents through the pane's run, chat endpoint answering after %d ms (in-process figures)\n", delayMs);
    int status = 0;
    for (const QString& path : {pdf.first(), docx.first()}) {
        requests.clear();
        const Outcome outcome = translateWithPane(path);
        if (!outcome.ok) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(path).fileName()), qPrintable(outcome.error));
            status = 1;
            continue;
        }
        const bool isPdf = path.endsWith(QLatin1String(".pdf"));
        const int rounds = sequentialRounds(requests);
        const int concurrency = TranslateRouter::batchConcurrency(settings.providerConfig());
        const int limitRounds = (int(requests.size()) + concurrency - 1) / concurrency;
        const double limit = limitRounds * delayMs / 1000.0;
        std::printf("  %-14s -> %s\n", qPrintable(QFileInfo(path).fileName()), qPrintable(QFileInfo(outcome.output).fileName()));
        std::printf("    wall time %.2f s; latency limit %.2f s (%d requests, %d at a time, x %d ms): %.2fx the limit "
                    "(goal <= %.1fx)\n",
                    outcome.seconds, limit, int(requests.size()), concurrency, delayMs,
                    limit > 0 ? outcome.seconds / limit : 0.0, isPdf ? 1.2 : 1.1);
        std::printf("    sequential rounds %d\n", rounds);
    }
    std::printf("  peak resident memory (VmHWM) %.1f MiB\n", double(peakResidentKiB()) / 1024.0);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    return TestSupport::runBenchmark<QApplication>(argc, argv, run);
}
