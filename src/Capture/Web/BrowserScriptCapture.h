#pragma once

#include "Capture/CapturedPage.h"
#include "Capture/ScriptRunError.h"
#include "Translate/BrowserProfile.h"
#include "Translate/CaptureError.h"

#include <QCoro/QCoroTask>

#include <QJsonObject>
#include <QStringList>

#include <optional>
#include <variant>

// One conversation with the chosen tab of one browser: JavaScript run through the browser bridge
// in the driven instance of that browser, its completion value returned as text.
struct BrowserScriptCapture {
    BrowserProfile profile;
    QString requestID; // chosen by the caller, a fresh UUID per capture

    // A script's answer with the address of the tab it ran in, as the browser reports it.
    struct TabAnswer {
        QString value;
        QString url;
    };

    // The automation script that runs `javaScript` in the front tab of the profile's browser;
    // with `requireWebPage`, a tab that shows no http(s) page answers the page sentinel.
    QString scriptSource(const QString& javaScript, bool requireWebPage) const;

    // Runs the JavaScript in the browser's chosen tab, after every earlier call to that browser,
    // and returns its completion value: strings unchanged, numbers in decimal, Booleans "true" or
    // "false", the empty text for anything else. Throws
    // - CaptureError::javascriptFromAppleEventsDisabled when no driven instance of the browser
    //   runs, or when the user works in an instance of that browser that this application did
    //   not start (nothing runs then);
    // - ScriptRunError::notRunning when the driven instance has no tab;
    // - ScriptRunError::webpageRequired when a web page is required and the tab shows none;
    // - CaptureError::providerUnavailable ("%1$@ is not running.") when the browser quits;
    // - ScriptRunError::executionFailed for an exception in the page (code 1), a refused call
    //   (the protocol's code) or a call past its deadline (-1712).
    // What the page says never decides which of these is thrown.
    QCoro::Task<QString> executeJavaScript(const QString& javaScript, bool requireWebPage) const;
    // The same, with the address of the tab the script ran in.
    QCoro::Task<TabAnswer> executeJavaScriptWithAddress(const QString& javaScript, bool requireWebPage) const;

    using Failure = std::variant<CaptureError, ScriptRunError>;
    // Turns one failed script (message, error number) into the error to throw; the first
    // matching rule wins, on the message in lower case.
    static Failure classify(const QString& message, qint32 code, const BrowserProfile& profile);

    // Reads the text collection script's reply. Throws CaptureError::emptyContent (the browser's
    // name) for an empty reply, TranslateError::badResponse for one that is not valid UTF-8 or not
    // the expected JSON (null members count as absent; a member of another type spoils the whole
    // reply), and CaptureError::providerUnavailable for a reply that carries a page script's error.
    static CapturedPage parse(const QString& reply, const BrowserProfile& profile);

    // Collects up to `maxBlocks` segments into the page object for this request (installing it
    // first). Throws CancellationError when a newer request owns the page, what parse() throws
    // for any other reply, CaptureError::providerUnavailable when the request identifier is not a
    // UUID, and what executeJavaScript() throws.
    QCoro::Task<CapturedPage> collectForInjection(int maxBlocks) const;

    // The script that hands `payload` (ticket, url, style, translations and, when given, indices,
    // revisions, targetLanguage) to the page object's apply.
    static QString applyScript(const QJsonObject& payload);
    // The same call around an already encoded payload (Base64 of the JSON's UTF-8 bytes).
    static QString applyScript(const QString& encodedPayload);
    // Shows `translations` in the page in `style`; segment i unless `indices` says which. The
    // ticket defaults to requestID. Returns how many segments took a translation; throws what
    // applyReply() throws and what executeJavaScript() throws.
    QCoro::Task<int> applyTranslations(QStringList translations, QString style, QString url,
                                       std::optional<QString> ticket = std::nullopt,
                                       std::optional<QList<int>> indices = std::nullopt,
                                       std::optional<QList<int>> revisions = std::nullopt,
                                       std::optional<QString> targetLanguage = std::nullopt) const;
    // Reads the apply reply: not a JSON object gives 0; a cancelled reply throws
    // CancellationError; an error text throws CaptureError::providerUnavailable ("Injection
    // failed: …"); otherwise the applied count when it is an integer, else 0.
    static int applyReply(const QString& reply);

    static inline const QString noWindowSentinel = QStringLiteral("__QX_NO_WINDOW__");
    static inline const QString needsWebPageSentinel = QStringLiteral("__QX_NEEDS_WEB_PAGE__");
};
