/*
 * Keeps typed settings in memory, one store per domain, each backed by a JSON file. Reads are
 * answered from memory, a stored value before a registered default. A change is normalized to a
 * few storable types, noted by key, and written by a zero-interval timer or by flush(), merged
 * over what the file holds by then. finishWrite takes the outcome back: it adopts what other
 * processes wrote, or keeps the keys of a failed write for the next one. Files from a certain size
 * on are written on a worker from a snapshot. In volatile mode the stores write nothing.
 */
#include "Util/UserDefaults.h"

#include "Util/AppIdentity.h"
#include "Util/AppPaths.h"
#include "Util/Log.h"
#include "Util/OutsideFile.h"
#include "Util/ReferenceDate.h"
#include "Util/SaveFailures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <map>
#include <memory>

namespace {

// File layout: {"format": 1, "values": {key: typed value}}, where a typed value is a one-key
// object naming its type, so a reload gives back exactly what was stored.
constexpr int fileFormat = 1;

// From this size on the file is encoded and written on a worker thread: writing a large file
// takes long enough to stall the interface.
constexpr qint64 backgroundWriteSize = 256 * 1024;

// Once set, scheduleWrite and writeNow drop their work and the values live in memory alone.
// Nothing here clears either flag again, not even resetForTesting.
bool volatileDomains = false;
// With volatileDomains: the stores still read their files once (scratch copies).
bool volatileDomainsReadFiles = false;

// Owns the stores by domain name. The references handed out by suite() stay good while entries are
// added, and dangle once resetForTesting clears the map.
std::map<QString, std::unique_ptr<UserDefaults>>& instances()
{
    static std::map<QString, std::unique_ptr<UserDefaults>> map;
    return map;
}

// Expects a value that normalize has accepted. Anything else has type Missing and becomes JSON
// null, which decode refuses, and one refused value makes the whole file unreadable.
QJsonValue encode(const QVariant& value)
{
    switch (UserDefaults::typeOf(value)) {
    case UserDefaults::Type::Boolean:
        return QJsonObject{{QStringLiteral("bool"), value.toBool()}};
    case UserDefaults::Type::Integer:
        // Integers travel as strings: JSON numbers are doubles and would lose large values.
        return QJsonObject{{QStringLiteral("int"), QString::number(value.toLongLong())}};
    case UserDefaults::Type::Double:
        // The tag keeps the type where JSON cannot: 3.0 may be printed as 3, yet under "real" it
        // comes back as a double and not as an integer.
        return QJsonObject{{QStringLiteral("real"), value.toDouble()}};
    case UserDefaults::Type::String:
        return QJsonObject{{QStringLiteral("string"), value.toString()}};
    case UserDefaults::Type::Data:
        return QJsonObject{{QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64())}};
    case UserDefaults::Type::Date:
        return QJsonObject{{QStringLiteral("date"), ReferenceDate::fromDateTime(value.toDateTime()).seconds()}};
    case UserDefaults::Type::Array: {
        QJsonArray array;
        for (const QVariant& item : value.toList())
            array.append(encode(item));
        return QJsonObject{{QStringLiteral("array"), array}};
    }
    case UserDefaults::Type::Dictionary: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), encode(it.value()));
        // The wrapping keeps user keys apart from type tags: a dictionary whose one key is "int"
        // is stored as {"dict": {"int": ...}}, so decode never takes that key for a tag.
        return QJsonObject{{QStringLiteral("dict"), object}};
    }
    case UserDefaults::Type::Missing:
        break;
    }
    return QJsonValue();
}

