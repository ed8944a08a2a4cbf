#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class DOMTests;

// What the page tests read from the page: a script's value or an entry of a decoded reply, taken
// as one kind of value. Absent, null or of another kind reads as none, so a comparison shows
// "nil" where the page gave something else.
namespace PageTestReading {

using Value = std::optional<QJsonValue>;

// The entry `key` of a reply; none when the reply has no such key.
Value entry(const QJsonObject& reply, const QString& key);

std::optional<bool> boolean(const Value& value);
std::optional<QString> text(const Value& value);
std::optional<double> number(const Value& value);
// A number without a fraction part.
std::optional<qint64> integer(const Value& value);
// A list whose every element is text.
std::optional<QStringList> texts(const Value& value);
// A list whose every element is an integer, as the page gave it.
std::optional<QJsonArray> integers(const Value& value);

// Records "Expected non-nil" when `value` is absent and answers whether it is there.
template <typename T>
bool present(const std::optional<T>& value);
bool present(bool isThere);

// "Expect true / a text / a number" of a script's value, compared with XCTAssertEqual.
QCoro::Task<> expectTrue(DOMTests& dom, QString script);
QCoro::Task<> expectBoolean(DOMTests& dom, QString script, bool expected);
QCoro::Task<> expectText(DOMTests& dom, QString script, QString expected);
QCoro::Task<> expectNumber(DOMTests& dom, QString script, double expected);
QCoro::Task<> expectInteger(DOMTests& dom, QString script, qint64 expected);

// The fixture page collected for `ticket` (at most 100 blocks, installing the page object first):
// the reply's "blocks" as texts, or none after recording "Expected non-nil".
QCoro::Task<std::optional<QStringList>> collectBlocks(DOMTests& dom, QString ticket);
// An apply payload for the fixture page's address: ticket, style, translations and target
// language; indices and revisions are added by the caller where a test gives them.
QJsonObject applyPayload(const QString& ticket, const QString& style, const QStringList& translations,
                         const QString& targetLanguage = QStringLiteral("zh-Hans"));
// Each text with `prefix` in front of it.
QStringList prefixed(const QString& prefix, const QStringList& texts);
// A script that clicks the first element matching `selector` in the toolbar's shadow root and
// answers true.
QString clickInToolbar(const QString& selector);
// The toolbar shown on the page (the page object's own toolbar(), when there is an object).
inline const QString showToolbar = QStringLiteral("window.__veltoPro && window.__veltoPro.toolbar(); 'ok'");
// The page object's restore; "none" (not JSON) without an object.
inline const QString restoreScript = QStringLiteral("window.__veltoPro ? window.__veltoPro.restore() : 'none'");

} // namespace PageTestReading

template <typename T>
bool PageTestReading::present(const std::optional<T>& value)
{
    return present(value.has_value());
}
