#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace Platform {

// One delivered report of an earlier run: the crash and hang diagnostics it holds (either list
// may be empty) and when the run that recorded it began.
struct DiagnosticPayload {
    QJsonArray crashDiagnostics;
    QJsonArray hangDiagnostics;
    qint64 recordedAtMs = 0;

    // The whole payload as compact JSON.
    QByteArray jsonRepresentation() const;
};

// The application's own crash and hang reports. Nothing is recorded until someone subscribes;
// from then on this process's fatal signals and stalls of its main event loop are recorded, and
// the records that earlier runs left are handed to the subscriber once, then removed. A report
// holds facts about the process (signal, times, call stack), never user text.
class DiagnosticReports {
public:
    // Called with the delivered payloads, on a thread of the reports' choosing.
    using Subscriber = std::function<void(QList<DiagnosticPayload> payloads)>;

    virtual ~DiagnosticReports() = default;
    // Starts recording (once per process) and delivers what earlier runs left. Call on the main
    // thread; a later call only replaces the subscriber.
    virtual void subscribe(Subscriber subscriber) = 0;
};

// The Linux recorder, keeping its records in `directory` (private to the user): a fatal-signal
// handler writes the signal, the time and the call stack to a file opened beforehand, then lets
// the signal take its course; a watchdog thread records each stall of the main event loop of
// hangThresholdMs or more, once. The next run's subscribe() delivers and removes those records.
class LinuxDiagnosticReports final : public DiagnosticReports {
public:
    static constexpr int hangThresholdMs = 2000;

    // The user's own folder for them, under the application's data folder.
    static QString defaultDirectory();

    explicit LinuxDiagnosticReports(QString directory = defaultDirectory());
    ~LinuxDiagnosticReports() override;

    void subscribe(Subscriber subscriber) override;

    // Reads and removes the records of processes that are no longer running (tests and subscribe).
    QList<DiagnosticPayload> takeEarlierReports();

private:
    struct Recorder;
    void startRecording();

    QString m_directory;
    Subscriber m_subscriber;
    std::unique_ptr<Recorder> m_recorder;
};

// Hands its scripted payloads to each subscriber at once, on the calling thread, and counts them.
class FakeDiagnosticReports final : public DiagnosticReports {
public:
    void subscribe(Subscriber subscriber) override
    {
        ++subscriptions;
        if (subscriber)
            subscriber(pending);
        pending.clear();
    }

    QList<DiagnosticPayload> pending;
    int subscriptions = 0;
};

} // namespace Platform