// The inverse of encode. It is strict and all or nothing: a wrong tag, a tag whose JSON type does
// not match, or one bad element deep in an array or dictionary gives nullopt for the whole value.
std::optional<QVariant> decode(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QString tag = object.begin().key();
    const QJsonValue v = object.begin().value();
    if (tag == QLatin1String("bool") && v.isBool())
        return QVariant(v.toBool());
    if (tag == QLatin1String("int") && v.isString()) {
        bool ok = false;
        const qlonglong n = v.toString().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant(n);
    }
    if (tag == QLatin1String("real") && v.isDouble())
        return QVariant(v.toDouble());
    if (tag == QLatin1String("string") && v.isString())
        return QVariant(v.toString());
    if (tag == QLatin1String("data") && v.isString()) {
        auto result = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!result)
            return std::nullopt;
        return QVariant(*result);
    }
    if (tag == QLatin1String("date") && v.isDouble()) {
        const auto date = ReferenceDate::fromStoredSeconds(v.toDouble());
        if (!date)
            return std::nullopt;
        return QVariant(date->toDateTime());
    }
    if (tag == QLatin1String("array") && v.isArray()) {
        QVariantList list;
        for (const QJsonValue& item : v.toArray()) {
            auto decoded = decode(item);
            if (!decoded)
                return std::nullopt;
            list.append(*decoded);
        }
        return QVariant(list);
    }
    if (tag == QLatin1String("dict") && v.isObject()) {
        QVariantMap map;
        const QJsonObject dict = v.toObject();
        for (auto it = dict.begin(); it != dict.end(); ++it) {
            auto decoded = decode(it.value());
            if (!decoded)
                return std::nullopt;
            map.insert(it.key(), *decoded);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

// Tells three cases apart: no file (exists is false), a file that could not be used (exists
// without ok, the reason in error), and a good read (ok). After a failure values may hold the
// entries decoded before the bad one, so check ok before using them.
struct ReadResult {
    bool exists = false;
    bool ok = false;
    QVariantMap values;
    QString error;
    qint64 size = 0;
};

void decodeDomainFile(const QByteArray& data, ReadResult& result);

// A missing file is no error: exists stays false and error stays empty, which is how load tells a
// new domain from a damaged one.
ReadResult readDomainFile(const QString& path)
{
    ReadResult result;
    QFile file(path);
    if (!file.exists())
        return result;
    result.exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    decodeDomainFile(file.readAll(), result);
    return result;
}

// The values of a domain file's bytes into `result`.
void decodeDomainFile(const QByteArray& data, ReadResult& result)
{
    // Set before parsing, so the size is known for a damaged file too.
    result.size = data.size();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        result.error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                    : QStringLiteral("not a JSON object");
        return;
    }
    const QJsonObject root = document.object();
    // A missing or non-numeric format reads as -1 and is refused like an unknown one.
    if (root.value(QStringLiteral("format")).toInt(-1) != fileFormat || !root.value(QStringLiteral("values")).isObject()) {
        result.error = QStringLiteral("unknown layout");
        return;
    }
    const QJsonObject values = root.value(QStringLiteral("values")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        auto decoded = decode(it.value());
        if (!decoded) {
            result.error = QStringLiteral("undecodable value for key %1").arg(it.key());
            return;
        }
        result.values.insert(it.key(), *decoded);
    }
    result.ok = true;
}

QByteArray encodeDomain(const QVariantMap& values)
{
    QJsonObject encoded;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        encoded.insert(it.key(), encode(it.value()));
    const QJsonObject root{{QStringLiteral("format"), fileFormat}, {QStringLiteral("values"), encoded}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Returns the error text, or nullopt when the write succeeded, so a set optional means failure.
// The size is filled in before the write and says nothing about its success.
std::optional<QString> writeDomainFile(const QString& path, const QVariantMap& values, qint64* size = nullptr)
{
    const QByteArray data = encodeDomain(values);
    if (size)
        *size = data.size();
    return AppPaths::writePrivateFile(path, data);
}

// Another process (a check beside the application, a second copy) may have written the file
// since it was read: what is on disk now is read again under a lock shared with those processes,
// the keys this store changed go over it, and that is written. A file that cannot be read is
// replaced by this store's values, as at load.
std::optional<QString> mergeIntoDomainFile(const QString& path, QVariantMap& values, const QSet<QString>& changedKeys,
                                           bool replaceAll, qint64* size)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    // Without the lock (no folder yet, or a full disk that cannot hold even the lock file) the
    // write still goes ahead.
    const bool locked = lock.tryLock(2000);
    // With replaceAll the file's content is not read at all, so keys another process added are
    // dropped along with the old ones.
    if (!replaceAll) {
        ReadResult disk = readDomainFile(path);
        if (disk.ok) {
            // A changed key that is absent from values is a removal. With values {a: 2} and
            // changed keys a and b, the disk's a becomes 2, its b is deleted, and its other keys
            // stay as they are.
            for (const QString& key : changedKeys) {
                if (values.contains(key))
                    disk.values.insert(key, values.value(key));
                else
                    disk.values.remove(key);
            }
            // Hands the merged state back to the caller, whose finishWrite compares it with the
            // store to find what came from outside.
            values = std::move(disk.values);
        }
    }
    std::optional<QString> error = writeDomainFile(path, values, size);
    if (locked)
        lock.unlock();
    return error;
}

// Always the same text for one path, because keepDamagedFileAside compares it with m_lastError to
// log the problem once and not at every attempt.
QString damagedInPlaceReason(const QString& path)
{
    return QStringLiteral("the unreadable file %1 cannot be moved aside, so it is not replaced").arg(path);
}

} // namespace

QString UserDefaults::standardDomain()
{
    return AppIdentity::bundleIdentifier;
}

UserDefaults& UserDefaults::standard()
{
    return suite(standardDomain());
}

// The first call for a domain creates its store, which loads the file at once; later calls return
// the same object. An empty name means the standard domain.
UserDefaults& UserDefaults::suite(const QString& name)
{
    const QString domain = name.isEmpty() ? standardDomain() : name;
    auto& map = instances();
    auto it = map.find(domain);
    if (it == map.end()) {
        std::unique_ptr<UserDefaults> created(new UserDefaults(domain));
        it = map.emplace(domain, std::move(created)).first;
    }
    return *it->second;
}

void UserDefaults::makeEveryDomainVolatile()
{
    volatileDomains = true;
    // Stores loaded before the switch drop what they still meant to write.
    for (auto& [domain, store] : instances()) {
        store->m_writeTimer.stop();
        // A write already running cannot be recalled, so it is waited for. Clearing m_writing then
        // makes the finished handler ignore its outcome.
        if (store->m_writing) {
            store->m_backgroundWrite.waitForFinished();
            store->m_writing = false;
        }
        store->m_dirty = false;
    }
}

// Stores created from now on read their file once and never write it back. Stores that already
// exist keep the values they hold.
void UserDefaults::makeEveryDomainScratch()
{
    volatileDomainsReadFiles = true;
    makeEveryDomainVolatile();
}

bool UserDefaults::everyDomainIsVolatile()
{
    return volatileDomains;
}

// A live store answers first, so changes not yet on disk are included. Otherwise the file is read
// without creating a store, and a missing or damaged file both give an empty map.
QVariantMap UserDefaults::persistentDomain(const QString& domain)
{
    auto& map = instances();
    if (auto it = map.find(domain); it != map.end())
        return it->second->m_values;
    if (volatileDomains && !volatileDomainsReadFiles)
        return {};
    const ReadResult read = readDomainFile(AppPaths::userDefaultsFile(domain));
    return read.ok ? read.values : QVariantMap();
}

// Reads a domain file at any path without creating a store or moving a damaged file aside. The
// error is written on failure alone.
std::optional<QVariantMap> UserDefaults::readDomainFileAt(const QString& path, QString* error)
{
    ReadResult read;
    // exists() follows links and is false for a link whose target is gone. The second test counts
    // such a link as present, so the failure reported is that of the read and not "no such file".
    read.exists = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    if (read.exists) {
        if (const std::optional<QByteArray> data
            = OutsideFile::read(path, QFileInfo(path).absolutePath(), maxOutsideDomainFileBytes, &read.error))
            decodeDomainFile(*data, read);
    }
    if (read.ok)
        return read.values;
    if (error)
        *error = read.exists ? read.error : QStringLiteral("no such file");
    return std::nullopt;
}

// Replaces a whole domain. Every value is normalized before anything is touched, so one refused
// value leaves both store and file as they were. True means the flush left nothing unwritten or,
// for a domain without a store, that the file was written.
bool UserDefaults::setPersistentDomain(const QVariantMap& values, const QString& domain)
{
    QVariantMap normalized;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        auto value = normalize(it.value());
        if (!value)
            return false;
        normalized.insert(it.key(), *value);
    }
    auto& map = instances();
    // Without a file to write to, the values need a store to live in, so one is created for the
    // lookup below to find.
    if (volatileDomains)
        suite(domain);
    if (auto it = map.find(domain); it != map.end()) {
        UserDefaults& store = *it->second;
        const QVariantMap before = store.m_values;
        store.m_values = normalized;
        // Makes the merge skip the disk's content; otherwise keys missing from the new map would
        // survive in the file, as they are not noted as changed.
        store.m_replaceAll = true;
        store.m_dirty = true;
        // A whole domain is replaced rarely and its caller wants to know it is on disk.
        const bool saved = store.flush();
        // Old and new keys are both announced, whether or not the value differs: replacing {a, b}
        // by {b, c} emits a, b and c, each once.
        QStringList keys = before.keys() + normalized.keys();
        keys.removeDuplicates();
        for (const QString& key : keys)
            Q_EMIT store.changed(key);
        return saved;
    }
    return !writeDomainFile(AppPaths::userDefaultsFile(domain), normalized);
}

