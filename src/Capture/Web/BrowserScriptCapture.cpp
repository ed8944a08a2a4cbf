/*
 * Runs JavaScript in a tab of the driven browser instance and turns the answer into a page, a
 * count or a typed error. Scripts go through execute, which refuses before running anything when
 * the user's own instance is in front and maps the bridge's outcomes to exceptions. Collecting
 * runs a script from NativeDOM and reads its JSON reply with parse; applying sends the
 * translations as Base64 and reads the reply with applyReply. Both paths look for a cancelled
 * reply before other content. The request identifier ties them together: collecting passes it as
 * the ticket, and applying sends it again unless the caller gives another.
 */
#include "Capture/Web/BrowserScriptCapture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <climits>
#include <cmath>

#include "Capture/ScriptRunner.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/NativeDOM.h"
#include "Platform/BrowserBridge.h"
#include "Platform/Services.h"
#include "Translate/TranslateError.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"
#include "Util/Text/ScriptEscape.h"

namespace {

using TabRun = Platform::BrowserBridge::TabRun;

// The text is escaped before the quotes go round it, so that the outer pair stays the only
// delimiters of the AppleScript string.
QString literal(const QString& text)
{
    return QLatin1Char('"') + ScriptEscape::appleScript(text) + QLatin1Char('"');
}

// Whether the user works in an instance of this browser that the application did not start: a
// script must never reach the user's own browser, and the driven one is not what they look at.
bool userInstanceInFront(const BrowserProfile& profile, qint64 drivenProcess)
{
    const std::optional<Platform::RunningApplication> front = ScriptRunner::frontmostApp();
    // Both instances share one bundle identifier, so only the process number tells them apart. No
    // frontmost application counts as no conflict.
    return front && front->bundleIdentifier == profile.bundleID && front->processIdentifier != drivenProcess;
}

// Runs one script and returns only on a value; the bridge's other outcomes leave as exceptions, so
// callers need no outcome check of their own. What a page script reports inside its value, such as
// an error member, is not looked at here but in parse and applyReply.
QCoro::Task<BrowserScriptCapture::TabAnswer> execute(BrowserProfile profile, QString javaScript, bool requireWebPage)
{
    Platform::BrowserBridge* bridge = Platform::Services::get<Platform::BrowserBridge>();
    // The null test has to come first, because the second operand already asks the bridge for its
    // process. Both cases end in the same error, whose instructions tell the user how to proceed,
    // and the script has not been sent at that point.
    if (!bridge || userInstanceInFront(profile, bridge->drivenProcessId(profile.bundleID)))
        throw CaptureError::javascriptFromAppleEventsDisabled(profile, BrowserScriptAccess::instructions(profile));
    const TabRun run = co_await bridge->run(profile.bundleID, javaScript, requireWebPage);
    // The error is chosen from the outcome alone. Text from the page travels only as the message
    // of executionFailed, with the fixed code 1 for a page exception and the protocol's own code
    // for a refused call.
    switch (run.outcome) {
    case TabRun::Outcome::notDriven:
        throw CaptureError::javascriptFromAppleEventsDisabled(profile, BrowserScriptAccess::instructions(profile));
    case TabRun::Outcome::noTab:
        throw ScriptRunError::notRunning(profile.displayName);
    case TabRun::Outcome::notWebPage:
        throw ScriptRunError::webpageRequired();
    case TabRun::Outcome::ended:
        throw CaptureError::providerUnavailable(Lf("%1$@ is not running.", profile.displayName));
    case TabRun::Outcome::exception:
        throw ScriptRunError::executionFailed(run.message, 1);
    case TabRun::Outcome::protocolError:
        throw ScriptRunError::executionFailed(run.message, run.code);
    case TabRun::Outcome::value:
        break;
    }
    // The address comes from the bridge's answer for this same run, so value and address belong
    // together without a second query.
    co_return BrowserScriptCapture::TabAnswer{Platform::BrowserBridge::text(run.value), run.url};
}

// Takes the task by value so that this coroutine's frame owns it until the answer arrives; a
// reference would dangle once executeJavaScript returns.
QCoro::Task<QString> valueOf(QCoro::Task<BrowserScriptCapture::TabAnswer> answer)
{
    co_return (co_await answer).value;
}

} // namespace

