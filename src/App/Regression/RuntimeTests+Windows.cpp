/*
 * Drives the live capsule panel, the workbench window and a clipboard history store through a
 * series of states and records each mismatch in the regression log. The window tests work on
 * shared singletons: they note the current settings, change them, let the event loop run where
 * layout or animation has to settle, compare geometry and state, then put back what they noted.
 * The clipboard test works instead on a temporary folder and an in-memory board. Clean-up is
 * called by hand on each way out, so an added return or throw needs it too. WindowTestHooks lets a
 * caller spoil the panel or swap the store before the checks run.
 */
#include "App/Regression/RuntimeTests+Windows.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Clipboard/ClipboardHistoryStore.h"
#include "App/CustomSelectionAction.h"
#include "App/Permissions.h"
#include "App/QuickActionStatus.h"
#include "App/Regression/CoreDescriptions.h"
#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionCleanup.h"
#include "App/Regression/RegressionLog.h"
#include "App/Regression/WindowDescriptions.h"
#include "Hotkey/HotkeySpec.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/Assistant/ExplanationAttachment.h"
#include "Translate/Assistant/ExplanationMessage.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/CapsuleView.h"
#include "UI/Capsule/VeltoPetPanel.h"
#include "UI/DesignSystem/SystemColors.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "UI/Workbench/MainWindowController.h"
#include "Util/Text/Uuid.h"
#include "Util/UserDefaults.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QImageWriter>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include <chrono>
#include <cmath>

namespace RuntimeTests {

namespace {

using namespace std::chrono_literals;

// Recorded by hand where a check asks only whether a value is there, not what it equals.
const QString expectedNonNil = QStringLiteral("Expected non-nil");

void record(const QString& message) {
    RegressionLog::shared().record(message);
}

// Serves the event loop for `ms` milliseconds, as a test lets windows lay out and animate.
void runMainLoop(int ms) {
    // The nested loop delivers timers, posted events and animation steps before the call returns,
    // so geometry read earlier may be stale afterwards.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The bound is inclusive: with the default tolerance 100 and 101 agree, 100 and 101.5 do not.
bool within(double a, double b, double tolerance = 1) {
    return std::abs(a - b) <= tolerance;
}

// The workbench with the panes this build has, as the application installs it; a run of the
// suite does not otherwise.
MainWindowController& workbench() {
    // A function-local static makes install() run once per process, however many tests ask for the
    // workbench, and before shared() is handed out here.
    static const bool installed = [] {
        MainWindowController::install();
        return true;
    }();
    Q_UNUSED(installed);
    return MainWindowController::shared();
}

// A window not yet made and a minimised one both count as not showing.
bool workbenchShowing() {
    const QMainWindow* window = MainWindowController::shared().window();
    return window && window->isVisible() && !window->isMinimized();
}

// The title must match exactly. Hidden top-level widgets are searched too, so a match says nothing
// about visibility.
QWidget* windowTitled(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == title)
            return widget;
    }
    return nullptr;
}

// Hides the capsule the way its controller does when it is not to be shown.
void hideCapsule(CapsuleController& capsule) {
    // Motion, hover and the dismiss monitors are ended even when there is no panel; only the
    // hiding depends on one.
    capsule.setPetWalking(false);
    capsule.setPetHovered(false);
    capsule.stopDeskPose();
    capsule.removeExpandedDismissMonitors();
    if (VeltoPetPanel* panel = capsule.panel())
        panel->hide();
}

// The pill's interactive view must take the hits along its column, whole and unclipped.
void checkPillHits(QWidget* content, double x) {
    // Applies any pending layout at once, as childAt() would otherwise answer from old child
    // positions.
    if (QLayout* layout = content->layout())
        layout->activate();
    // The heights run from near the top to near the bottom of the 160-point column, so a view that
    // covers only part of it is noticed.
    for (const int y : {20, 53, 94, 138}) {
        QWidget* hit = content->childAt(QPoint(int(x), y));
        if (!hit)
            record(expectedNonNil);
        else
            XCTAssertTrue(hit != content);
        // The child found must itself be the 50 by 160 view, so a smaller widget answering at that
        // point fails. A miss compares as nullopt and is recorded here as well.
        XCTAssertEqual(hit ? std::optional<QSizeF>(QSizeF(hit->size())) : std::nullopt,
                       std::optional<QSizeF>(QSizeF(50, 160)));
        // The visible region is what remains after clipping by the parents, so a view cut off at a
        // panel edge fails even if its size is right.
        if (hit)
            XCTAssertTrue(hit->visibleRegion().boundingRect().contains(hit->rect()));
    }
}

// A left click at a point of the window given y-up, as the window system delivers it: the press,
// then the release at the same point.
void click(QWidget* window, const QPointF& yUpPoint) {
    // Qt counts y downwards from the top, so the height is needed to flip the point: 53 up in a
    // window 160 high becomes 107 down.
    const QPointF local = ScreenGeometry::flippedInWindow(yUpPoint, window->height());
    const QPointF global = window->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The buttons argument holds the state after the event, hence no button on release while the
    // button argument still names the left one.
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent() returns after the handler has run, so callers can check the result of the click
    // straight away.
    QApplication::sendEvent(window, &press);
    QApplication::sendEvent(window, &release);
}

// The snap's animation, waited for in 20 ms slices for at most 2 s.
void waitForEdge(CapsuleController& capsule, const std::function<bool(const QRectF&)>& docked) {
    // Running out of time is not reported here; callers compare the frame again afterwards. A
    // frame that is already docked returns without serving the loop.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (!docked(capsule.panelFrame()) && std::chrono::steady_clock::now() < deadline)
        runMainLoop(20);
}

// Gives nullopt for a null image, a failed write or empty output, so a returned array always holds
// encoded bytes.
std::optional<QByteArray> pngData(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (image.isNull() || !writer.write(image) || png.isEmpty())
        return std::nullopt;
    return png;
}

// A missing item becomes nullopt, which differs from the id of any present item, so callers can
// compare without dereferencing.
std::optional<QUuid> uuidOf(const std::optional<ClipboardItem>& item) {
    return item ? std::optional<QUuid>(QUuid::fromString(item->id)) : std::nullopt;
}

// Lets the kind of a missing item be compared and recorded as a mismatch instead of being read
// through an empty optional.
std::optional<ClipboardItemKind> kindOf(const std::optional<ClipboardItem>& item) {
    return item ? std::optional<ClipboardItemKind>(item->kind) : std::nullopt;
}

} // namespace

