// The store's state, its archive on disk, and recording from the clipboard.
#include "App/Clipboard/ClipboardHistoryStore.h"

#include "App/Clipboard/ClipboardHistoryPrepared.h"
#include "Platform/IgnoredClipboardTargets.h"
#include "Platform/Pasteboard.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Util/AppPaths.h"
#include "Util/CommandLine.h"
#include "Util/Log.h"
#include "Util/OutsideFile.h"
#include "Util/SaveFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

// Shared between the store and the writes it queued, which may outlive it.
struct ClipboardHistoryStore::FileState {
    QMutex mutex;
    QString path;
    // The newest save; a queued write whose ticket is older is dropped.
    quint64 latest = 0;
    // The newest snapshot waiting for the writer, and whether a write is queued to take it.
    std::optional<std::pair<QList<ClipboardCategory>, QList<ClipboardItem>>> pending;
    bool writeQueued = false;
};

// What the background read found, for the main thread to publish.
struct LoadResult {
    QList<ClipboardCategory> categories;
    QList<ClipboardItem> items;
    // The damaged copy whose readable records were taken, to be marked once they are saved.
    std::optional<QString> recoveredFrom;
};

namespace {

// A damaged copy whose records were taken back keeps its data, but is not offered again.
QString recoveredName(const QString& damagedCopy)
{
    const qsizetype at = damagedCopy.lastIndexOf(QStringLiteral(".damaged-"));
    return damagedCopy.left(at) + QStringLiteral(".recovered-") + damagedCopy.mid(at + 9);
}

// Image files no record names (left by a deletion cut short) are removed. A file that an archive
// kept aside may still name stays: that archive is the user's, to recover from later.
void sweepImages(const QString& archivePath, const QString& imagesDirectory, const QList<ClipboardItem>& items)
{
    QSet<QString> referenced;
    for (const ClipboardItem& item : items) {
        if (item.imageFilename)
            referenced.insert(*item.imageFilename);
    }
    const QDir images(imagesDirectory);
    QStringList unreferenced;
    for (const QString& name : images.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!referenced.contains(name))
            unreferenced.append(name);
    }
    if (unreferenced.isEmpty())
        return;
    const QFileInfo archive(archivePath);
    const QStringList keptAside =
        archive.absoluteDir().entryList({archive.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : keptAside) {
        QFile copy(archive.absoluteDir().filePath(name));
        if (!copy.open(QIODevice::ReadOnly))
            return; // What it names is unknown: nothing is swept.
        const QByteArray data = copy.readAll();
        unreferenced.removeIf([&](const QString& file) { return data.contains(file.toUtf8()); });
    }
    for (const QString& name : std::as_const(unreferenced))
        QFile::remove(images.filePath(name));
    if (!unreferenced.isEmpty())
        Log::info(QStringLiteral("Clipboard history: removed %1 image files no record names").arg(unreferenced.size()));
}

LoadResult readArchive(const QString& path, const QString& imagesDirectory)
{
    LoadResult result;
    bool sweepable = true;
    if (QFile::exists(path)) {
        QString reason;
        std::optional<ClipboardArchive::Contents> contents;
        if (const std::optional<QByteArray> data
            = OutsideFile::readAtMost(path, ClipboardHistoryStore::maxArchiveBytes, &reason))
            contents = ClipboardArchive::decode(*data, &reason);
        if (contents) {
            result.categories = std::move(contents->categories);
            result.items = std::move(contents->items);
        } else {
            // Kept for the user rather than overwritten by the next save; its images stay where they are.
            const std::optional<QString> kept = AppPaths::keepDamagedCopy(path);
            Log::warn(QStringLiteral("Clipboard history could not be read (%1); %2")
                          .arg(reason, kept ? QStringLiteral("kept as ") + *kept
                                            : QStringLiteral("it could not be moved aside")));
            sweepable = kept.has_value();
        }
    }
    if (result.items.isEmpty()) {
        // An empty history beside a damaged one: take back every record of it that still reads.
        for (const QString& copy : AppPaths::damagedCopies(path)) {
            QString reason;
            const std::optional<QByteArray> data
                = OutsideFile::readAtMost(copy, ClipboardHistoryStore::maxArchiveBytes, &reason);
            if (!data)
                continue;
            ClipboardArchive::Contents salvaged = ClipboardArchive::salvage(*data);
            if (salvaged.items.isEmpty())
                continue;
            Log::info(QStringLiteral("Clipboard history: %1 records taken back from %2")
                          .arg(salvaged.items.size())
                          .arg(copy));
            result.categories.append(salvaged.categories);
            result.items = std::move(salvaged.items);
            result.recoveredFrom = copy;
            break;
        }
    }
    if (sweepable)
        sweepImages(path, imagesDirectory, result.items);
    return result;
}

void writePending(const std::shared_ptr<ClipboardHistoryStore::FileState>& state)
{
    std::pair<QList<ClipboardCategory>, QList<ClipboardItem>> snapshot;
    quint64 ticket = 0;
    {
        QMutexLocker lock(&state->mutex);
        state->writeQueued = false;
        if (!state->pending)
            return;
        snapshot = std::move(*state->pending);
        state->pending.reset();
        ticket = state->latest;
    }
    const QByteArray data = ClipboardArchive::encode(snapshot.first, snapshot.second);
    snapshot = {};
    const std::optional<QString> error =
        AppPaths::writePrivateFile(state->path, data, [&] { return ticket == state->latest; }, &state->mutex);
    if (error)
        SaveFailures::failed(SaveFailures::Store::clipboardHistory, *error);
    else
        SaveFailures::succeeded(SaveFailures::Store::clipboardHistory);
}
} // namespace

