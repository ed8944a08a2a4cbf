/*
 * Holds both ends of the command-line tools. In the running instance handle() relaunches a browser
 * or builds a probe report as text. In the tool process relaunchBrowser(), probeCapture() and
 * probeBrowser() send the matching request over the instance socket and block until the reply is
 * there; the two probes then turn the reply into a report file. A capture that fails inside a
 * probe becomes an entry of the report, so the other results are still delivered.
 */
#include "App/Tools/InstanceTools.h"

#include "App/Tools/ToolReports.h"
#include "Capture/AccessibilityCapture.h"
#include "Capture/CaptureRouter.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Capture/Screen/OCRCapture.h"
#include "Capture/ScriptRunner.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/JS.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/BrowserProfile.h"
#include "Translate/ErrorDescription.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Text/Uuid.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace InstanceTools {

namespace {

// Handed to each capture of both probes, to the document extraction and to the browser script.
constexpr int probeBlocks = 60;

QStringList textsOf(const CapturedPage& page)
{
    QStringList texts;
    for (const CapturedBlock& block : page.blocks)
        texts.append(block.text);
    return texts;
}

ToolReports::Outcome failure()
{
    // Call this only from inside a catch block, since std::current_exception() is null elsewhere.
    // The plain string becomes the failed form of the outcome, as opposed to a
    // ToolReports::Capture.
    return localizedDescription(std::current_exception());
}

QCoro::Task<ToolReports::Outcome> captured(QCoro::Task<CapturedPage> capture, bool withKind)
{
    try {
        // A QCoro task keeps the exception of its coroutine until it is awaited, so a failed
        // capture surfaces here and is turned into an outcome.
        const CapturedPage page = co_await capture;
        co_return ToolReports::Capture{textsOf(page), withKind ? page.kind.rawValue() : QString()};
    } catch (...) {
        co_return failure();
    }
}

QCoro::Task<QString> captureProbeReport()
{
    ToolReports::CaptureProbe probe;
    // Without a front application this part of the report stays unset and the captures below still
    // run.
    if (const std::optional<CaptureRouter::FrontApp> front = CaptureRouter::frontApp()) {
        ToolReports::CaptureProbe::Front facts;
        facts.name = front->name;
        facts.bundleID = front->bundleID;
        facts.windowTitle = DocumentCapture::frontWindowTitle(front->bundleID);
        // The file name is derived from the title, so it stays unset when the window has none.
        if (facts.windowTitle)
            facts.fileName = DocumentCapture::filenameFromTitle(*facts.windowTitle);
        QCoro::Task<std::optional<QString>> resolving = DocumentCapture::resolvePath(front->bundleID);
        facts.documentPath = co_await resolving;
        facts.mdfindDebug = DocumentCapture::lastMdfindDebug();
        if (facts.documentPath) {
            try {
                // The suffix is lower-cased before it selects the format: "Report.DOCX" is passed
                // as "docx".
                facts.documentBlocks = ToolReports::Capture{DocumentCapture::extractBlocks(
                    *facts.documentPath, QFileInfo(*facts.documentPath).suffix().toLower(), probeBlocks), QString()};
            } catch (...) {
                // An extraction that throws is noted for the document alone; the name, title and
                // path found so far are kept.
                facts.documentBlocks = failure();
            }
        }
        probe.front = facts;
    }
    // Every capture runs, whatever the one before it did.
    QCoro::Task<ToolReports::Outcome> accessibility = captured(AccessibilityCapture().capture(probeBlocks), false);
    // Awaited before the next task is created. QCoro tasks start when they are made, so creating
    // all three first would let the captures overlap.
    probe.accessibility = co_await accessibility;
    QCoro::Task<ToolReports::Outcome> ocr = captured(OCRCapture::capture(probeBlocks, std::nullopt, true), false);
    probe.ocr = co_await ocr;
    QCoro::Task<ToolReports::Outcome> automatic
        = captured(CaptureRouter::capture(CapturePreference::auto_, probeBlocks), true);
    // The one capture reported with its kind, because here the router picks the method and the
    // report has to say which it was.
    probe.automatic = co_await automatic;
    co_return ToolReports::captureProbe(probe);
}

// The browser to probe: the front application's row of the table, else the first row (Firefox
// left out, which is never scripted) with an instance running.
std::optional<BrowserProfile> probedBrowser()
{
    const std::optional<Platform::RunningApplication> front = ScriptRunner::frontmostApp();
    if (const std::optional<BrowserProfile> profile = BrowserProfile::profile(front ? front->bundleIdentifier : std::nullopt))
        return profile;
    // Without a workspace service there is no way to look for running browsers, so only the front
    // application could have matched.
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace)
        return std::nullopt;
    for (const BrowserProfile& row : BrowserProfile::all()) {
        if (row.bundleID == QLatin1String("org.mozilla.firefox"))
            continue;
        for (const Platform::RunningApplication& app : workspace->runningApplications(row.bundleID)) {
            // A listed application may have ended already, so a non-empty list is not enough. With
            // several browsers running, the order of the table decides.
            if (!workspace->isTerminated(app))
                return row;
        }
    }
    return std::nullopt;
}

