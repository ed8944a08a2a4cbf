/*
 * Checks how a text selection is read through the clipboard, offered in a toolbar and written
 * back, and where the windows for it appear. The clipboard test runs a series of reads over one
 * private board and one shared change count, so their order matters: each starts from what the one
 * before left. The window tests drive shared controllers, find the windows by title and hide what
 * they showed. Results go to assertions or, where a read or window lookup goes wrong, to the
 * shared regression log. Hooks can swap the board, the waits or the shown panel.
 */
#include "App/Regression/RuntimeTests+Selection.h"

#include "App/QuickActionStatus.h"
#include "App/Regression/CoreDescriptions.h"
#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionCleanup.h"
#include "App/Regression/RegressionLog.h"
#include "App/Regression/SelectionDescriptions.h"
#include "Capture/Selection/ClipboardSelectionCandidate.h"
#include "Capture/Selection/NativeTextMenu.h"
#include "Capture/Selection/SelectionSnapshot.h"
#include "Capture/Selection/WriteBackPlan.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/InputMonitor.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "UI/Selection/SelectionToolbarModel.h"
#include "UI/Web/ContextResultController.h"
#include "UI/Workbench/MainWindowController.h"
#include "Util/Text/Uuid.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <limits>

using Board = OfficeClipboardBridge::Board;
using OwnedChangeCount = OfficeClipboardBridge::OwnedChangeCount;
using Platform::AccessibleTextRange;