QString BrowserScriptCapture::scriptSource(const QString& javaScript, bool requireWebPage) const
{
    // The two dialects differ in three places: how the application is named, which property holds
    // the front tab, and the order of words in the call that runs the script. A change to one of
    // them has to keep all three in step.
    const bool safari = profile.dialect == BrowserProfile::Dialect::safari;
    const QString indent = QStringLiteral("    ");
    const QString js = literal(javaScript);
    QStringList lines;
    lines << (safari ? QStringLiteral("tell application \"Safari\"")
                     : QStringLiteral("tell application ") + literal(profile.appleScriptName));
    // The missing window is reported as an ordinary result text, so a reader of the result has to
    // compare it with the sentinel before using it as the script's value.
    lines << indent + QStringLiteral("if (count of windows) is 0 then return \"") + noWindowSentinel + QLatin1Char('"');
    lines << indent + (safari ? QStringLiteral("set theTab to current tab of front window")
                              : QStringLiteral("set theTab to active tab of front window"));
    if (requireWebPage) {
        lines << indent + QStringLiteral("set theURL to URL of theTab");
        // A tab without an address is sorted out first, so the prefix tests below work on real
        // text. Both cases answer the same sentinel.
        lines << QStringLiteral("if theURL is missing value then return \"") + needsWebPageSentinel + QLatin1Char('"');
        lines << QStringLiteral("if theURL does not start with \"https://\" and theURL does not start with \"http://\" then "
                                "return \"")
                     + needsWebPageSentinel + QLatin1Char('"');
    } else {
        lines << indent;
    }
    lines << indent
                 + (safari ? QStringLiteral("set theResult to do JavaScript ") + js + QStringLiteral(" in theTab")
                           : QStringLiteral("set theResult to execute theTab javascript ") + js);
    // The missing value is caught before the coercion to text on the next line, so a script
    // without a result gives the empty text and not a textual form of the missing value.
    lines << indent + QStringLiteral("if theResult is missing value then return \"\"");
    lines << indent + QStringLiteral("return theResult as text");
    lines << QStringLiteral("end tell");
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<QString> BrowserScriptCapture::executeJavaScript(const QString& javaScript, bool requireWebPage) const
{
    // The task keeps its own copies: the capture value may be gone before the script ends.
    return valueOf(execute(profile, javaScript, requireWebPage));
}

QCoro::Task<BrowserScriptCapture::TabAnswer> BrowserScriptCapture::executeJavaScriptWithAddress(
    const QString& javaScript, bool requireWebPage) const
{
    return execute(profile, javaScript, requireWebPage);
}

BrowserScriptCapture::Failure BrowserScriptCapture::classify(const QString& message, qint32 code,
                                                             const BrowserProfile& profile)
{
    // The message is compared in lower case, so each fragment searched for below must be lower
    // case too, including the Latin word inside the Chinese ones.
    const QString lower = message.toLower();
    if (code == -1743 || code == -1744 || lower.contains(QLatin1String("not authorized to send apple events"))
        || lower.contains(QStringLiteral("发送 apple 事件")))
        return CaptureError::permissionMissing(
            Lf("Browser automation is not yet allowed for %1$@. Veltora Pro runs page scripts only in the %2$@ window "
               "that it opens with its own profile: choose \"%3$@\" on the capsule's status card, then try web "
               "translation again.",
               profile.displayName, profile.displayName, BrowserScriptAccess::openInOwnWindowTitle()));
    // The same number means different things per dialect, so it counts only for its own: code 12
    // gives the disabled error for a browser of the other dialect, while for Safari it falls
    // through to executionFailed unless the message matches a rule.
    const bool dialectCode = profile.dialect == BrowserProfile::Dialect::safari ? (code == -1751 || code == 1751)
                                                                                : code == 12;
    if (dialectCode || lower.contains(QLatin1String("javascript from apple events"))
        || lower.contains(QLatin1String("executing javascript through applescript is turned off")))
        return CaptureError::javascriptFromAppleEventsDisabled(profile, BrowserScriptAccess::instructions(profile));
    if (code == -600 || lower.contains(QLatin1String("isn't running")) || lower.contains(QStringLiteral("不是正在运行")))
        return CaptureError::providerUnavailable(Lf("%1$@ is not running.", profile.displayName));
    // Whatever no rule recognises keeps its message and number unchanged.
    return ScriptRunError::executionFailed(message, code);
}

namespace {

// The reply's members as the reply format types them. A null member counts as absent; a member
// of another type (a fraction where a count belongs, a number among the blocks) makes the whole
// reply unreadable.
struct Extraction {
    std::optional<QString> title;
    std::optional<QString> url;
    std::optional<QString> lang;
    std::optional<QStringList> blocks;
    std::optional<qint64> total;
    std::optional<QString> error;
};

// The result says whether the member is readable, not whether it is there: a missing or null
// member returns true and leaves `out` unset, and only a value of another type returns false.
bool readText(const QJsonObject& object, const char* key, std::optional<QString>& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// Follows the same convention as readText. A null `out` checks the type without keeping the
// number.
bool readCount(const QJsonObject& object, const char* key, std::optional<qint64>* out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // JSON numbers arrive as doubles. The bound lies just under 2 to the power 53, up to which a
    // double holds every integer exactly, so the cast below neither rounds nor overflows. For
    // example 12.0 passes as 12, while 12.5 is refused.
    if (std::trunc(number) != number || std::fabs(number) > 9.0e15)
        return false;
    if (out)
        *out = qint64(number);
    return true;
}

std::optional<Extraction> decodeExtraction(const QByteArray& utf8)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Extraction out;
    // Members read with a null target are not used afterwards, but a wrong type in one of them
    // still rejects the whole reply.
    if (!readText(object, "title", out.title) || !readText(object, "url", out.url) || !readText(object, "lang", out.lang)
        || !readText(object, "error", out.error) || !readCount(object, "v", nullptr)
        || !readCount(object, "total", &out.total) || !readCount(object, "candidates", nullptr)
        || !readCount(object, "visited", nullptr))
        return std::nullopt;
    const QJsonValue reinject = object.value(QLatin1String("reinject"));
    if (!reinject.isUndefined() && !reinject.isNull() && !reinject.isBool())
        return std::nullopt;
    const QJsonValue blocks = object.value(QLatin1String("blocks"));
    // An absent list stays unset, which parse later treats like an empty one; a single element
    // that is not text rejects the reply, so block numbers cannot shift through a skipped element.
    if (!blocks.isUndefined() && !blocks.isNull()) {
        if (!blocks.isArray())
            return std::nullopt;
        QStringList texts;
        for (const QJsonValue& block : blocks.toArray()) {
            if (!block.isString())
                return std::nullopt;
            texts.append(block.toString());
        }
        out.blocks = texts;
    }
    return out;
}

// Checks that each high surrogate is followed at once by a low one and that no low one stands
// alone. A lone half has no UTF-8 form, so parse asks this before converting the reply.
bool isValidUtf16(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            // Steps over the low half of the pair just checked; otherwise the next round would
            // take it for a lone one.
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

} // namespace

// The checks run from coarse to fine: empty, malformed text, unreadable JSON, then an error
// reported by the page. A reply without blocks passes them all and gives a page with no blocks,
// not an error.
CapturedPage BrowserScriptCapture::parse(const QString& reply, const BrowserProfile& profile)
{
    const QString trimmed = reply.trimmed();
    if (trimmed.isEmpty())
        throw CaptureError::emptyContent(profile.displayName);
    if (!isValidUtf16(trimmed))
        throw TranslateError::badResponse(L("The content returned by the browser is not legal UTF-8"));
    const std::optional<Extraction> extraction = decodeExtraction(trimmed.toUtf8());
    // Only the first 200 graphemes of an unreadable reply go into the error, which keeps a whole
    // page's text out of the message.
    if (!extraction)
        throw TranslateError::badResponse(Graphemes::prefix(trimmed, 200));
    if (extraction->error && !extraction->error->isEmpty())
        throw CaptureError::providerUnavailable(Lf("Page script returns error: %1$@", *extraction->error));

    CapturedPage page;
    page.kind = CaptureKind::browserScript;
    page.appName = profile.displayName;
    page.appBundleID = profile.bundleID;
    page.title = extraction->title.value_or(QString());
    page.url = extraction->url;
    // An empty language is dropped, so detectedLanguage is either unset or holds real text.
    if (extraction->lang && !extraction->lang->isEmpty())
        page.detectedLanguage = extraction->lang;
    const QStringList texts = extraction->blocks.value_or(QStringList());
    // The block's number is its position in the reply, the same numbering applyTranslations relies
    // on when no indices are given.
    for (qsizetype i = 0; i < texts.size(); ++i)
        page.blocks.append(CapturedBlock{int(i), texts.at(i)});
    const qint64 count = texts.size();
    // Holds how many segments were left out, not the total itself: a total of 120 with 100 blocks
    // gives 20. A missing total counts as the number of blocks and gives 0, a total below that
    // number is raised to 0, and the upper bound keeps the cast to int in range.
    page.truncatedTotal = int(std::clamp<qint64>(extraction->total.value_or(count) - count, 0, INT_MAX));
    page.partial = false;
    return page;
}

namespace {

QCoro::Task<CapturedPage> collectIn(BrowserProfile profile, QString script)
{
    const QString reply = (co_await execute(profile, script, false)).value;
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8());
    // Must come before parse, which ignores this member and would turn a bare cancelled reply into
    // an empty page. A reply that is no JSON object passes through here and gets its error from
    // parse.
    if (document.isObject() && document.object().value(QLatin1String("cancelled")) == QJsonValue(true))
        throw CancellationError();
    co_return BrowserScriptCapture::parse(reply, profile);
}

QCoro::Task<int> applyIn(BrowserProfile profile, QString script)
{
    co_return BrowserScriptCapture::applyReply((co_await execute(profile, script, false)).value);
}

QJsonArray integers(const QList<int>& values)
{
    QJsonArray out;
    for (int value : values)
        out.append(value);
    return out;
}

} // namespace

// This is a plain function, not a coroutine, so a bad request identifier throws from the call
// itself, while errors of the run surface when the returned task is awaited.
QCoro::Task<CapturedPage> BrowserScriptCapture::collectForInjection(int maxBlocks) const
{
    const std::optional<QString> script = NativeDOM::collect(maxBlocks, requestID);
    if (!script)
        throw CaptureError::providerUnavailable(Lf("Injection failed: %1$@", QStringLiteral("invalid request identifier")));
    return collectIn(profile, *script);
}

QString BrowserScriptCapture::applyScript(const QJsonObject& payload)
{
    // The encoded form is a QString, so this picks the other overload and does not call itself.
    return applyScript(NativeDOM::base64(payload));
}

QString BrowserScriptCapture::applyScript(const QString& encodedPayload)
{
    // The payload can stand between single quotes as it is, because the Base64 alphabet has
    // neither quotes nor backslashes. If the page object is gone, say after a navigation, the
    // script answers an error member, which applyReply turns into an exception.
    return QStringLiteral("(function(){if(!window.__veltoPro)return JSON.stringify({error:'Page changed.'});var decode=")
        + NativeDOM::decoder() + QStringLiteral(";return window.__veltoPro.apply(JSON.parse(decode('")
        + encodedPayload + QStringLiteral("')));})()");
}

QCoro::Task<int> BrowserScriptCapture::applyTranslations(QStringList translations, QString style, QString url,
                                                         std::optional<QString> ticket,
                                                         std::optional<QList<int>> indices,
                                                         std::optional<QList<int>> revisions,
                                                         std::optional<QString> targetLanguage) const
{
    // Optional members are left out altogether when not given, never sent as null. The payload is
    // complete before the task is created, so the task needs nothing from this object but the
    // copied profile.
    QJsonObject payload{{QStringLiteral("style"), style},
                        {QStringLiteral("translations"), QJsonArray::fromStringList(translations)},
                        {QStringLiteral("url"), url},
                        {QStringLiteral("ticket"), ticket.value_or(requestID)}};
    if (indices)
        payload.insert(QStringLiteral("indices"), integers(*indices));
    if (revisions)
        payload.insert(QStringLiteral("revisions"), integers(*revisions));
    if (targetLanguage)
        payload.insert(QStringLiteral("targetLanguage"), *targetLanguage);
    return applyIn(profile, applyScript(payload));
}

int BrowserScriptCapture::applyReply(const QString& reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8());
    if (!document.isObject())
        return 0;
    const QJsonObject object = document.object();
    // Cancellation is tested ahead of the error text, so a reply carrying both counts as cancelled
    // and not as a failed injection.
    if (object.value(QLatin1String("cancelled")) == QJsonValue(true))
        throw CancellationError();
    const QJsonValue error = object.value(QLatin1String("error"));
    if (error.isString())
        throw CaptureError::providerUnavailable(Lf("Injection failed: %1$@", error.toString()));
    const QJsonValue applied = object.value(QLatin1String("applied"));
    if (!applied.isDouble())
        return 0;
    const double count = applied.toDouble();
    // Only a whole number that fits an int is taken: 7 gives 7, while 7.5 and -1 both give 0.
    if (std::trunc(count) != count || count < 0 || count > INT_MAX)
        return 0;
    return int(count);
}
