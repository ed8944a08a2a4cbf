// The suite's selection families, each run alone through the regression runner on the real
// reader, plan, toolbar, card and side panel in the desktop session: what they record, that they
// leave every panel hidden, and that they record when their subject is wrong (a board whose clear
// keeps the old text, waits that a cancellation cuts short, a side panel that takes the focus).
#include "App/Regression/RuntimeTests+Selection.h"
#include "App/Regression/SelectionDescriptions.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Modules/PdfReading/PopplerPdfDocuments.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "UI/Web/ContextResultController.h"
#include "Util/Localization.h"
#include "support/PreferencesSandbox.h"
#include "support/RegressionRows.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

using RuntimeTests::SelectionFamilyHooks;

namespace {

// Runs one row of the suite alone; returns what it recorded.
QStringList runNamed(const QString& name) {
    return TestSupport::runRegressionItems({TestSupport::regressionRow(name)});
}

bool shown(const QWidget* window) {
    return window && window->isVisible();
}

// A board whose clear counts as a change but leaves the old text where it was.
class StickyBoard final : public Platform::Pasteboard {
public:
    qint64 changeCount() override { return m_board.changeCount(); }
    QStringList types() override { return m_board.types(); }
    std::optional<QByteArray> data(const QString& type) override { return m_board.data(type); }
    std::optional<QString> string() override { return m_board.string(); }
    Platform::PasteboardContents saveContents() override { return m_board.saveContents(); }
    void clearContents() override { m_board.writeFromOtherProgram(m_board.contents()); }
    void writeContents(const Platform::PasteboardContents& contents) override { m_board.writeContents(contents); }
    void setString(const QString& text) override { m_board.setString(text); }
    void writeImage(const QImage& image, const Platform::PasteboardContents& contents) override {
        m_board.writeImage(image, contents);
    }
    QCoro::Task<std::optional<Platform::SelectedText>> primarySelection() override { return m_board.primarySelection(); }

private:
    Platform::FakePasteboard m_board;
};

const QRegularExpression truthFailure(QStringLiteral("^Expected true at line \\d+$"));
const QRegularExpression falsehoodFailure(QStringLiteral("^Expected false at line \\d+$"));

} // namespace

class tst_SelectionFamilies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        PreferencesSandbox::reset();
        InterfaceLanguage::forceForRegression(QStringLiteral("zh-Hans"));
        InterfaceLanguage::applyAtLaunch();
        Platform::Services::install<Platform::Screens>(std::make_shared<Platform::LinuxScreens>());
        Platform::Services::install<Platform::PdfDocuments>(std::make_shared<Platform::PopplerPdfDocuments>());
        SelectionCardController::shared().setPresenter(
            std::make_shared<SelectionCardPanel>(SelectionCardController::shared()));
    }

    void cleanup() {
        SelectionFamilyHooks::shared() = SelectionFamilyHooks();
        // Every family leaves the toolbar, the card and the side panel hidden.
        QVERIFY(!SelectionToolbarController::shared().isVisible());
        QVERIFY(!SelectionCardController::shared().panel()->isVisible());
        QVERIFY(!shown(ContextResultController::shared().panel()));
    }

    void eachFamilyPassesAlone_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"RuntimeTests.testClipboardSelectionRequiresFreshText",
              "RuntimeTests.testWriteBackRequiresExactNonemptySelection",
              "RuntimeTests.testSummaryUsesNonactivatingSidePanel", "Selection-gesture checks",
              "RuntimeTests.testSelectionToolbarDoesNotStartProcessing",
              "RuntimeTests.testSelectionPlacementStaysOnScreen", "RuntimeTests.testCustomSelectionActionsRoundTrip",
              "RuntimeTests.testPDFWholeFileExportAndSummaryConversation"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void eachFamilyPassesAlone() {
        QFETCH(QString, name);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(runNamed(name), QStringList());
        qInfo("%s took %lld ms", qPrintable(name), qint64(timer.elapsed()));
    }

    // The counting copy finds the old text still there: the one truth failure of the run.
    void aClearThatKeepsTheOldTextIsCaught() {
        SelectionFamilyHooks::shared().makeBoard = [] { return std::make_shared<StickyBoard>(); };
        const QStringList recorded = runNamed(QStringLiteral("RuntimeTests.testClipboardSelectionRequiresFreshText"));
        QCOMPARE(recorded.size(), 1);
        QVERIFY2(truthFailure.match(recorded.first()).hasMatch(), qPrintable(recorded.first()));
    }

    // Cut short at 20 ms, the cancelled read is gone before its late copy lands, and the next read
    // takes that copy for its own.
    void waitsThatCancellationCutsShortAreCaught() {
        SelectionFamilyHooks::shared().cancellableWaits = true;
        const QStringList recorded = runNamed(QStringLiteral("RuntimeTests.testClipboardSelectionRequiresFreshText"));
        QCOMPARE(recorded, QStringList{QStringLiteral("Timed-out copy returned the previous clipboard")});
    }

    void aSidePanelThatTakesTheFocusIsCaught() {
        SelectionFamilyHooks::shared().afterSidePanelShown = [](QWidget* panel) {
            // As a panel that asks for the focus would: accepts it, and takes it.
            panel->setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
            panel->setAttribute(Qt::WA_ShowWithoutActivating, false);
            panel->show();
            panel->activateWindow();
            // Whether it took the focus is what the family reads.
            [[maybe_unused]] const bool active = QTest::qWaitFor([panel] { return panel->isActiveWindow(); }, 3000);
        };
        const QStringList recorded = runNamed(QStringLiteral("RuntimeTests.testSummaryUsesNonactivatingSidePanel"));
        QWidget* panel = ContextResultController::shared().panel();
        panel->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
        panel->setAttribute(Qt::WA_ShowWithoutActivating, true);
        panel->hide();
        QVERIFY2(std::any_of(recorded.cbegin(), recorded.cend(),
                             [](const QString& message) { return falsehoodFailure.match(message).hasMatch(); }),
                 qPrintable(recorded.join(QLatin1Char('\n'))));
    }

    // Nested actions carry their type; the list of a read-only selection reads as the Part writes it.
    void selectionActionsDescribeThemselves() {
        const QList<SelectionAction> actions{SelectionAction::translate, SelectionAction::copy};
        QCOMPARE(Regression::describe<QList<SelectionAction>>::plain(actions),
                 QStringLiteral("[VeltoraPro.SelectionAction.translate, VeltoraPro.SelectionAction.copy]"));
        QCOMPARE(Regression::describe<SelectionAction>::plain(SelectionAction::explain), QStringLiteral("explain"));
    }
};

QTEST_MAIN(tst_SelectionFamilies)
#include "tst_SelectionFamilies.moc"
