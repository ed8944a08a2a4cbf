/*
 * Checks the small values that the translation engines pass around: errors and their wording,
 * provider identifiers and the table of target languages. Each _data function fills a table for
 * the function of the same name, which fetches one row at a time and compares whole results. The
 * interface language is shared by all tests in the process, so a test that changes it must not
 * leave it changed for the next. Expected wording is spelled out in full, so a change of text has
 * to be made here as well.
 */
#include "Translate/Engines/ProviderID.h"
#include "Translate/Engines/TranslateProvider.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslateError.h"
#include "Util/Localization.h"

#include <QJsonDocument>
#include <QTest>

// The test tables store their cells as QVariant, so a type used as a column and in QFETCH has to
// be known to the meta-type system.
Q_DECLARE_METATYPE(TranslateError)
Q_DECLARE_METATYPE(TargetLanguage)

class TestEngineValues : public QObject {
    Q_OBJECT

    // 300 user-perceived characters but more UTF-16 units: a family emoji and a combining accent
    // each count once, so a cut by code units would land in the wrong place.
    static QString body300()
    {
        // 297 + 1 + 1 + 1 gives 300 characters, while the UTF-16 length is 297 + 8 + 2 + 1 = 308.
        // A cut after 300 units would keep the first person of the emoji and a joiner and lose the
        // rest.
        return QString(297, QLatin1Char('x')) + QStringLiteral("👨‍👩‍👧")
               + QStringLiteral("e\u0301") + QStringLiteral("y");
    }

private Q_SLOTS:
    // Qt Test calls this after every row, also after a failed one.
    // errorIsThrownAndCaughtWithItsPayload compares English text without choosing a language and
    // depends on this reset.
    void cleanup() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void errorDescriptions_data()
    {
        // The language is a column because the text is built when description() is called, not
        // when the error is created: the rows are made before the test function switches the
        // language.
        QTest::addColumn<QString>("language");
        QTest::addColumn<TranslateError>("error");
        QTest::addColumn<QString>("description");

        const QString en = QStringLiteral("en");
        // The payload is placed in front of the fixed words as it is, so it may be a product name
        // or, as here, a longer phrase.
        QTest::newRow("not configured, a sentence as payload")
            << en << TranslateError::notConfigured(QStringLiteral("The API key of your own endpoint"))
            << QStringLiteral(
                   "The API key of your own endpoint has not been configured yet, please fill it in "
                   "\"Settings\".");
        QTest::newRow("http, body of exactly 300")
            << en << TranslateError::http(503, body300())
            << QStringLiteral("Request failed (HTTP 503): ") + body300();
        // One character more than the row above: the added "z" is dropped and an ellipsis takes
        // its place, so the result shows 300 characters of the body plus the mark.
        QTest::newRow("http, body of 301 is cut")
            << en << TranslateError::http(503, body300() + QStringLiteral("z"))
            << QStringLiteral("Request failed (HTTP 503): ") + body300() + QStringLiteral("…");
        // With no body the prefix stays whole, including the space after the colon.
        QTest::newRow("http, empty body")
            << en << TranslateError::http(404, QString()) << QStringLiteral("Request failed (HTTP 404): ");
        QTest::newRow("bad response")
            << en << TranslateError::badResponse(QStringLiteral("expected 3 lines, got 2"))
            << QStringLiteral("The returned content cannot be parsed: expected 3 lines, got 2");
        // The payload is the entire message here. The "%1$@" in it must come out untouched, which
        // would fail if the payload were itself treated as a format string.
        QTest::newRow("unsupported pair is the message itself")
            << en << TranslateError::unsupportedPair(QStringLiteral("Japanese → Thai is not supported %1$@"))
            << QStringLiteral("Japanese → Thai is not supported %1$@");
        // An empty list still gives the heading with its line feed; the failures are joined below
        // it with no line feed after the last.
        QTest::newRow("all failed, no lines") << en << TranslateError::allProvidersFailed({})
                                              << QStringLiteral("All translation backends failed:\n");
        QTest::newRow("all failed, two lines")
            << en << TranslateError::allProvidersFailed({QStringLiteral("first"), QStringLiteral("second")})
            << QStringLiteral("All translation backends failed:\nfirst\nsecond");

        const QString zh = QStringLiteral("zh-Hans");
        QTest::newRow("zh-Hans not configured")
            << zh << TranslateError::notConfigured(QStringLiteral("DeepL"))
            << QStringLiteral("DeepL 尚未配置，请在“设置”中填写。");
        // A status of four digits shows that the number is written without a group separator:
        // 1234, not 1,234.
        QTest::newRow("zh-Hans http keeps status digits")
            << zh << TranslateError::http(1234, QStringLiteral("x"))
            << QStringLiteral("请求失败（HTTP 1234）：x");
        QTest::newRow("ja all failed")
            << QStringLiteral("ja") << TranslateError::allProvidersFailed({QStringLiteral("a")})
            << QStringLiteral("すべての翻訳バックエンドが失敗しました：\na");
    }
    void errorDescriptions()
    {
        QFETCH(QString, language);
        QFETCH(TranslateError, error);
        QFETCH(QString, description);
        Localization::setCurrentLanguage(language);
        QCOMPARE(error.description(), description);
        // Both accessors have to give the same text, whichever one a caller uses.
        QCOMPARE(error.errorDescription(), description);
    }