// Empties the live store, if there is one, and deletes the file. The keys are collected before the
// values are cleared, since changed is emitted for them at the end, also when the file could not
// be deleted.
bool UserDefaults::removePersistentDomain(const QString& domain)
{
    auto& map = instances();
    QStringList keys;
    if (auto it = map.find(domain); it != map.end()) {
        UserDefaults& store = *it->second;
        keys = store.m_values.keys();
        store.m_values.clear();
        // A write still under way would bring the file back after the removal.
        store.m_writeTimer.stop();
        if (store.m_writing) {
            store.m_backgroundWrite.waitForFinished();
            store.m_writing = false;
        }
        // Everything still waiting to be written is forgotten, or the next flush would create the
        // file again.
        store.m_dirty = false;
        store.m_changedKeys.clear();
        store.m_writingKeys.clear();
        store.m_replaceAll = false;
        store.m_damagedFileInPlace = false;
    }
    const QString path = AppPaths::userDefaultsFile(domain);
    // True also when there was no file; in volatile mode the file is left alone.
    const bool removed = volatileDomains || !QFile::exists(path) || QFile::remove(path);
    if (auto it = map.find(domain); it != map.end()) {
        for (const QString& key : keys)
            Q_EMIT it->second->changed(key);
    }
    return removed;
}

