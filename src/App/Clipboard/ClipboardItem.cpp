/*
 * Turns clipboard groups and records into JSON archive bytes and back, and supplies the enum
 * names, labels and comparison that go with them. Writing goes through encode(), which appends
 * text to one byte array. Reading goes through decode(), which parses the whole document, builds
 * entries with readCategory() and readItem(), and gives up on the first Failure thrown. For data
 * that decode() refuses, salvage() cuts out whole objects with objectsOfRootArray() and hands each
 * to the same two readers, so both paths hold an entry to the same rules.
 */
#include "App/Clipboard/ClipboardItem.h"

#include "Util/Json/JsonStringWriter.h"
#include "Util/Localization.h"
#include "Util/Text/Uuid.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

// These strings are what encode() stores as "kind", so changing one makes readItem() refuse
// records already written with the old one. The return after the switch covers a value outside the
// enum.
QString clipboardItemKindRawValue(ClipboardItemKind kind)
{
    switch (kind) {
    case ClipboardItemKind::text:
        return QStringLiteral("text");
    case ClipboardItemKind::link:
        return QStringLiteral("link");
    case ClipboardItemKind::image:
        return QStringLiteral("image");
    }
    return QStringLiteral("text");
}

// Searches by comparing with clipboardItemKindRawValue(), so the two directions cannot drift
// apart. A new kind must also join the list in this loop, or it would be written but refused on
// reading. The match is case-sensitive: "Text" gives none.
std::optional<ClipboardItemKind> clipboardItemKindFromRawValue(const QString& raw)
{
    for (ClipboardItemKind kind : {ClipboardItemKind::text, ClipboardItemKind::link, ClipboardItemKind::image}) {
        if (clipboardItemKindRawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

namespace ClipboardTypeFilters {

QList<ClipboardTypeFilter> allCases()
{
    return {ClipboardTypeFilter::all, ClipboardTypeFilter::text, ClipboardTypeFilter::link, ClipboardTypeFilter::image};
}

QString rawValue(ClipboardTypeFilter filter)
{
    switch (filter) {
    case ClipboardTypeFilter::all:
        return QStringLiteral("all");
    case ClipboardTypeFilter::text:
        return QStringLiteral("text");
    case ClipboardTypeFilter::link:
        return QStringLiteral("link");
    case ClipboardTypeFilter::image:
        return QStringLiteral("image");
    }
    return QStringLiteral("all");
}

QString title(ClipboardTypeFilter filter)
{
    switch (filter) {
    case ClipboardTypeFilter::all:
        return L("All types");
    case ClipboardTypeFilter::text:
        return L("Text only");
    case ClipboardTypeFilter::link:
        return L("Links only");
    case ClipboardTypeFilter::image:
        return L("Images only");
    }
    return {};
}

// Text and link are separate kinds here, so the text filter leaves links out; `all` is the one
// filter that ignores the kind.
bool admits(ClipboardTypeFilter filter, ClipboardItemKind kind)
{
    switch (filter) {
    case ClipboardTypeFilter::all:
        return true;
    case ClipboardTypeFilter::text:
        return kind == ClipboardItemKind::text;
    case ClipboardTypeFilter::link:
        return kind == ClipboardItemKind::link;
    case ClipboardTypeFilter::image:
        return kind == ClipboardItemKind::image;
    }
    return false;
}

} // namespace ClipboardTypeFilters

const QList<ClipboardCategory>& ClipboardCategory::builtIn()
{
    static const QList<ClipboardCategory> groups{
        {allID, L("All"), true},
        {clipboardID, L("Clipboard"), true},
    };
    return groups;
}

QString ClipboardCategory::displayName() const
{
    // Both tests matter: a group that merely has the id "all" but is not a system group keeps its
    // stored name.
    if (isSystem && id == allID)
        return L("All");
    if (isSystem && id == clipboardID)
        return L("Clipboard");
    return name;
}

// Has to run again after `text` or `sourceAppName` changes, or searches compare with the old
// values. A record without a source name gets an empty string.
void ClipboardItem::refreshSearchText()
{
    searchText = text.toLower();
    searchSource = sourceAppName ? sourceAppName->toLower() : QString();
}

bool ClipboardItem::operator==(const ClipboardItem& other) const
{
    // The two search fields are left out because they follow from `text` and `sourceAppName`; two
    // equal records may therefore differ in whether refreshSearchText() has run.
    return id == other.id && kind == other.kind && text == other.text && imageFilename == other.imageFilename
        && imageWidth == other.imageWidth && imageHeight == other.imageHeight
        && sourceAppBundleID == other.sourceAppBundleID && sourceAppName == other.sourceAppName
        && createdAt == other.createdAt && categoryID == other.categoryID && isPinned == other.isPinned
        && contentHash == other.contentHash;
}

namespace ClipboardArchive {

namespace {

// Writes the separator and the quoted name; the caller appends the value next. `first` belongs to
// one object and is cleared by the first member: "id" gives `"id":`, then "kind" gives `,"kind":`.
// The name is not escaped, so it must be a plain literal.
void appendMember(QByteArray& out, bool& first, const char* name)
{
    if (!first)
        out += ',';
    first = false;
    out += '"';
    out += name;
    out += "\":";
}

// An absent value leaves the member out altogether, which optionalString() reads back as absent.
// An empty string counts as present and is written as "".
void appendOptionalString(QByteArray& out, bool& first, const char* name, const std::optional<QString>& value)
{
    if (!value)
        return;
    appendMember(out, first, name);
    JsonStringWriter::appendString(out, *value);
}

void appendOptionalInt(QByteArray& out, bool& first, const char* name, const std::optional<int>& value)
{
    if (!value)
        return;
    appendMember(out, first, name);
    out += QByteArray::number(*value);
}

// Carries the reason an entry was refused from the readers below up to decode() or salvage(),
// which both catch it.
struct Failure {
    QString reason;
};

QString requiredString(const QJsonObject& object, const char* name)
{
    // A missing member comes back as an undefined value, so this one type test covers both absence
    // and a wrong type.
    const QJsonValue value = object.value(QLatin1String(name));
    if (!value.isString())
        throw Failure{QStringLiteral("\"%1\" is missing or not a string").arg(QLatin1String(name))};
    return value.toString();
}

bool requiredBool(const QJsonObject& object, const char* name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (!value.isBool())
        throw Failure{QStringLiteral("\"%1\" is missing or not true or false").arg(QLatin1String(name))};
    return value.toBool();
}

// Missing and null both mean absent, but a value of another type refuses the entry instead of
// being dropped.
std::optional<QString> optionalString(const QJsonObject& object, const char* name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw Failure{QStringLiteral("\"%1\" is not a string").arg(QLatin1String(name))};
    return value.toString();
}

std::optional<int> optionalInt(const QJsonObject& object, const char* name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // JSON numbers arrive as doubles, so wholeness is tested by a round trip through an integer:
    // 640.0 passes as 640, while 640.5 becomes 640, differs and is refused. 3000000000 is whole
    // but above INT_MAX, so it is refused too.
    const double number = value.toDouble(0.5);
    if (!value.isDouble() || number != double(qint64(number)) || number < INT_MIN || number > INT_MAX)
        throw Failure{QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(name))};
    return int(number);
}

QJsonArray requiredArray(const QJsonObject& object, const char* name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (!value.isArray())
        throw Failure{QStringLiteral("\"%1\" is missing or not an array").arg(QLatin1String(name))};
    return value.toArray();
}

QJsonObject asObject(const QJsonValue& value)
{
    if (!value.isObject())
        throw Failure{QStringLiteral("an entry is not an object")};
    return value.toObject();
}

// The id may be any string, unlike a record's, because the built-in groups use "all" and
// "clipboard" rather than UUIDs.
ClipboardCategory readCategory(const QJsonObject& object)
{
    ClipboardCategory group;
    group.id = requiredString(object, "id");
    group.name = requiredString(object, "name");
    group.isSystem = requiredBool(object, "isSystem");
    return group;
}

ClipboardItem readItem(const QJsonObject& object)
{
    ClipboardItem item;
    // An empty result from the normalisation is taken to mean that the text was no UUID.
    item.id = Uuid::normalized(requiredString(object, "id"));
    if (item.id.isEmpty())
        throw Failure{QStringLiteral("\"id\" is not a UUID")};
    const std::optional<ClipboardItemKind> kind = clipboardItemKindFromRawValue(requiredString(object, "kind"));
    if (!kind)
        throw Failure{QStringLiteral("\"kind\" is not text, link or image")};
    item.kind = *kind;
    item.text = requiredString(object, "text");
    item.imageFilename = optionalString(object, "imageFilename");
    item.imageWidth = optionalInt(object, "imageWidth");
    item.imageHeight = optionalInt(object, "imageHeight");
    item.sourceAppBundleID = optionalString(object, "sourceAppBundleID");
    item.sourceAppName = optionalString(object, "sourceAppName");
    const std::optional<QDateTime> createdAt = parseDate(requiredString(object, "createdAt"));
    if (!createdAt)
        throw Failure{QStringLiteral("\"createdAt\" is not a whole-second UTC date")};
    item.createdAt = *createdAt;
    item.categoryID = requiredString(object, "categoryID");
    item.isPinned = requiredBool(object, "isPinned");
    item.contentHash = requiredString(object, "contentHash");
    // Must follow the assignments of `text` and `sourceAppName`, from which the search fields are
    // made; the archive does not hold them.
    item.refreshSearchText();
    return item;
}

// The texts of the objects in the root's array `key`, each whole; an object cut off by the end of
// the data is left out. Strings are skipped as strings, so braces inside texts do not count.
QList<QByteArrayView> objectsOfRootArray(const QByteArray& data, QByteArrayView key)
{
    // The views point into `data` and copy nothing, so they may be used only while `data` lives
    // unchanged.
    QList<QByteArrayView> objects;
    // Counts open braces and brackets. In {"items":[{...}]} the root brace raises it to 1, the
    // array to 2 and a record to 3, so a record opens at depth 2 and its closing brace brings the
    // count back to 2.
    int depth = 0;
    bool inString = false;
    qsizetype stringStart = 0;
    QByteArrayView lastRootKey;
    bool inWantedArray = false;
    qsizetype objectStart = -1;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"') {
                inString = false;
                // Keeps the latest string directly inside the root. When a root array opens, that
                // is its key, since nothing but a colon and white space stands between them. It is
                // compared as raw bytes, with escapes left undecoded.
                if (depth == 1)
                    lastRootKey = QByteArrayView(data.constData() + stringStart, i - stringStart);
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            stringStart = i + 1;
            break;
        case '{':
        case '[':
            if (depth == 1 && c == '[')
                inWantedArray = lastRootKey == key;
            // Tested before the depth goes up. An object nested inside a record opens at depth 3
            // or more, so it does not move the start.
            if (depth == 2 && c == '{' && inWantedArray)
                objectStart = i;
            ++depth;
            break;
        case '}':
        case ']':
            --depth;
            // Tested after the depth went down, so a nested object, which closes to 3 or more,
            // does not end the record early.
            if (depth == 2 && c == '}' && objectStart >= 0) {
                objects.append(QByteArrayView(data.constData() + objectStart, i + 1 - objectStart));
                objectStart = -1;
            }
            if (depth == 1)
                inWantedArray = false;
            // More closers than openers means the root has been left; what was found up to here is
            // still returned.
            if (depth < 0)
                return objects;
            break;
        default:
            break;
        }
    }
    return objects;
}

} // namespace

QString formatDate(const QDateTime& date)
{
    // Fractions of a second are cut off: 03:04:05.900 is written as 03:04:05. A record created
    // with milliseconds therefore does not compare equal to itself once read back.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

std::optional<QDateTime> parseDate(const QString& text)
{
    // Wants exactly the form formatDate() writes: a fraction such as "05.123Z" or an offset such
    // as "+00:00" does not match.
    static const QRegularExpression form(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})Z$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto field = [&](int group) { return match.capturedView(group).toInt(); };
    // Built from its fields in UTC: read as a local time first, an hour the local clock skips
    // (spring forward) would not exist and the date would be refused.
    const QDate day(field(1), field(2), field(3));
    const QTime time(field(4), field(5), field(6));
    // The pattern checks only the number of digits. 2026-02-30 or an hour of 24 matches it and is
    // turned away here.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime date(day, time, QTimeZone::utc());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool isBareFileName(const QString& name)
{
    // "." and ".." contain no separator but name folders, so they are refused by hand; a null
    // character could end the path early in system calls. "a.png" passes, while "../a.png" and
    // "sub/a.png" do not.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && QFileInfo(name).fileName() == name;
}

QByteArray encode(const QList<ClipboardCategory>& categories, const QList<ClipboardItem>& items)
{
    QByteArray out;
    // An estimate that saves repeated growth, not a limit: 150 records reserve 256 + 150 × 320 =
    // 48256 bytes, and longer texts still make the array grow.
    out.reserve(256 + items.size() * 320);
    out += "{\"categories\":[";
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const ClipboardCategory& group = categories[i];
        if (i > 0)
            out += ',';
        out += "{\"id\":";
        JsonStringWriter::appendString(out, group.id);
        out += ",\"name\":";
        JsonStringWriter::appendString(out, group.name);
        out += ",\"isSystem\":";
        out += group.isSystem ? "true" : "false";
        out += '}';
    }
    out += "],\"items\":[";
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ClipboardItem& item = items[i];
        if (i > 0)
            out += ',';
        out += '{';
        // Starts anew for each record, since optional members make the position of later commas
        // vary.
        bool first = true;
        appendMember(out, first, "id");
        JsonStringWriter::appendString(out, item.id.toUpper());
        appendMember(out, first, "kind");
        JsonStringWriter::appendString(out, clipboardItemKindRawValue(item.kind));
        appendMember(out, first, "text");
        JsonStringWriter::appendString(out, item.text);
        appendOptionalString(out, first, "imageFilename", item.imageFilename);
        appendOptionalInt(out, first, "imageWidth", item.imageWidth);
        appendOptionalInt(out, first, "imageHeight", item.imageHeight);
        appendOptionalString(out, first, "sourceAppBundleID", item.sourceAppBundleID);
        appendOptionalString(out, first, "sourceAppName", item.sourceAppName);
        appendMember(out, first, "createdAt");
        JsonStringWriter::appendString(out, formatDate(item.createdAt));
        appendMember(out, first, "categoryID");
        JsonStringWriter::appendString(out, item.categoryID);
        appendMember(out, first, "isPinned");
        out += item.isPinned ? "true" : "false";
        appendMember(out, first, "contentHash");
        JsonStringWriter::appendString(out, item.contentHash);
        out += '}';
    }
    out += "]}";
    return out;
}

