/*
 * Checks the small value types of a conversation: the ids of attachments and messages, the data
 * URL built from an attachment, and the list of tones with their raw values and titles. Nothing
 * here touches the network or the disk; values are made, read back and compared with literals. The
 * one state shared between tests is the current language, which tone titles depend on and which is
 * set back to English after each test.
 */
#include "Translate/Assistant/ExplanationAttachment.h"
#include "Translate/Assistant/ExplanationMessage.h"
#include "Translate/Tone.h"
#include "Util/Localization.h"
#include "Util/Text/Uuid.h"

#include <QTest>

class TestConversationValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // tonesInOrderWithTheirTitles leaves the language at Japanese, also when it stops early at a
    // failed check. Setting it back here and not at the end of that test covers both cases.
    void cleanup() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void recordsGetFreshUpperCaseIds()
    {
        // Both attachments are made from identical arguments, so the difference in their ids
        // cannot come from a name or from the content.
        const auto first = ExplanationAttachment::make(QStringLiteral("a.jpg"), QStringLiteral("image/jpeg"), "x");
        const auto second = ExplanationAttachment::make(QStringLiteral("a.jpg"), QStringLiteral("image/jpeg"), "x");
        QVERIFY(Uuid::isValid(first.id));
        QCOMPARE(first.id, first.id.toUpper());
        QVERIFY(first.id != second.id);

        const auto message =
            ExplanationMessage::make(ExplanationMessage::Role::user, QStringLiteral("Why?"), {first, second});
        const auto reply = ExplanationMessage::make(ExplanationMessage::Role::assistant, QString());
        QVERIFY(Uuid::isValid(message.id));
        QVERIFY(message.id != reply.id);
        QCOMPARE(message.attachments.size(), 2);
        QVERIFY(reply.attachments.isEmpty());
    }

    void dataURLUsesTheStandardPaddedAlphabet_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("url");

        // 0xFB 0xFF encodes with '+', '/' and one '=' in the standard alphabet ("-" and "_" in the
        // URL-safe one, which a data URL must not use).
        QTest::newRow("jpeg with padding") << QStringLiteral("image/jpeg") << QByteArray("\xfb\xff", 2)
                                           << QStringLiteral("data:image/jpeg;base64,+/8=");
        // The hex escape ends at P, which is no hex digit, so the literal is the four bytes 89 50
        // 4E 47. That is one group of three and one byte left over, hence two padding signs.
        QTest::newRow("png keeps its type") << QStringLiteral("image/png") << QByteArray("\x89PNG")
                                            << QStringLiteral("data:image/png;base64,iVBORw==");
        // No data still gives a complete prefix with nothing after the comma, not an empty string.
        QTest::newRow("empty") << QStringLiteral("image/jpeg") << QByteArray() << QStringLiteral("data:image/jpeg;base64,");
    }
    void dataURLUsesTheStandardPaddedAlphabet()
    {
        QFETCH(QString, mimeType);
        QFETCH(QByteArray, data);
        QFETCH(QString, url);
        QCOMPARE(ExplanationAttachment::make(QStringLiteral("x"), mimeType, data).dataURL(), url);
    }

    void longImagesStayOnOneLine()
    {
        // 100000 bytes become 133336 base64 characters, far beyond the length at which encoders
        // for mail start a new line. A line break would damage the data URL.
        const QByteArray data(100000, '\x42');
        const QString url = ExplanationAttachment::make(QStringLiteral("big.jpg"), QStringLiteral("image/jpeg"), data).dataURL();
        QVERIFY(!url.contains(QLatin1Char('\n')));
        QCOMPARE(QByteArray::fromBase64(url.mid(url.indexOf(QLatin1Char(',')) + 1).toLatin1()), data);
    }

    void tonesInOrderWithTheirTitles()
    {
        QStringList raw;
        QStringList titles;
        for (const Tone tone : Tone::allCases()) {
            raw << tone.rawValue();
            titles << tone.title();
        }
        // Raw values and titles are separate lists: the tone stored as "business" is shown as
        // "Professional". Both comparisons also fix the order of the tones.
        QCOMPARE(raw, (QStringList{"natural", "business", "friendly", "concise", "polite", "japaneseBusiness", "support"}));
        QCOMPARE(titles, (QStringList{"Natural", "Professional", "Friendly", "Concise", "Polite", "Japanese business",
                                      "Customer support"}));
        QCOMPARE(Tone::fromRawValue(QStringLiteral("japaneseBusiness")), std::optional<Tone>(Tone::japaneseBusiness));
        // Raw values are matched with their exact case, and an unknown one gives an empty
        // optional, not a default tone.
        QVERIFY(!Tone::fromRawValue(QStringLiteral("Business")));

        // Titles are looked up each time they are read.
        Localization::setCurrentLanguage(QStringLiteral("ja"));
        QVERIFY(Tone(Tone::business).title() != QLatin1String("Professional"));
    }

    void tonesOfferedForALanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("tones");

        const QStringList six{"natural", "business", "friendly", "concise", "polite", "support"};
        QTest::newRow("ja") << QStringLiteral("ja")
                            << QStringList{"natural", "business", "friendly", "concise", "polite", "japaneseBusiness", "support"};
        // The extra tone goes with the exact code "ja"; a regional form gets the same six as other
        // languages.
        QTest::newRow("ja-JP is not ja") << QStringLiteral("ja-JP") << six;
        QTest::newRow("en") << QStringLiteral("en") << six;
        QTest::newRow("zh-Hans") << QStringLiteral("zh-Hans") << six;
    }
    void tonesOfferedForALanguage()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, tones);
        QStringList offered;
        // All three fields of the language get the code, so the result does not depend on which of
        // them is read.
        for (const Tone tone : Tone::available(TargetLanguage{code, code, code}))
            offered << tone.rawValue();
        QCOMPARE(offered, tones);
    }
};

QTEST_GUILESS_MAIN(TestConversationValues)
#include "tst_ConversationValues.moc"
