/*
 * Checks a translation cache that keeps its entries in memory and in one JSON file per folder,
 * against a scripted fetch that records what it was asked. The cache tests build a
 * TranslationCache on a fresh temporary folder, push texts through translate(), and compare the
 * answers, the recorded requests, the entry count and the bytes on disk. File work runs on a
 * thread of its own, so order matters: load() comes before counting what a file brought in, and
 * settle() before looking at what a store wrote. FileThreadHold blocks that thread to make the
 * moments between a call and its file work observable.
 */
#include "Translate/TranslateError.h"
#include "Translate/TranslationCache.h"
#include "Util/Async/Async.h"
#include "support/AwaitTask.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QFuture>
#include <QSemaphore>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>


using TestSupport::awaitTask;

namespace {

// What a fetch was asked, and how it answers.
struct FetchSpy {
    // One list per call of the fetch, in call order, so size() tells how often the cache had to
    // ask and last() what it asked most recently.
    QList<QStringList> requests;
    // Translations handed back; by default each text in upper case.
    std::function<QStringList(const QStringList&)> answer = [](const QStringList& texts) {
        QStringList out;
        for (const QString& text : texts)
            out.append(text.toUpper());
        return out;
    };
    // Waited before answering, to keep the fetch out while the test acts.
    std::chrono::milliseconds delay{0};
};

// The spy is shared with the test, which can change `answer` or `delay` between calls and read
// `requests` afterwards. An exception thrown by `answer` leaves through the coroutine, as a
// failing fetch's would.
TranslationCache::Fetch fetchFrom(std::shared_ptr<FetchSpy> spy)
{
    return [spy](QStringList texts) -> QCoro::Task<QStringList> {
        // Recorded before the wait, so the request is visible while the answer is still out.
        spy->requests.append(texts);
        // The wait gets a token of its own: cancelling the caller's request does not cut it short,
        // and the answer still arrives.
        if (spy->delay.count() > 0)
            co_await sleepFor(spy->delay, CancelToken());
        co_return spy->answer(texts);
    };
}

// Fields joined by the unit separator. The literal is split before "faithful" and "false" because
// a \x escape takes in as many hex digits as follow: "\x1ffa" would be read as one longer escape.
const QString context = QStringLiteral("openAI-numbered-v3\x1fhttps://api.example.com/v1\x1fgpt-4o\x1f"
                                       "faithful\x1f\x1f"
                                       "false");

// Runs one call to its end and hands on whatever it throws. Languages and context are fixed, so
// between calls of this helper only the text tells two keys apart.
QStringList translate(TranslationCache& cache, const QStringList& texts, std::shared_ptr<FetchSpy> spy,
                      RequestContext request = {})
{
    return awaitTask(cache.translate(texts, QStringLiteral("en"), QStringLiteral("ja"), context, fetchFrom(spy),
                                     request));
}

// The cache once its file has been taken in.
void load(TranslationCache& cache)
{
    awaitTask(cache.whenLoaded());
}

// The file once every store made so far has been written.
void settle(TranslationCache& cache)
{
    awaitTask(cache.waitForWrites());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A missing file and an empty one both read as empty bytes; tests that must tell them apart
    // ask QFile::exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // QVERIFY leaves only the function it stands in, so a failed open marks the test as failed and
    // control returns to the caller.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// A cache file of `count` distinct entries whose keys start with `prefix`.
QByteArray cacheFileOf(int count, const QString& prefix)
{
    // With count 2 and prefix "k" this gives k0 -> t0 and k1 -> t1. Such keys do not look like the
    // 64-digit ones key() makes, so a text translated later adds an entry instead of hitting one
    // of these.
    QHash<QString, QString> entries;
    for (int i = 0; i < count; ++i)
        entries.insert(prefix + QString::number(i), QStringLiteral("t") + QString::number(i));
    return TranslationCache::encode(entries);
}

// Holds the caches' file thread until the test lets it go (or five seconds have passed, so a
// test that waits for the file on its own thread cannot hang): whatever reads or writes a cache
// file meanwhile waits behind it.
class FileThreadHold {
public:
    // Returns only once the blocking job is running on the file thread, so from then on any file
    // work queued there has to wait.
    FileThreadHold()
    {
        // The job uses this object's semaphores, so the object must outlive it; the destructor
        // sees to that by waiting for the job in deliver().
        m_held = QtConcurrent::run(&TranslationCache::fileThread(), [this] {
            m_started.release();
            m_release.tryAcquire(1, 5000);
        });
        m_started.acquire();
    }
    ~FileThreadHold() { deliver(); }
    void deliver()
    {
        // A test may let go early and the destructor calls this again; the flag makes the second
        // call do nothing.
        if (std::exchange(m_delivered, true))
            return;
        // Released before the wait: the other way round, waitForFinished() would sit out the job's
        // five-second limit.
        m_release.release();
        m_held.waitForFinished();
    }

private:
    QSemaphore m_started;
    QSemaphore m_release;
    QFuture<void> m_held;
    bool m_delivered = false;
};

int entriesInFile(const QString& path)
{
    // Cast to int so that QCOMPARE, which wants the same type on both sides, can take plain int
    // counts.
    return int(TranslationCache::decode(readAll(path)).size());
}

} // namespace

class TestTranslationCache : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString folder() const { return m_dir->path(); }
    // Has to be the name the cache itself uses inside its folder: tests plant a file here before
    // the cache starts and look here for what it wrote.
    QString cacheFile() const { return QDir(folder()).filePath(QStringLiteral("velto-cache-v2.json")); }

private Q_SLOTS:
    // QTest calls this before each test function and each data row. Assigning the new folder
    // destroys the previous one, which removes its files, so no row sees another's cache.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // The key digests exactly these bytes: "/" written as "\/", the unit separators and other
    // control characters as lowercase \u escapes, non-ASCII as raw UTF-8.
    void keyHasGoldenBytes()
    {
        // One character for each way of escaping: a slash, a control character without a short
        // form, a newline, a quote, a non-ASCII letter, a backslash and a tab.
        const QString text = QStringLiteral("A/B\x01\n\"caf\u00e9\\\t");
        const QByteArray expected = "[\"en\",\"zh-Hans\",\"openAI-numbered-v3\\u001fhttps:\\/\\/api.example.com\\/v1"
                                    "\\u001fgpt-4o\\u001ffaithful\\u001f\\u001ffalse\",\"A\\/B\\u0001\\n\\\"caf\xc3\xa9"
                                    "\\\\\\t\"]";
        QCOMPARE(TranslationCache::keyMaterial(QStringLiteral("en"), QStringLiteral("zh-Hans"), context, text), expected);
        // Entries on disk are found by this digest alone. If the material or the digest changed,
        // files written earlier would still load, but their entries would no longer be hit.
        QCOMPARE(TranslationCache::key(QStringLiteral("en"), QStringLiteral("zh-Hans"), context, text),
                 QStringLiteral("0e09dd00dbc23c749115ccbe916006afc4c218db3dc8d0905a2767e54124d8ec"));
    }

