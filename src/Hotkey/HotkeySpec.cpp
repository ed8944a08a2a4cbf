/*
 * Converts a shortcut, a key code with a modifier mask, between its stored "key|modifiers" text,
 * JSON, display symbols and Qt's key types. The parsers return nothing for malformed input rather
 * than a partly filled value. Qt's Control stands for the command bit and Qt's Meta for the
 * control bit; carbonModifiersFromFlags() and keyboardModifiers() have to stay mirror images of
 * each other in this. Key names and Qt keys come from tables built on first use, and the names
 * from keyName() feed the table in qtKey().
 */
#include "Hotkey/HotkeySpec.h"

#include <QHash>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// The four bits this type interprets. isMailSendShortcut() masks with them so that other bits in a
// stored value do not affect its comparison.
constexpr quint32 modifierBits
    = HotkeySpec::commandMask | HotkeySpec::shiftMask | HotkeySpec::optionMask | HotkeySpec::controlMask;

// A strict decimal parse: a sign, a space or an empty piece gives nothing, while leading zeros are
// accepted, so "007" is 7.
std::optional<quint32> parseUInt32(QStringView piece)
{
    if (piece.isEmpty())
        return std::nullopt;
    // Wider than the result and checked after each digit, so it cannot wrap: ten times 4294967295
    // plus nine still fits. "4294967296" is refused at its last digit.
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
    // Written as a negated test so that NaN, which compares false with everything, is refused as
    // well. The range is checked before the cast because converting an out-of-range double to an
    // integer is undefined. 36.0 gives 36; 36.5 and -1 give nothing.
    if (!(number >= 0) || number > double(std::numeric_limits<quint32>::max())
        || std::floor(number) != number)
        return std::nullopt;
    return quint32(number);
}

} // namespace

quint32 HotkeySpec::carbonModifiersFromFlags(Qt::KeyboardModifiers flags)
{
    // Flags outside these four, such as the keypad flag, leave no bit. Control with Shift gives
    // commandMask | shiftMask.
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
    // A key held with none of the four modifiers is no shortcut; the keypad flag alone also ends
    // here.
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
    // Empty parts are dropped before counting, so "|36||256|" reads like "36|256", while "36" and
    // "36|256|1" are refused.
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
    // The symbols follow a fixed order: control, option, shift, command, then the key. Control and
    // command with key 36 give ⌃⌘↩.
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
        for (quint32 code = 0; code <= 50; ++code) {
            // A code without a US character gets no entry here and falls back to the numbered form
            // unless it is named below.
            if (const std::optional<QChar> character = Platform::KeyCodeTable::usCharacter(code))
                table.insert(code, QString(*character));
        }
        // These come after the loop because insert() replaces an existing value, and 36, 48 and 49
        // lie in the range just walked.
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
    // An unlisted code still gets a name of its own: 200 becomes "key200".
    return QStringLiteral("key") + QString::number(keyCode);
}

Qt::KeyboardModifiers HotkeySpec::keyboardModifiers(quint32 carbonModifiers)
{
    // Undoes carbonModifiersFromFlags() bit by bit; any bit outside the four masks is dropped.
    Qt::KeyboardModifiers flags;
    if (carbonModifiers & commandMask)
        flags |= Qt::ControlModifier;
    if (carbonModifiers & optionMask)
        flags |= Qt::AltModifier;
    if (carbonModifiers & shiftMask)
        flags |= Qt::ShiftModifier;
    if (carbonModifiers & controlMask)
        flags |= Qt::MetaModifier;
    return flags;
}