// Destroys the stores, and each destructor flushes, so pending changes still reach the disk unless
// the domains are volatile.
void UserDefaults::resetForTesting()
{
    instances().clear();
}

void UserDefaults::flushAll()
{
    for (auto& [domain, store] : instances())
        store->flush();
}

UserDefaults::UserDefaults(const QString& domain)
    : m_domain(domain)
{
    m_writeTimer.setSingleShot(true);
    // With a zero interval the timer fires when control returns to the event loop, so a run of
    // assignments made in one go ends in a single write.
    m_writeTimer.setInterval(0);
    connect(&m_writeTimer, &QTimer::timeout, this, &UserDefaults::writePending);
    connect(&m_backgroundWrite, &QFutureWatcherBase::finished, this, [this] {
        // flush() may have taken this write's outcome already.
        if (m_writing)
            finishWrite(m_backgroundWrite.result());
    });
    // A store created before the application object gets no such connection and depends on an
    // explicit flush or on its destructor.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &UserDefaults::flush);
    load();
}

UserDefaults::~UserDefaults()
{
    flush();
}

QString UserDefaults::filePath() const
{
    return AppPaths::userDefaultsFile(m_domain);
}

// Fills the store from its file. An unreadable file is moved aside first, and if that fails the
// store starts empty with m_damagedFileInPlace set, which blocks writing until
// keepDamagedFileAside succeeds.
void UserDefaults::load()
{
    if (volatileDomains && !volatileDomainsReadFiles)
        return;
    const QString path = filePath();
    ReadResult read = readDomainFile(path);
    m_fileSize = read.size;
    if (read.ok) {
        m_values = read.values;
        return;
    }
    m_values.clear();
    // A scratch copy never touches the file, damaged or not.
    if (!read.exists || volatileDomains)
        return;
    if (const auto kept = AppPaths::keepDamagedCopy(path)) {
        Log::warn(QStringLiteral("user defaults file %1 unreadable (%2); moved to %3").arg(path, read.error, *kept));
        return;
    }
    m_damagedFileInPlace = true;
    m_lastError = damagedInPlaceReason(path);
    Log::warn(QStringLiteral("user defaults file %1 unreadable (%2) and could not be moved aside; "
                             "changes stay in memory until it can be")
                  .arg(path, read.error));
}

