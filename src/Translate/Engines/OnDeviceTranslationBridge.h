#pragma once

#include "Platform/OnDeviceTranslation.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Hands one request at a time to a translation session that a view opens for it: a caller stores
// the texts as `pending` and publishes a configuration; the view bound to that configuration
// (TranslationBridgeView) opens a session and calls run(). Main thread only. The engine opens its
// own sessions and does not come through here.
class OnDeviceTranslationBridge : public QObject {
    Q_OBJECT

public:
    // The pair a session is to be opened for.
    struct Configuration {
        QString source;
        QString target;

        bool operator==(const Configuration&) const = default;
    };

    // The request waiting for a session. `continuation` is called exactly once: with the
    // translations, or with the error (then the list is empty).
    struct Pending {
        QStringList texts;
        std::function<void(QStringList translations, std::exception_ptr error)> continuation;
    };

    static OnDeviceTranslationBridge& shared();

    explicit OnDeviceTranslationBridge(QObject* parent = nullptr);

    const std::optional<Configuration>& taskConfiguration() const { return m_taskConfiguration; }
    void setTaskConfiguration(std::optional<Configuration> configuration);
    bool hasPending() const { return m_pending.has_value(); }
    void setPending(std::optional<Pending> pending) { m_pending = std::move(pending); }
    int generation() const { return m_generation; }

    // Serves the pending request with `session`, which the view opened for the published
    // configuration.
    QCoro::Task<> run(std::shared_ptr<Platform::OnDeviceTranslationSession> session);

Q_SIGNALS:
    void taskConfigurationChanged();

private:
    std::optional<Configuration> m_taskConfiguration;
    std::optional<Pending> m_pending;
    int m_generation = 0;
};
