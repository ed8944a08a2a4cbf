// The drawing rules of bilingual PDF pages: fitted line sizes, background samples, text colour,
// pagination of long translations, and the text maps of drawn fonts.

#include "Capture/Documents/PDFTranslatedLayoutView.h"
#include "Capture/Documents/PDFTranslationExporter.h"
#include "Capture/Documents/PDFTranslationPageView.h"
#include "Platform/Modules/PdfReading/ToUnicodeMaps.h"

#include <QImage>
#include <QPainter>
#include <QTest>

// Measures translated PDF pages with the same font and layout helpers the drawing code offers, and
// checks the results against fixed numbers, pixels and strings. A slot with a matching _data slot
// runs once per table row, fetching its columns by name. The pagination slots split a long text,
// then pass the pieces to shared helpers that compare them with the source text and measure each
// one against the page body. Other slots paint into small images and read the pixels back. No slot
// leaves state for another, so they can run in any order.
class tst_PDFPageRendering : public QObject {
    Q_OBJECT

private:
    // Lays the text out in the width of the page body and returns the column's height. Font size
    // 13 and zh-Hans are fixed here, also for the slots that paginate with "en", so the limit
    // checks hold only while these settings agree with the ones paginate measures with.
    static double bodyHeight(const QString& text, QSizeF page)
    {
        const QSizeF box = PDFTranslationPageView::bodySizeFor(page);
        return PDFPageText::column(text, PDFPageText::font(13, QStringLiteral("zh-Hans")), box.width(),
                                   PDFTranslationPageView::lineSpacing, PDFTranslationPageView::paragraphSpacing)
            .height;
    }

    // Nothing but white space is lost between the text and its pieces, and every piece fits.
    static void checkPieces(const QString& text, const QStringList& pieces, QSizeF page)
    {
        // White space trimmed at a cut is gone from the pieces, so both sides are compared without
        // any. A character dropped, repeated or moved still shows up as a difference.
        QString joined = pieces.join(QString());
        QString original = text;
        joined.remove(QRegularExpression(QStringLiteral("\\s")));
        original.remove(QRegularExpression(QStringLiteral("\\s")));
        // On failure QCOMPARE returns from this helper only. The test is marked as failed, but the
        // calling slot carries on.
        QCOMPARE(joined, original);
        const double limit = PDFTranslationPageView::bodySizeFor(page).height();
        for (const QString& piece : pieces) {
            QCOMPARE(piece, piece.trimmed());
            QVERIFY2(bodyHeight(piece, page) <= limit, qPrintable(piece.left(40)));
        }
    }

    // Where each piece but the last ends in `text`: the unit just after it.
    static QList<QChar> cutCharacters(const QString& text, const QStringList& pieces)
    {
        // Each search starts where the previous piece ended, so repeated words match the right
        // occurrence. For "a\nb" cut into "a" and "b", at becomes 0 + 1 = 1 and the character
        // noted is the newline. The pieces must occur unchanged in the text.
        QList<QChar> after;
        qsizetype at = 0;
        // The last piece is left out because nothing need follow it: at could equal text.size(),
        // which is out of range for text.at().
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
            at = text.indexOf(pieces.at(i), at) + pieces.at(i).size();
            after << text.at(at);
        }
        return after;
    }