    void keySeparatesWhatChangesTheTranslation()
    {
        const QString text = QStringLiteral("Hello");
        const QString base = TranslationCache::key(std::nullopt, QStringLiteral("ja"), context, text);
        // No source language and "auto" are the same request, so they must share an entry.
        QCOMPARE(TranslationCache::key(QStringLiteral("auto"), QStringLiteral("ja"), context, text), base);
        // Each key differs from the base in exactly one input: source, target, context, text. The
        // last one shows that a trailing space counts, so texts are not trimmed before they are
        // digested.
        const QStringList others{
            TranslationCache::key(QStringLiteral("en"), QStringLiteral("ja"), context, text),
            TranslationCache::key(std::nullopt, QStringLiteral("ko"), context, text),
            TranslationCache::key(std::nullopt, QStringLiteral("ja"), context + QLatin1Char('x'), text),
            TranslationCache::key(std::nullopt, QStringLiteral("ja"), context, text + QLatin1Char(' ')),
        };
        for (const QString& other : others)
            QVERIFY(other != base);
    }

    void missesAreFetchedOnceAndRemembered()
    {
        auto spy = std::make_shared<FetchSpy>();
        {
            TranslationCache cache(folder());
            // An empty list is answered without calling the fetch.
            QCOMPARE(translate(cache, {}, spy), QStringList());
            QVERIFY(spy->requests.isEmpty());

            // The repeated "one" is sent once, yet the answer has three places in the order asked:
            // two texts go out and three come back.
            const QStringList texts{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("one")};
            QCOMPARE(translate(cache, texts, spy), (QStringList{"ONE", "TWO", "ONE"}));
            QCOMPARE(spy->requests, (QList<QStringList>{{"one", "two"}}));

            // Hits come from memory, a new text alone goes to the fetch.
            const QStringList more{QStringLiteral("two"), QStringLiteral("three")};
            QCOMPARE(translate(cache, more, spy), (QStringList{"TWO", "THREE"}));
            QCOMPARE(spy->requests.last(), QStringList{"three"});
            // The write must have landed before the second cache reads the same file.
            settle(cache);
        }
        // The file holds the entries for the next start.
        TranslationCache reopened(folder());
        load(reopened);
        QCOMPARE(reopened.count(), 3);
        const QStringList again{QStringLiteral("three"), QStringLiteral("one")};
        QCOMPARE(translate(reopened, again, spy), (QStringList{"THREE", "ONE"}));
        // Still the two requests made through the first cache, since the spy is shared: the
        // reopened one answered from its file.
        QCOMPARE(spy->requests.size(), 2);
    }

