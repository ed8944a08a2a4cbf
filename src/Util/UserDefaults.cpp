#include "Util/UserDefaults.h"

#include "Util/AppIdentity.h"
#include "Util/AppPaths.h"
#include "Util/Log.h"
#include "Util/ReferenceDate.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

#include <map>
#include <memory>

namespace {

// File layout: {"format": 1, "values": {key: typed value}}, where a typed value is a one-key
// object naming its type, so a reload gives back exactly what was stored.
constexpr int fileFormat = 1;

std::map<QString, std::unique_ptr<UserDefaults>>& instances()
{
    static std::map<QString, std::unique_ptr<UserDefaults>> map;
    return map;
}

QJsonValue encode(const QVariant& value)
{
    switch (UserDefaults::typeOf(value)) {
    case UserDefaults::Type::Boolean:
        return QJsonObject{{QStringLiteral("bool"), value.toBool()}};
    case UserDefaults::Type::Integer:
        // Integers travel as strings: JSON numbers are doubles and would lose large values.
        return QJsonObject{{QStringLiteral("int"), QString::number(value.toLongLong())}};
    case UserDefaults::Type::Double:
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
        return QJsonObject{{QStringLiteral("dict"), object}};
    }
    case UserDefaults::Type::Missing:
        break;
    }
    return QJsonValue();
}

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
    if (tag == QLatin1String("date") && v.isDouble())
        return QVariant(ReferenceDate(v.toDouble()).toDateTime());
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

struct ReadResult {
    bool exists = false;
    bool ok = false;
    QVariantMap values;
    QString error;
};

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
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        result.error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                    : QStringLiteral("not a JSON object");
        return result;
    }
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toInt(-1) != fileFormat || !root.value(QStringLiteral("values")).isObject()) {
        result.error = QStringLiteral("unknown layout");
        return result;
    }
    const QJsonObject values = root.value(QStringLiteral("values")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        auto decoded = decode(it.value());
        if (!decoded) {
            result.error = QStringLiteral("undecodable value for key %1").arg(it.key());
            return result;
        }
        result.values.insert(it.key(), *decoded);
    }
    result.ok = true;
    return result;
}

bool writeDomainFile(const QString& path, const QVariantMap& values, QString* error)
{
    if (!AppPaths::ensureDir(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QJsonObject encoded;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        encoded.insert(it.key(), encode(it.value()));
    const QJsonObject root{{QStringLiteral("format"), fileFormat}, {QStringLiteral("values"), encoded}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// Keeps a damaged file for the user instead of overwriting it with the next write.
void moveAside(const QString& path, const QString& reason)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int i = 1; QFile::exists(target); ++i)
        target = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(i);
    if (QFile::rename(path, target))
        Log::warn(QStringLiteral("user defaults file %1 unreadable (%2); moved to %3").arg(path, reason, target));
    else
        Log::warn(QStringLiteral("user defaults file %1 unreadable (%2) and could not be moved aside").arg(path, reason));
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

QVariantMap UserDefaults::persistentDomain(const QString& domain)
{
    auto& map = instances();
    if (auto it = map.find(domain); it != map.end())
        return it->second->m_values;
    const ReadResult read = readDomainFile(AppPaths::userDefaultsFile(domain));
    return read.ok ? read.values : QVariantMap();
}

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
    if (auto it = map.find(domain); it != map.end()) {
        UserDefaults& store = *it->second;
        const QVariantMap before = store.m_values;
        store.m_values = normalized;
        const bool saved = store.save();
        QStringList keys = before.keys() + normalized.keys();
        keys.removeDuplicates();
        for (const QString& key : keys)
            Q_EMIT store.changed(key);
        return saved;
    }
    QString error;
    return writeDomainFile(AppPaths::userDefaultsFile(domain), normalized, &error);
}

bool UserDefaults::removePersistentDomain(const QString& domain)
{
    auto& map = instances();
    QStringList keys;
    if (auto it = map.find(domain); it != map.end()) {
        keys = it->second->m_values.keys();
        it->second->m_values.clear();
    }
    const QString path = AppPaths::userDefaultsFile(domain);
    const bool removed = !QFile::exists(path) || QFile::remove(path);
    if (auto it = map.find(domain); it != map.end()) {
        for (const QString& key : keys)
            Q_EMIT it->second->changed(key);
    }
    return removed;
}

void UserDefaults::resetForTesting()
{
    instances().clear();
}

UserDefaults::UserDefaults(const QString& domain)
    : m_domain(domain)
{
    load();
}

QString UserDefaults::filePath() const
{
    return AppPaths::userDefaultsFile(m_domain);
}

void UserDefaults::load()
{
    const QString path = filePath();
    ReadResult read = readDomainFile(path);
    if (read.ok) {
        m_values = read.values;
        return;
    }
    m_values.clear();
    if (read.exists)
        moveAside(path, read.error);
}

bool UserDefaults::save()
{
    QString error;
    if (writeDomainFile(filePath(), m_values, &error)) {
        m_lastError.clear();
        return true;
    }
    m_lastError = error;
    Log::warn(QStringLiteral("user defaults write failed (%1): %2").arg(m_domain, error));
    return false;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        if (auto value = normalize(it.value()))
            m_registered.insert(it.key(), *value);
    }
}

QVariant UserDefaults::object(const QString& key) const
{
    auto it = m_values.constFind(key);
    if (it != m_values.cend())
        return it.value();
    return m_registered.value(key);
}

QVariant UserDefaults::storedObject(const QString& key) const
{
    return m_values.value(key);
}

bool UserDefaults::hasStoredValue(const QString& key) const
{
    return m_values.contains(key);
}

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

std::optional<QVariant> UserDefaults::normalize(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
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
        if (n > qulonglong(std::numeric_limits<qlonglong>::max()))
            return std::nullopt;
        return QVariant(qlonglong(n));
    }
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? std::optional<QVariant>(value) : std::nullopt;
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& s : value.toStringList())
            list.append(s);
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& item : value.toList()) {
            auto n = normalize(item);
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
            auto n = normalize(it.value());
            if (!n)
                return std::nullopt;
            map.insert(it.key(), *n);
        }
        return QVariant(map);
    }
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash source = value.toHash();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            auto n = normalize(it.value());
            if (!n)
                return std::nullopt;
            map.insert(it.key(), *n);
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

bool UserDefaults::setValue(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return true;
    }
    auto normalized = normalize(value);
    if (!normalized) {
        Log::warn(QStringLiteral("user defaults: value of type %1 for key %2 cannot be stored")
                      .arg(QString::fromLatin1(value.typeName()), key));
        return false;
    }
    m_values.insert(key, *normalized);
    const bool saved = save();
    Q_EMIT changed(key);
    return saved;
}

void UserDefaults::remove(const QString& key)
{
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    save();
    Q_EMIT changed(key);
}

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
