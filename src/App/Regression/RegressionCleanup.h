#pragma once

#include <QMutex>
#include <QString>

#include <functional>
#include <vector>

class QProcess;

// What the regression suite's tests made and must not leave behind: work folders, user-defaults
// suites, Keychain items, child processes and any other clean-up step. A test registers each one
// as it makes it, and may forget it once it has removed it itself.
//
// The runner drains the registry once, newest first, after the report, on every way out: the
// end of the run, a thrown error, the deadline and a termination signal. A run that ends while
// a test is suspended therefore still removes what that test made. Failures while draining are
// ignored: the process is about to end.
class RegressionCleanup {
public:
    using Handle = quint64;

    RegressionCleanup() = default;
    Q_DISABLE_COPY_MOVE(RegressionCleanup)

    static RegressionCleanup& shared();

    // A folder, removed with its contents.
    Handle addFolder(const QString& path);
    // A user-defaults suite, removed as a whole domain.
    Handle addDefaultsSuite(const QString& name);
    // A generic-password item of the secret store in use.
    Handle addKeychainItem(const QString& service, const QString& key);
    // A child process, killed when it still runs. The registry does not own the object; one
    // destroyed in the meantime is skipped.
    Handle addProcess(QProcess* process);
    Handle addCallback(const QString& label, std::function<void()> callback);

    // Drops a registration whose object the test has removed itself.
    void forget(Handle handle);

    // Runs every registered step, newest first. Only the first call does anything.
    void drain();

    qsizetype pendingCount() const;

private:
    struct Entry {
        Handle handle;
        QString label;
        std::function<void()> step;
    };

    mutable QMutex m_lock;
    std::vector<Entry> m_entries;
    Handle m_next = 1;
    bool m_drained = false;
};

// A folder a test works in: removed when the test ends, and by the clean-up registry when the
// run ends some other way first.
class RegressionWorkFolder {
public:
    explicit RegressionWorkFolder(QString path)
        : m_path(std::move(path))
        , m_cleanup(RegressionCleanup::shared().addFolder(m_path)) {}
    ~RegressionWorkFolder();
    Q_DISABLE_COPY_MOVE(RegressionWorkFolder)
    const QString& path() const { return m_path; }

private:
    QString m_path;
    RegressionCleanup::Handle m_cleanup;
};