// True when the file may be written. A file that was damaged at load is tried again at each write
// attempt, so writing resumes by itself once the move works. Until then m_dirty stays set and
// flush() returns false.
bool UserDefaults::keepDamagedFileAside()
{
    if (!m_damagedFileInPlace)
        return true;
    const auto kept = AppPaths::keepDamagedCopy(filePath());
    if (!kept) {
        const QString reason = damagedInPlaceReason(filePath());
        if (m_lastError != reason)
            Log::warn(QStringLiteral("user defaults (%1): %2; values stay in memory until it can be").arg(m_domain, reason));
        m_lastError = reason;
        return false;
    }
    Log::warn(QStringLiteral("user defaults file %1 moved to %2").arg(filePath(), *kept));
    m_damagedFileInPlace = false;
    return true;
}

void UserDefaults::scheduleWrite()
{
    if (volatileDomains)
        return;
    m_dirty = true;
    // Without an event loop to wait for, the assignment is written at once.
    if (!QCoreApplication::instance() || QThread::currentThread() != thread()) {
        flush();
        return;
    }
    // During a background write no timer is started: m_dirty is set, and finishWrite schedules the
    // next write once the running one has landed.
    if (!m_writing && !m_writeTimer.isActive())
        m_writeTimer.start();
}

void UserDefaults::writePending()
{
    if (!m_dirty || m_writing || !keepDamagedFileAside())
        return;
    // The size is that of the last load or successful write, not of the values now held. At 262143
    // bytes the write happens here, at 262144 on a worker.
    if (m_fileSize < backgroundWriteSize) {
        writeNow();
        return;
    }
    m_writing = true;
    // Cleared before the snapshot is taken, so that a change made during the write sets it again
    // and is not lost.
    m_dirty = false;
    takeChangedKeys();
    // The snapshot shares its data with the store; the store's next change detaches it.
    m_backgroundWrite.setFuture(QtConcurrent::run(
        [path = filePath(), snapshot = m_values, keys = m_writingKeys, replaceAll = m_writingReplaceAll] {
            WriteOutcome outcome;
            outcome.values = snapshot;
            outcome.error = mergeIntoDomainFile(path, outcome.values, keys, replaceAll, &outcome.size);
            return outcome;
        }));
}

// The synchronous form of writePending: same steps, with finishWrite called directly. In volatile
// mode it just clears m_dirty, so flush() reports success.
void UserDefaults::writeNow()
{
    if (volatileDomains) {
        m_dirty = false;
        return;
    }
    WriteOutcome outcome;
    m_dirty = false;
    takeChangedKeys();
    outcome.values = m_values;
    outcome.error = mergeIntoDomainFile(filePath(), outcome.values, m_writingKeys, m_writingReplaceAll, &outcome.size);
    finishWrite(outcome);
}

// Moves the noted changes to the write about to start, leaving m_changedKeys to collect those made
// after the snapshot. It adds to m_writingKeys because a failed write leaves its keys there: if
// writing a failed and b changed since, the next write covers a and b.
void UserDefaults::takeChangedKeys()
{
    m_writingKeys.unite(m_changedKeys);
    m_changedKeys.clear();
    m_writingReplaceAll = m_writingReplaceAll || m_replaceAll;
    m_replaceAll = false;
}

