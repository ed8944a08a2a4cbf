#pragma once

#include "Platform/DiagnosticReports.h"
#include "Util/Async/TaskClock.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The few usage events and the crash and hang reports sent to the account service: event names
// and versions only, never the user's text, account or device. Off when the user turned usage
// statistics off, in a regression run and as the browser extension's host. Every report is one
// fire-and-forget https request to the trusted portal; nothing is queued, retried or read back.
// Main thread only, except didReceive.
class ProductTelemetry {
public:
    enum class Event { appFirstLaunch, appDailyActive, accountSignedIn, firstTranslation, updatePromptShown };

    static inline const QString enabledKey = QStringLiteral("velto.shareUsageStatistics");
    // The one-time events already recorded, sorted.
    static inline const QString sentOnceKey = QStringLiteral("velto.telemetry.sentOnce");
    // The last UTC day, "yyyy-mm-dd", whose daily event was recorded.
    static inline const QString lastDailyKey = QStringLiteral("velto.telemetry.lastDaily");
    static inline const QString eventsPath = QStringLiteral("/api/telemetry/events");
    static inline const QString diagnosticsPath = QStringLiteral("/api/telemetry/diagnostics");
    static constexpr int requestTimeoutMs = 15000;
    // The service answers a report with a status and at most a short body, which is never read.
    static constexpr std::chrono::milliseconds requestDeadline{30000};
    static constexpr qint64 replyMaxBytes = 16 * 1024;
    // User-perceived characters of a diagnostic payload that are sent.
    static constexpr int payloadLimit = 32000;
    static constexpr std::chrono::seconds dailyWakeInterval{3600};

    // The event's name on the wire, e.g. "first_translation"; and back (none for other names).
    static QString name(Event event);
    static std::optional<Event> fromName(const QString& name);

    // Starts this process's reports when they are on: the first-launch event, the crash and hang
    // reports of earlier runs, and the hourly daily-activity wake, which runs once at once. A
    // second call does nothing.
    static void start();
    // Whether reports may be sent now: never under --regression or --browser-extension-host,
    // otherwise the stored switch (on when absent or not a Boolean).
    static bool isEnabled();
    // The build's short version, or "unknown".
    static QString appVersion();
    // The system's version as "major.minor.patch", missing numbers as 0.
    static QString osVersion();

    // Sends `event` the first time it is recorded on this computer: marked as sent before it is
    // sent, so a request that fails or cannot be made is never repeated.
    static void recordOnce(Event event);
    // Sends the daily-activity event at most once per UTC day.
    static void recordDailyActive();
    // Posts the events in one request now, whatever the switch and the sent-once list say (the
    // caller checks the switch). Nothing without a trusted portal.
    static void send(const QList<Event>& events);
    // Posts `body` as JSON to `url` and forgets it.
    static void post(const QJsonObject& body, const QUrl& url);
    // Posts one crash or hang report ("crash" or "hang") with the payload's first characters.
    static void sendDiagnostic(const QString& kind, const QString& payload);

    // The kind of report a delivered payload makes: "crash" when it holds crash diagnostics,
    // else "hang" when it holds hang diagnostics, else none.
    static std::optional<QString> diagnosticKind(const Platform::DiagnosticPayload& payload);
    // The diagnostics subscriber: any thread; hands each report to the main thread.
    static void didReceive(const QList<Platform::DiagnosticPayload>& payloads);

    // For tests: a recorder that recordOnce hands its events to instead of recording them (an
    // empty one records again), the clock the daily loop reads and sleeps on, and a way to forget
    // that start() ran, as after a restart.
    using Recorder = std::function<void(Event)>;
    static void setRecorder(Recorder recorder);
    static void setClockForTesting(std::shared_ptr<TaskClock> clock);
    static void resetForTesting();
};