    void allHitsWriteNothing()
    {
        TranslationCache cache(folder());
        auto spy = std::make_shared<FetchSpy>();
        const QStringList texts{QStringLiteral("one"), QStringLiteral("two")};
        translate(cache, texts, spy);
        settle(cache);
        QVERIFY(QFile::exists(cacheFile()));

        // A marker in place of the real content. Any rewrite would put the two entries back, so
        // finding "{}" at the end shows that nothing was written.
        writeAll(cacheFile(), "{}");
        QCOMPARE(translate(cache, texts, spy), (QStringList{"ONE", "TWO"}));
        QCOMPARE(spy->requests.size(), 1);
        // Without this a queued write could still be on its way and the check below would pass too
        // early.
        settle(cache);
        QCOMPARE(readAll(cacheFile()), QByteArray("{}"));
    }

    // Nothing of a failed, short or cancelled reply is kept: the next call asks again.
    void failedFetchesStoreNothing()
    {
        TranslationCache cache(folder());
        const QStringList texts{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};

        auto shortReply = std::make_shared<FetchSpy>();
        // Two answers for three texts: they cannot be matched to their texts with certainty, so
        // even the two that came are not kept.
        shortReply->answer = [](const QStringList&) { return QStringList{"ONE", "TWO"}; };
        try {
            translate(cache, texts, shortReply);
            QFAIL("a short reply was accepted");
        } catch (const TranslateError& error) {
            QCOMPARE(error.kind(), TranslateError::Kind::badResponse);
            QCOMPARE(error.text(),
                     QStringLiteral("The number of translations does not match and is not written to the cache."));
        }

        auto failing = std::make_shared<FetchSpy>();
        failing->answer = [](const QStringList&) -> QStringList { throw TranslateError::http(500, "down"); };
        try {
            translate(cache, texts, failing);
            QFAIL("the fetch's error was swallowed");
        } catch (const TranslateError& error) {
            // The fetch's own error reaches the caller with its kind and status, not wrapped in a
            // cache error.
            QCOMPARE(error.kind(), TranslateError::Kind::http);
            QCOMPARE(error.status(), 500);
        }

        // The caller gives up while the fetch is out; its answer arrives anyway.
        RequestContext request;
        auto cancelled = std::make_shared<FetchSpy>();
        // The lambda cancels through its copy of the request, which works because copies share the
        // token's state. The reply has the right length, so only the cancellation can be the
        // reason it is dropped.
        cancelled->answer = [request](const QStringList& texts) mutable {
            request.token.cancel();
            return QStringList(texts);
        };
        QVERIFY_THROWS_EXCEPTION(CancellationError, translate(cache, texts, cancelled, request));

        settle(cache);
        QCOMPARE(cache.count(), 0);
        QVERIFY(!QFile::exists(cacheFile()));
        auto spy = std::make_shared<FetchSpy>();
        QCOMPARE(translate(cache, texts, spy), (QStringList{"ONE", "TWO", "THREE"}));
        // All three texts go out again in one request: nothing was kept from the three failed
        // rounds.
        QCOMPARE(spy->requests.size(), 1);
    }