// Takes in the result of either kind of write. Say the store holds {a: 1, b: 1} and sets a to 2
// while another process writes {a: 1, b: 5, c: 1}. The merge gives {a: 2, b: 5, c: 1}, so here b
// and c are adopted and announced, and a already agrees.
void UserDefaults::finishWrite(const WriteOutcome& outcome)
{
    m_writing = false;
    const bool reported = m_domain == standardDomain();
    if (outcome.error) {
        if (reported)
            SaveFailures::failed(SaveFailures::Store::preferences, *outcome.error);
        // Written again with the next change or flush, not in a loop. Said once in the log: every
        // later assignment meets the same cause until a write lands.
        m_dirty = true;
        if (!reported && m_lastError != *outcome.error)
            Log::warn(QStringLiteral("user defaults write failed (%1): %2; values stay in memory until a write lands")
                          .arg(m_domain, *outcome.error));
        m_lastError = *outcome.error;
        // The keys stay this store's to write; m_writingKeys keeps them for the next write.
        return;
    }
    if (reported)
        SaveFailures::succeeded(SaveFailures::Store::preferences);
    m_lastError.clear();
    m_fileSize = outcome.size;
    m_writingKeys.clear();
    m_writingReplaceAll = false;
    // What the other process wrote comes in, except keys changed here since the snapshot.
    QStringList adopted;
    QStringList keys = outcome.values.keys() + m_values.keys();
    keys.removeDuplicates();
    for (const QString& key : std::as_const(keys)) {
        // A newer local value wins and goes out with the next write. A pending replacement of the
        // whole domain wins over everything read from disk.
        if (m_changedKeys.contains(key) || m_replaceAll)
            continue;
        const auto theirs = outcome.values.constFind(key);
        const auto ours = m_values.constFind(key);
        // The key is held here but missing from the merged result, so another process removed it.
        if (theirs == outcome.values.cend()) {
            m_values.remove(key);
            adopted.append(key);
        } else if (ours == m_values.cend() || *ours != *theirs) {
            m_values.insert(key, *theirs);
            adopted.append(key);
        }
    }
    // Emitted after the comparison is done, since a slot may change the store and would disturb
    // the iterators used above.
    for (const QString& key : std::as_const(adopted))
        Q_EMIT changed(key);
    // Changes made while the file was being written.
    if (m_dirty)
        scheduleWrite();
}

// Writes what is pending before returning, waiting for a background write first. If that write
// failed, m_dirty is set again and the write is repeated here once. False means changes remain in
// memory only, after a failed write or behind a damaged file that cannot be moved.
bool UserDefaults::flush()
{
    m_writeTimer.stop();
    if (m_writing) {
        m_backgroundWrite.waitForFinished();
        finishWrite(m_backgroundWrite.result());
    }
    if (m_dirty && keepDamagedFileAside())
        writeNow();
    return !m_dirty;
}

// Fallbacks for object(), held in memory and never written to the file. Values normalize refuses
// are skipped without notice; registering a key again replaces its earlier fallback.
void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        if (auto value = normalize(it.value()))
            m_registered.insert(it.key(), *value);
    }
}

// A stored value hides the registered one whatever its type; with neither, the result is an
// invalid QVariant.
QVariant UserDefaults::object(const QString& key) const
{
    auto it = m_values.constFind(key);
    if (it != m_values.cend())
        return it.value();
    return m_registered.value(key);
}

// Ignores registered defaults, so an invalid result means nothing is stored under the key.
QVariant UserDefaults::storedObject(const QString& key) const
{
    return m_values.value(key);
}

bool UserDefaults::hasStoredValue(const QString& key) const
{
    return m_values.contains(key);
}

// Knows the forms normalize produces and no others: a QVariant holding a plain int is Missing here
// until normalize has turned it into a qlonglong.
UserDefaults::Type UserDefaults::typeOf(const QVariant& value)
{
    if (!value.isValid())
        return Type::Missing;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Type::Boolean;
    case QMetaType::LongLong:
        return Type::Integer;
    case QMetaType::Double:
        return Type::Double;
    case QMetaType::QString:
        return Type::String;
    case QMetaType::QByteArray:
        return Type::Data;
    case QMetaType::QDateTime:
        return Type::Date;
    case QMetaType::QVariantList:
        return Type::Array;
    case QMetaType::QVariantMap:
        return Type::Dictionary;
    default:
        return Type::Missing;
    }
}

UserDefaults::Type UserDefaults::type(const QString& key) const
{
    return typeOf(object(key));
}

