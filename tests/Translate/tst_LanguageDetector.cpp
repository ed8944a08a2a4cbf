/*
 * Checks how a language from the catalogue is found for a piece of text or for a language tag.
 * Detection joins a bounded sample of the texts, asks the recogniser registered in
 * Platform::Services for hypotheses, and accepts the most probable one only above a threshold and
 * only if the catalogue has it. Some tests register the real recogniser, others a fake that gives
 * fixed hypotheses and records what it was asked. That registration is shared state, so it has to
 * happen before detect() is called and is removed after each test. The tag tests call match() and
 * fromHTMLLang() directly and register no recogniser.
 */
#include "Platform/Fakes/FakeLanguageRecognizer.h"
#include "Platform/Services.h"
#include "Translate/LanguageDetector.h"
#include "Util/Text/Graphemes.h"

#include <QTest>

using Platform::FakeLanguageRecognizer;
using Platform::LanguageRecognizer;

namespace {

// Gives a missing language a printable value, so that "no match" can stand in a table like any
// other code.
QString codeOf(const std::optional<TargetLanguage>& language)
{
    return language ? language->code : QStringLiteral("<none>");
}

} // namespace

class TestLanguageDetector : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeLanguageRecognizer> installFake(const QList<LanguageRecognizer::Hypothesis>& hypotheses)
    {
        // The same object is registered and returned, so a test can read afterwards what detect()
        // passed to it.
        auto fake = std::make_shared<FakeLanguageRecognizer>();
        fake->setHypotheses(hypotheses);
        Platform::Services::install<LanguageRecognizer>(fake);
        return fake;
    }

