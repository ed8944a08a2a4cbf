/*
 * Reads what page scripts answer as typed optionals and feeds them to the suite's equality
 * assertion. A reply goes through entry() to one value, then through a reader such as text() or
 * integer(), which yields none on a mismatch instead of converting. The expect functions await
 * DOMTests::eval and compare optionals, so a wrong kind is recorded as a failed comparison. Other
 * helpers build payloads and scripts for the page.
 */
#include "App/Regression/PageTestReading.h"

#include "App/Regression/DOMTests.h"
#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionLog.h"
#include "Capture/Web/NativeDOM.h"

#include <cmath>

namespace PageTestReading {

// A key holding JSON null still gives a value, which present() accepts, while the typed readers
// turn both null and a missing key into none.
Value entry(const QJsonObject& reply, const QString& key)
{
    const auto found = reply.constFind(key);
    if (found == reply.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<bool> boolean(const Value& value)
{
    if (!value || !value->isBool())
        return std::nullopt;
    return value->toBool();
}

std::optional<QString> text(const Value& value)
{
    if (!value || !value->isString())
        return std::nullopt;
    return value->toString();
}

std::optional<double> number(const Value& value)
{
    if (!value || !value->isDouble())
        return std::nullopt;
    return value->toDouble();
}

std::optional<qint64> integer(const Value& value)
{
    // Going through number() rejects text such as "3"; after that 3.0 gives 3 and 3.5 gives none.
    // The bound itself, 2^53, is accepted.
    const std::optional<double> read = number(value);
    // Beyond 2^53 a double no longer tells neighbouring integers apart.
    if (!read || std::trunc(*read) != *read || std::fabs(*read) > 9007199254740992.0)
        return std::nullopt;
    return qint64(*read);
}

std::optional<QStringList> texts(const Value& value)
{
    if (!value || !value->isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue& item : value->toArray()) {
        // One wrong element rejects the whole list: ["a", 1] gives none, not ["a"]. An empty array
        // gives an empty list, which is not none.
        if (!item.isString())
            return std::nullopt;
        out.append(item.toString());
    }
    return out;
}

std::optional<QJsonArray> integers(const Value& value)
{
    if (!value || !value->isArray())
        return std::nullopt;
    const QJsonArray list = value->toArray();
    for (const QJsonValue& item : list) {
        if (!integer(item))
            return std::nullopt;
    }
    return list;
}

bool present(bool isThere)
{
    if (!isThere)
        RegressionLog::shared().record(QStringLiteral("Expected non-nil"));
    return isThere;
}

QCoro::Task<> expectTrue(DOMTests& dom, QString script)
{
    co_await expectBoolean(dom, std::move(script), true);
}

// The script is taken by value so that it lives in the coroutine's frame across suspension; dom is
// a reference and has to outlive the task.
QCoro::Task<> expectBoolean(DOMTests& dom, QString script, bool expected)
{
    // A script answering "yes" where true is expected records "nil != Optional(true)".
    XCTAssertEqual(boolean(co_await dom.eval(std::move(script))), std::optional<bool>(expected));
}

QCoro::Task<> expectText(DOMTests& dom, QString script, QString expected)
{
    XCTAssertEqual(text(co_await dom.eval(std::move(script))), std::optional<QString>(std::move(expected)));
}

QCoro::Task<> expectNumber(DOMTests& dom, QString script, double expected)
{
    XCTAssertEqual(number(co_await dom.eval(std::move(script))), std::optional<double>(expected));
}

QCoro::Task<> expectInteger(DOMTests& dom, QString script, qint64 expected)
{
    XCTAssertEqual(integer(co_await dom.eval(std::move(script))), std::optional<qint64>(expected));
}

QCoro::Task<std::optional<QStringList>> collectBlocks(DOMTests& dom, QString ticket)
{
    const std::optional<QString> script = NativeDOM::collect(100, ticket);
    // Without a script there is nothing to run, so this throws; a reply without usable blocks is
    // recorded instead, and the caller has to check for none.
    if (!script)
        throw DOMTestsError(QStringLiteral("Page tests: no collect script for the ticket %1").arg(ticket));
    const QJsonObject reply = co_await dom.object(*script);
    std::optional<QStringList> blocks = texts(entry(reply, QStringLiteral("blocks")));
    present(blocks);
    co_return blocks;
}

QJsonObject applyPayload(const QString& ticket, const QString& style, const QStringList& translations,
                         const QString& targetLanguage)
{
    return QJsonObject{{QStringLiteral("ticket"), ticket},
                       {QStringLiteral("url"), DOMTests::fixtureAddress()},
                       {QStringLiteral("style"), style},
                       {QStringLiteral("translations"), QJsonArray::fromStringList(translations)},
                       {QStringLiteral("targetLanguage"), targetLanguage}};
}

QStringList prefixed(const QString& prefix, const QStringList& texts)
{
    QStringList out;
    out.reserve(texts.size());
    for (const QString& text : texts)
        out.append(prefix + text);
    return out;
}

QString clickInToolbar(const QString& selector)
{
    // The selectors are the tests' own literals, written without a single quote.
    Q_ASSERT(!selector.contains(QLatin1Char('\'')));
    // The trailing true is the script's value, which suits expectTrue(); when nothing matches,
    // querySelector gives null and click() throws before that value is reached.
    return QStringLiteral("__veltoPro.ui.querySelector('") + selector + QStringLiteral("').click();true");
}

} // namespace PageTestReading
