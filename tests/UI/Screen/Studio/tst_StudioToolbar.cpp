// The studio toolbar, headless: which bars it shows for the studio state, the options of each
// kind of tool, the undo button, the language menu and its help text, the grip's reports, and
// that every item reaches its callback.
#include "App/AppSettings.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Screen/Studio/ScreenshotStudioState.h"
#include "UI/Screen/Studio/ScreenshotToolbarView.h"
#include "support/PreferencesSandbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

namespace {

// A toolbar on its own state, recording every callback by name.
struct Bar {
    // The callbacks capture this object and the view holds a pointer to its state, so a Bar has to
    // stay where it was built. The clock comes before the state in the initialisers and the
    // members, because the state is constructed from it.
    Bar()
        : clock(std::make_shared<ManualUiClock>())
        , state(clock)
    {
        ScreenshotToolbarActions actions;
        // Makes a callback that appends a fixed name. The inner lambda keeps only the pointer,
        // which is enough because the names passed are string literals.
        auto count = [this](const char* name) { return [this, name] { calls.append(QString::fromLatin1(name)); }; };
        // Grip movements go into their own list, so tests can compare calls exactly and still
        // check that no drag was reported.
        actions.onDragBy = [this](QSizeF delta) { drags.append(delta); };
        actions.onPin = count("pin");
        // Recorded twice: the name in calls, the argument in translated. An empty optional there
        // means that no language was chosen with the request.
        actions.onTranslate = [this](std::optional<TargetLanguage> language) {
            calls.append(QStringLiteral("translate"));
            translated.append(language);
        };
        actions.onExtractText = count("extract");
        actions.onScanQR = count("scan");
        actions.onAskAI = count("ask");
        actions.onUndo = count("undo");
        actions.onSave = count("save");
        actions.onCancel = count("cancel");
        actions.onConfirm = count("confirm");
        actions.onToolChanged = count("tool");
        view = std::make_unique<ScreenshotToolbarView>(&state, actions);
        // No layout surrounds the toolbar, so it is given its preferred size by hand before
        // widgets are clicked at their centres.
        view->resize(view->sizeHint());
        view->show();
    }

    // Time moves only when a test calls advance(), so the end of a toast is checked without
    // waiting.
    std::shared_ptr<ManualUiClock> clock;
    ScreenshotStudioState state;
    // Declared after the state it points to, and so destroyed before it.
    std::unique_ptr<ScreenshotToolbarView> view;
    QStringList calls;
    QList<std::optional<TargetLanguage>> translated;
    QList<QSizeF> drags;
};

// The event goes straight to the widget in the middle of its area; no real pointer is involved.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Sends one mouse event straight to the grip, even for a position outside it, as happens when a
// held button keeps the pointer with the widget. The call is synchronous, so its effect can be
// checked on the next line.
void sendGrip(QWidget* grip, QEvent::Type type, const QPointF& global, Qt::MouseButtons buttons)
{
    // The local position is worked out anew from the global one, so the two agree even if the grip
    // has moved between events.
    const QPointF local = grip->mapFromGlobal(global);
    // Qt's convention for mouse events: a move names no causing button, while press and release
    // name the left one. The buttons argument is the state after the event, so a release is sent
    // with Qt::NoButton.
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(grip, &event);
}

// Keeps the order of the widgets, so a comparison with a list of texts checks their order too.
QStringList toolTips(const QList<QWidget*>& widgets)
{
    QStringList tips;
    for (QWidget* widget : widgets)
        tips.append(widget->toolTip());
    return tips;
}

} // namespace

