// The suite's capsule, workbench and clipboard families, each run alone through the regression
// runner on the shared instances in the desktop session: they pass on the real code, leave the
// capsule and workbench hidden and the pane, tab and conversation as they were, and record when
// their subject is wrong (a panel that takes the focus, a window without its minimum size, a
// clipboard store whose archive cannot be written).
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Clipboard/ClipboardHistoryStore.h"
#include "App/Regression/RuntimeTests+Windows.h"
#include "Platform/Services.h"
#include "Translate/Assistant/ExplanationMessage.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/VeltoPetPanel.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "UI/Workbench/MainWindowController.h"
#include "Util/Localization.h"
#include "support/FrozenFolder.h"
#include "support/RegressionRows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTest>

namespace {

QStringList runNamed(const QString& name) {
    return TestSupport::runRegressionItems({TestSupport::regressionRow(name)});
}

const QString capsuleWindow = QStringLiteral("RuntimeTests.testCapsuleWindowVisibilityAndExpansion");
const QString capsuleFailure = QStringLiteral("RuntimeTests.testCapsuleFailureDoesNotOpenWorkspace");
const QString reopen = QStringLiteral("RuntimeTests.testWindowReopenPreservesActivePane");
const QString overflow = QStringLiteral("RuntimeTests.testAIAssistantWindowDoesNotOverflowAfterSending");
const QString clipboard = QStringLiteral("RuntimeTests.testClipboardHistoryStoreAndHotkeys");

} // namespace

class tst_CapsuleWorkbenchFamilies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        InterfaceLanguage::forceForRegression(QStringLiteral("zh-Hans"));
        InterfaceLanguage::applyAtLaunch();
        Platform::installLinuxBackends();
    }

    void init() { RuntimeTests::WindowTestHooks::shared().reset(); }
    void cleanup() { RuntimeTests::WindowTestHooks::shared().reset(); }

    void eachFamilyPassesAndPutsBackWhatItChanged_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : {capsuleWindow, capsuleFailure, reopen, overflow, clipboard})
            QTest::newRow(qPrintable(name)) << name;
    }
    void eachFamilyPassesAndPutsBackWhatItChanged() {
        QFETCH(QString, name);
        AppState& state = AppState::shared();
        state.setMainPane(AppState::MainPane::documents);
        state.setSettingsTab(AppState::SettingsTab::hotkeys);
        const QList<ExplanationMessage> conversation{
            ExplanationMessage::make(ExplanationMessage::Role::user, QStringLiteral("earlier question"))};
        AIAssistantModel::shared().setMessages(conversation);
        const QString style = AppSettings::shared().capsuleStyle().rawValue();
        const QString edge = AppSettings::shared().capsuleDockEdge().rawValue();
        const bool showCapsule = AppSettings::shared().showCapsule();

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runNamed(name).join(QLatin1Char('\n')), QString());
        qInfo("%s: %lld ms", qPrintable(name), qint64(clock.elapsed()));

        // Hiding the workbench hands over to the capsule, as it does for the user: only the
        // capsule's own tests have the capsule to put away.
        if (name == capsuleWindow || name == capsuleFailure) {
            const VeltoPetPanel* panel = CapsuleController::shared().panel();
            QVERIFY(!panel || !panel->isVisible());
        }
        const QMainWindow* window = MainWindowController::shared().window();
        QVERIFY(!window || !window->isVisible());
        QCOMPARE(state.mainPane().rawValue(), QStringLiteral("documents"));
        QCOMPARE(state.settingsTab().rawValue(), QStringLiteral("hotkeys"));
        QCOMPARE(AppSettings::shared().capsuleStyle().rawValue(), style);
        QCOMPARE(AppSettings::shared().capsuleDockEdge().rawValue(), edge);
        QCOMPARE(AppSettings::shared().showCapsule(), showCapsule);
        // The window test clears the conversation it set, as the Part does; the others leave it.
        if (name != overflow)
            QCOMPARE(AIAssistantModel::shared().messages(), conversation);
        AIAssistantModel::shared().clearConversation();
    }

    // A panel that takes the keyboard: the "not key" assertion records its line.
    void aPanelThatTakesTheFocusIsRecorded() {
        RuntimeTests::WindowTestHooks::shared().afterCapsuleInstall = [](VeltoPetPanel* panel) {
            panel->setAttribute(Qt::WA_ShowWithoutActivating, false);
            panel->setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
            panel->show();
            panel->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(panel));
        };
        const QStringList recorded = runNamed(capsuleWindow);
        QCOMPARE(recorded.size(), 1);
        QVERIFY2(recorded.first().startsWith(QStringLiteral("Expected false at line ")), qPrintable(recorded.first()));
        // The next panel is made afresh by the controller's rules: hide this one for good.
        if (VeltoPetPanel* panel = CapsuleController::shared().panel()) {
            panel->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
            panel->setAttribute(Qt::WA_ShowWithoutActivating, true);
            panel->hide();
        }
    }

    // A workbench window whose minimum size was never set.
    void aWindowWithoutItsMinimumIsRecorded() {
        runNamed(reopen); // builds the window, with the panes, as the application does
        QMainWindow* window = MainWindowController::shared().window();
        QVERIFY(window);
        window->setMinimumSize(0, 0);
        const QStringList recorded = runNamed(overflow);
        window->setMinimumSize(MainWindowController::minimumSize);
        QVERIFY2(recorded.contains(QStringLiteral("(0.0, 0.0) != (840.0, 560.0)")), qPrintable(recorded.join(u'\n')));
    }

    // A store whose archive cannot be written: the second store on the folder finds nothing.
    void aStoreThatDoesNotSaveIsRecorded() {
        std::unique_ptr<FrozenFolder> frozen;
        QString folder;
        RuntimeTests::WindowTestHooks::shared().makeClipboardStore = [&](const QString& path) {
            auto store = std::make_unique<ClipboardHistoryStore>(path);
            if (!frozen) {
                folder = path;
                frozen = std::make_unique<FrozenFolder>(path);
            }
            return store;
        };
        const QStringList recorded = runNamed(clipboard);
        QVERIFY(frozen);
        if (!frozen->isFrozen())
            QSKIP("this file system cannot freeze a folder");
        frozen.reset();
        QVERIFY(QDir(folder).removeRecursively());
        QCOMPARE(recorded, (QStringList{QStringLiteral("0 != 1"), QStringLiteral("2 != 3")}));
    }
};

QTEST_MAIN(tst_CapsuleWorkbenchFamilies)
#include "tst_CapsuleWorkbenchFamilies.moc"
