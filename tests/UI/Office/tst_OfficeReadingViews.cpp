// The Office reading bar's toolbar driven from a controller in each state, the result slot, and
// renders of the bar and the hover tip for a person to look at.

#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Office/OfficeHoverTip.h"
#include "UI/Office/OfficeInlineResult.h"
#include "UI/Office/OfficeReadingBar.h"
#include "UI/Office/OfficeReadingToolbar.h"
#include "UI/Selection/SelectionCardModel.h"
#include "Util/Localization.h"

#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTest>

using Phase = OfficeReadingController::Phase;
using Mode = OfficeReadingController::Mode;
using State = SelectionCardModel::State;

namespace {

// Works only for buttons that carry a HoverButtonStyle: std::get throws if the variant holds
// another style.
bool selected(const VeltoButton* button)
{
    return std::get<HoverButtonStyle>(button->buttonStyle()).selected;
}

// The translation is set whatever the state, so loading and failed models also hold text. The
// defaults give a read-only translate result.
std::shared_ptr<SelectionCardModel> result(State state, bool canWrite = false,
                                           SelectionAction action = SelectionAction::translate)
{
    auto model = std::make_shared<SelectionCardModel>(QStringLiteral("The project is going well."), action, canWrite);
    model->setTranslation(QStringLiteral("项目进展顺利。"));
    model->setState(state);
    return model;
}

// The menu is built without a parent, so the unique_ptr has to delete it. Separators become a
// dash, which lets one list comparison check the entries, their order and their grouping.
QStringList menuTitles(OfficeReadingToolbar& toolbar)
{
    std::unique_ptr<QMenu> menu(toolbar.buildMenu(nullptr));
    QStringList titles;
    for (QAction* action : menu->actions())
        titles.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return titles;
}

// Loads straight into the controller's page. Paragraphs are 20 high and start 40 apart, so block 2
// sits at y 100, and each block has a single line equal to its rect.
void loadBlocks(OfficeReadingController& controller, int count)
{
    OfficePageSnapshot snapshot;
    snapshot.viewport = QRectF(0, 0, 600, 400);
    for (int i = 0; i < count; ++i) {
        OfficeReadBlock block;
        block.id = i;
        block.source = QStringLiteral("Paragraph %1").arg(i);
        block.rect = QRectF(20, 20 + 40 * i, 300, 20);
        block.lines = {block.rect};
        snapshot.blocks.append(block);
    }
    controller.page().load(snapshot);
}

// The bar as it shows: the shell around the toolbar, at the bar's width and height.
struct BarRender {
    FloatingPanelShell shell{14};
    // Handed to the shell through setContent and not deleted here.
    OfficeReadingToolbar* toolbar;

    // The controller is used by reference and must outlive the bar. The height is worked out once,
    // from the width and the result held at that moment; a result set later does not resize the
    // shell.
    BarRender(OfficeReadingController& controller, double width)
        : toolbar(new OfficeReadingToolbar(controller, controller.page()))
    {
        shell.setContent(toolbar);
        shell.resize(int(width), int(OfficeReadingBar::panelHeight(width, controller.result().get())));
        shell.show();
        // Delivers the pending show, resize and layout events, so that tests read the bar in its
        // settled state.
        QCoreApplication::processEvents();
    }
};

} // namespace

