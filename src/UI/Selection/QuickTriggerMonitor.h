#pragma once

#include "Platform/InputMonitor.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <limits>
#include <optional>

// The timing of a double Ctrl+C: two presses at most `maxInterval` seconds apart make one double
// copy, after which presses are ignored for `cooldown` seconds. Times are the events' own
// timestamps, so the detector never reads a clock.
struct DoubleCmdCDetector {
    double maxInterval = 0.45;
    double cooldown = 0.8;
    std::optional<double> lastTimestamp;
    // The clipboard's change count when the first press was seen.
    std::optional<qint64> changeCountAtFirstPress;
    double cooldownUntil = -std::numeric_limits<double>::infinity();

    void reset()
    {
        lastTimestamp.reset();
        changeCountAtFirstPress.reset();
    }
};

// Watches key presses aimed at other applications for Ctrl pressed with C twice in quick
// succession, and then has the result card translate what was copied. It never touches the
// clipboard itself: the application's own copy command has put the text there. Installed at
// launch whatever the preference says; the preference is read at every press. Main thread only.
class QuickTriggerMonitor : public QObject {
    Q_OBJECT

public:
    static constexpr quint32 cKeyCode = 8;

    static QuickTriggerMonitor& shared();
    explicit QuickTriggerMonitor(QObject* parent = nullptr);

    // Adds the key monitor unless it exists; records whether Accessibility was trusted then.
    void install();
    // Removes the monitor and forgets a first press; the cooldown stays.
    void stop();

    bool isInstalled() const { return bool(m_globalMonitor); }
    bool installedWithAccessibility() const { return m_installedWithAccessibility; }
    const DoubleCmdCDetector& detector() const { return m_doubleCmdC; }

    // What a double copy starts (the result card's double-copy entry by default).
    void setOnDoubleCopy(std::function<void()> action) { m_onDoubleCopy = std::move(action); }
    // During the double-copy action: the clipboard's change count at the first of the two presses.
    // Ctrl+C copies nothing in a terminal (it interrupts), so a card is opened only when the
    // clipboard moved after it; otherwise it would translate whatever was copied long ago.
    std::optional<qint64> changeCountAtFirstPress() const { return m_doubleCopyChangeCount; }

    // One key press, as the monitor reports it. `clipboardChangeCount` is the clipboard's change
    // count when the press was seen (read now when not given).
    void handleGlobalKeyDown(bool isOwn, std::optional<quint32> keyCode, quint32 modifiers, bool isRepeat,
                             double timestamp, std::optional<qint64> clipboardChangeCount = std::nullopt);

private:
    QMetaObject::Connection m_globalMonitor;
    bool m_installedWithAccessibility = false;
    DoubleCmdCDetector m_doubleCmdC;
    std::function<void()> m_onDoubleCopy;
    std::optional<qint64> m_doubleCopyChangeCount;
};
