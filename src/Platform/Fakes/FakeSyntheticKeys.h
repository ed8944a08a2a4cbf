#pragma once

#include "Platform/SyntheticKeys.h"

#include <functional>
#include <optional>

namespace Platform {

// Synthetic keys that only record what was pressed; the test says which application holds the
// keyboard focus and what a press does there.
class FakeSyntheticKeys final : public SyntheticKeys {
public:
    struct Press {
        quint32 keyCode = 0;
        quint32 modifierFlags = 0;
        qint64 processIdentifier = 0;
        // Whether the monitors would recognise it as this program's own.
        bool marked = true;
        bool operator==(const Press&) const = default;
    };

    Result press(quint32 virtualKeyCode, quint32 modifierFlags, const RunningApplication& target) override
    {
        return post(virtualKeyCode, modifierFlags, target, true);
    }

    Result pressUnmarked(quint32 virtualKeyCode, quint32 modifierFlags, const RunningApplication& target) override
    {
        return post(virtualKeyCode, modifierFlags, target, false);
    }

    Result post(quint32 virtualKeyCode, quint32 modifierFlags, const RunningApplication& target, bool marked)
    {
        if (!available)
            return Result::unavailable;
        if (!hasKeyboardFocus(target))
            return Result::notFocused;
        const Press pressed{virtualKeyCode, modifierFlags, target.processIdentifier, marked};
        presses.append(pressed);
        if (onPress)
            onPress(pressed);
        return Result::posted;
    }

    bool hasKeyboardFocus(const RunningApplication& target) override
    {
        return focused && focused->isSameInstance(target);
    }

    // Control interface.
    std::optional<RunningApplication> focused;
    bool available = true;
    // What the focused application does with a press (copy into the clipboard, ...).
    std::function<void(const Press&)> onPress;
    QList<Press> presses;
};

} // namespace Platform
