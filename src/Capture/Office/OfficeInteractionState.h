#pragma once

#include <QObject>
#include <QPointer>

namespace Platform {
class InputMonitor;
}

// The input revision: a counter that grows with every mouse press, key press or scroll that the
// user directs at another application. A feature records it when it takes a selection and gives
// up when it has moved by the next step. Input in this program's own windows, and the keys this
// program posts itself, do not count. Main thread only.
class OfficeInteractionState : public QObject {
    Q_OBJECT

public:
    static OfficeInteractionState& shared();

    // Starts the global monitor once; later calls do nothing while it runs. When the desktop
    // refuses it, nothing is kept and a later call tries again.
    void install();
    bool isInstalled() const { return !m_monitor.isNull(); }
    quint64 revision() const { return m_revision; }

private:
    OfficeInteractionState() = default;

    quint64 m_revision = 0;
    QPointer<Platform::InputMonitor> m_monitor;
};
