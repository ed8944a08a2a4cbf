// The suite's page tests, each run alone through the regression runner on the real page object
// in headless Chromium: what they record as built, when the page object breaks one of their
// rules, when a collect reply lacks its blocks, and under the English interface. The browser and
// its folders end with the run.
#include "App/Regression/DOMTests.h"
#include "App/Regression/RegressionLog.h"
#include "App/Regression/RegressionRunner.h"
#include "App/Regression/RuntimeRegression.h"
#include "Translate/InterfaceLanguage.h"
#include "Util/Localization.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/RegressionRows.h"

#include <memory>

namespace {

const QString pagePhase = QStringLiteral("WebKit translation and restoration");

void useInterfaceLanguage(const QString& code)
{
    InterfaceLanguage::forceForRegression(code);
    InterfaceLanguage::applyAtLaunch();
}

// Processes whose command line names `folder`: the browser and the helpers it started with its
// profile there.
QStringList processesNaming(const QString& folder)
{
    QStringList found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        QFile file(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(QFile::encodeName(folder)))
            found.append(entry);
    }
    return found;
}

} // namespace

class tst_PageFamilies : public QObject {
    Q_OBJECT

    QTemporaryDir m_temporary;
    // The suite's order with its one page harness, shared by every case as the run shares it.
    std::unique_ptr<RegressionOrder> m_order;

    RegressionItem pageTest(const QString& name) const
    {
        for (const RegressionPhase& phase : *m_order) {
            for (const RegressionItem& item : phase.items) {
                if (item.name == QStringLiteral("DOMTests.") + name)
                    return phase.title == pagePhase ? item : RegressionItem{};
            }
        }
        return {};
    }

    // Runs the named page tests through the runner with the process's log, in one phase; returns
    // what they recorded.
    QStringList run(const QStringList& names, int* status = nullptr) const
    {
        std::vector<RegressionItem> items;
        for (const QString& name : names) {
            items.push_back(pageTest(name));
            if (!items.back().callAsync)
                return {QStringLiteral("no page test ") + name};
        }
        const TestSupport::RegressionRun run
            = TestSupport::runRegressionPhase(pagePhase, std::move(items), std::chrono::seconds(60));
        if (status)
            *status = run.status;
        return run.recorded;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
            QFAIL("chromium is not installed (scripts/install-deps)");
        QVERIFY(m_temporary.isValid());
        // The harness makes the browser's folders in the temporary directory: here, to be looked
        // for after the run.
        qputenv("TMPDIR", QFile::encodeName(m_temporary.path()));
        m_order = std::make_unique<RegressionOrder>(RuntimeRegression::order());
    }

    void init() { useInterfaceLanguage(QStringLiteral("zh-Hans")); }

    void cleanup()
    {
        DOMTests::setScriptFilterForTesting({});
        InterfaceLanguage::resetForTesting();
        Localization::setCurrentLanguage(QStringLiteral("en"));
    }

    void eachFamilyPassesOnTheRealPageObject_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"testRestorePreservesElementsListenersAndFormState",
                                 "testModesNeverAccumulateTranslatedText", "testDynamicTextAndFailedRequestAreRetried",
                                 "testBlurLearningModeAndRestore", "testToolbarMinimizeExpandAndHide",
                                 "testReopenTranslatedPagePreservesEntries", "testToolbarModesCloseAndPendingResponse",
                                 "testToolbarQuickCommandsAndLiveUpgrade", "testToolbarTargetLanguageAndStaleResponses",
                                 "testTranslationStatusOwnsRequestAndShowsRealCompletion"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Under the interface language of a run every page test passes alone on a fresh page; the
    // status test reads the toolbar's "reading" text from the catalogue.
    void eachFamilyPassesOnTheRealPageObject()
    {
        QFETCH(QString, name);
        int status = -1;
        QCOMPARE(run({name}, &status), QStringList());
        QCOMPARE(status, 0);
    }

