#include "Translate/TranslationCache.h"

#include "Translate/TranslateError.h"
#include "Util/AppPaths.h"
#include "Util/Json/JsonStringWriter.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/OutsideFile.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

// Shared between a cache and the file work it has queued, which may outlive it.
struct TranslationCache::FileState {
    QMutex mutex;
    // The newest write or clear; a queued write whose ticket is older is dropped.
    quint64 latest = 0;
    QString path;
    // The newest entries waiting for the writer, and whether a write is queued to take them:
    // stores made while a write is out are written together by the next one.
    std::optional<QHash<QString, QString>> pending;
    bool writeQueued = false;
};

// What the start-up read found, handed from the file thread to the first caller that waits.
struct TranslationCache::LoadState {
    QHash<QString, QString> entries;
    bool usable = false;
};

namespace {

// One thread for the cache file, so the start-up read and the rewrites reach the disk in the
// order they were asked for.
QThreadPool& writerPool()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(30000);
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

struct ReadOutcome {
    QHash<QString, QString> entries;
    std::optional<TranslationCacheError> error;
};

// A file from outside (another edition's cache) is refused when it is a symbolic link or leads
// out of its folder; any larger than maxFileBytes is refused unread.
ReadOutcome readCacheFile(const QString& path, bool fromOutside)
{
    ReadOutcome outcome;
    QString error;
    const std::optional<QByteArray> data
        = fromOutside ? OutsideFile::read(path, QFileInfo(path).absolutePath(), TranslationCache::maxFileBytes, &error)
                      : OutsideFile::readAtMost(path, TranslationCache::maxFileBytes, &error);
    if (!data) {
        outcome.error.emplace(TranslationCacheError::Kind::unreadable, error);
        return outcome;
    }
    try {
        outcome.entries = TranslationCache::decode(*data);
    } catch (const TranslationCacheError& error) {
        outcome.error.emplace(error);
    }
    return outcome;
}

TranslationCache::WriteOutcome writeSnapshot(std::shared_ptr<TranslationCache::FileState> state, quint64 ticket,
                                             QHash<QString, QString> entries)
{
    {
        QMutexLocker lock(&state->mutex);
        if (ticket != state->latest)
            return {};
    }
    const QByteArray data = TranslationCache::encode(entries);
    entries = {};

    // Checked and committed under the lock that clear() takes, so a clear that comes while the
    // data is being written is never undone by this write.
    return {AppPaths::writePrivateFile(
        state->path, data, [&] { return ticket == state->latest; }, &state->mutex)};
}

// Writes the newest pending entries, if a clear or a direct write has not taken them meanwhile.
void writePending(const std::shared_ptr<TranslationCache::FileState>& state)
{
    QHash<QString, QString> entries;
    quint64 ticket = 0;
    {
        QMutexLocker lock(&state->mutex);
        state->writeQueued = false;
        if (!state->pending)
            return;
        entries = std::move(*state->pending);
        state->pending.reset();
        ticket = state->latest;
    }
    const TranslationCache::WriteOutcome outcome = writeSnapshot(state, ticket, std::move(entries));
    if (outcome.error)
        Log::warn(QStringLiteral("translation cache not saved, kept in memory: ") + *outcome.error);
}

} // namespace

TranslationCacheError::TranslationCacheError(Kind kind, QString detail)
    : m_kind(kind)
    , m_detail(std::move(detail))
{
    static const char* const names[] = {"unreadable", "malformed", "saveFailed"};
    m_what = QByteArray("TranslationCacheError.") + names[int(kind)] + ": " + m_detail.toUtf8();
}

QString TranslationCacheError::description() const
{
    switch (m_kind) {
    case Kind::unreadable:
        return Lf("The translation cache file cannot be read: %1$@", m_detail);
    case Kind::malformed:
        return Lf("The translation cache file is not in the expected format: %1$@", m_detail);
    case Kind::saveFailed:
        return Lf("The translation cache could not be saved: %1$@", m_detail);
    }
    return m_detail;
}

