#pragma once

#include "Capture/BrowserProfile.h"
#include "Capture/CaptureError.h"
#include "Util/AppleScriptError.h"

#include <QCoro/QCoroTask>

#include <variant>

// One conversation with the front tab of one browser: JavaScript wrapped in an automation
// script, run through the script runner, its completion value returned as text.
struct BrowserScriptCapture {
    BrowserProfile profile;
    QString requestID; // chosen by the caller, a fresh UUID per capture

    // The automation script that runs `javaScript` in the front tab of the profile's browser;
    // with `requireWebPage`, a tab that shows no http(s) page answers the page sentinel.
    QString scriptSource(const QString& javaScript, bool requireWebPage) const;

    // Runs the JavaScript and returns its completion value. Throws AppleScriptError::notRunning
    // for a browser without windows, AppleScriptError::webpageRequired for a tab without a web
    // page, and what classify makes of a failed script.
    QCoro::Task<QString> executeJavaScript(const QString& javaScript, bool requireWebPage) const;

    using Failure = std::variant<CaptureError, AppleScriptError>;
    // Turns one failed script (message, error number) into the error to throw; the first
    // matching rule wins, on the message in lower case.
    static Failure classify(const QString& message, qint32 code, const BrowserProfile& profile);

    static inline const QString noWindowSentinel = QStringLiteral("__QX_NO_WINDOW__");
    static inline const QString needsWebPageSentinel = QStringLiteral("__QX_NEEDS_WEB_PAGE__");
};
