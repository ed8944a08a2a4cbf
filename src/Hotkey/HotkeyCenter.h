#pragma once

#include "Hotkey/HotkeySpec.h"
#include "Platform/GlobalHotkeys.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

// The process-wide registry of global hotkeys. Each hotkey has a stable identifier ("panel",
// "region", ...) and receives a token, the number the platform reports with a press; tokens are
// handed out 1, 2, 3... in the order identifiers are first registered and never change while the
// process runs. A press runs the identifier's action on the main thread, after the platform's
// handler has returned. Main thread only, except the press handler.
class HotkeyCenter final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList registrationIssues READ registrationIssues NOTIFY registrationIssuesChanged)

public:
    using Action = std::function<void()>;

    // The four characters "QXHK" read as one big-endian number; carried by every registration.
    static constexpr quint32 signature = (quint32('Q') << 24) | (quint32('X') << 16) | (quint32('H') << 8) | quint32('K');

    // The instance over the installed Platform::GlobalHotkeys, created on first use and kept for
    // the life of the process.
    static HotkeyCenter& shared();

    explicit HotkeyCenter(std::shared_ptr<Platform::GlobalHotkeys> backend, QObject* parent = nullptr);
    ~HotkeyCenter() override;

    // Registers `spec` under `id`, replacing what the identifier had. False when the shortcut is
    // taken by another identifier or refused by the platform; the reason is then appended to
    // registrationIssues.
    bool registerHotkey(const HotkeySpec& spec, const QString& id, Action action);
    // Unregisters every shortcut and forgets their specs, actions and the registration issues.
    // Tokens stay.
    void unregisterAll();

    // One message per registration refused since the last unregisterAll(), in order.
    QStringList registrationIssues() const { return m_registrationIssues; }
    // The shortcut registered under each token.
    QMap<quint32, HotkeySpec> registeredSpecs() const { return m_registeredSpecs; }

    // The user-facing title of a hotkey identifier, localised; the identifier itself when the
    // hotkey table has none.
    static QString title(const QString& id);

Q_SIGNALS:
    void registrationIssuesChanged(const QStringList& issues);

private:
    quint32 token(const QString& id);
    void appendIssue(const QString& message);
    void handlePress(Platform::GlobalHotkeys::HotKeyID hotKeyID);

    std::shared_ptr<Platform::GlobalHotkeys> m_backend;
    QStringList m_registrationIssues;
    QMap<quint32, HotkeySpec> m_registeredSpecs;
    QMap<quint32, Platform::GlobalHotkeys::Reference> m_refs;
    QHash<quint32, Action> m_actions;
    bool m_handlerInstalled = false;
    quint32 m_nextID = 1;
    QHash<QString, quint32> m_tokens;
};
