/*
 * Watches key presses across the system and runs a callback when Ctrl+C (Command+C in the flag
 * names) is pressed twice in quick succession. An observed press has its clipboard count taken at
 * once, then is queued to handleGlobalKeyDown, which keeps the pending first press in
 * m_doubleCmdC. A second press in time hands the first press's count to the callback through
 * m_doubleCopyChangeCount. Other keys and excluded applications break the pair.
 */
#include "UI/Selection/QuickTriggerMonitor.h"

#include "App/AppSettings.h"
#include "Platform/Pasteboard.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "UI/Selection/SelectionCardController.h"
#include "Util/Log.h"
#include "Util/ProductIdentity.h"

#include <QPointer>

// Created on first use and never deleted, so it has no destruction order to respect at exit.
QuickTriggerMonitor& QuickTriggerMonitor::shared()
{
    static QuickTriggerMonitor* instance = new QuickTriggerMonitor;
    return *instance;
}

// The default callback reads the member count when it runs, not when it is made, so the count must
// be set before the call.
QuickTriggerMonitor::QuickTriggerMonitor(QObject* parent)
    : QObject(parent)
    , m_onDoubleCopy([this] { SelectionCardController::shared().translateFromDoubleCopy(m_doubleCopyChangeCount); })
{
}

void QuickTriggerMonitor::install()
{
    // A second connection would deliver one press twice with the same timestamp, and a gap of zero
    // passes as a double copy.
    if (m_globalMonitor)
        return;
    // The answer is recorded and logged but does not decide whether the monitor is installed.
    auto* privacy = Platform::Services::get<Platform::PrivacyAccess>();
    m_installedWithAccessibility = privacy && privacy->isAccessibilityTrusted(false);
    Log::info(QStringLiteral("QuickTriggerMonitor installed (accessibility=%1)")
                  .arg(m_installedWithAccessibility ? QStringLiteral("true") : QStringLiteral("false")));
    const std::shared_ptr<Platform::InputMonitor> monitor = Platform::Services::shared<Platform::InputMonitor>();
    // Leaving here keeps the connection empty, so a later install tries again.
    if (!monitor || !monitor->start())
        return;
    QPointer<QuickTriggerMonitor> self(this);
    m_globalMonitor = connect(monitor.get(), &Platform::InputMonitor::inputObserved, this,
                              [self](const Platform::InputEvent& event) {
                                  if (event.kind != Platform::InputEvent::Kind::keyDown)
                                      return;
                                  // The count is taken as the press arrives, before the queued
                                  // handling lets the application's own copy be counted.
                                  auto* pasteboard = Platform::Services::get<Platform::Pasteboard>();
                                  const std::optional<qint64> count = pasteboard
                                      ? std::optional<qint64>(pasteboard->changeCount())
                                      : std::nullopt;
                                  // Queued, so the work runs from the event loop after the
                                  // observer has returned; the pointer is tested again because
                                  // this object may be gone by then.
                                  QMetaObject::invokeMethod(
                                      self.data(),
                                      [self, event, count] {
                                          if (self)
                                              self->handleGlobalKeyDown(event.isOwn, event.keyCode,
                                                                        event.modifierFlags, event.isRepeat,
                                                                        event.timestamp, count);
                                      },
                                      Qt::QueuedConnection);
                              });
}

void QuickTriggerMonitor::stop()
{
    if (m_globalMonitor)
        disconnect(m_globalMonitor);
    // Emptying the handle is what lets install connect again, and the reset keeps a press from
    // before the stop from pairing with one after it.
    m_globalMonitor = {};
    m_doubleCmdC.reset();
}

void QuickTriggerMonitor::handleGlobalKeyDown(bool isOwn, std::optional<quint32> keyCode, quint32 modifiers,
                                              bool isRepeat, double timestamp, std::optional<qint64> clipboardChangeCount)
{
    // The copy this program posts itself (reading a selection) is not the user's.
    if (isOwn)
        return m_doubleCmdC.reset();
    if (!AppSettings::shared().doubleCmdCTranslateEnabled())
        return m_doubleCmdC.reset();
    constexpr quint32 chord = Platform::InputMonitor::commandFlag | Platform::InputMonitor::shiftFlag
        | Platform::InputMonitor::optionFlag | Platform::InputMonitor::controlFlag;
    // A missing key code differs from any value and so resets too. The mask ignores modifiers
    // outside these four, while Shift together with Command fails the test.
    if (keyCode != cKeyCode || (modifiers & chord) != Platform::InputMonitor::commandFlag)
        return m_doubleCmdC.reset();
    // Asked only for Ctrl+C: finding the front application costs X round trips, and this runs for
    // every key the user types anywhere. (During the cool-down there is no first press to reset.)
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    const std::optional<Platform::RunningApplication> front =
        workspace ? workspace->frontmostApplication() : std::nullopt;
    if (!front)
        return m_doubleCmdC.reset();
    // An application without an identifier passes this test and is handled like any other.
    if (front->bundleIdentifier && ProductIdentity::familyBundleIDs.contains(*front->bundleIdentifier))
        return m_doubleCmdC.reset();
    if (m_doubleCmdC.cooldownUntil > timestamp)
        return;
    // Auto-repeat from a held key is dropped without a reset, so it neither completes a pair nor
    // moves the time of the first press.
    if (isRepeat)
        return;
    // Event times come in milliseconds: 0.450 s apart must not read as a hair more than 0.45.
    constexpr double rounding = 1e-9;
    // With a maxInterval of 0.45, presses at 0, 0.6 and 0.9 fire once: the second comes too late
    // and becomes a new first press, and the third follows it by 0.3.
    if (m_doubleCmdC.lastTimestamp
        && timestamp - *m_doubleCmdC.lastTimestamp <= m_doubleCmdC.maxInterval + rounding) {
        // Copied out before the reset, and the cool-down is written after it, so the reset can
        // disturb neither.
        m_doubleCopyChangeCount = m_doubleCmdC.changeCountAtFirstPress;
        m_doubleCmdC.reset();
        m_doubleCmdC.cooldownUntil = timestamp + m_doubleCmdC.cooldown;
        Log::info(QStringLiteral("QuickTrigger: double-Cmd-C in %1 (%2)")
                      .arg(front->localizedName.value_or(QStringLiteral("?")), front->bundleIdentifier.value_or(QString())));
        if (m_onDoubleCopy)
            m_onDoubleCopy();
        // The count is valid only while the callback runs; work that the callback puts off must
        // take its own copy.
        m_doubleCopyChangeCount.reset();
        return;
    }
    m_doubleCmdC.lastTimestamp = timestamp;
    // Fallback for a press that arrived without a count. Being read later, it may already include
    // the copy made by this press.
    if (!clipboardChangeCount) {
        if (auto* pasteboard = Platform::Services::get<Platform::Pasteboard>())
            clipboardChangeCount = pasteboard->changeCount();
    }
    // Stored even when still empty, so a count from an older press is never paired with this one.
    m_doubleCmdC.changeCountAtFirstPress = clipboardChangeCount;
}
#include "moc_QuickTriggerMonitor.cpp"