// The instance is built through reset(), so the first caller already finds both functions set.
WindowTestHooks& WindowTestHooks::shared() {
    static WindowTestHooks hooks = [] {
        WindowTestHooks made;
        made.reset();
        return made;
    }();
    return hooks;
}

// The tests call both functions without checking them, and calling an empty std::function throws,
// so even the hook that does nothing needs a body.
void WindowTestHooks::reset() {
    afterCapsuleInstall = [](VeltoPetPanel*) {};
    makeClipboardStore = [](const QString& folder) { return std::make_unique<ClipboardHistoryStore>(folder); };
}

// Takes one panel through the alien style, the pill on both edges, the expanded panel, snapping
// and suspension. The stages depend on their order, as each starts from the style, edge and size
// that the one before left.
void testCapsuleWindowVisibilityAndExpansion() {
    AppSettings& settings = AppSettings::shared();
    AppState& state = AppState::shared();
    CapsuleController& capsule = CapsuleController::shared();

    const bool savedShowCapsule = settings.showCapsule();
    const bool savedExpanded = state.capsuleExpanded();
    const CapsuleStyle savedStyle = settings.capsuleStyle();
    const CapsuleDockEdge savedDockEdge = settings.capsuleDockEdge();
    const bool savedOnboarding = settings.hasCompletedOnboarding();
    // A plain lambda, not a scope guard: the early return and the normal end both call it.
    const auto restore = [&] {
        settings.setShowCapsule(savedShowCapsule);
        state.setCapsuleExpanded(savedExpanded);
        settings.setCapsuleStyle(savedStyle);
        settings.setCapsuleDockEdge(savedDockEdge);
        settings.setHasCompletedOnboarding(savedOnboarding);
        hideCapsule(capsule);
    };

    settings.setHasCompletedOnboarding(true);
    // Read from the defaults under its key, not through AppSettings, so the setter must have
    // written it there. A missing value counts as false and fails.
    XCTAssertTrue(UserDefaults::standard().boolValue(QStringLiteral("velto.hasCompletedOnboarding")).value_or(false));
    // The status item's popover belongs to the application's delegate, which a run of the suite
    // does not make: nothing to close.

    settings.setShowCapsule(true);
    // Style and collapsed state are set before install() because the first size checked, 260 by
    // 120, belongs to the collapsed alien, and no syncSize() comes in between.
    settings.setCapsuleStyle(CapsuleStyle::alien);
    state.setCapsuleExpanded(false);
    capsule.install();
    // The hook runs before the first check of the panel, so whatever it changes is there for the
    // checks to notice.
    WindowTestHooks::shared().afterCapsuleInstall(capsule.panel());

    // Looked up by title among the top-level widgets instead of taken from the controller, so both
    // the title and the panel type are tested.
    QWidget* window = windowTitled(QStringLiteral("Veltora Pro 外星人宠物"));
    auto* panel = qobject_cast<VeltoPetPanel*>(window);
    if (!window || !panel) {
        record(QStringLiteral("Capsule window missing"));
        restore();
        return;
    }

    XCTAssertTrue(window->isVisible());
    // The capsule has to appear without becoming the active window.
    XCTAssertFalse(window->isActiveWindow());
    XCTAssertFalse(panel->isMovableByWindowBackground());
    XCTAssertEqual(QSizeF(window->size()), QSizeF(260, 120));

    const QSet<QString> documents{QStringLiteral("pdf"), QStringLiteral("docx"), QStringLiteral("xlsx"),
                                  QStringLiteral("pptx"), QStringLiteral("txt")};
    const QSet<QString> images{QStringLiteral("png"), QStringLiteral("jpg")};
    // Contains means a superset here: further supported extensions do not fail the test.
    XCTAssertTrue(CapsuleController::supportedDropDocumentExtensions().contains(documents));
    XCTAssertTrue(CapsuleController::supportedDropImageExtensions().contains(images));

    settings.setCapsuleStyle(CapsuleStyle::pill);
    settings.setCapsuleDockEdge(CapsuleDockEdge::trailing);
    // The size is brought up to date explicitly after each change of style, edge or expansion,
    // before any geometry is read.
    capsule.syncSize();
    // With this flag set, the window would let clicks through to whatever lies below it.
    XCTAssertFalse(window->windowFlags().testFlag(Qt::WindowTransparentForInput));
    XCTAssertEqual(QSizeF(window->size()), QSizeF(62, 160));

    runMainLoop(50);
    QWidget* content = panel->view();
    // 37 is the middle of a 50-wide view set against the right side of the 62-wide panel: 12 + 25.
    // On the leading edge the same middle is at 25.
    checkPillHits(content, 37);

    // Zones are asked for in view coordinates with y down: 20 is body, 66 translate, 107 expand.
    // The x values 27 and 23 mirror each other in the 50-point width, so both edges must give the
    // same zones.
    XCTAssertEqual(CapsuleController::pillZone({27, 66}, CapsuleDockEdge::trailing), EdgeDockZone::translate);
    XCTAssertEqual(CapsuleController::pillZone({27, 107}, CapsuleDockEdge::trailing), EdgeDockZone::expand);
    XCTAssertEqual(CapsuleController::pillZone({27, 20}, CapsuleDockEdge::trailing), EdgeDockZone::body);
    XCTAssertEqual(CapsuleController::pillZone({23, 66}, CapsuleDockEdge::leading), EdgeDockZone::translate);
    XCTAssertEqual(CapsuleController::pillZone({23, 107}, CapsuleDockEdge::leading), EdgeDockZone::expand);
    XCTAssertEqual(CapsuleController::pillZone({23, 20}, CapsuleDockEdge::leading), EdgeDockZone::body);

    // Without a visible frame there is no edge to compare with, so the edge, leading-side hit and
    // click checks are skipped.
    if (const std::optional<QRectF> visible = capsule.visibleFrameOfPanel()) {
        XCTAssertTrue(within(capsule.panelFrame().right(), visible->right()));

        settings.setCapsuleDockEdge(CapsuleDockEdge::leading);
        capsule.syncSize();
        XCTAssertTrue(within(capsule.panelFrame().left(), visible->left()));
        runMainLoop(50);
        checkPillHits(content, 25);

        // The body, then the expand circle, in window points with y up.
        click(window, {23, 131});
        // 131 up is 160 - 131 = 29 down, on the body, so this click must leave the capsule
        // collapsed.
        XCTAssertFalse(state.capsuleExpanded());
        // 53 up is 107 down, the point that pillZone() was just shown to call expand on the
        // leading edge.
        click(window, {23, 53});
        XCTAssertTrue(state.capsuleExpanded());
    }

    // Set here as well, so that the expanded size is checked even when the clicks above were
    // skipped.
    state.setCapsuleExpanded(true);
    capsule.syncSize();
    XCTAssertEqual(QSizeF(window->size()), QSizeF(368, 330));
    state.setCapsuleExpanded(false);
    capsule.syncSize();
    XCTAssertEqual(QSizeF(window->size()), QSizeF(62, 160));

    if (const std::optional<QRectF> visible = capsule.visibleFrameOfPanel()) {
        // Growing to 368 by 330 and shrinking again must not pull the pill off the leading edge
        // chosen earlier.
        XCTAssertTrue(within(capsule.panelFrame().left(), visible->left()));

        const QSizeF size(window->size());
        const auto moveTo = [&](double x) {
            // Only x varies; the panel stays centred vertically, so the horizontal position alone
            // decides the edge.
            capsule.setPanelFrame(QRectF(QPointF(x, visible->center().y() - size.height() / 2), size));
        };
        // With a width of 62 the panel spans 120 to 58 points left of the centre, wholly in the
        // left half. The later move by +120 puts it wholly in the right half.
        moveTo(visible->center().x() - 120);
        capsule.snapPillToScreenEdge(true);
        // The setting must have changed by the time the call returns, while the frame reaches the
        // edge only through the animation awaited next.
        XCTAssertEqual(settings.capsuleDockEdge(), CapsuleDockEdge(CapsuleDockEdge::leading));
        waitForEdge(capsule, [&](const QRectF& frame) { return within(frame.left(), visible->left()); });
        XCTAssertTrue(within(capsule.panelFrame().left(), visible->left()));

        moveTo(visible->center().x() + 120);
        capsule.snapPillToScreenEdge(true);
        XCTAssertEqual(settings.capsuleDockEdge(), CapsuleDockEdge(CapsuleDockEdge::trailing));
        waitForEdge(capsule, [&](const QRectF& frame) { return within(frame.right(), visible->right()); });
        XCTAssertTrue(within(capsule.panelFrame().right(), visible->right()));
    }

    // The capsule is still switched on in the settings, so suspension alone must hide it, and
    // lifting it must bring it back. Both take effect through sync().
    capsule.setSuspendedForCapture(true);
    capsule.sync();
    XCTAssertFalse(window->isVisible());
    capsule.setSuspendedForCapture(false);
    capsule.sync();
    XCTAssertTrue(window->isVisible());

    state.setCapsuleExpanded(false);
    settings.setCapsuleStyle(CapsuleStyle::alien);
    capsule.syncSize();
    // Down from the pill's 160, which shows that the size follows the style back as well.
    XCTAssertEqual(window->height(), 120);

    restore();
}

