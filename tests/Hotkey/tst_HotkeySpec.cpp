/*
 * Checks a value type that holds a hotkey as a key code and a modifier mask: its text and JSON
 * forms, its two display strings, its lists of special shortcuts and its making from key event
 * flags. Most checks are tables: a slot ending in _data fills the rows, and Qt Test runs the slot
 * of the same name once for each row. QFETCH finds a column by name and type, so both slots of a
 * pair must change together. In the masks, 0x100 is command, 0x200 shift, 0x800 option and 0x1000
 * control. The slots share no state and can run alone or in any order.
 */
#include "Hotkey/HotkeySpec.h"
#include "Platform/KeyCodeTable.h"

#include <QJsonDocument>
#include <QTest>

// Makes the type known to Qt's meta-type system, so that table columns can carry it. It has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(HotkeySpec)

namespace {
// Key code first, mask second. Both are quint32, so swapped arguments would still compile.
HotkeySpec spec(quint32 keyCode, quint32 mask)
{
    return HotkeySpec{keyCode, mask};
}
} // namespace

class TestHotkeySpec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The text form is two decimal numbers split by a bar. Rows that must fail carry a default
    // HotkeySpec only to fill the column; decode() does not compare it.
    void decode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<HotkeySpec>("expected");
        QTest::newRow("plain") << QStringLiteral("17|768") << true << spec(17, 768);
        // Empty pieces are dropped before counting: "|17|768|" splits into four pieces, of which
        // only 17 and 768 are filled.
        QTest::newRow("outer separators skipped") << QStringLiteral("|17|768|") << true << spec(17, 768);
        QTest::newRow("doubled separator") << QStringLiteral("17||768") << true << spec(17, 768);
        // 4294967295 is the largest quint32. Together with the "overflow" row, one higher, it
        // fixes the exact limit for both numbers.
        QTest::newRow("largest values")
            << QStringLiteral("4294967295|4294967295") << true << spec(4294967295u, 4294967295u);
        // A leading zero does not switch to octal: "017" is 17, not 15.
        QTest::newRow("leading zeros") << QStringLiteral("017|0") << true << spec(17, 0);
        QTest::newRow("three pieces") << QStringLiteral("17|768|5") << false << HotkeySpec{};
        QTest::newRow("one piece") << QStringLiteral("17") << false << HotkeySpec{};
        QTest::newRow("empty") << QString() << false << HotkeySpec{};
        QTest::newRow("only separators") << QStringLiteral("||") << false << HotkeySpec{};
        QTest::newRow("letters") << QStringLiteral("a|768") << false << HotkeySpec{};
        QTest::newRow("hex") << QStringLiteral("0x11|768") << false << HotkeySpec{};
        QTest::newRow("negative") << QStringLiteral("17|-1") << false << HotkeySpec{};
        QTest::newRow("plus sign") << QStringLiteral("+17|768") << false << HotkeySpec{};
        QTest::newRow("overflow") << QStringLiteral("17|4294967296") << false << HotkeySpec{};
        // Too large even for 64 bits, so a parser that reads a wider number and then checks the
        // range must also notice that the wider read failed.
        QTest::newRow("far overflow") << QStringLiteral("99999999999999999999999|1") << false << HotkeySpec{};
        // Blanks are not trimmed, neither inside the text nor at its end.
        QTest::newRow("blank inside") << QStringLiteral("17| 768") << false << HotkeySpec{};
        QTest::newRow("trailing blank") << QStringLiteral("17|768 ") << false << HotkeySpec{};
        // Unicode counts these characters as digits, so a general digit test would let them
        // through. Only 0 to 9 from ASCII may pass.
        QTest::newRow("fullwidth digits") << QStringLiteral("１７|768") << false << HotkeySpec{};
    }
    void decode()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(HotkeySpec, expected);
        const auto decoded = HotkeySpec::decode(text);
        // A failed QCOMPARE leaves the slot, so the dereference below is reached only when a value
        // is there.
        QCOMPARE(decoded.has_value(), valid);
        if (valid) {
            QCOMPARE(*decoded, expected);
            // Encoding and decoding again must give an equal spec. The texts themselves may
            // differ: "|17|768|" comes back as "17|768", and "017|0" as "17|0".
            QCOMPARE(HotkeySpec::decode(decoded->encode()), decoded);
        }
    }

    void encode()
    {
        QCOMPARE(spec(49, 2048).encode(), QStringLiteral("49|2048"));
        QCOMPARE(spec(0, 0).encode(), QStringLiteral("0|0"));
        QCOMPARE(spec(4294967295u, 256).encode(), QStringLiteral("4294967295|256"));
    }

    void displayString_data()
    {
        QTest::addColumn<HotkeySpec>("spec");
        QTest::addColumn<QString>("display");
        // 0xA00 is 0x800 + 0x200, option and shift.
        QTest::newRow("option shift return") << spec(36, 0xA00) << QStringLiteral("⌥⇧↩");
        QTest::newRow("option shift C") << spec(8, 0xA00) << QStringLiteral("⌥⇧C");
        QTest::newRow("command 0") << spec(29, 0x100) << QStringLiteral("⌘0");
        // 0x1B00 is 0x1000 + 0x800 + 0x200 + 0x100. The symbols come out as control, option,
        // shift, command, whatever the values of their bits.
        QTest::newRow("all four, fixed order") << spec(49, 0x1B00) << QStringLiteral("⌃⌥⇧⌘Space");
        QTest::newRow("control option shift space") << spec(49, 0x1A00) << QStringLiteral("⌃⌥⇧Space");
        QTest::newRow("command A") << spec(0, 0x100) << QStringLiteral("⌘A");
        // A code with no name falls back to "key" and its decimal number, so the text is never
        // just the modifiers.
        QTest::newRow("unnamed key") << spec(10, 0x100) << QStringLiteral("⌘key10");
        QTest::newRow("keypad enter") << spec(76, 0x1000) << QStringLiteral("⌃key76");
        // 0x400 and 0x1 are none of the four modifiers, so the mask 0x501 reads the same as 0x100.
        QTest::newRow("other mask bits add nothing") << spec(12, 0x400 | 0x100 | 0x1) << QStringLiteral("⌘Q");
        QTest::newRow("no modifier") << spec(53, 0) << QStringLiteral("⎋");
        QTest::newRow("swapped digits 5 and 6") << spec(22, 0x100) << QStringLiteral("⌘6");
        QTest::newRow("backslash") << spec(42, 0x800) << QStringLiteral("⌥\\");
        QTest::newRow("backtick") << spec(50, 0x200) << QStringLiteral("⇧`");
        QTest::newRow("F3") << spec(99, 0) << QStringLiteral("F3");
        QTest::newRow("F12") << spec(111, 0x100) << QStringLiteral("⌘F12");
        QTest::newRow("forward delete") << spec(117, 0) << QStringLiteral("⌦");
        QTest::newRow("arrows") << spec(126, 0x800) << QStringLiteral("⌥↑");
    }
    void displayString()
    {
        QFETCH(HotkeySpec, spec);
        QFETCH(QString, display);
        QCOMPARE(spec.displayString(), display);
    }

    // What people read: the desktop's own key names, as menus write shortcuts.
    void nativeText_data()
    {
        QTest::addColumn<HotkeySpec>("spec");
        QTest::addColumn<QString>("text");
        // 0x300 is command and shift, and command is written as Ctrl here. Control (0x1000)
        // becomes Meta and comes first, so the order differs from displayString(): Meta, Ctrl,
        // Alt, Shift.
        QTest::newRow("ctrl shift V") << spec(9, 0x300) << QStringLiteral("Ctrl+Shift+V");
        QTest::newRow("alt T") << spec(17, 0x800) << QStringLiteral("Alt+T");
        QTest::newRow("alt shift return") << spec(36, 0xA00) << QStringLiteral("Alt+Shift+Return");
        QTest::newRow("all four") << spec(49, 0x1B00) << QStringLiteral("Meta+Ctrl+Alt+Shift+Space");
        QTest::newRow("ctrl alt 0") << spec(29, 0x900) << QStringLiteral("Ctrl+Alt+0");
        QTest::newRow("swapped digits 5 and 6") << spec(22, 0x100) << QStringLiteral("Ctrl+6");
        QTest::newRow("punctuation") << spec(43, 0x100) << QStringLiteral("Ctrl+,");
        QTest::newRow("backtick") << spec(50, 0x800) << QStringLiteral("Alt+`");
        QTest::newRow("F3") << spec(99, 0x200) << QStringLiteral("Shift+F3");
        QTest::newRow("forward delete") << spec(117, 0x100) << QStringLiteral("Ctrl+Del");
        QTest::newRow("backspace") << spec(51, 0x800) << QStringLiteral("Alt+Backspace");
        QTest::newRow("arrow") << spec(126, 0x800) << QStringLiteral("Alt+Up");
        // Keypad keys get "Num+" before their name, which tells this 5 from the one in the digit
        // row.
        QTest::newRow("keypad digit") << spec(87, 0x100) << QStringLiteral("Ctrl+Num+5");
        QTest::newRow("keypad enter") << spec(76, 0x1000) << QStringLiteral("Meta+Num+Enter");
        QTest::newRow("other mask bits add nothing") << spec(12, 0x400 | 0x100 | 0x1) << QStringLiteral("Ctrl+Q");
        QTest::newRow("a key without a name") << spec(10, 0x900) << QStringLiteral("Ctrl+Alt+key10");
    }
    void nativeText()
    {
        QFETCH(HotkeySpec, spec);
        QFETCH(QString, text);
        QCOMPARE(spec.nativeText(), text);
    }

    // The key a code is shown as is the key that records as that code again.
    void shownKeysRecordAsTheSameCode()
    {
        for (quint32 code = 0; code < 128; ++code) {
            const auto key = HotkeySpec::qtKey(code);
            // Codes without a Qt key have nothing to look up. Keypad keys are left out because
            // only key() is passed on below: without the keypad modifier, keypad 5 and the
            // ordinary 5 are the same Qt key and cannot lead back to two codes.
            if (!key || key->keyboardModifiers() == Qt::KeypadModifier)
                continue;
            QCOMPARE(Platform::KeyCodeTable::virtualKeyCodeFromQtKey(key->key()), std::optional<quint32>(code));
        }
    }

    // Return and keypad enter count with exactly one of command or control. Adding shift, or
    // holding both, makes it another shortcut, while bits outside the four modifiers are ignored
    // (0x500 counts as 0x100).
    void mailSendShortcuts_data()
    {
        QTest::addColumn<HotkeySpec>("spec");
        QTest::addColumn<bool>("mailSend");
        QTest::newRow("command return") << spec(36, 0x100) << true;
        QTest::newRow("control return") << spec(36, 0x1000) << true;
        QTest::newRow("command keypad enter") << spec(76, 0x100) << true;
        QTest::newRow("control keypad enter") << spec(76, 0x1000) << true;
        QTest::newRow("command return with a foreign bit") << spec(36, 0x100 | 0x400) << true;
        QTest::newRow("command shift return") << spec(36, 0x300) << false;
        QTest::newRow("command control return") << spec(36, 0x1100) << false;
        QTest::newRow("option return") << spec(36, 0x800) << false;
        QTest::newRow("bare return") << spec(36, 0) << false;
        QTest::newRow("command space") << spec(49, 0x100) << false;
    }
    void mailSendShortcuts()
    {
        QFETCH(HotkeySpec, spec);
        QFETCH(bool, mailSend);
        QCOMPARE(spec.isMailSendShortcut(), mailSend);
    }

    void workbenchReservedKeys()
    {
        QStringList shown;
        for (const HotkeySpec& key : HotkeySpec::workbenchReservedKeys())
            shown << key.displayString();
        // Both lists are sorted, so the order of the reserved keys is free, but a missing, extra
        // or repeated key still fails the comparison.
        shown.sort();
        QStringList expected;
        for (const char* key :
             {"1", "2", "3", "4", "5", "6", "Q", "H", ",", "W", "M", "C", "V", "A", "X", "Z"})
            expected << QStringLiteral("⌘") + QString::fromLatin1(key);
        expected.sort();
        QCOMPARE(shown, expected);
        // Code 12 is Q. With command alone it is reserved, but with shift added (0x300) it is not:
        // the whole mask has to match.
        QVERIFY(!HotkeySpec::workbenchReservedKeys().contains(spec(12, 0x300)));
        QVERIFY(!HotkeySpec::workbenchReservedKeys().contains(spec(11, 0x100)));
    }

    void fromKeyEvent_data()
    {
        QTest::addColumn<int>("flags");
        // Zero can stand for "no spec" because a key without any of the four modifiers makes none,
        // as the last rows show.
        QTest::addColumn<int>("mask"); // 0: no spec
        QTest::newRow("shift only") << int(Qt::ShiftModifier) << 0x200;
        QTest::newRow("ctrl is command") << int(Qt::ControlModifier) << 0x100;
        QTest::newRow("alt is option") << int(Qt::AltModifier) << 0x800;
        QTest::newRow("super is control") << int(Qt::MetaModifier) << 0x1000;
        // The keypad flag is dropped from the mask: 0x100 + 0x800 = 0x900. On its own it does not
        // count as a modifier.
        QTest::newRow("ctrl alt keypad")
            << int(Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier) << 0x900;
        QTest::newRow("keypad only") << int(Qt::KeypadModifier) << 0;
        QTest::newRow("group switch only") << int(Qt::GroupSwitchModifier) << 0;
        QTest::newRow("nothing") << 0 << 0;
    }
    void fromKeyEvent()
    {
        QFETCH(int, flags);
        QFETCH(int, mask);
        const auto made = HotkeySpec::fromKeyEvent(17, Qt::KeyboardModifiers(flags));
        if (mask == 0) {
            QVERIFY(!made);
        } else {
            QVERIFY(made);
            QCOMPARE(*made, spec(17, quint32(mask)));
        }
    }

    void json()
    {
        // The largest quint32 does not fit a signed int, so this fails if the number is read back
        // through one. A JSON double holds it exactly.
        const HotkeySpec original = spec(4294967295u, 0x1A00);
        const QByteArray text = QJsonDocument(original.toJson()).toJson(QJsonDocument::Compact);
        QCOMPARE(HotkeySpec::fromJson(QJsonDocument::fromJson(text).object()), std::optional(original));

        // Text that does not parse gives an empty object, which is refused as well. Keep the JSON
        // below well formed, or a refusal proves nothing about the value in it.
        const auto read = [](const char* json) {
            return HotkeySpec::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
        };
        // Unknown members are ignored. The refusals below cover a missing member, a negative
        // number, 2^32, a fraction and a number written as a string, which is not converted.
        QCOMPARE(read("{\"keyCode\":49,\"carbonModifiers\":2048,\"extra\":true}"),
                 std::optional(spec(49, 2048)));
        QVERIFY(!read("{\"keyCode\":49}"));
        QVERIFY(!read("{\"keyCode\":-1,\"carbonModifiers\":2048}"));
        QVERIFY(!read("{\"keyCode\":4294967296,\"carbonModifiers\":2048}"));
        QVERIFY(!read("{\"keyCode\":1.5,\"carbonModifiers\":2048}"));
        QVERIFY(!read("{\"keyCode\":\"49\",\"carbonModifiers\":2048}"));
    }
};

QTEST_GUILESS_MAIN(TestHotkeySpec)
#include "tst_HotkeySpec.moc"