private Q_SLOTS:
    // Qt Test runs this after each data row, even when a check has failed and left the test early,
    // so no recogniser carries over into the next one.
    void cleanup() { Platform::Services::uninstall<LanguageRecognizer>(); }

    // The real recogniser on sentences a user would select.
    void detectsRealText_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("code");
        // Two texts in one row: they are judged together and give a single language.
        QTest::newRow("English") << QStringList{QStringLiteral("The meeting has been moved to Thursday afternoon."),
                                                QStringLiteral("Please bring the quarterly report with you.")}
                                 << QStringLiteral("en");
        QTest::newRow("French") << QStringList{QStringLiteral("Bonjour, je voudrais réserver une table pour deux personnes ce soir.")}
                                << QStringLiteral("fr");
        QTest::newRow("Japanese") << QStringList{QStringLiteral("今日はとても良い天気ですね。散歩に行きましょう。")}
                                  << QStringLiteral("ja");
        QTest::newRow("Simplified Chinese") << QStringList{QStringLiteral("我们明天一起去图书馆看书吧，那里很安静。")}
                                            << QStringLiteral("zh-Hans");
        QTest::newRow("Traditional Chinese") << QStringList{QStringLiteral("我們明天一起去圖書館看書吧，那裡很安靜。")}
                                             << QStringLiteral("zh-Hant");
        // The Han characters name the script, not the Latin words around them.
        QTest::newRow("English with Simplified Chinese")
            << QStringList{QStringLiteral("--private-key=文件 私钥文件。")} << QStringLiteral("zh-Hans");
        // The one traditional character, 時, stands among simplified ones such as 当 and 较 and must
        // not tip the result.
        QTest::newRow("option help in Simplified Chinese, one traditional character")
            << QStringList{QStringLiteral("-S, --starting-file=文件        当比较目录時，由<文件>开始比较")}
            << QStringLiteral("zh-Hans");
        QTest::newRow("English with Traditional Chinese")
            << QStringList{QStringLiteral("--private-key=檔案 私鑰檔案。")} << QStringLiteral("zh-Hant");
        QTest::newRow("option help in Traditional Chinese")
            << QStringList{QStringLiteral("-S, --starting-file=檔案        當比較目錄時，由<檔案>開始比較")}
            << QStringLiteral("zh-Hant");
        QTest::newRow("Korean") << QStringList{QStringLiteral("안녕하세요, 만나서 반갑습니다. 오늘 날씨가 좋네요.")}
                                << QStringLiteral("ko");
        // The recogniser only has to find Portuguese; the catalogue's entry for it carries the
        // Brazilian code.
        QTest::newRow("Portuguese is the Brazilian entry")
            << QStringList{QStringLiteral("Olá, eu gostaria de reservar uma mesa para duas pessoas.")}
            << QStringLiteral("pt-BR");
        // A language the catalogue lacks gives no result; a related one must not be put in its
        // place.
        QTest::newRow("Ukrainian is outside the catalogue")
            << QStringList{QStringLiteral("Доброго ранку, як справи? Сьогодні дуже гарна погода, ходімо гуляти.")}
            << QStringLiteral("<none>");
        QTest::newRow("Swedish is outside the catalogue")
            << QStringList{QStringLiteral("Hej, jag skulle vilja boka ett bord för två personer i kväll, tack så mycket.")}
            << QStringLiteral("<none>");
        // Digits and punctuation belong to no language, so the text is not empty but still gives
        // no result.
        QTest::newRow("nothing to read") << QStringList{QStringLiteral("12345 !!! ...")} << QStringLiteral("<none>");
    }
    void detectsRealText()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, code);
        Platform::Services::install<LanguageRecognizer>(std::make_shared<Platform::LinuxLanguageRecognizer>());
        QCOMPARE(codeOf(LanguageDetector::detect(texts)), code);
    }

    void threshold_data()
    {
        QTest::addColumn<QList<LanguageRecognizer::Hypothesis>>("hypotheses");
        QTest::addColumn<QString>("code");
        QTest::newRow("no hypothesis") << QList<LanguageRecognizer::Hypothesis>() << QStringLiteral("<none>");
        // The probability must be greater than 0.35; equal is not enough, while 0.3501 in the next
        // row is.
        QTest::newRow("exactly the threshold")
            << QList<LanguageRecognizer::Hypothesis>{{QStringLiteral("fr"), 0.35}} << QStringLiteral("<none>");
        QTest::newRow("just above") << QList<LanguageRecognizer::Hypothesis>{{QStringLiteral("fr"), 0.3501}}
                                    << QStringLiteral("fr");
        // Hypotheses may come in any order: the 0.7 in second place wins over the 0.2 named first.
        QTest::newRow("best is not the first named")
            << QList<LanguageRecognizer::Hypothesis>{{QStringLiteral("de"), 0.2}, {QStringLiteral("ja"), 0.7},
                                                     {QStringLiteral("ko"), 0.1}}
            << QStringLiteral("ja");
        // Both are above the threshold and equal, so the earlier one must not be replaced by a
        // later one of the same probability.
        QTest::newRow("a tie goes to the first named")
            << QList<LanguageRecognizer::Hypothesis>{{QStringLiteral("it"), 0.5}, {QStringLiteral("es"), 0.5}}
            << QStringLiteral("it");
        // Swedish wins with 0.9 and is then not found in the catalogue. German does not step in;
        // at 0.1 it is below the threshold as well.
        QTest::newRow("confident but outside the catalogue")
            << QList<LanguageRecognizer::Hypothesis>{{QStringLiteral("sv"), 0.9}, {QStringLiteral("de"), 0.1}}
            << QStringLiteral("<none>");
    }
    void threshold()
    {
        QFETCH(QList<LanguageRecognizer::Hypothesis>, hypotheses);
        QFETCH(QString, code);
        auto fake = installFake(hypotheses);
        // The fake answers from its list, so the words do not matter, but the text must not be
        // empty or the recogniser would not be asked.
        QCOMPARE(codeOf(LanguageDetector::detect({QStringLiteral("some text")})), code);
        // detect() asks for at most four hypotheses, whatever comes back.
        QCOMPARE(fake->lastMaximum(), 4);
    }

    void sample()
    {
        // A confident answer is ready, so an empty result below can only mean that the recogniser
        // was not consulted.
        auto fake = installFake({{QStringLiteral("en"), 0.9}});

        QVERIFY(!LanguageDetector::detect({}));
        QVERIFY(!LanguageDetector::detect({QString()}));
        // Neither call reached the recogniser: no texts and a single empty text both leave nothing
        // to join.
        QCOMPARE(fake->requestedTexts(), QStringList());

        // Two empty texts still give a line feed, which the recogniser gets to judge.
        QCOMPARE(codeOf(LanguageDetector::detect({QString(), QString()})), QStringLiteral("en"));
        QCOMPARE(fake->requestedTexts().last(), QStringLiteral("\n"));

        // More texts than the sample takes. The first 40 with their line feeds come to 150
        // characters, so here it is the number of texts that limits the sample, not its length.
        QStringList fifty;
        for (int i = 1; i <= 50; ++i)
            fifty.append(QStringLiteral("t%1").arg(i));
        LanguageDetector::detect(fifty);
        QCOMPARE(fake->requestedTexts().last(), fifty.mid(0, 40).join(QLatin1Char('\n')));

        // Characters, not code units: 10,000 emoji and ideographs give 4000 of them.
        const QString long10k = QStringLiteral("长👨‍👩‍👧‍👦").repeated(5000);
        // Each repeat is two characters, so the 4000 allowed are 2000 repeats. Counted in code
        // units, at 12 per repeat, the sample would be far shorter.
        LanguageDetector::detect({long10k});
        const QString sent = fake->requestedTexts().last();
        QCOMPARE(Graphemes::count(sent), 4000);
        // The sample is an unchanged prefix, taken from the start of the text.
        QVERIFY(long10k.startsWith(sent));
    }

    void match_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        // Case is ignored in the comparison, but the result carries the catalogue's own spelling.
        QTest::newRow("exact, any case") << QStringLiteral("zh-hant") << QStringLiteral("zh-Hant");
        QTest::newRow("pt-br") << QStringLiteral("pt-br") << QStringLiteral("pt-BR");
        // Chinese without a script means Simplified; a script in the tag, as in the next row,
        // decides for itself.
        QTest::newRow("plain zh") << QStringLiteral("zh") << QStringLiteral("zh-Hans");
        QTest::newRow("zh with region") << QStringLiteral("zh-Hant-TW") << QStringLiteral("zh-Hant");
        QTest::newRow("English variant") << QStringLiteral("en-GB") << QStringLiteral("en");
        // Here any Portuguese maps to the Brazilian entry. fromHTMLLang() is stricter and gives no
        // result for "pt" and "pt-PT".
        QTest::newRow("pt") << QStringLiteral("pt") << QStringLiteral("pt-BR");
        QTest::newRow("pt-PT") << QStringLiteral("pt-PT") << QStringLiteral("pt-BR");
        QTest::newRow("language with region") << QStringLiteral("fr-CA") << QStringLiteral("fr");
        // The empty part before the dash is skipped, so "de" counts as the language.
        QTest::newRow("leading dash ignored") << QStringLiteral("-de") << QStringLiteral("de");
        QTest::newRow("Ukrainian") << QStringLiteral("uk") << QStringLiteral("<none>");
        QTest::newRow("Hindi") << QStringLiteral("hi") << QStringLiteral("<none>");
        QTest::newRow("Swedish") << QStringLiteral("sv") << QStringLiteral("<none>");
        QTest::newRow("empty") << QString() << QStringLiteral("<none>");
    }
    void match()
    {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QCOMPARE(codeOf(LanguageDetector::match(language)), code);
    }

    void fromHTMLLang_data()
    {
        // Optional, because a page may have no language attribute at all, which is a different
        // input from an empty one though both give no result.
        QTest::addColumn<std::optional<QString>>("lang");
        QTest::addColumn<QString>("code");
        // Takes the code as a plain literal, which fromLatin1 can convert because the codes are
        // ASCII.
        auto row = [](const char* name, std::optional<QString> lang, const char* code) {
            QTest::newRow(name) << lang << QString::fromLatin1(code);
        };
        row("absent", std::nullopt, "<none>");
        row("empty", QString(), "<none>");
        row("EN-us", QStringLiteral("EN-us"), "en");
        row("zh", QStringLiteral("zh"), "zh-Hans");
        // Without a script the region decides: CN and SG mean Simplified, while TW, HK and MO mean
        // Traditional.
        row("zh-CN", QStringLiteral("zh-CN"), "zh-Hans");
        row("zh-SG", QStringLiteral("zh-SG"), "zh-Hans");
        row("zh-TW", QStringLiteral("zh-TW"), "zh-Hant");
        row("zh-HK", QStringLiteral("zh-HK"), "zh-Hant");
        row("zh-MO", QStringLiteral("zh-MO"), "zh-Hant");
        // A script that is named outweighs the region, which on its own would give Simplified.
        row("zh-Hant-CN", QStringLiteral("zh-Hant-CN"), "zh-Hant");
        row("pt-BR", QStringLiteral("pt-BR"), "pt-BR");
        row("PT-br", QStringLiteral("PT-br"), "pt-BR");
        row("pt", QStringLiteral("pt"), "<none>");
        row("pt-PT", QStringLiteral("pt-PT"), "<none>");
        // Only a hyphen separates the parts, so "en_US" is read as one unknown language. The blank
        // in the next row is not trimmed either.
        row("underscore", QStringLiteral("en_US"), "<none>");
        row("leading space", QStringLiteral(" en"), "<none>");
        row("ja-JP", QStringLiteral("ja-JP"), "ja");
        // The language part must match as a whole; "e" may not find "en".
        row("prefix is not enough", QStringLiteral("e"), "<none>");
    }
    void fromHTMLLang()
    {
        QFETCH(std::optional<QString>, lang);
        QFETCH(QString, code);
        QCOMPARE(codeOf(LanguageDetector::fromHTMLLang(lang)), code);
    }
};

QTEST_GUILESS_MAIN(TestLanguageDetector)
#include "tst_LanguageDetector.moc"
