// The engine families of the regression suite, each run alone through the suite's runner as a
// --regression run sets it up (the refusing shared session, the Simplified Chinese interface),
// and shown to catch a wrong server: a family that records, and one that throws.
#include "App/Regression/FixtureProtocols.h"
#include "App/Regression/RegressionIsolation.h"
#include "App/Regression/RegressionLog.h"
#include "App/Regression/RegressionRunner.h"
#include "App/Regression/RuntimeRegression.h"
#include "Platform/DocumentBackends.h"
#include "Translate/InterfaceLanguage.h"

#include <QBuffer>
#include <QTest>

#include "support/RegressionRows.h"

namespace {

// The status starts at -1, which is neither the 0 of a passed run nor the 1 of a failed one, so a
// value never filled in matches no check.
struct Run {
    int status = -1;
    QStringList lines;
    QStringList recorded; // what the run added to the log
};

// The phase holds this one row, so the status, the printed lines and the recorded failures all
// belong to that family.
Run runAlone(const RegressionItem& item) {
    const TestSupport::RegressionRun result = TestSupport::runRegressionPhase(
        QStringLiteral("Model requests and document export"), {item}, std::chrono::seconds(60));
    return Run{result.status, result.lines, result.recorded};
}

// These names are keys into the suite's order and must match it letter for letter. A family
// renamed there fails its row here instead of being skipped.
const QStringList engineFamilies{
    QStringLiteral("RuntimeTests.testIncompleteTranslationsCannotReportSuccess"),
    QStringLiteral("RuntimeTests.testCacheDeduplicatesAndSeparatesContext"),
    QStringLiteral("RuntimeTests.testPrivateModeBlocksAI"),
    QStringLiteral("RuntimeTests.testLLMOnlyNoAppleFallback"),
    QStringLiteral("RuntimeTests.testLLMReturnsExactlyOnce"),
    QStringLiteral("RuntimeTests.testLLMRecoversDroppedBatchItems"),
    QStringLiteral("RuntimeTests.testExplanationConversationCarriesImageAndHistory"),
    QStringLiteral("RuntimeTests.testWorkspaceAssistantCarriesContextHistoryAndImage"),
    QStringLiteral("RuntimeTests.testCapabilityProbeUsesRealFeatureRequests"),
    QStringLiteral("RuntimeTests.testStreamingAssistantProducesIncrementalDeltas"),
    QStringLiteral("RuntimeTests.testMeetingMinutesFitsGatewayAndStreamsMarkdown"),
    QStringLiteral("RuntimeTests.testTranslationHistoryDeduplicatesAndCaps"),
    QStringLiteral("RuntimeTests.testDictionaryCandidateAndJSONParsing"),
    QStringLiteral("RuntimeTests.testOfficeCopiesPreserveOriginalAndFormulas"),
};

// The row of the suite's order with this name.
std::optional<RegressionItem> item(const QString& name) {
    // Searches every phase and returns a copy of the first match, which stays valid whatever
    // becomes of the list that order() returned.
    for (const RegressionPhase& phase : RuntimeRegression::order()) {
        for (const RegressionItem& candidate : phase.items) {
            if (candidate.name == name)
                return candidate;
        }
    }
    return std::nullopt;
}

} // namespace

class tst_EngineFamilies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(RegressionIsolation::installRefusingNetworkSession());
        // The language is forced before it is applied, and both come before any family runs, since
        // the families run with this interface.
        InterfaceLanguage::forceForRegression(QStringLiteral("zh-Hans"));
        InterfaceLanguage::applyAtLaunch();
        Platform::installDocumentBackends();
    }

    // Runs after every case, also a failed one. The replacements are static, so one left in place
    // would give its wrong answers to the families that run next.
    void cleanup() {
        TranslationFixtureProtocol::replacement = {};
        MeetingMinutesFixtureProtocol::replacement = {};
    }

    void eachFamilyPassesAlone_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : engineFamilies)
            QTest::newRow(qPrintable(name)) << name;
    }
    void eachFamilyPassesAlone() {
        QFETCH(QString, name);
        const std::optional<RegressionItem> family = item(name);
        // An unknown name stops here, before the optional is dereferenced.
        QVERIFY2(family, "not in the suite's order");
        const Run run = runAlone(*family);
        // Compared before the status, so that a failing family shows its recorded messages and not
        // just a 1 in place of a 0.
        QCOMPARE(run.recorded, QStringList());
        QCOMPARE(run.status, 0);
    }

    void aWrongTranslationServerIsCaught() {
        // The answer is a well-formed success with the same single line for every request, so the
        // transport has nothing to report and the failure has to come from the family's own
        // checks.
        TranslationFixtureProtocol::replacement = [](const LoopbackServer::Request&) {
            return FixtureReplies::answer(200, "application/json", FixtureReplies::chat(QStringLiteral("1. 你好")));
        };
        const Run run = runAlone(*item(QStringLiteral("RuntimeTests.testLLMReturnsExactlyOnce")));
        // How many checks notice the wrong answer is left open. The last line is compared with the
        // count in the shared log: with two failures it reads "FAIL: 2 assertions".
        QVERIFY(!run.recorded.isEmpty());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.lines.last(), QStringLiteral("FAIL: %1 assertions").arg(RegressionLog::shared().count()));
    }

    void aFamilyThatThrowsEndsTheRunWithItsDescription() {
        // Here the HTTP status itself is the error, so the request fails and the family ends by
        // throwing rather than by a failed check.
        MeetingMinutesFixtureProtocol::replacement = [](const LoopbackServer::Request&) {
            return FixtureReplies::answer(400, "application/json", FixtureReplies::chat(QStringLiteral("refused")));
        };
        const Run run = runAlone(*item(QStringLiteral("RuntimeTests.testMeetingMinutesFitsGatewayAndStreamsMarkdown")));
        QCOMPARE(run.status, 1);
        // Exactly one entry: the throw ends the family at once, so no later check can add another.
        // Its text has to carry the status 400.
        QCOMPARE(run.recorded.size(), 1);
        QVERIFY2(run.recorded.first().contains(QStringLiteral("400")), qPrintable(run.recorded.first()));
        // The line before the last one repeats the recorded description word for word, so the
        // printed output alone tells why the run ended.
        QCOMPARE(run.lines.at(run.lines.size() - 2), QStringLiteral("FAIL: ") + run.recorded.first());
    }
};

// The families run without a window system; a QCoreApplication supplies the event loop.
QTEST_GUILESS_MAIN(tst_EngineFamilies)
#include "tst_EngineFamilies.moc"
