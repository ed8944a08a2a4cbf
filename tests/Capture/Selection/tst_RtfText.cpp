// The RTF reader behind documents and a word-processor copy's exact text: what it keeps of real
// documents, and that hostile data gives text or nothing, never a crash or a runaway.
#include "Capture/Selection/RtfText.h"

#include <QTest>

class TestRtfText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        // The font, colour, generator and info groups hold words that are not part of the text and
        // must vanish with their groups. The space that ends a control word is part of that word,
        // so "First" has no space in front.
        QTest::newRow("a word processor's selection")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Calibri;}}"
                          "{\\colortbl;\\red0\\green0\\blue0;}{\\*\\generator Writer;}{\\info{\\title Report}}"
                          "\\pard\\plain\\f0 First\\par Second\\line third\\tab end\\par}")
            << QStringLiteral("First\nSecond\nthird\tend\n");
        QTest::newRow("unicode with fallbacks")
            << QByteArray("{\\rtf1\\uc1 caf\\u233\\'e9 \\uc2\\u-3913?? \\u20320\\'c4\\'e3}")
            << QStringLiteral("café \uF0B7 你");
        // The two values are 0xD83D and 0xDE00 after adding 65536, and they must be joined into
        // one character.
        QTest::newRow("a surrogate pair") << QByteArray("{\\rtf1\\uc0\\u-10179\\u-8704}") << QStringLiteral("😀");
        QTest::newRow("code page bytes") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 na\\'efve \\'93q\\'94}")
                                         << QStringLiteral("naïve “q”");
        // Two escapes make one character here, so the bytes have to be gathered before decoding.
        // Decoding each escape alone would give wrong text.
        QTest::newRow("a double-byte code page") << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'c4\\'e3\\'ba\\'c3}")
                                                 << QStringLiteral("你好");
        QTest::newRow("the Mac character set") << QByteArray("{\\rtf1\\mac caf\\'8e}") << QStringLiteral("café");
        QTest::newRow("an unknown code page is read as the default")
            << QByteArray("{\\rtf1\\ansicpg99999 na\\'efve}") << QStringLiteral("naïve");
        // "\~" becomes a no-break space, while the optional hyphen "\-" leaves nothing behind.
        QTest::newRow("escaped symbols") << QByteArray("{\\rtf1 a\\{b\\}c\\\\d\\~e\\-f}") << QStringLiteral("a{b}c\\d\u00A0ef");
        QTest::newRow("field result kept, instruction skipped")
            << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} here}")
            << QStringLiteral("see link here");
        QTest::newRow("headers, footers and footnotes are not body text")
            << QByteArray("{\\rtf1{\\header Page head\\par}{\\footerr Foot\\par}Body{\\footnote note}\\par}")
            << QStringLiteral("Body\n");
        // The four bytes after "\bin4 " are data, although they look like closing braces. The
        // fifth brace closes the picture group, and b is body text again.
        QTest::newRow("binary data skipped") << QByteArray("{\\rtf1 a{\\pict\\bin4 }}}}}b}") << QStringLiteral("ab");
        QTest::newRow("raw line breaks are not text") << QByteArray("{\\rtf1 one\r\ntwo}") << QStringLiteral("onetwo");
        QTest::newRow("white space before the document") << QByteArray("\r\n {\\rtf1 x}") << QStringLiteral("x");
        // A minus sign belongs to a control word only when a digit follows, so the word here is
        // just \b.
        QTest::newRow("a hyphen that starts no number is text") << QByteArray("{\\rtf1\\b- x}") << QStringLiteral("- x");
    }

    void reads()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(RtfText::plainText(rtf).value_or(QStringLiteral("<none>")), expected);
    }

    // Documents make each cell a block; the clipboard keeps a row on one line as a plain-text copy does.
    void tableCells()
    {
        // With the default, a cell and a row each end in a line break, so a row's last cell is
        // followed by two. With CellEnd::tab the cells end in tabs and only the row ends the line.
        const QByteArray table("{\\rtf1\\trowd\\intbl A\\cell B\\cell\\row\\intbl C\\cell D\\cell\\row}");
        QCOMPARE(RtfText::plainText(table).value_or(QString()), QStringLiteral("A\nB\n\nC\nD\n\n"));
        QCOMPARE(RtfText::plainText(table, RtfText::CellEnd::tab).value_or(QString()),
                 QStringLiteral("A\tB\t\nC\tD\t\n"));
    }

    void malformedDataGivesTextOrNothing_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        // Nesting this deep would exhaust the stack of a reader that called itself for each brace.
        // The text in the innermost group must still come out, with or without the closing braces.
        const QByteArray deep = QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}";
        const QByteArray unclosed = QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "y";
        QTest::newRow("nesting 100,000 deep") << deep << QStringLiteral("x");
        QTest::newRow("100,000 groups never closed") << unclosed << QStringLiteral("y");
        // The second closing brace ends the document, so the surplus braces and the b are ignored.
        QTest::newRow("text after the document's end is not read") << QByteArray("{\\rtf1 {a}}}}b}") << QStringLiteral("a");
        QTest::newRow("huge unicode values") << QByteArray("{\\rtf1 a\\u99999999999999999999 b\\u-99999 c\\uc99999999999 d}")
                                             << QStringLiteral("ad");
        QTest::newRow("a cut hex escape") << QByteArray("{\\rtf1 a\\'e") << QStringLiteral("a");
        // Only the escape itself is dropped. The two characters that are not hex digits stay as
        // text.
        QTest::newRow("a bad hex escape") << QByteArray("{\\rtf1 a\\'zz}") << QStringLiteral("azz");
        QTest::newRow("a cut control word") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
        // The length is cut to what is left, so the data takes up the rest and the text before it
        // is kept.
        QTest::newRow("a binary length past the end") << QByteArray("{\\rtf1 a\\bin999999999 bcd}") << QStringLiteral("a");
        QTest::newRow("a lone surrogate") << QByteArray("{\\rtf1\\uc0 \\u-10179 z}") << QStringLiteral("\uFFFDz");
        // The length is given because the array would otherwise end at the NUL. The byte is
        // dropped and reading goes on behind it.
        QTest::newRow("a NUL byte") << QByteArray("{\\rtf1 a\0b}", 11) << QStringLiteral("ab");
        QTest::newRow("not rtf") << QByteArray("plain text") << QStringLiteral("<none>");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("<none>");
    }

    void malformedDataGivesTextOrNothing()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(RtfText::plainText(rtf).value_or(QStringLiteral("<none>")), expected);
    }
};

QTEST_GUILESS_MAIN(TestRtfText)
#include "tst_RtfText.moc"
