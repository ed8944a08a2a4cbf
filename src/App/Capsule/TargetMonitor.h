#pragma once

#include "App/RunMode.h"

#include <QObject>
#include <QTimer>

#include <optional>

// The application, and its window, that the user works in outside this program: refreshed on
// every activation and every 2.5 seconds. Main thread only.
class TargetMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString appName READ appName NOTIFY appNameChanged)
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY windowTitleChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY kindChanged)

public:
    enum class Kind { web, document, application };
    Q_ENUM(Kind)

    static TargetMonitor& shared();

    // Starts (or restarts) polling: one poll now, one on every activation, one every 2.5 s.
    void start();
    // One poll; every property is assigned, and announced, whether it changed or not.
    void tick();

    QString appName() const { return m_appName; }
    QString windowTitle() const { return m_windowTitle; }
    // The front application's desktop id, when it has one.
    std::optional<QString> appID() const { return m_appID; }
    std::optional<QString> documentName() const { return m_documentName; }
    Kind kind() const { return m_kind; }

    QString translateTitle() const;
    QString summaryTitle() const;
    QString contextTitle() const;
    RunMode preferredMode() const;

    // The name of the front-most on-screen ordinary window of the process, or none.
    static std::optional<QString> topWindowTitle(qint64 pid);
    static Kind classify(const std::optional<QString>& bundleID, const QString& title);

    static constexpr int pollIntervalMs = 2500;

    // Stops polling and clears the description (tests).
    void resetForTesting();

Q_SIGNALS:
    void appNameChanged();
    void windowTitleChanged();
    void documentNameChanged();
    void kindChanged();

private:
    TargetMonitor() = default;
    void assign(const QString& appName, const QString& windowTitle, const std::optional<QString>& documentName, Kind kind);

    QString m_appName;
    QString m_windowTitle;
    std::optional<QString> m_appID;
    std::optional<QString> m_documentName;
    Kind m_kind = Kind::application;
    QTimer* m_timer = nullptr;
    QMetaObject::Connection m_activationObserver;
};
