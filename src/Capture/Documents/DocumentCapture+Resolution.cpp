/*
 * Finds the file behind the front window and turns it into a captured page. The path the window
 * itself reports is tried first; failing that, a file name is taken from the window title and
 * looked up in the file index, then by a bounded walk of the user's folders. A name that leads to
 * more than one file gives no result rather than a guess. The index query is a coroutine that
 * races a time-out, and the walk runs on a worker thread. Most steps report failure as an empty
 * optional, which ends the capture without a page.
 */
#include "Capture/Documents/DocumentCapture.h"

#include "Platform/Accessibility.h"
#include "Platform/FileSearch.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/ErrorDescription.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QCoroFuture>
#include <QtConcurrent>

#include <coroutine>
#include <memory>

namespace {

DocumentCapture::Timer& installedTimer()
{
    static DocumentCapture::Timer timer;
    return timer;
}

void schedule(std::chrono::milliseconds delay, std::function<void()> fire)
{
    // An empty slot means that no replacement is installed, and the Qt timer below is used.
    if (const DocumentCapture::Timer& timer = installedTimer()) {
        timer(delay, std::move(fire));
        return;
    }
    // The application object as context makes the callback run on its thread, and drops it if the
    // application object is destroyed first.
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(fire));
}

// With several instances running, the first one listed is used, here and in both title lookups, so
// they agree on the process as long as that list does not change.
std::optional<Platform::RunningApplication> firstRunning(const QString& bundleID)
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace || bundleID.isEmpty())
        return std::nullopt;
    const QList<Platform::RunningApplication> running = workspace->runningApplications(bundleID);
    if (running.isEmpty())
        return std::nullopt;
    return running.first();
}

bool accessibilityTrusted()
{
    auto* privacy = Platform::Services::get<Platform::PrivacyAccess>();
    // A missing privacy service counts as not trusted, so no accessibility element is requested.
    return privacy && privacy->isAccessibilityTrusted(false);
}

// The file index's answer and the time-out race for one query; whichever comes first finishes
// it, and the waiting caller is resumed exactly once. Main thread only, so a plain flag will do.
struct FileSearchQuery {
    bool finished = false;
    QStringList paths;
    std::coroutine_handle<> waiter;

    void finish(const QStringList& found)
    {
        // The loser of the race ends here: a time-out firing after the answer, or an answer after
        // the time-out, changes nothing.
        if (finished)
            return;
        finished = true;
        // Stored before the resume, because the resumed caller reads the paths at once.
        paths = found;
        // There is no waiter yet if the answer arrives while the search is still being started;
        // await_ready then sees the flag and the caller never suspends. The handle is cleared
        // before resuming, since the coroutine may run to its end inside resume().
        if (waiter)
            std::exchange(waiter, {}).resume();
    }
};

struct FileSearchAwaiter {
    // Shared with the search callback and the time-out, so the query outlives whichever of them
    // finishes last.
    std::shared_ptr<FileSearchQuery> query;
    bool await_ready() const { return query->finished; }
    void await_suspend(std::coroutine_handle<> handle) { query->waiter = handle; }
    QStringList await_resume() const { return query->paths; }
};

} // namespace

std::optional<Platform::AccessibleElement> DocumentCapture::focusedWindow(const QString& bundleID)
{
    if (!accessibilityTrusted())
        return std::nullopt;
    const std::optional<Platform::RunningApplication> app = firstRunning(bundleID);
    auto* accessibility = Platform::Services::get<Platform::Accessibility>();
    if (!app || !accessibility)
        return std::nullopt;
    const std::optional<Platform::AccessibleElement> application = accessibility->applicationElement(app->processIdentifier);
    if (!application)
        return std::nullopt;
    // The main window stands in when the application reports no focused one.
    for (const QString& name : {QStringLiteral("AXFocusedWindow"), QStringLiteral("AXMainWindow")}) {
        if (std::optional<Platform::AccessibleElement> window = Platform::AX::element(accessibility->attribute(*application, name)))
            return window;
    }
    return std::nullopt;
}

std::optional<QString> DocumentCapture::accessibilityWindowTitle(const QString& bundleID)
{
    const std::optional<Platform::AccessibleElement> window = focusedWindow(bundleID);
    auto* accessibility = Platform::Services::get<Platform::Accessibility>();
    if (!window || !accessibility)
        return std::nullopt;
    return Platform::AX::string(accessibility->attribute(*window, QStringLiteral("AXTitle")));
}

