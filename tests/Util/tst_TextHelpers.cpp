/*
 * Checks small helpers that share no state: cutting and counting text by the characters a reader
 * sees, counting words, converting dates to seconds from the start of 2001, and bringing UUID
 * strings to one form. Slots with a table take their rows from the slot of the same name ending in
 * _data, which Qt Test runs first. The character functions are tested on chosen texts with known
 * answers and again on generated texts that carry their own boundaries.
 */
#include "Util/ReferenceDate.h"
#include "Util/Text/Graphemes.h"
#include "Util/Text/Uuid.h"
#include "Util/Text/WordCount.h"
#include "support/ClusterTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class TestTextHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void count_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ascii") << QStringLiteral("abc") << 3;
        // Four emoji joined by three zero-width joiners: seven code points and eleven UTF-16
        // units, but one character to the reader.
        QTest::newRow("zwj family emoji") << QStringLiteral("👨‍👩‍👧‍👦") << 1;
        QTest::newRow("flag") << QStringLiteral("🇯🇵") << 1;
        QTest::newRow("combining mark") << QStringLiteral("e\u0301") << 1;
        // This character lies outside the 16-bit range, so a QString holds it as a surrogate pair:
        // size() is 2 and the count is 1.
        QTest::newRow("cjk extension b") << QString::fromUcs4(U"\U00020000") << 1;
        QTest::newRow("crlf") << QStringLiteral("\r\n") << 1;
        // The five are the letter, the family, the accented e, the Chinese character and the one
        // from extension B.
        QTest::newRow("mixed") << QStringLiteral("a👨‍👩‍👧‍👦e\u0301中") + QString::fromUcs4(U"\U00020000") << 5;
        QTest::newRow("Thai with marks") << QStringLiteral("น้ำที่กำ") << 3;
        QTest::newRow("Devanagari with marks") << QStringLiteral("हिंदी") << 2;
        // Regional indicators pair off from the left, so four in a row make two flags, not one run
        // and not four characters.
        QTest::newRow("two flags") << QStringLiteral("🇯🇵🇹🇭") << 2;
        QTest::newRow("Thai before an emoji") << QStringLiteral("ก😀") << 2;
        // The mark joins the space before it, so the characters are "a", the marked space and "b".
        QTest::newRow("space carrying a mark") << QStringLiteral("a \u0301b") << 3;
    }
    void count()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(Graphemes::count(text), count);
        // The limit itself is still allowed: three characters do not exceed 3 but do exceed 2. For
        // the empty text the second limit is -1, and even that must not count as exceeded.
        QCOMPARE(Graphemes::exceeds(text, count), false);
        QCOMPARE(Graphemes::exceeds(text, count - 1), count > 0);
    }

    // Words as a reader counts them, never characters: an 8-word sentence is 8, whatever its
    // punctuation; each Han or kana character is one; Korean counts its spaced words.
    void wordCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("words");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("only spaces and punctuation") << QStringLiteral("  \n… -- !? ") << 0;
        QTest::newRow("English sentence") << QStringLiteral("The quick brown fox jumps over the dog.") << 8;
        // Neither an apostrophe nor a decimal point splits a word: It's, 3.14, isn't, it.
        QTest::newRow("contraction and number") << QStringLiteral("It's 3.14, isn't it?") << 4;
        // Eight Han characters count one each, and the closing full stop adds nothing.
        QTest::newRow("Chinese") << QStringLiteral("这个项目进展顺利。") << 8;
        QTest::newRow("Japanese kana and kanji") << QStringLiteral("日本語のテスト") << 7;
        QTest::newRow("Korean") << QStringLiteral("한국어 문장입니다") << 2;
        // Both rules in one text: two Latin words plus two Han characters make 4.
        QTest::newRow("mixed") << QStringLiteral("Veltora 翻译 works") << 4;
    }
    void wordCount()
    {
        QFETCH(QString, text);
        QFETCH(int, words);
        QCOMPARE(WordCount::count(text), words);
    }

    // The text has four characters of different lengths in UTF-16. A length past the end gives the
    // whole text, and a start past the end gives an empty string, so callers need not check the
    // size first.
    void prefixSuffixMid()
    {
        const QString text = QStringLiteral("a👨‍👩‍👧‍👦e\u0301中");
        QCOMPARE(Graphemes::prefix(text, 2), QStringLiteral("a👨‍👩‍👧‍👦"));
        QCOMPARE(Graphemes::prefix(text, 0), QString());
        QCOMPARE(Graphemes::prefix(text, 99), text);
        QCOMPARE(Graphemes::suffix(text, 2), QStringLiteral("e\u0301中"));
        QCOMPARE(Graphemes::suffix(text, 99), text);
        QCOMPARE(Graphemes::mid(text, 1, 2), QStringLiteral("👨‍👩‍👧‍👦e\u0301"));
        QCOMPARE(Graphemes::mid(text, 3), QStringLiteral("中"));
        QCOMPARE(Graphemes::mid(text, 9), QString());
    }

    // Every cut falls between two characters, whatever the script: checked on generated texts
    // against the boundaries they were built with.
    void generatedTexts()
    {
        for (quint32 seed = 1; seed <= 200; ++seed) {
            // The requested size runs from 1 to 40 with the seed, and the seed alone selects the
            // text, so a failing one can be generated again.
            const TestSupport::ClusterText generated = TestSupport::generatedClusterText(seed, int(seed % 40) + 1);
            const QString& text = generated.text;
            const int total = generated.count();
            QCOMPARE(Graphemes::boundaries(text), generated.boundaries);
            QCOMPARE(Graphemes::count(text), total);
            QVERIFY(!Graphemes::exceeds(text, total));
            QVERIFY(Graphemes::exceeds(text, total - 1));
            // Entry k is the UTF-16 offset at which character k starts, and one more entry marks
            // the end of the text, so ends.at(total) is valid.
            const QList<qsizetype>& ends = generated.boundaries;
            const int n = int(seed % 7);
            // Clamped because n runs from 0 to 6 and can pass the end of a short text. With n = 5
            // and total = 6, from is 5 and to is 6: mid() must return just the last character, and
            // suffix() must start at ends.at(1).
            const int from = std::min(n, total);
            const int to = std::min(n + 2, total);
            QCOMPARE(Graphemes::prefix(text, n), generated.prefix(from));
            QCOMPARE(Graphemes::suffix(text, n), text.mid(ends.at(std::max(0, total - n))));
            QCOMPARE(Graphemes::mid(text, n, 2), text.mid(ends.at(from), ends.at(to) - ends.at(from)));
            QCOMPARE(Graphemes::utf16Offset(text, n), ends.at(from));
        }
        // Even an empty text has its one boundary at 0, so the list is not empty.
        QCOMPARE(Graphemes::boundaries(QString()), QList<qsizetype>{0});
    }

    void referenceDates_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<double>("seconds");
        QTest::newRow("reference") << QStringLiteral("2001-01-01T00:00:00.000Z") << 0.0;
        QTest::newRow("before") << QStringLiteral("2000-12-31T23:59:59.000Z") << -1.0;
        // From 1970 to 2001 there are 31 years with 8 leap days: 11323 days of 86400 seconds,
        // negative because the date lies before the reference.
        QTest::newRow("unix epoch") << QStringLiteral("1970-01-01T00:00:00.000Z") << -978307200.0;
        QTest::newRow("with ms") << QStringLiteral("2024-03-01T12:00:00.500Z") << 730987200.5;
    }
    void referenceDates()
    {
        QFETCH(QString, iso);
        QFETCH(double, seconds);
        const QDateTime dateTime = QDateTime::fromString(iso, Qt::ISODateWithMs);
        // Both directions are checked, so a wrong offset in one cannot be hidden by the same error
        // in the other.
        QCOMPARE(ReferenceDate::fromDateTime(dateTime).seconds(), seconds);
        QCOMPARE(ReferenceDate(seconds).toDateTime(), dateTime);
    }

    void referenceDateSecondsSurviveAJsonRoundTrip()
    {
        // Stored files keep sub-millisecond digits; they must come back byte for byte.
        const double seconds = 787654321.1234567;
        const QByteArray json = QJsonDocument(QJsonArray{ReferenceDate(seconds).seconds()}).toJson(QJsonDocument::Compact);
        QCOMPARE(QJsonDocument::fromJson(json).array().at(0).toDouble(), seconds);
    }

    void uuids()
    {
        const QString id = Uuid::create();
        // 32 hexadecimal digits and four hyphens, without braces.
        QCOMPARE(id.size(), 36);
        QCOMPARE(id, id.toUpper());
        QVERIFY(Uuid::isValid(id));
        QCOMPARE(Uuid::normalized(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")),
                 QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
        // An empty string is the answer for text that is not accepted. The braced form is refused
        // as well, not stripped of its braces.
        QCOMPARE(Uuid::normalized(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}")), QString());
        QCOMPARE(Uuid::normalized(QStringLiteral("not-a-uuid")), QString());
    }
};

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_TextHelpers.moc"
