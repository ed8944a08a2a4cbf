// The clipboard panel offscreen, over a real history store in a temporary folder, with the
// desktop's services faked and a manual clock: its keys, its placement, pasting back (and when
// it must type nothing), the view's groups, menus, counts and empty states, the hand-offs to the
// rest of the application, and renders in both appearances.

#include "App/AppState.h"
#include "App/Clipboard/ClipboardHistoryStore.h"
#include "App/RunSeams.h"
#include "Platform/Compositor.h"
#include "Platform/Fakes/FakeInputMonitor.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeSyntheticKeys.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/Clipboard/ClipboardHistoryController.h"
#include "UI/Clipboard/ClipboardHistoryUIState.h"
#include "UI/Clipboard/ClipboardHistoryView.h"
#include "UI/Clipboard/ClipboardRecordList.h"
#include "UI/Clipboard/ClipboardVisibleItems.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Workbench/AIAssistantModel.h"

#include "support/PreferencesSandbox.h"
#include "support/RecordingPresenters.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using Platform::RunningApplication;

namespace {

RunningApplication app(qint64 pid, const QString& bundle, const QString& name)
{
    RunningApplication a;
    a.processIdentifier = pid;
    a.bundleIdentifier = bundle;
    a.localizedName = name;
    return a;
}

// Three applications with distinct process identifiers, so a test can tell which one was
// remembered as the paste target or received a key press. Every Rig starts with the editor in
// front; the terminal plays an unrelated application that gets in between.
const RunningApplication editor = app(4100, QStringLiteral("org.xfce.mousepad"), QStringLiteral("Mousepad"));
const RunningApplication terminal = app(4200, QStringLiteral("xterm"), QStringLiteral("XTerm"));
// Stands for this application itself. With it in front when the panel opens, no paste target may
// be taken from it.
const RunningApplication ourselves = app(4300, QStringLiteral("com.brannic.VeltoraPro"), QStringLiteral("Veltora Pro"));

// Encodes a plain coloured picture with a white diagonal as PNG data. The size matters to callers:
// the width comes back in the recognition hand-off, and both dimensions appear in an image
// record's label, such as "Image 50×50".
QByteArray pngBytes(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 6));
    painter.drawLine(QPoint(0, 0), QPoint(size.width(), size.height()));
    // Ends painting before the image is saved, so that no painter is still active on it when the
    // encoder reads its pixels.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Counts the keys that reach a widget.
class KeyTap : public QObject {
public:
    // Qt drops the filter when either object is destroyed, so a tap declared after its Rig can
    // simply go out of scope first.
    explicit KeyTap(QWidget* widget) { widget->installEventFilter(this); }
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(event)->key());
        // Returning false lets the key go on to the widget, so the tap observes without changing
        // what the press does.
        return false;
    }
};

// Everything a panel test needs: fakes in place of the desktop, a real store in its own temporary
// folder, and a controller on top. Members are destroyed in reverse order, so the folder, declared
// first, is removed after the store that writes into it.
struct Rig {
    QTemporaryDir dir;
    std::shared_ptr<Platform::FakeWorkspace> workspace = std::make_shared<Platform::FakeWorkspace>();
    std::shared_ptr<Platform::FakeSyntheticKeys> keys = std::make_shared<Platform::FakeSyntheticKeys>();
    std::shared_ptr<Platform::FakePrivacyAccess> access = std::make_shared<Platform::FakePrivacyAccess>();
    std::shared_ptr<Platform::FakeScreens> screens = std::make_shared<Platform::FakeScreens>();
    std::shared_ptr<Platform::FakeInputMonitor> monitor = std::make_shared<Platform::FakeInputMonitor>();
    std::shared_ptr<Platform::FakePasteboard> board = std::make_shared<Platform::FakePasteboard>();
    std::shared_ptr<ManualUiClock> clock = std::make_shared<ManualUiClock>();
    std::shared_ptr<TestSupport::RecordingWorkbench> workbench = std::make_shared<TestSupport::RecordingWorkbench>();
    std::unique_ptr<ClipboardHistoryStore> store;
    std::unique_ptr<ClipboardHistoryController> controller;

    QStringList translated;  // "text|label"
    QStringList recognised;  // "translate" or "extract", with the image's width
    int imagesToAI = 0;

    Rig()
    {
        // The fakes are registered before the store and the controller are built, so any service
        // either of them looks up from its constructor onwards is already one of these.
        Platform::Services::install<Platform::Workspace>(workspace);
        Platform::Services::install<Platform::SyntheticKeys>(keys);
        Platform::Services::install<Platform::PrivacyAccess>(access);
        Platform::Services::install<Platform::Screens>(screens);
        Platform::Services::install<Platform::InputMonitor>(monitor);
        Platform::Services::install<Platform::Pasteboard>(board);
        Platform::Services::install<Platform::Compositor>(std::make_shared<Platform::FakeCompositor>(false));
        // This seam lives in the shared application state and not in the Rig, so it outlasts the
        // test unless the destructor clears it.
        AppState::shared().seams().workbench = workbench;
        access->accessibilityTrusted = true;
        // The visible frame is 25 shorter than the 800 high screen. Placement has to stay inside
        // this smaller rectangle, the same 1280 by 775 that the placement tests pass directly.
        screens->list = {{QStringLiteral("main"), QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 775), 1}};
        screens->pointer = QPointF(640, 400);
        // The editor has both the front and the keyboard before any panel opens, which makes it
        // the paste target unless a test changes the front application first.
        workspace->setFrontmost(editor);
        keys->focused = editor;
        // The front application follows activation, and with it the keyboard.
        workspace->onActivate = [this](const RunningApplication& a) {
            keys->focused = a;
            return true;
        };