class TestStudioToolbar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The toolbar depends on the saved target language, so each case starts from empty
    // preferences.
    void init() { PreferencesSandbox::reset(); }

    void barsFollowTheTool()
    {
        Bar b;
        const QSize plain = b.view->sizeHint();
        QVERIFY2(plain.width() >= 480 && plain.height() >= 44, qPrintable(QStringLiteral("%1 x %2").arg(plain.width()).arg(plain.height())));
        // isVisibleTo() asks whether the bar would show if the toolbar does, so the answer depends
        // on what the toolbar hides and not on the state of the window on the screen.
        QVERIFY(b.view->mainBar()->isVisibleTo(b.view.get()));
        QVERIFY(!b.view->optionsBar()->isVisibleTo(b.view.get()));
        QVERIFY(!b.view->toast()->isVisibleTo(b.view.get()));
        // The main bar is 40 high inside 8 points of padding.
        QCOMPARE(plain.height(), 56);

        click(b.view->toolButton(ScreenshotTool::ellipse));
        QCOMPARE(b.state.activeTool(), std::optional<ScreenshotTool>(ScreenshotTool::ellipse));
        QCOMPARE(b.calls, QStringList({"tool"}));
        QVERIFY(b.view->optionsBar()->isVisibleTo(b.view.get()));
        // The main part stays at 56, then come a gap of 6 and the options bar of 32, 94 in all.
        QCOMPARE(b.view->sizeHint().height(), 56 + 6 + 32);
        // The highlight is read from the button's style. std::get throws if a tool button ever
        // gets a style of another kind, which fails the case.
        auto active = [&](ScreenshotTool tool) {
            return std::get<IconButtonStyle>(b.view->toolButton(tool)->buttonStyle()).active;
        };
        QVERIFY(active(ScreenshotTool::ellipse));
        QVERIFY(!active(ScreenshotTool::rectangle));

        // Another tool takes over; the same tool again removes the options bar.
        click(b.view->toolButton(ScreenshotTool::blur));
        QCOMPARE(b.state.activeTool(), std::optional<ScreenshotTool>(ScreenshotTool::blur));
        // The same button works as a switch: pressed while its tool is active, it leaves no tool
        // at all.
        click(b.view->toolButton(ScreenshotTool::blur));
        QVERIFY(!b.state.activeTool());
        QVERIFY(!b.view->optionsBar()->isVisibleTo(b.view.get()));
        // The size hint has to shrink again, or an empty strip would remain where the options bar
        // was.
        QCOMPARE(b.view->sizeHint(), plain);
        // Three presses, three reports: ellipse on, blur on, blur off. Removing the tool is
        // reported just like choosing one.
        QCOMPARE(b.calls, QStringList({"tool", "tool", "tool"}));

        // A toast comes above the bars and goes after its time.
        b.state.showToast(QStringLiteral("Copied"));
        QVERIFY(b.view->toast()->isVisibleTo(b.view.get()));
        // The 6 is the gap to the bar below, so the toast must add some height of its own beyond
        // it.
        QVERIFY(b.view->sizeHint().height() > plain.height() + 6);
        // Exactly the toast's duration, so it must be gone when the time is reached and not only
        // after it.
        b.clock->advance(ScreenshotStudioState::toastDurationMs);
        QVERIFY(!b.view->toast()->isVisibleTo(b.view.get()));
        QCOMPARE(b.view->sizeHint(), plain);
    }

    void undoNeedsAMark()
    {
        Bar b;
        QVERIFY(!b.view->undoButton()->isEnabled());
        ScreenshotAnnotation mark;
        mark.end = QPointF(40, 40);
        // Committed straight to the state. The button has to follow the state's change without any
        // click on the toolbar.
        b.state.commitAnnotation(mark);
        QVERIFY(b.view->undoButton()->isEnabled());
        click(b.view->undoButton());
        QCOMPARE(b.calls, QStringList({"undo"}));
        // The click above only reported "undo" and the mark was still there. Taking it back is
        // left to the owner of the callbacks, a part the test plays here.
        b.state.undo();
        QVERIFY(!b.view->undoButton()->isEnabled());
    }

    void optionsOfEachKindOfTool_data()
    {
        // An empty caption means that the caption is hidden. The help word begins the help text of
        // the three size buttons. Mosaic and blur have a caption and no colours; the other three
        // rows are the reverse.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("helpWord");
        QTest::addColumn<bool>("swatches");
        QTest::newRow("mosaic") << "mosaic" << "Particles" << "Strength" << false;
        QTest::newRow("blur") << "blur" << "Blurred" << "Strength" << false;
        QTest::newRow("text") << "text" << QString() << "Thickness" << true;
        QTest::newRow("stepNumber") << "stepNumber" << QString() << "Thickness" << true;
        QTest::newRow("pen") << "pen" << QString() << "Thickness" << true;
    }
    void optionsOfEachKindOfTool()
    {
        QFETCH(QString, tool);
        QFETCH(QString, caption);
        QFETCH(QString, helpWord);
        QFETCH(bool, swatches);
        Bar b;
        // The optional is dereferenced directly, so the text in each data row must be a valid raw
        // value of a tool.
        click(b.view->toolButton(*ScreenshotTool::fromRawValue(tool)));
        QWidget* top = b.view.get();
        QCOMPARE(b.view->optionsCaption()->isVisibleTo(top), !caption.isEmpty());
        if (!caption.isEmpty())
            QCOMPARE(b.view->optionsCaption()->text(), caption);
        // For mosaic the three texts are "Strength: fine", "Strength: in" and "Strength: thick".
        // The order matters, as the clicks below pick the sizes by position.
        QCOMPARE(toolTips(b.view->sizeButtons()), QStringList({helpWord + ": fine", helpWord + ": in", helpWord + ": thick"}));
        // The eight swatches exist for every tool; only their visibility changes.
        QCOMPARE(b.view->colorSwatches().size(), 8);
        for (QWidget* swatch : b.view->colorSwatches()) {
            QCOMPARE(swatch->isVisibleTo(top), swatches);
            QVERIFY(swatch->toolTip().isEmpty());
        }
        // Medium is current until a size is pressed.
        QVERIFY(static_cast<QAbstractButton*>(b.view->sizeButtons().at(1))->isChecked());
        click(b.view->sizeButtons().at(2));
        // The press has to reach the state, not just the look of the button.
        QCOMPARE(b.state.strokeSize(), ScreenshotStrokeSize(ScreenshotStrokeSize::large));
        QVERIFY(static_cast<QAbstractButton*>(b.view->sizeButtons().at(2))->isChecked());
        // The sizes exclude one another, so choosing the third must release the second.
        QVERIFY(!static_cast<QAbstractButton*>(b.view->sizeButtons().at(1))->isChecked());
    }

    void swatchesShowTheColourIndex()
    {
        Bar b;
        // Set through the state and not by a click; the toolbar shows its options in either case.
        b.state.setActiveTool(ScreenshotTool::rectangle);
        // Collects every checked swatch, so two checked at once would show up as a list of two.
        auto checked = [&] {
            QList<int> on;
            for (int i = 0; i < b.view->colorSwatches().size(); ++i)
                if (static_cast<QAbstractButton*>(b.view->colorSwatches().at(i))->isChecked())
                    on.append(i);
            return on;
        };
        // A new state starts with the first colour.
        QCOMPARE(checked(), QList<int>({0}));
        click(b.view->colorSwatches().at(5));
        QCOMPARE(b.state.selectedColorIndex(), 5);
        QCOMPARE(checked(), QList<int>({5}));
        // Pressing the selected one keeps it selected.
        click(b.view->colorSwatches().at(5));
        QCOMPARE(checked(), QList<int>({5}));
        // One index past the last swatch, 7, and one below zero. Neither may be clamped to a
        // neighbour: no swatch is checked.
        for (int outside : {12, -3}) {
            b.state.setSelectedColorIndex(outside);
            QCOMPARE(checked(), QList<int>());
        }
    }

    void theTargetLanguage()
    {
        Bar b;
        // Reads the language code that each menu entry carries as its data, and returns all
        // checked ones, so a second check mark would be noticed.
        auto checkedCodes = [&] {
            QStringList codes;
            for (QAction* action : b.view->languageMenu()->actions())
                if (action->isChecked())
                    codes.append(action->data().toString());
            return codes;
        };
        // Changed after the toolbar was built, so the menu and the help text must follow the
        // setting and not keep what they had at the start.
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        // Every entry is a language. An entry added to the catalogue changes this number.
        QCOMPARE(b.view->languageMenu()->actions().size(), 18);
        QCOMPARE(b.view->languageMenu()->actions().first()->data().toString(), TargetLanguage::catalog().first().code);
        QCOMPARE(checkedCodes(), QStringList({"ja"}));
        QCOMPARE(b.view->translateButton()->toolTip(),
                 QStringLiteral("Screenshot translation (translated to %1)").arg(TargetLanguage::find("ja")->displayName()));

        // A code outside the catalogue: English is named and nothing is checked.
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("tlh"));
        QCOMPARE(b.view->translateButton()->toolTip(), QStringLiteral("Screenshot translation (translated to English)"));
        // The fallback to English is in the help text only; English is not checked in the menu.
        QCOMPARE(checkedCodes(), QStringList());

        // Two ways to ask for a translation: the button itself passes no language, and a menu
        // entry passes its own.
        click(b.view->translateButton());
        for (QAction* action : b.view->languageMenu()->actions())
            if (action->data().toString() == QStringLiteral("ko"))
                action->trigger();
        // Exactly two, so choosing an entry asks once and does not press the button as well.
        QCOMPARE(b.translated.size(), 2);
        QVERIFY(!b.translated.at(0));
        QCOMPARE(b.translated.at(1)->code, QStringLiteral("ko"));
        // Choosing is the session's business: the toolbar stores nothing.
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("tlh"));
    }

    void eachItemReachesItsCallback()
    {
        Bar b;
        ScreenshotAnnotation mark;
        // Without a mark the undo button is disabled, and its click below would not reach the
        // callback.
        b.state.commitAnnotation(mark);
        // The translate button is not in this list because its callback has an argument;
        // theTargetLanguage() covers it.
        const QList<QPair<VeltoButton*, QString>> items{
            {b.view->pinButton(), "pin"},       {b.view->extractTextButton(), "extract"},
            {b.view->scanQRButton(), "scan"},   {b.view->askAIButton(), "ask"},
            {b.view->undoButton(), "undo"},     {b.view->saveButton(), "save"},
            {b.view->cancelButton(), "cancel"}, {b.view->confirmButton(), "confirm"},
        };
        for (const auto& [button, name] : items) {
            // Cleared before each click, so the comparison also shows that no other callback ran
            // along with the expected one.
            b.calls.clear();
            click(button);
            QCOMPARE(b.calls, QStringList({name}));
            QVERIFY(!button->toolTip().isEmpty());
        }
        QCOMPARE(b.view->undoButton()->toolTip(), QStringLiteral("Unmark (Ctrl+Z)"));
        QCOMPARE(b.view->confirmButton()->toolTip(), QStringLiteral("Copy image and finish (Enter / Ctrl+C)"));
        // Tools in the bar's order, each named by its tool.
        for (const ScreenshotTool& tool : ScreenshotToolbarView::drawingTools() + ScreenshotToolbarView::privacyTools())
            QCOMPARE(b.view->toolButton(tool)->toolTip(), tool.displayName());
        QVERIFY(b.drags.isEmpty());
    }

    void theGripReportsMovesOnly()
    {
        Bar b;
        QWidget* grip = b.view->grip();
        // Taken once in global coordinates. The moves below are offsets from this point, so the
        // expected changes do not depend on where the window stands.
        const QPointF start = grip->mapToGlobal(QPointF(7, 14));
        QCOMPARE(grip->cursor().shape(), Qt::OpenHandCursor);

        // A press and release in place: nothing.
        sendGrip(grip, QEvent::MouseButtonPress, start, Qt::LeftButton);
        QCOMPARE(grip->cursor().shape(), Qt::ClosedHandCursor);
        // A move to the same place is a change of (0, 0) and must not be reported.
        sendGrip(grip, QEvent::MouseMove, start, Qt::LeftButton);
        sendGrip(grip, QEvent::MouseButtonRelease, start, Qt::NoButton);
        QVERIFY(b.drags.isEmpty());
        QCOMPARE(grip->cursor().shape(), Qt::OpenHandCursor);

        // Each move that changed the pointer reports the change, with y up.
        sendGrip(grip, QEvent::MouseButtonPress, start, Qt::LeftButton);
        sendGrip(grip, QEvent::MouseMove, start + QPointF(5, 3), Qt::LeftButton);
        // The same position a second time, which must add no entry.
        sendGrip(grip, QEvent::MouseMove, start + QPointF(5, 3), Qt::LeftButton);
        sendGrip(grip, QEvent::MouseMove, start + QPointF(-20, 3), Qt::LeftButton);
        sendGrip(grip, QEvent::MouseButtonRelease, start + QPointF(-20, 3), Qt::NoButton);
        // The first move, (5, 3) with y down, becomes (5, -3). The last is measured from the move
        // before and not from the press: from 5 to -20 is -25, and y has not changed.
        QCOMPARE(b.drags, QList<QSizeF>({QSizeF(5, -3), QSizeF(-25, 0)}));
        // After the release moves are no drag.
        sendGrip(grip, QEvent::MouseMove, start + QPointF(40, 40), Qt::NoButton);
        QCOMPARE(b.drags.size(), 2);
    }
};

QTEST_MAIN(TestStudioToolbar)
#include "tst_StudioToolbar.moc"
