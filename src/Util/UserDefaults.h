#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

// The application's typed preferences store, one JSON file per domain under AppPaths::configDir().
//
// Values keep their type across a reload (Boolean, integer, floating point, string, data, date,
// array, dictionary), which the load rules need: a stored value of the wrong type counts as
// missing. Lookups see the stored value first, then the registered default. Every write is
// atomic; a file that cannot be read is moved aside, never overwritten, and the store starts empty.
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
    // Replaces a whole domain's stored values (used to seed or copy domains).
    static bool setPersistentDomain(const QVariantMap& values, const QString& domain);
    // Removes a whole domain: its file and, when loaded, its stored values.
    static bool removePersistentDomain(const QString& domain);
    // Forgets every loaded instance so the next access reads the files again (tests only).
    static void resetForTesting();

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
    // QStringList an array of strings. Returns false for a type the store cannot keep, or when
    // the file could not be written (the value is kept in memory either way but for bad types).
    bool setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    QVariantMap storedValues() const { return m_values; }
    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    void changed(const QString& key);

private:
    explicit UserDefaults(const QString& domain);
    void load();
    bool save();
    static std::optional<QVariant> normalize(const QVariant& value);

    QString m_domain;
    QVariantMap m_values;
    QVariantMap m_registered;
    QString m_lastError;
};
