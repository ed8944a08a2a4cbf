/*
 * Translates between stored virtual key codes, X key codes, Qt keys and US characters. One list of
 * pairs feeds two hash tables, one for each direction, which are built on first use and only read
 * afterwards. A key event is looked up by its physical code first and by its Qt key when that
 * gives nothing. The Qt key table and the character table repeat the same numbering by hand, so a
 * change to one has to be carried into the others.
 */
#include "Platform/KeyCodeTable.h"


#include <QHash>

#include <iterator>

namespace Platform::KeyCodeTable {

namespace {

// Neither column of the list may hold a duplicate: each serves as the key of one hash, where a
// second insert silently replaces the first, and the two directions would no longer be inverses.
struct Entry {
    quint32 virtualKeyCode;
    quint32 evdevCode; // linux/input-event-codes.h; the X key code is this plus 8
};

// Physical positions: the ANSI keys, the ISO extra key, the JIS keys, the keypad, function and
// navigation keys. The key left of "1" is 50 here (the ANSI grave key); the ISO key beside the
// left Shift is 10. Help (114) sits where PC keyboards have Insert, keypad Clear (71) on Num Lock.
constexpr Entry entries[] = {
    {0, 30},   {1, 31},   {2, 32},   {3, 33},   {4, 35},   {5, 34},   {6, 44},   {7, 45},
    {8, 46},   {9, 47},   {10, 86},  {11, 48},  {12, 16},  {13, 17},  {14, 18},  {15, 19},
    {16, 21},  {17, 20},  {18, 2},   {19, 3},   {20, 4},   {21, 5},   {22, 7},   {23, 6},
    {24, 13},  {25, 10},  {26, 8},   {27, 12},  {28, 9},   {29, 11},  {30, 27},  {31, 24},
    {32, 22},  {33, 26},  {34, 23},  {35, 25},  {36, 28},  {37, 38},  {38, 36},  {39, 40},
    {40, 37},  {41, 39},  {42, 43},  {43, 51},  {44, 53},  {45, 49},  {46, 50},  {47, 52},
    {48, 15},  {49, 57},  {50, 41},  {51, 14},  {53, 1},
    {64, 187}, {65, 83},  {67, 55},  {69, 78},  {71, 69},  {72, 115}, {73, 114}, {74, 113},
    {75, 98},  {76, 96},  {78, 74},  {79, 188}, {80, 189}, {81, 117}, {82, 82},  {83, 79},
    {84, 80},  {85, 81},  {86, 75},  {87, 76},  {88, 77},  {89, 71},  {91, 72},  {92, 73},
    {93, 124}, {94, 89},  {95, 95},  {96, 63},  {97, 64},  {98, 65},  {99, 61},  {100, 66},
    {101, 67}, {102, 94}, {103, 87}, {104, 92}, {105, 183}, {106, 186}, {107, 184}, {109, 68},
    {111, 88}, {113, 185}, {114, 110}, {115, 102}, {116, 104}, {117, 111}, {118, 62}, {119, 107},
    {120, 60}, {121, 109}, {122, 59}, {123, 105}, {124, 106}, {125, 108}, {126, 103},
};

// Added while the hashes are built, so the rows keep plain evdev numbers: A is {0, 30} and gets X
// key code 38.
constexpr quint32 xOffset = 8;

// Virtual key code to X key code. The static is initialised once, even if several threads make the
// first call, and every call returns the same table, so iterators from separate calls can be
// compared.
const QHash<quint32, quint32>& toX()
{
    static const QHash<quint32, quint32> table = [] {
        QHash<quint32, quint32> t;
        for (const Entry& e : entries)
            t.insert(e.virtualKeyCode, e.evdevCode + xOffset);
        return t;
    }();
    return table;
}

// The same rows with key and value swapped: X key code 38 leads back to 0.
const QHash<quint32, quint32>& fromX()
{
    static const QHash<quint32, quint32> table = [] {
        QHash<quint32, quint32> t;
        for (const Entry& e : entries)
            t.insert(e.evdevCode + xOffset, e.virtualKeyCode);
        return t;
    }();
    return table;
}

} // namespace

std::optional<quint32> xKeyCode(quint32 virtualKeyCode)
{
    const auto it = toX().constFind(virtualKeyCode);
    if (it == toX().constEnd())
        return std::nullopt;
    return *it;
}

std::optional<quint32> virtualKeyCode(quint32 xKeyCode)
{
    const auto it = fromX().constFind(xKeyCode);
    // A miss must stay distinct from a found 0, because 0 is a real key (A); a plain default value
    // would turn unknown keys into A.
    if (it == fromX().constEnd())
        return std::nullopt;
    return *it;
}

std::optional<quint32> virtualKeyCodeOfKeyEvent(quint32 nativeScanCode, int qtKey)
{
    // Zero stands for an event without a native code. A code the table lacks falls through to the
    // Qt key as well. On a French layout the key typing A has X key code 24, which gives 12 (the
    // US Q position), while the Qt key alone would give 0.
    if (nativeScanCode != 0) {
        if (auto code = virtualKeyCode(nativeScanCode))
            return code;
    }
    return virtualKeyCodeFromQtKey(qtKey);
}

// Goes by what the key means, not where it sits, so both symbols of a key share a code: Key_1 and
// Key_Exclam give 18. Only the Qt key is passed, without the keypad modifier, so a keypad 1 also
// gives 18 here, not its physical code 83.
std::optional<quint32> virtualKeyCodeFromQtKey(int qtKey)
{
    static const QHash<int, quint32> table = [] {
        QHash<int, quint32> t;
        const char* letters = "ASDFHGZXCV";
        // Qt's letter keys have the value of the capital ASCII letter, and these ten letters stand
        // in the order of codes 0 to 9, so the index is the code: H is at index 4. The string's
        // terminating zero ends the loop.
        for (quint32 i = 0; letters[i]; ++i)
            t.insert(letters[i], i);
        const struct {
            int key;
            quint32 code;
        } keys[] = {
            {Qt::Key_B, 11}, {Qt::Key_Q, 12}, {Qt::Key_W, 13}, {Qt::Key_E, 14}, {Qt::Key_R, 15},
            {Qt::Key_Y, 16}, {Qt::Key_T, 17}, {Qt::Key_O, 31}, {Qt::Key_U, 32}, {Qt::Key_I, 34},
            {Qt::Key_P, 35}, {Qt::Key_L, 37}, {Qt::Key_J, 38}, {Qt::Key_K, 40}, {Qt::Key_N, 45},
            {Qt::Key_M, 46},
            // Digits and punctuation, unshifted and shifted on the US layout.
            {Qt::Key_1, 18}, {Qt::Key_Exclam, 18}, {Qt::Key_2, 19}, {Qt::Key_At, 19},
            {Qt::Key_3, 20}, {Qt::Key_NumberSign, 20}, {Qt::Key_4, 21}, {Qt::Key_Dollar, 21},
            {Qt::Key_6, 22}, {Qt::Key_AsciiCircum, 22}, {Qt::Key_5, 23}, {Qt::Key_Percent, 23},
            {Qt::Key_Equal, 24}, {Qt::Key_Plus, 24}, {Qt::Key_9, 25}, {Qt::Key_ParenLeft, 25},
            {Qt::Key_7, 26}, {Qt::Key_Ampersand, 26}, {Qt::Key_Minus, 27}, {Qt::Key_Underscore, 27},
            {Qt::Key_8, 28}, {Qt::Key_Asterisk, 28}, {Qt::Key_0, 29}, {Qt::Key_ParenRight, 29},
            {Qt::Key_BracketRight, 30}, {Qt::Key_BraceRight, 30}, {Qt::Key_BracketLeft, 33},
            {Qt::Key_BraceLeft, 33}, {Qt::Key_Apostrophe, 39}, {Qt::Key_QuoteDbl, 39},
            {Qt::Key_Semicolon, 41}, {Qt::Key_Colon, 41}, {Qt::Key_Backslash, 42}, {Qt::Key_Bar, 42},
            {Qt::Key_Comma, 43}, {Qt::Key_Less, 43}, {Qt::Key_Slash, 44}, {Qt::Key_Question, 44},
            {Qt::Key_Period, 47}, {Qt::Key_Greater, 47}, {Qt::Key_QuoteLeft, 50}, {Qt::Key_AsciiTilde, 50},
            // Editing and navigation.
            {Qt::Key_Return, 36}, {Qt::Key_Enter, 76}, {Qt::Key_Tab, 48}, {Qt::Key_Backtab, 48},
            {Qt::Key_Space, 49}, {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53}, {Qt::Key_Help, 114},
            {Qt::Key_Insert, 114}, {Qt::Key_Home, 115}, {Qt::Key_PageUp, 116}, {Qt::Key_Delete, 117},
            {Qt::Key_End, 119}, {Qt::Key_PageDown, 121}, {Qt::Key_Left, 123}, {Qt::Key_Right, 124},
            {Qt::Key_Down, 125}, {Qt::Key_Up, 126},
            // Function keys.
            {Qt::Key_F1, 122}, {Qt::Key_F2, 120}, {Qt::Key_F3, 99}, {Qt::Key_F4, 118}, {Qt::Key_F5, 96},
            {Qt::Key_F6, 97}, {Qt::Key_F7, 98}, {Qt::Key_F8, 100}, {Qt::Key_F9, 101}, {Qt::Key_F10, 109},
            {Qt::Key_F11, 103}, {Qt::Key_F12, 111}, {Qt::Key_F13, 105}, {Qt::Key_F14, 107},
            {Qt::Key_F15, 113}, {Qt::Key_F16, 106}, {Qt::Key_F17, 64}, {Qt::Key_F18, 79}, {Qt::Key_F19, 80},
        };
        for (const auto& k : keys)
            t.insert(k.key, k.code);
        return t;
    }();
    const auto it = table.constFind(qtKey);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

// Each flag is set when its bit is non-zero, independently of the others: 0x1200 (control and
// shift) gives super and shift, with ctrl and alt left false.
ModifierKeys modifierKeys(quint32 carbonModifiers)
{
    ModifierKeys keys;
    keys.ctrl = carbonModifiers & commandMask;
    keys.alt = carbonModifiers & optionMask;
    keys.super = carbonModifiers & controlMask;
    keys.shift = carbonModifiers & shiftMask;
    return keys;
}

std::optional<QChar> usCharacter(quint32 virtualKeyCode)
{
    // The stored numbering follows the physical rows of the original keyboard, not the alphabet.
    static constexpr char characters[] = {
        'A', 'S', 'D', 'F', 'H', 'G', 'Z', 'X', 'C', 'V', 0, 'B', 'Q', 'W', 'E', 'R',    // 0-15
        'Y', 'T', '1', '2', '3', '4', '6', '5', '=', '9', '7', '-', '8', '0', ']', 'O',  // 16-31
        'U', '[', 'I', 'P', 0,   'L', 'J', '\'', 'K', ';', '\\', ',', '/', 'N', 'M', '.', // 32-47
    };
    // The size check comes first because codes above 47 lie outside the array. A 0 entry marks a
    // code without a character here: 10 (the ISO key) and 36 (Return).
    if (virtualKeyCode < std::size(characters) && characters[virtualKeyCode])
        return QChar::fromLatin1(characters[virtualKeyCode]);
    // The grave key is handled apart since 48 (Tab) and 49 (Space) lie between it and the end of
    // the array, and neither is to give a character.
    if (virtualKeyCode == 50)
        return QChar::fromLatin1('`');
    return std::nullopt;
}

} // namespace Platform::KeyCodeTable
