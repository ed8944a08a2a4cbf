// Reading order and paragraph merging of recognised lines.
#include "Capture/Screen/OCRCapture.h"

#include <QRandomGenerator>
#include <QTest>

using Line = OCRCapture::OCRLine;

namespace {

// Rectangles in these tests stay within 0 to 1, with y growing downwards. The third member is the
// same 0.9 for every line, so only position and text can make results differ.
Line line(double x, double y, double w, double h, const QString& text)
{
    return Line{QRectF(x, y, w, h), text, 0.9f};
}

// Keeps order and duplicates, so a comparison of the resulting lists checks the sequence of the
// lines as well as their presence.
QStringList texts(const QList<Line>& lines)
{
    QStringList out;
    for (const Line& l : lines)
        out.append(l.text);
    return out;
}

// Lines stacked from the top with a small gap, full width, so only the rule under test decides.
QList<Line> stacked(const QStringList& lineTexts, double height = 0.03, double gap = 0.005, double width = 0.8)
{
    QList<Line> out;
    double y = 0.1;
    for (const QString& text : lineTexts) {
        out.append(line(0.1, y, width, height, text));
        // The step runs from top to top, so a negative gap makes neighbours overlap. With height
        // 0.03 and gap -0.0089 the second top is 0.1211, above the first bottom at 0.13.
        y += height + gap;
    }
    return out;
}

// Two columns, 0.05 to 0.45 and 0.55 to 0.93, whose first two rows share the tops 0.10 and 0.135.
// The list holds the whole left column first, so row order can only come from real sorting. The
// bullet starts 0.055 below the line before it, while wrapped lines are 0.005 apart.
const QList<Line> referenceLayout{
    line(0.05, 0.10, 0.40, 0.03, QStringLiteral("Rapid implemen-")),
    line(0.05, 0.135, 0.38, 0.03, QStringLiteral("tation of models.")),
    line(0.05, 0.22, 0.35, 0.03, QStringLiteral("• Bullet item one")),
    line(0.55, 0.10, 0.38, 0.03, QStringLiteral("Right column start")),
    line(0.55, 0.135, 0.36, 0.03, QStringLiteral("continues here.")),
};

} // namespace

// Lets addColumn and QFETCH carry whole lists of lines. The macro has to stand outside any
// namespace and before the first use of the type in a data table.
Q_DECLARE_METATYPE(QList<OCRCapture::OCRLine>)

class TestReadingOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void referenceLayout_data()
    {
        QTest::addColumn<bool>("smartUnwrap");
        QTest::addColumn<QStringList>("expected");
        // The left column is read to its end before the right one starts. The hyphen at the line
        // break disappears, and the bullet opens a paragraph of its own.
        QTest::newRow("paragraphs") << true
                                    << QStringList{QStringLiteral("Rapid implementation of models."),
                                                   QStringLiteral("• Bullet item one"),
                                                   QStringLiteral("Right column start continues here.")};
        // Without unwrapping, the rows are read across both columns and the hyphen stays, because
        // no lines are joined.
        QTest::newRow("lines") << false
                               << QStringList{QStringLiteral("Rapid implemen-"), QStringLiteral("Right column start"),
                                              QStringLiteral("tation of models."), QStringLiteral("continues here."),
                                              QStringLiteral("• Bullet item one")};
    }

    void referenceLayout()
    {
        QFETCH(bool, smartUnwrap);
        QFETCH(QStringList, expected);
        // The leading :: is needed because inside the class the plain name finds the test slot,
        // not the layout. A minimum length of 1 drops none of these lines.
        QCOMPARE(OCRCapture::mergeLines(::referenceLayout, smartUnwrap, 1), expected);
    }

    void columns_data()
    {
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QStringList>("expected");
        // R1 has the smallest top, 0.10 against 0.12 and 0.16, so plain row order puts it first.
        // Reading by columns would give L1, L2, R1 instead.
        QTest::newRow("three lines are never columns")
            << QList<Line>{line(0.55, 0.10, 0.3, 0.03, QStringLiteral("R1")), line(0.05, 0.12, 0.3, 0.03, QStringLiteral("L1")),
                           line(0.05, 0.16, 0.3, 0.03, QStringLiteral("L2"))}
            << QStringList{QStringLiteral("R1"), QStringLiteral("L1"), QStringLiteral("L2")};
        // The tops 0.10, 0.15, 0.20 and 0.25 alternate between the sides, so row order interleaves
        // L and R, while column order would give L1, L2, R1, R2. S crosses both sides, and one
        // such line among five is enough to rule out columns.
        QTest::newRow("2+2+1 is one spanning line too many")
            << QList<Line>{line(0.05, 0.10, 0.3, 0.03, QStringLiteral("L1")), line(0.05, 0.20, 0.3, 0.03, QStringLiteral("L2")),
                           line(0.55, 0.15, 0.3, 0.03, QStringLiteral("R1")), line(0.55, 0.25, 0.3, 0.03, QStringLiteral("R2")),
                           line(0.05, 0.30, 0.9, 0.03, QStringLiteral("S"))}
            << QStringList{QStringLiteral("L1"), QStringLiteral("R1"), QStringLiteral("L2"), QStringLiteral("R2"), QStringLiteral("S")};
        // Left column tops at 0.30: the threshold is 0.295, even though the right column starts higher.
        QTest::newRow("header and footer around the columns")
            << QList<Line>{line(0.55, 0.40, 0.3, 0.03, QStringLiteral("R2")), line(0.05, 0.40, 0.3, 0.03, QStringLiteral("L2")),
                           line(0.05, 0.2951, 0.9, 0.03, QStringLiteral("footer")),
                           line(0.05, 0.30, 0.3, 0.03, QStringLiteral("L1")), line(0.55, 0.10, 0.3, 0.03, QStringLiteral("R1")),
                           line(0.05, 0.50, 0.3, 0.03, QStringLiteral("L3")), line(0.05, 0.60, 0.3, 0.03, QStringLiteral("L4")),
                           line(0.05, 0.70, 0.3, 0.03, QStringLiteral("L5")), line(0.05, 0.2949, 0.9, 0.03, QStringLiteral("title")),
                           line(0.55, 0.50, 0.3, 0.03, QStringLiteral("R3")), line(0.55, 0.60, 0.3, 0.03, QStringLiteral("R4")),
                           line(0.55, 0.70, 0.3, 0.03, QStringLiteral("R5"))}
            << QStringList{QStringLiteral("title"), QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"),
                           QStringLiteral("L4"), QStringLiteral("L5"), QStringLiteral("R1"), QStringLiteral("R2"),
                           QStringLiteral("R3"), QStringLiteral("R4"), QStringLiteral("R5"), QStringLiteral("footer")};
        // The tops 0.100 and 0.104 count as one row, so a at x 0.10 comes before b at x 0.50. The
        // top of c is 0.0045 below that of a, so it starts a new row and comes last although it is
        // the leftmost.
        QTest::newRow("tops within 0.004 go left to right")
            << QList<Line>{line(0.50, 0.100, 0.2, 0.03, QStringLiteral("b")), line(0.10, 0.104, 0.2, 0.03, QStringLiteral("a")),
                           line(0.05, 0.1085, 0.2, 0.03, QStringLiteral("c"))}
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    }

    void columns()
    {
        QFETCH(QList<Line>, lines);
        QFETCH(QStringList, expected);
        // The second argument turns column detection on. The rows with too few columned lines must
        // still come out in row order.
        QCOMPARE(texts(OCRCapture::sortReadingOrder(lines, true)), expected);
    }

    void withoutColumnDetectionTheLineOrderHolds()
    {
        // Equal tops are read left to right, then the next row follows. This is the same order
        // that mergeLines gives for the layout with unwrapping off.
        QCOMPARE(texts(OCRCapture::sortReadingOrder(::referenceLayout, false)),
                 (QStringList{QStringLiteral("Rapid implemen-"), QStringLiteral("Right column start"),
                              QStringLiteral("tation of models."), QStringLiteral("continues here."),
                              QStringLiteral("• Bullet item one")}));
    }

    // Tops that chain within 0.004 of each other make the order intransitive: the sort must still
    // give every line back exactly once (QList's index assertions guard every access).
    void aChainOfNearEqualTopsKeepsEveryLine()
    {
        // The fixed seed gives the same layouts in each run, so a failing round can be repeated.
        QRandomGenerator random(20261216);
        for (int round = 0; round < 200; ++round) {
            QList<Line> lines;
            // The upper bound is exclusive, so a round has 1 to 60 lines and is never empty.
            const int count = 1 + int(random.bounded(60));
            double top = 0.1;
            for (int i = 0; i < count; ++i) {
                // Steps run from 0 to just under 0.0045, so most neighbours tie and a few do not.
                // With tops 0.100, 0.103 and 0.106, the first ties with the second and the second
                // with the third, but the first and third differ.
                top += random.bounded(0.0045);
                // The index serves as text, so each line is unique within its round and a lost or
                // doubled one shows up in the comparison.
                lines.append(line(random.bounded(0.9), top, 0.1, 0.02, QString::number(i)));
            }
            std::shuffle(lines.begin(), lines.end(), random);
            // The sort works in place, so the shuffled list is kept for the comparison and for the
            // merges below.
            QList<Line> sorted = lines;
            OCRCapture::sortInLineOrder(sorted);
            QStringList before = texts(lines);
            QStringList after = texts(sorted);
            // Both lists are sorted as plain strings because only the set of lines is checked
            // here. An intransitive order has no single right sequence to compare with.
            before.sort();
            after.sort();
            QCOMPARE(after, before);
            // With unwrapping off and a minimum of 1, no line is joined or dropped, so the result
            // has exactly one entry for each input line.
            QCOMPARE(OCRCapture::mergeLines(lines, false, 1).size(), count);
            // How many paragraphs come out depends on the random layout, so the test only requires
            // that there is at least one.
            QVERIFY(!OCRCapture::mergeLines(lines, true, 1).isEmpty());
        }
    }

    void theSortIsStable()
    {
        // All three rectangles are identical, so position cannot order them and only a stable sort
        // keeps the input sequence.
        QList<Line> lines{line(0.1, 0.1, 0.2, 0.03, QStringLiteral("first")), line(0.1, 0.1, 0.2, 0.03, QStringLiteral("second")),
                          line(0.1, 0.1, 0.2, 0.03, QStringLiteral("third"))};
        OCRCapture::sortInLineOrder(lines);
        QCOMPARE(texts(lines), (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    }

    void appendWrappedLine_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hyphen healed") << QStringLiteral("co-") << QStringLiteral("operation") << QStringLiteral("cooperation");
        // Only a lowercase letter after the hyphen heals the word. Otherwise the hyphen stays and
        // the lines are joined with a space, as for ordinary words.
        QTest::newRow("capital after the hyphen") << QStringLiteral("co-") << QStringLiteral("Operation") << QStringLiteral("co- Operation");
        QTest::newRow("double hyphen") << QStringLiteral("co--") << QStringLiteral("operation") << QStringLiteral("co-- operation");
        QTest::newRow("digit before the hyphen") << QStringLiteral("A4-") << QStringLiteral("sized") << QStringLiteral("A4- sized");
        // The accented letter directly before the hyphen prevents healing, although the same kind
        // of letter after the hyphen, as in the next row, does not.
        QTest::newRow("non-ASCII letter before the hyphen") << QStringLiteral("café-") << QStringLiteral("bar") << QStringLiteral("café- bar");
        QTest::newRow("lowercase of any script after it") << QStringLiteral("co-") << QStringLiteral("équipe") << QStringLiteral("coéquipe");
        // Here the accent is a separate combining mark on an ASCII e. The word is healed and the
        // mark stays in the result, unlike the accented letter in the café row.
        QTest::newRow("combined character before the hyphen") << QStringLiteral("re\u0301-") << QStringLiteral("sume")
                                                              << QStringLiteral("re\u0301sume");
        // With no letter before it, the hyphen is kept as text.
        QTest::newRow("a lone hyphen") << QStringLiteral("-") << QStringLiteral("operation") << QStringLiteral("- operation");
        QTest::newRow("Chinese") << QStringLiteral("中文") << QStringLiteral("继续") << QStringLiteral("中文继续");
        // One side in a script written without word spaces is enough to leave the space out. Here
        // it is the next line, in the kana row the current one.
        QTest::newRow("Latin then Chinese") << QStringLiteral("abc") << QStringLiteral("继续") << QStringLiteral("abc继续");
        QTest::newRow("kana then Latin") << QStringLiteral("かな") << QStringLiteral("abc") << QStringLiteral("かなabc");
        QTest::newRow("Hangul") << QStringLiteral("한국") << QStringLiteral("어") << QStringLiteral("한국어");
        QTest::newRow("full-width punctuation") << QStringLiteral("结束。") << QStringLiteral("Next") << QStringLiteral("结束。Next");
        // The next line is trimmed at both ends before it is joined, so its own blanks and line
        // break do not reach the result.
        QTest::newRow("plain words") << QStringLiteral("one") << QStringLiteral("  two\n") << QStringLiteral("one two");
        QTest::newRow("empty current") << QStringLiteral("") << QStringLiteral("two") << QStringLiteral("two");
        // A next line of nothing but whitespace returns the current text untouched, including its
        // trailing space.
        QTest::newRow("blank next keeps current") << QStringLiteral("one ") << QStringLiteral(" \t\n") << QStringLiteral("one ");
        // The current text is not trimmed, so its own space and the joining space both remain.
        QTest::newRow("trailing space kept") << QStringLiteral("one ") << QStringLiteral("two") << QStringLiteral("one  two");
    }

    void appendWrappedLine()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, expected);
        QCOMPARE(OCRCapture::appendWrappedLine(current, next), expected);
    }

    void listMarkers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("marker");
        QTest::newRow("numbered") << QStringLiteral("1. Item") << true;
        QTest::newRow("parenthesised") << QStringLiteral("(12) Item") << true;
        // The marker may also end in an ideographic comma instead of a full stop or bracket.
        QTest::newRow("ideographic comma") << QStringLiteral("3、 Item") << true;
        QTest::newRow("dash") << QStringLiteral("- Item") << true;
        QTest::newRow("bullet after spaces") << QStringLiteral("  • Item") << true;
        QTest::newRow("middle dot") << QStringLiteral("· Item") << true;
        QTest::newRow("asterisk") << QStringLiteral("* Item") << true;
        QTest::newRow("em dash") << QStringLiteral("— Item") << true;
        // No space follows the point, so a quantity at the start of a wrapped line is not taken
        // for a list number.
        QTest::newRow("decimal number") << QStringLiteral("1.5 kg") << false;
        // A year at the end of a sentence may wrap to the start of a line, so four digits do not
        // count as a number in a list.
        QTest::newRow("four digits") << QStringLiteral("2024. Year") << false;
        QTest::newRow("dash without space") << QStringLiteral("-Item") << false;
        // A marker counts only at the start of the text, not further in.
        QTest::newRow("plain text") << QStringLiteral("Item 1. more") << false;
    }

    void listMarkers()
    {
        QFETCH(QString, text);
        QFETCH(bool, marker);
        QCOMPARE(OCRCapture::startsWithListMarker(text), marker);
    }

    void paragraphs_data()
    {
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<int>("minimumLength");
        QTest::addColumn<QStringList>("expected");

        // The 38 letters let the rows below hit the length limit for a colon exactly: adding "x:"
        // makes 40 characters and adding "xy:" makes 41.
        const QString base = QString(38, QLatin1Char('h'));
        QTest::newRow("short label with a colon")
            << stacked({QStringLiteral("Note:"), QStringLiteral("close below")}) << 1
            << QStringList{QStringLiteral("Note:"), QStringLiteral("close below")};
        QTest::newRow("40 characters ending in a colon")
            << stacked({base + QStringLiteral("x:"), QStringLiteral("next")}) << 1
            << QStringList{base + QStringLiteral("x:"), QStringLiteral("next")};
        // Past 40 characters an ASCII colon no longer closes the paragraph, so the next line is
        // joined as usual.
        QTest::newRow("41 characters ending in a colon join")
            << stacked({base + QStringLiteral("xy:"), QStringLiteral("next")}) << 1
            << QStringList{base + QStringLiteral("xy: next")};
        // The text has 44 characters, over the limit for an ASCII colon, yet the full-width colon
        // still closes the paragraph.
        QTest::newRow("full-width colon of any length")
            << stacked({QStringLiteral("这是一个相当长的标题它有超过四十个字符这是一个相当长的标题它有超过四十个字符再来几个字："),
                        QStringLiteral("下一行")})
            << 1
            << QStringList{QStringLiteral("这是一个相当长的标题它有超过四十个字符这是一个相当长的标题它有超过四十个字符再来几个字："),
                           QStringLiteral("下一行")};
        // The second line ends a sentence and is only 0.5 wide beside lines of 0.8. Both together
        // close the paragraph, as the gaps of 0.005 alone would join all three.
        QTest::newRow("short sentence end closes the paragraph")
            << QList<Line>{line(0.1, 0.10, 0.8, 0.03, QStringLiteral("A long first line of text")),
                           line(0.1, 0.135, 0.5, 0.03, QStringLiteral("ends here.")),
                           line(0.1, 0.17, 0.8, 0.03, QStringLiteral("Next paragraph"))}
            << 1 << QStringList{QStringLiteral("A long first line of text ends here."), QStringLiteral("Next paragraph")};
        // At 0.6 the second line is wide enough that its full stop does not close the paragraph.
        // Its trailing space does not double the joining space.
        QTest::newRow("full-width sentence end goes on")
            << QList<Line>{line(0.1, 0.10, 0.8, 0.03, QStringLiteral("A long first line of text")),
                           line(0.1, 0.135, 0.6, 0.03, QStringLiteral("ends here. ")),
                           line(0.1, 0.17, 0.8, 0.03, QStringLiteral("and goes on"))}
            << 1 << QStringList{QStringLiteral("A long first line of text ends here. and goes on")};
        // "1. Flour" and "- Sugar" open paragraphs through their markers, while "1.5 kg" is no
        // marker and continues the flour item.
        QTest::newRow("list items open paragraphs, a decimal does not")
            << stacked({QStringLiteral("Ingredients"), QStringLiteral("1. Flour"), QStringLiteral("1.5 kg"),
                        QStringLiteral("- Sugar")})
            << 1 << QStringList{QStringLiteral("Ingredients"), QStringLiteral("1. Flour 1.5 kg"), QStringLiteral("- Sugar")};
        // h = 0.03: the smallest gap is −0.009, the largest 0.027.
        QTest::newRow("gap just above the smallest joins")
            << stacked({QStringLiteral("one"), QStringLiteral("two")}, 0.03, -0.0089) << 1 << QStringList{QStringLiteral("one two")};
        QTest::newRow("gap below the smallest splits")
            << stacked({QStringLiteral("one"), QStringLiteral("two")}, 0.03, -0.0091) << 1
            << QStringList{QStringLiteral("one"), QStringLiteral("two")};
        QTest::newRow("gap just below the largest joins")
            << stacked({QStringLiteral("one"), QStringLiteral("two")}, 0.03, 0.0269) << 1 << QStringList{QStringLiteral("one two")};
        // The gap of 0.0271 lies just over the limit of 0.9 times the height, 0.9 × 0.03 = 0.027.
        // A gap of exactly 0.027 is not covered.
        QTest::newRow("gap at the largest splits")
            << stacked({QStringLiteral("one"), QStringLiteral("two")}, 0.03, 0.0271) << 1
            << QStringList{QStringLiteral("one"), QStringLiteral("two")};
        // h = 0.002: the largest gap is 0.006, not 0.0018.
        QTest::newRow("small lines keep a gap of 0.006")
            << stacked({QStringLiteral("one"), QStringLiteral("two")}, 0.002, 0.0059) << 1 << QStringList{QStringLiteral("one two")};
        // The vertical gap is 0.115 − 0.11 = 0.005, small enough to join, so the split comes from
        // the sideways position alone: 0 to 0.1 against 0.5 to 0.6.
        QTest::newRow("a far indent without overlap splits")
            << QList<Line>{line(0.0, 0.10, 0.1, 0.01, QStringLiteral("left")), line(0.5, 0.115, 0.1, 0.01, QStringLiteral("right"))}
            << 1 << QStringList{QStringLiteral("left"), QStringLiteral("right")};
        // The colons and the dash keep "x" and the emoji in paragraphs of their own. The emoji is
        // two code points and four UTF-16 units but counts as one character, so a minimum of 2
        // drops it.
        QTest::newRow("one character dropped at minimum 2")
            << stacked({QStringLiteral("Title:"), QStringLiteral("x"), QStringLiteral("- Body:"), QStringLiteral("👍🏽")}) << 2
            << QStringList{QStringLiteral("Title:"), QStringLiteral("- Body:")};
        QTest::newRow("no-break spaces become spaces and are trimmed")
            << stacked({QStringLiteral("\u00A0word\u00A0and\u00A0")}) << 1 << QStringList{QStringLiteral("word and")};
    }

    void paragraphs()
    {
        QFETCH(QList<Line>, lines);
        QFETCH(int, minimumLength);
        QFETCH(QStringList, expected);
        QCOMPARE(OCRCapture::mergeIntoParagraphs(lines, minimumLength), expected);
    }

    void medianHeightIsTheUpperMiddle()
    {
        // Heights 0.01, 0.02, 0.03, 0.04: h = 0.03, so a gap of 0.026 joins (it would split
        // with the lower middle, 0.02, whose largest gap is 0.018).
        const QList<Line> lines{line(0.1, 0.10, 0.8, 0.01, QStringLiteral("a")), line(0.1, 0.136, 0.8, 0.02, QStringLiteral("b")),
                                line(0.1, 0.30, 0.8, 0.03, QStringLiteral("c")), line(0.1, 0.50, 0.8, 0.04, QStringLiteral("d"))};
        // The gap runs from the bottom of a at 0.11 to the top of b at 0.136. The lines c and d
        // lie too far below to join and are there to shift the median.
        QCOMPARE(OCRCapture::mergeIntoParagraphs(lines, 1).first(), QStringLiteral("a b"));
    }

    void unwrapOffGivesTrimmedLinesAboveTheMinimum()
    {
        const QList<Line> lines = stacked({QStringLiteral(" a "), QStringLiteral("bb\u00A0"), QStringLiteral("ccc")});
        // The length is counted after trimming: " a " shrinks to one character and is dropped,
        // while "bb" with its no-break space shrinks to two and stays.
        QCOMPARE(OCRCapture::mergeLines(lines, false, 2), (QStringList{QStringLiteral("bb"), QStringLiteral("ccc")}));
        // No lines at all must give an empty list, although there is then no height to take a
        // median from.
        QVERIFY(OCRCapture::mergeLines({}, true, 1).isEmpty());
        QVERIFY(OCRCapture::mergeIntoParagraphs({}, 1).isEmpty());
    }
};

// The tests need only rectangles and strings, so this main creates no GUI application and runs
// without a display.
QTEST_GUILESS_MAIN(TestReadingOrder)
#include "tst_ReadingOrder.moc"
