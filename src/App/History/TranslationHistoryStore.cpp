/*
 * Keeps the translation history in memory and mirrors it to a JSON file. The constructor loads the
 * file; record() and importCommunityEntries() then change the list, announce it with
 * entriesChanged() and call save(), which wraps write() and reports the outcome. setEntries()
 * changes memory only, so its caller must save, as clear() does. A file that existed but could not
 * be loaded is remembered in m_damagedFile, and write() must move it aside before anything
 * replaces it.
 */
#include "App/History/TranslationHistoryStore.h"

#include "Util/AppPaths.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/OutsideFile.h"
#include "Util/SaveFailures.h"
#include "Util/Text/Graphemes.h"
#include "Util/Text/Uuid.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

TranslationHistoryError::TranslationHistoryError(Kind kind, QString detail)
    : m_kind(kind)
    , m_detail(std::move(detail))
{
    // Indexed by Kind, so the order must match the enum. The text is built here because what()
    // returns a pointer into m_what, which has to live as long as the exception.
    static const char* const names[] = {"unreadable", "malformed", "saveFailed"};
    m_what = QByteArray("TranslationHistoryError.") + names[int(kind)] + ": " + m_detail.toUtf8();
}

QString TranslationHistoryError::description() const
{
    switch (m_kind) {
    case Kind::unreadable:
        return Lf("The history file cannot be read: %1$@", m_detail);
    case Kind::malformed:
        return Lf("The history file is not in the expected format: %1$@", m_detail);
    case Kind::saveFailed:
        return Lf("The history could not be saved: %1$@", m_detail);
    }
    return m_detail;
}

TranslationHistoryStore& TranslationHistoryStore::shared()
{
    // Never deleted, so no destructor runs during static teardown at exit.
    static TranslationHistoryStore* store = new TranslationHistoryStore();
    return *store;
}

QString TranslationHistoryStore::defaultFileURL()
{
    return AppPaths::applicationSupportFile(QStringLiteral("history-v1.json"));
}

// A negative limit becomes 0, which keeps the list permanently empty, and an empty clock function
// is replaced by the real time.
TranslationHistoryStore::TranslationHistoryStore(const std::optional<QString>& fileURL, int limit, Clock clock,
                                                 QObject* parent)
    : QObject(parent)
    , m_fileURL(fileURL.value_or(defaultFileURL()))
    , m_limit(std::max(0, limit))
    , m_clock(clock ? std::move(clock) : Clock(&ReferenceDate::now))
{
    try {
        // Entries beyond the limit are dropped from memory only; the file keeps them until the
        // next save rewrites it.
        m_entries = readFile(m_fileURL, false).mid(0, m_limit);
    } catch (const TranslationHistoryError& error) {
        // A missing or damaged history starts empty. A damaged one is what the user had: the
        // next save keeps it aside before it writes.
        if (QFileInfo::exists(m_fileURL))
            m_damagedFile = error.detail();
    }
}

void TranslationHistoryStore::record(const QString& source, const QString& translation,
                                     const QString& targetLanguageName, const QString& origin)
{
    const QString trimmedSource = source.trimmed();
    const QString trimmedTranslation = translation.trimmed();
    if (trimmedSource.isEmpty() || trimmedTranslation.isEmpty() || trimmedSource == trimmedTranslation)
        return;
    // Compared before cutting, so a text longer than its cut never matches what was stored.
    if (!m_entries.isEmpty()) {
        // Only the newest entry is compared, so recording A, B, A gives three entries. The origin
        // is not compared: the same translation shown elsewhere right afterwards is not recorded
        // again.
        const TranslationHistoryEntry& newest = m_entries.first();
        if (newest.source == trimmedSource && newest.translation == trimmedTranslation
            && newest.targetLanguageName == targetLanguageName)
            return;
    }

    TranslationHistoryEntry entry;
    entry.id = Uuid::create();
    entry.source = Graphemes::prefix(trimmedSource, maxSourceChars);
    entry.translation = Graphemes::prefix(trimmedTranslation, maxTranslationChars);
    entry.targetLanguageName = targetLanguageName;
    entry.origin = origin;
    entry.createdAt = m_clock();

    m_entries.prepend(entry);
    // With the default limit, a full list grows from 50 to 51 here and loses its last entry, the
    // oldest.
    if (m_entries.size() > m_limit)
        m_entries.resize(m_limit);
    // Sent before saving, so views show the new entry even if the write fails.
    Q_EMIT entriesChanged();
    // A failure is told to the user by save(); the entry stays in memory for the next save.
    save();
}

