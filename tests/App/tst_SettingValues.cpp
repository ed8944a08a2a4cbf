/*
 * Checks setting types that are stored as plain strings: the order of their cases, how stored text
 * reads back, their labels, their JSON form and the phrases of the personas. Six types are reduced
 * to one table of functions keyed by type name, so data-driven tests name a type in a text column
 * and call it through the table. Tests that need particular cases use the types directly. The
 * interface language is the state the tests share: labels and phrases depend on it, so a test sets
 * it before asking for text, and it goes back to English after each run.
 */
#include "App/Capsule/CapsuleDockEdge.h"
#include "App/Capsule/CapsuleStyle.h"
#include "App/Capsule/PetPersona.h"
#include "Capture/CapturePreference.h"
#include "Capture/Web/InjectStyle.h"
#include "Translate/Engines/LLMStyle.h"
#include "Util/Localization.h"

#include <QTest>

#include <functional>

namespace {

// Keeps the order of allCases(), so comparing the result checks the order of the cases as well as
// their spelling.
template <typename E>
QStringList rawValues()
{
    QStringList raw;
    for (E value : E::allCases())
        raw << value.rawValue();
    return raw;
}

// fromStoredValue() yields a value of E even for nullopt or unknown text, so there is no failure
// to report here: a fallback shows up as the raw string of the default case.
template <typename E>
QString readBack(const std::optional<QString>& stored)
{
    return E::fromStoredValue(stored).rawValue();
}

// Compiles only for a type that has displayName(), which is why type() names it in the guarded
// branch alone. The labels are those of the language set at the moment of the call.
template <typename E>
QStringList displayNames()
{
    QStringList names;
    for (E value : E::allCases())
        names << value.displayName();
    return names;
}

// Per type: its raw values, how a stored string reads back, and its labels.
struct Type {
    std::function<QStringList()> raw;
    // Takes nullopt for a setting that was never stored, which is a different input from an empty
    // string.
    std::function<QString(const std::optional<QString>&)> read;
    // Empty for a type without displayName(). Test it before the call, because calling an empty
    // std::function throws.
    std::function<QStringList()> labels;
};

// The requires expression asks at compile time whether E has displayName(). Since the condition
// depends on E, the branch not chosen is not instantiated; with a plain if, a type without labels
// would fail to compile.
template <typename E>
Type type()
{
    if constexpr (requires(E e) { e.displayName(); })
        return {&rawValues<E>, &readBack<E>, &displayNames<E>};
    else
        return {&rawValues<E>, &readBack<E>, nullptr};
}

// Built on first use and constant afterwards. The keys must match the text in the "type" column of
// the data functions, since nothing else ties a row to its type.
const QHash<QString, Type>& types()
{
    static const QHash<QString, Type> table = {
        {QStringLiteral("LLMStyle"), type<LLMStyle>()},
        {QStringLiteral("InjectStyle"), type<InjectStyle>()},
        {QStringLiteral("CapturePreference"), type<CapturePreference>()},
        {QStringLiteral("CapsuleStyle"), type<CapsuleStyle>()},
        {QStringLiteral("CapsuleDockEdge"), type<CapsuleDockEdge>()},
        {QStringLiteral("PetPersona"), type<PetPersona>()},
    };
    return table;
}

const std::optional<QString> absent;
// A data row must stream the exact type of its column, so the text is wrapped in the optional here
// instead of being passed as a bare literal.
std::optional<QString> stored(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// addColumn() and QFETCH need the optional to be known to Qt's meta-type system. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestSettingValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and each data row, also when a comparison failed and returned
    // early, so a language set by one row cannot reach the next.
    void cleanup() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void casesInOrder_data()
    {
        QTest::addColumn<QString>("type");
        // The expected raw values in order, joined by one blank. That works because none of them
        // contains a blank.
        QTest::addColumn<QString>("raw");
        // The expected labels joined by '|', because labels contain blanks and commas themselves.
        QTest::addColumn<QString>("english");
        QTest::newRow("LLMStyle") << "LLMStyle"
                                  << "faithful fluent academic"
                                  << "Faithful translation|Natural and smooth|Academic/Technical";
        QTest::newRow("InjectStyle")
            << "InjectStyle"
            << "blockquote replace inline hover blur"
            << "Contrast below paragraph|In-situ replacement (without changing the layout, "
               "recommended)|Inline "
               "append|Hover display|Fuzzy learning (mouse over to display translation)";
        QTest::newRow("CapturePreference")
            << "CapturePreference"
            << "auto browserScript accessibility ocr"
            << "Automatic (recommended)|Prioritize browser scripts|Prioritize accessibility|Always OCR";
        QTest::newRow("CapsuleStyle") << "CapsuleStyle"
                                      << "alien pill"
                                      << "Alien pet|Minimalist capsule";
        QTest::newRow("CapsuleDockEdge") << "CapsuleDockEdge"
                                         << "trailing leading"
                                         << "Right side of screen|Left side of screen";
        QTest::newRow("PetPersona") << "PetPersona"
                                    << "curious gentle efficient quiet" << QString();
    }
    void casesInOrder()
    {
        QFETCH(QString, type);
        QFETCH(QString, raw);
        QFETCH(QString, english);
        // The const operator[] of QHash returns a copy, which this reference keeps alive until the
        // end of the function. A name missing from the table would give a Type with empty
        // functions.
        const Type& t = types()[type];
        QCOMPARE(t.raw().join(QLatin1Char(' ')), raw);
        // Every raw value reads back as itself.
        for (const QString& value : t.raw())
            QCOMPARE(t.read(value), value);
        if (t.labels)
            QCOMPARE(t.labels().join(QLatin1Char('|')), english);
    }

    // Matching is exact: "Fluent" and "academic " with its trailing blank both count as unknown.
    // The fallback belongs to the type and need not be its first case: InjectStyle lists
    // blockquote first but falls back to replace.
    void fallbacks_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("raw");
        QTest::newRow("style: nothing stored") << "LLMStyle" << absent << "faithful";
        QTest::newRow("style: case differs") << "LLMStyle" << stored("Fluent") << "faithful";
        QTest::newRow("style: trailing blank") << "LLMStyle" << stored("academic ") << "faithful";
        QTest::newRow("inject: nothing stored") << "InjectStyle" << absent << "replace";
        QTest::newRow("inject: empty") << "InjectStyle" << stored("") << "replace";
        // The counterpart to the rows around it: a known value must come through and not be
        // replaced by the default.
        QTest::newRow("inject: blockquote") << "InjectStyle" << stored("blockquote") << "blockquote";
        QTest::newRow("inject: unknown") << "InjectStyle" << stored("sidebyside") << "replace";
        QTest::newRow("capture: nothing stored") << "CapturePreference" << absent << "auto";
        QTest::newRow("capture: OCR in capitals") << "CapturePreference" << stored("OCR") << "auto";
        QTest::newRow("capsule: PILL") << "CapsuleStyle" << stored("PILL") << "alien";
        QTest::newRow("capsule: nothing stored") << "CapsuleStyle" << absent << "alien";
        // The raw values are trailing and leading, so "left" is unknown even though the English
        // label of leading speaks of the left side.
        QTest::newRow("edge: left") << "CapsuleDockEdge" << stored("left") << "trailing";
        QTest::newRow("edge: Leading") << "CapsuleDockEdge" << stored("Leading") << "trailing";
        QTest::newRow("edge: nothing stored") << "CapsuleDockEdge" << absent << "trailing";
        QTest::newRow("persona: unknown") << "PetPersona" << stored("shy") << "curious";
        QTest::newRow("persona: nothing stored") << "PetPersona" << absent << "curious";
    }
    // Inside this function the fetched variable "stored" hides the helper function of the same
    // name.
    void fallbacks()
    {
        QFETCH(QString, type);
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, raw);
        QCOMPARE(types()[type].read(stored), raw);
    }

    void jsonIsTheRawString()
    {
        // The case is spelled inline_ because inline is a C++ keyword; the stored string has no
        // underscore.
        QCOMPARE(InjectStyle(InjectStyle::inline_).toJson(), QJsonValue(QStringLiteral("inline")));
        QCOMPARE(InjectStyle::fromJson(QJsonValue(QStringLiteral("hover"))),
                 std::optional<InjectStyle>(InjectStyle::hover));
        // Reading JSON is strict where fromStoredValue() is lenient: a wrong capital, a number or
        // null (a default QJsonValue) gives nullopt instead of a default, so a caller can tell bad
        // data from a real value.
        QVERIFY(!InjectStyle::fromJson(QJsonValue(QStringLiteral("Hover"))));
        QVERIFY(!InjectStyle::fromJson(QJsonValue(1)));
        QVERIFY(!LLMStyle::fromJson(QJsonValue()));
    }

    // The same values are asked again after each switch, so text kept from an earlier language
    // would show as a mismatch.
    void labelsFollowTheInterfaceLanguage()
    {
        Localization::setCurrentLanguage(QStringLiteral("ja"));
        QCOMPARE(CapturePreference(CapturePreference::auto_).shortName(), QStringLiteral("自動"));
        QCOMPARE(CapturePreference(CapturePreference::ocr).shortName(), QStringLiteral("OCR"));
        QCOMPARE(InjectStyle(InjectStyle::replace).displayName(),
                 QStringLiteral("その場で置換（レイアウトを変えない、推奨）"));
        Localization::setCurrentLanguage(QStringLiteral("zh-Hant"));
        QCOMPARE(CapturePreference(CapturePreference::ocr).shortName(), QStringLiteral("OCR"));
        QCOMPARE(CapsuleDockEdge(CapsuleDockEdge::leading).displayName(), QStringLiteral("螢幕左側"));
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QCOMPARE(CapturePreference(CapturePreference::browserScript).shortName(),
                 QStringLiteral("Browser script"));
    }

    // A persona has three lines for chatter and three for replies, and the index picks one by its
    // remainder: 4 gives 1, the second line, and 5 gives 2, the third.
    void phrases_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("persona");
        QTest::addColumn<bool>("chatter"); // false: the reply when clicked
        QTest::addColumn<QString>("appName");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<QString>("phrase");
        const QString en = QStringLiteral("en");
        // An empty name is replaced by wording for the current application, and that wording is
        // translated too, as the next row shows.
        QTest::newRow("empty name") << en << "curious" << true << QString() << qint64(0)
                                    << "Researching Current application? I can help you read it.";
        QTest::newRow("empty name, zh-Hans") << QStringLiteral("zh-Hans") << "curious" << true << QString()
                                             << qint64(0) << "在研究 当前应用？我可以帮你读。";
        // Only an empty name is replaced. One blank is kept as given, hence two blanks before the
        // full stop: one from the sentence and one from the name.
        QTest::newRow("a blank is a name")
            << en << "curious" << false << QStringLiteral(" ") << qint64(0) << "Here I am, observing  .";
        QTest::newRow("index 4 is line 2")
            << en << "efficient" << true << QStringLiteral("Safari") << qint64(4)
            << "When encountering long content, I can summarize it directly.";
        QTest::newRow("index 5 is line 3") << en << "efficient" << true << QStringLiteral("Safari")
                                           << qint64(5) << "Current target: Safari. You can start anytime.";
        // 3000000002 is above 2147483647, so the index must stay 64 bits wide. Its remainder by 3
        // is 2, the third line.
        QTest::newRow("huge index") << en << "gentle" << false << QStringLiteral("Mail") << qint64(3000000002)
                                    << "Do you want to take a look at the content in Mail?";
        QTest::newRow("apostrophes") << en << "curious" << true << QStringLiteral("Notes") << qint64(2)
                                     << "I've just come around and Notes is still in the foreground.";
        // The name itself looks like a format placeholder. It has to be put in as plain text;
        // formatting the result a second time would alter it.
        QTest::newRow("placeholders in the name stay")
            << en << "quiet" << true << QStringLiteral("%2$@ 100%") << qint64(2) << "Observing %2$@ 100%.";
        QTest::newRow("ja with a name")
            << QStringLiteral("ja") << "gentle" << true << QStringLiteral("Finder") << qint64(1)
            << "Finder の内容を一緒に見ていきますね。";
        QTest::newRow("ko reply") << QStringLiteral("ko") << "efficient" << false << QStringLiteral("Word")
                                  << qint64(1) << "현재 대상은 Word이고, 준비됐어요.";
    }
    void phrases()
    {
        QFETCH(QString, language);
        QFETCH(QString, persona);
        QFETCH(bool, chatter);
        QFETCH(QString, appName);
        QFETCH(qint64, index);
        QFETCH(QString, phrase);
        // Has to come before the phrase is made, since the text is chosen in the language current
        // at the call.
        Localization::setCurrentLanguage(language);
        // Each row must name a valid raw value, because the optional is dereferenced directly.
        const PetPersona p = *PetPersona::fromRawValue(persona);
        QCOMPARE(chatter ? p.chatter(appName, index) : p.response(appName, index), phrase);
    }

    void phrasesWalkThreeLines()
    {
        for (PetPersona persona : PetPersona::allCases()) {
            for (qint64 i = 0; i < 3; ++i) {
                // Offsets 3 and 6 are both multiples of three, so the same line must return. The
                // inequalities below rule out an implementation that gives one line for every
                // index.
                QCOMPARE(persona.chatter(QStringLiteral("App"), i + 3),
                         persona.chatter(QStringLiteral("App"), i));
                QCOMPARE(persona.response(QStringLiteral("App"), i + 6),
                         persona.response(QStringLiteral("App"), i));
            }
            QVERIFY(persona.chatter(QStringLiteral("App"), 0) != persona.chatter(QStringLiteral("App"), 1));
            QVERIFY(persona.response(QStringLiteral("App"), 1) != persona.response(QStringLiteral("App"), 2));
        }
        // The three replies of quiet leave the name out, while its chatter may use it, as the
        // "placeholders in the name stay" row shows.
        for (qint64 i = 0; i < 3; ++i)
            QVERIFY(!PetPersona(PetPersona::quiet)
                         .response(QStringLiteral("Xcode"), i)
                         .contains(QLatin1String("Xcode")));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output is included after it.
QTEST_GUILESS_MAIN(TestSettingValues)
#include "tst_SettingValues.moc"