QThreadPool& TranslationCache::fileThread()
{
    return writerPool();
}

TranslationCache& TranslationCache::shared()
{
    static TranslationCache* cache = new TranslationCache();
    return *cache;
}

TranslationCache::TranslationCache(const std::optional<QString>& directory)
    : m_file(std::make_shared<FileState>())
{
    const QString folder = directory.value_or(AppPaths::applicationSupportDir());
    AppPaths::ensurePrivateDir(folder);
    m_fileURL = QDir(folder).filePath(fileName);
    m_file->path = m_fileURL;

    // A full cache takes a tenth of a second and more to read and decode: that happens on the
    // file thread, and the first caller that needs the entries waits for it.
    auto load = std::make_shared<LoadState>();
    m_load = load;
    m_loading = QtConcurrent::run(&writerPool(), [load, path = m_fileURL] {
        ReadOutcome read = readCacheFile(path, false);
        // A missing or damaged file starts an empty cache; the first store replaces it.
        if (!read.error) {
            load->entries = std::move(read.entries);
            load->usable = true;
        }
    });
}

TranslationCache::~TranslationCache() = default;

QCoro::Task<> TranslationCache::whenLoaded()
{
    if (m_loaded)
        co_return;
    const QFuture<void> loading = m_loading;
    co_await loading;
    // The first caller to resume adopts the entries; a clear in the meantime has made them moot.
    if (m_loaded)
        co_return;
    m_loaded = true;
    if (m_load && m_load->usable)
        m_memory = std::move(m_load->entries);
    m_load.reset();
}

QCoro::Task<> TranslationCache::waitForWrites()
{
    // The file thread takes its work in order: once this runs, everything queued before it is done.
    co_await QtConcurrent::run(&writerPool(), [] {});
}

QByteArray TranslationCache::keyMaterial(const std::optional<QString>& source, const QString& target,
                                         const QString& context, const QString& text)
{
    const QStringList parts{source.value_or(QStringLiteral("auto")), target, context, text};
    return JsonStringWriter::array(parts);
}

QString TranslationCache::key(const std::optional<QString>& source, const QString& target, const QString& context,
                              const QString& text)
{
    const QByteArray digest =
        QCryptographicHash::hash(keyMaterial(source, target, context, text), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

QByteArray TranslationCache::encode(const QHash<QString, QString>& entries)
{
    return JsonStringWriter::object(entries);
}

QHash<QString, QString> TranslationCache::decode(const QByteArray& data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw TranslationCacheError(TranslationCacheError::Kind::malformed, parseError.errorString());
    if (!document.isObject())
        throw TranslationCacheError(TranslationCacheError::Kind::malformed, QStringLiteral("not an object"));

    const QJsonObject object = document.object();
    QHash<QString, QString> entries;
    entries.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString())
            throw TranslationCacheError(TranslationCacheError::Kind::malformed,
                                        QStringLiteral("a translation is not text"));
        entries.insert(it.key(), it.value().toString());
    }
    return entries;
}

QCoro::Task<QStringList> TranslationCache::translate(QStringList texts, std::optional<QString> source, QString target,
                                                     QString context, Fetch fetch, RequestContext request)
{
    if (!m_loaded)
        co_await whenLoaded();

    QStringList keys;
    keys.reserve(texts.size());
    for (const QString& text : std::as_const(texts))
        keys.append(key(source, target, context, text));

    // Each missing text is asked for once, however often the batch repeats it.
    QStringList missingTexts;
    QStringList missingKeys;
    QSet<QString> collected;
    // This batch's translations as the cache holds them now; later stores cannot change them.
    QHash<QString, QString> translations;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& entryKey = keys.at(i);
        const auto hit = m_memory.constFind(entryKey);
        if (hit != m_memory.cend()) {
            translations.insert(entryKey, hit.value());
        } else if (!collected.contains(entryKey)) {
            collected.insert(entryKey);
            missingTexts.append(texts.at(i));
            missingKeys.append(entryKey);
        }
    }
    const int epochAtLookup = m_epoch;

    if (!missingTexts.isEmpty()) {
        const QStringList fetched = co_await fetch(missingTexts);
        request.throwIfCancelled();
        if (fetched.size() != missingTexts.size())
            throw TranslateError::badResponse(
                L("The number of translations does not match and is not written to the cache."));
        for (qsizetype i = 0; i < missingKeys.size(); ++i)
            translations.insert(missingKeys.at(i), fetched.at(i));

        // A clear or an import since the lookup means these belong to a cache that is gone.
        if (m_epoch == epochAtLookup) {
            for (qsizetype i = 0; i < missingKeys.size(); ++i)
                m_memory.insert(missingKeys.at(i), fetched.at(i));
            if (m_memory.size() > storeLimit)
                cutTo(storeCutSize);
            // The caller has its translations now; the file follows on the file thread.
            scheduleWrite();
        }
    }

    QStringList result;
    result.reserve(texts.size());
    for (const QString& entryKey : std::as_const(keys))
        result.append(translations.value(entryKey));
    co_return result;
}

