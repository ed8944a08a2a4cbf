// The stored site rules: which rule governs an address, how strictly the stored list is read,
// and that a written list comes back as it was, also from the file.
#include "Capture/Web/SiteRule.h"

#include "Util/UserDefaults.h"

#include "support/PreferencesSandbox.h"

#include <QTest>

namespace {

// Fields are given by position, so the order here must follow the members of SiteRule. Text goes
// through fromUtf8 because some glossaries below hold Chinese characters and a check mark.
SiteRule rule(const char* domain, bool automatic, InjectStyle mode, const char* glossary)
{
    return SiteRule{QString::fromUtf8(domain), automatic, mode, QString::fromUtf8(glossary)};
}

// Writes the bytes straight under the store's key, bypassing setRules, so a test can plant a list
// with broken elements or extra keys. A failed QVERIFY returns from this helper only, not from the
// test that called it.
void storeRaw(const QByteArray& json)
{
    QVERIFY(UserDefaults::standard().setValue(SiteRuleStore::key, json));
}

} // namespace

// addColumn and QFETCH carry the optional through Qt's metatype system. The macro specialises a Qt
// template, so it has to stay at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

class tst_SiteRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this before each test function and again before each data row, so no case starts
    // with rules stored by the one before it.
    void init() { PreferencesSandbox::reset(); }

    void theMostSpecificRuleGoverns_data()
    {
        QTest::addColumn<std::optional<QString>>("address");
        QTest::addColumn<QString>("domain"); // empty for none

        // Yields an optional that holds a value even when the text is no address. Only the last
        // row passes an empty optional, which keeps "no address" apart from "an address without a
        // host".
        const auto url = [](const char* text) { return std::optional<QString>(QString::fromUtf8(text)); };
        QTest::newRow("two-label domain itself") << url("https://example.com/a") << QStringLiteral("example.com");
        QTest::newRow("sibling of the three-label one") << url("https://sports.example.com/") << QStringLiteral("example.com");
        // Both example.com and news.example.com cover this host; the longer one has to win
        // although it is stored later.
        QTest::newRow("three-label host") << url("https://news.example.com/x?y=1") << QStringLiteral("news.example.com");
        QTest::newRow("deeper under it") << url("http://eu.live.news.example.com/") << QStringLiteral("news.example.com");
        // "example.net" ends with the stored "ample.net", so a bare suffix comparison would match.
        // A rule covers a host only where its domain starts at a label boundary.
        QTest::newRow("only the tail of a label") << url("https://example.net/") << QString();
        QTest::newRow("tail of a deeper label") << url("https://www.sample.net/") << QString();
        QTest::newRow("the label itself") << url("https://ample.net/") << QStringLiteral("ample.net");
        // The host is compared without regard to case, but the rule comes back with its domain
        // spelled as stored, so the expected text is not lower-cased.
        QTest::newRow("mixed case keeps the stored case") << url("https://WWW.Docs.Example.org/") << QStringLiteral("Docs.EXAMPLE.org");
        QTest::newRow("host with a port") << url("https://docs.example.org:8443/") << QStringLiteral("Docs.EXAMPLE.org");
        // Chromium leaves these characters raw in location.href; a strict parse refused them.
        QTest::newRow("raw braces and bar in the query") << url("https://news.example.com/s?f={a|b}&c=^1") << QStringLiteral("news.example.com");
        QTest::newRow("raw brackets in the query") << url("https://news.example.com/list?ids[]=1&ids[]=2") << QStringLiteral("news.example.com");
        QTest::newRow("raw caret and bar in the path") << url("https://docs.example.org/a|b/^c/{d}") << QStringLiteral("Docs.EXAMPLE.org");
        // The address parses, but its host is empty, so there is nothing to compare with a domain.
        QTest::newRow("no host") << url("file:///home/reader/page.html") << QString();
        QTest::newRow("not an address") << url("news example com") << QString();
        QTest::newRow("no address") << std::optional<QString>() << QString();
    }
    void theMostSpecificRuleGoverns()
    {
        QFETCH(std::optional<QString>, address);
        QFETCH(QString, domain);
        // Stored shortest first, so only the sort puts the specific rule ahead; the two case
        // variants of one domain are told apart by their glossaries.
        QVERIFY(SiteRuleStore::setRules({rule("example.com", false, InjectStyle::replace, "general"),
                                         rule("ample.net", true, InjectStyle::blur, ""),
                                         rule("news.example.com", true, InjectStyle::inline_, "news"),
                                         rule("Docs.EXAMPLE.org", true, InjectStyle::hover, "first"),
                                         rule("docs.example.ORG", false, InjectStyle::replace, "second"),
                                         rule(" spaced.example.org", true, InjectStyle::replace, "")}));
        const std::optional<SiteRule> found = SiteRuleStore::rule(address);
        // A missing rule is turned into an empty string, which equals the empty domain of the rows
        // that expect none.
        QCOMPARE(found ? found->domain : QString(), domain);
        // Dereferencing is fine here: the comparison above leaves the function on a mismatch, so a
        // rule was found. Of two domains differing only in case, the one stored earlier governs.
        if (domain == QLatin1String("Docs.EXAMPLE.org"))
            QCOMPARE(found->glossary, QStringLiteral("first"));
    }

    void nothingStoredGivesNoRule()
    {
        QVERIFY(SiteRuleStore::rules().isEmpty());
        QVERIFY(!SiteRuleStore::rule(QStringLiteral("https://example.com/")));
        QVERIFY(SiteRuleStore::setRules({}));
        QVERIFY(!SiteRuleStore::rule(QStringLiteral("https://example.com/")));
    }

    // One element that does not read spoils the whole list.
    void aBadElementEmptiesTheList_data()
    {
        QTest::addColumn<QByteArray>("stored");
        // The well-formed element stands ahead of the bad one, so a reader that kept what it had
        // decoded before the error would return one rule and fail the test.
        const QByteArray good = R"({"domain":"good.example","auto":true,"mode":"replace","glossary":""})";
        QTest::newRow("missing glossary") << QByteArray("[" + good + R"(,{"domain":"example.com","auto":true,"mode":"replace"}])");
        QTest::newRow("mode not a style") << QByteArray("[" + good + R"(,{"domain":"example.com","auto":true,"mode":"original","glossary":""}])");
        QTest::newRow("mode in another case") << QByteArray("[" + good + R"(,{"domain":"example.com","auto":true,"mode":"Replace","glossary":""}])");
        QTest::newRow("null glossary") << QByteArray("[" + good + R"(,{"domain":"example.com","auto":true,"mode":"blur","glossary":null}])");
        QTest::newRow("flag as text") << QByteArray("[" + good + R"(,{"domain":"example.com","auto":"true","mode":"blur","glossary":""}])");
        QTest::newRow("element not an object") << QByteArray("[" + good + ",\"example.com\"]");
        // A valid rule object at the top level, without the array around it.
        QTest::newRow("not a list") << good;
        // The closing bracket is missing, so the text breaks off after a complete element.
        QTest::newRow("not JSON") << QByteArray("[" + good);
    }
    void aBadElementEmptiesTheList()
    {
        QFETCH(QByteArray, stored);
        storeRaw(stored);
        QVERIFY(SiteRuleStore::rules().isEmpty());
        // Looks up the domain of the well-formed element, showing that a lookup does not salvage
        // it either.
        QVERIFY(!SiteRuleStore::rule(QStringLiteral("https://good.example/")));
    }

    void aValueOfAnotherTypeReadsAsNoRules()
    {
        // The text itself is a valid list; only its type differs, a QString where the store writes
        // a QByteArray.
        QVERIFY(UserDefaults::standard().setValue(
            SiteRuleStore::key, QStringLiteral(R"([{"domain":"example.com","auto":true,"mode":"replace","glossary":""}])")));
        QVERIFY(SiteRuleStore::rules().isEmpty());
    }

    // Written as compact UTF-8 JSON data, read back in the same order, also after the file is
    // read again; keys beyond the four are ignored.
    void aWrittenListComesBackInOrder()
    {
        // The domains are neither sorted nor in one case, so sorting or lower-casing on write
        // would show. The line break and the quotes in the glossaries need JSON escaping.
        const QList<SiteRule> rules{rule("zeta.example", true, InjectStyle::blockquote, "API = 接口\nkernel = 内核"),
                                    rule("alpha.example", false, InjectStyle::inline_, ""),
                                    rule("Mid.Example", true, InjectStyle::blur, "\"quoted\" ✓")};
        QVERIFY(SiteRuleStore::setRules(rules));
        const std::optional<QByteArray> data = UserDefaults::standard().dataValue(SiteRuleStore::key);
        QVERIFY(data);
        // The line break in the first glossary must appear escaped, so a raw one could only come
        // from indented output. No value here may contain a colon followed by a space, or the last
        // check would fail.
        QVERIFY(data->startsWith("[{") && !data->contains('\n') && !data->contains(": "));
        QVERIFY(data->contains("接口"));
        QCOMPARE(SiteRuleStore::rules(), rules);

        // The flush has to come before the reset, so that the file holds the list when the
        // settings are loaded anew.
        QVERIFY(UserDefaults::standard().flush());
        UserDefaults::resetForTesting();
        QCOMPARE(SiteRuleStore::rules(), rules);

        // Setting a list replaces the stored one: three rules become one, with nothing merged.
        QVERIFY(SiteRuleStore::setRules({rules.at(1)}));
        QCOMPARE(SiteRuleStore::rules(), QList<SiteRule>{rules.at(1)});

        // The keys also stand in a different order from the other raw lists, which must not
        // matter.
        storeRaw(R"([{"glossary":"g","mode":"hover","auto":false,"domain":"x.example","note":1}])");
        QCOMPARE(SiteRuleStore::rules(), QList<SiteRule>{rule("x.example", false, InjectStyle::hover, "g")});
    }

    // An edit applies to the list as stored now, not as its editor last read it; a list that
    // does not decode is edited as empty, as it reads.
    void anEditAppliesToTheListStoredNow()
    {
        QVERIFY(SiteRuleStore::setRules({rule("a.example", true, InjectStyle::replace, "")}));
        const QList<SiteRule> shown = SiteRuleStore::rules();
        // Another writer adds a rule after the editor read the list.
        QVERIFY(SiteRuleStore::setRules({shown.first(), rule("b.example", true, InjectStyle::hover, "")}));
        // The callback gets the current list by reference and its changes are stored. Writing back
        // the earlier copy instead would have lost b.example.
        QVERIFY(SiteRuleStore::modify([](QList<SiteRule>& rules) {
            for (SiteRule& r : rules) {
                if (r.domain == QStringLiteral("a.example"))
                    r.glossary = QStringLiteral("API = interface");
            }
        }));
        // The extra parentheses keep the comma between the two rules from splitting the macro
        // argument.
        QCOMPARE(SiteRuleStore::rules(), (QList<SiteRule>{rule("a.example", true, InjectStyle::replace, "API = interface"),
                                                          rule("b.example", true, InjectStyle::hover, "")}));

        storeRaw("not json");
        // The callback starts from an empty list, so the appended rule ends up as the only one and
        // replaces the unreadable value.
        QVERIFY(SiteRuleStore::modify([](QList<SiteRule>& rules) { rules.append(rule("c.example", false, InjectStyle::blur, "")); }));
        QCOMPARE(SiteRuleStore::rules(), QList<SiteRule>{rule("c.example", false, InjectStyle::blur, "")});
    }
};

// Runs the tests under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_SiteRules)
#include "tst_SiteRules.moc"