void TranslationHistoryStore::setEntries(QList<TranslationHistoryEntry> entries)
{
    if (entries.size() > m_limit)
        entries.resize(m_limit);
    // Compared after the cut, so a longer list whose first entries equal the current ones counts
    // as unchanged and sends no signal.
    if (entries == m_entries)
        return;
    m_entries = std::move(entries);
    Q_EMIT entriesChanged();
}

std::optional<QString> TranslationHistoryStore::clear()
{
    setEntries({});
    // Saves even if the list was already empty, so the file is rewritten in any case.
    return save();
}

void TranslationHistoryStore::importCommunityEntries(const QString& fileURL)
{
    // Read and decoded in full before the store is touched, so an exception here leaves the
    // current list as it was.
    const QList<TranslationHistoryEntry> imported = readFile(fileURL, true);

    // The store's own entries come first and the sort is stable, so among duplicates with equal
    // times the own entry is met first and kept.
    QList<TranslationHistoryEntry> merged = m_entries + imported;
    std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) {
        return a.createdAt > b.createdAt;
    });
    QList<TranslationHistoryEntry> kept;
    QSet<QString> seen;
    for (const TranslationHistoryEntry& entry : merged) {
        if (kept.size() >= m_limit)
            break;
        // The separators keep the fields apart: without them, source "ab" with translation "c" and
        // source "a" with "bc" would give the same key. As the list is sorted newest first, the
        // first entry with a key is the latest one.
        const QString key = entry.source + QChar(0) + entry.translation + QChar(0) + entry.targetLanguageName;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(entry);
    }

    // Decides only about the signal and must be computed before the assignment; the save below
    // runs either way.
    const bool changed = kept != m_entries;
    m_entries = kept;
    if (changed)
        Q_EMIT entriesChanged();
    // The merged list is what the file now holds, so there is nothing to read back; when the save
    // fails the list stays in memory rather than being replaced by the older file.
    if (const auto error = save())
        throw TranslationHistoryError(TranslationHistoryError::Kind::saveFailed, *error);
}

QByteArray TranslationHistoryStore::encode(const QList<TranslationHistoryEntry>& entries)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out += ',';
        out += entries.at(i).toJson();
    }
    out += ']';
    return out;
}

// One bad entry refuses the whole list, and the reason given by fromJson() becomes the detail of
// the exception.
QList<TranslationHistoryEntry> TranslationHistoryStore::decode(const QByteArray& data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw TranslationHistoryError(TranslationHistoryError::Kind::malformed, parseError.errorString());
    if (!document.isArray())
        throw TranslationHistoryError(TranslationHistoryError::Kind::malformed, QStringLiteral("not a list"));

    QList<TranslationHistoryEntry> entries;
    const QJsonArray array = document.array();
    entries.reserve(array.size());
    for (const QJsonValue& value : array) {
        QString reason;
        auto entry = TranslationHistoryEntry::fromJson(value, &reason);
        if (!entry)
            throw TranslationHistoryError(TranslationHistoryError::Kind::malformed, reason);
        entries.append(*entry);
    }
    return entries;
}

QList<TranslationHistoryEntry> TranslationHistoryStore::readFile(const QString& fileURL, bool fromOutside)
{
    QString error;
    const std::optional<QByteArray> data
        = fromOutside ? OutsideFile::read(fileURL, QFileInfo(fileURL).absolutePath(), maxFileBytes, &error)
                      : OutsideFile::readAtMost(fileURL, maxFileBytes, &error);
    if (!data)
        throw TranslationHistoryError(TranslationHistoryError::Kind::unreadable, error);
    return decode(*data);
}

std::optional<QString> TranslationHistoryStore::save()
{
    const std::optional<QString> error = write();
    if (error)
        SaveFailures::failed(SaveFailures::Store::translationHistory, *error);
    else
        SaveFailures::succeeded(SaveFailures::Store::translationHistory);
    return error;
}

std::optional<QString> TranslationHistoryStore::write()
{
    // While the damaged file cannot be moved, each save stops here and the flag stays set, so the
    // next save tries again.
    if (m_damagedFile) {
        const auto kept = AppPaths::keepDamagedCopy(m_fileURL);
        if (!kept)
            return QStringLiteral("the unreadable history file %1 cannot be moved aside, so it is not replaced")
                .arg(m_fileURL);
        Log::warn(QStringLiteral("history file %1 unreadable (%2); moved to %3").arg(m_fileURL, *m_damagedFile, *kept));
        // Cleared only after the move has succeeded and the log line has used the text. Should the
        // write below fail, the next save does not repeat the move.
        m_damagedFile.reset();
    }
    return AppPaths::writePrivateFile(m_fileURL, encode(m_entries));
}
#include "moc_TranslationHistoryStore.cpp"