    // Follows an error through raise() to a handler that knows just the standard base class, then
    // checks that kind, status and text survived the trip.
    void errorIsThrownAndCaughtWithItsPayload()
    {
        try {
            TranslateError::http(502, QStringLiteral("bad gateway")).raise();
            // Reached only if raise() returns; without it a raise() that does nothing would let
            // the test pass.
            QFAIL("not thrown");
        } catch (const std::exception& caught) {
            // The cast succeeds only if the object was thrown with its full type. A copy sliced to
            // a base class would give null, and the check below stops before the pointer is used.
            const auto* error = dynamic_cast<const TranslateError*>(&caught);
            QVERIFY(error);
            QCOMPARE(error->kind(), TranslateError::Kind::http);
            QCOMPARE(error->status(), 502);
            QCOMPARE(error->text(), QStringLiteral("bad gateway"));
            // what() returns bytes, so they are decoded as UTF-8 before the comparison; the text
            // is the same as the one from description().
            QCOMPARE(QString::fromUtf8(caught.what()),
                     QStringLiteral("Request failed (HTTP 502): bad gateway"));
        }
    }

    void providerIDs()
    {
        // Collects the raw values in the order of allCases(), so the comparison after the loop
        // fixes the set of providers, their spelling and their order at once.
        QStringList raw;
        for (ProviderID id : ProviderID::allCases()) {
            raw << id.rawValue();
            QCOMPARE(id.id(), id.rawValue());
            // Reading back what was written must give the same identifier, here from the plain
            // string and below from JSON.
            QCOMPARE(ProviderID::fromRawValue(id.rawValue()), std::optional<ProviderID>(id));
            QCOMPARE(ProviderID::fromJson(id.toJson()), std::optional<ProviderID>(id));
        }
        QCOMPARE(raw,
                 (QStringList{QStringLiteral("apple"), QStringLiteral("deepL"), QStringLiteral("openAI")}));
        // Raw values match exactly: a different case, a leading space or an empty string finds
        // nothing. The spelling is passed as the message so that a failure names it.
        for (const char* wrong : {"openai", "OpenAI", " openAI", "deepl", ""})
            QVERIFY2(!ProviderID::fromRawValue(QString::fromLatin1(wrong)), wrong);
        // A JSON number is refused, not taken as a position in the list.
        QVERIFY(!ProviderID::fromJson(QJsonValue(2)));
        // Three insertions leave two elements, which needs a hash that agrees with equality.
        QSet<ProviderID> set{ProviderID::openAI, ProviderID::apple, ProviderID::openAI};
        QCOMPARE(set.size(), 2);
    }

    void catalogue()
    {
        // The order of the codes is part of the check. The indexes in find_data, such as 2 for
        // "en" and 17 for "pl", count from zero in this same list and must move with it.
        QStringList codes;
        for (const TargetLanguage& language : TargetLanguage::catalog())
            codes << language.code;
        QCOMPARE(codes.join(QLatin1Char(' ')),
                 QStringLiteral("zh-Hans zh-Hant en ja ko fr de es pt-BR ru it ar th vi id tr nl pl"));
        // Counting from zero, entry 8 is "pt-BR"; it is compared with all three of its fields.
        QCOMPARE(TargetLanguage::catalog().at(8),
                 (TargetLanguage{QStringLiteral("pt-BR"), QStringLiteral("Portuguese (Brazil)"),
                                 QStringLiteral("Português (BR)")}));
    }

    void find_data()
    {
        QTest::addColumn<QString>("code");
        // -1 marks a code that must not be found; other values are positions in the catalogue.
        QTest::addColumn<int>("index");
        QTest::newRow("en") << QStringLiteral("en") << 2;
        QTest::newRow("zh-Hant") << QStringLiteral("zh-Hant") << 1;
        QTest::newRow("pl, the last") << QStringLiteral("pl") << 17;
        QTest::newRow("EN, case counts") << QStringLiteral("EN") << -1;
        QTest::newRow("en-US, no regional fallback") << QStringLiteral("en-US") << -1;
        QTest::newRow("zh") << QStringLiteral("zh") << -1;
        QTest::newRow("auto is not an entry") << QStringLiteral("auto") << -1;
        QTest::newRow("padded") << QStringLiteral(" en") << -1;
        QTest::newRow("unknown") << QStringLiteral("eo") << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void find()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        const auto found = TargetLanguage::find(code);
        // A hit is compared with the whole catalogue entry, so a result with the right code but
        // other names would fail too.
        if (index < 0)
            QVERIFY(!found);
        else
            QCOMPARE(found, std::optional<TargetLanguage>(TargetLanguage::catalog().at(index)));
    }