        store = std::make_unique<ClipboardHistoryStore>(dir.filePath(QStringLiteral("ClipboardHistory")));
        controller = std::make_unique<ClipboardHistoryController>(*store);
        // Replaces real time for the controller, so the delay before pasting passes when a test
        // calls advance() and not by waiting.
        controller->setClock(clock);
        ClipboardHistoryController::HandOffs handOffs;
        // The hand-offs record their arguments as strings instead of acting on them, so a test can
        // compare the whole sequence of calls at once. Translating "beta" with the label
        // "Clipboard" is kept as "beta|Clipboard".
        handOffs.translateText = [this](const QString& text, const QString& label) {
            translated << text + QLatin1Char('|') + label;
        };
        handOffs.recognizeImage = [this](const QImage& image, const QRectF&, bool extractOnly) {
            // Keeps the kind of request and the picture's width: extracting from a 64 wide image
            // is recorded as "extract 64". The region argument is ignored.
            recognised << (extractOnly ? QStringLiteral("extract ") : QStringLiteral("translate "))
                    + QString::number(image.width());
        };
        handOffs.sendImageToAI = [this](const QImage&) { ++imagesToAI; };
        controller->setHandOffs(handOffs);
    }

    // The controller works on the store by reference and its hand-offs capture this Rig, so it
    // goes first, then the store. The shared workbench seam is emptied last, or the next test
    // would start with this one's recorder.
    ~Rig()
    {
        controller.reset();
        store.reset();
        AppState::shared().seams().workbench.reset();
    }

    // Records oldest first; the list shows the newest first.
    QList<ClipboardItem> record(const QStringList& texts)
    {
        // Returned in the order of the argument, which is the reverse of the list: first() is the
        // oldest record and last() is the one at the top. Each result of recordText is
        // dereferenced unchecked, so pass only texts that the store accepts.
        QList<ClipboardItem> items;
        for (const QString& text : texts)
            items << *store->recordText(text, QStringLiteral("org.xfce.mousepad"), QStringLiteral("Mousepad"),
                                        ClipboardCategory::clipboardID);
        settle();
        return items;
    }

    // The visible items may lag behind the store and the query, so this waits until they are
    // current. record(), open(), press() and visibleTexts() do it themselves; after changing the
    // store or the interface state directly, call it before checking anything that depends on the
    // list.
    void settle() { controller->visibleItems().waitForCurrent(); }

    QStringList visibleTexts()
    {
        settle();
        QStringList texts;
        for (const ClipboardItem& item : controller->visibleItems().items())
            texts << item.text;
        return texts;
    }

    QString selectedText()
    {
        const std::optional<QString> id = controller->ui().selectedItemID();
        if (!id)
            return QStringLiteral("<none>");
        for (const ClipboardItem& item : store->items()) {
            if (item.id == *id)
                return item.text;
        }
        return QStringLiteral("<gone>");
    }

    void open()
    {
        controller->show();
        settle();
    }

    // Sends the press and release to the panel's window and not to a widget, so the panel decides
    // first whether a key is a shortcut or belongs to the focused field. Building the events by
    // hand also allows native modifiers to be set. It needs an opened panel, because the window
    // handle must exist.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, quint32 nativeModifiers = 0,
               const QString& text = {})
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, 0, 0, nativeModifiers, text);
        QCoreApplication::sendEvent(controller->panel()->windowHandle(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, 0, 0, nativeModifiers, text);
        QCoreApplication::sendEvent(controller->panel()->windowHandle(), &up);
        settle();
    }

    // An empty result means either an empty string or no string at all on the pasteboard.
    QString clipboardText() { return board->string().value_or(QString()); }
};

// Lists the entries in order with "-" for a separator, so one comparison checks titles, order and
// grouping together.
QStringList actionTitles(QMenu* menu)
{
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

} // namespace

