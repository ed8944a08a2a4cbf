#pragma once

#include "Util/Async/RequestContext.h"

#include <QCoroTask>
#include <QException>
#include <QFuture>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Why a cache file could not be read, decoded or written. description() is the message the user
// sees.
class QThreadPool;
class TranslationCacheError : public QException {
public:
    enum class Kind { unreadable, malformed, saveFailed };

    TranslationCacheError(Kind kind, QString detail);

    Kind kind() const { return m_kind; }
    QString detail() const { return m_detail; }
    QString description() const;

    const char* what() const noexcept override { return m_what.constData(); }
    void raise() const override { throw *this; }
    TranslationCacheError* clone() const override { return new TranslationCacheError(*this); }

private:
    Kind m_kind;
    QString m_detail;
    QByteArray m_what;
};

// Every translation the chat engine has made, in memory and in "velto-cache-v2.json", so a text
// translated before into the same language under the same engine settings is never sent again.
//
// The state lives on the main thread and is only touched between awaits, so each operation's
// synchronous part runs alone; while a fetch is out, other calls, clear() and imports may run.
// The epoch keeps a fetch that started before a clear or an import from storing afterwards.
// The file is read and written on one file thread, in order: the start-up read begins when the
// cache is created and callers wait for it without blocking the event loop; a store returns once
// the translations are in memory and the rewrite follows, stores made while a rewrite is out
// being written together by the next one. A write that a newer write or a clear has overtaken is
// dropped, so the file never goes back to an older state.
class TranslationCache {
public:
    // Asks the engine for the texts the cache is missing: one translation per text, in order.
    using Fetch = std::function<QCoro::Task<QStringList>(QStringList)>;

    static inline const QString fileName = QStringLiteral("velto-cache-v2.json");
    // A store that leaves more entries than storeLimit cuts the cache to storeCutSize; an import
    // keeps at most importLimit.
    static constexpr int storeLimit = 20000;
    static constexpr int storeCutSize = 15000;
    static constexpr int importLimit = 20000;
    // The largest cache file that is read.
    static constexpr qint64 maxFileBytes = 128 * 1024 * 1024;

    // The application's cache in its data folder, created on first use (main thread).
    static TranslationCache& shared();
    // The one thread every cache reads and writes its file on, in the order asked for (tests
    // hold it to see what waits for the file and what does not).
    static QThreadPool& fileThread();

    // Uses `directory` (the application data folder when absent), creating it when missing, and
    // starts loading the cache file, which is used when it holds a JSON object of strings;
    // otherwise the cache starts empty.
    explicit TranslationCache(const std::optional<QString>& directory = std::nullopt);
    ~TranslationCache();
    TranslationCache(const TranslationCache&) = delete;
    TranslationCache& operator=(const TranslationCache&) = delete;

    QString fileURL() const { return m_fileURL; }
    int epoch() const { return m_epoch; }
    // The entries in memory (none until the file is loaded).
    int count() const { return int(m_memory.size()); }

    // Finishes when the file read at creation has been taken in.
    QCoro::Task<> whenLoaded();
    // Finishes when every store and clear made so far has reached the file.
    QCoro::Task<> waitForWrites();

    // One translation per text, in input order: cached ones from memory, the others from one call
    // of `fetch` with each missing text once. Throws what `fetch` throws, CancellationError when
    // the request was cancelled by the time `fetch` returned, and TranslateError (bad response)
    // when `fetch` returned the wrong number of translations; nothing is stored in those cases.
    // `source` absent means the language was not known ("auto").
    QCoro::Task<QStringList> translate(QStringList texts, std::optional<QString> source, QString target,
                                       QString context, Fetch fetch, RequestContext request);

    // Forgets everything, in memory and on disk. A fetch under way returns its translations to its
    // caller but does not store them.
    void clear();

    // Merges another cache file of the same format; entries already here keep their translation.
    // Throws TranslationCacheError when the file cannot be read or decoded (nothing changes), and
    // when the merged cache cannot be written (the merged entries stay in memory).
    QCoro::Task<> importCommunityCache(QString fileURL);

    // The entry key: lowercase hexadecimal SHA-256 of the compact JSON array
    // [source or "auto", target, context, text].
    static QString key(const std::optional<QString>& source, const QString& target, const QString& context,
                       const QString& text);
    // The JSON text the key digests.
    static QByteArray keyMaterial(const std::optional<QString>& source, const QString& target, const QString& context,
                                  const QString& text);

    // The file format: a compact JSON object from key to translation.
    static QByteArray encode(const QHash<QString, QString>& entries);
    // Throws TranslationCacheError (malformed) unless the data is a JSON object of strings.
    static QHash<QString, QString> decode(const QByteArray& data);

    struct WriteOutcome {
        // Empty when the file was written or a newer write or clear superseded this one.
        std::optional<QString> error;
    };
    struct FileState;
    struct LoadState;

private:
    // Queues a rewrite of the file with the current entries, coalesced with a rewrite that has
    // not started yet.
    void scheduleWrite();
    // Queues a rewrite of the file with the current entries and waits for it.
    QCoro::Task<WriteOutcome> writeFile();
    // Keeps the first `limit` entries in the hash's own order.
    void cutTo(int limit);

    QString m_fileURL;
    QHash<QString, QString> m_memory;
    int m_epoch = 0;
    std::shared_ptr<FileState> m_file;
    QFuture<void> m_loading;
    std::shared_ptr<LoadState> m_load;
    bool m_loaded = false;
};
