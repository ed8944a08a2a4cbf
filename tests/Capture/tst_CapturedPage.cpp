/*
 * Checks a captured page as a plain value: how its short blocks are merged, how its text is read
 * out, and what a new page starts with. It also fixes the strings and JSON forms in which capture
 * kinds and blocks are written and read back. The merging and JSON tests are driven by tables,
 * where each row of a _data function is fetched by the test of the same name. Most pages come from
 * pageOf(), which fills the other fields with values unlike the defaults, so that a field lost on
 * the way is noticed.
 */
#include "Capture/CapturedPage.h"
#include "Util/Localization.h"
#include "Util/Text/Uuid.h"

#include <QJsonDocument>
#include <QTest>

// Makes the type known to Qt's meta-type system, through which the `block` column of blockJson is
// stored and fetched.
Q_DECLARE_METATYPE(std::optional<CapturedBlock>)

namespace {

// The separator, U+3000, that merging puts between the texts it joins.
const QString ideographicSpace(QChar(0x3000));

// QString's own repeating constructor takes a single QChar, too little for an emoji made of
// several code units.
QString repeat(const QString& unit, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// A block text of `n` characters, distinct per block so a swapped order shows.
QString chars(int n, char letter = 'a')
{
    return QString(n, QLatin1Char(letter));
}

CapturedPage pageOf(const QStringList& texts)
{
    CapturedPage page;
    page.kind = CaptureKind::accessibility;
    page.appName = QStringLiteral("Preview");
    page.appBundleID = QStringLiteral("com.apple.Preview");
    page.title = QStringLiteral("Report.pdf");
    page.url = QStringLiteral("/home/user/Report.pdf");
    page.detectedLanguage = QStringLiteral("de");
    page.truncatedTotal = 4;
    page.partial = true;
    page.warning = QStringLiteral("read from the window");
    // Ids that are not positions, so renumbering shows.
    for (int i = 0; i < texts.size(); ++i)
        page.blocks.append(CapturedBlock{100 + i, texts.at(i)});
    return page;
}

} // namespace

class TestCapturedPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs even when a check fails halfway, so the Japanese set by one test cannot leak into the
    // next.
    void cleanup() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void mergingShortBlocks_data()
    {
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<QStringList>("merged");

        QTest::newRow("two short then a long one")
            << QStringList{chars(10, 'a'), chars(10, 'b'), chars(300, 'c')}
            << QStringList{chars(10, 'a') + ideographicSpace + chars(10, 'b'), chars(300, 'c')};

        QStringList twelve;
        for (int i = 0; i < 12; ++i)
            twelve.append(chars(25, char('a' + i)));
        // Nine texts make 225 characters, and a tenth would make 250, over the limit of 240. The
        // block that does not fit stays alone and does not open the next group, so the last two
        // are joined with each other.
        QTest::newRow("twelve of 25: nine, the tenth alone, then two")
            << twelve
            << QStringList{twelve.mid(0, 9).join(ideographicSpace), twelve.at(9),
                           twelve.at(10) + ideographicSpace + twelve.at(11)};

        QTest::newRow("one short block keeps its text") << QStringList{chars(5)} << QStringList{chars(5)};
        QTest::newRow("no blocks") << QStringList{} << QStringList{};

        QStringList exactly240;
        for (int i = 0; i < 10; ++i)
            exactly240.append(chars(24, char('a' + i)));
        // Ten texts of 24 make 240 and still fit. The joined text is 249 long, so the nine
        // separators do not count towards the limit.
        QTest::newRow("a group may reach exactly 240") << exactly240 << QStringList{exactly240.join(ideographicSpace)};

        // The limit for a short block is inclusive. The last block is short too, but the long one
        // before it has closed the group.
        QTest::newRow("28 is short, 29 is not")
            << QStringList{chars(28, 'a'), chars(28, 'b'), chars(29, 'c'), chars(28, 'd')}
            << QStringList{chars(28, 'a') + ideographicSpace + chars(28, 'b'), chars(29, 'c'), chars(28, 'd')};

        // Joining the two outer blocks across the long one would change the reading order.
        QTest::newRow("a long block between short ones splits the groups")
            << QStringList{chars(3, 'a'), chars(40, 'b'), chars(3, 'c')}
            << QStringList{chars(3, 'a'), chars(40, 'b'), chars(3, 'c')};

        // 20 user-perceived characters, but 160 UTF-16 units and 500 bytes: still short.
        const QString family = repeat(QStringLiteral("👨‍👩‍👧"), 20);
        // Ten characters, but 30 bytes in UTF-8, so a count of bytes would take it for a long
        // block.
        const QString cjk = QStringLiteral("这是一个十个字的句子");
        QTest::newRow("lengths count characters, not code units or bytes")
            << QStringList{family, cjk} << QStringList{family + ideographicSpace + cjk};
    }
    void mergingShortBlocks()
    {
        QFETCH(QStringList, blocks);
        QFETCH(QStringList, merged);

        const CapturedPage page = pageOf(blocks);
        const CapturedPage result = page.consolidatingShortBlocks(28, 240);
        QCOMPARE(result.texts(), merged);
        // The blocks went in with ids from 100 on and must come out numbered by position.
        for (int i = 0; i < result.blocks.size(); ++i)
            QCOMPARE(result.blocks.at(i).id, i);

        // Everything but the blocks is the receiver's, the identifier included.
        CapturedPage rest = result;
        rest.blocks = page.blocks;
        QCOMPARE(rest, page);
    }

