#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <optional>

// The application's typed preferences store, one JSON file per domain under AppPaths::configDir().
//
// Values keep their type across a reload (Boolean, integer, floating point, string, data, date,
// array, dictionary), which the load rules need: a stored value of the wrong type counts as
// missing. Lookups see the stored value first, then the registered default.
//
// An assignment changes the value and notifies at once; the file is written once per turn of the
// event loop however many assignments the turn made (a start assigns every preference), on a
// worker thread when the file is large, and at quit and destruction. Every write is atomic and
// private (0600). A file that cannot be read is moved aside, never overwritten, and the store
// starts empty; while it cannot be moved aside the store stays in memory only.
//
// Instances are shared per domain and live on the main thread.
class UserDefaults : public QObject {
    Q_OBJECT

public:
    enum class Type { Missing, Boolean, Integer, Double, String, Data, Date, Array, Dictionary };

    // The application's own domain, "com.brannic.VeltoraPro".
    static QString standardDomain();
    static UserDefaults& standard();
    // A named suite with its own file; the standard domain's name gives the standard store.
    static UserDefaults& suite(const QString& name);

    // The stored values of any domain, by name, without registering it (empty when it has none).
    static QVariantMap persistentDomain(const QString& domain);
    // The values of a domain file of this store's format at any path, only read: a file that
    // cannot be read or parsed is left as it is (never moved aside) and gives none, with the
    // reason in `error`. For another program's preferences, which are not ours to change: a
    // symbolic link, or a file larger than maxOutsideDomainFileBytes, is refused unread.
    static constexpr qint64 maxOutsideDomainFileBytes = 16 * 1024 * 1024;
    static std::optional<QVariantMap> readDomainFileAt(const QString& path, QString* error = nullptr);
    // Replaces a whole domain's stored values (used to seed or copy domains).
    static bool setPersistentDomain(const QVariantMap& values, const QString& domain);
    // Removes a whole domain: its file and, when loaded, its stored values.
    static bool removePersistentDomain(const QString& domain);
    // Forgets every loaded instance, after writing what is pending, so the next access reads the
    // files again (tests only).
    static void resetForTesting();
    // flush() for every loaded domain (at quit and before another process reads the files).
    static void flushAll();
    // From now on every domain, standard and suites, lives in memory only: no file is read,
    // written or removed, and the domain functions above act on the loaded stores. A regression
    // run assigns preferences freely and may end at a time-out before any restore, so it must
    // never reach the user's files. There is no way back within the process.
    static void makeEveryDomainVolatile();
    static bool everyDomainIsVolatile();
    // Volatile as above, but each domain starts as a copy of what its file holds: the render
    // modes draw with the user's preferences (the interface language) while the sample content
    // they set never reaches a file. A damaged file is read as empty and left where it is.
    static void makeEveryDomainScratch();

    ~UserDefaults() override;

    QString domain() const { return m_domain; }
    QString filePath() const;

    void registerDefaults(const QVariantMap& defaults);

    // Stored value, else registered default, else an invalid QVariant.
    QVariant object(const QString& key) const;
    // Only the stored value.
    QVariant storedObject(const QString& key) const;
    bool hasStoredValue(const QString& key) const;
    Type type(const QString& key) const; // type of object(key)
    static Type typeOf(const QVariant& value);

    // Typed reads: the value when object(key) has exactly that type, else nothing.
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const; // integers count too
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QDateTime> dateValue(const QString& key) const;
    std::optional<QVariantList> arrayValue(const QString& key) const;
    std::optional<QVariantMap> dictionaryValue(const QString& key) const;

    // Stores a value (an invalid QVariant removes the key). Integral types become integers,
    // QStringList an array of strings. A value the store cannot keep (a type it has no form for,
    // a number that is not finite, also inside an array or dictionary) is refused: false, with
    // lastError() saying why, and the stored value stays as it was.
    bool setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Writes what is pending now, waiting for a write already under way. True when the file
    // holds the current values; otherwise lastError() says why and the values stay in memory
    // for the next write.
    bool flush();

    QVariantMap storedValues() const { return m_values; }
    // Why the last refused assignment or failed write failed; empty after a good write.
    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    void changed(const QString& key);

private:
    struct WriteOutcome {
        std::optional<QString> error;
        qint64 size = 0;
        // What the file holds after a write: this store's changes over the file as found.
        QVariantMap values;
    };

    explicit UserDefaults(const QString& domain);
    static std::optional<QVariant> normalize(const QVariant& value, QString* refusal = nullptr);

    // The disk side of the store: load() reads the file once, scheduleWrite() asks for a write in
    // this turn of the event loop, and writePending() (a worker thread for a large file) and
    // writeNow() are the only writers.
    void load();
    void scheduleWrite();
    void writePending();
    void writeNow();
    void finishWrite(const WriteOutcome& outcome);
    // Moves the keys changed since the last write into the write that starts now.
    void takeChangedKeys();
    bool keepDamagedFileAside();

    QString m_domain;
    QVariantMap m_values;
    QVariantMap m_registered;
    QString m_lastError;

    // Values changed since the file was last written.
    bool m_dirty = false;
    // The keys this store changed since its last write, and those of the write under way (kept
    // for the next one when it fails): only these go over what another process wrote. After
    // setPersistentDomain the store's values replace the file whole.
    QSet<QString> m_changedKeys;
    QSet<QString> m_writingKeys;
    bool m_replaceAll = false;
    bool m_writingReplaceAll = false;
    // The file at filePath() could not be read nor moved aside; nothing may replace it.
    bool m_damagedFileInPlace = false;
    // Size of the file as last read or written, which decides where the next write runs.
    qint64 m_fileSize = 0;
    QTimer m_writeTimer;
    bool m_writing = false;
    QFutureWatcher<WriteOutcome> m_backgroundWrite;
};
