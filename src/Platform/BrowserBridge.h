#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>
#include <memory>

namespace Platform {

// Runs page scripts in the browsers this application drives: for each browser (by bundle
// identifier) at most one instance that the application started itself with a profile of its
// own (the "driven instance"). The user's everyday browser is never driven. Main thread only.
//
// The service reports what happened in the browser; the capture layer turns that into the errors
// the user sees. Calls to one browser run one at a time, in the order they were made, whatever
// the backend does underneath: the page workflows rely on that order (status pushes before an apply).
class BrowserBridge : public QObject {
    Q_OBJECT

public:
    // The outcome of one script in the chosen tab of a driven instance.
    struct TabRun {
        enum class Outcome {
            notDriven,     // no driven instance of that browser
            noTab,         // the driven instance has no page target or window
            notWebPage,    // a web page was required and the tab's address is neither http nor https
            value,         // the script ran; `value` holds its completion value
            exception,     // the script threw; `message` is the exception's text
            protocolError, // the browser refused the call, or its deadline passed (`code`, `message`)
            ended,         // the browser quit or its pipe ended before or during the call
        };
        Outcome outcome = Outcome::notDriven;
        QJsonObject value; // the protocol's description of the completion value
        QString url;       // the tab's address as the browser reports it (when a tab was chosen)
        QString message;
        int code = 0;

        static constexpr int deadlineCode = -1712; // the code of a call whose deadline passed
    };

    struct LaunchOptions {
        bool headless = false;
        // The first tab's address; empty for a blank tab.
        QString address;
        QStringList extraArguments;
        // The profile folder; empty for the driven instance's own. A harness gives a folder of
        // its run, made private (mode 0700) at the launch like the driven one.
        QString profileFolder;
        // Variables set for the browser on top of this process's environment (TMPDIR, say).
        QHash<QString, QString> environment;
    };

    enum class LaunchResult { started, alreadyRunning, notInstalled, notStarted };

    using QObject::QObject;

    // Runs `javaScript` after every earlier call to the same browser has finished.
    QCoro::Task<TabRun> run(QString bundleID, QString javaScript, bool requireWebPage);

    // Starts the driven instance of the browser when none runs, and waits until it answers.
    virtual QCoro::Task<LaunchResult> launch(QString bundleID, LaunchOptions options) = 0;
    // Ends the driven instance (asks it to close, then kills it when it lingers).
    virtual QCoro::Task<void> stop(QString bundleID) = 0;
    // The process of the driven instance, 0 when none runs.
    virtual qint64 drivenProcessId(const QString& bundleID) const = 0;
    // Opens `address` in a new tab of the driven instance (in a new window when asked) and returns
    // the tab's target id once the page has loaded.
    virtual QCoro::Task<QString> openTab(QString bundleID, QString address, bool newWindow) = 0;
    // Makes the tab the active one of its window and brings that window forward.
    virtual QCoro::Task<void> activateTab(QString bundleID, QString targetId) = 0;

    // The text a script's completion value gives, as the platform's script runner gave it:
    // strings unchanged, numbers in decimal, Booleans "true" or "false", and the empty text for
    // undefined, null and everything else.
    static QString text(const QJsonObject& value);

protected:
    // The backend's part of run(): pick the tab, check it, run the script.
    virtual QCoro::Task<TabRun> runNow(QString bundleID, QString javaScript, bool requireWebPage) = 0;

private:
    // A first-come, first-served turn per browser.
    struct Queue {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
    };
    class Turn;
    QHash<QString, std::shared_ptr<Queue>> m_queues;
};

} // namespace Platform
