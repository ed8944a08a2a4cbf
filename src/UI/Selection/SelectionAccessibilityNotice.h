#pragma once

#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>

namespace Platform {
struct InputEvent;
}

// While the desktop's accessibility bus is off, a selection made in another application gets no
// toolbar and no sign: the toolbar cannot read it. This watches the same gestures the toolbar
// watches and, for the first such selection of the process, fails a status entry that says why
// and offers the repair on the capsule's status card. Once is enough: the card keeps the entry
// until the next action, and repeating it on every drag would bury the user's own work. Main
// thread only.
class SelectionAccessibilityNotice : public QObject {
    Q_OBJECT

public:
    static SelectionAccessibilityNotice& shared();
    explicit SelectionAccessibilityNotice(QObject* parent = nullptr);

    // Starts watching the global input monitor; later calls do nothing.
    void install();
    void stop();
    // Whether the notice has been shown in this process.
    bool shown() const { return m_shown; }

    // Where the notice ends; the default reports the missing permission on the status card.
    void setReporter(std::function<void()> report) { m_report = std::move(report); }

    // One event of the global monitor, as the toolbar would see it.
    void handle(const Platform::InputEvent& event);

private:
    std::function<void()> m_report;
    QMetaObject::Connection m_connection;
    std::optional<QPointF> m_mouseStart;
    bool m_shown = false;
};
