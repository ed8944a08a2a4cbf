#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

enum class ClipboardItemKind { text, link, image };

QString clipboardItemKindRawValue(ClipboardItemKind kind);
std::optional<ClipboardItemKind> clipboardItemKindFromRawValue(const QString& raw);

// The panel's type filter.
enum class ClipboardTypeFilter { all, text, link, image };

namespace ClipboardTypeFilters {
QList<ClipboardTypeFilter> allCases();
QString rawValue(ClipboardTypeFilter filter);
QString title(ClipboardTypeFilter filter);
// Whether the filter selects items of this kind.
bool admits(ClipboardTypeFilter filter, ClipboardItemKind kind);
} // namespace ClipboardTypeFilters

// A group of records. "all" stands for every record; "clipboard" receives new records.
struct ClipboardCategory {
    QString id;
    QString name;
    bool isSystem = false;

    static inline const QString allID = QStringLiteral("all");
    static inline const QString clipboardID = QStringLiteral("clipboard");

    // The two system groups, named in the interface language of the first use.
    static const QList<ClipboardCategory>& builtIn();
    // The built-in names follow the current interface language whatever the archive holds.
    QString displayName() const;

    bool operator==(const ClipboardCategory&) const = default;
};

struct ClipboardItem {
    QString id; // upper-case canonical UUID
    ClipboardItemKind kind = ClipboardItemKind::text;
    QString text;
    std::optional<QString> imageFilename;
    std::optional<int> imageWidth;
    std::optional<int> imageHeight;
    std::optional<QString> sourceAppBundleID;
    std::optional<QString> sourceAppName;
    QDateTime createdAt;
    QString categoryID;
    bool isPinned = false;
    QString contentHash;

    // Derived, not stored: the lower-cased text and source name that searches compare with, made
    // once per record so a search does not lower-case every record again.
    QString searchText;
    QString searchSource;
    void refreshSearchText();

    bool operator==(const ClipboardItem& other) const;
};

// The archive "history.json": {"categories":[...],"items":[...]}, compact UTF-8.
namespace ClipboardArchive {

struct Contents {
    QList<ClipboardCategory> categories;
    QList<ClipboardItem> items;
};

QByteArray encode(const QList<ClipboardCategory>& categories, const QList<ClipboardItem>& items);
// None with `*error` set when the data is not an archive: not JSON, a required member missing or
// of the wrong type, an unknown kind, an identifier that is not a UUID, or a date that is not
// whole-second UTC "Z" form.
std::optional<Contents> decode(const QByteArray& data, QString* error = nullptr);
// What can still be read of data that does not decode: every group and record that reads on its
// own, in file order. The data may be cut off anywhere; a record cut off is left out.
Contents salvage(const QByteArray& data);

// Dates as the archive writes them: RFC 3339 in UTC to whole seconds, "2026-01-02T03:04:05Z".
QString formatDate(const QDateTime& date);
std::optional<QDateTime> parseDate(const QString& text);

// Whether a stored image name is a bare file name, the only kind the store turns into a path.
bool isBareFileName(const QString& name);

} // namespace ClipboardArchive
