#pragma once

#include "Platform/GlobalHotkeys.h"

#include <QList>
#include <QMap>
#include <QMutex>

namespace Platform {

// A stand-in that keeps registrations in memory. The test decides which combinations another
// application holds and presses combinations itself, from any thread.
class FakeGlobalHotkeys final : public GlobalHotkeys {
public:
    struct Active {
        quint32 keyCode = 0;
        quint32 carbonModifiers = 0;
        HotKeyID id;
        Reference reference = 0;
    };

    Registration registerHotKey(quint32 keyCode, quint32 carbonModifiers, HotKeyID id) override;
    void unregisterHotKey(Reference reference) override;
    void setPressHandler(PressHandler handler) override;

    // Later registrations of this combination fail with `status` (0 lets them through again).
    void setRefused(quint32 keyCode, quint32 carbonModifiers, int status);
    // The registrations active now, oldest first.
    QList<Active> active() const;
    // Every registration and unregistration so far ("+keyCode|mask#id", "-keyCode|mask#id").
    QStringList calls() const;
    void clearCalls();
    // Presses the combination as the platform would: calls the press handler, on the calling
    // thread, when a registration holds it. Returns whether one did.
    bool press(quint32 keyCode, quint32 carbonModifiers);
    bool hasPressHandler() const;

private:
    mutable QMutex m_mutex;
    QList<Active> m_active;
    QMap<QPair<quint32, quint32>, int> m_refused;
    QStringList m_calls;
    PressHandler m_handler;
    Reference m_nextReference = 1;
};

} // namespace Platform
