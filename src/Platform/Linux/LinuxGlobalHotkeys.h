#pragma once

#include "Platform/GlobalHotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QMutex>

#include <memory>

namespace Platform {

// Global hotkeys as passive key grabs on the X11 root window, on the application's own display
// connection. Each shortcut is grabbed with every Caps Lock / Num Lock combination, so it works
// whatever the lock keys are; a grab another client holds is refused synchronously with X's
// "access" error (status 10). Presses arrive through the application's native event filter on
// the main thread. Without an X11 display (Wayland, offscreen) every registration fails with
// noHotkeyService.
class LinuxGlobalHotkeys final : public GlobalHotkeys, public QAbstractNativeEventFilter {
public:
    LinuxGlobalHotkeys();
    ~LinuxGlobalHotkeys() override;

    Registration registerHotKey(quint32 keyCode, quint32 carbonModifiers, HotKeyID id) override;
    void unregisterHotKey(Reference reference) override;
    void setPressHandler(PressHandler handler) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Platform
