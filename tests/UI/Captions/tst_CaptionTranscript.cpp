// The transcript that cuts recognised speech into caption utterances, with ICU's sentence rules.
#include "UI/Captions/CaptionTranscript.h"

#include "Util/Text/Graphemes.h"

#include <QHash>
#include <QTest>

namespace {

// Runs a script of operations ("u:<text>" update, "b:<code>" begin a task, "f" finish the
// session) and names every identifier by the order in which it first appeared: "0+:text" is the
// first identifier ever seen, complete; "-" marks an unfinished utterance.
struct Run {
    CaptionTranscript transcript;
    // Labels are kept even when their utterance disappears, so a number is not given out twice and
    // a gap in the expected labels shows that an utterance was dropped.
    QHash<QUuid, int> labels;

    // Goes through the archive before the active utterances, so older ones get the lower numbers.
    // The size is read before the insertion, which makes the first label 0.
    void observe()
    {
        for (const CaptionTranscript::Utterance& utterance : transcript.archived + transcript.active) {
            if (!labels.contains(utterance.id))
                labels.insert(utterance.id, int(labels.size()));
        }
    }

    // Steps act on the same transcript, and a later call goes on where the last one stopped. Any
    // step without the "u:" or "b:" prefix finishes the session.
    void play(const QStringList& script)
    {
        for (const QString& step : script) {
            if (step.startsWith(QLatin1String("u:")))
                transcript.update(step.mid(2));
            else if (step.startsWith(QLatin1String("b:")))
                transcript.beginTask(step.mid(2));
            else
                transcript.finishSession();
            // Runs after every step, because an utterance may be gone again after the next report
            // and still has to use up its label.
            observe();
        }
    }

    // An identifier without a label would print as 0, so the utterances must have been observed
    // first, as play() does.
    QStringList described() const
    {
        QStringList out;
        for (const CaptionTranscript::Utterance& utterance : transcript.utterances())
            out << QStringLiteral("%1%2:%3").arg(labels.value(utterance.id)).arg(utterance.complete ? QStringLiteral("+") : QStringLiteral("-")).arg(utterance.text);
        return out;
    }
};

// Counts characters as a reader sees them. An emoji with a skin tone is four UTF-16 units but
// counts as 1.
QList<int> lengths(const QStringList& pieces)
{
    QList<int> out;
    for (const QString& piece : pieces)
        out << Graphemes::count(piece);
    return out;
}

} // namespace