    void clearDuringFetchKeepsTheCacheEmpty()
    {
        TranslationCache cache(folder());
        auto spy = std::make_shared<FetchSpy>();
        const QStringList first{QStringLiteral("one")};
        translate(cache, first, spy);
        settle(cache);
        QVERIFY(QFile::exists(cacheFile()));

        // Keeps the second fetch out long enough for clear() to run before its answer arrives.
        spy->delay = std::chrono::milliseconds(50);
        const QStringList second{QStringLiteral("two")};
        QCoro::Task<QStringList> pending =
            cache.translate(second, QStringLiteral("en"), QStringLiteral("ja"), context, fetchFrom(spy), {});
        cache.clear();
        // Checked without settling: the file is gone by the time clear() returns.
        QVERIFY(!QFile::exists(cacheFile()));
        // The caller still gets its translation; it is only kept out of the cache, because the
        // clear came after the request.
        QCOMPARE(awaitTask(pending), QStringList{"TWO"});
        settle(cache);
        QCOMPARE(cache.count(), 0);
        QVERIFY(!QFile::exists(cacheFile()));

        // A clear that comes while a store's write is still queued wins over that write.
        spy->delay = std::chrono::milliseconds(0);
        translate(cache, first, spy);
        cache.clear();
        settle(cache);
        QVERIFY(!QFile::exists(cacheFile()));

        const QStringList both{QStringLiteral("one"), QStringLiteral("two")};
        translate(cache, both, spy);
        settle(cache);
        // "one" had been stored twice and "two" fetched once, yet both are asked again, so neither
        // outlived a clear.
        QCOMPARE(spy->requests.last(), both);
        QCOMPARE(entriesInFile(cacheFile()), 2);
    }

