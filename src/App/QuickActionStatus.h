#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// The shared record of the quick action the user started last, which the capsule shows. Each
// entry is identified by a token: only the holder of the current token can end it, and only while
// it runs, so an action that was replaced or cancelled never overwrites a newer one's status.
//
// Every write of a field emits its signal, also when the value does not change. Main thread only.
class QuickActionStatus : public QObject {
    Q_OBJECT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY detailChanged)
    Q_PROPERTY(QString result READ result NOTIFY resultChanged)
    Q_PROPERTY(QString reopenTitle READ reopenTitle NOTIFY reopenTitleChanged)

public:
    enum class Phase { idle, running, ready, failed, cancelled };
    Q_ENUM(Phase)

    using ReopenAction = std::function<void()>;

    // The application's instance. Further instances (checks, tests) start the same way.
    static QuickActionStatus& shared();
    explicit QuickActionStatus(QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    QString result() const { return m_result; }
    QString reopenTitle() const { return m_reopenTitle; }
    // Whether the capsule offers to reopen the result: a finished entry that has a reopen action.
    bool canReopen() const { return m_reopen && m_phase == Phase::ready; }

    // Opens a new entry, replacing the current one whatever its phase, and returns its token.
    QUuid begin(const QString& title, const QString& detail);
    // Ends the entry successfully; ignored unless `token` is current and the entry runs.
    void complete(const QUuid& token, const QString& detail, const QString& result, const QString& reopenTitle,
                  ReopenAction reopen);
    // Shows the running step of the entry; ignored unless `token` is current and the entry runs.
    void updateDetail(const QUuid& token, const QString& detail);
    // Ends the entry with an error; ignored unless `token` is current and the entry runs.
    void fail(const QUuid& token, const QString& message, const QString& result);
    // Ends the entry as cancelled; ignored without a token, and unless it is current and runs.
    void cancel(const std::optional<QUuid>& token);
    // Runs the reopen action, if any; the entry stays as it is and can be reopened again.
    void performReopen();

Q_SIGNALS:
    void phaseChanged();
    void titleChanged();
    void detailChanged();
    void resultChanged();
    void reopenTitleChanged();

private:
    bool isCurrentAndRunning(const QUuid& token) const { return token == m_token && m_phase == Phase::running; }
    void setPhase(Phase phase);
    void setTitle(const QString& title);
    void setDetail(const QString& detail);
    void setResult(const QString& result);
    void setReopenTitle(const QString& title);

    Phase m_phase = Phase::idle;
    QString m_title;
    QString m_detail;
    QString m_result;
    QString m_reopenTitle;
    QUuid m_token;
    ReopenAction m_reopen;
};
