/*
 * Checks two kinds of records kept as JSON, a capability report and a list of custom actions: they
 * must survive a round trip unchanged and be refused as a whole when a field is missing or of the
 * wrong kind. The tests for unreadable data start from a valid record and change one key, so a
 * failure points to that key. The rest covers how a report is matched to an address and model, and
 * which titles and icon names are translated. Everything works on values in memory; only the
 * interface language is shared, and it is set back to English after each run.
 */
#include "App/CustomSelectionAction.h"
#include "Translate/Engines/LLMCapabilityReport.h"
#include "Util/Localization.h"
#include "Util/Text/Uuid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Uses each of the three states and two notes, so a lost or mixed-up field is likely to show in
// the round trip. It is also the valid starting point that the other report tests alter.
LLMCapabilityReport sampleReport()
{
    LLMCapabilityReport report;
    report.baseURL = QStringLiteral("http://127.0.0.1:11434/v1/");
    report.model = QStringLiteral("qwen3:8b");
    // The fraction is there to reveal rounding to whole seconds or milliseconds on the way through
    // JSON.
    report.testedAt = ReferenceDate(786297600.123456789);
    report.text = LLMCapabilityState::supported;
    report.vision = LLMCapabilityState::unsupported;
    report.structuredOutput = LLMCapabilityState::unknown;
    report.thinkingDisabled = LLMCapabilityState::supported;
    report.details = {{QStringLiteral("vision"), QStringLiteral("HTTP 400: image_url is not supported")},
                      {QStringLiteral("structuredOutput"), QStringLiteral("timed out")}};
    return report;
}

QJsonObject parse(const QByteArray& data)
{
    // Gives an empty object when the data is not JSON or not an object, so the checks that follow
    // fail on missing keys.
    return QJsonDocument::fromJson(data).object();
}

} // namespace

class TestStoredRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void reportRoundTrip()
    {
        const LLMCapabilityReport report = sampleReport();
        const QByteArray data = report.toJsonData();
        const QJsonObject object = parse(data);
        QStringList keys = object.keys();
        keys.sort();
        // Compares the complete list of keys, so an extra key fails as well as a missing one.
        QCOMPARE(keys, (QStringList{"baseURL", "details", "model", "structuredOutput", "testedAt", "text",
                                    "thinkingDisabled", "vision"}));
        QCOMPARE(object.value(QLatin1String("vision")).toString(), QStringLiteral("unsupported"));
        // Seconds since 2001 with their fraction, kept exactly.
        QCOMPARE(object.value(QLatin1String("testedAt")).toDouble(), 786297600.123456789);
        // The data must be in compact form, on a single line.
        QVERIFY(!data.contains('\n'));

        // Comparing with an optional also covers a failed read, which would be nullopt.
        QCOMPARE(LLMCapabilityReport::fromJsonData(data), std::optional(report));

        LLMCapabilityReport noNotes = report;
        noNotes.details.clear();
        // Without notes the key is still written, as an empty object. Leaving it out would make
        // the report unreadable, as the "missing details" row shows.
        QCOMPARE(parse(noNotes.toJsonData()).value(QLatin1String("details")), QJsonValue(QJsonObject()));
        QCOMPARE(LLMCapabilityReport::fromJsonData(noNotes.toJsonData()), std::optional(noNotes));
    }

    void reportUnreadable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // undefined: the key is removed
        // Makes one row per key, named for example "missing vision": each of the eight keys is
        // required and none has a default.
        for (const char* key : {"baseURL", "model", "testedAt", "text", "vision", "structuredOutput",
                                "thinkingDisabled", "details"})
            QTest::addRow("missing %s", key) << QString::fromLatin1(key) << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("vision not a state") << "vision" << QJsonValue(QStringLiteral("partial"));
        QTest::newRow("state in capitals") << "text" << QJsonValue(QStringLiteral("Supported"));
        QTest::newRow("date as text") << "testedAt" << QJsonValue(QStringLiteral("2025-12-01T00:00:00Z"));
        QTest::newRow("date out of range") << "testedAt" << QJsonValue(1e300);
        // In milliseconds since 2001 this is 9223372036000000000, which still fits in 64 bits.
        // Counted from 1970, which adds 978307200 seconds, it is 9223373014307200000 and exceeds
        // the limit of 9223372036854775807.
        QTest::newRow("date beyond 64-bit milliseconds") << "testedAt" << QJsonValue(9223372036000000.0);
        QTest::newRow("model null") << "model" << QJsonValue(QJsonValue::Null);
        QTest::newRow("details not an object") << "details" << QJsonValue(QJsonArray());
        // The notes must be text, so the number 400 makes the whole report unreadable instead of
        // being converted or dropped.
        QTest::newRow("details with a number")
            << "details" << QJsonValue(QJsonObject{{QStringLiteral("vision"), 400}});
    }
    void reportUnreadable()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject object = sampleReport().toJson();
        // Undefined marks a key to take out; JSON null, as in the "model null" row, is a value
        // that is put in.
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        QVERIFY(!LLMCapabilityReport::fromJson(object));
        // The object and the bytes are separate ways in and must agree. toJson() indents here, so
        // the reader must accept spacing that the writer does not produce.
        QVERIFY(!LLMCapabilityReport::fromJsonData(QJsonDocument(object).toJson()));
    }

    // The rows expect addresses to match once blanks, line breaks and slashes are taken off both
    // ends, and to be compared exactly otherwise. Models lose blanks only, since a slash can be
    // part of a name.
    void reportMatches_data()
    {
        QTest::addColumn<QString>("reportURL");
        QTest::addColumn<QString>("reportModel");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("matches");
        const QString m = QStringLiteral("gpt-4o-mini");
        QTest::newRow("same") << "https://api.example.com/v1" << m << "https://api.example.com/v1" << m
                              << true;
        QTest::newRow("trailing slash and leading blanks")
            << "https://api.example.com/v1/" << m << "  https://api.example.com/v1" << m << true;
        // The line break follows the slashes, so stripping slashes first and blanks afterwards
        // would leave the slashes in place. Both sides should come down to "api.example.com/v1".
        QTest::newRow("slashes and line breaks at both ends") << "//api.example.com/v1//\n"
                                                              << m << "\t api.example.com/v1" << m << true;
        QTest::newRow("inner slashes count")
            << "https://api.example.com/v1" << m << "https://api.example.com//v1" << m << false;
        // Host names ignore case in general, but here the address is compared as text.
        QTest::newRow("host case counts")
            << "https://api.example.com/v1" << m << "https://API.example.com/v1" << m << false;
        QTest::newRow("no scheme added")
            << "https://api.example.com/v1" << m << "api.example.com/v1" << m << false;
        QTest::newRow("model trailing blank") << "https://a/v1" << QStringLiteral("llama3 ") << "https://a/v1"
                                              << QStringLiteral("llama3") << true;
        QTest::newRow("model trailing slash") << "https://a/v1" << QStringLiteral("org/model/")
                                              << "https://a/v1" << QStringLiteral("org/model") << false;
        QTest::newRow("model case") << "https://a/v1" << m << "https://a/v1" << QStringLiteral("GPT-4o-mini")
                                    << false;
    }
    void reportMatches()
    {
        QFETCH(QString, reportURL);
        QFETCH(QString, reportModel);
        QFETCH(QString, url);
        QFETCH(QString, model);
        QFETCH(bool, matches);
        // Only the address and the model vary between rows; the states and the date stay those of
        // the sample.
        LLMCapabilityReport report = sampleReport();
        report.baseURL = reportURL;
        report.model = reportModel;
        QCOMPARE(report.matches(url, model), matches);
    }

    void defaultActions()
    {
        const auto& actions = CustomSelectionAction::defaultActions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0).title, QStringLiteral("Extract Key Points"));
        QCOMPARE(actions.at(0).icon, QStringLiteral("list.bullet.rectangle"));
        QCOMPARE(actions.at(0).prompt,
                 QStringLiteral("Extract the main points in 3\u20135 concise bullets. Respond in "
                                "the user's interface language. Do not add an introduction."));
        QCOMPARE(actions.at(1).title, QStringLiteral("Explain Code"));
        QCOMPARE(actions.at(1).icon, QStringLiteral("chevron.left.forwardslash.chevron.right"));
        QVERIFY(
            actions.at(1).prompt.startsWith(QLatin1String("Explain this code or technical term clearly")));
        for (const auto& action : actions) {
            QVERIFY(action.enabled);
            // Normalizing must change nothing: ids are put in upper case when read, so a default
            // id in another form would come back different from a stored list.
            QCOMPARE(Uuid::normalized(action.id), action.id);
        }
        QVERIFY(actions.at(0).id != actions.at(1).id);
        // Made once: the same ids on every use.
        QCOMPARE(CustomSelectionAction::defaultActions().at(0).id, actions.at(0).id);
    }

    void displayTitles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("built-in, en") << "en"
                                      << "Explain Code"
                                      << "Explain Code";
        QTest::newRow("built-in, ja") << "ja"
                                      << "Explain Code"
                                      << "コードを解説";
        // Titles saved under their former Chinese wording are still recognised as built-in and
        // shown in the current language.
        QTest::newRow("former Chinese title, en") << "en"
                                                  << "解释代码"
                                                  << "Explain Code";
        QTest::newRow("former Chinese title, ko") << "ko"
                                                  << "提炼要点"
                                                  << "핵심 요약";
        // Recognition is exact: "code" with a small c makes it the user's own title, which is
        // shown as typed.
        QTest::newRow("case differs: the user's own") << "ja"
                                                      << "Explain code"
                                                      << "Explain code";
        QTest::newRow("user's own title") << "zh-Hans"
                                          << "Translate to pirate"
                                          << "Translate to pirate";
    }
    void displayTitles()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        Localization::setCurrentLanguage(language);
        // The icon and prompt differ from those of the built-in actions, so the title alone must
        // decide whether it is translated.
        auto action = CustomSelectionAction::make(title, QStringLiteral("sparkles"), QStringLiteral("p"));
        QCOMPARE(action.displayTitle(), shown);
    }

    void iconLabels()
    {
        QStringList names;
        for (const auto& choice : CustomSelectionAction::iconChoices())
            names << choice.name;
        // Compares the order too, so rearranging the choices fails as well as adding or removing
        // one.
        QCOMPARE(names, (QStringList{"wand.and.stars", "list.bullet.rectangle",
                                     "chevron.left.forwardslash.chevron.right", "envelope", "lightbulb",
                                     "checkmark.seal", "doc.text", "globe", "text.quote", "sparkles"}));
        QCOMPARE(CustomSelectionAction::iconDisplayName(QStringLiteral("sparkles")), QStringLiteral("Star"));
        QCOMPARE(CustomSelectionAction::iconDisplayName(QStringLiteral("checkmark.seal")),
                 QStringLiteral("Proofread"));
        Localization::setCurrentLanguage(QStringLiteral("ja"));
        QCOMPARE(CustomSelectionAction::iconDisplayName(QStringLiteral("sparkles")),
                 QStringLiteral("スター"));
        // A name that is not among the choices comes back unchanged.
        QCOMPARE(CustomSelectionAction::iconDisplayName(QStringLiteral("star.fill")),
                 QStringLiteral("star.fill"));
        // Still in Japanese: even an ordinary word is returned as it is when it is not the name of
        // an icon choice.
        QCOMPARE(CustomSelectionAction::iconDisplayName(QStringLiteral("Code")), QStringLiteral("Code"));
    }

    void actionListRoundTrip()
    {
        QList<CustomSelectionAction> actions = CustomSelectionAction::defaultActions();
        // The prompt holds a line break, quotation marks and a character that takes two UTF-16
        // units, all of which must survive JSON escaping.
        actions.append(CustomSelectionAction::make(QStringLiteral("Reply politely"),
                                                   QStringLiteral("envelope"),
                                                   QStringLiteral("Draft a reply\n\"quoted\" 😀"), false));
        const QByteArray data = CustomSelectionAction::listToJsonData(actions);
        QCOMPARE(CustomSelectionAction::listFromJsonData(data), std::optional(actions));

        const QJsonObject first = QJsonDocument::fromJson(data).array().at(0).toObject();
        // The number of keys is checked too, so a field added to the stored form does not go
        // unnoticed.
        QCOMPARE(first.keys().size(), 5);
        QCOMPARE(first.value(QLatin1String("enabled")), QJsonValue(true));
        QCOMPARE(first.value(QLatin1String("id")).toString(), actions.at(0).id);

        // A stored empty list stays empty; it is not "unreadable".
        QCOMPARE(CustomSelectionAction::listFromJsonData("[]"),
                 std::optional(QList<CustomSelectionAction>()));

        // Differs from the original in its id alone and must be unequal, so the comparison of the
        // lists above covers ids as well.
        CustomSelectionAction twin = actions.at(2);
        twin.id = Uuid::create();
        QVERIFY(twin != actions.at(2));
    }

    void actionListUnreadable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // undefined: the key is removed
        for (const char* key : {"id", "title", "icon", "prompt", "enabled"})
            QTest::addRow("missing %s", key) << QString::fromLatin1(key) << QJsonValue(QJsonValue::Undefined);
        // Neither the text "true" nor the number 1 is converted; the field must be a JSON boolean.
        QTest::newRow("enabled as text") << "enabled" << QJsonValue(QStringLiteral("true"));
        QTest::newRow("enabled as number") << "enabled" << QJsonValue(1);
        QTest::newRow("id not a UUID") << "id" << QJsonValue(QStringLiteral("action-1"));
        QTest::newRow("title null") << "title" << QJsonValue(QJsonValue::Null);
    }
    void actionListUnreadable()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonArray list = QJsonDocument::fromJson(
                              CustomSelectionAction::listToJsonData(CustomSelectionAction::defaultActions()))
                              .array();
        // Only the second action is changed while the first stays valid, so the test shows that
        // one bad entry makes the whole list unreadable instead of being skipped.
        QJsonObject second = list.at(1).toObject();
        if (value.isUndefined())
            second.remove(key);
        else
            second.insert(key, value);
        // at() gave a copy, so the changed object has to be put back or the list would still be
        // valid.
        list.replace(1, second);
        QVERIFY(!CustomSelectionAction::listFromJsonData(QJsonDocument(list).toJson()));
    }

    // An id stored in lower case is accepted and turned into upper case on reading, so ids can
    // then be compared as plain text.
    void actionIdsAreStoredUpperCase()
    {
        const QByteArray data
            = "[{\"id\":\"3f2504e0-4f89-11d3-9a0c-0305e82c3301\",\"title\":\"t\",\"icon\":\"globe\","
              "\"prompt\":\"p\",\"enabled\":false}]";
        const auto list = CustomSelectionAction::listFromJsonData(data);
        QVERIFY(list);
        QCOMPARE(list->at(0).id, QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
        // The top level must be an array; an object is refused, just like text that is not JSON.
        QVERIFY(!CustomSelectionAction::listFromJsonData("{\"id\":1}"));
        QVERIFY(!CustomSelectionAction::listFromJsonData("not json"));
    }
};

// A core application is enough, since these tests open no windows.
QTEST_GUILESS_MAIN(TestStoredRecords)
#include "tst_StoredRecords.moc"