ClipboardHistoryStore& ClipboardHistoryStore::shared()
{
    static ClipboardHistoryStore* store = new ClipboardHistoryStore(std::nullopt, Loading::inBackground);
    return *store;
}

ClipboardHistoryStore::ClipboardHistoryStore(const std::optional<QString>& baseDirectory, Loading loading,
                                             QObject* parent)
    : QObject(parent)
    , m_categories(ClipboardCategory::builtIn())
    , m_file(std::make_shared<FileState>())
{
    m_imageCache.setMaxCost(int(imageCacheBytes / 1024));
    m_writer.setMaxThreadCount(1);
    m_preparer.setMaxThreadCount(1);
    m_baseDirectory = baseDirectory ? *baseDirectory : AppPaths::applicationSupportFile(QStringLiteral("ClipboardHistory"));
    m_imagesDirectory = QDir(m_baseDirectory).filePath(imagesFolderName);
    m_archivePath = QDir(m_baseDirectory).filePath(archiveName);
    m_file->path = m_archivePath;
    ensureDirectories();

    if (loading == Loading::now) {
        applyLoadResult(readArchive(m_archivePath, m_imagesDirectory));
        return;
    }
    auto result = std::make_shared<LoadResult>();
    m_loadResult = result;
    m_loading = QtConcurrent::run(&m_writer, [result, path = m_archivePath, images = m_imagesDirectory] {
        *result = readArchive(path, images);
    });
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher] {
        watcher->deleteLater();
        finishBackgroundLoad();
        // A change that came while the archive was read was left for now; look again.
        if (m_pollTimer)
            pollPasteboard();
    });
    watcher->setFuture(m_loading);
}

ClipboardHistoryStore::~ClipboardHistoryStore()
{
    stopMonitoring();
    waitForRecordings();
    waitForWrites();
}

void ClipboardHistoryStore::finishBackgroundLoad()
{
    if (m_loaded)
        return;
    m_loading.waitForFinished();
    LoadResult result = m_loadResult ? std::move(*m_loadResult) : LoadResult{};
    m_loadResult.reset();
    applyLoadResult(std::move(result));
}

void ClipboardHistoryStore::applyLoadResult(LoadResult result)
{
    applyLoaded(std::move(result.categories), std::move(result.items));
    if (!result.recoveredFrom)
        return;
    // The records taken back are written at once; only then is their source marked as taken,
    // on the writer after that write, so a crash in between offers them again.
    save();
    m_writer.start([copy = *result.recoveredFrom, archive = m_archivePath] {
        if (QFile::exists(archive))
            QFile::rename(copy, recoveredName(copy));
    });
}

void ClipboardHistoryStore::waitForLoad()
{
    finishBackgroundLoad();
}

const QList<ClipboardCategory>& ClipboardHistoryStore::categories()
{
    waitForLoad();
    return m_categories;
}