namespace RuntimeTests {

// One instance for the whole process, so a hook that is set stays in force for later tests until
// it is changed.
SelectionFamilyHooks& SelectionFamilyHooks::shared() {
    static SelectionFamilyHooks hooks;
    return hooks;
}

namespace {

// ---- Windows and frames ----

// The first top-level window with that title (hidden ones included).
QWidget* windowTitled(const QString& title) {
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

bool visibleWindowTitled(const QString& title) {
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    // Visibility is tested together with the title on each window, so a hidden window of the same
    // title cannot mask a visible one, as it could with `windowTitled`.
    return std::any_of(windows.cbegin(), windows.cend(),
                       [&](QWidget* window) { return window->isVisible() && window->windowTitle() == title; });
}

// A panel that shows without taking the focus and never accepts it.
bool isNonActivating(const QWidget* window) {
    // Both are needed: the attribute covers only the moment of showing, while the flag also keeps
    // a later click from giving the window the focus.
    return window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
           window->testAttribute(Qt::WA_ShowWithoutActivating);
}

// The workbench is on screen: its window exists, is visible and is not minimised.
bool workbenchShowing() {
    const QMainWindow* window = MainWindowController::shared().window();
    return window && window->isVisible() && !window->isMinimized();
}

double maxX(const QRectF& rect) {
    return rect.x() + rect.width();
}

// In the y-up coordinates of these frames this is the upper edge, although QRectF calls the same
// value `bottom()`.
double maxY(const QRectF& rect) {
    return rect.y() + rect.height();
}

// `inner` lies inside `outer`, edges included.
bool liesInside(const QRectF& inner, const QRectF& outer) {
    // The comparison is exact, with no tolerance for rounding.
    return inner.x() >= outer.x() && inner.y() >= outer.y() && maxX(inner) <= maxX(outer) && maxY(inner) <= maxY(outer);
}

QList<Platform::Screens::Screen> onlyScreen(const QRectF& visibleFrame) {
    // The full frame equals the visible one, so the result depends on the given rectangle alone.
    return {Platform::Screens::Screen{QString(), visibleFrame, visibleFrame, 1}};
}

// The toolbar's frame for an anchor point on a screen whose visible frame is given: 424 points
// wide for a selection that cannot be written back, 562 for one that can.
QRectF toolbarFrame(const QPointF& anchor, double width, const QRectF& visibleFrame, bool preferAbove) {
    // The width itself is not passed on; it only chooses `editable`, by exact comparison. 562
    // gives an editable selection, while 424, or any other value, gives one that is not.
    SelectionToolbarController::PlacementInput input;
    input.point = anchor;
    input.clipboardCandidate = preferAbove;
    input.editable = width == SelectionToolbarController::editableWidth;
    input.screens = onlyScreen(visibleFrame);
    return SelectionToolbarController::placement(input);
}

// The card's frame for an anchor point: the card's default size beside the anchor.
QRectF cardFrame(const QPointF& anchor, const QRectF& visibleFrame) {
    return SelectionCardPanel::frameNearPointer(anchor, onlyScreen(visibleFrame), false, false);
}

// ---- The clipboard reader's fixtures ----

// The test's own board: in memory, never the user's clipboard, dropped when the test ends and by
// the clean-up registry when the run ends first.
class PrivateBoard {
public:
    // The callback captures the shared holder and not `this`, so it stays valid however the run
    // ends. Destructor and callback empty the same slot, after which `board()` returns null.
    explicit PrivateBoard(std::shared_ptr<Platform::Pasteboard> board)
        : m_holder(std::make_shared<std::shared_ptr<Platform::Pasteboard>>(std::move(board)))
        , m_cleanup(RegressionCleanup::shared().addCallback(QStringLiteral("private board ") + Uuid::create(),
                                                            [holder = m_holder] { holder->reset(); })) {}
    ~PrivateBoard() {
        // This drops only the holder's reference: copies handed out by `board()` keep the board
        // alive until they go too.
        m_holder->reset();
        RegressionCleanup::shared().forget(m_cleanup);
    }
    Q_DISABLE_COPY_MOVE(PrivateBoard)

    Board board() const { return *m_holder; }

private:
    // Declared before `m_cleanup` because the callback made in that member's initialiser captures
    // it.
    std::shared_ptr<std::shared_ptr<Platform::Pasteboard>> m_holder;
    RegressionCleanup::Handle m_cleanup;
};

// With the cancellable-waits hook, the reader's waits follow the token of the read in progress;
// the process's own waits come back at the end.
class ReaderWaits {
public:
    explicit ReaderWaits(bool cancellable)
        : m_cancellable(cancellable) {
        if (m_cancellable) {
            // The sleeper is shared by the whole process. It holds its own reference to the token
            // slot, so it does not depend on this object's address.
            ClipboardSelectionCandidate::setSleeper(
                [current = m_current](std::chrono::nanoseconds duration, CancelToken) {
                    // The token passed in is ignored. The slot is read when a wait begins, so one
                    // installed sleeper serves successive reads once `follow` has stored their
                    // token.
                    return sleepFor(duration, *current);
                });
        }
    }
    ~ReaderWaits() {
        if (m_cancellable)
            ClipboardSelectionCandidate::setSleeper(sleepFor);
    }
    Q_DISABLE_COPY_MOVE(ReaderWaits)

    void follow(const RequestContext& context) { *m_current = context.token; }

private:
    bool m_cancellable;
    std::shared_ptr<CancelToken> m_current = std::make_shared<CancelToken>();
};

// Three outcomes: a text means the read returned, even if the text is empty; `cancelled` means it
// was cancelled; neither means it failed in another way.
struct ReadOutcome {
    std::optional<QString> text;
    bool cancelled = false; // it threw the standard cancellation error
};

// One read, its error caught.
QCoro::Task<ReadOutcome> attemptRead(Board board, OwnedChangeCount owned, std::function<void()> validate,
                                     std::function<void()> copy, RequestContext context) {
    // The parameters are taken by value so that they live in the coroutine's frame; references to
    // the caller's temporaries could dangle once the read suspends.
    ReadOutcome outcome;
    try {
        QCoro::Task<QString> reading =
            ClipboardSelectionCandidate::readSelection(std::move(board), std::move(owned), std::move(validate),
                                                       std::move(copy), std::move(context));
        outcome.text = co_await reading;
    } catch (const CancellationError&) {
        // This handler has to precede the catch-all, which would otherwise swallow the
        // cancellation and leave the flag false.
        outcome.cancelled = true;
    } catch (...) {
        // Any other failure is what these reads expect; its kind is not examined.
    }
    co_return outcome;
}

// A read that must fail: one that returns records `message`.
QCoro::Task<> expectFailure(Board board, OwnedChangeCount owned, std::function<void()> validate,
                            std::function<void()> copy, RequestContext context, QString message) {
    // A cancelled read passes here too, since only a returned text is recorded. A test that cares
    // about the kind of failure calls `attemptRead` directly.
    QCoro::Task<ReadOutcome> reading =
        attemptRead(std::move(board), std::move(owned), std::move(validate), std::move(copy), std::move(context));
    const ReadOutcome outcome = co_await reading;
    if (outcome.text)
        RegressionLog::shared().record(message);
}

void writeText(const Board& board, const QString& text) {
    board->clearContents();
    board->setString(text);
}

} // namespace

// The first read must succeed and the six after it must fail, each for a different reason. A
// failed expectation in those six is recorded and the series goes on.
QCoro::Task<> testClipboardSelectionRequiresFreshText() {
    using Action = NativeTextMenu::Action;
    XCTAssertFalse(ClipboardSelectionCandidate::supports(QStringLiteral("com.electron.lark")));
    // With no action name the key alone is enough for select-all, and a capital C still counts as
    // copy.
    XCTAssertTrue(NativeTextMenu::matches(Action::copy, QStringLiteral("qt_itemFired:"), QStringLiteral("C"), 0));
    XCTAssertTrue(NativeTextMenu::matches(Action::selectAll, std::nullopt, QStringLiteral("a"), 0));
    XCTAssertFalse(NativeTextMenu::matches(Action::copy, QStringLiteral("paste:"), QStringLiteral("v"), 0));

    const SelectionFamilyHooks& hooks = SelectionFamilyHooks::shared();
    const PrivateBoard privateBoard(hooks.makeBoard ? hooks.makeBoard()
                                                    : std::make_shared<Platform::FakePasteboard>());
    const Board board = privateBoard.board();
    // Set before the owned count is taken, so that count starts out equal to the board's.
    board->setString(QStringLiteral("Old clipboard must not become a translation source"));
    // Every read takes this one count and leaves it where the reader put it.
    const OwnedChangeCount owned = std::make_shared<qint64>(board->changeCount());
    // Shared pointers, because the callbacks below are stored and copied as `std::function`, yet
    // all copies must change the value the test sees.
    const auto copies = std::make_shared<int>(0);
    const auto late = std::make_shared<bool>(false);
    // Being a local object, it restores the normal sleeper even when the first read throws out of
    // the test.
    ReaderWaits waits(hooks.cancellableWaits);

    const std::function<void()> noValidation = [] {};
    // Passes until `lateCopy` sets the flag. Only a reader that validates again after the copy can
    // notice the change; one that checks just beforehand would return "Late result".
    const std::function<void()> changedSelection = [late] {
        if (*late)
            throw CaptureError::providerUnavailable(QStringLiteral("Selection changed"));
    };
    const std::function<void()> wrongWindow = [] {
        throw CaptureError::providerUnavailable(QStringLiteral("Wrong window"));
    };

    const std::function<void()> countingCopy = [board, copies] {
        ++*copies;
        // The reader emptied the board before copying: the old text can never come back.
        XCTAssertTrue(!board->string().has_value());
        writeText(board, QStringLiteral("Public selected sentence"));
    };
    // The board does change, but to something without text, so noticing a change must not be
    // enough to accept it.
    const std::function<void()> imageCopy = [board] {
        board->clearContents();
        board->writeContents({Platform::PasteboardEntry{QString::fromLatin1(Platform::Pasteboard::pngType),
                                                        QByteArray("\x00\x01\x02", 3)}});
    };
    const std::function<void()> lateCopy = [board, late] {
        writeText(board, QStringLiteral("Late result"));
        *late = true;
    };
    // Being called at all is the failure: validation has to refuse the window before the copy is
    // sent.
    const std::function<void()> staleWindowCopy = [] {
        RegressionLog::shared().record(QStringLiteral("Copy dispatched for a stale window"));
    };
    // The character is a single UTF-16 unit, so the text is exactly 12001 units long.
    const std::function<void()> oversizedCopy = [board] { writeText(board, QString(12001, QChar(0x5B57))); };
    // The timer may fire after the test is over. The weak pointer then finds no board and nothing
    // is written, and the timer does not prolong the board's life.
    const std::function<void()> delayedNativeCopy = [weak = std::weak_ptr<Platform::Pasteboard>(board)] {
        QTimer::singleShot(80, qApp, [weak] {
            if (const Board later = weak.lock())
                writeText(later, QStringLiteral("Delayed native copy"));
        });
    };
    const std::function<void()> noCopy = [] {};

    // The fresh copy: the one read whose failure ends the run.
    {
        const RequestContext context;
        // Has to come before the read starts, or its waits would watch an earlier token.
        waits.follow(context);
        QCoro::Task<QString> reading =
            ClipboardSelectionCandidate::readSelection(board, owned, noValidation, countingCopy, context);
        const QString text = co_await reading;
        XCTAssertEqual(text, QStringLiteral("Public selected sentence"));
        XCTAssertEqual(*copies, 1);
        // The reader has moved the shared count to the state its copy left, and the next read
        // starts from there.
        XCTAssertEqual(*owned, board->changeCount());
    }

    // Each later read must fail; one that returns records its step's message.
    const auto readExpectingFailure = [&](std::function<void()> validate, std::function<void()> copy,
                                          QString message) {
        // The lambda is no coroutine itself: it passes the context by value and returns the task,
        // so nothing local to it is used after it returns.
        const RequestContext context;
        waits.follow(context);
        return expectFailure(board, owned, std::move(validate), std::move(copy), context, std::move(message));
    };
    {
        QCoro::Task<> reading =
            readExpectingFailure(noValidation, imageCopy, QStringLiteral("Non-text clipboard accepted as selection"));
        co_await reading;
    }
    {
        *late = false;
        QCoro::Task<> reading = readExpectingFailure(changedSelection, lateCopy,
                                                     QStringLiteral("Selection changed during copy was accepted"));
        co_await reading;
    }
    {
        // The count must stay the same through the refused read, which proves the board was not
        // even emptied before validation.
        const qint64 noted = board->changeCount();
        QCoro::Task<> reading = readExpectingFailure(wrongWindow, staleWindowCopy, QStringLiteral("Stale context accepted"));
        co_await reading;
        XCTAssertEqual(board->changeCount(), noted);
    }
    {
        QCoro::Task<> reading =
            readExpectingFailure(noValidation, oversizedCopy, QStringLiteral("Oversized selection accepted"));
        co_await reading;
    }
    {
        // Cancelled before the first poll; the delayed copy lands before the second, where the
        // reader counts it as its own and only then gives up.
        RequestContext context;
        waits.follow(context);
        // Cancellation comes at 20 ms and the copy at 80 ms, so the text arrives when the read is
        // already cancelled.
        QTimer::singleShot(20, qApp, [token = context.token]() mutable { token.cancel(); });
        // Uses `attemptRead` because here the failure has to be a cancellation, not just any
        // error.
        QCoro::Task<ReadOutcome> reading = attemptRead(board, owned, noValidation, delayedNativeCopy, context);
        const ReadOutcome outcome = co_await reading;
        if (outcome.text)
            RegressionLog::shared().record(QStringLiteral("Cancelled selection returned text"));
        else
            XCTAssertTrue(outcome.cancelled);
        XCTAssertEqual(*owned, board->changeCount());
    }
    {
        // Nothing is copied during this read, so it can only end by giving up, and whatever an
        // earlier read left must not come back as its text.
        QCoro::Task<> reading = readExpectingFailure(noValidation, noCopy,
                                                     QStringLiteral("Timed-out copy returned the previous clipboard"));
        co_await reading;
    }

    // A toolbar for a selection read through the clipboard goes above the point when there is room.
    XCTAssertTrue(toolbarFrame(QPointF(400, 300), 424, QRectF(0, 0, 1000, 700), true).y() > 300);
}

void testWriteBackRequiresExactNonemptySelection() {
    const QString original = QStringLiteral("Before 👋. Replace this. After stays.");
    const QString selected = QStringLiteral("Replace this.");
    // Counted in UTF-16 units, where the emoji takes two: the selection starts at 11, not 10, and
    // is 13 long.
    const AccessibleTextRange range{original.indexOf(selected), selected.size()};
    // The constructor refuses bad input by throwing, so building a plan and discarding it is the
    // whole check.
    const auto makes = [&](const std::optional<QString>& selectedText, const std::optional<AccessibleTextRange>& selection,
                           const QString& text, WriteBackMode mode) {
        try {
            (void)WriteBackPlan(original, selectedText, selection, text, mode);
            return true;
        } catch (...) {
            return false;
        }
    };

    const WriteBackPlan replacement(original, selected, range, QStringLiteral("已替换。"),
                                   WriteBackMode::replaceSelection);
    XCTAssertEqual(replacement.expectedValue(), QStringLiteral("Before 👋. 已替换。 After stays."));
    XCTAssertTrue(replacement.matches(range, selected, original));
    // The same position with nothing selected is no match, nor is the right range holding other
    // text: range and text must both agree.
    XCTAssertFalse(replacement.matches(AccessibleTextRange{range.location, 0}, QString(), original));
    XCTAssertFalse(replacement.matches(range, QStringLiteral("Other selection"), original));

    const WriteBackPlan insertion(original, selected, range, QStringLiteral("插入译文。"),
                                  WriteBackMode::insertAfterSelection);
    // The plan adds the line break itself; the given text has none.
    XCTAssertEqual(insertion.expectedValue(), QStringLiteral("Before 👋. Replace this.\n插入译文。 After stays."));
    XCTAssertEqual(insertion.replacedRange().length, qint64(0));
    // The plan replaces an empty range, so a selection still covering the 13 units does not match
    // it.
    XCTAssertFalse(insertion.matches(range, selected, original));

    // Empty, before the start, past the end, and a length so large that adding it to 11 overflows.
    // A bounds check that sums the two first could let the last one through.
    const QList<AccessibleTextRange> invalid{{11, 0}, {-1, 3}, {9999, 1}, {11, std::numeric_limits<qsizetype>::max()}};
    for (const AccessibleTextRange& selection : invalid)
        XCTAssertTrue(!makes(selected, selection, QStringLiteral("Translation"), WriteBackMode::replaceSelection));

    // A valid range is not enough: the selected text must be what stands there, and the new text
    // must hold more than white space.
    XCTAssertTrue(!makes(QStringLiteral("mismatch"), range, QStringLiteral("Translation"), WriteBackMode::replaceSelection));
    XCTAssertTrue(!makes(selected, range, QStringLiteral("  \n"), WriteBackMode::insertAfterSelection));

    // Replacing the whole input needs no selection. The input is empty here, so the replaced range
    // has length 0.
    const WriteBackPlan whole(QString(), std::nullopt, std::nullopt, QStringLiteral("Hello"), WriteBackMode::replaceInput);
    XCTAssertEqual(whole.expectedValue(), QStringLiteral("Hello"));
    XCTAssertTrue(whole.replacedRange().length == 0);
}

void testSummaryUsesNonactivatingSidePanel() {
    ContextResultController::shared().show(QStringLiteral("Summary fixture"), QStringLiteral("Public summary fixture"),
                                           true);
    QWidget* panel = windowTitled(QStringLiteral("Veltora Pro · Summary fixture"));
    if (!panel) {
        // The checks below dereference the panel, so a missing one ends the test here.
        RegressionLog::shared().record(QStringLiteral("Summary side panel missing"));
        return;
    }
    // Runs between showing and checking, so a hook can alter the panel and make the checks fail.
    if (const auto& hook = SelectionFamilyHooks::shared().afterSidePanelShown)
        hook(panel);

    XCTAssertTrue(panel->isVisible());
    XCTAssertFalse(panel->isActiveWindow());
    XCTAssertTrue(isNonActivating(panel));
    XCTAssertFalse(workbenchShowing());

    // Qt measures y downwards while the screen frames measure it upwards, so the geometry is
    // converted before the two are compared.
    const QRectF frame = ScreenGeometry::toYUp(QRectF(panel->geometry()), ScreenGeometry::primaryGeometry());
    if (auto* screens = Platform::Services::get<Platform::Screens>()) {
        const QList<Platform::Screens::Screen> list = screens->screens();
        // The screen is found by the panel's centre within the full frame, then the visible frame
        // is used for the checks. With no screens service or no matching screen, placement goes
        // unchecked.
        const auto screen = std::find_if(list.cbegin(), list.cend(), [&](const Platform::Screens::Screen& candidate) {
            return candidate.frame.contains(frame.center());
        });
        if (screen != list.cend()) {
            XCTAssertTrue(liesInside(frame, screen->visibleFrame));
            // The right margin is exactly 16: a visible frame ending at 1440 puts the panel's edge
            // at 1424.
            XCTAssertEqual(maxX(frame), maxX(screen->visibleFrame) - 16);
        }
    }
    panel->hide();
}

void selectionGestureChecks() {
    // A movement of about 2.2 points is too short to be a drag. In the keyboard pair below both
    // calls hold Shift, so the key code alone makes the difference.
    XCTAssertFalse(SelectionToolbarController::isSelectionDrag(QPointF(0, 0), QPointF(2, 1)));
    XCTAssertTrue(SelectionToolbarController::isSelectionDrag(QPointF(0, 0), QPointF(120, 0)));
    XCTAssertTrue(SelectionGesture::isKeyboardSelection(124, Platform::InputMonitor::shiftFlag));
    XCTAssertFalse(SelectionGesture::isKeyboardSelection(0, Platform::InputMonitor::shiftFlag));
}

void testSelectionToolbarDoesNotStartProcessing() {
    const QString cardTitle = QStringLiteral("Veltora Pro 划词翻译");
    QuickActionStatus& status = QuickActionStatus::shared();
    // Noted beforehand because the status is shared: the test asks that the phase stay as it was,
    // not that it be a particular one.
    const QuickActionStatus::Phase phase = status.phase();

    SelectionSnapshot snapshot;
    snapshot.text = QStringLiteral("Public fixture text");
    snapshot.appID = qint32(QCoreApplication::applicationPid());
    snapshot.appName = QStringLiteral("Fixture");
    snapshot.canWrite = false;
    snapshot.targetDescription = SelectionSnapshot::originalSelectionDescription();

    SelectionToolbarController& toolbar = SelectionToolbarController::shared();
    toolbar.present(snapshot, QPointF(300, 300));
    XCTAssertTrue(toolbar.panel() && toolbar.panel()->isVisible());

    QWidget* window = windowTitled(QStringLiteral("Veltora Pro 划词工具条"));
    if (!window)
        RegressionLog::shared().record(QStringLiteral("Expected non-nil"));
    // A missing window counts as a failure in both checks instead of being dereferenced.
    XCTAssertFalse(!window || window->isActiveWindow());
    XCTAssertTrue(window && isNonActivating(window));

    XCTAssertEqual(status.phase(), phase);
    XCTAssertFalse(visibleWindowTitled(cardTitle));
    // The order is compared too, and replace must be absent for a selection that cannot be
    // written.
    XCTAssertEqual(SelectionAction::available(false),
                   QList<SelectionAction>{SelectionAction::translate, SelectionAction::explain,
                                          SelectionAction::summarize, SelectionAction::copy});

    // The selection cannot be written: a replace request must start nothing.
    SelectionCardController::shared().perform(snapshot, SelectionAction::replace, false);
    XCTAssertEqual(status.phase(), phase);
    XCTAssertFalse(visibleWindowTitled(cardTitle));

    // A pinned toolbar is left visible, so the next check fails if the toolbar was pinned. The
    // second `hide` then clears it away for later tests.
    if (!toolbar.model().pinned())
        toolbar.hide();
    XCTAssertFalse(toolbar.panel() && toolbar.panel()->isVisible());
    toolbar.hide();
}

void testSelectionPlacementStaysOnScreen() {
    // An offset origin, negative coordinates, and a screen 400 wide, narrower than both toolbar
    // widths. On the last one the toolbar has to shrink, since moving it cannot make it fit.
    const QList<QRectF> screens{QRectF(0, 30, 1440, 870), QRectF(-1280, -200, 1280, 720), QRectF(0, 0, 400, 300)};
    for (const QRectF& screen : screens) {
        // With y upwards, `topLeft()` is the lower left corner and the second anchor the upper
        // right one; for the second screen that is (0, 520).
        const QList<QPointF> anchors{screen.topLeft(), QPointF(maxX(screen), maxY(screen)), screen.center()};
        for (const QPointF& anchor : anchors) {
            XCTAssertTrue(liesInside(cardFrame(anchor, screen), screen));
            for (const double width : {424.0, 562.0})
                XCTAssertTrue(liesInside(toolbarFrame(anchor, width, screen, false), screen));
        }
    }
}

} // namespace RuntimeTests