// Each test builds its own Rig, drives the panel by keys, menus or interface state, and checks the
// store, the fakes or the view. Functions ending in _data supply the rows for the test of the same
// name.
class TestClipboardPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every test function and again for every data row, so no preference,
    // such as a pinned panel, and no installed fake carries over from the run before.
    void init()
    {
        PreferencesSandbox::reset();
        Platform::Services::clear();
        PreferencesSandbox::reset();
    }

    void returnPastesTheSelectionOrPassesOn()
    {
        Rig rig;
        rig.record({QStringLiteral("alpha"), QStringLiteral("beta")});
        rig.open();
        // The newest record is at the top and opening selects it, so one Down moves from "beta" to
        // "alpha".
        QCOMPARE(rig.selectedText(), QStringLiteral("beta"));
        rig.press(Qt::Key_Down);
        QCOMPARE(rig.selectedText(), QStringLiteral("alpha"));
        rig.press(Qt::Key_Return);
        QCOMPARE(rig.clipboardText(), QStringLiteral("alpha"));
        QVERIFY(!rig.controller->isVisible());

        // Without a listed record, Return is the search field's.
        rig.controller->ui().setSearchQuery(QStringLiteral("nothing like it"));
        rig.open();
        QVERIFY(rig.visibleTexts().isEmpty());
        // Placed after opening, so the tap sees just the two presses that follow.
        KeyTap tap(rig.controller->view()->searchField());
        rig.press(Qt::Key_Return);
        rig.press(Qt::Key_Down);
        // Return reaches the field, but Down does not: the panel keeps the arrow key even when
        // there is no row to move to.
        QCOMPARE(tap.keys, QList<int>{Qt::Key_Return});
        QVERIFY(rig.controller->isVisible());
    }

    void escapeHidesEvenWhenPinnedButClosesTheAddFormFirst()
    {
        Rig rig;
        rig.record({QStringLiteral("alpha")});
        // Pinning keeps the panel open through pastes and outside clicks, but Escape is an
        // explicit request to close and ignores it.
        rig.controller->ui().setPinned(true);
        rig.open();
        rig.controller->ui().setShowingAddCategory(true);
        QVERIFY(rig.controller->view()->isAddCategoryFormShown());
        // The first Escape closes the form alone and the second hides the panel. The pinned state
        // has to survive both.
        rig.press(Qt::Key_Escape);
        QVERIFY(!rig.controller->ui().showingAddCategory());
        QVERIFY(rig.controller->isVisible());
        rig.press(Qt::Key_Escape);
        QVERIFY(!rig.controller->isVisible());
        QVERIFY(rig.controller->ui().isPinned());
    }

    void backspaceDeletesOrEditsTheQuery()
    {
        Rig rig;
        rig.record({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
        rig.open();
        // The list shows gamma, beta, alpha with gamma selected. The search field is empty, so
        // Backspace has nothing to edit and deletes gamma.
        rig.press(Qt::Key_Backspace);
        QCOMPARE(rig.visibleTexts(), (QStringList{QStringLiteral("beta"), QStringLiteral("alpha")}));

        // With a search text, Backspace edits it and keeps the record.
        rig.controller->view()->searchField()->setText(QStringLiteral("alp"));
        QCOMPARE(rig.visibleTexts(), QStringList{QStringLiteral("alpha")});
        // setText() leaves the cursor at the end, so one Backspace turns "alp" into "al". Both
        // remaining records must still be in the store.
        rig.press(Qt::Key_Backspace);
        QCOMPARE(rig.controller->ui().searchQuery(), QStringLiteral("al"));
        QCOMPARE(rig.store->items().size(), 2);

        // Ctrl+Backspace deletes all the same.
        rig.press(Qt::Key_Backspace, Qt::ControlModifier);
        // The query "al" still lists alpha alone, so alpha is the record deleted and beta remains.
        QCOMPARE(rig.store->items().size(), 1);
        QCOMPARE(rig.store->items().first().text, QStringLiteral("beta"));

        // With no record and no search text, Backspace passes on.
        rig.controller->ui().setSearchQuery(QString());
        rig.settle();
        // With the query cleared, beta is listed again and Delete removes it, which leaves the
        // empty history that the last part needs.
        rig.press(Qt::Key_Delete);
        QVERIFY(rig.store->items().isEmpty());
        QVERIFY(rig.controller->isVisible());
        // A key that the panel passes on goes to the widget with focus. The tap below proves
        // something only if that widget is the search field.
        QCOMPARE(rig.controller->panel()->focusWidget(), rig.controller->view()->searchField());
        KeyTap tap(rig.controller->view()->searchField());
        rig.press(Qt::Key_Delete);
        QCOMPARE(tap.keys, QList<int>{Qt::Key_Delete});
    }

    void deletingWithAKeySelectsTheNextRecord_data()
    {
        QTest::addColumn<int>("count");
        // The index from the top of the row to delete, which is also how many times Down is
        // pressed, because opening selects row 0.
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("selected");
        // The list shows r5 r4 r3 r2 r1.
        QTest::newRow("third of five") << 5 << 2 << QStringLiteral("r2");
        // Index 4 is r1. Nothing follows it, so the selection falls back to r2, the new last row.
        // In the row above, index 2 is r3 and the record that moves up into its place is r2.
        QTest::newRow("the last") << 5 << 4 << QStringLiteral("r2");
        QTest::newRow("the only one") << 1 << 0 << QStringLiteral("<none>");
    }

    void deletingWithAKeySelectsTheNextRecord()
    {
        QFETCH(int, count);
        QFETCH(int, deleted);
        QFETCH(QString, selected);
        Rig rig;
        QStringList texts;
        for (int i = 1; i <= count; ++i)
            texts << QStringLiteral("r%1").arg(i);
        rig.record(texts);
        rig.open();
        for (int i = 0; i < deleted; ++i)
            rig.press(Qt::Key_Down);
        rig.press(Qt::Key_Delete);
        QCOMPARE(rig.visibleTexts().size(), count - 1);
        QCOMPARE(rig.selectedText(), selected);
    }

    void ctrlShortcutsNeedExactlyCtrl()
    {
        Rig rig;
        rig.record({QStringLiteral("alpha"), QStringLiteral("beta")});
        rig.controller->ui().setSelectedCategoryID(ClipboardCategory::clipboardID);
        // Pinned so that copying does not hide the panel, which must stay open for the presses
        // that follow.
        rig.controller->ui().setPinned(true);
        rig.open();
        KeyTap tap(rig.controller->view()->searchField());

        // Two groups: Ctrl+3 is not theirs; Ctrl+1 is always "all".
        rig.press(Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(rig.controller->ui().selectedCategoryID(), ClipboardCategory::clipboardID);
        rig.press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(rig.controller->ui().selectedCategoryID(), ClipboardCategory::allID);
        // A shortcut the panel handles stops there; one it does not recognise goes on to the
        // search field. That is why Ctrl+3 shows up in the tap and Ctrl+1 does not.
        QCOMPARE(tap.keys, QList<int>{Qt::Key_3});

        // Ctrl+Shift+C and Ctrl+C with Caps Lock are not Ctrl+C.
        rig.board->writeStringFromOtherProgram(QStringLiteral("before"));
        rig.press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        // Qt's own modifier flags have no Caps Lock, so its state can be given only through the
        // native modifiers.
        rig.press(Qt::Key_C, Qt::ControlModifier, 0x2);
        QCOMPARE(rig.clipboardText(), QStringLiteral("before"));
        // The 3 from before and the two rejected C presses. The accepted Ctrl+C below is not
        // passed on.
        QCOMPARE(tap.keys.size(), 3);
        rig.press(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(rig.clipboardText(), QStringLiteral("beta"));
        QVERIFY(rig.controller->isVisible()); // pinned

        rig.press(Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(rig.translated, QStringList{QStringLiteral("beta|Clipboard")});
    }

    // Coordinates run upwards and the origin is the panel's bottom left corner. The wanted origin
    // is worked out from the pointer, then held at least 12 inside each edge of the visible frame.
    void placementKeepsInsideTheVisibleFrame_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QPointF>("origin");
        const QRectF frame(0, 0, 1280, 775);
        // 0.35 × 404 = 141.4 from the left, 0.72 × 612 = 440.64 below the pointer.
        QTest::newRow("middle") << QPointF(640, 400) << QPointF(498.6, 12);
        QTest::newRow("low") << QPointF(640, 500) << QPointF(498.6, 59.36);
        // 5 − 141.4 is negative, so x is held at the left margin of 12. On the right, 1279 − 141.4
        // = 1137.6 exceeds the largest allowed x, 1280 − 404 − 12 = 864.
        QTest::newRow("left edge") << QPointF(5, 500) << QPointF(12, 59.36);
        QTest::newRow("right edge") << QPointF(1279, 500) << QPointF(1280 - 404 - 12, 59.36);
        QTest::newRow("top edge") << QPointF(640, 774) << QPointF(498.6, 775 - 612 - 12);
        QTest::newRow("bottom edge") << QPointF(640, 1) << QPointF(498.6, 12);
    }

    void placementKeepsInsideTheVisibleFrame()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QPointF, origin);
        const QPointF placed = ClipboardHistoryController::panelOrigin(pointer, QRectF(0, 0, 1280, 775));
        // The offsets are fractions of the panel's size, so the results carry rounding error and
        // are compared within 0.01. On failure the message shows where the panel was placed.
        QVERIFY2(qAbs(placed.x() - origin.x()) < 0.01 && qAbs(placed.y() - origin.y()) < 0.01,
                 qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
    }

    // The 404 by 612 panel does not fit into 300 by 400, so the limits contradict each other: x
    // should be at least 600 + 12 = 612 and at most 900 − 404 − 12 = 484. The lower limit wins on
    // both axes, which gives 612 and 100 + 12 = 112.
    void aSmallScreenKeepsTheLeftAndBottomEdgesInside()
    {
        const QPointF placed = ClipboardHistoryController::panelOrigin(QPointF(900, 300), QRectF(600, 100, 300, 400));
        QCOMPARE(placed, QPointF(612, 112));
    }

    void showPlacesThePanelOnThePointersScreen()
    {
        Rig rig;
        // The fake screen takes the size of the real primary screen, because the panel's final
        // geometry is in Qt's coordinates, which run downwards from that screen's top.
        const QRectF primary = ScreenGeometry::primaryGeometry();
        rig.screens->list = {{QStringLiteral("main"), QRectF(0, 0, primary.width(), primary.height()),
                              QRectF(0, 0, primary.width(), primary.height()), 1}};
        // Near the bottom right corner, so that both axes are limited and a mistake in flipping y
        // would put the panel at the wrong end of the screen.
        rig.screens->pointer = QPointF(primary.width() - 2, 2);
        rig.open();
        const QRectF expected(ClipboardHistoryController::panelOrigin(rig.screens->pointer, rig.screens->list.first().visibleFrame),
                              QSizeF(404, 612));
        QCOMPARE(QRectF(rig.controller->panel()->geometry()), ScreenGeometry::fromYUp(expected, primary).toRect());
    }

    // In the first row every condition for typing holds, and each other row breaks one of them.
    // The record reaches the clipboard in all of them; only the key press is withheld.
    void pasteTypesCtrlVOnlyIntoTheTargetInFront_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("typed");
        QTest::newRow("target in front") << QStringLiteral("ok") << true;
        QTest::newRow("no target") << QStringLiteral("no target") << false;
        QTest::newRow("our own application") << QStringLiteral("family") << false;
        QTest::newRow("not trusted") << QStringLiteral("untrusted") << false;
        QTest::newRow("another application took the front") << QStringLiteral("overtaken") << false;
        QTest::newRow("activation refused") << QStringLiteral("refused") << false;
        QTest::newRow("keyboard elsewhere") << QStringLiteral("unfocused") << false;
    }

    void pasteTypesCtrlVOnlyIntoTheTargetInFront()
    {
        QFETCH(QString, situation);
        QFETCH(bool, typed);
        Rig rig;
        rig.record({QStringLiteral("alpha")});
        if (situation == QLatin1String("no target"))
            rig.workspace->setFrontmost(std::nullopt);
        if (situation == QLatin1String("family"))
            rig.workspace->setFrontmost(ourselves);
        // Opening is when the target is remembered, so the rows about having no usable target
        // change the front application before this line and the others after it.
        rig.open();
        // The panel took the front; the target is behind.
        rig.workspace->setFrontmost(terminal);
        // The terminal now has the front and the keyboard. Typing into the editor can therefore
        // succeed only if the controller really activates it again.
        rig.keys->focused = terminal;
        if (situation == QLatin1String("untrusted"))
            rig.access->accessibilityTrusted = false;
        if (situation == QLatin1String("refused"))
            rig.workspace->onActivate = [](const RunningApplication&) { return false; };
        if (situation == QLatin1String("unfocused")) {
            // Activation claims success but leaves the keyboard with the terminal. The controller
            // has to check where the keys would go and not rely on the answer alone.
            rig.workspace->onActivate = [](const RunningApplication&) { return true; };
        }

        rig.press(Qt::Key_Return);
        QCOMPARE(rig.clipboardText(), QStringLiteral("alpha"));
        QVERIFY(!rig.controller->isVisible());
        // Here activation worked, but the terminal takes over during the delay. The check has to
        // be made when the delay ends, not when the paste starts.
        if (situation == QLatin1String("overtaken")) {
            rig.workspace->setFrontmost(terminal);
            rig.keys->focused = terminal;
        }
        // The press is due after exactly 80 on the manual clock: nothing at 79, then one more step
        // makes it happen or shows that it was withheld.
        rig.clock->advance(79);
        QVERIFY(rig.keys->presses.isEmpty());
        rig.clock->advance(1);
        if (typed) {
            QCOMPARE(rig.keys->presses.size(), 1);
            const Platform::FakeSyntheticKeys::Press press = rig.keys->presses.first();
            QCOMPARE(press.keyCode, 9u);
            QCOMPARE(press.modifierFlags, 0x100u);
            // Addressed to the application remembered at opening and not to the terminal, which
            // was in front when Return was pressed.
            QCOMPARE(press.processIdentifier, editor.processIdentifier);
            QVERIFY(!press.marked);
        } else {
            QVERIFY(rig.keys->presses.isEmpty());
        }
    }

    // The first opening remembers the editor. Opening again with this application in front must
    // not replace it, or a paste after working in one of our windows would have nowhere to go.
    void openingFromOurOwnWindowKeepsTheTarget()
    {
        Rig rig;
        rig.record({QStringLiteral("alpha")});
        rig.open();
        rig.controller->hide();
        rig.workspace->setFrontmost(ourselves);
        rig.open();
        QCOMPARE(rig.controller->previousApp()->processIdentifier, editor.processIdentifier);
    }

    void clicksElsewhereHideOnlyAnUnpinnedPanel()
    {
        Rig rig;
        rig.record({QStringLiteral("alpha")});
        rig.open();
        rig.monitor->sendMouse(Platform::InputEvent::Kind::leftMouseDown);
        // Retried, because a click reported by the monitor need not take effect before sendMouse()
        // returns.
        QTRY_VERIFY(!rig.controller->isVisible());

        rig.controller->ui().setPinned(true);
        rig.open();
        rig.monitor->sendMouse(Platform::InputEvent::Kind::rightMouseDown);
        // Gives a delayed hide time to happen; checking at once could pass simply because it had
        // not run yet.
        QTest::qWait(20);
        QVERIFY(rig.controller->isVisible());

        // A click in another window of ours counts too; one in a menu does not.
        rig.controller->ui().setPinned(false);
        QWidget other;
        other.resize(100, 100);
        other.show();
        QMenu menu;
        menu.addAction(QStringLiteral("item"));
        menu.popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // Pressed while the unpinned panel is open and the menu is exposed, so the menu exception
        // is the one thing that keeps the panel visible.
        QTest::mousePress(menu.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(rig.controller->isVisible());
        menu.close();
        QTest::mousePress(other.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        // Checked without waiting: a click in one of our own windows has to hide the panel before
        // mousePress() returns.
        QVERIFY(!rig.controller->isVisible());
    }

    void groupsBeyondTheNinthHaveNoKeycap()
    {
        Rig rig;
        for (int i = 1; i <= 9; ++i)
            rig.store->addCategory(QStringLiteral("Group %1").arg(i));
        rig.open();
        const QStringList caps = rig.controller->view()->chipKeycaps();
        // Two built-in groups and the nine added here make eleven chips. Index 8 is the ninth chip
        // and has the last digit; indexes 9 and 10 have empty keycaps, and "Group 9" is at index
        // 10.
        QCOMPARE(caps.size(), 11);
        QCOMPARE(caps.at(8), QStringLiteral("9"));
        QCOMPARE(caps.at(9), QString());
        QCOMPARE(caps.at(10), QString());
        QCOMPARE(rig.controller->view()->chipNames().at(10), QStringLiteral("Group 9"));
    }

    void recordMenuOffersGroupsOnlyWhenThereAreSome()
    {
        Rig rig;
        const QList<ClipboardItem> items = rig.record({QStringLiteral("alpha")});
        rig.open();
        // recordMenu() builds a new menu for every call and the caller owns it. It reflects the
        // groups at that moment, so it is built again after a group is added.
        std::unique_ptr<QMenu> menu(rig.controller->view()->recordMenu(items.first()));
        QCOMPARE(actionTitles(menu.get()),
                 (QStringList{QStringLiteral("Paste into current app"), QStringLiteral("Copy to clipboard only"),
                              QStringLiteral("-"), QStringLiteral("Translate this content"),
                              QStringLiteral("Send to AI assistant"), QStringLiteral("-"), QStringLiteral("Pinned record"),
                              QStringLiteral("-"), QStringLiteral("Delete")}));
        rig.store->addCategory(QStringLiteral("Links"));
        menu.reset(rig.controller->view()->recordMenu(items.first()));
        QVERIFY(actionTitles(menu.get()).contains(QStringLiteral("Move to group")));
    }

    void deletingFromTheMenuLeavesNothingSelected()
    {
        Rig rig;
        const QList<ClipboardItem> items = rig.record({QStringLiteral("alpha"), QStringLiteral("beta")});
        rig.open();
        QCOMPARE(rig.controller->view()->footerText(), QStringLiteral("1 items selected, 2 items in total"));
        // last() is beta, the selected record, and Delete is the menu's last entry. Deleting with
        // a key selects a neighbour, but deleting from the menu leaves the selection empty, so the
        // footer goes from 1 of 2 to 0 of 1.
        std::unique_ptr<QMenu> menu(rig.controller->view()->recordMenu(items.last()));
        menu->actions().last()->trigger();
        rig.settle();
        QCOMPARE(rig.controller->view()->footerText(), QStringLiteral("0 items selected, 1 items in total"));
    }

    void clearingUnpinnedSelectsTheFirstRecordLeft()
    {
        Rig rig;
        const QList<ClipboardItem> items =
            rig.record({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
        // Pins alpha, the oldest record, so that clearing removes beta and gamma.
        rig.store->togglePin(items.at(0).id);
        rig.settle();
        rig.open();
        rig.controller->view()->clearUnpinnedHistory();
        // Read before the list is settled again, so the selection has to be right as soon as
        // clearUnpinnedHistory() returns.
        QCOMPARE(rig.selectedText(), QStringLiteral("alpha"));
        QCOMPARE(rig.visibleTexts(), QStringList{QStringLiteral("alpha")});
    }

    void addGroupForm()
    {
        Rig rig;
        rig.open();
        ClipboardHistoryView* view = rig.controller->view();
        rig.controller->ui().setShowingAddCategory(true);
        view->newCategoryField()->setText(QStringLiteral("   "));
        QVERIFY(!view->addCategoryConfirmButton()->isEnabled());
        // Committing directly goes around the disabled button. A name of spaces still has to be
        // refused, with the form left open and just the two built-in groups in the store.
        view->commitNewCategory();
        QVERIFY(rig.controller->ui().showingAddCategory());
        QCOMPARE(rig.store->categories().size(), 2);

        view->newCategoryField()->setText(QStringLiteral(" Links "));
        QVERIFY(view->addCategoryConfirmButton()->isEnabled());
        // Sent to the field itself, unlike Rig::press(), so this checks that Return inside the
        // form commits it.
        QTest::keyClick(view->newCategoryField(), Qt::Key_Return);
        QVERIFY(!rig.controller->ui().showingAddCategory());
        const QString links = rig.store->categories().last().id;
        QCOMPARE(rig.controller->ui().selectedCategoryID(), links);

        // An existing name selects that group.
        rig.controller->ui().setSelectedCategoryID(ClipboardCategory::allID);
        rig.controller->ui().setShowingAddCategory(true);
        QCOMPARE(view->newCategoryField()->text(), QStringLiteral(" Links ")); // not cleared by the form
        view->newCategoryField()->setText(QStringLiteral("Links"));
        // The group was entered as " Links " and is found again as "Links", so surrounding spaces
        // do not count as part of the name. The number of groups stays at three.
        view->commitNewCategory();
        QCOMPARE(rig.controller->ui().selectedCategoryID(), links);
        QCOMPARE(rig.store->categories().size(), 3);
    }

    void emptyStatesAndFilterIcon()
    {
        Rig rig;
        rig.open();
        ClipboardHistoryView* view = rig.controller->view();
        QVERIFY(view->showsEmptyState());
        QCOMPARE(view->emptyTitle(), QStringLiteral("No clipboard record yet"));
        QCOMPARE(view->filterSymbol(), QStringLiteral("line.3.horizontal.decrease.circle"));

        // Spaces only match every record; with none there is still no match.
        view->searchField()->setText(QStringLiteral("   "));
        rig.settle();
        QCOMPARE(view->emptyTitle(), QStringLiteral("No match found"));
        QCOMPARE(view->emptyLine(),
                 QStringLiteral("Try changing the keywords, or switching the grouping and type filtering above."));
        rig.record({QStringLiteral("alpha")});
        QVERIFY(!view->showsEmptyState());

        // The query of three spaces is still set here, and alpha is listed all the same.
        std::unique_ptr<QMenu> filters(view->filterMenu());
        QCOMPARE(actionTitles(filters.get()),
                 (QStringList{QStringLiteral("All types"), QStringLiteral("Text only"), QStringLiteral("Links only"),
                              QStringLiteral("Images only"), QStringLiteral("-"), QStringLiteral("Clear unpinned history")}));
        // The tick is kept in a property of the action, so the test reads that and not
        // isChecked().
        QVERIFY(filters->actions().at(0)->property("checkmarked").toBool());
        filters->actions().at(3)->trigger();
        QCOMPARE(view->filterSymbol(), QStringLiteral("line.3.horizontal.decrease.circle.fill"));
        // The menu shows the filter as it was when the menu was built, so a new one is needed to
        // see the tick move to "Images only".
        filters.reset(view->filterMenu());
        QVERIFY(filters->actions().at(3)->property("checkmarked").toBool());
    }

    void longTextsAreCutToTwoLines()
    {
        const QFont font = QApplication::font();
        const QString huge = QStringLiteral("剪贴板👩‍👩‍👧 ").repeated(40000);
        const QStringList lines = ClipboardRowLayout::visibleLines(huge, font, 300);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        // No cluster is torn: the family emoji stays whole wherever the cut falls.
        for (const QString& line : lines)
            QVERIFY(!line.contains(QStringLiteral("👩\u200D👩")) || line.count(QStringLiteral("👩‍👩‍👧")) == line.count(QStringLiteral("👩\u200D👩")));
        // A text that fits comes back as a single line without an ellipsis.
        QCOMPARE(ClipboardRowLayout::visibleLines(QStringLiteral("short"), font, 300), QStringList{QStringLiteral("short")});
    }

    void handOffs()
    {
        Rig rig;
        const QList<ClipboardItem> texts = rig.record({QStringLiteral("hello world")});
        const ClipboardItem picture = *rig.store->recordImage(pngBytes(QSize(64, 40), Qt::darkCyan), std::nullopt,
                                                              std::nullopt, ClipboardCategory::clipboardID);
        const ClipboardItem gone = *rig.store->recordImage(pngBytes(QSize(50, 50), Qt::darkRed), std::nullopt,
                                                           std::nullopt, ClipboardCategory::clipboardID);
        // The record stays in the store while its file is gone. This happens before the panel
        // opens, so no preview of it can have been loaded earlier.
        QVERIFY(QFile::remove(*rig.store->imagePath(gone)));
        rig.settle();
        rig.controller->ui().setPinned(true);
        rig.open();
        ClipboardHistoryView* view = rig.controller->view();
        // Builds a fresh record menu, triggers the entry with the given title and reports whether
        // it exists, so a renamed or absent entry fails the test instead of being skipped.
        auto run = [&](const ClipboardItem& item, const QString& title) {
            std::unique_ptr<QMenu> menu(view->recordMenu(item));
            for (QAction* action : menu->actions()) {
                if (action->text() == title) {
                    action->trigger();
                    return true;
                }
            }
            return false;
        };

        QVERIFY(run(texts.first(), QStringLiteral("Translate this content")));
        QVERIFY(run(picture, QStringLiteral("Translate picture text")));
        QVERIFY(run(picture, QStringLiteral("Extract image text (OCR)")));
        QVERIFY(run(gone, QStringLiteral("Translate picture text")));
        QVERIFY(run(gone, QStringLiteral("Extract image text (OCR)")));
        // With its file gone, translating the picture hands over its label as text instead.
        // Extracting has no such substitute and hands over nothing, so both recognition entries
        // below come from the 64 wide picture.
        QCOMPARE(rig.translated, (QStringList{QStringLiteral("hello world|Clipboard"), gone.text + QStringLiteral("|Clipboard")}));
        QCOMPARE(rig.recognised, (QStringList{QStringLiteral("translate 64"), QStringLiteral("extract 64")}));
        QCOMPARE(gone.text, QStringLiteral("Image 50×50"));

        QVERIFY(run(picture, QStringLiteral("Send to AI assistant")));
        QCOMPARE(rig.imagesToAI, 1);
        QVERIFY(run(texts.first(), QStringLiteral("Send to AI assistant")));
        QCOMPARE(AIAssistantModel::shared().subject(), QStringLiteral("hello world"));
        // A single pane was opened, by the text. The picture goes through its own hand-off, which
        // just counts here.
        QCOMPARE(rig.workbench->panes, QList<AppState::MainPane>{AppState::MainPane::ai});
        QVERIFY(rig.controller->isVisible()); // pinned

        // An unreadable picture shows its label in place of the preview.
        QTRY_VERIFY(!view->rowDelegate()->showsPreview(gone));
        QVERIFY(view->rowDelegate()->showsPreview(picture));
    }

    // With no desktop preference and nothing forced, rows follow the application's appearance:
    // every row's text stands out from the panel, in a light and in a dark application palette.
    void rowsReadableWithoutADesktopPreference()
    {
        const QPalette before = QApplication::palette();
        // A failed check returns from the test at once. The guard restores the palette even then,
        // so later tests do not inherit a dark application.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        for (const auto appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
            // Set before the Rig exists, so the panel is created under the palette that it is
            // expected to follow.
            QApplication::setPalette(VeltoTheme::palette(appearance));
            Rig rig;
            rig.record({QStringLiteral("WWWW MMMM first row"), QStringLiteral("WWWW MMMM second row"),
                        QStringLiteral("WWWW MMMM third row")});
            rig.open();
            VeltoFocusablePanel* panel = rig.controller->panel();
            QVERIFY(!VeltoTheme::forcedAppearance(panel));
            ClipboardHistoryView* view = rig.controller->view();
            QCOMPARE(VeltoTheme::appearanceOf(view->list()->viewport()), appearance);
            const QImage shot = panel->grab().toImage();
            const QString selected = rig.controller->ui().selectedItemID().value_or(QString());
            int checked = 0;
            for (int row = 0; row < view->list()->model()->rowCount(); ++row) {
                // The selected row is left out, since its highlight is not the plain background
                // measured here.
                if (rig.controller->visibleItems().items().at(row).id == selected)
                    continue;
                const QRect rect = view->list()->visualRect(view->list()->model()->index(row, 0));
                // The row's rectangle is relative to the list's viewport, but the picture is of
                // the whole panel, so it is moved into the panel's coordinates.
                const QRect inPanel(view->list()->viewport()->mapTo(panel, rect.topLeft()), rect.size());
                // The row's own background is at its left edge; its ink is what differs most.
                const double ratio = shot.devicePixelRatio();
                const auto lightness = [&](QPoint point) {
                    // The grabbed picture is in device pixels. At a ratio of 2, the point 10,20 is
                    // read at 20,40.
                    return shot.pixelColor((QPointF(point) * ratio).toPoint()).lightnessF();
                };
                const double background = lightness(inPanel.topLeft() + QPoint(2, inPanel.height() / 2));
                double ink = background;
                for (int y = inPanel.top(); y < inPanel.bottom(); ++y) {
                    // The scan leaves out 40 at the left and 20 at the right, which keeps whatever
                    // is drawn at the row's ends from being taken for its text.
                    for (int x = inPanel.left() + 40; x < inPanel.right() - 20; ++x) {
                        const double l = lightness(QPoint(x, y));
                        if (std::abs(l - background) > std::abs(ink - background))
                            ink = l;
                    }
                }
                // Lightness runs from 0 to 1, so text and background must be at least 0.4 apart.
                QVERIFY2(std::abs(ink - background) > 0.4,
                         qPrintable(QStringLiteral("row %1: ink %2 on %3").arg(row).arg(ink).arg(background)));
                // Contrast alone would also accept a row in the wrong appearance, so the direction
                // is checked too: dark text on light, and light text on dark.
                QCOMPARE(ink < background, appearance == VeltoTheme::Appearance::Light);
                ++checked;
            }
            // Three rows less the selected one. Without this, a list with no rows would pass
            // without a single measurement.
            QCOMPARE(checked, 2);
            QVERIFY(shot.save(TestFiles::artifactPath(
                QStringLiteral("clipboard-unforced-%1.png")
                    .arg(appearance == VeltoTheme::Appearance::Light ? QStringLiteral("light") : QStringLiteral("dark")))));
        }
    }

    // Saves pictures of the panel in four states for each appearance. The one thing checked is
    // that each file is written; how the panel looks is left to whoever opens them.
    void renders()
    {
        for (const auto appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
            Rig rig;
            const QString suffix = appearance == VeltoTheme::Appearance::Light ? QStringLiteral("light") : QStringLiteral("dark");
            rig.store->addCategory(QStringLiteral("Work"));
            rig.store->addCategory(QStringLiteral("Links"));
            rig.record({QStringLiteral("Meeting notes: the release moves to Thursday; QA signs off Wednesday evening "
                                       "and the changelog goes out with the build."),
                        QStringLiteral("https://example.org/docs/getting-started")});
            rig.store->recordImage(pngBytes(QSize(640, 360), QColor(40, 120, 200)), std::nullopt, std::nullopt,
                                   ClipboardCategory::clipboardID);
            const QList<ClipboardItem> more = rig.record({QStringLiteral("短い日本語のテキスト"), QStringLiteral("Pinned snippet")});
            // Pins "Pinned snippet", so the pictures show a pinned row next to a long text, a
            // link, an image and Japanese text.
            rig.store->togglePin(more.last().id);
            rig.settle();
            rig.open();
            VeltoFocusablePanel* panel = rig.controller->panel();
            // Forced on the panel itself, so the result does not depend on the application's
            // palette.
            VeltoTheme::setForcedAppearance(panel, appearance);
            ClipboardHistoryView* view = rig.controller->view();
            auto shoot = [&](const QString& name) {
                rig.settle();
                // The first paint asks for the previews, decoded on a worker.
                panel->grab();
                // Finished previews still have to be delivered through the event loop, hence
                // processEvents() before the second grab, which is the one saved.
                view->rowDelegate()->waitForPreviews();
                QCoreApplication::processEvents();
                const QImage image = panel->grab().toImage();
                // In a lambda, a failed QVERIFY returns from the lambda alone: the test is marked
                // as failed, but the remaining pictures are still attempted.
                QVERIFY(image.save(TestFiles::artifactPath(QStringLiteral("clipboard-%1-%2.png").arg(name, suffix))));
            };
            shoot(QStringLiteral("records"));
            view->searchField()->setText(QStringLiteral("zebra"));
            shoot(QStringLiteral("no-match"));
            // Each state is undone before the next one is shown, so a picture contains one
            // variation at a time.
            view->searchField()->setText(QString());
            rig.controller->ui().setShowingShortcuts(true);
            shoot(QStringLiteral("shortcuts"));
            rig.controller->ui().setShowingShortcuts(false);
            rig.controller->ui().setShowingAddCategory(true);
            view->newCategoryField()->setText(QStringLiteral("Frequently used"));
            shoot(QStringLiteral("add-group"));
        }
    }
};

// Supplies main() with a QApplication. The include after it is needed because a class with
// Q_OBJECT defined in a .cpp file has its generated code compiled as part of that file.
QTEST_MAIN(TestClipboardPanel)
#include "tst_ClipboardPanel.moc"
