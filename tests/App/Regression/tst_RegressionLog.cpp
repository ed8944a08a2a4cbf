// The regression suite's failure log and assertions: what each failed comparison records, and
// that records from several threads all arrive.
#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionLog.h"

#include <QSet>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

// A simple enumeration as families describe theirs.
enum class FixturePhase { idle, running };

// Stands beside the enumeration and outside the unnamed namespace, so that a template can find it
// by argument-dependent lookup, which searches the namespace of the argument's type.
QString regressionCaseName(FixturePhase phase) {
    return phase == FixturePhase::idle ? QStringLiteral("idle") : QStringLiteral("running");
}

// The value goes unused; its type alone picks the overload. The expected texts below show this
// name between the "VeltoraPro." prefix and the case.
QString regressionTypeName(FixturePhase) {
    return QStringLiteral("Fixture.Phase");
}

namespace {

using Assertion = std::function<void()>;

// What `assertion` adds to the shared log, which is never cleared.
QStringList recordedBy(const Assertion& assertion) {
    // Remembering the count makes the result independent of earlier tests: with 3 entries before
    // and 2 added, mid(3) returns just those 2. An assertion that starts threads must join them
    // before it returns, or their records could be missed.
    const qsizetype before = RegressionLog::shared().count();
    assertion();
    return RegressionLog::shared().values().mid(before);
}

} // namespace

// Lets QVariant carry the assertion through a data column. The macro specialises a global
// template, so it has to stand outside the unnamed namespace and after the alias.
Q_DECLARE_METATYPE(Assertion)

