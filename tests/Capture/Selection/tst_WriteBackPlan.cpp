// Planning a write into another application's input: which UTF-16 range is replaced, what is
// pasted and what the input must hold afterwards, and the three refusals.
#include "Capture/Selection/WriteBackPlan.h"
#include "Translate/CaptureError.h"

#include <QTest>

using Platform::AccessibleTextRange;
using Mode = WriteBackMode;

// Checks a pure calculation from a table, without any application or window. Each row gives the
// input's value, the reported selection, the new text and the mode, followed by either a refusal
// message or the plan that should result. The test builds one WriteBackPlan per row: the
// constructor does all the work, so it either throws a CaptureError or leaves a plan whose
// accessors can be compared. A filled refusal column marks a row that must throw, and its last
// three columns are then only placeholders.
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<AccessibleTextRange>)

namespace {

// Expected between the selection and text inserted after it.
const QString lf = QStringLiteral("\n");

} // namespace

class TestWriteBackPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with plans() by name. Every row streams nine values in the order of the
    // columns, and each must have exactly its column's type. Hence the spelled-out std::optional
    // in the rows: a bare QString or range would not match.
    void plans_data()
    {
        QTest::addColumn<QString>("original");
        // Optional, because a selected text that is missing and one that is empty are separate
        // cases.
        QTest::addColumn<std::optional<QString>>("selectedText");
        QTest::addColumn<std::optional<AccessibleTextRange>>("selection");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Mode>("mode");
        // Either the refusal's message, or the range, inserted text and expected value.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<AccessibleTextRange>("range");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("expected");

        const QString hello = QStringLiteral("Hello world");
        const std::optional<QString> world = QStringLiteral("world");
        // The "w" of "Hello world" is at 6, and 6 + 5 = 11 is exactly the end of the value, the
        // furthest a valid range reaches.
        const std::optional<AccessibleTextRange> at6 = AccessibleTextRange{6, 5};
        const QString welt = QStringLiteral("Welt");
        // Taken from the class, so the rows follow any change of wording and test only which
        // refusal was chosen.
        const QString empty = WriteBackPlan::emptyTextMessage();
        const QString lost = WriteBackPlan::lostSelectionMessage();
        const QString inconsistent = WriteBackPlan::inconsistentRangeMessage();
        const std::optional<QString> none;
        const std::optional<AccessibleTextRange> noRange;

        QTest::newRow("replace the selection") << hello << world << at6 << welt << Mode::replaceSelection << QString()
                                               << AccessibleTextRange{6, 5} << welt << QStringLiteral("Hello Welt");
        // The replaced range is empty and sits at the selection's end, 6 + 5 = 11, so nothing is
        // removed; the line feed is part of the inserted text.
        QTest::newRow("insert after the selection")
            << hello << world << at6 << welt << Mode::insertAfterSelection << QString() << AccessibleTextRange{11, 0}
            << lf + welt << QStringLiteral("Hello world\nWelt");
        // The selection plays no part in this mode: the range covers all 11 units and the result
        // is the new text alone.
        QTest::newRow("replace the input") << hello << world << at6 << welt << Mode::replaceInput << QString()
                                           << AccessibleTextRange{0, 11} << welt << welt;
        // An empty input is not an error here. The range is 0 long at 0, and neither a selection
        // nor a selected text is required.
        QTest::newRow("replace an empty input without a selection")
            << QString() << none << noRange << welt << Mode::replaceInput << QString() << AccessibleTextRange{0, 0} << welt << welt;

        // Blank text comes first, whatever the selection.
        const QString blank = QStringLiteral(" \t\n\r\u00A0\u2028\u3000");
        // The rows have no selection either, so the first two modes show that blankness is checked
        // before it. For replaceInput it is the only ground for refusing. Besides ASCII white
        // space the text holds a no-break space, a line separator and an ideographic space, which
        // must count as blank too.
        for (const Mode mode : {Mode::replaceSelection, Mode::insertAfterSelection, Mode::replaceInput})
            QTest::addRow("blank text, mode %d", int(mode))
                << hello << none << noRange << blank << mode << empty << AccessibleTextRange{} << QString() << QString();

        // Only the modes that depend on the selection; replaceInput works without one.
        for (const Mode mode : {Mode::replaceSelection, Mode::insertAfterSelection}) {
            const int m = int(mode);
            // Knowing the selected text is not enough: without a range its place in the value is
            // unknown.
            QTest::addRow("no selection, mode %d", m) << hello << world << noRange << welt << mode << lost << AccessibleTextRange{}
                                                      << QString() << QString();
            // A caret counts as a lost selection even for inserting, although its position would
            // be usable.
            QTest::addRow("a bare caret, mode %d", m) << hello << std::optional<QString>(QString())
                                                      << std::optional<AccessibleTextRange>(AccessibleTextRange{6, 0}) << welt << mode
                                                      << lost << AccessibleTextRange{} << QString() << QString();
            QTest::addRow("negative location, mode %d", m) << hello << world << std::optional<AccessibleTextRange>(AccessibleTextRange{-1, 5})
                                                           << welt << mode << lost << AccessibleTextRange{} << QString() << QString();
            // The value ends at 11, so a location of 12 lies outside it whatever the length.
            QTest::addRow("location past the end, mode %d", m)
                << hello << world << std::optional<AccessibleTextRange>(AccessibleTextRange{12, 1}) << welt << mode << lost << AccessibleTextRange{}
                << QString() << QString();
            // Starts inside the value, but 6 + 6 = 12 is one unit too far, so the end has to be
            // checked as well as the start.
            QTest::addRow("range past the end, mode %d", m)
                << hello << world << std::optional<AccessibleTextRange>(AccessibleTextRange{6, 6}) << welt << mode << lost << AccessibleTextRange{}
                << QString() << QString();
            // The range is valid here, so the refusal is the other one: there is no text to
            // confirm that the range still covers what was selected.
            QTest::addRow("selected text missing, mode %d", m) << hello << none << at6 << welt << mode << inconsistent
                                                               << AccessibleTextRange{} << QString() << QString();
            QTest::addRow("selected text empty, mode %d", m) << hello << std::optional<QString>(QString()) << at6 << welt
                                                             << mode << inconsistent << AccessibleTextRange{} << QString() << QString();
            // Same place and length, only the capital differs: the comparison is case-sensitive.
            QTest::addRow("World against world, mode %d", m) << hello << std::optional<QString>(QStringLiteral("World"))
                                                             << at6 << welt << mode << inconsistent << AccessibleTextRange{}
                                                             << QString() << QString();
        }

        // An emoji takes two UTF-16 units: the word right after it starts at 2.
        QTest::newRow("a value that starts with an emoji")
            << QStringLiteral("😀word") << std::optional<QString>(QStringLiteral("word"))
            << std::optional<AccessibleTextRange>(AccessibleTextRange{2, 4}) << QStringLiteral("Wort") << Mode::replaceSelection << QString()
            << AccessibleTextRange{2, 4} << QStringLiteral("Wort") << QStringLiteral("😀Wort");
        // Units 1 to 4 are the emoji's second half and "wor". The range fits into the six units,
        // so it is the comparison with "word" that refuses it.
        QTest::newRow("an emoji's second half is not the word")
            << QStringLiteral("😀word") << std::optional<QString>(QStringLiteral("word"))
            << std::optional<AccessibleTextRange>(AccessibleTextRange{1, 4}) << QStringLiteral("Wort") << Mode::replaceSelection
            << inconsistent << AccessibleTextRange{} << QString() << QString();
        // Both halves of the emoji are replaced together, leaving no lone surrogate in front of
        // "word".
        QTest::newRow("the emoji itself") << QStringLiteral("😀word") << std::optional<QString>(QStringLiteral("😀"))
                                          << std::optional<AccessibleTextRange>(AccessibleTextRange{0, 2}) << QStringLiteral("smile")
                                          << Mode::replaceSelection << QString() << AccessibleTextRange{0, 2}
                                          << QStringLiteral("smile") << QStringLiteral("smileword");
        // The application reports é precomposed, the capture had it decomposed: the same text.
        QTest::newRow("decomposed against precomposed accent")
            << QStringLiteral("caf\u00E9 noir") << std::optional<QString>(QStringLiteral("cafe\u0301"))
            << std::optional<AccessibleTextRange>(AccessibleTextRange{0, 4}) << QStringLiteral("coffee") << Mode::replaceSelection
            << QString() << AccessibleTextRange{0, 4} << QStringLiteral("coffee") << QStringLiteral("coffee noir");
        // Text that is not blank goes in untrimmed: the space after "Hello" and the two leading
        // ones add up to three.
        QTest::newRow("surrounding white space kept")
            << hello << world << at6 << QStringLiteral("  Welt \n") << Mode::replaceSelection << QString()
            << AccessibleTextRange{6, 5} << QStringLiteral("  Welt \n") << QStringLiteral("Hello   Welt \n");
    }

    void plans()
    {
        QFETCH(QString, original);
        QFETCH(std::optional<QString>, selectedText);
        QFETCH(std::optional<AccessibleTextRange>, selection);
        QFETCH(QString, text);
        QFETCH(Mode, mode);
        QFETCH(QString, refusal);
        QFETCH(AccessibleTextRange, range);
        QFETCH(QString, inserted);
        QFETCH(QString, expected);
        try {
            const WriteBackPlan plan(original, selectedText, selection, text, mode);
            // Reached only when the constructor did not throw, so a row that expects a refusal
            // fails here.
            QVERIFY2(refusal.isEmpty(), "the plan was not refused");
            // The length comes from the reported range, not from the selected text. In the accent
            // row the decomposed text has five units but the range has four, and using five would
            // also swallow the space before "noir".
            QCOMPARE(plan.replacedRange().location, range.location);
            QCOMPARE(plan.replacedRange().length, range.length);
            QCOMPARE(plan.insertedText(), inserted);
            QCOMPARE(plan.expectedValue(), expected);
        } catch (const CaptureError& error) {
            // The refusals share one kind, so only the message below tells them apart.
            QCOMPARE(error.kind(), CaptureError::Kind::providerUnavailable);
            // A row that expects a plan has an empty refusal; the placeholder makes an unexpected
            // throw fail and print its message.
            QCOMPARE(error.description(), refusal.isEmpty() ? QStringLiteral("<no refusal>") : refusal);
        }
    }
};

// Needs no display: nothing here creates a window.
QTEST_GUILESS_MAIN(TestWriteBackPlan)
#include "tst_WriteBackPlan.moc"