// All or nothing: one bad entry refuses the whole archive. `*error` is written only on failure, so
// a caller must go by the result and not by the text. Repeated ids are kept as they stand.
std::optional<Contents> decode(const QByteArray& data, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    try {
        // Thrown inside the try so that syntax errors and bad entries leave by the same exit
        // below.
        if (parseError.error != QJsonParseError::NoError)
            throw Failure{parseError.errorString()};
        if (!document.isObject())
            throw Failure{QStringLiteral("not a JSON object")};
        const QJsonObject root = document.object();
        Contents contents;
        for (const QJsonValue& value : requiredArray(root, "categories"))
            contents.categories.append(readCategory(asObject(value)));
        const QJsonArray items = requiredArray(root, "items");
        contents.items.reserve(items.size());
        for (const QJsonValue& value : items)
            contents.items.append(readItem(asObject(value)));
        return contents;
    } catch (const Failure& failure) {
        if (error)
            *error = failure.reason;
        return std::nullopt;
    }
}

Contents salvage(const QByteArray& data)
{
    // Stays empty when nothing reads; there is no separate sign of failure. If the data breaks off
    // inside the third record, the first two are returned.
    Contents contents;
    const auto readEach = [&](QByteArrayView key, const auto& take) {
        for (QByteArrayView text : objectsOfRootArray(data, key)) {
            const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray());
            // An object with balanced braces can still be invalid JSON inside; it is passed over
            // like a record that a reader refuses.
            if (!document.isObject())
                continue;
            try {
                // The reader throws before the append happens, so a refused entry leaves nothing
                // half-filled in the lists.
                take(document.object());
            } catch (const Failure&) {
                // This record does not read; the others still may.
            }
        }
    };
    // Each key gets its own scan of the data, so the order of the two arrays does not matter.
    // Records are kept even when the group they name could not be read.
    readEach("categories", [&](const QJsonObject& object) { contents.categories.append(readCategory(object)); });
    readEach("items", [&](const QJsonObject& object) { contents.items.append(readItem(object)); });
    return contents;
}

} // namespace ClipboardArchive