// Reduces a value to one of the types typeOf knows, or returns nullopt when it cannot be stored.
// Containers are walked recursively and one refused or invalid item refuses the whole. The refusal
// text is filled in for some causes alone, so callers need a fallback.
std::optional<QVariant> UserDefaults::normalize(const QVariant& value, QString* refusal)
{
    if (!value.isValid())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // JSON has no form for NaN or infinity: stored, it would make the whole file unreadable.
        if (!std::isfinite(value.toDouble())) {
            if (refusal)
                *refusal = QStringLiteral("a number that is not finite");
            return std::nullopt;
        }
        return QVariant(value.toDouble());
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        // One above the limit, 9223372036854775808, would turn negative in the signed type, so it
        // is refused.
        if (n > qulonglong(std::numeric_limits<qlonglong>::max()))
            return std::nullopt;
        return QVariant(qlonglong(n));
    }
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? std::optional<QVariant>(value) : std::nullopt;
    // Becomes a plain list because typeOf has no case for a string list and encode would store it
    // as null.
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& s : value.toStringList())
            list.append(s);
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& item : value.toList()) {
            auto n = normalize(item, refusal);
            if (!n)
                return std::nullopt;
            list.append(*n);
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            auto n = normalize(it.value(), refusal);
            if (!n)
                return std::nullopt;
            map.insert(it.key(), *n);
        }
        return QVariant(map);
    }
    // Stored as a map, so a hash comes back as a QVariantMap with its keys in sorted order.
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash source = value.toHash();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            auto n = normalize(it.value(), refusal);
            if (!n)
                return std::nullopt;
            map.insert(it.key(), *n);
        }
        return QVariant(map);
    }
    default:
        if (refusal)
            *refusal = QStringLiteral("a value of type %1").arg(QString::fromLatin1(value.typeName()));
        return std::nullopt;
    }
}

// An invalid value removes the key. True means the value was accepted into memory, not that it is
// on disk. There is no comparison with the old value, so setting an equal one still schedules a
// write and emits changed.
bool UserDefaults::setValue(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return true;
    }
    QString refusal;
    auto normalized = normalize(value, &refusal);
    if (!normalized) {
        // Reached for an unsigned number that is too large or an invalid date, for example, which
        // normalize refuses without a text.
        if (refusal.isEmpty())
            refusal = QStringLiteral("a value of type %1").arg(QString::fromLatin1(value.typeName()));
        m_lastError = QStringLiteral("%1 cannot be stored under %2").arg(refusal, key);
        Log::warn(QStringLiteral("user defaults: ") + m_lastError);
        return false;
    }
    m_values.insert(key, *normalized);
    m_changedKeys.insert(key);
    scheduleWrite();
    // Comes after the insertion, so a slot that reads the key gets the new value.
    Q_EMIT changed(key);
    return true;
}

// Removing a key that is not stored does nothing and emits nothing. Afterwards object() falls back
// to the registered default.
void UserDefaults::remove(const QString& key)
{
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    // Noted although the key is gone from m_values: that combination is what tells the merge to
    // delete it from the file.
    m_changedKeys.insert(key);
    scheduleWrite();
    Q_EMIT changed(key);
}

// Like the other typed readers, it does not convert: the string "true" gives nullopt. A stored
// value of the wrong type does not fall back to the registered default either.
std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const QVariant v = object(key);
    if (typeOf(v) != Type::Boolean)
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> UserDefaults::integerValue(const QString& key) const
{
    const QVariant v = object(key);
    if (typeOf(v) != Type::Integer)
        return std::nullopt;
    return v.toLongLong();
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    const QVariant v = object(key);
    const Type t = typeOf(v);
    // The one reader that accepts a second type: a stored integer 3 reads as 3.0, while
    // integerValue refuses a stored 3.0.
    if (t != Type::Double && t != Type::Integer)
        return std::nullopt;
    return v.toDouble();
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    const QVariant v = object(key);
    if (typeOf(v) != Type::String)
        return std::nullopt;
    return v.toString();
}

std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const
{
    const QVariant v = object(key);
    if (typeOf(v) != Type::Data)
        return std::nullopt;
    return v.toByteArray();
}

std::optional<QDateTime> UserDefaults::dateValue(const QString& key) const
{
    const QVariant v = object(key);
    if (typeOf(v) != Type::Date)
        return std::nullopt;
    return v.toDateTime();
}

// Also returns what was set as a QStringList, since normalize stored it as a list.
std::optional<QVariantList> UserDefaults::arrayValue(const QString& key) const
{
    const QVariant v = object(key);
    if (typeOf(v) != Type::Array)
        return std::nullopt;
    return v.toList();
}

std::optional<QVariantMap> UserDefaults::dictionaryValue(const QString& key) const
{
    const QVariant v = object(key);
    if (typeOf(v) != Type::Dictionary)
        return std::nullopt;
    return v.toMap();
}
#include "moc_UserDefaults.cpp"