void TranslationCache::clear()
{
    ++m_epoch;
    m_memory.clear();
    // What the start-up read brings back belongs to the file being deleted.
    m_loaded = true;
    m_load.reset();
    QMutexLocker lock(&m_file->mutex);
    // Any write still queued is older than this clear and must not bring the file back.
    ++m_file->latest;
    m_file->pending.reset();
    QFile::remove(m_fileURL);
}

QCoro::Task<> TranslationCache::importCommunityCache(QString fileURL)
{
    if (!m_loaded)
        co_await whenLoaded();
    const ReadOutcome read = co_await QtConcurrent::run(&readCacheFile, fileURL, true);
    if (read.error)
        throw *read.error;

    for (auto it = read.entries.cbegin(); it != read.entries.cend(); ++it) {
        if (!m_memory.contains(it.key()))
            m_memory.insert(it.key(), it.value());
    }
    if (m_memory.size() > importLimit)
        cutTo(importLimit);
    // Raised before the write is awaited, so a fetch that was out when the import began cannot
    // store into the merged cache while the file is being written.
    ++m_epoch;

    // The merged entries are exactly what the file now holds, so there is nothing to read back.
    // When the write fails they stay in memory rather than giving way to the older file, and the
    // import reports the failure instead of success.
    const WriteOutcome outcome = co_await writeFile();
    if (outcome.error)
        throw TranslationCacheError(TranslationCacheError::Kind::saveFailed, *outcome.error);
}

void TranslationCache::scheduleWrite()
{
    std::shared_ptr<FileState> state = m_file;
    QMutexLocker lock(&state->mutex);
    ++state->latest;
    // Shares the entries' storage; the next change in memory copies it only if the writer still
    // holds it then.
    state->pending = m_memory;
    if (state->writeQueued)
        return;
    state->writeQueued = true;
    lock.unlock();
    writerPool().start([state] { writePending(state); });
}

QCoro::Task<TranslationCache::WriteOutcome> TranslationCache::writeFile()
{
    quint64 ticket = 0;
    {
        QMutexLocker lock(&m_file->mutex);
        ticket = ++m_file->latest;
        // This write holds everything in memory: a store still waiting has nothing more to add.
        m_file->pending.reset();
    }
    std::shared_ptr<FileState> state = m_file;
    QHash<QString, QString> snapshot = m_memory;
    co_return co_await QtConcurrent::run(&writerPool(), &writeSnapshot, std::move(state), ticket, std::move(snapshot));
}

void TranslationCache::cutTo(int limit)
{
    // One walk that keeps the first `limit` entries and erases what follows until no more than
    // `limit` are left: erase() hands back the entry after the erased one and never rehashes, so
    // the thousands dropped are neither copied nor looked up again on the event loop.
    int kept = 0;
    for (auto it = m_memory.begin(); it != m_memory.end() && m_memory.size() > limit;) {
        if (kept < limit) {
            ++kept;
            ++it;
        } else {
            it = m_memory.erase(it);
        }
    }
}