    void aBrokenRuleIsRecorded_data()
    {
        QTest::addColumn<QString>("rule");   // a piece of the page object's text
        QTest::addColumn<QString>("broken"); // what it becomes
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected"); // among the records
        // An apply that ignores its ticket takes an answer meant for another page.
        const QString ticketRule = QStringLiteral("p.ticket !== S.ticket || ");
        QTest::newRow("apply ignores its ticket: foreign answer")
            << ticketRule << QString() << QStringLiteral("testModesNeverAccumulateTranslatedText")
            << QStringList{QStringLiteral("Expected non-nil")};
        QTest::newRow("apply takes an indexed answer for a language the page left")
            << QStringLiteral("if (p.targetLanguage && S.targetLanguage && p.targetLanguage !== S.targetLanguage &&")
            << QStringLiteral("if (false &&") << QStringLiteral("testToolbarTargetLanguageAndStaleResponses")
            << QStringList{QStringLiteral("nil != Optional(true)")};
        QTest::newRow("a paused page offers new text")
            << QStringLiteral("S.active && !S.paused && (S.mode") << QStringLiteral("S.active && (S.mode")
            << QStringLiteral("testToolbarQuickCommandsAndLiveUpgrade")
            << QStringList{QStringLiteral("Optional([\"Deferred text\"]) != Optional([])")};
    }

    // The page object with one of its rules broken: the page tests that pin that rule record.
    void aBrokenRuleIsRecorded()
    {
        QFETCH(QString, rule);
        QFETCH(QString, broken);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        bool found = false;
        DOMTests::setScriptFilterForTesting([&](const QString& script) {
            if (!script.contains(rule))
                return script;
            found = true;
            return QString(script).replace(rule, broken);
        });
        int status = -1;
        const QStringList recorded = run({name}, &status);
        QVERIFY(found);
        for (const QString& message : expected)
            QVERIFY2(recorded.contains(message), qPrintable(recorded.join(QLatin1Char('\n'))));
        QCOMPARE(status, 1);
    }

    // A collect reply without its blocks ends that page test with one record, and the next page
    // test still runs (and ends the same way).
    void aCollectReplyWithoutBlocksEndsOnlyThatTest()
    {
        static const QRegularExpression collectCall(QStringLiteral("\\nwindow\\.__veltoPro\\.collect\\(([^)]*)\\)$"));
        int collects = 0;
        DOMTests::setScriptFilterForTesting([&](const QString& script) {
            if (!collectCall.match(script).hasMatch())
                return script;
            ++collects;
            return QString(script).replace(collectCall, QStringLiteral("\n(function(r){const o=JSON.parse(r);delete o.blocks;"
                                                                       "return JSON.stringify(o);})(window.__veltoPro.collect(\\1))"));
        });
        int status = -1;
        QCOMPARE(run({QStringLiteral("testRestorePreservesElementsListenersAndFormState"),
                      QStringLiteral("testModesNeverAccumulateTranslatedText")},
                     &status),
                 (QStringList{QStringLiteral("Expected non-nil"), QStringLiteral("Expected non-nil")}));
        QCOMPARE(collects, 2);
        QCOMPARE(status, 1);
    }

    // Under the English interface the retry button does not read the run's Chinese text.
    void theEnglishInterfaceFailsTheRetryText()
    {
        useInterfaceLanguage(QStringLiteral("en"));
        QVERIFY(run({QStringLiteral("testToolbarTargetLanguageAndStaleResponses")})
                    .contains(QStringLiteral("Optional(\"Retry\") != Optional(\"重试\")")));
    }

    // The harness ends with the order that holds it: no browser and none of its folders remain.
    void cleanupTestCase()
    {
        m_order.reset();
        QCOMPARE(processesNaming(m_temporary.path()), QStringList());
        QCOMPARE(QDir(m_temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // The browser's short temporary name in /tmp links into the folder.
        const QFileInfoList links = QDir(QStringLiteral("/tmp")).entryInfoList({QStringLiteral("vpb-*")}, QDir::System);
        for (const QFileInfo& link : links)
            QVERIFY2(!link.symLinkTarget().startsWith(m_temporary.path()), qPrintable(link.filePath()));
    }
};

QTEST_GUILESS_MAIN(tst_PageFamilies)
#include "tst_PageFamilies.moc"
