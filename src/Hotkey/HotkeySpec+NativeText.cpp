// Apart from the rest of the type: the desktop's key names come from Qt GUI, which the browser
// host, reading the hotkeys with the other preferences, does not load.
#include "Hotkey/HotkeySpec.h"

#include <QKeySequence>

QString HotkeySpec::nativeText() const
{
    const Qt::KeyboardModifiers modifiers = keyboardModifiers(carbonModifiers);
    if (const auto key = qtKey(keyCode)) {
        const QKeyCombination combination(modifiers | key->keyboardModifiers(), key->key());
        return QKeySequence(combination).toString(QKeySequence::NativeText);
    }
    // A key Qt has no name for: the desktop's modifier names, then the key's own name.
    const QString withA = QKeySequence(QKeyCombination(modifiers, Qt::Key_A)).toString(QKeySequence::NativeText);
    return withA.chopped(1) + keyName(keyCode);
}
