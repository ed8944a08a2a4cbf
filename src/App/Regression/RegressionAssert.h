#pragma once

#include "App/Regression/RegressionLog.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <concepts>
#include <optional>
#include <source_location>
#include <type_traits>
#include <vector>

// The regression suite's assertions. A failed one adds one message to RegressionLog::shared()
// and the test goes on; none throws, and all may be called from any thread.
//
//   XCTAssertTrue(panel.isVisible());               // "Expected true at line 42"
//   XCTAssertEqual(status.detail(), expectedText);  // "<left> != <right>"
//
// XCTAssertEqual prints each side in its text form (Regression::describe): the value itself in
// its plain form, and anything nested in an optional or a list in its debugging form, so
// nil != Optional("x") and ["a", "b"] != ["b", "a"] read unambiguously.

namespace Regression {

// The text forms of a type the suite compares. A specialisation gives
//   static QString plain(const T&);   // at the top of a message: texts unquoted, bare case names
//   static QString debug(const T&);   // nested: texts quoted and escaped, cases qualified
// and, where equality is not operator==, static bool equal(const T&, const T&).
// Families specialise it for the types they compare.
template <typename T, typename Enable = void>
struct describe;

// Equality as the suite compares: describe<T>::equal where the type has one, else ==.
template <typename T>
bool equal(const T& lhs, const T& rhs) {
    if constexpr (requires { describe<T>::equal(lhs, rhs); })
        return describe<T>::equal(lhs, rhs);
    else
        return lhs == rhs;
}

// The shortest decimal that reads back to the same number, always with a fraction part
// ("12.0", "0.35"); exponent form beyond 1e16 and below 1e-4 ("1e+16"), "nan", "inf", "-inf".
QString shortestDecimal(double value);
QString shortestDecimal(float value);
// A text in double quotes, its quotes, backslashes and line controls escaped.
QString quoted(const QString& text);
// A type path qualified by the module name: "QuickActionStatus.Phase" -> "VeltoraPro.QuickActionStatus.Phase".
QString qualified(const QString& typePath);

template <>
struct describe<QString> {
    static QString plain(const QString& value) { return value; }
    static QString debug(const QString& value) { return quoted(value); }
    // Canonically equivalent texts are equal, as composed and decomposed accents are.
    static bool equal(const QString& lhs, const QString& rhs) {
        return lhs == rhs || lhs.normalized(QString::NormalizationForm_C) == rhs.normalized(QString::NormalizationForm_C);
    }
};

template <>
struct describe<bool> {
    static QString plain(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString debug(bool value) { return plain(value); }
};

template <std::integral T>
    requires(!std::same_as<T, bool>)
struct describe<T> {
    static QString plain(T value) { return QString::number(value); }
    static QString debug(T value) { return plain(value); }
};

template <std::floating_point T>
struct describe<T> {
    static QString plain(T value) { return shortestDecimal(value); }
    static QString debug(T value) { return plain(value); }
};

// The spec's sizes: both numbers exactly equal (QSizeF's own == is fuzzy).
template <>
struct describe<QSizeF> {
    static QString plain(const QSizeF& value) {
        return QLatin1Char('(') + shortestDecimal(value.width()) + QStringLiteral(", ") +
               shortestDecimal(value.height()) + QLatin1Char(')');
    }
    static QString debug(const QSizeF& value) { return plain(value); }
    static bool equal(const QSizeF& lhs, const QSizeF& rhs) {
        return lhs.width() == rhs.width() && lhs.height() == rhs.height();
    }
};

template <>
struct describe<QByteArray> {
    static QString plain(const QByteArray& value) { return QString::number(value.size()) + QStringLiteral(" bytes"); }
    static QString debug(const QByteArray& value) { return plain(value); }
};

template <>
struct describe<QUuid> {
    static QString plain(const QUuid& value) { return value.toString(QUuid::WithoutBraces).toUpper(); }
    static QString debug(const QUuid& value) { return plain(value); }
};

template <typename T>
struct describe<std::optional<T>> {
    static QString plain(const std::optional<T>& value) {
        return value ? QStringLiteral("Optional(") + describe<T>::debug(*value) + QLatin1Char(')') : QStringLiteral("nil");
    }
    static QString debug(const std::optional<T>& value) { return plain(value); }
    static bool equal(const std::optional<T>& lhs, const std::optional<T>& rhs) {
        if (!lhs || !rhs)
            return !lhs && !rhs;
        return Regression::equal(*lhs, *rhs);
    }
};

namespace detail {

template <typename List>
QString describeList(const List& list) {
    QString text = QStringLiteral("[");
    bool first = true;
    for (const auto& item : list) {
        if (!first)
            text += QStringLiteral(", ");
        first = false;
        text += describe<std::decay_t<decltype(item)>>::debug(item);
    }
    return text + QLatin1Char(']');
}

template <typename List>
bool equalLists(const List& lhs, const List& rhs) {
    if (lhs.size() != rhs.size())
        return false;
    auto right = rhs.begin();
    for (const auto& item : lhs) {
        if (!Regression::equal(item, *right++))
            return false;
    }
    return true;
}

} // namespace detail

template <typename T>
struct describe<QList<T>> {
    static QString plain(const QList<T>& value) { return detail::describeList(value); }
    static QString debug(const QList<T>& value) { return plain(value); }
    static bool equal(const QList<T>& lhs, const QList<T>& rhs) { return detail::equalLists(lhs, rhs); }
};

template <typename T>
struct describe<std::vector<T>> {
    static QString plain(const std::vector<T>& value) { return detail::describeList(value); }
    static QString debug(const std::vector<T>& value) { return plain(value); }
    static bool equal(const std::vector<T>& lhs, const std::vector<T>& rhs) { return detail::equalLists(lhs, rhs); }
};

// A simple enumeration (cases without values) prints its bare case name at the top and
// "VeltoraPro.<type path>.<case>" nested. Its family declares, beside the enumeration's use:
//   QString regressionCaseName(QuickActionStatus::Phase);   // "running"
//   QString regressionTypeName(QuickActionStatus::Phase);   // "QuickActionStatus.Phase"
template <typename E>
    requires std::is_enum_v<E>
struct describe<E> {
    static QString plain(E value) { return regressionCaseName(value); }
    static QString debug(E value) {
        return qualified(regressionTypeName(value)) + QLatin1Char('.') + regressionCaseName(value);
    }
};

} // namespace Regression

// Records "Expected true at line <line>" when `condition` is false; `line` is the caller's.
void XCTAssertTrue(bool condition, int line = int(std::source_location::current().line()));
// Records "Expected false at line <line>" when `condition` is true; `line` is the caller's.
void XCTAssertFalse(bool condition, int line = int(std::source_location::current().line()));

// Records "<left> != <right>" in the plain text forms when the values differ. It carries no
// line: the two values say which comparison failed.
template <typename T>
void XCTAssertEqual(const T& lhs, const std::type_identity_t<T>& rhs) {
    if (!Regression::equal(lhs, rhs)) {
        RegressionLog::shared().record(Regression::describe<T>::plain(lhs) + QStringLiteral(" != ") +
                                       Regression::describe<T>::plain(rhs));
    }
}