// Starts a run that is expected to fail and checks that the failure is reported by the quick
// action status without the workbench coming up.
QCoro::Task<> testCapsuleFailureDoesNotOpenWorkspace() {
    AppState& state = AppState::shared();
    CapsuleController& capsule = CapsuleController::shared();
    const bool savedExpanded = state.capsuleExpanded();
    // The saved value lives in the coroutine frame, so the captured reference stays valid across
    // the co_await.
    const auto cleanUp = [&] {
        // The failure expands the capsule to show itself.
        state.setCapsuleExpanded(savedExpanded);
        hideCapsule(capsule);
    };
    // Installed first, so that the final check does not hold merely because there was no workbench
    // to open.
    workbench();
    try {
        state.run(RunMode::officeRollback, true);
        // Polls for about one second at most, 100 waits of 10 ms, giving the event loop its turn
        // in each. A run that is still busy then fails the next assertion.
        for (int i = 0; i < 100 && state.busy(); ++i)
            co_await QCoro::sleepFor(10ms);
        XCTAssertFalse(state.busy());
        XCTAssertEqual(QuickActionStatus::shared().phase(), QuickActionStatus::Phase::failed);
        XCTAssertFalse(workbenchShowing());
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

// Sets a pane and a tab directly in the state, shows the window on that pane, and checks that
// showing it resets neither.
void testWindowReopenPreservesActivePane() {
    AppState& state = AppState::shared();
    MainWindowController& controller = workbench();
    const AppState::MainPane pane = state.mainPane();
    const AppState::SettingsTab tab = state.settingsTab();

    state.setMainPane(AppState::MainPane::settings);
    state.setSettingsTab(AppState::SettingsTab::backend);
    // Shown without naming a pane: on the one it shows.
    controller.show(state.mainPane());
    XCTAssertEqual(state.mainPane(), AppState::MainPane(AppState::MainPane::settings));
    XCTAssertEqual(state.settingsTab(), AppState::SettingsTab(AppState::SettingsTab::backend));
    // Naming another pane must switch to it, so the checks above cannot pass just because show()
    // ignores its argument.
    controller.show(AppState::MainPane::home);
    XCTAssertEqual(state.mainPane(), AppState::MainPane(AppState::MainPane::home));

    // Hidden before the saved pane and tab go back, so the restored pane is not the one on
    // display.
    controller.hide();
    state.setMainPane(pane);
    state.setSettingsTab(tab);
}

// Measures the window frame before and after a long conversation is put into the assistant; the
// content must wrap or scroll inside the window instead of enlarging it.
void testAIAssistantWindowDoesNotOverflowAfterSending() {
    AppState& state = AppState::shared();
    MainWindowController& controller = workbench();
    const AppState::MainPane pane = state.mainPane();
    controller.show(AppState::MainPane::ai);

    if (QMainWindow* window = controller.window()) {
        // The content never sizes the window: a central widget under a layout without a size
        // constraint of its own, the window's minimum set on the window.
        std::optional<QStringList> sizingOptions;
        // Stays nullopt without a central widget, which then fails the comparison too; an empty
        // list means no constraint was found.
        if (window->centralWidget()) {
            sizingOptions = QStringList();
            // The constraint's number goes into the list, so a failed comparison shows which one
            // was set.
            if (const QLayout* layout = window->layout(); layout && layout->sizeConstraint() != QLayout::SetDefaultConstraint)
                sizingOptions->append(QStringLiteral("constraint %1").arg(int(layout->sizeConstraint())));
        } else {
            record(expectedNonNil);
        }
        XCTAssertEqual(sizingOptions, std::optional<QStringList>(QStringList()));
        XCTAssertEqual(QSizeF(window->minimumSize()), QSizeF(840, 560));

        // Frames in Qt's global space, decorations included, as the window system places them.
        const QRectF primary = ScreenGeometry::primaryGeometry();
        // Evaluated afresh at each call, so the check after sending uses the screen the window is
        // on by then.
        const auto visibleFrame = [&]() -> std::optional<QRectF> {
            auto* screens = Platform::Services::get<Platform::Screens>();
            if (!screens)
                return std::nullopt;
            const QList<Platform::Screens::Screen> list = screens->screens();
            // The screens are described with y up and the window with y down, so the frame is
            // converted for the lookup and the result converted back.
            const QRectF frame = ScreenGeometry::toYUp(QRectF(window->frameGeometry()), primary);
            for (const Platform::Screens::Screen& screen : list) {
                if (screen.frame.contains(frame.center()))
                    return ScreenGeometry::fromYUp(screen.visibleFrame, primary);
            }
            // A centre that lies on no screen falls back to the first one; with no screens at all
            // there is nothing to compare.
            return list.isEmpty() ? std::nullopt : std::optional<QRectF>(ScreenGeometry::fromYUp(list.first().visibleFrame, primary));
        };
        if (const std::optional<QRectF> visible = visibleFrame()) {
            // At most 900 by 600, less on a small screen: a visible height of 580 gives 900 by
            // 580.
            const QSizeF size(std::min(visible->width(), 900.0), std::min(visible->height(), 600.0));
            QRectF target(QPointF(), size);
            target.moveCenter(visible->center());
            // setGeometry() takes the area inside the decorations, so their widths are removed
            // from the target. With a 30-point title bar and no other border, 900 by 600 leaves
            // 900 by 570.
            const QMargins margins(window->geometry().left() - window->frameGeometry().left(),
                                   window->geometry().top() - window->frameGeometry().top(),
                                   window->frameGeometry().right() - window->geometry().right(),
                                   window->frameGeometry().bottom() - window->geometry().bottom());
            window->setGeometry(target.toRect().marginsRemoved(margins));
        }
        runMainLoop(80);
        // Read after the wait, so that adjustments to the requested geometry belong to the
        // starting frame and do not count as overflow.
        const QRectF before(window->frameGeometry());

        AIAssistantModel& assistant = AIAssistantModel::shared();
        assistant.setContextExpanded(false);
        const ExplanationMessage question = ExplanationMessage::make(ExplanationMessage::Role::user, QStringLiteral("你好"));
        const ExplanationMessage answer = ExplanationMessage::make(
            ExplanationMessage::Role::assistant,
            QStringLiteral("这是一段较长的回复测试文本，用于验证多行排版不会撑破窗口约束。").repeated(12));
        // The messages are placed in the model by hand, so the layout is tested without waiting
        // for a real reply.
        assistant.setMessages({question, answer});

        runMainLoop(150);
        // Makes the new content's size demands take effect before the frame is measured again.
        if (QWidget* central = window->centralWidget(); central && central->layout())
            central->layout()->activate();
        const QRectF after(window->frameGeometry());
        XCTAssertTrue(within(after.width(), before.width()) && within(after.height(), before.height()));
        if (const std::optional<QRectF> visible = visibleFrame()) {
            XCTAssertTrue(after.left() >= visible->left() - 1);
            // Far edges are computed as origin plus size, with one point of slack on each side, as
            // in within().
            XCTAssertTrue(after.left() + after.width() <= visible->left() + visible->width() + 1);
            XCTAssertTrue(after.top() >= visible->top() - 1);
            XCTAssertTrue(after.top() + after.height() <= visible->top() + visible->height() + 1);
        }
    } else {
        record(QStringLiteral("Missing main window"));
    }

    // Reached also when the window was missing, so the conversation and the pane are reset on both
    // paths.
    AIAssistantModel::shared().clearConversation();
    controller.hide();
    state.setMainPane(pane);
}

// Follows items through recording, deduplication, grouping, pinning, clearing and reloading, then
// goes over the hotkey, icon and privacy tables, which do not depend on the store.
void testClipboardHistoryStoreAndHotkeys() {
    RegressionCleanup& cleanup = RegressionCleanup::shared();
    const QString folder = QDir::temp().filePath(QStringLiteral("velto-clip-test-") + Uuid::create());
    // Registered before anything is written there; finish() removes the folder first and only then
    // withdraws the registration.
    const RegressionCleanup::Handle folderCleanup = cleanup.addFolder(folder);
    std::shared_ptr<Platform::FakePasteboard> board;
    RegressionCleanup::Handle boardCleanup = 0;
    const auto finish = [&] {
        // Zero means that no board was registered yet, as on the exit taken when the image cannot
        // be encoded.
        if (boardCleanup)
            cleanup.forget(boardCleanup);
        board.reset();
        QDir(folder).removeRecursively();
        cleanup.forget(folderCleanup);
    };

    const QString clipboard = QStringLiteral("clipboard");
    const QString t1 = QStringLiteral("TBA178484-261120-0001");
    const QString t2 = QStringLiteral("https://links.invalid/docs/Veltora");

    std::unique_ptr<ClipboardHistoryStore> store = WindowTestHooks::shared().makeClipboardStore(folder);
    const std::optional<ClipboardItem> r1 =
        store->recordText(t1, QStringLiteral("com.electron.lark"), QStringLiteral("Lark"), clipboard);
    const std::optional<ClipboardItem> r2 =
        store->recordText(t2, QStringLiteral("com.google.Chrome"), QStringLiteral("Chrome"), clipboard);
    if (!r1)
        record(expectedNonNil);
    // No kind is passed to recordText(), so the store must recognise the link from the text
    // itself.
    XCTAssertEqual(kindOf(r2), std::optional<ClipboardItemKind>(ClipboardItemKind::link));
    // The newest item comes first.
    XCTAssertEqual(store->items().isEmpty() ? std::nullopt : uuidOf(store->items().first()), uuidOf(r2));

    // Repeating the first text must not add a third item: the existing one keeps its id and moves
    // to the front, even without a source application.
    store->recordText(t1, std::nullopt, std::nullopt, clipboard);
    XCTAssertEqual(store->items().size(), 2);
    XCTAssertEqual(store->items().isEmpty() ? std::nullopt : uuidOf(store->items().first()), uuidOf(r1));

    QImage image(40, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(SystemColors::blue().resolve(std::nullopt));
    const std::optional<QByteArray> png = pngData(image);
    if (!png) {
        // Without the image nothing below can be checked: one record, and the clean-up.
        record(expectedNonNil);
        finish();
        return;
    }
    const std::optional<ClipboardItem> r4 = store->recordImage(
        *png, QStringLiteral("com.tencent.xinWeChat"), QStringLiteral("WeChat"), clipboard);
    XCTAssertEqual(kindOf(r4), std::optional<ClipboardItemKind>(ClipboardItemKind::image));
    // The image must also be readable back from the store, not just listed as an item.
    if (!r4 || store->image(*r4).isNull())
        record(expectedNonNil);

    board = std::make_shared<Platform::FakePasteboard>();
    // The callback holds its own reference to the board, and the lambda is mutable so that it can
    // release it.
    boardCleanup = cleanup.addCallback(QStringLiteral("private pasteboard"), [held = board]() mutable { held.reset(); });
    board->clearContents();
    board->writeContents({Platform::PasteboardEntry{QString::fromLatin1(Platform::Pasteboard::pngType), *png}});
    // First the board offers encoded PNG data; further down the same question is asked after
    // writeImage(), so both ways of supplying an image are covered.
    XCTAssertTrue(ExplanationAttachment::hasPasteableImage(board->mimeData().get()));

    QList<ExplanationAttachment> attachments;
    try {
        attachments = ExplanationAttachment::images(board->mimeData().get(), 4);
    } catch (...) {
        finish();
        throw;
    }
    XCTAssertEqual(attachments.size(), 1);
    // Decoding the attachment's bytes shows that they form a real image; fromData() gives a null
    // image when they do not.
    const QImage attached = attachments.isEmpty() ? QImage() : QImage::fromData(attachments.first().data);
    if (attached.isNull())
        record(expectedNonNil);
    if (!attachments.isEmpty() && !attached.isNull()) {
        board->clearContents();
        board->writeImage(attached, {});
        XCTAssertTrue(ExplanationAttachment::hasPasteableImage(board->mimeData().get()));
    }

    const std::optional<ClipboardCategory> group = store->addCategory(QStringLiteral("工作链接"));
    if (!group)
        record(expectedNonNil);
    if (r2 && group) {
        store->moveItem(r2->id, group->id);
        store->togglePin(r2->id);
        // Group, type and search text must all match: the moved link is the one item in the new
        // group, and its address contains the search word.
        XCTAssertEqual(store->filteredItems(group->id, ClipboardTypeFilter::link, QStringLiteral("Veltora")).size(), 1);
    }
    store->clearUnpinned();
    // Of the recorded text, link and image, only the pinned link may remain.
    XCTAssertEqual(store->items().size(), 1);

    // The archive is written by the store's writer thread: what a second store reads is on disk
    // once the first has finished writing.
    store->waitForWrites();
    std::unique_ptr<ClipboardHistoryStore> second = WindowTestHooks::shared().makeClipboardStore(folder);
    XCTAssertEqual(second->items().size(), 1);
    // One of the three is the group added above; the other two come with a store on a new folder.
    XCTAssertEqual(second->categories().size(), 3);
    // Both stores are closed before finish() removes the folder they work on.
    second.reset();
    store.reset();

    const struct {
        quint32 keyCode;
        quint32 modifiers;
    } hotkeys[] = {{17, 0x800}, {1, 0x800}, {1, 0xA00}, {36, 0x800}, {11, 0x900}, {31, 0xB00}, {1, 0x900}, {9, 0x300}};
    for (const auto& row : hotkeys) {
        const HotkeySpec spec{row.keyCode, row.modifiers};
        // The stored form is both numbers in decimal with a bar between them: key code 17 with
        // modifiers 0x800 gives 17|2048, which must decode to the same spec.
        const QString text = QString::number(row.keyCode) + QLatin1Char('|') + QString::number(row.modifiers);
        XCTAssertEqual(HotkeySpec::decode(text), std::optional<HotkeySpec>(spec));
        XCTAssertFalse(spec.displayString().isEmpty());
    }
    for (const CustomSelectionAction::IconChoice& icon : CustomSelectionAction::iconChoices())
        XCTAssertFalse(CustomSelectionAction::iconDisplayName(icon.name).isEmpty());
    // Only the presence of these three is required, so the list may hold other services.
    const QStringList& services = Permissions::resettableTCCServices();
    XCTAssertTrue(services.contains(QStringLiteral("Accessibility")));
    XCTAssertTrue(services.contains(QStringLiteral("ScreenCapture")));
    XCTAssertTrue(services.contains(QStringLiteral("AppleEvents")));

    finish();
}

} // namespace RuntimeTests
