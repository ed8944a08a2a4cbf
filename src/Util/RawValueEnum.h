#pragma once

#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <cstddef>
#include <iterator>
#include <optional>

// Base of the enumerations that are stored and exchanged as their raw strings. A derived type
// declares `enum Value { ... }` in declaration order, a matching `static constexpr const char*
// rawValues[]`, a constexpr constructor from Value and `constexpr operator Value() const`, so a
// value reads, compares and switches like the plain enumeration.
//
// The raw strings are matched exactly (case-sensitive, no trimming): a stored string written by
// anything else never silently becomes a neighbouring case.
template <typename Derived>
class RawValueEnum {
public:
    constexpr int index() const { return m_index; }

    QString rawValue() const { return QString::fromLatin1(Derived::rawValues[m_index]); }
    // The identity of a case in lists and pickers.
    QString id() const { return rawValue(); }

    static std::optional<Derived> fromRawValue(const QString& raw)
    {
        for (std::size_t i = 0; i < std::size(Derived::rawValues); ++i) {
            if (raw == QLatin1String(Derived::rawValues[i]))
                return Derived(static_cast<typename Derived::Value>(i));
        }
        return std::nullopt;
    }

    // Every case in declaration order.
    static QList<Derived> allCases()
    {
        QList<Derived> cases;
        for (std::size_t i = 0; i < std::size(Derived::rawValues); ++i)
            cases.append(Derived(static_cast<typename Derived::Value>(i)));
        return cases;
    }

    QJsonValue toJson() const { return QJsonValue(rawValue()); }
    // A JSON string holding one of the raw values; anything else is not a case.
    static std::optional<Derived> fromJson(const QJsonValue& value)
    {
        if (!value.isString())
            return std::nullopt;
        return fromRawValue(value.toString());
    }

    // A preference read back from the store: the case its raw string names, else the type's fixed
    // fallback (also when nothing is stored). Only types that declare `fallback` offer this.
    static Derived fromStoredValue(const std::optional<QString>& stored)
    {
        if (stored) {
            if (auto value = fromRawValue(*stored))
                return *value;
        }
        return Derived(Derived::fallback);
    }

    friend size_t qHash(const Derived& value, size_t seed = 0) noexcept
    {
        return ::qHash(value.index(), seed);
    }

protected:
    constexpr explicit RawValueEnum(int index)
        : m_index(index)
    {
    }

private:
    int m_index;
};