const QList<ClipboardItem>& ClipboardHistoryStore::items()
{
    waitForLoad();
    return m_items;
}

void ClipboardHistoryStore::ensureDirectories()
{
    AppPaths::ensurePrivateDir(m_baseDirectory);
    AppPaths::ensurePrivateDir(m_imagesDirectory);
}

void ClipboardHistoryStore::applyLoaded(QList<ClipboardCategory> storedCategories, QList<ClipboardItem> storedItems)
{
    QList<ClipboardCategory> groups = ClipboardCategory::builtIn();
    for (ClipboardCategory& group : storedCategories) {
        if (group.isSystem)
            continue;
        const bool known = std::any_of(groups.cbegin(), groups.cend(),
                                       [&](const ClipboardCategory& other) { return other.id == group.id; });
        if (known)
            continue;
        group.isSystem = false;
        groups.append(std::move(group));
    }
    std::stable_sort(storedItems.begin(), storedItems.end(), [](const ClipboardItem& a, const ClipboardItem& b) {
        if (a.isPinned != b.isPinned)
            return a.isPinned;
        return a.createdAt > b.createdAt;
    });
    m_categories = std::move(groups);
    m_items = std::move(storedItems);
    m_loaded = true;
    emit changed();
}

void ClipboardHistoryStore::save()
{
    ensureDirectories();
    std::shared_ptr<FileState> state = m_file;
    QMutexLocker lock(&state->mutex);
    ++state->latest;
    // Shares the lists' storage; the next change copies them only if the writer still holds them.
    state->pending.emplace(m_categories, m_items);
    if (state->writeQueued)
        return;
    state->writeQueued = true;
    lock.unlock();
    m_writer.start([state] { writePending(state); });
}

void ClipboardHistoryStore::waitForWrites()
{
    m_writer.waitForDone();
}

void ClipboardHistoryStore::insertSorted(ClipboardItem item)
{
    if (item.isPinned) {
        m_items.insert(0, std::move(item));
        return;
    }
    const auto firstUnpinned =
        std::find_if(m_items.cbegin(), m_items.cend(), [](const ClipboardItem& other) { return !other.isPinned; });
    m_items.insert(firstUnpinned - m_items.cbegin(), std::move(item));
}

QString ClipboardHistoryStore::normalizedCategoryID(const QString& id) const
{
    if (id == ClipboardCategory::allID)
        return ClipboardCategory::clipboardID;
    const bool known = std::any_of(m_categories.cbegin(), m_categories.cend(),
                                   [&](const ClipboardCategory& group) { return group.id == id; });
    return known ? id : ClipboardCategory::clipboardID;
}

void ClipboardHistoryStore::trimUnpinnedIfNeeded()
{
    qsizetype unpinned = std::count_if(m_items.cbegin(), m_items.cend(),
                                       [](const ClipboardItem& item) { return !item.isPinned; });
    for (qsizetype i = m_items.size() - 1; i >= 0 && unpinned > unpinnedLimit; --i) {
        if (m_items[i].isPinned)
            continue;
        const ClipboardItem removed = m_items.takeAt(i);
        removeImageFile(removed);
        --unpinned;
    }
}

void ClipboardHistoryStore::removeImageFile(const ClipboardItem& item)
{
    m_imageCache.remove(item.id);
    if (const std::optional<QString> path = imagePath(item))
        QFile::remove(*path);
}

std::optional<QString> ClipboardHistoryStore::imagePath(const ClipboardItem& item) const
{
    if (!item.imageFilename || !ClipboardArchive::isBareFileName(*item.imageFilename))
        return std::nullopt;
    return QDir(m_imagesDirectory).filePath(*item.imageFilename);
}

qsizetype ClipboardHistoryStore::indexOf(const QString& itemID) const
{
    const QString id = itemID.toUpper();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == id)
            return i;
    }
    return -1;
}

QSet<QString> ClipboardHistoryStore::contentHashes() const
{
    QSet<QString> hashes;
    hashes.reserve(m_items.size());
    for (const ClipboardItem& item : m_items)
        hashes.insert(item.contentHash);
    return hashes;
}

// Monitoring.