std::optional<QString> DocumentCapture::axDocumentPath(const QString& frontBundleID)
{
    const std::optional<Platform::AccessibleElement> window = focusedWindow(frontBundleID);
    auto* accessibility = Platform::Services::get<Platform::Accessibility>();
    if (!window || !accessibility)
        return std::nullopt;
    const std::optional<QString> value = Platform::AX::string(accessibility->attribute(*window, QStringLiteral("AXDocument")));
    if (!value || value->isEmpty())
        return std::nullopt;
    // A value that is no file URL is passed on as a plain path; resolvePath checks that it exists
    // before using it.
    if (!value->startsWith(QLatin1String("file:")))
        return *value;
    const QUrl url(*value, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> DocumentCapture::frontWindowTitle(const QString& bundleID)
{
    if (std::optional<QString> focused = focusedWindowTitle(bundleID))
        return focused;
    const std::optional<Platform::RunningApplication> app = firstRunning(bundleID);
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!app || !workspace)
        return std::nullopt;
    // Fallback without accessibility: the first named window in layer 0 that belongs to the same
    // process.
    for (const Platform::Workspace::WindowInfo& window : workspace->onScreenWindows()) {
        if (window.processIdentifier == app->processIdentifier && window.layer == 0 && !window.name.isEmpty())
            return window.name;
    }
    return std::nullopt;
}

// Gives a path only if all entries lead to one file. A link and its target resolve to the same
// canonical path and count once; an empty list gives none.
std::optional<QString> DocumentCapture::uniquePath(const QStringList& paths)
{
    QSet<QString> files;
    for (const QString& path : paths) {
        const QString clean = QDir::cleanPath(path);
        // A path that does not exist has no links to resolve; it stays as standardised.
        const QString resolved = QFileInfo(clean).canonicalFilePath();
        files.insert(resolved.isEmpty() ? clean : resolved);
    }
    if (files.size() != 1)
        return std::nullopt;
    return *files.cbegin();
}

QStringList DocumentCapture::scanRoots()
{
    // The other folders usually lie inside the home, but each root has a budget of its own, so a
    // file in Documents can still be found after the walk of the home has run out.
    QStringList roots{QDir::homePath()};
    for (const QStandardPaths::StandardLocation location :
         {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        // An unset XDG folder falls back to the home itself, which is scanned already.
        if (!folder.isEmpty() && !roots.contains(folder))
            roots << folder;
    }
    return roots;
}

namespace {

// What the user threw away is no open document: a same-named file in the Trash
// ($XDG_DATA_HOME/Trash, or a disk's .Trash-<uid>) must not make the lookup ambiguous.
bool isInTrash(const QString& path)
{
    // The closing slash keeps a sibling folder such as "Trash-old" from matching.
    const QString homeTrash
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/");
    return path.startsWith(homeTrash) || path.contains(QLatin1String("/.Trash-")) || path.contains(QLatin1String("/.Trash/"));
}

} // namespace

std::optional<QString> DocumentCapture::filesystemScan(const QString& filename)
{
    return filesystemScan(filename, scanRoots(), scanBudgetPerRoot);
}

std::optional<QString> DocumentCapture::filesystemScan(const QString& filename, const QStringList& roots,
                                                        int budgetPerRoot)
{
    QStringList hits;
    for (const QString& root : roots) {
        if (!QFileInfo(root).isDir())
            continue;
        // Links are listed but never entered, so a loop of links cannot keep the scan going.
        QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        int examined = 0;
        // The budget counts every entry looked at, not just matches, which bounds the time spent
        // in a large tree.
        while (examined < budgetPerRoot && entries.hasNext()) {
            const QString path = entries.next();
            ++examined;
            if (entries.fileName().compare(filename, Qt::CaseInsensitive) != 0 || isInTrash(path))
                continue;
            // Rebuilding the path from the root gives a file the same spelling whether it is met
            // from the home or from Documents, so overlapping roots do not count it twice.
            const QString hit = root + QLatin1Char('/') + QDir(root).relativeFilePath(path);
            if (!hits.contains(hit))
                hits << hit;
            // A second, different hit settles that the name is ambiguous, so the remaining entries
            // and roots need no visit.
            if (hits.size() > 1)
                return std::nullopt;
        }
    }
    return uniquePath(hits);
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after a suspension.
QCoro::Task<QStringList> DocumentCapture::spotlight(QString filename)
{
    auto query = std::make_shared<FileSearchQuery>();
    auto* search = Platform::Services::get<Platform::FileSearch>();
    // Without a search service, or if the search does not start, nobody would finish the query, so
    // the coroutine returns before waiting.
    if (!search || !search->start(filename, [query](const QStringList& paths) { query->finish(paths); }))
        co_return QStringList();
    // The time-out answers with an empty list, which sends mdfind on to the folder walk. It is not
    // cancelled when the index answers first; finish() ignores it then.
    schedule(spotlightTimeout, [query] { query->finish({}); });
    // Named: g++ 12 destroys a temporary in a co_await operand twice.
    FileSearchAwaiter answer{query};
    co_return co_await answer;
}

QCoro::Task<std::optional<QString>> DocumentCapture::mdfind(QString filename)
{
    QCoro::Task<QStringList> indexed = spotlight(filename);
    const QStringList paths = co_await indexed;
    // Any answer from the index is final: if its paths are different files the result is none, and
    // no walk follows.
    if (!paths.isEmpty())
        co_return uniquePath(paths);
    // The walk can touch many entries, so it runs on a pool thread with its own copy of the name
    // while the caller is suspended.
    QFuture<std::optional<QString>> scan = QtConcurrent::run([filename] { return filesystemScan(filename); });
    co_await scan;
    co_return scan.result();
}

QCoro::Task<std::optional<QString>> DocumentCapture::resolvePath(QString frontBundleID)
{
    // A reported path may be stale or not a local file; unless it exists, the title is tried
    // instead.
    if (const std::optional<QString> reported = axDocumentPath(frontBundleID); reported && QFileInfo::exists(*reported))
        co_return *reported;
    const std::optional<QString> title = frontWindowTitle(frontBundleID);
    if (!title)
        co_return std::nullopt;
    const std::optional<QString> filename = filenameFromTitle(*title);
    if (!filename)
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> found = mdfind(*filename);
    co_return co_await found;
}

void DocumentCapture::setTimerForTesting(Timer timer)
{
    installedTimer() = std::move(timer);
}

QString& DocumentCapture::lastMdfindDebug()
{
    static QString text;
    return text;
}

QCoro::Task<std::optional<CapturedPage>> DocumentCapture::capture(QString frontAppName, QString frontBundleID,
                                                                  int maxBlocks)
{
    QCoro::Task<std::optional<QString>> resolving = resolvePath(frontBundleID);
    const std::optional<QString> path = co_await resolving;
    if (!path)
        co_return std::nullopt;
    const QFileInfo file(*path);
    // Lower case is required because the table and extractBlocks compare exactly: "Report.PDF"
    // gives "pdf".
    const QString ext = file.suffix().toLower();
    if (!supportedExtensions().contains(ext))
        co_return std::nullopt;

    QStringList blocks;
    try {
        blocks = extractBlocks(*path, ext, maxBlocks);
    } catch (...) {
        // Whatever the reader throws is logged here and becomes an empty result, so a damaged
        // document does not raise an error in the caller.
        Log::warn(QStringLiteral("document parse failed for ") + *path + QStringLiteral(": ")
                  + localizedDescription(std::current_exception()));
        co_return std::nullopt;
    }
    if (blocks.isEmpty())
        co_return std::nullopt;

    const qsizetype kept = std::min<qsizetype>(blocks.size(), std::max(maxBlocks, 0));
    CapturedPage page;
    page.kind = CaptureKind::document;
    page.appName = frontAppName;
    page.appBundleID = frontBundleID;
    page.title = file.fileName();
    page.url = *path;
    page.detectedLanguage = std::nullopt;
    // Blocks are numbered from 0 in document order, as an id is the block's position in its page.
    for (qsizetype i = 0; i < kept; ++i)
        page.blocks.append(CapturedBlock{int(i), blocks.at(i)});
    page.capturedAt = QDateTime::currentDateTime();
    page.truncatedTotal = int(std::max<qsizetype>(blocks.size() - kept, 0));
    page.partial = false;
    // Set on success as well: here the field carries a note on how the text was obtained, not a
    // failure.
    page.warning = Lf("Document file read directly: %1$@ (more accurate than OCR)", file.fileName());
    co_return page;
}
