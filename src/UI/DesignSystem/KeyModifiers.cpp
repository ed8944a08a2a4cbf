#include "UI/DesignSystem/KeyModifiers.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// X11's Lock modifier bit in a key event's state, as the xcb platform reports it.
constexpr quint32 x11LockMask = 0x2;

} // namespace

namespace KeyModifiers {

bool capsLockOn(const QKeyEvent& event)
{
    // Only the xcb platform fills the native state with X11's bits (the offscreen one leaves it
    // as a test built the event).
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("offscreen"))
        return false;
    return event.nativeModifiers() & x11LockMask;
}

bool heldExactly(const QKeyEvent& event, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers counted = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier
        | Qt::MetaModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier;
    return (event.modifiers() & counted) == modifiers && !capsLockOn(event);
}

} // namespace KeyModifiers
