/*
 * Wraps JavaScript in an AppleScript for the front tab, runs it and sorts the outcome into a reply
 * or an exception. scriptSource writes the script, which answers a sentinel text when there is no
 * window or no web page. execute turns those sentinels into errors and sends failed runs through
 * classify, so the sentinels tested there must be the same constants the script was built with.
 */
#include "Capture/BrowserScriptCapture.h"

#include "Util/AppleScriptRunner.h"
#include "Util/Localization.h"
#include "Util/ScriptEscape.h"

namespace {

// Escaping comes before the outer quotes are added; the other way round, the delimiters would be
// escaped along with the text.
QString literal(const QString& text)
{
    return QLatin1Char('"') + ScriptEscape::appleScript(text) + QLatin1Char('"');
}

QCoro::Task<QString> execute(BrowserProfile profile, QString source)
{
    QString result;
    try {
        result = co_await AppleScriptRunner::run(source);
    } catch (const AppleScriptError& error) {
        // Only a failed execution has a message and number to classify; the other kinds already
        // say what is wrong and pass on unchanged.
        if (error.kind() != AppleScriptError::Kind::executionFailed)
            throw;
        const BrowserScriptCapture::Failure failure =
            BrowserScriptCapture::classify(error.message(), error.number(), profile);
        // Throws the alternative held by the variant with its own type, so callers can catch
        // CaptureError and AppleScriptError separately. Both alternatives throw, so the code below
        // runs only after a successful script.
        std::visit([](const auto& e) { throw e; }, failure);
    }
    if (result == BrowserScriptCapture::noWindowSentinel)
        throw AppleScriptError::notRunning(profile.displayName);
    if (result == BrowserScriptCapture::needsWebPageSentinel)
        throw AppleScriptError::webpageRequired();
    co_return result;
}

} // namespace

QString BrowserScriptCapture::scriptSource(const QString& javaScript, bool requireWebPage) const
{
    const bool safari = profile.dialect == BrowserProfile::Dialect::safari;
    const QString indent = QStringLiteral("    ");
    const QString js = literal(javaScript);
    QStringList lines;
    lines << (safari ? QStringLiteral("tell application \"Safari\"")
                     : QStringLiteral("tell application ") + literal(profile.appleScriptName));
    lines << indent + QStringLiteral("if (count of windows) is 0 then return \"") + noWindowSentinel + QLatin1Char('"');
    lines << indent + (safari ? QStringLiteral("set theTab to current tab of front window")
                              : QStringLiteral("set theTab to active tab of front window"));
    if (requireWebPage) {
        lines << indent + QStringLiteral("set theURL to URL of theTab");
        // A tab without a URL gives missing value, which is sorted out before the text comparisons
        // of the next line.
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
    // JavaScript that yields no value becomes an empty reply instead of being coerced to text by
    // the next line.
    lines << indent + QStringLiteral("if theResult is missing value then return \"\"");
    lines << indent + QStringLiteral("return theResult as text");
    lines << QStringLiteral("end tell");
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<QString> BrowserScriptCapture::executeJavaScript(const QString& javaScript, bool requireWebPage) const
{
    // The task keeps its own copies: the capture value may be gone before the script ends.
    return execute(profile, scriptSource(javaScript, requireWebPage));
}

BrowserScriptCapture::Failure BrowserScriptCapture::classify(const QString& message, qint32 code,
                                                             const BrowserProfile& profile)
{
    const QString lower = message.toLower();
    // The searched phrases are in lower case because they are compared with the lowered message.
    // This rule stands first, so code -1743 gives permissionMissing even when the message also
    // mentions JavaScript from Apple Events.
    if (code == -1743 || code == -1744 || lower.contains(QLatin1String("not authorized to send apple events"))
        || lower.contains(QStringLiteral("发送 apple 事件")))
        return CaptureError::permissionMissing(
            Lf("Browser automation is not yet allowed for %1$@. Open System Settings → Privacy & Security → Automation, "
               "enable %2$@ under Veltora Pro, then try web translation again.",
               profile.displayName, profile.displayName));
    // The same number counts only in its own dialect: code 12 matches for a browser other than
    // Safari, while for Safari it falls through to the message tests and may end as
    // executionFailed.
    const bool dialectCode = profile.dialect == BrowserProfile::Dialect::safari ? (code == -1751 || code == 1751)
                                                                                : code == 12;
    if (dialectCode || lower.contains(QLatin1String("javascript from apple events"))
        || lower.contains(QLatin1String("executing javascript through applescript is turned off")))
        return CaptureError::javascriptFromAppleEventsDisabled(profile);
    if (code == -600 || lower.contains(QLatin1String("isn't running")) || lower.contains(QStringLiteral("不是正在运行")))
        return CaptureError::providerUnavailable(Lf("%1$@ is not running.", profile.displayName));
    // Unmatched failures keep their original message and number, so description can show both.
    return AppleScriptError::executionFailed(message, code);
}
