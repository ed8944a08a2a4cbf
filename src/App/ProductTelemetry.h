#pragma once

#include <QString>

#include <functional>

// Product usage events. The account services decide whether and how an event is sent (only when
// the user allows usage statistics, and a one-time event only once); they install that as the
// recorder. Until they do, recording does nothing. Main thread only.
class ProductTelemetry {
public:
    enum class Event { firstTranslation, accountSignedIn };

    // The event's name as sent: "first_translation".
    static QString name(Event event);

    using Recorder = std::function<void(Event)>;
    // Replaces the recorder; an empty one makes recording do nothing.
    static void setRecorder(Recorder recorder);

    // Records an event that is sent at most once per installation. Returns without waiting for
    // the sending; no failure reaches the caller.
    static void recordOnce(Event event);
};
