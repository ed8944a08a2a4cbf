// The suite's families of the application core and the key-capable panel check, each run
// through the regression runner on the real code: what they record, and that they record when
// their subject is wrong (the English interface, no other application, a panel never activated).
#include "App/Regression/KeyCapablePanelCheck.h"
#include "App/Regression/RegressionLog.h"
#include "App/Regression/RegressionRunner.h"
#include "App/Regression/RuntimeRegression.h"
#include "Capture/LastActiveAppTracker.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "Util/Localization.h"
#include "support/RegressionRows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <algorithm>

using Platform::RunningApplication;

// The macro has to stand at global scope, outside the unnamed namespace, because it specializes a
// Qt template. It lets a list of applications be a QTest data column.
Q_DECLARE_METATYPE(QList<Platform::RunningApplication>)

namespace {

using TestSupport::regressionRow;

// Returns what the run recorded, so an empty list means that every item passed. The run's status
// goes to the pointer when a caller gives one.
QStringList runItems(std::vector<RegressionItem> items, int* status = nullptr) {
    return TestSupport::runRegressionItems(std::move(items), status);
}

// Puts all the names into one run, in the order given, instead of running each alone.
QStringList runNamed(const QStringList& names) {
    std::vector<RegressionItem> items;
    for (const QString& name : names)
        items.push_back(regressionRow(name));
    return runItems(std::move(items));
}

// The code is forced first, so that the launch step then applies it. cleanup() undoes both.
void useInterfaceLanguage(const QString& code) {
    InterfaceLanguage::forceForRegression(code);
    InterfaceLanguage::applyAtLaunch();
}

// Passing nullopt leaves the application without a bundle identifier, a case the activation rows
// test on its own.
RunningApplication app(qint64 pid, std::optional<QString> bundle) {
    RunningApplication a;
    a.processIdentifier = pid;
    a.bundleIdentifier = std::move(bundle);
    return a;
}

// The sibling edition in the rows below has a different identifier, so comparing for equality with
// this one would not be enough to pass over it.
const QString ownBundle = QStringLiteral("com.brannic.VeltoraPro");

} // namespace