// The tables feed whole reports to the transcript and compare identifiers, completeness and
// carried text. The other cases check the parts on their own: cutting sentences, joining text,
// limiting the archive and choosing the delay before translation.
class TestCaptionTranscript : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each report holds the whole text of its task so far and replaces the one before. The carry
    // column is the text that the current task took over from the previous one.
    void script_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("carry");

        const QString revised = QStringLiteral("I am interested in your project and would like to discuss it tomorrow.");
        QTest::newRow("blank report, no carry") << QStringList{"b:en", "u:  \n "} << QStringList{} << "";
        QTest::newRow("a growing sentence keeps one id")
            << QStringList{"b:en", "u:I", "u:I am", "u:I am interested", "u:I am interested in"}
            << QStringList{"0-:I am interested in"} << "";
        QTest::newRow("and completes with its full stop")
            << QStringList{"b:en", "u:I", "u:I am", "u:I am interested", "u:I am interested in",
                           "u:I am interested in the project."}
            << QStringList{"0+:I am interested in the project."} << "";
        QTest::newRow("two sentences")
            << QStringList{"b:en", "u:I am interested in your project. Can we discuss it tomorrow?"}
            << QStringList{"0+:I am interested in your project.", "1+:Can we discuss it tomorrow?"} << "";
        // The first utterance keeps its identifier while its text changes, and the second
        // disappears.
        QTest::newRow("two sentences revised into one")
            << QStringList{"b:en", "u:I am interested in your project. Can we discuss it tomorrow?", "u:" + revised}
            << QStringList{"0+:" + revised} << "";
        // The new utterance is 2, not 1: label 1 went to the second sentence that the revision
        // removed. Equal text does not join it to the earlier utterance.
        QTest::newRow("a repeated sentence in a new task is a new utterance")
            << QStringList{"b:en", "u:I am interested in your project. Can we discuss it tomorrow?", "u:" + revised,
                           "b:en", "u:" + revised}
            << QStringList{"0+:" + revised, "2+:" + revised} << "";
        QTest::newRow("carry in en")
            << QStringList{"b:en", "u:I am", "b:en", "u:interested in this project."}
            << QStringList{"0+:I am interested in this project."} << "I am";
        // The same takeover, joined without a space as Chinese requires.
        QTest::newRow("carry in zh-Hans")
            << QStringList{"b:zh-Hans", "u:我们明天", "b:zh-Hans", "u:一起讨论这个项目。"}
            << QStringList{"0+:我们明天一起讨论这个项目。"} << "我们明天";
        QTest::newRow("carry keeps only the unfinished last utterance")
            << QStringList{"b:en", "u:That is settled. We could also", "b:en", "u:meet on Friday."}
            << QStringList{"0+:That is settled.", "1+:We could also meet on Friday."} << "We could also";
        // The unfinished line stays as it is, and the report in the other language starts an
        // utterance of its own.
        QTest::newRow("no carry across languages")
            << QStringList{"b:en", "u:I am", "b:zh-Hans", "u:一起讨论这个项目。"}
            << QStringList{"0-:I am", "1+:一起讨论这个项目。"} << "";
        QTest::newRow("no carry after a finished line")
            << QStringList{"b:en", "u:We agree on this.", "b:en", "u:Next week then"}
            << QStringList{"0+:We agree on this.", "1-:Next week then"} << "";
        QTest::newRow("no carry after the session ends")
            << QStringList{"b:en", "u:I am", "f", "b:en", "u:interested"}
            << QStringList{"0-:I am", "1-:interested"} << "";
        QTest::newRow("a sentence then two words")
            << QStringList{"b:en", "u:It works well. Two words"}
            << QStringList{"0+:It works well.", "1-:Two words"} << "";
        QTest::newRow("ideographic full stop") << QStringList{"b:zh-Hans", "u:我们明天见。"}
                                               << QStringList{"0+:我们明天见。"} << "";
        // The closing mark after the full stop belongs to the sentence and does not make it
        // unfinished.
        QTest::newRow("full stop inside a closing quotation mark")
            << QStringList{"b:zh-Hans", "u:他说“明天见。”"} << QStringList{"0+:他说“明天见。”"} << "";
        QTest::newRow("full stop inside a fullwidth parenthesis")
            << QStringList{"b:zh-Hans", "u:（明天见。）"} << QStringList{"0+:（明天见。）"} << "";
        // A comma does not complete an utterance, and the space after it is trimmed.
        QTest::newRow("trailing comma") << QStringList{"b:en", "u:I think that, "}
                                        << QStringList{"0-:I think that,"} << "";
        QTest::newRow("trailing ellipsis") << QStringList{"b:en", "u:Well, let me think…"}
                                           << QStringList{"0-:Well, let me think…"} << "";
        // The third utterance had been shown as unfinished. A report without it removes it, and
        // the first two keep their identifiers.
        QTest::newRow("a report that shrinks drops the last")
            << QStringList{"b:en", "u:One is here. Two is here. Three is", "u:One is here. Two is here."}
            << QStringList{"0+:One is here.", "1+:Two is here."} << "";
    }

    void script()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, expected);
        QFETCH(QString, carry);
        Run run;
        run.play(script);
        QCOMPARE(run.described(), expected);
        QCOMPARE(run.transcript.carry, carry);
    }

    // Checks after every report, where the table above sees just the end: identifier 0 must hold
    // all the way.
    void growingSentenceIsUnfinishedUntilItsStop()
    {
        Run run;
        run.play({QStringLiteral("b:en")});
        for (const QString& text : {QStringLiteral("I"), QStringLiteral("I am"), QStringLiteral("I am interested")}) {
            run.play({QStringLiteral("u:") + text});
            QCOMPARE(run.described(), QStringList{QStringLiteral("0-:") + text});
        }
    }

    // A piece holds at most 240 characters. A late enough comma is preferred as the place to cut,
    // and without one the cut falls at 240.
    void longSentences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<int>>("pieces");
        QTest::addColumn<QString>("firstEnd");

        // Eleven characters repeated 80 times make 880: three pieces of 240 are 720, and 160
        // remain.
        QTest::newRow("880 ideographs without punctuation")
            << QStringLiteral("这是连续的长句识别结果").repeated(80) << "zh-Hans" << QList<int>{240, 240, 240, 160} << "";
        QTest::newRow("300 letters, no break") << QString(300, u'a') << "en" << QList<int>{240, 60} << "";
        // The comma stays with the first piece, giving 200 + 1 = 201 characters and leaving 99.
        QTest::newRow("comma at offset 200")
            << QString(200, u'a') + u',' + QString(99, u'b') << "en" << QList<int>{201, 99} << ",";
        // Cutting at the space would leave a short first piece, so it runs on to 240: 100 letters,
        // the space and 139 of the b's, with 60 left.
        QTest::newRow("space at offset 100 is too early")
            << QString(100, u'a') + u' ' + QString(199, u'b') << "en" << QList<int>{240, 60} << "b";
        QTest::newRow("ideographic comma at offset 150")
            << QStringLiteral("长").repeated(150) + QStringLiteral("、") + QStringLiteral("短").repeated(149) << "zh-Hans"
            << QList<int>{151, 149} << "、";
        QTest::newRow("exactly 240") << QString(240, u'a') << "en" << QList<int>{240} << "a";
        // 250 emoji are 1000 UTF-16 units. The limit counts visible characters, so the cut comes
        // after 240 of them and splits none.
        QTest::newRow("emoji count as one character each")
            << QStringLiteral("👍🏽").repeated(250) << "en" << QList<int>{240, 10} << "👍🏽";
    }

    void longSentences()
    {
        QFETCH(QString, text);
        QFETCH(QString, language);
        QFETCH(QList<int>, pieces);
        QFETCH(QString, firstEnd);
        const QStringList cut = CaptionTranscript::sentences(text, language);
        QCOMPARE(lengths(cut), pieces);
        // Spaces are left out of the comparison because a cut may drop them at its edges. Every
        // other character has to survive, in the same order.
        QCOMPARE(cut.join(QString()).remove(u' '), QString(text).remove(u' '));
        if (!firstEnd.isEmpty())
            QVERIFY2(cut.first().endsWith(firstEnd), qPrintable(cut.first().right(4)));
    }

    // The two parts are the same in each row, so the language alone decides on the space: Japanese
    // and Chinese join directly, Korean and English with a space.
    void join_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("joined");
        QTest::newRow("ja") << "ja" << "明日の会議";
        QTest::newRow("zh-Hans") << "zh-Hans" << "明日の会議";
        QTest::newRow("zh-Hant") << "zh-Hant" << "明日の会議";
        QTest::newRow("ko") << "ko" << "明日の 会議";
        QTest::newRow("en") << "en" << "明日の 会議";
    }

    void join()
    {
        QFETCH(QString, language);
        QFETCH(QString, joined);
        QCOMPARE(CaptionTranscript::join(QStringLiteral("明日の"), QStringLiteral("会議"), language), joined);
        // With one side empty, the other comes back as it is, without a stray space in any
        // language.
        QCOMPARE(CaptionTranscript::join(QString(), QStringLiteral("b"), language), QStringLiteral("b"));
        QCOMPARE(CaptionTranscript::join(QStringLiteral("a"), QString(), language), QStringLiteral("a"));
    }

    void archiveKeepsTheLast200()
    {
        CaptionTranscript transcript;
        QList<QUuid> ids;
        for (int i = 0; i < 250; ++i) {
            transcript.beginTask(QStringLiteral("en"));
            transcript.update(QStringLiteral("Sentence number %1.").arg(i));
            // Taken while the sentence is still active, so that the archive can later be checked
            // by identifier. Beginning the next task moves it there.
            ids << transcript.active.first().id;
        }
        // Archives the last sentence too. Of 250 sentences the oldest 50 are dropped, so the
        // archive runs from number 50 to 249.
        transcript.finishSession();
        QCOMPARE(transcript.archived.size(), 200);
        QCOMPARE(transcript.archived.first().id, ids.at(50));
        QCOMPARE(transcript.archived.last().text, QStringLiteral("Sentence number 249."));
        QVERIFY(transcript.active.isEmpty());

        // The active utterances count towards the 200 shown, and push the oldest out.
        transcript.beginTask(QStringLiteral("en"));
        transcript.update(QStringLiteral("One more. And another."));
        const QList<CaptionTranscript::Utterance> shown = transcript.utterances();
        QCOMPARE(shown.size(), 200);
        // Two active utterances leave room for 198 archived ones, so the list starts two later, at
        // 52 instead of 50.
        QCOMPARE(shown.first().id, ids.at(52));
        QCOMPARE(shown.last().text, QStringLiteral("And another."));
    }

    // Text under four words or eight Chinese or Japanese characters waits 2.4, complete or not.
    // From there on the delay is 0.45 for a complete utterance and 1.0 for an unfinished one.
    void translationDelay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<double>("delay");
        QTest::newRow("one word, complete") << "Hello." << true << 2.4;
        QTest::newRow("one word, unfinished") << "Hello" << false << 2.4;
        QTest::newRow("four words, complete") << "We meet at nine." << true << 0.45;
        QTest::newRow("four words, unfinished") << "We meet at nine" << false << 1.0;
        // Runs of spaces and tabs separate words without adding any, so this counts as three and
        // stays below the limit.
        QTest::newRow("three words and spaces") << "  we   meet\tthen " << true << 2.4;
        QTest::newRow("eight ideographs, complete") << "我们明天一起讨论。" << true << 0.45;
        QTest::newRow("eight ideographs, unfinished") << "我们明天一起讨论" << false << 1.0;
        QTest::newRow("kana count too") << "あしたかいぎします" << false << 1.0;
        QTest::newRow("two ideographs") << "好的" << true << 2.4;
        // One character short of eight, so being complete doesn't shorten the delay.
        QTest::newRow("seven ideographs") << "我们明天一起讨" << true << 2.4;
    }

    void translationDelay()
    {
        QFETCH(QString, text);
        QFETCH(bool, complete);
        QFETCH(double, delay);
        // QCOMPARE compares doubles with a small tolerance, so the decimal values in the table
        // need not match bit for bit.
        QCOMPARE(CaptionTranscript::translationDelay(text, complete), delay);
    }
};

QTEST_GUILESS_MAIN(TestCaptionTranscript)
#include "tst_CaptionTranscript.moc"