private slots:
    void fittedFontSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        // The upper bounds follow from 0.92 of the box height with a ceiling of 22 and a floor of
        // 4. A height of 10 gives 9.2 and 14 gives 12.88, 40 would give 36.8 and is held at 22,
        // and 4 would give 3.68 and is lifted to 4.
        QTest::newRow("10 high") << QStringLiteral("Hi") << QRectF(0, 0, 400, 10) << 4.25 << 9.2;
        QTest::newRow("40 high") << QStringLiteral("Hi") << QRectF(0, 0, 400, 40) << 9.2 << 22.0;
        QTest::newRow("4 high") << QStringLiteral("Hi") << QRectF(0, 0, 400, 4) << 4.0 << 5.0;
        QTest::newRow("CJK") << QStringLiteral("译文：一个表格") << QRectF(0, 0, 400, 14) << 8.0 << 12.88;
        QTest::newRow("too wide") << QStringLiteral("A translation far wider than its line") << QRectF(0, 0, 20, 12) << 4.0 << 4.0;
    }

    void fittedFontSize()
    {
        QFETCH(QString, text);
        QFETCH(QRectF, box);
        QFETCH(double, lowest);
        QFETCH(double, highest);
        const double size = PDFTranslatedLayoutView::fittedFontSize(text, box, QStringLiteral("zh-Hans"));
        QVERIFY2(size >= lowest && size <= highest, qPrintable(QString::number(size)));
        // At the floor of 4 the text may be larger than its box, as in the "too wide" row, so the
        // fit is checked only above it.
        if (size > 4) {
            const PDFPageText::Line line = PDFPageText::line(text, PDFPageText::font(size, QStringLiteral("zh-Hans")));
            QVERIFY(line.width <= box.width() + 0.5);
            QVERIFY(line.height <= box.height() + 0.5);
            // A quarter point more would not fit.
            const PDFPageText::Line larger =
                PDFPageText::line(text, PDFPageText::font(size + 0.5, QStringLiteral("zh-Hans")));
            // The size must be the largest possible: half a point more has to break the height
            // rule, the ceiling, the width or the measured height. For the box 10 high, a result
            // of 9.2 passes because 9.7 exceeds 9.2.
            QVERIFY(size + 0.5 > std::min(22.0, box.height() * 0.92) || larger.width > box.width() + 0.5
                    || larger.height > box.height() + 0.5);
        }
    }

    // The text a too-narrow box gets is clipped to it, never wrapped onto a second line.
    void tooWideTextStaysInItsBox()
    {
        PDFTranslatedLayoutView view;
        view.mediaBounds = QRectF(0, 0, 200, 100);
        view.languageCode = QStringLiteral("en");
        // Block rectangles count y from the bottom of the page. This one spans 50 to 60 there,
        // which is 40 to 50 from the top of a picture 100 high.
        view.blocks.append({PDFLayoutBlock{QStringLiteral("ab"), QRectF(20, 50, 30, 10)},
                            QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")});
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        // 2835 dots per metre is 72 dots per inch, so one PDF point is one pixel and page
        // coordinates can be compared with pixels directly.
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&image);
            view.draw(painter);
        }
        // Box in the picture: x 19.6…50.4, y 39.75…50.25 (from the top).
        QRect inked;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    inked |= QRect(x, y, 1, 1);
        // A blank picture would meet the bounds check without showing anything, so some ink is
        // required first.
        QVERIFY(!inked.isEmpty());
        // The rectangle covers pixels 19 to 51 across and 39 to 51 down, the box rounded outwards.
        // A second line of text would put ink below row 51.
        QVERIFY2(QRect(19, 39, 33, 13).contains(inked), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(inked.x()).arg(inked.y()).arg(inked.width()).arg(inked.height())));
    }

    void sampledBackground()
    {
        PDFTranslatedLayoutView view;
        view.mediaBounds = QRectF(0, 0, 100, 100);
        // With no page bitmap set, the background is white.
        QCOMPARE(view.sampledBackground(QRectF(10, 40, 80, 20)), QColor(Qt::white));

        // Samples at x 11, 50, 89 and y 38.5, 61.5: the two at x 89 fall on black.
        QImage bitmap(100, 100, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        // The unnamed painter is destroyed at the end of this statement, so the bitmap is finished
        // before it is assigned. Two of six samples are black and the answer is pure white, which
        // shows that the samples are not averaged.
        QPainter(&bitmap).fillRect(QRect(80, 0, 20, 100), Qt::black);
        view.pageBitmap = bitmap;
        QCOMPARE(view.sampledBackground(QRectF(10, 40, 80, 20)).rgb(), QColor(Qt::white).rgb());

        // A line at the bottom edge: its lower samples fall below the picture and are skipped,
        // so the grey above it decides, not the black of the last row.
        bitmap.fill(Qt::white);
        {
            QPainter painter(&bitmap);
            painter.fillRect(QRect(0, 99, 100, 1), Qt::black);
            // The blue band covers rows 80 to 90. The line occupies rows 90 to 100 of the picture,
            // so its upper samples at 88.5 land in the band and its lower ones at 101.5 lie
            // outside.
            painter.fillRect(QRect(0, 80, 100, 11), QColor(0, 0, 255));
        }
        // QImage copies share data only until one is changed. Repainting bitmap detached it from
        // the view's copy, so it has to be assigned again.
        view.pageBitmap = bitmap;
        QCOMPARE(view.sampledBackground(QRectF(10, 0, 80, 10)).rgb(), QColor(0, 0, 255).rgb());

        // Entirely outside: white.
        QCOMPARE(view.sampledBackground(QRectF(300, 300, 10, 10)), QColor(Qt::white));
    }

    void textColor_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("expected");
        // The two greys close in on the brightness at which the text turns from white to black.
        // Pure red and pure green have the same plain average but expect different colours, so the
        // channels must be weighted.
        QTest::newRow("grey 0.47") << QColor::fromRgbF(0.47f, 0.47f, 0.47f) << QColor(Qt::white);
        QTest::newRow("grey 0.49") << QColor::fromRgbF(0.49f, 0.49f, 0.49f) << QColor(Qt::black);
        QTest::newRow("green") << QColor(0, 255, 0) << QColor(Qt::black);
        QTest::newRow("red") << QColor(255, 0, 0) << QColor(Qt::white);
        QTest::newRow("navy header") << QColor::fromRgbF(0.03f, 0.34f, 0.55f) << QColor(Qt::white);
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
    }

    void textColor()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, expected);
        QCOMPARE(PDFTranslatedLayoutView::textColor(background), expected);
    }

    void paginateNothing()
    {
        // Empty text and text of white space alone give one piece holding this notice, not an
        // empty list. Real text loses its outer white space.
        const QStringList notice{QStringLiteral("(No translation on this page)")};
        QCOMPARE(PDFTranslationPageView::paginate(QString(), QSizeF(612, 792), QStringLiteral("en")), notice);
        QCOMPARE(PDFTranslationPageView::paginate(QStringLiteral(" \n\n  \t\n"), QSizeF(612, 792), QStringLiteral("en")), notice);
        QCOMPARE(PDFTranslationPageView::paginate(QStringLiteral("  short  "), QSizeF(612, 792), QStringLiteral("en")),
                 QStringList{QStringLiteral("short")});
    }

    void paginateCutsAtNewlines()
    {
        const QSizeF page(520, 700);
        QString text;
        for (int i = 0; i < 120; ++i)
            text += QStringLiteral("Paragraph %1 with a few words in it.\n").arg(i);
        const QStringList pieces = PDFTranslationPageView::paginate(text, page, QStringLiteral("en"));
        QVERIFY(pieces.size() >= 2);
        checkPieces(text, pieces, page);
        // While newlines are available, a cut has to fall on one, even where a few more words
        // would have fitted.
        for (QChar c : cutCharacters(text, pieces))
            QCOMPARE(c, QLatin1Char('\n'));
        // Each piece holds whole paragraphs.
        for (const QString& piece : pieces)
            QVERIFY(piece.endsWith(QLatin1Char('.')));
    }

    void paginateCutsAtSpacesWithoutNewlines()
    {
        const QSizeF page(520, 700);
        QString text;
        // The text has spaces but no newline, so the cuts must fall back to spaces and no word may
        // be split.
        for (int i = 0; i < 900; ++i)
            text += QStringLiteral("word%1 ").arg(i);
        const QStringList pieces = PDFTranslationPageView::paginate(text, page, QStringLiteral("en"));
        QVERIFY(pieces.size() >= 2);
        checkPieces(text, pieces, page);
        for (QChar c : cutCharacters(text, pieces))
            QCOMPARE(c, QLatin1Char(' '));
    }

    void paginateCutsWhereTextStopsFitting()
    {
        const QSizeF page(612, 792);
        // With neither newlines nor spaces to cut at, only the height limit decides where a piece
        // ends.
        const QString text = QString(4000, QChar(0x8BD1));
        const QStringList pieces = PDFTranslationPageView::paginate(text, page, QStringLiteral("zh-Hans"));
        QVERIFY(pieces.size() >= 2);
        checkPieces(text, pieces, page);
        // The first piece is the longest prefix that fits.
        const double limit = PDFTranslationPageView::bodySizeFor(page).height();
        // Adding one more character to the first piece must push it over the limit. This catches a
        // search that stops one character early, while checkPieces catches one that stops too
        // late.
        QVERIFY(bodyHeight(text.left(pieces.first().size() + 1), page) > limit);
    }

    void paginateKeepsSurrogatePairsWhole()
    {
        const QSizeF page(520, 700);
        QString text;
        // Each character takes two UTF-16 units, so a cut chosen by unit count alone could fall
        // between the halves of a pair.
        for (int i = 0; i < 3000; ++i)
            text += QString::fromUcs4(U"\U00020000");
        const QStringList pieces = PDFTranslationPageView::paginate(text, page, QStringLiteral("zh-Hans"));
        QVERIFY(pieces.size() >= 2);
        for (const QString& piece : pieces)
            QVERIFY(!piece.front().isLowSurrogate() && !piece.back().isHighSurrogate());
        // The text contains no white space, so trimming removes nothing and the pieces must join
        // to exactly the original.
        QCOMPARE(pieces.join(QString()), text);
    }

    void textPageTitlesAndSizes()
    {
        QCOMPARE(PDFTranslationExporter::textPageTitle(2, 5, 1, 1), QStringLiteral("Translation on page 2 / 5"));
        // The part number appears only when a page's translation takes more than one text page.
        QCOMPARE(PDFTranslationExporter::textPageTitle(2, 5, 1, 3), QStringLiteral("Translation on page 2 / 5（1/3）"));
        QCOMPARE(PDFTranslationExporter::textPageTitle(2, 5, 3, 3), QStringLiteral("Translation on page 2 / 5（3/3）"));
        // Width and height are raised separately to at least 520 and 700: 400 by 600 grows both
        // ways, while 900 by 300 keeps its width and gets only the height of 700.
        QCOMPARE(PDFTranslationExporter::textPageSize(QSizeF(400, 600)), QSizeF(520, 700));
        QCOMPARE(PDFTranslationExporter::textPageSize(QSizeF(612, 792)), QSizeF(612, 792));
        QCOMPARE(PDFTranslationExporter::textPageSize(QSizeF(900, 300)), QSizeF(900, 700));
    }

    void cleanLines()
    {
        // Runs of spaces and tabs shrink to one space, and blank or single-character lines are
        // dropped. The emoji takes two UTF-16 units yet goes the way of "x", so units are not what
        // is counted.
        QCOMPARE(PDFTranslationExporter::cleanLines(QStringLiteral("  Hello \t  world  \nx\n\n 一个 \n👍\nab")),
                 (QStringList{QStringLiteral("Hello world"), QStringLiteral("一个"), QStringLiteral("ab")}));
    }

    void searchableTextMaps()
    {
        // As Qt writes them: one range of listed destinations.
        const QByteArray qt = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                              "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                              "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<2F00> <4E2A> <FB01> <FB03> ]\n"
                              "endbfrange\n1 beginbfchar\n<0010> <0041>\nendbfchar\n"
                              "3 beginbfrange\n<0020> <0022> <2F08>\nendbfrange\n"
                              "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        const std::optional<QByteArray> fixed = Platform::ToUnicodeMaps::searchable(qt);
        QVERIFY(fixed);
        // Ranges are spread into single entries and compatibility characters replaced by ordinary
        // ones. The radical 2F00 becomes 4E00, and the ligature FB01 becomes the two letters 0066
        // 0069. The range from 2F08 is counted up first, so code 0021 stands for 2F09 and maps to
        // 513F.
        for (const char* entry : {"<0001> <4E00>", "<0002> <4E2A>", "<0003> <00660069>", "<0004> <006600660069>",
                                  "<0010> <0041>", "<0020> <4EBA>", "<0021> <513F>", "<0022> <5165>", "<0000> <0000>"}) {
            QVERIFY2(fixed->contains(entry), entry);
        }
        QVERIFY(fixed->startsWith("/CIDInit"));
        QVERIFY(fixed->contains("endcmap\nCMapName"));
        // The bare word covers both the begin and the end operator, so no range may remain in any
        // form.
        QVERIFY(!fixed->contains("bfrange"));

        // No value comes back when there is nothing to replace, nor when a destination lacks its
        // closing bracket, as in the second map.
        QVERIFY(!Platform::ToUnicodeMaps::searchable("1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"
                                                     "1 beginbfchar\n<41> <0041>\nendbfchar\nendcmap\n"));
        QVERIFY(!Platform::ToUnicodeMaps::searchable("1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"
                                                     "1 beginbfchar\n<41> <2F00\nendbfchar\nendcmap\n"));
    }
};

// Fonts and text painting need a QGuiApplication, which this macro creates when Qt Gui is linked.
QTEST_MAIN(tst_PDFPageRendering)
#include "tst_PDFPageRendering.moc"