class tst_RegressionLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows store closures and run none of them. The comparison happens in equality(), between
    // the two readings of the log.
    void equality_data() {
        QTest::addColumn<Assertion>("assertion");
        QTest::addColumn<QStringList>("expected");
        using OptText = std::optional<QString>;
        // A null text, the default, stands for a comparison that must record nothing; the data
        // column then holds an empty list.
        auto row = [](const char* name, Assertion assertion, const QString& expected = QString()) {
            QTest::newRow(name) << assertion << (expected.isNull() ? QStringList() : QStringList{expected});
        };

        row("two absent texts", [] { XCTAssertEqual(OptText(), OptText()); });
        row("absent and present text", [] { XCTAssertEqual(OptText(), OptText(QStringLiteral("x"))); },
            QStringLiteral("nil != Optional(\"x\")"));
        // Inside Optional(...) a text is quoted, and its quotes and backslashes each gain a
        // backslash. The source literal doubles these once more.
        row("present texts escape quotes and backslashes",
            [] { XCTAssertEqual(OptText(QStringLiteral("say \"hi\" \\ now")), OptText()); },
            QStringLiteral("Optional(\"say \\\"hi\\\" \\\\ now\") != nil"));
        // Two plain texts are recorded as they are, without quotes or escapes.
        row("texts join unquoted", [] { XCTAssertEqual(QStringLiteral("译文"), QStringLiteral("原文 text")); },
            QStringLiteral("译文 != 原文 text"));
        // The first spelling has 4 UTF-16 units and the second 5, as the accent is a separate
        // character there. They are canonically equivalent, so nothing may be recorded, although
        // QString's own == tells them apart.
        row("composed and decomposed accents are one text",
            [] { XCTAssertEqual(QStringLiteral("caf\u00e9"), QStringLiteral("cafe\u0301")); });
        row("lists compare their texts canonically",
            [] { XCTAssertEqual(QStringList{QStringLiteral("\u00e9")}, QStringList{QStringLiteral("e\u0301")}); });
        row("lists in another order",
            [] {
                XCTAssertEqual(QStringList{QStringLiteral("a"), QStringLiteral("b")},
                               QStringList{QStringLiteral("b"), QStringLiteral("a")});
            },
            QStringLiteral("[\"a\", \"b\"] != [\"b\", \"a\"]"));
        // An absent list is not the same as a present but empty one.
        row("absent list", [] { XCTAssertEqual(std::optional<QStringList>(), std::optional<QStringList>(QStringList{})); },
            QStringLiteral("nil != Optional([])"));

        row("whole numbers", [] { XCTAssertEqual(3, 4); }, QStringLiteral("3 != 4"));
        row("optional whole numbers", [] { XCTAssertEqual(std::optional<qint32>(5), std::optional<qint32>()); },
            QStringLiteral("Optional(5) != nil"));
        row("optional Booleans", [] { XCTAssertEqual(std::optional<bool>(true), std::optional<bool>(false)); },
            QStringLiteral("Optional(true) != Optional(false)"));
        row("numbers keep a fraction", [] { XCTAssertEqual(12.0, 12.5); }, QStringLiteral("12.0 != 12.5"));
        // Numbers print with the fewest digits that read back as the same double: 0.35 stays
        // short, while 0.1 + 0.2 is not the double nearest to 0.3 and needs 17 digits.
        row("numbers print shortest", [] { XCTAssertEqual(0.35, 0.1 + 0.2); },
            QStringLiteral("0.35 != 0.30000000000000004"));
        // Very large and very small numbers switch to an exponent with a sign and at least two
        // digits.
        row("far numbers in exponent form", [] { XCTAssertEqual(1e16, 1e-5); }, QStringLiteral("1e+16 != 1e-05"));
        // Under IEEE rules NaN differs from itself, so the comparison fails although both sides
        // print alike.
        row("not a number equals nothing",
            [] { XCTAssertEqual(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()); },
            QStringLiteral("nan != nan"));
        row("optional numbers", [] { XCTAssertEqual(std::optional<double>(2.0), std::optional<double>()); },
            QStringLiteral("Optional(2.0) != nil"));
        // A difference of one millionth still counts, and the record shows it in full.
        row("sizes", [] { XCTAssertEqual(QSizeF(320, 32), QSizeF(320, 32.000001)); },
            QStringLiteral("(320.0, 32.0) != (320.0, 32.000001)"));
        row("bytes by their count", [] { XCTAssertEqual(QByteArray("abc"), QByteArray("abcd")); },
            QStringLiteral("3 bytes != 4 bytes"));
        // QUuid::toString() gives lower case and braces by default, so the record needs a form of
        // its own.
        row("identifiers in upper case",
            [] {
                XCTAssertEqual(std::optional<QUuid>(QUuid(QStringLiteral("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"))),
                               std::optional<QUuid>());
            },
            QStringLiteral("Optional(E621E1F8-C36C-495A-93FC-0C247A3E6E5F) != nil"));

        row("cases by their bare name", [] { XCTAssertEqual(FixturePhase::idle, FixturePhase::running); },
            QStringLiteral("idle != running"));
        // Within an optional or a list a case carries its module and type: "VeltoraPro." plus
        // "Fixture.Phase" plus ".idle". Directly compared, as in the row above, it is just "idle".
        row("nested cases qualified",
            [] { XCTAssertEqual(std::optional<FixturePhase>(FixturePhase::idle), std::optional<FixturePhase>()); },
            QStringLiteral("Optional(VeltoraPro.Fixture.Phase.idle) != nil"));
        row("lists of cases",
            [] {
                XCTAssertEqual(QList<FixturePhase>{FixturePhase::running, FixturePhase::idle},
                               QList<FixturePhase>{FixturePhase::running});
            },
            QStringLiteral("[VeltoraPro.Fixture.Phase.running, VeltoraPro.Fixture.Phase.idle] != "
                           "[VeltoraPro.Fixture.Phase.running]"));
    }
    void equality() {
        QFETCH(Assertion, assertion);
        QFETCH(QStringList, expected);
        QCOMPARE(recordedBy(assertion), expected);
    }

    void truthAssertionsNameTheCallersLine() {
        int trueLine = 0;
        int falseLine = 0;
        const QStringList recorded = recordedBy([&] {
            // The assertion and __LINE__ must share one source line, or the remembered number
            // would no longer be that of the call.
            XCTAssertTrue(false); trueLine = __LINE__;
            XCTAssertFalse(true); falseLine = __LINE__;
            XCTAssertTrue(true);
            XCTAssertFalse(false);
            // An explicit second argument replaces the caller's line in the record.
            XCTAssertFalse(true, 7);
        });
        QCOMPARE(recorded, (QStringList{QStringLiteral("Expected true at line %1").arg(trueLine),
                                        QStringLiteral("Expected false at line %1").arg(falseLine),
                                        QStringLiteral("Expected false at line 7")}));
    }

    void recordsFromTwoThreadsAllArrive() {
        const QStringList recorded = recordedBy([] {
            auto recordMany = [](const QString& prefix) {
                for (int i = 0; i < 1000; ++i)
                    RegressionLog::shared().record(prefix + QString::number(i));
            };
            std::thread first(recordMany, QStringLiteral("a"));
            std::thread second(recordMany, QStringLiteral("b"));
            // Both threads are joined inside the closure, so the log is complete when recordedBy()
            // reads it.
            first.join();
            second.join();
        });
        QCOMPARE(recorded.size(), 2000);
        // The prefixes and numbers make 2 x 1000 different messages. The size alone would miss one
        // record overwritten by a copy of another; the set would then hold fewer than 2000.
        QCOMPARE(QSet<QString>(recorded.begin(), recorded.end()).size(), 2000);
    }
};

QTEST_GUILESS_MAIN(tst_RegressionLog)
#include "tst_RegressionLog.moc"
