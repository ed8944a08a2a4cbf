/*
 * Checks how long texts are cut into pieces, how pieces are packed into bounded chunks, and how
 * translated pieces are joined back. Cutting yields a list of pieces and a mapping: for each input
 * text, the positions of its pieces in that list, the whitespace taken out after each piece, and
 * any blanks taken off the front. Packing works on the pieces, and rejoining needs translations in
 * the same order as the pieces, since the mapping refers to them by position. Table rows pin
 * single cutting rules, while the later tests run whole texts through splitting and rejoining at
 * many limits. Lengths are counted in user-visible characters, not UTF-16 code units.
 */
#include "Translate/Chunker.h"
#include "Util/Text/Graphemes.h"
#include "support/ClusterTexts.h"

#include <QTest>

#include <algorithm>

using Limits = Chunker::Limits;

namespace {

// Reduces each chunk to its number of texts, so that a packing can be expected as a plain list
// such as {3, 1}.
QList<int> chunkSizes(const QList<Chunker::Chunk>& chunks)
{
    QList<int> sizes;
    for (const auto& chunk : chunks)
        sizes.append(int(chunk.texts.size()));
    return sizes;
}

} // namespace

class TestChunker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitLong_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QStringList>("pieces");

        // The text is exactly 12 characters long, so the limit is inclusive, and a text that fits
        // keeps its outer blanks.
        QTest::newRow("within the limit, untouched") << QStringLiteral("  hi there  ") << 12
                                                     << QStringList{QStringLiteral("  hi there  ")};
        // An empty text gives one empty piece, not an empty list.
        QTest::newRow("empty") << QString() << 5 << QStringList{QString()};
        // "abc. " and "def. " are 5 characters each and fill the limit of 10 exactly; the 7 of
        // "ghijk. " must start a new piece.
        QTest::newRow("sentences packed greedily")
            << QStringLiteral("abc. def. ghijk. ") << 10
            << QStringList{QStringLiteral("abc. def. "), QStringLiteral("ghijk. ")};
        QTest::newRow("hard cut without delimiters")
            << QString(60, QLatin1Char('a')) << 20
            << QStringList{QString(20, QLatin1Char('a')), QString(20, QLatin1Char('a')), QString(20, QLatin1Char('a'))};
        // A space is no sentence end, so the cut falls after exactly 20 characters: 19 up to and
        // including the last space, plus the "h".
        QTest::newRow("hard cut mid-word") << QStringLiteral("another short line here") << 20
                                           << QStringList{QStringLiteral("another short line h"), QStringLiteral("ere")};
        // The whole run counts as one sentence of 300 characters, which is over the limit and so
        // is cut every 100.
        QTest::newRow("delimiters only keep every character")
            << QString(300, QLatin1Char('.')) << 100
            << QStringList{QString(100, QLatin1Char('.')), QString(100, QLatin1Char('.')), QString(100, QLatin1Char('.'))};
        // The first two sentences have 3 and 4 characters, together more than 5. The last two
        // parts have 3 and 2 and just fit together, so the semicolon does not force a cut.
        QTest::newRow("CJK sentence ends")
            << QStringLiteral("你好。我很好！谢谢；再见") << 5
            << QStringList{QStringLiteral("你好。"), QStringLiteral("我很好！"), QStringLiteral("谢谢；再见")};
        // A blank line belongs to the line before it: 4 characters and 5 make 9, one over the
        // limit, so "two" starts a new piece and takes both line feeds along.
        QTest::newRow("line breaks stay with their line")
            << QStringLiteral("one\ntwo\n\nthree") << 8
            << QStringList{QStringLiteral("one\n"), QStringLiteral("two\n\n"), QStringLiteral("three")};
        // The pair stays at the end of its line; a cut between CR and LF would leave a piece
        // starting with a lone line feed.
        QTest::newRow("CRLF is never torn")
            << QStringLiteral("ab\r\ncd\r\nef") << 4
            << QStringList{QStringLiteral("ab\r\n"), QStringLiteral("cd\r\n"), QStringLiteral("ef")};
        // The quote and the space after the full stop still belong to the sentence. That makes 14
        // characters, and the 10 that follow no longer fit into 15.
        QTest::newRow("closing quote stays with its sentence")
            << QStringLiteral("He said \"Hi.\" Then left.") << 15
            << QStringList{QStringLiteral("He said \"Hi.\" "), QStringLiteral("Then left.")};
        // The closing bracket brings the first sentence to exactly 5 characters. Ending it at the
        // full stop would put the bracket at the start of the next piece.
        QTest::newRow("corner bracket after 。")
            << QStringLiteral("「走吧。」他说。") << 5
            << QStringList{QStringLiteral("「走吧。」"), QStringLiteral("他说。")};
        // "?!" ends one sentence, not two, and its space brings the piece to exactly 9 characters.
        QTest::newRow("delimiter run is one sentence end")
            << QStringLiteral("Really?! Yes...") << 9
            << QStringList{QStringLiteral("Really?! "), QStringLiteral("Yes...")};
        // Four emoji held together by zero-width joiners: 11 code units that count as one
        // character, so two of them fill a limit of 2.
        const QString family = QStringLiteral("👨‍👩‍👧‍👦");
        QTest::newRow("emoji count as one") << family + family + family << 2
                                            << QStringList{family + family, family};
        // Each "e" with its accent is two code units but one character; counting code units would
        // allow only one of them per piece.
        QTest::newRow("combining marks are not torn")
            << QStringLiteral("e\u0301e\u0301e\u0301") << 2
            << QStringList{QStringLiteral("e\u0301e\u0301"), QStringLiteral("e\u0301")};
    }
    void splitLong()
    {
        QFETCH(QString, text);
        QFETCH(int, maxChars);
        QFETCH(QStringList, pieces);
        const QStringList got = Chunker::splitLong(text, maxChars);
        QCOMPARE(got, pieces);
        // Holds for each row whatever its table says: splitLong only cuts, so the pieces put end
        // to end are the input.
        QCOMPARE(got.join(QString()), text);
    }

    void splitOversized_data()
    {
        QTest::addColumn<QStringList>("batch");
        QTest::addColumn<int>("maxItemChars");
        QTest::addColumn<QStringList>("pieces");
        // An entry lists the piece positions, then the whitespace that followed each piece, then
        // optionally the blanks before the first piece. The first two lists have the same length
        // in these rows.
        QTest::addColumn<Chunker::Mapping>("mapping");

        QTest::newRow("empty batch") << QStringList() << 5 << QStringList() << Chunker::Mapping();
        // A short empty text still takes a position, unlike the long blank text further down,
        // which gets none.
        QTest::newRow("empty text is one piece")
            << QStringList{QString()} << 5 << QStringList{QString()} << Chunker::Mapping{{{0}, {QString()}}};
        QTest::newRow("exactly the limit is whole")
            << QStringList{QStringLiteral("abcde")} << 5 << QStringList{QStringLiteral("abcde")}
            << Chunker::Mapping{{{0}, {QString()}}};
        QTest::newRow("one more is cut")
            << QStringList{QStringLiteral("abcdef")} << 5 << QStringList{QStringLiteral("abcde"), QStringLiteral("f")}
            << Chunker::Mapping{{{0, 1}, {QString(), QString()}}};
        // "abc. " and "def." with its line feeds make 5 + 6 = 11 characters and fill the limit.
        // The whitespace at the end of both pieces then moves into the mapping. Because the middle
        // text takes positions 1 and 2, "y" ends up at 3.
        QTest::newRow("whitespace at cuts moves into the mapping")
            << QStringList{QStringLiteral("x"), QStringLiteral("abc. def.\n\nghijk. "), QStringLiteral("y")} << 11
            << QStringList{QStringLiteral("x"), QStringLiteral("abc. def."), QStringLiteral("ghijk."), QStringLiteral("y")}
            << Chunker::Mapping{{{0}, {QString()}},
                                {{1, 2}, {QStringLiteral("\n\n"), QStringLiteral(" ")}},
                                {{3}, {QString()}}};
        // "another short line" is exactly 18 characters, so the cut falls before the space. The
        // space is recorded after piece 0 instead of opening piece 1.
        QTest::newRow("space after a hard cut joins the gap")
            << QStringList{QStringLiteral("another short line here")} << 18
            << QStringList{QStringLiteral("another short line"), QStringLiteral("here")}
            << Chunker::Mapping{{{0, 1}, {QStringLiteral(" "), QString()}}};
        // The nine blanks are longer than the limit of 4, yet they make no piece of their own;
        // they are kept whole behind "ab.".
        QTest::newRow("long whitespace run joins the piece before")
            << QStringList{QStringLiteral("ab.") + QString(9, QLatin1Char(' ')) + QStringLiteral("cd")} << 4
            << QStringList{QStringLiteral("ab."), QStringLiteral("cd")}
            << Chunker::Mapping{{{0, 1}, {QString(9, QLatin1Char(' ')), QString()}}};
        // The blanks count towards the limit although they are not sent. Cutting after every 4
        // characters gives four blanks, then two blanks with "ab", then "c", which is why "abc"
        // does not travel whole.
        QTest::newRow("leading blanks longer than the limit stay out of the pieces")
            << QStringList{QStringLiteral("      abc")} << 4 << QStringList{QStringLiteral("ab"), QStringLiteral("c")}
            << Chunker::Mapping{{{0, 1}, {QString(), QString()}, QStringLiteral("      ")}};
        // With no piece to follow, the whole text is kept as leading whitespace and the position
        // list is empty. "x" therefore gets position 0.
        QTest::newRow("a long blank text sends nothing")
            << QStringList{QStringLiteral("\n \n   "), QStringLiteral("x")} << 2 << QStringList{QStringLiteral("x")}
            << Chunker::Mapping{{{}, {}, QStringLiteral("\n \n   ")}, {{0}, {QString()}}};
        // The space and its combining accent form one character. Looking at the space alone would
        // strip it and leave the accent without its base.
        QTest::newRow("a space carrying a mark is a character, not a gap")
            << QStringList{QStringLiteral("abcd \u0301efg")} << 4
            << QStringList{QStringLiteral("abcd"), QStringLiteral(" \u0301efg")}
            << Chunker::Mapping{{{0, 1}, {QString(), QString()}}};
        // At a limit of 1, each letter and each emoji must become a piece of its own, with no
        // surrogate pair cut in half.
        QTest::newRow("Thai before an emoji is never torn")
            << QStringList{QStringLiteral("ก😀ก😀")} << 1
            << QStringList{QStringLiteral("ก"), QStringLiteral("😀"), QStringLiteral("ก"), QStringLiteral("😀")}
            << Chunker::Mapping{{{0, 1, 2, 3}, {QString(), QString(), QString(), QString()}}};
    }
    void splitOversized()
    {
        QFETCH(QStringList, batch);
        QFETCH(int, maxItemChars);
        QFETCH(QStringList, pieces);
        QFETCH(Chunker::Mapping, mapping);
        // The bounds on items and characters per chunk are set to 1 and must not matter here; only
        // the third limit governs the cutting.
        const Chunker::Split split = Chunker::splitOversized(batch, Limits{1, 1, maxItemChars});
        QCOMPARE(split.texts, pieces);
        QCOMPARE(split.mapping, mapping);
        // With untranslated pieces and an empty separator, rejoining must give the batch back,
        // including texts that sent no piece at all.
        QCOMPARE(Chunker::rejoin(split.texts, split.mapping, QString()), batch);
    }

    void chunks_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("sizes");
        const QString five(5, QLatin1Char('a'));
        QTest::newRow("none") << QStringList() << QList<int>();
        // Four texts of 5 characters are only 20 of the 40 allowed, so it is the bound of three
        // items that closes the first chunk.
        QTest::newRow("item bound") << QStringList{five, five, five, five} << QList<int>{3, 1};
        // 30 + 15 = 45 is over the bound of 40, whereas 30 + 10 in the next row just meets it.
        QTest::newRow("character bound")
            << QStringList{QString(30, QLatin1Char('a')), QString(15, QLatin1Char('b'))} << QList<int>{1, 1};
        QTest::newRow("exactly the character bound")
            << QStringList{QString(30, QLatin1Char('a')), QString(10, QLatin1Char('b'))} << QList<int>{2};
        // chunks() does not cut. A text over the bound gets a chunk to itself, and the two short
        // ones after it share the next.
        QTest::newRow("oversized text travels alone")
            << QStringList{QString(50, QLatin1Char('a')), five, five} << QList<int>{1, 2};
        // They add no characters, so only the item bound can close the chunk.
        QTest::newRow("empty texts still take an item")
            << QStringList{QString(), QString(), QString(), QString()} << QList<int>{3, 1};
        // 20 ideographs and 20 family emoji are exactly 40 characters but 240 code units, so
        // counting units would need a second chunk.
        QTest::newRow("counted in characters, not code units")
            << QStringList{QString(20, QChar(0x957F)), QStringLiteral("👨‍👩‍👧‍👦").repeated(20)} << QList<int>{2};
    }
    void chunks()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, sizes);
        // At most three texts and 40 characters per chunk. The item limit of 20 has no effect
        // here, as the 50-character row shows.
        const QList<Chunker::Chunk> chunks = Chunker::chunks(texts, Limits{3, 40, 20});
        QCOMPARE(chunkSizes(chunks), sizes);
        QList<int> indices;
        QStringList packed;
        for (const auto& chunk : chunks) {
            // Each index belongs to the text at the same place in its chunk, so the two lists must
            // have equal length.
            QCOMPARE(chunk.indices.size(), chunk.texts.size());
            indices += chunk.indices;
            packed += chunk.texts;
        }
        QCOMPARE(packed, texts);
        // Indices run on across chunks from 0 without gaps, so a translation can be traced back to
        // its place in the input.
        for (int i = 0; i < indices.size(); ++i)
            QCOMPARE(indices.at(i), i);
    }

    void rejoin_data()
    {
        QTest::addColumn<QStringList>("translated");
        QTest::addColumn<Chunker::Mapping>("mapping");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("results");
        const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

        // The number of results follows the mapping, not the translations: three translations
        // without an entry give no result.
        QTest::newRow("empty mapping") << abc << Chunker::Mapping() << QString() << QStringList();
        // Kept whitespace takes the place of the separator, and what was kept after the last piece
        // is written too.
        QTest::newRow("kept whitespace between and after pieces")
            << abc << Chunker::Mapping{{{0, 1}, {QStringLiteral("\n\n"), QStringLiteral("\n")}}, {{2}, {QString()}}}
            << QStringLiteral("|") << QStringList{QStringLiteral("A\n\nB\n"), QStringLiteral("C")};
        // Nothing was kept between A and B, so the separator goes there. Nothing was kept after C
        // either, but the end of a text gets no separator.
        QTest::newRow("separator only where nothing was kept")
            << abc << Chunker::Mapping{{{0, 1, 2}, {QString(), QStringLiteral(" ")}}} << QStringLiteral("|")
            << QStringList{QStringLiteral("A|B C")};
        // Positions 2 to 4 have no translation. The space kept after B is dropped along with the
        // missing piece, and the second entry gives an empty string so that the number of results
        // still matches the texts.
        QTest::newRow("fewer translations than pieces")
            << QStringList{QStringLiteral("A"), QStringLiteral("B")}
            << Chunker::Mapping{{{0, 1, 2}, {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("\n")}},
                                {{3, 4}, {QStringLiteral(" "), QString()}}}
            << QString() << QStringList{QStringLiteral("A B"), QString()};
        // The list of kept whitespace is empty although there are two positions, so rejoining must
        // not assume that it has an entry for each.
        QTest::newRow("negative positions skipped")
            << abc << Chunker::Mapping{{{-1, 2}, {}}} << QString() << QStringList{QStringLiteral("C")};
    }
    void rejoin()
    {
        QFETCH(QStringList, translated);
        QFETCH(Chunker::Mapping, mapping);
        QFETCH(QString, separator);
        QFETCH(QStringList, results);
        QCOMPARE(Chunker::rejoin(translated, mapping, separator), results);
    }

    // Whatever the limit, cutting and joining back loses no character, sends no whitespace at a
    // cut to the engine, and puts the kept separators between translated pieces.
    void roundTripKeepsEveryCharacter()
    {
        const QString text = QStringLiteral(
            "  First line of the note!\nSecond line; with a clause. 第一句。第二句！第三句；\r\n\r\n"
            "Closing paragraph, said \"done.\"   \tThe end 👨‍👩‍👧‍👦 e\u0301!\n");
        // Runs from single characters up to one more than the whole text, which covers both the
        // exact fit and the uncut case.
        for (int limit = 1; limit <= Graphemes::count(text) + 1; ++limit) {
            // The second text shows that the entries stay apart while the number of pieces before
            // it changes with the limit.
            const Chunker::Split split = Chunker::splitOversized({text, QStringLiteral("tail")}, Limits{30, 4000, limit});
            const QList<int> positions = split.mapping.first().positions;
            for (const int position : positions) {
                const QString piece = split.texts.at(position);
                QVERIFY2(!Graphemes::exceeds(piece, limit), qPrintable(piece));
                // A text that fits travels as one piece with its blanks, as this one does at the
                // two largest limits, so only cut texts are held to this.
                if (positions.size() > 1) // nothing at a cut is left for the engine to drop
                    QVERIFY2(!piece.isEmpty() && !piece.back().isSpace() && !piece.front().isSpace(),
                             qPrintable(QStringLiteral("limit %1: '%2'").arg(limit).arg(piece)));
            }
            QCOMPARE(Chunker::rejoin(split.texts, split.mapping, QString()),
                     (QStringList{text, QStringLiteral("tail")}));

            // Upper case stands in for a translation: it changes the pieces but not the
            // whitespace, so the joined result must equal the whole text in upper case.
            QStringList upper;
            for (const QString& piece : split.texts)
                upper.append(piece.toUpper());
            QCOMPARE(Chunker::rejoin(upper, split.mapping, QString()).first(), text.toUpper());
        }
    }

    // Generated texts in many scripts, some opening with a run of blanks: every piece of a cut text
    // is a non-blank run of whole characters within the limit, and the pieces with the kept
    // whitespace give the text back.
    void generatedTextsAreCutBetweenCharacters()
    {
        for (quint32 seed = 1; seed <= 60; ++seed) {
            TestSupport::ClusterText generated = TestSupport::generatedClusterText(seed, 60);
            // Each third seed gets 1 to 11 blanks in front, for example 4 for seed 3.
            if (seed % 3 == 0) {
                const int blanks = int(seed % 11) + 1;
                generated.text.prepend(QString(blanks, QLatin1Char(' ')));
                // The known character boundaries must move with the text, or each later lookup
                // would be off by the number of blanks.
                for (qsizetype& end : generated.boundaries)
                    end += blanks;
                // Prepending downwards leaves the list ascending: for 4 blanks it goes in as 3, 2,
                // 1, 0 ahead of the shifted first boundary, 4.
                for (int k = blanks - 1; k >= 0; --k)
                    generated.boundaries.prepend(k);
            }
            const QString& text = generated.text;
            // Character k lies between boundaries k and k + 1. It is blank only if all its code
            // units are spaces, so a space carrying a mark is not.
            auto isBlank = [&](int k) {
                const QString character = text.mid(generated.boundaries.at(k),
                                                   generated.boundaries.at(k + 1) - generated.boundaries.at(k));
                return std::all_of(character.begin(), character.end(), [](QChar c) { return c.isSpace(); });
            };
            for (const int limit : {1, 2, 3, 5, 8, 25}) {
                const QString context = QStringLiteral("seed %1, limit %2").arg(seed).arg(limit);
                const Chunker::Split split = Chunker::splitOversized({text}, Limits{30, 4000, limit});
                QCOMPARE(split.mapping.size(), 1);
                const Chunker::Entry& entry = split.mapping.first();
                QVERIFY2(text.startsWith(entry.leading), qPrintable(context));
                // A cursor in code units that walks over the leading blanks, then over each piece
                // and the whitespace kept after it.
                qsizetype position = entry.leading.size();
                for (int k = 0; k < entry.positions.size(); ++k) {
                    const QString& piece = split.texts.at(entry.positions.at(k));
                    // indexOf gives -1 when the offset is not a character boundary, which is how a
                    // torn character shows. Otherwise the two indices also give the piece's length
                    // in characters.
                    const int first = int(generated.boundaries.indexOf(position));
                    const int end = int(generated.boundaries.indexOf(position + piece.size()));
                    // Must come before the next check, which uses both indices to look up
                    // characters and cannot take -1.
                    QVERIFY2(!piece.isEmpty() && first >= 0 && end >= 0 && text.mid(position, piece.size()) == piece,
                             qPrintable(context + QStringLiteral(": '%1'").arg(piece)));
                    QVERIFY2(end - first <= limit && !isBlank(first) && !isBlank(end - 1),
                             qPrintable(context + QStringLiteral(": '%1'").arg(piece)));
                    position += piece.size();
                    const QString& kept = entry.following.at(k);
                    QVERIFY2(text.mid(position, kept.size()) == kept, qPrintable(context));
                    position += kept.size();
                }
                // Without this, characters missing after the last piece would go unnoticed by the
                // loop.
                QCOMPARE(position, text.size());
                QCOMPARE(Chunker::rejoin(split.texts, split.mapping, QString()), QStringList{text});
            }
        }
    }

    void longTextIsCutAtSentenceEnds()
    {
        // Sentences of about 60 characters; at the chat engine's limits every piece but the last
        // ends a sentence, and each stays within 2000 characters.
        QString text;
        // The number is padded to three digits, so each sentence has exactly 60 characters. 33 of
        // them make 1980, and a 34th would pass 2000.
        for (int i = 0; i < 100; ++i)
            text += QStringLiteral("Sentence number %1 talks about the weather in some detail. ").arg(i, 3, 10, QLatin1Char('0'));
        text += QStringLiteral("\n");
        for (int i = 0; i < 60; ++i)
            text += QStringLiteral("这是第%1个句子，讲的是今天的天气情况和明天的安排。").arg(i);
        const Chunker::Split split = Chunker::splitOversized({text}, Limits{30, 4000, 2000});
        // The English part alone has 6000 characters and so needs at least three pieces of 2000.
        QVERIFY(split.texts.size() >= 3);
        for (int i = 0; i < split.texts.size(); ++i) {
            QVERIFY(!Graphemes::exceeds(split.texts.at(i), 2000));
            // The space after a full stop has moved into the mapping, so the stop is the last
            // character. The final piece passes as well, because the text itself ends with an
            // ideographic full stop.
            QVERIFY2(split.texts.at(i).endsWith(QLatin1Char('.')) || split.texts.at(i).endsWith(QChar(0x3002)),
                     qPrintable(split.texts.at(i).right(20)));
        }
        QCOMPARE(Chunker::rejoin(split.texts, split.mapping, QString()).first(), text);
    }

    // The figures the built-in self-check reports: four blocks, seven lines, three requests.
    void selfCheckFigures()
    {
        // At 20 characters per piece the blocks give 1, 2, 1 and 3 pieces, seven in all.
        const QStringList blocks{QStringLiteral("short one"), QStringLiteral("another short line here"),
                                 QStringLiteral("x"), QString(60, QChar(0x957F))};
        const Limits limits{3, 40, 20};
        const Chunker::Split split = Chunker::splitOversized(blocks, limits);
        QCOMPARE(split.texts.size(), 7);
        QCOMPARE(split.texts.at(1), QStringLiteral("another short line h"));
        QCOMPARE(split.texts.at(2), QStringLiteral("ere"));
        const QList<Chunker::Chunk> chunks = Chunker::chunks(split.texts, limits);
        // The pieces have 9, 20, 3, 1, 20, 20 and 20 characters. Three items close the first
        // chunk; 1 + 20 + 20 = 41 would pass 40, so the second takes two, and the last two fill
        // the third exactly.
        QCOMPARE(chunkSizes(chunks), (QList<int>{3, 2, 2}));

        // Brackets mark where each translated piece begins and ends. Walking the chunks in order
        // keeps the list parallel to split.texts, which the mapping's positions rely on.
        QStringList translated;
        for (const auto& chunk : chunks)
            for (const QString& line : chunk.texts)
                translated.append(QLatin1Char('[') + line + QLatin1Char(']'));
        const QStringList rejoined = Chunker::rejoin(translated, split.mapping, QString());
        QCOMPARE(rejoined.size(), 4);
        // The cut fell inside a word, so nothing was kept there and nothing may be put between the
        // two parts.
        QCOMPARE(rejoined.at(1), QStringLiteral("[another short line h][ere]"));
    }
};

// These tests need no GUI application. The moc output is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestChunker)
#include "tst_Chunker.moc"
