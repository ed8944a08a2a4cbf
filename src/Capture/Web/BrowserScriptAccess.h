#pragma once

#include "Translate/BrowserProfile.h"

#include <QCoro/QCoroTask>

#include <exception>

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

    // A browser the settings list, by the name they show and its bundle identifier.
    struct ManagedBrowser {
        QString name;
        QString bundleID;
        bool operator==(const ManagedBrowser&) const = default;
    };
    // The browsers the settings offer to check, in their order; Chromium, which Linux
    // distributions ship, last.
    static const QList<ManagedBrowser>& manageable();

    // Tries the conditions in order and reports the first that fails. Never throws.
    static QCoro::Task<Check> probe(QString bundleID);
    // Where the user can run page scripts in that browser: the window this application opens
    // with its own profile, and the relaunch action that opens it.
    static QString instructions(const BrowserProfile& profile);
    static bool isInstalled(const QString& bundleID);
    static void openBrowser(const QString& bundleID);
    // Starts the browser instance that page scripts run in (with its own profile) when it does not
    // run yet. The user's own instance of the browser is never quit.
    static QCoro::Task<void> relaunch(QString bundleID);

    // The browser whose window of our own serves pages of `bundleID`: the row itself when its
    // pages can be scripted, otherwise the first installed row that can (Chromium first).
    static std::optional<BrowserProfile> drivenRowFor(const QString& bundleID);
    // The name of the action that opens the page of a window we cannot script in our own window;
    // the texts that say where page scripts run name it.
    static QString openInOwnWindowTitle();
    // Starts the driven instance for `bundleID`'s pages and opens `address` in it when that is a
    // web address; otherwise brings its window forward. False when no such browser can start.
    static QCoro::Task<bool> openInOwnWindow(QString bundleID, std::optional<QString> address);

    // What opening the front page in our own window came to.
    struct OwnWindowOpening {
        bool opened = false;
        // The web address now loaded there; none when the window opened empty or came forward.
        std::optional<QString> address;
    };
    // Opens the page of the browser the user works in (its address read over the accessibility
    // bus, where a window we cannot script tells it) in our own window, then gives that window the
    // keyboard, so the page actions that follow act on it.
    static QCoro::Task<OwnWindowOpening> openFrontPageInOwnWindow();
    // Why our own window could not be opened, for the place the user asked.
    static QString ownWindowFailedMessage();

    static inline const QString readyMarker = QStringLiteral("veltora-browser-ready");
};