void ClipboardHistoryStore::startMonitoring()
{
    if (CommandLine::contains(QStringLiteral("--regression")))
        return;
    if (m_pollTimer)
        return;
    auto* pasteboard = Platform::Services::get<Platform::Pasteboard>();
    // Whatever the clipboard holds now was copied before we looked: it is not recorded.
    m_lastObservedChangeCount = pasteboard ? pasteboard->changeCount() : -1;
    m_ignoredChangeCount.reset();
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(pollIntervalMs);
    connect(timer, &QTimer::timeout, this, [self = QPointer(this)] {
        if (self)
            self->pollPasteboard();
    });
    if (pasteboard) {
        m_changeObserver = connect(pasteboard, &Platform::Pasteboard::changed, timer, [timer] {
            if (!timer->isActive())
                timer->start();
        });
    }
    m_pollTimer = timer;
}

void ClipboardHistoryStore::stopMonitoring()
{
    if (!m_pollTimer)
        return;
    disconnect(m_changeObserver);
    m_pollTimer->stop();
    m_pollTimer->deleteLater();
    m_pollTimer = nullptr;
}

void ClipboardHistoryStore::pollPasteboard()
{
    // Until the archive is in, a change is left for the look that follows the load.
    if (!m_loaded)
        return;
    auto* pasteboard = Platform::Services::get<Platform::Pasteboard>();
    if (!pasteboard)
        return;
    const qint64 count = pasteboard->changeCount();
    if (count == m_lastObservedChangeCount)
        return;
    m_lastObservedChangeCount = count;
    if (m_ignoredChangeCount && *m_ignoredChangeCount == count) {
        m_ignoredChangeCount.reset();
        return;
    }
    const QStringList types = pasteboard->types();
    if (Platform::offersIgnoredClipboardTarget(types))
        return;

    Source source;
    if (auto* workspace = Platform::Services::get<Platform::Workspace>()) {
        if (const std::optional<Platform::RunningApplication> front = workspace->frontmostApplication()) {
            source.bundleID = front->bundleIdentifier;
            source.name = front->localizedName;
        }
    }

    // The contents are fetched off this thread and given up part way when they will not be kept:
    // an image past the bound, a text past the character limit.
    std::optional<QFuture<Platform::PasteboardFetch>> pngFetch, tiffFetch;
    if (types.contains(QLatin1String(Platform::Pasteboard::pngType)))
        pngFetch = pasteboard->fetch(QString::fromLatin1(Platform::Pasteboard::pngType), imageFetchGuard());
    if (types.contains(QLatin1String(Platform::Pasteboard::tiffType)))
        tiffFetch = pasteboard->fetch(QString::fromLatin1(Platform::Pasteboard::tiffType), imageFetchGuard());
    // Text is the fallback of image data that cannot be read or decoded.
    QFuture<Platform::PasteboardFetch> textFetch =
        pasteboard->fetch(QString::fromLatin1(Platform::Pasteboard::plainTextType), textFetchGuard());

    ClipboardCapture capture;
    capture.sourceBundleID = source.bundleID;
    capture.sourceAppName = source.name;
    capture.knownHashes = contentHashes();
    capture.imagesDirectory = m_imagesDirectory;
    m_recordings.push_back(QtConcurrent::run(&m_preparer, [capture = std::move(capture), pngFetch, tiffFetch,
                                                            textFetch]() mutable {
        // Each fetch runs on the pasteboard's own threads: waiting here holds up no other.
        bool tooLarge = false;
        const auto bytes = [&](QFuture<Platform::PasteboardFetch>& fetch) {
            std::optional<QByteArray> data;
            Platform::PasteboardFetch result = fetch.result();
            tooLarge = tooLarge || result.abandoned;
            if (!result.abandoned && result.data && !result.data->isEmpty())
                data = std::move(result.data);
            return data;
        };
        // PNG bytes are final even when broken; TIFF only when there are none.
        if (pngFetch)
            capture.png = bytes(*pngFetch);
        if (!capture.png && tiffFetch)
            capture.tiff = bytes(*tiffFetch);
        // An image past the bound is not recorded as its caption either.
        if (tooLarge)
            return Prepared{};
        if (std::optional<QByteArray> text = bytes(textFetch))
            capture.text = QString::fromUtf8(*text);
        if (!capture.png && !capture.tiff && !capture.text)
            return Prepared{};
        return prepareCapture(capture);
    }));
    auto* watcher = new QFutureWatcher<Prepared>(this);
    connect(watcher, &QFutureWatcher<Prepared>::finished, this, [this, watcher] {
        watcher->deleteLater();
        applyFinishedRecordings();
    });
    watcher->setFuture(m_recordings.back());
}

