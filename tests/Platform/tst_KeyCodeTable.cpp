// The stored key codes and modifier masks at the X11 boundary.
#include "Hotkey/HotkeySpec.h"
#include "Platform/KeyCodeTable.h"

#include <QTest>

using namespace Platform;

// Checks KeyCodeTable in both directions between stored virtual key codes and X key codes, then
// the fallback from Qt keys and the modifier mapping. Each _data slot fills the rows for the test
// slot of the same name.
class TestKeyCodeTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void physicalKeys_data()
    {
        // X key codes as a US keyboard on an evdev server (Xvfb, Xorg, XWayland) has them.
        QTest::addColumn<quint32>("virtualKey");
        QTest::addColumn<quint32>("xKey");
        // Virtual code 0 is a real key, so a missing mapping has to be an empty optional and can't
        // be signalled by zero.
        QTest::newRow("A") << 0u << 38u;
        QTest::newRow("T") << 17u << 28u;
        QTest::newRow("Q") << 12u << 24u;
        QTest::newRow("5 (not in order)") << 23u << 14u;
        // Return has the same number on both sides, so this row alone would not notice swapped
        // directions; Escape, 53 against 9, would.
        QTest::newRow("Return") << 36u << 36u;
        QTest::newRow("Space") << 49u << 65u;
        QTest::newRow("grave") << 50u << 49u;
        QTest::newRow("Escape") << 53u << 9u;
        QTest::newRow("ISO key beside Shift") << 10u << 94u;
        QTest::newRow("keypad Enter") << 76u << 104u;
        QTest::newRow("keypad 7") << 89u << 79u;
        QTest::newRow("F1") << 122u << 67u;
        QTest::newRow("F12") << 111u << 96u;
        QTest::newRow("Help on Insert") << 114u << 118u;
        QTest::newRow("forward delete") << 117u << 119u;
        QTest::newRow("left arrow") << 123u << 113u;
        QTest::newRow("up arrow") << 126u << 111u;
    }

    void physicalKeys()
    {
        QFETCH(quint32, virtualKey);
        QFETCH(quint32, xKey);
        // Comparing whole optionals makes a missing mapping fail the row instead of being
        // dereferenced.
        QCOMPARE(KeyCodeTable::xKeyCode(virtualKey), std::optional<quint32>(xKey));
        QCOMPARE(KeyCodeTable::virtualKeyCode(xKey), std::optional<quint32>(virtualKey));
    }

    void everyKeyMapsBackToItself()
    {
        // Counted because the loop skips unmapped codes: with an empty table it would otherwise
        // pass without checking anything.
        int mapped = 0;
        for (quint32 code = 0; code < 256; ++code) {
            const auto x = KeyCodeTable::xKeyCode(code);
            if (!x)
                continue;
            ++mapped;
            // The round trip also proves that no two virtual codes share an X key: only one of
            // them could come back. An empty optional never equals a code, so a one-way entry
            // fails too.
            QVERIFY2(KeyCodeTable::virtualKeyCode(*x) == code, qPrintable(QString::number(code)));
        }
        QVERIFY(mapped > 100);
        // Modifier keys and codes past the keyboard have no key of their own.
        for (quint32 code : {54u, 55u, 56u, 57u, 58u, 59u, 60u, 61u, 62u, 63u, 128u, 4000u})
            QVERIFY2(!KeyCodeTable::xKeyCode(code), qPrintable(QString::number(code)));
        QVERIFY(!KeyCodeTable::virtualKeyCode(37)); // Control_L
    }

    void qtKeysWithoutNativeCodes_data()
    {
        QTest::addColumn<int>("qtKey");
        // The marker can't be 0, which is the code of the A key.
        QTest::addColumn<int>("virtualKey"); // -1: none
        QTest::newRow("T") << int(Qt::Key_T) << 17;
        QTest::newRow("V") << int(Qt::Key_V) << 9;
        QTest::newRow("M") << int(Qt::Key_M) << 46;
        // A shifted character resolves to the physical key that carries it on a US layout, so the
        // exclamation mark gives the code of the 1 key.
        QTest::newRow("shifted 1") << int(Qt::Key_Exclam) << 18;
        QTest::newRow("shifted slash") << int(Qt::Key_Question) << 44;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 53;
        // Qt reports Shift+Tab as Key_Backtab, which has to lead back to the Tab key.
        QTest::newRow("Backtab") << int(Qt::Key_Backtab) << 48;
        QTest::newRow("F5") << int(Qt::Key_F5) << 96;
        QTest::newRow("Control") << int(Qt::Key_Control) << -1;
        QTest::newRow("non-Latin letter") << int(Qt::Key_Adiaeresis) << -1;
    }

    void qtKeysWithoutNativeCodes()
    {
        QFETCH(int, qtKey);
        QFETCH(int, virtualKey);
        const auto code = KeyCodeTable::virtualKeyCodeFromQtKey(qtKey);
        QCOMPARE(code ? int(*code) : -1, virtualKey);
    }

    void modifierPolicy_data()
    {
        using Keys = KeyCodeTable::ModifierKeys;
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<Keys>("keys");
        // The braces fill the fields by position, in the order Ctrl, Alt, Super, Shift, as these
        // four rows show. Reordering the struct would change their meaning while still compiling.
        QTest::newRow("command is Ctrl") << HotkeySpec::commandMask << Keys{true, false, false, false};
        QTest::newRow("option is Alt") << HotkeySpec::optionMask << Keys{false, true, false, false};
        QTest::newRow("control is Super") << HotkeySpec::controlMask << Keys{false, false, true, false};
        QTest::newRow("shift is Shift") << HotkeySpec::shiftMask << Keys{false, false, false, true};
        // 0x1B00 is the four bits 0x100, 0x200, 0x800 and 0x1000, which together must set all four
        // fields; 0x80 and 0x10000 must change nothing.
        QTest::newRow("all four, other bits ignored") << quint32(0x1B00 | 0x80 | 0x10000) << Keys{true, true, true, true};
    }

    void modifierPolicy()
    {
        QFETCH(quint32, mask);
        // QFETCH needs the type the column was declared with; Keys in the data slot is an alias of
        // this same type.
        QFETCH(KeyCodeTable::ModifierKeys, keys);
        QCOMPARE(KeyCodeTable::modifierKeys(mask), keys);
    }
};

QTEST_GUILESS_MAIN(TestKeyCodeTable)
#include "tst_KeyCodeTable.moc"