    void displayNames_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<TargetLanguage>("entry");
        QTest::addColumn<QString>("displayName");

        // Dereferencing the optional is valid because these codes are in the catalogue; an entry
        // removed there must be replaced here.
        const auto ja = *TargetLanguage::find(QStringLiteral("ja"));
        const auto zhHans = *TargetLanguage::find(QStringLiteral("zh-Hans"));
        const auto ptBR = *TargetLanguage::find(QStringLiteral("pt-BR"));
        // The names deliberately say Japanese. The expected "Auto detect" can therefore come only
        // from the code "auto", not from the fields of the entry.
        const TargetLanguage autoDetect{QStringLiteral("auto"), QStringLiteral("Japanese"),
                                        QStringLiteral("日本語")};
        // The region is unknown but the language part is not, so "en-XX" must be shown as
        // "English" and neither "?" nor the local name may appear.
        const TargetLanguage regional{QStringLiteral("en-XX"), QStringLiteral("?"),
                                      QStringLiteral("local en")};
        // Neither part of this code has a name to offer, which leaves the local name as the last
        // resort.
        const TargetLanguage unknown{QStringLiteral("qx-Zzzz"), QStringLiteral("?"),
                                     QStringLiteral("Nobody's")};

        QTest::newRow("en: ja") << QStringLiteral("en") << ja << QStringLiteral("Japanese");
        QTest::newRow("ja: ja") << QStringLiteral("ja") << ja << QStringLiteral("日本語");
        QTest::newRow("en: zh-Hans") << QStringLiteral("en") << zhHans
                                     << QStringLiteral("Chinese (Simplified)");
        QTest::newRow("ja: pt-BR") << QStringLiteral("ja") << ptBR
                                   << QStringLiteral("ポルトガル語 (ブラジル)");
        QTest::newRow("en: auto") << QStringLiteral("en") << autoDetect << QStringLiteral("Auto detect");
        QTest::newRow("ja: auto") << QStringLiteral("ja") << autoDetect << QStringLiteral("自動検出");
        QTest::newRow("unknown region falls back to the language")
            << QStringLiteral("en") << regional << QStringLiteral("English");
        QTest::newRow("ko: unknown region") << QStringLiteral("ko") << regional << QStringLiteral("영어");
        QTest::newRow("no locale data: local name")
            << QStringLiteral("ja") << unknown << QStringLiteral("Nobody's");
    }
    void displayNames()
    {
        QFETCH(QString, language);
        QFETCH(TargetLanguage, entry);
        QFETCH(QString, displayName);
        Localization::setCurrentLanguage(language);
        QCOMPARE(entry.displayName(), displayName);
    }

    void languageEqualityAndJson()
    {
        const auto en = *TargetLanguage::find(QStringLiteral("en"));
        QCOMPARE(en.id(), QStringLiteral("en"));
        // Same code, different name: equality covers more than the code, and the set below keeps
        // both while dropping the repeated entry.
        const TargetLanguage renamed{en.code, QStringLiteral("Englisch"), en.localName};
        QVERIFY(en != renamed);
        QCOMPARE(QSet<TargetLanguage>({en, renamed, en}).size(), 2);

        for (const TargetLanguage& language : TargetLanguage::catalog()) {
            // Goes through real JSON text and back, so the test also covers characters outside
            // ASCII in the local names.
            const QByteArray json = QJsonDocument(language.toJson()).toJson(QJsonDocument::Compact);
            QCOMPARE(TargetLanguage::fromJson(QJsonDocument::fromJson(json).object()),
                     std::optional<TargetLanguage>(language));
        }

        // Text that fails to parse would give an empty object here, so the literals below have to
        // be valid JSON for a refusal to mean what the row intends.
        const auto read = [](const char* json) {
            return TargetLanguage::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
        };
        // An unknown key is ignored, and a code outside the catalogue is accepted: reading does
        // not look the entry up.
        QCOMPARE(read("{\"code\":\"xx\",\"name\":\"X\",\"localName\":\"x\",\"flag\":\"y\"}"),
                 std::optional<TargetLanguage>(
                     TargetLanguage{QStringLiteral("xx"), QStringLiteral("X"), QStringLiteral("x")}));
        // All three fields are required as strings; a missing key, a null and a number each give
        // no result.
        QVERIFY(!read("{\"code\":\"xx\",\"name\":\"X\"}"));
        QVERIFY(!read("{\"code\":\"xx\",\"name\":\"X\",\"localName\":null}"));
        QVERIFY(!read("{\"code\":1,\"name\":\"X\",\"localName\":\"x\"}"));
        // A bare string is refused even though "en" is a code in the catalogue.
        QVERIFY(!TargetLanguage::fromJson(QJsonValue(QStringLiteral("en"))));
    }
};

// Creates a QCoreApplication without a GUI. The include below brings in the meta-object code,
// which has to follow the class because the class is defined in this source file.
QTEST_GUILESS_MAIN(TestEngineValues)
#include "tst_EngineValues.moc"
