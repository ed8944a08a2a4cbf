#pragma once

#include "App/History/TranslationHistoryEntry.h"

#include <QException>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Why reading or writing a history file failed. description() is the message the user sees.
class TranslationHistoryError : public QException {
public:
    enum class Kind { unreadable, malformed, saveFailed };

    TranslationHistoryError(Kind kind, QString detail);

    Kind kind() const { return m_kind; }
    QString detail() const { return m_detail; }
    QString description() const;

    const char* what() const noexcept override { return m_what.constData(); }
    void raise() const override { throw *this; }
    TranslationHistoryError* clone() const override { return new TranslationHistoryError(*this); }

private:
    Kind m_kind;
    QString m_detail;
    QByteArray m_what;
};

// The most recent translations the user was shown, newest first, kept in "history-v1.json" in
// the application data folder and rewritten after every change. Main thread only.
class TranslationHistoryStore : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<ReferenceDate()>;

    static constexpr int defaultLimit = 50;
    // The largest history file that is read.
    static constexpr qint64 maxFileBytes = 32 * 1024 * 1024;
    static constexpr int maxSourceChars = 2000;
    static constexpr int maxTranslationChars = 4000;

    // The application's store, on the default file with the default limit.
    static TranslationHistoryStore& shared();
    static QString defaultFileURL();

    // Loads the list from `fileURL` (the default file when absent): its first `limit` entries, or
    // nothing when the file is missing or not a valid history.
    explicit TranslationHistoryStore(const std::optional<QString>& fileURL = std::nullopt,
                                     int limit = defaultLimit, Clock clock = &ReferenceDate::now,
                                     QObject* parent = nullptr);

    const QList<TranslationHistoryEntry>& entries() const { return m_entries; }
    // Replaces the list in memory (cut to the limit); save() writes it.
    void setEntries(QList<TranslationHistoryEntry> entries);
    // Writes the whole list atomically and privately, after keeping a damaged file aside; the
    // reason on failure.
    std::optional<QString> save();
    // Empties the list and writes the empty history at once; the reason when the write failed
    // (the list stays empty either way).
    std::optional<QString> clear();
    QString fileURL() const { return m_fileURL; }
    int limit() const { return m_limit; }

    // Records a translation unless a text is empty, the translation repeats the source, or it
    // repeats the newest entry. A failed save keeps the entry in memory for the next save.
    void record(const QString& source, const QString& translation, const QString& targetLanguageName,
                const QString& origin);

    // Merges another history file of the same format (the community edition's): newest first,
    // one entry per source, translation and target, at most `limit`. Throws when the file cannot
    // be read or decoded (the store is unchanged), and when the merged list cannot be saved (the
    // merged list stays in memory).
    void importCommunityEntries(const QString& fileURL);

    // The file format: a compact JSON array of entries.
    static QByteArray encode(const QList<TranslationHistoryEntry>& entries);
    // Throws TranslationHistoryError (malformed) when the data is not a history.
    static QList<TranslationHistoryEntry> decode(const QByteArray& data);

Q_SIGNALS:
    void entriesChanged();

private:
    // Reads and decodes a history file; throws TranslationHistoryError. A file from outside is
    // refused when it is a symbolic link or leads out of its folder; any larger than
    // maxFileBytes is refused unread.
    static QList<TranslationHistoryEntry> readFile(const QString& fileURL, bool fromOutside);
    // The file write behind save(), which reports its outcome.
    std::optional<QString> write();

    QString m_fileURL;
    // Why the file found at load could not be read, while it is still in place.
    std::optional<QString> m_damagedFile;
    int m_limit;
    Clock m_clock;
    QList<TranslationHistoryEntry> m_entries;
};