    // The file is read off the event loop: a translation asked before it has arrived waits for it,
    // and meanwhile the event loop keeps running. The file thread is held until the test lets the
    // read go.
    void translationsWaitForTheLoadWithoutBlocking()
    {
        // Made with the same languages and context as the call below; otherwise the planted entry
        // would be missed and the fetch asked.
        const QString key = TranslationCache::key(QStringLiteral("en"), QStringLiteral("ja"), context, "one");
        writeAll(cacheFile(), jsonObject({{key, "cached one"}}));
        // Taken before the cache is built, because building it queues the read that has to be held
        // up.
        FileThreadHold file;

        TranslationCache cache(folder());
        auto spy = std::make_shared<FetchSpy>();
        const QStringList texts{QStringLiteral("one")};
        QCoro::Task<QStringList> waiting =
            cache.translate(texts, QStringLiteral("en"), QStringLiteral("ja"), context, fetchFrom(spy), {});
        int turns = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&turns] { ++turns; });
        ticker.start(5);
        QTest::qWait(100);
        // Ticks during the 100 ms show the event loop was free; the unfinished task shows the
        // translation was waiting all the same.
        QVERIFY(turns > 0);
        QVERIFY(!waiting.isReady());

        file.deliver();
        QCOMPARE(awaitTask(waiting), QStringList{"cached one"});
        QVERIFY(spy->requests.isEmpty());
    }

    // A store hands the translations back at once; the rewrite follows on the file thread, which
    // here is held (another cache's start-up read waits behind it), and brings every store since.
    void storesReturnBeforeTheFileIsWritten()
    {
        TranslationCache cache(folder());
        // Loaded before the thread is held: otherwise the translations below would wait for their
        // own cache's read, and that read for the hold.
        load(cache);

        QTemporaryDir otherFolder;
        writeAll(QDir(otherFolder.path()).filePath(QStringLiteral("velto-cache-v2.json")), "{}");
        FileThreadHold otherFile;
        TranslationCache other(otherFolder.path());

        auto spy = std::make_shared<FetchSpy>();
        for (const QString& text : {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}) {
            const QStringList texts{text};
            QCOMPARE(translate(cache, texts, spy), QStringList{text.toUpper()});
        }
        QCOMPARE(cache.count(), 3);
        // All three answers are back, yet the file does not exist: the translations did not wait
        // for their writes.
        QVERIFY(!QFile::exists(cacheFile()));

        otherFile.deliver();
        settle(cache);
        QCOMPARE(entriesInFile(cacheFile()), 3);
        // Lets the other cache finish its read while its folder still exists.
        load(other);
    }

    // Loading applies no limit; a store that passes the limit cuts to the smaller size.
    void storeCutsTheCache_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("remaining");
        // The new text makes 19999 + 1 = 20000, which is allowed. In the next row it makes 20001,
        // one too many, and the cache falls to 15000 rather than back to the limit.
        QTest::newRow("reaches the limit") << 19999 << 20000;
        QTest::newRow("passes the limit") << 20000 << 15000;
    }

    void storeCutsTheCache()
    {
        QFETCH(int, stored);
        QFETCH(int, remaining);
        writeAll(cacheFile(), cacheFileOf(stored, QStringLiteral("k")));
        TranslationCache cache(folder());
        load(cache);
        QCOMPARE(cache.count(), stored);

        auto spy = std::make_shared<FetchSpy>();
        const QStringList texts{QStringLiteral("new")};
        QCOMPARE(translate(cache, texts, spy), QStringList{"NEW"});
        QCOMPARE(cache.count(), remaining);
        settle(cache);
        // The cut reaches the file as well, so the dropped entries do not return at the next
        // start.
        QCOMPARE(entriesInFile(cacheFile()), remaining);
    }

    void damagedFileIsIgnoredThenReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("array") << QByteArray("[\"a\",\"b\"]");
        // One value of the wrong type discards the whole file, including the valid "a".
        QTest::newRow("number among the values") << QByteArray("{\"a\":\"x\",\"b\":1}");
        QTest::newRow("not JSON") << QByteArray("{\"a\":");
        QTest::newRow("empty") << QByteArray();
    }

    void damagedFileIsIgnoredThenReplaced()
    {
        QFETCH(QByteArray, content);
        writeAll(cacheFile(), content);
        TranslationCache cache(folder());
        load(cache);
        QCOMPARE(cache.count(), 0);
        // Loading leaves the damaged bytes as they are; only the next store overwrites them.
        QCOMPARE(readAll(cacheFile()), content);

        auto spy = std::make_shared<FetchSpy>();
        const QStringList texts{QStringLiteral("one")};
        translate(cache, texts, spy);
        settle(cache);
        const QHash<QString, QString> stored = TranslationCache::decode(readAll(cacheFile()));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.value(TranslationCache::key(QStringLiteral("en"), QStringLiteral("ja"), context, texts.first())),
                 QStringLiteral("ONE"));
    }

    void importMergesWithoutReplacing()
    {
        TranslationCache cache(folder());
        auto spy = std::make_shared<FetchSpy>();
        const QStringList texts{QStringLiteral("one")};
        translate(cache, texts, spy);
        const QString ownKey = TranslationCache::key(QStringLiteral("en"), QStringLiteral("ja"), context, texts.first());
        const QString otherKey = TranslationCache::key(QStringLiteral("en"), QStringLiteral("ja"), context, "two");

        const QString imported = QDir(folder()).filePath(QStringLiteral("community.json"));
        // One key the cache already holds and one it does not, to show both sides of the merge.
        writeAll(imported, jsonObject({{ownKey, "imported one"}, {otherKey, "imported two"}}));
        awaitTask(cache.importCommunityCache(imported));
        // The epoch rises from 0 to 1 with a successful import; a refused one leaves it at 0, as
        // unreadableImportChangesNothing checks.
        QCOMPARE(cache.epoch(), 1);

        const QStringList both{QStringLiteral("one"), QStringLiteral("two")};
        // "one" keeps the cache's own translation and "two" comes from the import, so the fetch is
        // not asked a second time.
        QCOMPARE(translate(cache, both, spy), (QStringList{"ONE", "imported two"}));
        QCOMPARE(spy->requests.size(), 1);
        settle(cache);
        QCOMPARE(entriesInFile(cacheFile()), 2);
    }

    void importIsCapped()
    {
        writeAll(cacheFile(), cacheFileOf(15000, QStringLiteral("own")));
        TranslationCache cache(folder());
        const QString imported = QDir(folder()).filePath(QStringLiteral("community.json"));
        writeAll(imported, cacheFileOf(6000, QStringLiteral("imported")));
        // 15000 + 6000 = 21000, so 1000 entries find no room. Unlike a store, an import stops at
        // the limit instead of cutting to 15000. Nothing was loaded first: the import has to take
        // in the cache's own file to get this far.
        awaitTask(cache.importCommunityCache(imported));
        QCOMPARE(cache.count(), 20000);
        // Read without settle(): an import finishes only after its result has been saved.
        QCOMPARE(entriesInFile(cacheFile()), 20000);
    }

    void unreadableImportChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("kind");
        // The kinds travel as int, so the enum needs no metatype declaration to be a column.
        QTest::newRow("missing") << QByteArray() << false << int(TranslationCacheError::Kind::unreadable);
        QTest::newRow("array") << QByteArray("[]") << true << int(TranslationCacheError::Kind::malformed);
        QTest::newRow("number value") << QByteArray("{\"k\":2}") << true << int(TranslationCacheError::Kind::malformed);
    }

    void unreadableImportChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(int, kind);
        TranslationCache cache(folder());
        const QString imported = QDir(folder()).filePath(QStringLiteral("community.json"));
        if (exists)
            writeAll(imported, content);
        try {
            awaitTask(cache.importCommunityCache(imported));
            QFAIL("a bad import file was accepted");
        } catch (const TranslationCacheError& error) {
            QCOMPARE(int(error.kind()), kind);
        }
        QCOMPARE(cache.epoch(), 0);
        settle(cache);
        // A refused import must not trigger a save either, not even of an empty cache.
        QVERIFY(!QFile::exists(cacheFile()));
    }

    // The merged entries cannot be written: the import fails, and what it merged stays in use
    // rather than being replaced by the file on disk.
    void importThatCannotBeSavedReportsItAndKeepsTheEntries()
    {
        TranslationCache cache(folder());
        const QString key = TranslationCache::key(QStringLiteral("en"), QStringLiteral("ja"), context, "one");
        const QString imported = QDir(folder()).filePath(QStringLiteral("community.json"));
        writeAll(imported, jsonObject({{key, "imported one"}}));
        // A folder where the file belongs cannot be replaced by the saved file.
        QVERIFY(QDir(folder()).mkdir(QStringLiteral("velto-cache-v2.json")));

        try {
            awaitTask(cache.importCommunityCache(imported));
            QFAIL("the import reported success without saving");
        } catch (const TranslationCacheError& error) {
            QCOMPARE(error.kind(), TranslationCacheError::Kind::saveFailed);
            // Only the fixed beginning is compared; the reason after it is left open.
            QVERIFY(error.description().startsWith(QStringLiteral("The translation cache could not be saved: ")));
        }
        auto spy = std::make_shared<FetchSpy>();
        const QStringList texts{QStringLiteral("one")};
        QCOMPARE(translate(cache, texts, spy), QStringList{"imported one"});
        QVERIFY(spy->requests.isEmpty());
    }

private:
    // Builds the file with Qt's own JSON writer instead of encode(), so that reading is tested
    // against plain JSON. If a key is given twice, the later value stays.
    static QByteArray jsonObject(const QList<QPair<QString, QString>>& members)
    {
        QJsonObject object;
        for (const auto& member : members)
            object.insert(member.first, member.second);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
};

// No windows are needed, only an event loop for the timers and coroutines, so a QCoreApplication
// is enough.
QTEST_GUILESS_MAIN(TestTranslationCache)
#include "tst_TranslationCache.moc"
