#pragma once

#include "Platform/SyntheticKeys.h"

#include <memory>

namespace Platform {

// Synthetic keys through XTEST on a connection of its own. Each injected event is written to the
// SyntheticKeyLedger first, so the global monitor can tell it from the user's. The keyboard
// focus belongs to an application when the focus window, or a window above it, is the
// application's window or names its process.
class LinuxSyntheticKeys final : public SyntheticKeys {
public:
    LinuxSyntheticKeys();
    ~LinuxSyntheticKeys() override;

    Result press(quint32 virtualKeyCode, quint32 modifierFlags, const RunningApplication& target) override;
    Result pressUnmarked(quint32 virtualKeyCode, quint32 modifierFlags, const RunningApplication& target) override;
    bool hasKeyboardFocus(const RunningApplication& target) override;

private:
    Result post(quint32 virtualKeyCode, quint32 modifierFlags, const RunningApplication& target, bool marked);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Platform