void ClipboardHistoryStore::applyFinishedRecordings()
{
    // In poll order: a later poll's result waits for an earlier one still being prepared.
    while (!m_recordings.empty() && m_recordings.front().isFinished()) {
        Prepared prepared = m_recordings.front().result();
        m_recordings.pop_front();
        commit(std::move(prepared), ClipboardCategory::clipboardID);
    }
}

void ClipboardHistoryStore::waitForRecordings()
{
    while (!m_recordings.empty()) {
        m_recordings.front().waitForFinished();
        applyFinishedRecordings();
    }
}

Platform::PasteboardFetchGuard ClipboardHistoryStore::imageFetchGuard()
{
    return [](const QByteArray& soFar, qint64 announcedSize) {
        return announcedSize <= imageByteLimit && soFar.size() <= imageByteLimit;
    };
}

Platform::PasteboardFetchGuard ClipboardHistoryStore::textFetchGuard()
{
    return Platform::textLimitGuard(textCharacterLimit);
}

std::optional<ClipboardItem> ClipboardHistoryStore::recordText(const QString& text,
                                                               const std::optional<QString>& sourceBundleID,
                                                               const std::optional<QString>& sourceAppName,
                                                               const QString& categoryID)
{
    waitForLoad();
    ClipboardCapture capture;
    capture.text = text;
    capture.sourceBundleID = sourceBundleID;
    capture.sourceAppName = sourceAppName;
    return commit(prepareCapture(capture), categoryID);
}

std::optional<ClipboardItem> ClipboardHistoryStore::recordImage(const QByteArray& data,
                                                                const std::optional<QString>& sourceBundleID,
                                                                const std::optional<QString>& sourceAppName,
                                                                const QString& categoryID)
{
    waitForLoad();
    ClipboardCapture capture;
    capture.png = data;
    capture.sourceBundleID = sourceBundleID;
    capture.sourceAppName = sourceAppName;
    capture.knownHashes = contentHashes();
    capture.imagesDirectory = m_imagesDirectory;
    ensureDirectories();
    return commit(prepareCapture(capture), categoryID);
}

std::optional<ClipboardItem> ClipboardHistoryStore::commit(Prepared prepared, const QString& categoryID)
{
    if (prepared.kind == Prepared::Kind::refused)
        return std::nullopt;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto existing = std::find_if(m_items.cbegin(), m_items.cend(), [&](const ClipboardItem& item) {
        return item.contentHash == prepared.item.contentHash;
    });
    if (existing != m_items.cend()) {
        // Copied again: the stored record comes to the top with the new time; its file stays.
        if (prepared.writtenFile && prepared.item.imageFilename)
            QFile::remove(QDir(m_imagesDirectory).filePath(*prepared.item.imageFilename));
        ClipboardItem item = m_items.takeAt(existing - m_items.cbegin());
        item.createdAt = now;
        if (prepared.item.sourceAppBundleID)
            item.sourceAppBundleID = prepared.item.sourceAppBundleID;
        if (prepared.item.sourceAppName)
            item.sourceAppName = prepared.item.sourceAppName;
        item.refreshSearchText();
        insertSorted(item);
        save();
        emit changed();
        return item;
    }
    if (prepared.kind == Prepared::Kind::image && !prepared.writtenFile) {
        // Known when prepared, dropped since: the bytes are gone and the content is not kept.
        return std::nullopt;
    }
    ClipboardItem item = std::move(prepared.item);
    if (item.kind == ClipboardItemKind::image)
        item.text = imageLabel(item.imageWidth.value_or(0), item.imageHeight.value_or(0));
    item.createdAt = now;
    item.categoryID = normalizedCategoryID(categoryID);
    item.isPinned = false;
    item.refreshSearchText();
    insertSorted(item);
    trimUnpinnedIfNeeded();
    save();
    emit changed();
    return item;
}
#include "moc_ClipboardHistoryStore.cpp"