QCoro::Task<QString> browserProbeReport()
{
    const std::optional<BrowserProfile> profile = probedBrowser();
    // Finding no browser is an ordinary report and not an exception, so the tool process receives
    // it as a successful reply.
    if (!profile)
        co_return ToolReports::noScriptableBrowser();
    const BrowserScriptCapture capture{*profile, Uuid::create()};
    const QString script = JS::sharedScript(true, false, probeBlocks);
    try {
        QCoro::Task<QString> running = capture.executeJavaScript(script, false);
        const QString reply = co_await running;
        // Parsing sits inside the try as well, so a reply that cannot be parsed is reported under
        // the browser's name like a script that failed.
        const CapturedPage page = BrowserScriptCapture::parse(reply, *profile);
        co_return ToolReports::browserProbe(profile->displayName, ToolReports::Capture{textsOf(page), QString()}, page.title);
    } catch (...) {
        co_return ToolReports::browserProbe(profile->displayName, failure(), QString());
    }
}

void printError(const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Sends the probe's request and writes what comes back (or why nothing did) as its report.
void runProbe(const QString& tool, const QString& defaultPath)
{
    const SingleInstance::ToolReply reply
        = SingleInstance::requestTool(SingleInstance::defaultSocketPath(), {tool, QString()});
    // Told on standard error and also written to the report below, so a reader of the file alone
    // does not mistake an old report for a new one.
    if (reply.kind == SingleInstance::ToolReply::Kind::notRunning)
        printError(notRunningText());
    const QString path = reportPath(QCoreApplication::arguments(), defaultPath);
    if (!writeReport(path, reportFor(reply)))
        Log::warn(QStringLiteral("probe report not written to %1").arg(path));
}

} // namespace

QCoro::Task<QString> handle(SingleInstance::ToolRequest request)
{
    if (request.tool == QLatin1String("relaunch-browser")) {
        QCoro::Task<void> relaunching = BrowserScriptAccess::relaunch(request.argument);
        co_await relaunching;
        // An empty result reaches the client as a bare "tool-ok". A failed relaunch throws
        // instead, and the instance sends that as "tool-error".
        co_return QString();
    }
    if (request.tool == QLatin1String("probe-browser")) {
        QCoro::Task<QString> probing = browserProbeReport();
        co_return co_await probing;
    }
    // No test is needed for "probe-capture": parseToolRequest() lets three tools through and the
    // other two are handled above. A tool added there needs its own branch here, or it would run
    // this probe.
    QCoro::Task<QString> probing = captureProbeReport();
    co_return co_await probing;
}

QString notRunningText()
{
    return L("Veltora Pro is not running. Start it, then run the tool again.");
}

QString reportFor(const SingleInstance::ToolReply& reply)
{
    switch (reply.kind) {
    case SingleInstance::ToolReply::Kind::ok:
        return reply.text;
    case SingleInstance::ToolReply::Kind::notRunning:
        return QStringLiteral("FAIL ") + notRunningText();
    case SingleInstance::ToolReply::Kind::error:
        break;
    }
    // Failed replies share one form: the error "unknown tool x" becomes "FAIL unknown tool x",
    // while a successful result is passed on unchanged.
    return QStringLiteral("FAIL ") + reply.text;
}

QString reportPath(const QStringList& arguments, const QString& fallback)
{
    // With the arguments "app --out r.txt" the index is 1 and the path is at 2. An "--out" that
    // comes last has no value, so the fallback is used.
    const qsizetype at = arguments.indexOf(QStringLiteral("--out"));
    if (at < 0 || at + 1 >= arguments.size())
        return fallback;
    return arguments.at(at + 1);
}

bool writeReport(const QString& path, const QString& text)
{
    // For "/tmp/r.txt" the working file is "/tmp/.r.txt." plus random characters. It has to be in
    // the same folder because rename() cannot move a file across file systems.
    const QFileInfo target(path);
    // A new file beside the report, made exclusively and private, then renamed over the path:
    // the rename replaces whatever entry is there (a symlink included) instead of writing
    // through it.
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    const QByteArray bytes = text.toUtf8();
    // Flushing here brings out a full disk before the rename, so a failed write leaves the earlier
    // report as it was.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return false;
    }
    ::fchmod(file.handle(), S_IRUSR | S_IWUSR);
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        file.remove();
        return false;
    }
    // The file now lives under the report's name. Without this the destructor would try to delete
    // the temporary name, which is no longer this object's.
    file.setAutoRemove(false);
    return true;
}

QCoro::Task<> relaunchBrowser(QString bundleID)
{
    const SingleInstance::ToolReply reply
        = SingleInstance::requestTool(SingleInstance::defaultSocketPath(), {QStringLiteral("relaunch-browser"), bundleID});
    if (reply.kind == SingleInstance::ToolReply::Kind::notRunning)
        printError(notRunningText());
    co_return;
}

QCoro::Task<> probeCapture()
{
    // This path is only the fallback; "--out" on the command line replaces it.
    runProbe(QStringLiteral("probe-capture"), QStringLiteral("/tmp/qx-capture-probe.txt"));
    co_return;
}

QCoro::Task<> probeBrowser()
{
    // requestTool() blocks and nothing here is awaited, so the attempt to write the report is over
    // by the time this call returns.
    runProbe(QStringLiteral("probe-browser"), QStringLiteral("/tmp/qx-browser-probe.txt"));
    co_return;
}

} // namespace InstanceTools
