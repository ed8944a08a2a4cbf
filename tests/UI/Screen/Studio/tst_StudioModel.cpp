// The screenshot studio's model: tools, sizes and colours by their raw values, the undo and redo
// stacks, the step badges' numbering, and the toast on a clock the test drives.
#include "UI/DesignSystem/UiClock.h"
#include "UI/Screen/Studio/ScreenshotStudioState.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The position is the same for each mark, since the tests here tell marks apart by tool, step
// number and id. undoAndRedo relies on every annotation having an id of its own.
ScreenshotAnnotation mark(ScreenshotTool tool, int stepNumber = 0)
{
    ScreenshotAnnotation annotation;
    annotation.tool = tool;
    annotation.start = QPointF(10, 20);
    annotation.end = QPointF(30, 40);
    annotation.stepNumber = stepNumber;
    return annotation;
}

// The ids keep the order of the list, so one comparison checks both which marks a stack holds and
// in what sequence.
QList<QUuid> idsOf(const QList<ScreenshotAnnotation>& annotations)
{
    QList<QUuid> ids;
    for (const ScreenshotAnnotation& annotation : annotations)
        ids.append(annotation.id);
    return ids;
}

} // namespace

class TestStudioModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rawValues()
    {
        // Comparing whole lists fixes the spelling of the raw values and the order of allCases()
        // together, so a renamed, moved or added tool fails here.
        QStringList raw;
        for (const ScreenshotTool& tool : ScreenshotTool::allCases())
            raw.append(tool.rawValue());
        QCOMPARE(raw, QStringList({"rectangle", "ellipse", "line", "arrow", "pen", "text", "highlighter", "mosaic",
                                   "blur", "stepNumber"}));
        // The symbol name of the ellipse, an empty text and another case are no tools.
        QVERIFY(!ScreenshotTool::fromRawValue(QStringLiteral("circle")));
        QVERIFY(!ScreenshotTool::fromRawValue(QString()));
        QVERIFY(!ScreenshotTool::fromRawValue(QStringLiteral("Arrow")));
        QCOMPARE(ScreenshotTool::fromRawValue(QStringLiteral("stepNumber")), ScreenshotTool(ScreenshotTool::stepNumber));

        // The valid sizes are 0, 1 and 2, so 3 and -1 are the nearest values outside on either
        // side.
        QVERIFY(!ScreenshotStrokeSize::fromRawValue(3));
        QVERIFY(!ScreenshotStrokeSize::fromRawValue(-1));
        QCOMPARE(ScreenshotStrokeSize::fromRawValue(2), ScreenshotStrokeSize(ScreenshotStrokeSize::large));

        // Both lists are gathered from allCases(), so a tool that wrongly answers true is caught
        // as well as one that wrongly answers false.
        QList<ScreenshotTool> freeHand, privacy;
        for (const ScreenshotTool& tool : ScreenshotTool::allCases()) {
            if (tool.usesDragPoints())
                freeHand.append(tool);
            if (tool.usesPrivacyIntensity())
                privacy.append(tool);
        }
        QCOMPARE(freeHand, QList<ScreenshotTool>({ScreenshotTool::pen, ScreenshotTool::highlighter}));
        QCOMPARE(privacy, QList<ScreenshotTool>({ScreenshotTool::mosaic, ScreenshotTool::blur}));
    }

    // The next number is one more than the highest badge still committed. The row with badges 3
    // and 1 tells this from other rules: counting the badges would give 3 and following the last
    // one would give 2, but 4 is expected.
    void nextStepNumber_data()
    {
        QTest::addColumn<QList<ScreenshotAnnotation>>("committed");
        QTest::addColumn<int>("undos");
        QTest::addColumn<int>("expected");
        QTest::newRow("new state") << QList<ScreenshotAnnotation>{} << 0 << 1;
        QTest::newRow("after badge 1") << QList{mark(ScreenshotTool::stepNumber, 1)} << 0 << 2;
        // The undone badge sits on the redo stack and no longer counts, so its number is given out
        // again.
        QTest::newRow("badge 1 undone") << QList{mark(ScreenshotTool::stepNumber, 1)} << 1 << 1;
        QTest::newRow("badges 3 then 1") << QList{mark(ScreenshotTool::stepNumber, 3), mark(ScreenshotTool::stepNumber, 1)}
                                         << 0 << 4;
        // Only badges count, whatever number other marks carry.
        QTest::newRow("an arrow numbered 9") << QList{mark(ScreenshotTool::stepNumber, 2), mark(ScreenshotTool::arrow, 9)}
                                             << 0 << 3;
    }

    void nextStepNumber()
    {
        QFETCH(QList<ScreenshotAnnotation>, committed);
        QFETCH(int, undos);
        QFETCH(int, expected);
        ScreenshotStudioState state;
        for (const ScreenshotAnnotation& annotation : committed)
            state.commitAnnotation(annotation);
        for (int i = 0; i < undos; ++i)
            state.undo();
        QCOMPARE(state.nextStepNumber(), expected);
    }

    void undoAndRedo()
    {
        ScreenshotStudioState state;
        // Both spies are in place before the first call, so the check on empty stacks would see
        // any signal. Their counts are added, and a sum of 0 means that neither has fired.
        QSignalSpy annotationsChanged(&state, &ScreenshotStudioState::annotationsChanged);
        QSignalSpy redoChanged(&state, &ScreenshotStudioState::redoStackChanged);

        // Empty stacks: nothing moves and nothing is announced.
        state.undo();
        state.redo();
        QVERIFY(state.annotations().isEmpty() && state.redoStack().isEmpty());
        QCOMPARE(annotationsChanged.count() + redoChanged.count(), 0);

        const ScreenshotAnnotation first = mark(ScreenshotTool::rectangle);
        const ScreenshotAnnotation second = mark(ScreenshotTool::arrow);
        state.commitAnnotation(first);
        state.commitAnnotation(second);
        // Undo takes the newest mark off the annotations and puts it at the end of the redo stack,
        // and redo takes it back from that end.
        state.undo();
        QCOMPARE(idsOf(state.annotations()), QList<QUuid>{first.id});
        QCOMPARE(idsOf(state.redoStack()), QList<QUuid>{second.id});
        state.redo();
        QCOMPARE(idsOf(state.annotations()), QList<QUuid>({first.id, second.id}));
        QVERIFY(state.redoStack().isEmpty());
        // Compares the whole annotation, not just its id, so a redo must bring the mark back
        // unchanged.
        QCOMPARE(state.annotations().last(), second);

        // Last in, first out over several steps.
        state.undo();
        state.undo();
        // `second` was undone first and so lies at the bottom. The redo that follows takes `first`
        // from the end, which restores the marks in the order they were drawn.
        QCOMPARE(idsOf(state.redoStack()), QList<QUuid>({second.id, first.id}));
        state.redo();
        QCOMPARE(idsOf(state.annotations()), QList<QUuid>{first.id});

        // A commit after an undo forgets what could be redone.
        const ScreenshotAnnotation third = mark(ScreenshotTool::line);
        // At this point `first` is committed and `second` waits on the redo stack. If the commit
        // left it there, the redo below would add `second` after `third`.
        state.commitAnnotation(third);
        QVERIFY(state.redoStack().isEmpty());
        state.redo();
        QCOMPARE(idsOf(state.annotations()), QList<QUuid>({first.id, third.id}));
    }

    void toggleTool()
    {
        ScreenshotStudioState state;
        QSignalSpy changed(&state, &ScreenshotStudioState::activeToolChanged);
        state.toggleTool(ScreenshotTool::mosaic);
        QCOMPARE(state.activeTool(), ScreenshotTool(ScreenshotTool::mosaic));
        state.toggleTool(ScreenshotTool::mosaic);
        QVERIFY(!state.activeTool());
        state.toggleTool(ScreenshotTool::mosaic);
        state.toggleTool(ScreenshotTool::pen);
        QCOMPARE(state.activeTool(), ScreenshotTool(ScreenshotTool::pen));
        // One signal for each toggle: mosaic on, off, on again, then pen. Going straight from
        // mosaic to pen counts once, with no separate change to no tool in between.
        QCOMPARE(changed.count(), 4);
    }

    // Blur has its own scale, 22 at the large size where mosaic gives 24. The pen and the state
    // without a tool get the same 24 as mosaic.
    void currentIntensity_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<double>("expected");
        QTest::newRow("large blur") << 2 << "blur" << 22.0;
        QTest::newRow("large mosaic") << 2 << "mosaic" << 24.0;
        QTest::newRow("large pen") << 2 << "pen" << 24.0;
        QTest::newRow("large, no tool") << 2 << "" << 24.0;
        QTest::newRow("small blur") << 0 << "blur" << 7.0;
        QTest::newRow("medium mosaic") << 1 << "mosaic" << 15.0;
    }

    void currentIntensity()
    {
        QFETCH(int, size);
        QFETCH(QString, tool);
        QFETCH(double, expected);
        ScreenshotStudioState state;
        // The size is dereferenced, so the rows may use only 0 to 2. The tool is passed on as an
        // optional, which lets a row stand for no tool.
        state.setStrokeSize(*ScreenshotStrokeSize::fromRawValue(size));
        state.setActiveTool(ScreenshotTool::fromRawValue(tool));
        QCOMPARE(state.currentIntensity(), expected);
    }

    void colourIndexesAreClamped_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("-3 is red") << -3 << QColor::fromRgbF(1.0f, 0.23f, 0.19f);
        QTest::newRow("0 is red") << 0 << QColor::fromRgbF(1.0f, 0.23f, 0.19f);
        QTest::newRow("4 is blue") << 4 << QColor::fromRgbF(0.0f, 0.48f, 1.0f);
        QTest::newRow("12 is near black") << 12 << QColor::fromRgbF(0.11f, 0.11f, 0.12f);
    }

    void colourIndexesAreClamped()
    {
        QFETCH(int, index);
        QFETCH(QColor, expected);
        ScreenshotStudioState state;
        state.setSelectedColorIndex(index);
        // The index is kept as it was set and only the colour lookup is clamped: after -3 the
        // state still reports -3, but its colour is that of index 0.
        QCOMPARE(state.selectedColorIndex(), index);
        QCOMPARE(state.currentNSColor(), expected);
    }

    void aResetKeepsColourAndSize()
    {
        auto clock = std::make_shared<ManualUiClock>();
        ScreenshotStudioState state(clock);
        // Everything is given a value before the reset, so that kept and cleared fields can be
        // told apart. The undo leaves one mark committed and one on the redo stack, so both lists
        // have something to lose.
        state.setSelectedColorIndex(4);
        state.setStrokeSize(ScreenshotStrokeSize::large);
        state.setActiveTool(ScreenshotTool::blur);
        state.commitAnnotation(mark(ScreenshotTool::rectangle));
        state.commitAnnotation(mark(ScreenshotTool::ellipse));
        state.undo();
        state.setHasSelection(true);
        state.showToast(QStringLiteral("Copied"));

        state.resetForNewSession();
        QCOMPARE(state.selectedColorIndex(), 4);
        QCOMPARE(state.strokeSize(), ScreenshotStrokeSize(ScreenshotStrokeSize::large));
        QVERIFY(!state.activeTool());
        QVERIFY(state.annotations().isEmpty());
        QVERIFY(state.redoStack().isEmpty());
        QVERIFY(!state.toastMessage());
        QVERIFY(!state.hasSelection());
        // The toast's timer went with it.
        QCOMPARE(clock->pendingCount(), 0);
    }

    void toasts()
    {
        // Time passes only through advance(), so the limits can be tested to the millisecond
        // without real waiting.
        auto clock = std::make_shared<ManualUiClock>();
        ScreenshotStudioState state(clock);
        QSignalSpy changed(&state, &ScreenshotStudioState::toastMessageChanged);

        state.showToast(QStringLiteral("first"));
        clock->advance(1000);
        state.showToast(QStringLiteral("second"));
        // The first toast's timer would have ended at 2.2 s; the second stays its full time.
        clock->advance(2199);
        // A toast stays for 2200 ms. The second was shown at 1000 and is due to end at 3200; the
        // clock now stands at 3199, well past 2200, where the first would have ended.
        QCOMPARE(state.toastMessage(), std::optional<QString>(QStringLiteral("second")));
        clock->advance(1);
        QVERIFY(!state.toastMessage());
        // The three changes are the first text, the second text and the clearing. Replacing a
        // toast does not clear it in between.
        QCOMPARE(changed.count(), 3);

        // A reset clears the message at once, and the old timer never clears a later one.
        state.showToast(QStringLiteral("third"));
        clock->advance(2000);
        state.resetForNewSession();
        QVERIFY(!state.toastMessage());
        state.showToast(QStringLiteral("fourth"));
        // The third toast had 200 ms left at the reset, so this step passes its old end. The
        // fourth has run 2100 of its 2200 ms and must still be there; the next 100 ms end it.
        clock->advance(2100);
        QCOMPARE(state.toastMessage(), std::optional<QString>(QStringLiteral("fourth")));
        clock->advance(100);
        QVERIFY(!state.toastMessage());
    }

    void aToastOutlivedByItsTimerIsLeftAlone()
    {
        auto clock = std::make_shared<ManualUiClock>();
        {
            // The inner block destroys the state while the clock lives on with the toast's timer
            // still pending.
            ScreenshotStudioState state(clock);
            state.showToast(QStringLiteral("gone soon"));
        }
        // The timer holds the state weakly: it finds it gone and does nothing.
        clock->advance(5000);
        QCOMPARE(clock->pendingCount(), 0);
    }
};

// The model needs no window or display, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestStudioModel)
#include "tst_StudioModel.moc"