std::optional<QKeyCombination> HotkeySpec::qtKey(quint32 keyCode)
{
    static const QHash<quint32, QKeyCombination> keys = [] {
        QHash<quint32, QKeyCombination> table;
        // The character keys: Qt names a printable ASCII key by its (upper-case) character.
        for (quint32 code = 0; code <= 50; ++code) {
            // Reusing keyName() keeps the two tables in step. Names such as "Space" (too long) or
            // "↩" (not ASCII) fail the test and get their keys from the list below. The cast
            // relies on letters being upper case, since Qt::Key_A is 0x41.
            const QString name = keyName(code);
            if (name.size() == 1 && name.at(0).unicode() > 0x20 && name.at(0).unicode() < 0x7f)
                table.insert(code, QKeyCombination(Qt::Key(name.at(0).unicode())));
        }
        const std::pair<quint32, Qt::Key> special[] = {
            {36, Qt::Key_Return},   {48, Qt::Key_Tab},     {49, Qt::Key_Space},    {51, Qt::Key_Backspace},
            {53, Qt::Key_Escape},   {117, Qt::Key_Delete}, {123, Qt::Key_Left},    {124, Qt::Key_Right},
            {125, Qt::Key_Down},    {126, Qt::Key_Up},     {114, Qt::Key_Insert},  {115, Qt::Key_Home},
            {116, Qt::Key_PageUp},  {119, Qt::Key_End},    {121, Qt::Key_PageDown},
            {122, Qt::Key_F1},      {120, Qt::Key_F2},     {99, Qt::Key_F3},       {118, Qt::Key_F4},
            {96, Qt::Key_F5},       {97, Qt::Key_F6},      {98, Qt::Key_F7},       {100, Qt::Key_F8},
            {101, Qt::Key_F9},      {109, Qt::Key_F10},    {103, Qt::Key_F11},     {111, Qt::Key_F12},
            {105, Qt::Key_F13},     {107, Qt::Key_F14},    {113, Qt::Key_F15},     {106, Qt::Key_F16},
            {64, Qt::Key_F17},      {79, Qt::Key_F18},     {80, Qt::Key_F19},
        };
        for (const auto& [code, key] : special)
            table.insert(code, QKeyCombination(key));
        // The keypad: the key of its character, marked as a keypad key. Clear sits where PC
        // keypads have Num Lock.
        const std::pair<quint32, Qt::Key> keypad[] = {
            {65, Qt::Key_Period}, {67, Qt::Key_Asterisk}, {69, Qt::Key_Plus},  {75, Qt::Key_Slash},
            {76, Qt::Key_Enter},  {78, Qt::Key_Minus},    {81, Qt::Key_Equal}, {71, Qt::Key_NumLock},
            {82, Qt::Key_0},      {83, Qt::Key_1},        {84, Qt::Key_2},     {85, Qt::Key_3},
            {86, Qt::Key_4},      {87, Qt::Key_5},        {88, Qt::Key_6},     {89, Qt::Key_7},
            {91, Qt::Key_8},      {92, Qt::Key_9},
        };
        // The modifier keeps keypad keys apart from the main row: code 83 is Key_1 with the keypad
        // flag, code 18 is plain Key_1. nativeText() merges this flag into the combination it
        // prints.
        for (const auto& [code, key] : keypad)
            table.insert(code, QKeyCombination(Qt::KeypadModifier, key));
        return table;
    }();
    const auto it = keys.constFind(keyCode);
    // Callers need to handle this case; nativeText() does so by falling back to keyName().
    if (it == keys.constEnd())
        return std::nullopt;
    return *it;
}

bool HotkeySpec::isMailSendShortcut() const
{
    // 36 is Return and 76 the keypad's Enter, as in the tables of qtKey().
    if (keyCode != 36 && keyCode != 76)
        return false;
    const quint32 held = carbonModifiers & modifierBits;
    // Equality rather than a bit test: exactly one of command and control may be held. Both
    // together, or either with Shift or Option, give false.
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
    // The signed 64-bit type holds the full unsigned range, so a value above 2147483647 does not
    // turn negative as it would through int.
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
    // A missing key gives an undefined value, which is refused like text or a fraction. Other keys
    // in the object are ignored.
    const auto key = jsonUInt32(object.value(QLatin1String("keyCode")));
    const auto modifiers = jsonUInt32(object.value(QLatin1String("carbonModifiers")));
    if (!key || !modifiers)
        return std::nullopt;
    return HotkeySpec{*key, *modifiers};
}

size_t qHash(const HotkeySpec& spec, size_t seed) noexcept
{
    // Both fields take part, so one key with different modifiers normally hashes differently; the
    // QSet of reserved keys relies on this function.
    return qHashMulti(seed, spec.keyCode, spec.carbonModifiers);
}
