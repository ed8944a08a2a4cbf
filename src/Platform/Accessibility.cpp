/*
 * Turns a menu item's key binding text into a key and a modifier mask. The parser picks the
 * accelerator out of the text and splits it by its notation, angle brackets or plus signs. Both
 * paths end in one helper that builds the mask, so they share the same modifier names and the same
 * refusals.
 */
#include "Platform/Accessibility.h"

#include <QStringList>

namespace Platform {

namespace {

constexpr int shiftBit = 1;
constexpr int optionBit = 2;
constexpr int controlBit = 4;
constexpr int noCommandBit = 8;

// A modifier name of either form, as its bit; Command (Ctrl) as -1; none for anything else.
std::optional<int> modifierBit(const QString& name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("primary") || n == QLatin1String("control") || n == QLatin1String("ctrl"))
        return -1;
    if (n == QLatin1String("shift"))
        return shiftBit;
    if (n == QLatin1String("alt") || n == QLatin1String("mod1"))
        return optionBit;
    if (n == QLatin1String("super") || n == QLatin1String("meta"))
        return controlBit;
    return std::nullopt;
}

// One unknown modifier rejects the whole binding, since dropping it would report a different
// shortcut. Shift and Alt with T give 1 | 2 | 8 = 11.
std::optional<MenuKeyEquivalent> fromParts(const QStringList& modifiers, const QString& key)
{
    if (key.isEmpty())
        return std::nullopt;
    bool command = false;
    int bits = 0;
    for (const QString& name : modifiers) {
        const std::optional<int> bit = modifierBit(name);
        if (!bit)
            return std::nullopt;
        // The -1 must stay out of the mask: OR-ing it in would set every bit.
        if (*bit < 0)
            command = true;
        else
            bits |= *bit;
    }
    if (!command)
        bits |= noCommandBit;
    return MenuKeyEquivalent{key, bits};
}

} // namespace

std::optional<MenuKeyEquivalent> MenuKeyEquivalent::fromKeyBinding(const QString& binding)
{
    // GTK's three fields; the accelerator is the last. Qt gives the shortcut alone.
    const QStringList fields = binding.split(QLatin1Char(';'));
    const QString accelerator = (fields.size() == 3 ? fields.at(2) : binding).trimmed();
    if (accelerator.isEmpty())
        return std::nullopt;
    if (accelerator.startsWith(QLatin1Char('<'))) {
        QStringList modifiers;
        qsizetype at = 0;
        // Stops at the first character outside brackets; the rest is the key, so
        // "<Primary><Shift>c" gives "c" with mask 1.
        while (at < accelerator.size() && accelerator.at(at) == QLatin1Char('<')) {
            const qsizetype close = accelerator.indexOf(QLatin1Char('>'), at);
            if (close < 0)
                return std::nullopt;
            modifiers.append(accelerator.mid(at + 1, close - at - 1));
            at = close + 1;
        }
        return fromParts(modifiers, accelerator.mid(at));
    }
    // "Ctrl+Shift+C"; a "+" key itself ends the text ("Ctrl++").
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < accelerator.size(); ++i) {
        // In "Ctrl++" the plus at index 5 equals start, so it stays as the key.
        if (accelerator.at(i) == QLatin1Char('+') && i > start) {
            parts.append(accelerator.mid(start, i - start));
            start = i + 1;
        }
    }
    const QString key = accelerator.mid(start);
    return fromParts(parts, key);
}

} // namespace Platform
