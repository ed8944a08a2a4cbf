#include "Hotkey/HotkeySpec.h"

#include <QHash>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

constexpr quint32 modifierBits
    = HotkeySpec::commandMask | HotkeySpec::shiftMask | HotkeySpec::optionMask | HotkeySpec::controlMask;

std::optional<quint32> parseUInt32(QStringView piece)
{
    if (piece.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : piece) {
        // ASCII digits only: QChar::isDigit would also take other scripts' digits.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + quint64(c.unicode() - '0');
        if (value > std::numeric_limits<quint32>::max())
            return std::nullopt;
    }
    return quint32(value);
}

std::optional<quint32> jsonUInt32(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!(number >= 0) || number > double(std::numeric_limits<quint32>::max())
        || std::floor(number) != number)
        return std::nullopt;
    return quint32(number);
}

} // namespace

quint32 HotkeySpec::carbonModifiersFromFlags(Qt::KeyboardModifiers flags)
{
    quint32 mask = 0;
    if (flags & Qt::ControlModifier)
        mask |= commandMask;
    if (flags & Qt::AltModifier)
        mask |= optionMask;
    if (flags & Qt::ShiftModifier)
        mask |= shiftMask;
    if (flags & Qt::MetaModifier)
        mask |= controlMask;
    return mask;
}

std::optional<HotkeySpec> HotkeySpec::fromKeyEvent(quint16 keyCode, Qt::KeyboardModifiers flags)
{
    const quint32 mask = carbonModifiersFromFlags(flags);
    if (mask == 0)
        return std::nullopt;
    return HotkeySpec{keyCode, mask};
}

QString HotkeySpec::encode() const
{
    return QString::number(keyCode) + QLatin1Char('|') + QString::number(carbonModifiers);
}

std::optional<HotkeySpec> HotkeySpec::decode(QStringView text)
{
    const auto pieces = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    const auto key = parseUInt32(pieces.at(0));
    const auto modifiers = parseUInt32(pieces.at(1));
    if (!key || !modifiers)
        return std::nullopt;
    return HotkeySpec{*key, *modifiers};
}

QString HotkeySpec::displayString() const
{
    QString text;
    if (carbonModifiers & controlMask)
        text += QChar(0x2303); // ⌃
    if (carbonModifiers & optionMask)
        text += QChar(0x2325); // ⌥
    if (carbonModifiers & shiftMask)
        text += QChar(0x21E7); // ⇧
    if (carbonModifiers & commandMask)
        text += QChar(0x2318); // ⌘
    return text + keyName(keyCode);
}

QString HotkeySpec::keyName(quint32 keyCode)
{
    static const QHash<quint32, QString> names = [] {
        QHash<quint32, QString> table;
        // Character keys by their US-layout character.
        const char* characters[] = {
            "A", "S", "D", "F", "H",     "G", "Z", "X", "C", "V", nullptr, "B", "Q", "W", "E", "R", // 0-15
            "Y", "T", "1", "2", "3",     "4", "6", "5", "=", "9", "7",     "-", "8", "0", "]", "O", // 16-31
            "U", "[", "I", "P", nullptr, "L", "J", "'", "K", ";", "\\",    ",", "/", "N", "M", ".", // 32-47
        };
        for (quint32 code = 0; code < std::size(characters); ++code) {
            if (characters[code])
                table.insert(code, QString::fromLatin1(characters[code]));
        }
        table.insert(50, QStringLiteral("`"));
        table.insert(36, QStringLiteral("↩"));
        table.insert(48, QStringLiteral("⇥"));
        table.insert(49, QStringLiteral("Space"));
        table.insert(51, QStringLiteral("⌫"));
        table.insert(53, QStringLiteral("⎋"));
        table.insert(117, QStringLiteral("⌦"));
        table.insert(123, QStringLiteral("←"));
        table.insert(124, QStringLiteral("→"));
        table.insert(125, QStringLiteral("↓"));
        table.insert(126, QStringLiteral("↑"));
        const std::pair<quint32, const char*> functionKeys[] = {
            {122, "F1"}, {120, "F2"}, {99, "F3"},  {118, "F4"},  {96, "F5"},   {97, "F6"},
            {98, "F7"},  {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"},
        };
        for (const auto& [code, name] : functionKeys)
            table.insert(code, QString::fromLatin1(name));
        return table;
    }();
    const auto it = names.constFind(keyCode);
    if (it != names.constEnd())
        return it.value();
    return QStringLiteral("key") + QString::number(keyCode);
}

bool HotkeySpec::isMailSendShortcut() const
{
    if (keyCode != 36 && keyCode != 76)
        return false;
    const quint32 held = carbonModifiers & modifierBits;
    return held == commandMask || held == controlMask;
}

const QSet<HotkeySpec>& HotkeySpec::workbenchReservedKeys()
{
    static const QSet<HotkeySpec> keys = [] {
        QSet<HotkeySpec> set;
        // Digits 1 to 6 (the panes), Q, H, comma, W, M, C, V, A, X, Z.
        for (quint32 code : {18u, 19u, 20u, 21u, 23u, 22u, 12u, 4u, 43u, 13u, 46u, 8u, 9u, 0u, 7u, 6u})
            set.insert(HotkeySpec{code, commandMask});
        return set;
    }();
    return keys;
}

QJsonObject HotkeySpec::toJson() const
{
    return QJsonObject{
        {QStringLiteral("keyCode"), qint64(keyCode)},
        {QStringLiteral("carbonModifiers"), qint64(carbonModifiers)},
    };
}

std::optional<HotkeySpec> HotkeySpec::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto key = jsonUInt32(object.value(QLatin1String("keyCode")));
    const auto modifiers = jsonUInt32(object.value(QLatin1String("carbonModifiers")));
    if (!key || !modifiers)
        return std::nullopt;
    return HotkeySpec{*key, *modifiers};
}

size_t qHash(const HotkeySpec& spec, size_t seed) noexcept
{
    return qHashMulti(seed, spec.keyCode, spec.carbonModifiers);
}