// Each test gets a controller from preview, which takes a phase, whether there is a selection, and
// a result. The test then changes the controller or the result model and reads the toolbar, or
// calls the toolbar's static functions, which need only the controller and no widget.
class TestOfficeReadingViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so preferences changed by
    // one cannot reach the next.
    void init() { PreferencesSandbox::reset(); }

    void scopeMovesAt540()
    {
        auto controller = OfficeReadingController::preview(Phase::ready, false, nullptr);
        // 539 and 540 are the two sides of the limit: the scope joins the title row from 540 on.
        BarRender narrow(*controller, 539);
        QVERIFY(!narrow.toolbar->scopeInTitleRow());
        BarRender wide(*controller, 540);
        QVERIFY(wide.toolbar->scopeInTitleRow());
        // Back and forth with the width.
        wide.shell.resize(500, 156);
        // The toolbar reacts to its new width through events, so they are processed before the
        // check.
        QCoreApplication::processEvents();
        QVERIFY(!wide.toolbar->scopeInTitleRow());
        // The page face: only the page's scope, no return button.
        QCOMPARE(narrow.toolbar->scopeTitle(), QStringLiteral("Currently visible page"));
        // isHidden reports whether the widget itself was hidden, so the result does not depend on
        // its parents being on screen.
        QVERIFY(narrow.toolbar->returnButton()->isHidden());
        QVERIFY(!narrow.toolbar->pageActions()->isHidden());
        QVERIFY(narrow.toolbar->selectionActions()->isHidden());
    }

    void selectionFace()
    {
        auto controller = OfficeReadingController::preview(Phase::ready, true, nullptr);
        BarRender bar(*controller, 660);
        QCOMPARE(bar.toolbar->scopeTitle(), QStringLiteral("Select text"));
        QVERIFY(!bar.toolbar->returnButton()->isHidden());
        QVERIFY(bar.toolbar->pageActions()->isHidden());
        QVERIFY(!bar.toolbar->selectionActions()->isHidden());
        // With no result the translate button is the selected one.
        QVERIFY(selected(bar.toolbar->selectionButton(SelectionAction::translate)));
        QVERIFY(!selected(bar.toolbar->selectionButton(SelectionAction::explain)));
        QCOMPARE(bar.toolbar->selectionButton(SelectionAction::copy)->text(), QStringLiteral("Copy original text"));
        // With a selection and no result, the status text is the controller's own selection
        // status, passed through unchanged.
        QCOMPARE(OfficeReadingToolbar::statusText(*controller), controller->selectionStatus());
        QCOMPARE(OfficeReadingToolbar::indicator(*controller), QStringLiteral("character.cursor.ibeam"));
        // A read-only selection is not offered polishing; a writable one is.
        QCOMPARE(menuTitles(*bar.toolbar), (QStringList{QStringLiteral("Reread selected text"), QStringLiteral("—"),
                                                        QStringLiteral("Export the entire translation"),
                                                        QStringLiteral("Open workbench")}));
        // A copy of the selection is changed and set again. Dereferencing is allowed because this
        // preview was made with a selection.
        SelectionSnapshot writable = *controller->selection();
        writable.canWrite = true;
        controller->setSelection(writable);
        QVERIFY(menuTitles(*bar.toolbar).contains(QStringLiteral("Polish selected text")));
        // A result of another action selects that action's button.
        controller->setResult(result(State::done, false, SelectionAction::summarize));
        // Translate was selected only as the default; the result's action now decides, and exactly
        // one of the two buttons checked here is selected.
        QVERIFY(selected(bar.toolbar->selectionButton(SelectionAction::summarize)));
        QVERIFY(!selected(bar.toolbar->selectionButton(SelectionAction::translate)));
    }

    // The changes are made on the shared model, not through the controller, and checked without
    // running the event loop. The toolbar therefore has to follow the model's changes at once.
    void writingDisablesTheControls()
    {
        const auto model = result(State::done, true);
        auto controller = OfficeReadingController::preview(Phase::ready, false, model);
        // Without blocks the summary button is disabled anyway, so its later change would say
        // nothing about writing.
        loadBlocks(*controller, 3);
        BarRender bar(*controller, 660);
        QVERIFY(bar.toolbar->languagePicker()->isEnabled());
        QVERIFY(bar.toolbar->summaryButton()->isEnabled());
        // This text belongs to a finished result that can be written back. A read-only one says
        // that the results are shown below.
        QCOMPARE(OfficeReadingToolbar::statusText(*controller),
                 QStringLiteral("Completed · Replace or insert the original text after confirmation"));

        model->setWriting(true);
        QVERIFY(!bar.toolbar->languagePicker()->isEnabled());
        QVERIFY(!bar.toolbar->closeButton()->isEnabled());
        QVERIFY(!bar.toolbar->returnButton()->isEnabled());
        QVERIFY(!bar.toolbar->summaryButton()->isEnabled());
        // The label is looked up by its object name. Renaming it makes findChild return null, and
        // the call through that pointer then crashes the test.
        QCOMPARE(bar.toolbar->findChild<QLabel*>(QStringLiteral("officeStatusText"))->toolTip(),
                 QStringLiteral("Writing the original selection, please wait..."));

        // Written: the picker stays disabled while that result is shown, the rest comes back.
        model->setWriting(false);
        model->setDidWrite(true);
        QVERIFY(!bar.toolbar->languagePicker()->isEnabled());
        QVERIFY(bar.toolbar->closeButton()->isEnabled());
        // Once set, the write message takes the place of the completed text in the status.
        model->setWriteMessage(QStringLiteral("Replaced"));
        QCOMPARE(OfficeReadingToolbar::statusText(*controller), QStringLiteral("Replaced"));
    }

    // The state travels as an int and is cast back in the test. The failed row is writable on
    // purpose worth noting: the failure text still wins over the one about replacing or inserting.
    void resultStatesAndIndicator_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("canWrite");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("indicator");
        QTest::newRow("loading") << int(State::loading) << false
                                 << QStringLiteral("Generating translation…")
                                 << QStringLiteral("spinner");
        QTest::newRow("done, read-only") << int(State::done) << false
                                         << QStringLiteral("Completed · Results shown below")
                                         << QStringLiteral("checkmark");
        QTest::newRow("failed") << int(State::failed) << true
                                << QStringLiteral("Processing not completed · Try again below")
                                << QStringLiteral("exclamationmark.circle.fill");
    }

    void resultStatesAndIndicator()
    {
        QFETCH(int, state);
        QFETCH(bool, canWrite);
        QFETCH(QString, status);
        QFETCH(QString, indicator);
        auto controller = OfficeReadingController::preview(Phase::ready, false, result(State(state), canWrite));
        QCOMPARE(OfficeReadingToolbar::statusText(*controller), status);
        QCOMPARE(OfficeReadingToolbar::indicator(*controller), indicator);
        QVERIFY(!OfficeReadingToolbar::showsRefresh(*controller));
        // Loading a selection outranks the result, so every row, including the failed one, must
        // now show the reading text and the spinner.
        controller->setSelectionLoading(true);
        QCOMPARE(OfficeReadingToolbar::statusText(*controller), QStringLiteral("Reading selected text..."));
        QCOMPARE(OfficeReadingToolbar::indicator(*controller), QStringLiteral("spinner"));
    }

    // Refresh is offered only in the failed and waiting phases, and the spinner belongs to reading
    // and translating.
    void pageFaceByPhase_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<QString>("indicator");
        QTest::newRow("reading") << int(Phase::reading) << false << QStringLiteral("spinner");
        QTest::newRow("translating") << int(Phase::translating) << false << QStringLiteral("spinner");
        QTest::newRow("ready") << int(Phase::ready) << false << QStringLiteral("checkmark");
        // A failed page phase keeps the checkmark; the exclamation mark appears for a failed
        // result, as in the rows of resultStatesAndIndicator_data.
        QTest::newRow("failed") << int(Phase::failed) << true << QStringLiteral("checkmark");
        QTest::newRow("waiting") << int(Phase::waiting) << true << QStringLiteral("checkmark");
    }

    void pageFaceByPhase()
    {
        QFETCH(int, phase);
        QFETCH(bool, refresh);
        QFETCH(QString, indicator);
        auto controller = OfficeReadingController::preview(Phase(phase), false, nullptr);
        BarRender bar(*controller, 660);
        QCOMPARE(!bar.toolbar->refreshButton()->isHidden(), refresh);
        QCOMPARE(OfficeReadingToolbar::indicator(*controller), indicator);
        QCOMPARE(OfficeReadingToolbar::statusText(*controller), controller->status());
        // Not with a selection, nor with a result.
        auto selected = OfficeReadingController::preview(Phase(phase), true, nullptr);
        // Here selected is the local controller, which hides the helper function of the same name.
        // The failed and waiting rows matter most, since the same phases do show refresh on the
        // plain page.
        QVERIFY(!OfficeReadingToolbar::showsRefresh(*selected));
        auto withResult = OfficeReadingController::preview(Phase(phase), false, result(State::done));
        QVERIFY(!OfficeReadingToolbar::showsRefresh(*withResult));
    }

    void pageControls()
    {
        auto controller = OfficeReadingController::preview(Phase::ready, false, nullptr);
        BarRender bar(*controller, 660);
        // No blocks: no summary.
        QVERIFY(!bar.toolbar->summaryButton()->isEnabled());
        // The blocks arrive after the bar was built, so the button can become enabled only if the
        // toolbar follows the page's changes.
        loadBlocks(*controller, 2);
        QVERIFY(bar.toolbar->summaryButton()->isEnabled());

        QVERIFY(selected(bar.toolbar->modeButton(Mode::hover)));
        // The click has to reach the controller first; the selected look of both buttons is then
        // checked against the new mode.
        bar.toolbar->modeButton(Mode::page)->click();
        QCOMPARE(controller->mode(), Mode(Mode::page));
        QVERIFY(selected(bar.toolbar->modeButton(Mode::page)));
        QVERIFY(!selected(bar.toolbar->modeButton(Mode::hover)));

        // The picker lists the catalogue and writes the code.
        QComboBox* picker = bar.toolbar->languagePicker();
        // Fixes the size of the language list, so adding or removing a language means changing
        // this number.
        QCOMPARE(picker->count(), 18);
        QCOMPARE(picker->currentData().toString(), QStringLiteral("zh-Hans"));
        const int japanese = picker->findData(QStringLiteral("ja"));
        // findData gives -1 for an unknown code, and setting that index would leave the picker
        // with no entry chosen.
        QVERIFY(japanese >= 0);
        picker->setCurrentIndex(japanese);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test sends it by hand to have the code written to the controller.
        Q_EMIT picker->activated(japanese);
        QCOMPARE(controller->targetLanguageCode(), QStringLiteral("ja"));

        const QStringList titles = menuTitles(*bar.toolbar);
        QCOMPARE(titles, (QStringList{QStringLiteral("Refresh current page"),
                                      QStringLiteral("Automatically update visible content"),
                                      QStringLiteral("Translate selected text…"), QStringLiteral("—"),
                                      QStringLiteral("Export the entire translation"),
                                      QStringLiteral("Open workbench")}));
        // A new menu is needed because menuTitles has already deleted the one it built.
        std::unique_ptr<QMenu> menu(bar.toolbar->buildMenu(nullptr));
        // Position 1 relies on the order checked just above. Triggering the checked entry unchecks
        // it, which must turn automatic updating off.
        QAction* automatic = menu->actions().at(1);
        QVERIFY(automatic->isChecked());
        automatic->trigger();
        QVERIFY(!controller->autoUpdate());

        // Both drag areas pin the bar.
        const QList<FloatingPanelDragView*> handles = bar.toolbar->dragViews();
        QCOMPARE(handles.size(), 2);
        QVERIFY(!controller->barPinned());
        // Calls the drag callback directly, so no mouse events have to be simulated.
        handles.last()->onDrag();
        QVERIFY(controller->barPinned());
    }

    // Follows the slot through its life: empty, filled by a factory, kept for the same result,
    // replaced for a new one, emptied, and filled again with no factory set.
    void resultSlot()
    {
        auto controller = OfficeReadingController::preview(Phase::ready, true, nullptr);
        BarRender bar(*controller, 660);
        QVERIFY(!bar.toolbar->resultView());
        int made = 0;
        // The factory is set on the class, so it serves every toolbar until it is replaced. This
        // one captures a local counter by reference and must be removed before the function ends.
        OfficeReadingToolbar::setResultViewFactory(
            [&made](const std::shared_ptr<SelectionCardModel>& model, OfficeReadingController&, QWidget* parent) {
                ++made;
                auto* label = new QLabel(model->translation(), parent);
                label->setObjectName(QStringLiteral("factoryView"));
                return label;
            });
        const auto first = result(State::done);
        controller->setResult(first);
        QCOMPARE(made, 1);
        // A QPointer turns null when its widget is destroyed, which is how the test later sees
        // that the old view is gone.
        QPointer<QWidget> view = bar.toolbar->resultView();
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("factoryView"));
        // Changes inside the same result keep the view; a new result object gets a new one.
        first->setState(State::loading);
        // The same pointer is set again, so what counts is the identity of the result object, not
        // its state: made stays 1.
        controller->setResult(first);
        QCOMPARE(made, 1);
        controller->setResult(result(State::done));
        QCOMPARE(made, 2);
        // The new view is there at once, but the old one may be destroyed only in a later pass of
        // the event loop, so this check waits.
        QTRY_VERIFY(!view);
        controller->setResult(nullptr);
        QVERIFY(!bar.toolbar->resultView());
        // An empty factory removes the counting one, both for the next check and for later tests.
        OfficeReadingToolbar::setResultViewFactory({});
        // Without a factory the slot still shows the text.
        controller->setResult(result(State::done));
        QVERIFY(bar.toolbar->resultView());
    }

    // The result takes every point under the status row: the stretch that holds the page face's
    // spare height gives it all to the result instead of half. Wide and narrow bars.
    void resultTakesTheRemainingHeight_data()
    {
        // The two widths lie on either side of 540, so the height is checked with the scope inside
        // and outside the title row.
        QTest::addColumn<double>("width");
        QTest::newRow("wide") << 660.0;
        QTest::newRow("narrow") << 476.0;
    }

    void resultTakesTheRemainingHeight()
    {
        QFETCH(double, width);
        // Installed before the bar is built, because the controller already has a result and its
        // view is read right afterwards.
        OfficeInlineResult::install();
        auto model = std::make_shared<SelectionCardModel>(QStringLiteral("The project is going well."),
                                                          SelectionAction::translate, false);
        model->setTranslation(QStringLiteral("项目进展顺利。\n我们周五发布。"));
        model->setState(State::done);
        auto controller = OfficeReadingController::preview(Phase::ready, true, model);
        BarRender bar(*controller, width);
        QWidget* view = bar.toolbar->resultView();
        QVERIFY(view);
        // Waits until the layout has given the view a height; measuring earlier would use a
        // geometry that is not final.
        QTRY_VERIFY(view->height() > 0);
        // For integer rectangles bottom() is one less than the real edge, hence the 1. A view from
        // y 100 with height 190 has bottom() 289, so in a toolbar 300 high the space below is 10.
        const int below = bar.toolbar->height() - (view->geometry().bottom() + 1);
        // Only the layout's bottom margin may remain under the view. The measured space is printed
        // when the check fails.
        QVERIFY2(below <= bar.toolbar->layout()->contentsMargins().bottom(), qPrintable(QString::number(below)));
        OfficeReadingToolbar::setResultViewFactory({});
    }

    // Nothing is compared with a reference: the test fails only if an image cannot be saved. Six
    // bar cases and one tip, each in two appearances, give 14 images.
    void renders()
    {
        struct Case {
            QString name;
            Phase phase;
            bool selection;
            double width;
            std::shared_ptr<SelectionCardModel> result;
        };
        // The models in this list are built once and shared by the light and the dark pass, so a
        // pass must not change them.
        const QList<Case> cases{
            {QStringLiteral("reading-wide"), Phase::reading, false, 660, nullptr},
            {QStringLiteral("ready-wide"), Phase::ready, false, 660, nullptr},
            {QStringLiteral("failed-narrow"), Phase::failed, false, 476, nullptr},
            {QStringLiteral("waiting-narrow"), Phase::waiting, false, 476, nullptr},
            {QStringLiteral("selection-wide"), Phase::ready, true, 660, nullptr},
            {QStringLiteral("selection-narrow-result"), Phase::ready, true, 476, result(State::done, true)},
        };
        for (const auto appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
            const QString suffix = appearance == VeltoTheme::Appearance::Light ? QStringLiteral("light")
                                                                               : QStringLiteral("dark");
            for (const Case& c : cases) {
                auto controller = OfficeReadingController::preview(c.phase, c.selection, c.result);
                BarRender bar(*controller, c.width);
                VeltoTheme::setForcedAppearance(&bar.shell, appearance);
                // The appearance is forced after the bar was built and shown, so the toolbar is
                // refreshed before it is grabbed.
                bar.toolbar->refresh();
                // The case name and the appearance together keep the files apart, as in
                // office-bar-ready-wide-dark.png.
                QVERIFY(bar.shell.grab().save(
                    TestFiles::artifactPath(QStringLiteral("office-bar-%1-%2.png").arg(c.name, suffix))));
            }
            FloatingPanelShell tip(10);
            const QString text = QStringLiteral("季度报告显示，各地区的销售额均有增长，团队将在周一讨论路线图。");
            tip.setContent(new OfficeHoverBubble(text));
            // The bubble works out its size from the text and the space allowed, here 1000 by 800,
            // and the shell takes that size rounded to whole pixels.
            tip.resize(OfficeHoverBubble::size(text, QSizeF(1000, 800)).toSize());
            VeltoTheme::setForcedAppearance(&tip, appearance);
            tip.show();
            QVERIFY(tip.grab().save(TestFiles::artifactPath(QStringLiteral("office-tip-%1.png").arg(suffix))));
        }
    }
};

// Widgets are created and grabbed here, so this main function sets up a full QApplication, unlike
// the page model's tests.
QTEST_MAIN(TestOfficeReadingViews)
#include "tst_OfficeReadingViews.moc"
