// The number and quoting forms of the Office checks' lines, and how each check reads its options.
#include "App/Checks/OfficeCheckFormats.h"
#include "App/Checks/OfficeIntegrationCheck.h"

#include <QTest>

#include <limits>

using namespace OfficeCheckFormats;

// Each form is pinned as exact text, because these strings appear in lines that are compared
// literally. The option tests pass whole argument lists, program name included, as a process
// receives them.
class OfficeCheckFormatsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 12.5 << QStringLiteral("12.5");
        QTest::newRow("whole") << 7.0 << QStringLiteral("7.0");
        // The shortest digits that still identify the double are wanted: one digit is enough for
        // 0.1, while 0.1 + 0.2 below needs seventeen to be told apart from 0.3.
        QTest::newRow("tenth") << 0.1 << QStringLiteral("0.1");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
        // Negative zero equals zero in a comparison of doubles, so only the text can show that the
        // sign was kept.
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("-0.0");
        QTest::newRow("negative") << -3.25 << QStringLiteral("-3.25");
        QTest::newRow("large whole") << 1234567.0 << QStringLiteral("1234567.0");
        QTest::newRow("one third") << 1.0 / 3.0 << QStringLiteral("0.3333333333333333");
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << QStringLiteral("0.30000000000000004");
        QTest::newRow("smallest plain") << 0.0001 << QStringLiteral("0.0001");
        // One step below 0.0001 the form changes to an exponent of at least two digits, 1e-05. At
        // the upper end 1e16 changes as well, written 1e+16 without ".0", while 1234567.0 is still
        // written out.
        QTest::newRow("below plain") << 0.00001 << QStringLiteral("1e-05");
        QTest::newRow("beyond exact integers") << 1e16 << QStringLiteral("1e+16");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QStringLiteral("inf");
    }

    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(number(value), text);
        // The form reads back as the very same double.
        if (std::isfinite(value))
            QCOMPARE(text.toDouble(), value);
    }

    void rectangles()
    {
        // The order is left, top, width, height. The last value is the height 17.0 and not the
        // bottom edge, which would be 118.5 + 17 = 135.5.
        QCOMPARE(rectangle(QRectF(72, 118.5, 410, 17)), QStringLiteral("(72.0, 118.5, 410.0, 17.0)"));
        // The parts follow the same rules as single numbers, so a rectangle can mix plain and
        // exponent forms.
        QCOMPARE(rectangle(QRectF(-0.5, 0, 0.1, 1e-5)), QStringLiteral("(-0.5, 0.0, 0.1, 1e-05)"));
    }

    void quotedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("form");
        QTest::newRow("plain") << QStringLiteral("Hello world") << QStringLiteral("\"Hello world\"");
        QTest::newRow("empty") << QString() << QStringLiteral("\"\"");
        QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("\"a\\tb\"");
        QTest::newRow("quote") << QStringLiteral("say \"hi\"") << QStringLiteral("\"say \\\"hi\\\"\"");
        QTest::newRow("backslash") << QStringLiteral("C:\\docs") << QStringLiteral("\"C:\\\\docs\"");
        QTest::newRow("line ends") << QStringLiteral("one\r\ntwo\n") << QStringLiteral("\"one\\r\\ntwo\\n\"");
        QTest::newRow("U+0001") << QString(QChar(0x0001)) + QStringLiteral("x") << QStringLiteral("\"\\u{1}x\"");
        QTest::newRow("escape and delete") << QStringLiteral("\x1b\x7f") << QStringLiteral("\"\\u{1b}\\u{7f}\"");
        QTest::newRow("nul") << QString(QChar(0)) << QStringLiteral("\"\\0\"");
        QTest::newRow("apostrophe and Chinese stay") << QStringLiteral("it's 你好") << QStringLiteral("\"it's 你好\"");
        // The emoji is a surrogate pair in UTF-16. Both halves must pass through together, since
        // escaping them one by one would break the character.
        QTest::newRow("emoji stays") << QStringLiteral("😀") << QStringLiteral("\"😀\"");
    }

    void quotedTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, form);
        QCOMPARE(quoted(text), form);
        // Every row is also checked in its optional form, which wraps the quoted text without
        // quoting it a second time.
        QCOMPARE(optionalQuoted(text), QStringLiteral("Optional(") + form + QLatin1Char(')'));
    }

    void missingTranslationIsNil()
    {
        QCOMPARE(optionalQuoted(std::nullopt), QStringLiteral("nil"));
        // A null QString passed here is still a value inside the optional, so it prints as an
        // empty text. Only nullopt means that there is no translation.
        QCOMPARE(optionalQuoted(QString()), QStringLiteral("Optional(\"\")"));
    }

    void readingOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("inspect");
        QTest::addColumn<QString>("path");
        const QString exe = QStringLiteral("veltora-pro");
        const QString check = QStringLiteral("--office-reading-check");
        QTest::newRow("none") << QStringList{exe, check} << false << QString();
        // The flag stands before the check's own name, so the options are looked for in the whole
        // list and not just after the mode.
        QTest::newRow("inspect anywhere") << QStringList{exe, QStringLiteral("--inspect-fixture"), check} << true
                                          << QString();
        QTest::newRow("render with path")
            << QStringList{exe, check, QStringLiteral("--render-page"), QStringLiteral("/tmp/p.png")} << false
            << QStringLiteral("/tmp/p.png");
        // With nothing after the option there is no path to take, and the result is the same as if
        // it had not been given.
        QTest::newRow("render last, no path") << QStringList{exe, check, QStringLiteral("--render-page")} << false
                                              << QString();
        QTest::newRow("first render wins")
            << QStringList{exe, QStringLiteral("--render-page"), QStringLiteral("a.png"), QStringLiteral("--render-page"),
                           QStringLiteral("b.png"), QStringLiteral("--inspect-fixture")}
            << true << QStringLiteral("a.png");
        // The argument after the option is taken without looking at it, and it is not used up: the
        // same word becomes the path and also switches the inspection on.
        QTest::newRow("path is the next argument as it stands")
            << QStringList{exe, QStringLiteral("--render-page"), QStringLiteral("--inspect-fixture")} << true
            << QStringLiteral("--inspect-fixture");
        QTest::newRow("whole arguments only")
            << QStringList{exe, QStringLiteral("--inspect-fixture=1"), QStringLiteral("--Render-Page"), QStringLiteral("x")}
            << false << QString();
    }

    void readingOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, inspect);
        QFETCH(QString, path);
        // The qualification is needed: inside this class the plain name means the test slot, which
        // hides the function of the same name brought in by the using directive.
        const ReadingOptions options = OfficeCheckFormats::readingOptions(arguments);
        QCOMPARE(options.inspectFixture, inspect);
        // A null path in the row stands for "no path expected", so the rows need no further column
        // for whether one is present.
        QCOMPARE(options.renderPagePath.has_value(), !path.isNull());
        if (options.renderPagePath)
            QCOMPARE(*options.renderPagePath, path);
    }

    void integrationOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("unified");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("translate");
        QTest::addColumn<int>("deadline");
        const QString exe = QStringLiteral("veltora-pro");
        const QString check = QStringLiteral("--office-integration-check");
        QTest::newRow("none") << QStringList{exe, check} << false << false << false << 55;
        QTest::newRow("hover and translate anywhere")
            << QStringList{exe, QStringLiteral("--translate-fixture"), check, QStringLiteral("--hover-fixture")} << false
            << true << true << 55;
        // Only the unified run raises the limit, from 55 to 120 seconds. The hover option given
        // with it changes nothing there, just as hover and translate together stay at 55 in the
        // row above.
        QTest::newRow("unified takes longer")
            << QStringList{exe, check, QStringLiteral("--unified-fixture"), QStringLiteral("--hover-fixture")} << true
            << true << false << 120;
        // Options match by exact, case-sensitive equality: a value attached with "=", other
        // capitals or missing dashes leave everything at its default.
        QTest::newRow("whole arguments only")
            << QStringList{exe, check, QStringLiteral("--unified-fixture=1"), QStringLiteral("--Hover-Fixture"),
                           QStringLiteral("translate-fixture")}
            << false << false << false << 55;
    }

    void integrationOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, unified);
        QFETCH(bool, hover);
        QFETCH(bool, translate);
        QFETCH(int, deadline);
        const OfficeIntegrationCheck::Options options = OfficeIntegrationCheck::Options::parse(arguments);
        QCOMPARE(options.unified, unified);
        QCOMPARE(options.hover, hover);
        QCOMPARE(options.translate, translate);
        QCOMPARE(options.deadline().count(), deadline);
        // The check handed to the frame must carry the same limit as the parsed options, here in
        // milliseconds: 55 becomes 55000. The check is only built and never run, so no office
        // program is needed.
        QCOMPARE(OfficeIntegrationCheck::check(arguments).deadline, std::chrono::milliseconds(deadline * 1000));
    }

    // The document name a window title shows, before the suite's own name, must be the fixture's
    // exactly.
    void integrationFixtureTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("fixture");
        QTest::newRow("LibreOffice") << QStringLiteral("Veltora-Office-check.docx - LibreOffice Writer") << true;
        // A title without any separator is taken as the document name itself. That is also why
        // "LibreOffice" alone, in the last row, is compared as a name and refused.
        QTest::newRow("bare") << QStringLiteral("Veltora-Office-check.docx") << true;
        QTest::newRow("WPS") << QStringLiteral("Veltora-Office-check.docx - WPS Office") << true;
        QTest::newRow("case") << QStringLiteral("veltora-office-check.docx - LibreOffice Writer") << false;
        // A longer name that shares its beginning with the fixture's is another document, so a
        // comparison by prefix would not do.
        QTest::newRow("one character") << QStringLiteral("Veltora-Office-check2.docx - LibreOffice Writer") << false;
        QTest::newRow("another kind") << QStringLiteral("Veltora-Office-check.doc - LibreOffice Writer") << false;
        QTest::newRow("another document") << QStringLiteral("Other.docx - LibreOffice Writer") << false;
        QTest::newRow("no document") << QStringLiteral("LibreOffice") << false;
    }

    void integrationFixtureTitles()
    {
        QFETCH(QString, title);
        QFETCH(bool, fixture);
        QCOMPARE(OfficeIntegrationCheck::isFixtureTitle(title), fixture);
    }
};

// Runs without a GUI application object, since the tests compare only values and texts and open no
// window.
QTEST_GUILESS_MAIN(OfficeCheckFormatsTest)
#include "tst_OfficeCheckFormats.moc"
