#pragma once

#include "Capture/BrowserProfile.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>

// Whether a browser can be scripted now, the steps that allow it, and opening or restarting it.
// Stateless; main thread.
class BrowserScriptAccess {
public:
    struct Check {
        enum class Kind { automationDenied, failed, ready, notInstalled, notRunning, webpageRequired, switchOff };
        Kind kind = Kind::failed;
        QString message; // automationDenied and failed only

        static Check automationDenied(const QString& message) { return {Kind::automationDenied, message}; }
        static Check failed(const QString& message) { return {Kind::failed, message}; }
        static Check of(Kind kind) { return {kind, QString()}; }
        // What an error of a browser script means for the user.
        static Check fromError(std::exception_ptr error);

        bool operator==(const Check&) const = default;
    };

    // Tries the conditions in order and reports the first that fails. Never throws.
    static QCoro::Task<Check> probe(QString bundleID);
    // The localised steps that turn on JavaScript from automation in the browser.
    static QString instructions(const BrowserProfile& profile);
    static bool isInstalled(const QString& bundleID);
    static void openBrowser(const QString& bundleID);
    // Quits the browser and opens it again; gives up silently when it does not quit.
    static QCoro::Task<void> relaunch(QString bundleID);

    static inline const QString readyMarker = QStringLiteral("veltora-browser-ready");

    // The pause between two checks of a quitting browser; tests replace it.
    using Sleep = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;
    static void setSleepForTesting(Sleep sleep);
};