// The tests work on process-wide state (interface language, installed services, the application
// tracker), so each one starts from init() and is undone by cleanup().
class tst_CoreFamilies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row; a test that needs another language switches after
    // this.
    void init() { useInterfaceLanguage(QStringLiteral("zh-Hans")); }

    // QTest calls this even when a failed check has returned early from a test, so a fake service
    // or a tracked application cannot reach the next row.
    void cleanup() {
        InterfaceLanguage::resetForTesting();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        LastActiveAppTracker::shared().resetForTesting();
        Platform::Services::clear();
    }

    // Under the interface language of a regression run every family passes on the real code; the
    // diagnostics test borrows a record-keeping permission service and puts this desktop's back.
    void theFamiliesPassOnTheRealCode() {
        // The pointer is kept here as well as in the services, so that the identity check at the
        // end compares with an object that is still alive.
        auto desktop = std::make_shared<Platform::FakePrivacyAccess>();
        desktop->grant = Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;
        Platform::Services::install<Platform::PrivacyAccess>(desktop);

        // Starts at a value other than the expected 0, so a run that never sets it fails the
        // check.
        int status = -1;
        std::vector<RegressionItem> items;
        for (const char* name :
             {"RuntimeTests.testInterfaceLanguageNegotiation", "RuntimeTests.testQuickActionStatusRejectsStaleResults",
              "RuntimeTests.testContextProbeRouting", "RuntimeTests.testBrowserSwitchClassification",
              "RuntimeTests.testAccessibilityDiagnosticMessages", "RuntimeTests.testQuickTriggerDetectors",
              "RuntimeTests.testCustomSelectionActionsRoundTrip"})
            items.push_back(regressionRow(QString::fromLatin1(name)));
        QCOMPARE(runItems(std::move(items), &status), QStringList());
        QCOMPARE(status, 0);
        // Compares addresses: an equal but different service left behind by the diagnostics test
        // would fail here.
        QCOMPARE(Platform::Services::get<Platform::PrivacyAccess>(), desktop.get());
    }

    // The English texts hold none of the Chinese words: one truth failure for each.
    void theDiagnosticsFailUnderTheEnglishInterface() {
        useInterfaceLanguage(QStringLiteral("en"));
        const QStringList recorded = runNamed({QStringLiteral("RuntimeTests.testAccessibilityDiagnosticMessages")});
        // The count comes first, since the loop below would accept an empty list.
        QCOMPARE(recorded.size(), 6);
        for (const QString& message : recorded)
            QVERIFY2(QRegularExpression(QStringLiteral("^Expected true at line \\d+$")).match(message).hasMatch(),
                     qPrintable(message));
    }

    // Each row lists the running applications in order, with the process id that the tracker
    // should end up holding.
    void theActivationTestTakesTheFirstOtherApplication_data() {
        QTest::addColumn<QList<RunningApplication>>("running");
        QTest::addColumn<qint64>("expected"); // 0: none to take
        const qint64 self = QCoreApplication::applicationPid();
        QTest::newRow("only this process") << QList{app(self, ownBundle)} << qint64(0);
        QTest::newRow("this process and a sibling edition")
            << QList{app(self, ownBundle), app(4100, QStringLiteral("com.brannic.Veltora"))} << qint64(0);
        // Both 4200 and 4300 are outside the family; expecting 4200 shows that the earlier one
        // wins.
        QTest::newRow("another application after the family")
            << QList{app(self, ownBundle), app(4100, QStringLiteral("com.brannic.Veltora")),
                     app(4200, QStringLiteral("org.gnome.TextEditor")), app(4300, QStringLiteral("org.gnome.Terminal"))}
            << qint64(4200);
        // A missing identifier counts as another application, so 4400 is taken although nothing
        // names it.
        QTest::newRow("one without a bundle identifier") << QList{app(4400, std::nullopt), app(self, ownBundle)}
                                                         << qint64(4400);
    }

    void theActivationTestTakesTheFirstOtherApplication() {
        QFETCH(QList<RunningApplication>, running);
        QFETCH(qint64, expected);
        auto workspace = std::make_shared<Platform::FakeWorkspace>();
        // Added in the row's order, because the result depends on which application comes first.
        for (const RunningApplication& application : running)
            workspace->addRunning(application);
        Platform::Services::install<Platform::Workspace>(workspace);

        const QStringList recorded = runNamed({QStringLiteral("RuntimeTests.testWorkspaceActivationTracking")});
        if (expected == 0) {
            QCOMPARE(recorded, QStringList{QStringLiteral("No external application for activation fixture")});
            // The tracker must still be empty: neither this process nor the sibling may be taken
            // as a substitute.
            QVERIFY(!LastActiveAppTracker::shared().last());
        } else {
            QCOMPARE(recorded, QStringList());
            QCOMPARE(LastActiveAppTracker::shared().last()->processIdentifier, expected);
        }
    }

    void theKeyCapablePanelTakesComposedText() {
        QCOMPARE(runNamed({QStringLiteral("Key-capable panel check")}), QStringList());
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Hidden top-level widgets may remain; only a visible one fails.
        QVERIFY(std::none_of(windows.cbegin(), windows.cend(), [](const QWidget* w) { return w->isVisible(); }));
    }

    // A window manager that never brings the panel up: it is asked again, the wait ends, both
    // expectations are recorded, and the run goes on with the next item.
    void aPanelThatNeverBecomesActiveIsRecorded() {
        bool nextRan = false;
        int requests = 0;
        QElapsedTimer timer;
        timer.start();
        const QStringList recorded = runItems({
            RegressionItem::async(QStringLiteral("never active"),
                                  [&requests] {
                                      // The callback stands in for the activation request and only
                                      // counts, so the panel never gets the focus from it.
                                      return RuntimeRegression::keyCapablePanelCheck(
                                          [&requests](VeltoFocusablePanel&) { ++requests; });
                                  }),
            RegressionItem::plain(QStringLiteral("next"), [&nextRan] { nextRan = true; }),
        });
        QVERIFY(timer.elapsed() < 10000);
        // More than one request shows that the check repeats it while it waits.
        QVERIFY2(requests > 1, qPrintable(QString::number(requests)));
        QCOMPARE(recorded.size(), 2);
        QVERIFY2(recorded.at(0).startsWith(QStringLiteral("Expected true at line ")), qPrintable(recorded.at(0)));
        // The left side is empty because no text reached the panel; the right side is the text it
        // should have held.
        QCOMPARE(recorded.at(1), QStringLiteral(" != 可以输入"));
        QVERIFY(nextRan);
    }
};

// Creates the QApplication that the panel's widgets need before any test runs.
QTEST_MAIN(tst_CoreFamilies)
#include "tst_CoreFamilies.moc"