    void textViews()
    {
        const CapturedPage page = pageOf({QStringLiteral("first"), QStringLiteral("second line")});
        QCOMPARE(page.texts(), (QStringList{"first", "second line"}));
        QCOMPARE(page.fullText(), QStringLiteral("first\nsecond line"));
        QCOMPARE(pageOf({}).fullText(), QString());
    }

    void everyCaptureIsANewPage()
    {
        // Default construction alone must give each page its own identifier and a capture time.
        const CapturedPage a;
        const CapturedPage b;
        QVERIFY(Uuid::isValid(a.id));
        QCOMPARE(a.id, a.id.toUpper());
        QVERIFY(a.id != b.id);
        QVERIFY(a.capturedAt.isValid());
        QCOMPARE(a.truncatedTotal, 0);
        QVERIFY(!a.partial && !a.warning && !a.url && !a.detectedLanguage);
    }

    void kindRawValuesAndNames()
    {
        const QList<CaptureKind> all = CaptureKind::allCases();
        QCOMPARE(all.size(), 4);
        QStringList raw;
        QStringList names;
        for (const CaptureKind& kind : all) {
            raw.append(kind.rawValue());
            names.append(kind.displayName());
            // Each raw value must lead back to its own kind, or stored kinds could not be read
            // again.
            QCOMPARE(CaptureKind::fromRawValue(kind.rawValue()), std::optional(kind));
        }
        QCOMPARE(raw, (QStringList{"browser-script", "accessibility", "ocr", "document"}));
        QCOMPARE(names, (QStringList{"Browser script", "Accessibility (AX)", "Screen OCR", "Original document"}));

        // Raw values are matched exactly: neither the enumerator's name nor another letter case is
        // accepted.
        QCOMPARE(CaptureKind::fromRawValue(QStringLiteral("browserScript")), std::nullopt);
        QCOMPARE(CaptureKind::fromRawValue(QStringLiteral("OCR")), std::nullopt);
        QCOMPARE(CaptureKind::fromJson(QJsonValue(QStringLiteral("document"))), std::optional(CaptureKind(CaptureKind::document)));

        // Only a difference from the English name is checked, so the Japanese wording may change
        // freely.
        Localization::setCurrentLanguage(QStringLiteral("ja"));
        QVERIFY(CaptureKind(CaptureKind::document).displayName() != QStringLiteral("Original document"));
    }

    void blockJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<CapturedBlock>>("block");

        QTest::newRow("both keys") << QByteArray("{\"id\":3,\"text\":\"Hello\"}")
                                   << std::optional(CapturedBlock{3, QStringLiteral("Hello")});
        // An empty text is valid and is not treated as a missing one.
        QTest::newRow("extra keys ignored") << QByteArray("{\"text\":\"\",\"id\":0,\"rect\":[1,2]}")
                                            << std::optional(CapturedBlock{0, QString()});
        QTest::newRow("missing id") << QByteArray("{\"text\":\"Hello\"}") << std::optional<CapturedBlock>();
        QTest::newRow("missing text") << QByteArray("{\"id\":1}") << std::optional<CapturedBlock>();
        // The id is not converted: "1" is refused, and 1.5 in the next row is not cut down to 1.
        QTest::newRow("id as text") << QByteArray("{\"id\":\"1\",\"text\":\"a\"}") << std::optional<CapturedBlock>();
        QTest::newRow("fractional id") << QByteArray("{\"id\":1.5,\"text\":\"a\"}") << std::optional<CapturedBlock>();
        QTest::newRow("null text") << QByteArray("{\"id\":1,\"text\":null}") << std::optional<CapturedBlock>();
    }
    void blockJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<CapturedBlock>, block);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        QCOMPARE(CapturedBlock::fromJson(object), block);
        // Only a block that was read can be written again; what toJson() gives must read back as
        // the same block.
        if (block)
            QCOMPARE(CapturedBlock::fromJson(block->toJson()), block);
    }
};

QTEST_GUILESS_MAIN(TestCapturedPage)
#include "tst_CapturedPage.moc"
