/*
 * Runs a floating panel of clipboard records and carries the chosen one to another application,
 * the translation card, text recognition or the AI assistant. show() notes the application in
 * front, repairs the selection, places and activates the panel, then installs the click and key
 * monitors; hide() takes them away again. Keys arrive through the event filter and clicks on a
 * record through the view's callbacks, and both end in the same action methods. Pasting takes two
 * steps: paste() fills the clipboard and activates the target, and after a delay sendCtrlV() types
 * into it if it is in front. The controller and the view share the UI state and the list of
 * visible items, so the panel must be deleted before either.
 */
#include "UI/Clipboard/ClipboardHistoryController.h"

#include "App/AppState.h"
#include "App/Clipboard/ClipboardHistoryStore.h"
#include "App/RunSeams.h"
#include "Hotkey/HotkeyRegistration.h"
#include "Platform/FloatingWindowHints.h"
#include "Platform/InputMonitor.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/SyntheticKeys.h"
#include "Platform/Workspace.h"
#include "UI/Clipboard/ClipboardHistoryUIState.h"
#include "UI/Clipboard/ClipboardHistoryView.h"
#include "UI/Clipboard/ClipboardVisibleItems.h"
#include "UI/DesignSystem/KeyModifiers.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/ProductIdentity.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace {

// The stored key code of V, typed with Command (Ctrl here) to paste.
constexpr quint32 keyCodeV = 9;

// Set by shared() and cleared by the destructor. Code that must not create the controller reads
// this pointer directly instead of calling shared().
ClipboardHistoryController* s_shared = nullptr;

// An application that reports no bundle identifier counts as a foreign one, and so as a possible
// paste target.
bool isFamily(const Platform::RunningApplication& app)
{
    return app.bundleIdentifier && ProductIdentity::familyBundleIDs.contains(*app.bundleIdentifier);
}

void showWorkbench(AppState::MainPane pane)
{
    if (const std::shared_ptr<WorkbenchPresenter> workbench = AppState::shared().seams().workbench)
        workbench->show(pane);
    else
        Log::warn(QStringLiteral("clipboard panel: no workbench to show"));
}

} // namespace

// The first call also brings up the shared store. The check and the assignment take no lock and
// rely on every caller being on the main thread.
ClipboardHistoryController& ClipboardHistoryController::shared()
{
    if (!s_shared)
        s_shared = new ClipboardHistoryController(ClipboardHistoryStore::shared());
    return *s_shared;
}

// Two tables receive the same three functions. None captures a controller: each looks up the
// shared one when it is called, so installing them builds nothing.
void ClipboardHistoryController::installEntryPoints()
{
    // Asking whether the panel is visible must not create it, nor its store.
    auto visible = [] { return s_shared && s_shared->isVisible(); };
    HotkeyActions::shared().isClipboardPanelVisible = visible;
    HotkeyActions::shared().showClipboardPanel = [] { shared().show(); };
    HotkeyActions::shared().hideClipboardPanel = [] { shared().hide(); };
    VeltoActions::features().isClipboardPanelVisible = visible;
    VeltoActions::features().showClipboardPanel = [] { shared().show(); };
    VeltoActions::features().hideClipboardPanel = [] { shared().hide(); };
}

void ClipboardHistoryController::prepareSharedWhenIdle()
{
    // Long enough after start that the launch itself is not slowed; the first open, which
    // would otherwise build some hundred widgets and a window, then only shows the panel.
    QTimer::singleShot(std::chrono::seconds(4), qApp, [] {
        // The user may have opened the panel during the wait. A controller can also exist without
        // a panel, as the constructor builds none, so both are checked.
        if (!s_shared || !s_shared->m_panel)
            shared().prepare();
    });
}

void ClipboardHistoryController::prepare()
{
    VeltoFocusablePanel* panel = ensurePanel();
    // Asking for the id forces Qt to create the native window now; otherwise that would wait for
    // the first show. Polishing and activating the layout likewise bring forward work that Qt does
    // on showing.
    panel->winId();
    panel->ensurePolished();
    if (QLayout* layout = m_view->layout())
        layout->activate();
}

ClipboardHistoryController::ClipboardHistoryController(ClipboardHistoryStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_ui(std::make_unique<ClipboardHistoryUIState>())
    , m_clock(UiClock::system())
{
    // Takes a reference to the UI state, which the initialiser list has already created.
    m_visible = new ClipboardVisibleItems(m_store, *m_ui, this);
    // A new group, type filter or search text lists other records: the selection follows once
    // the new list is on display.
    connect(m_visible, &ClipboardVisibleItems::changed, this, [this](bool criteriaChanged) {
        if (criteriaChanged)
            repairSelection();
    });
    // An empty set fills in every default, so the actions can call the hand-offs without checking
    // them.
    setHandOffs({});
}

// Monitors and the pending paste go first, so neither calls into a controller that is being
// destroyed. The panel has no parent and is deleted here, together with its child view, while the
// UI state that the view refers to still exists; members are destroyed only after this body. A
// controller other than the shared one leaves s_shared alone.
ClipboardHistoryController::~ClipboardHistoryController()
{
    removeMonitors();
    if (m_pendingPaste)
        m_pendingPaste->cancel();
    delete m_panel.data();
    if (s_shared == this)
        s_shared = nullptr;
}

// Members left empty get the application's own part, so a caller may replace just one of the
// three. Calling it again starts from the new set: a replacement given earlier is not kept.
void ClipboardHistoryController::setHandOffs(HandOffs handOffs)
{
    m_handOffs = std::move(handOffs);
    if (!m_handOffs.translateText) {
        m_handOffs.translateText = [](const QString& text, const QString& label) {
            SelectionCardController::shared().translateText(text, label);
        };
    }
    if (!m_handOffs.recognizeImage) {
        m_handOffs.recognizeImage = [](const QImage& image, const QRectF& anchor, bool extractOnly) {
            RegionOCRController::shared().runOCROnImage(
                image, anchor, extractOnly ? RegionOCRController::Mode::extractOnly : RegionOCRController::Mode::translate);
        };
    }
    if (!m_handOffs.sendImageToAI)
        m_handOffs.sendImageToAI = [](const QImage& image) { RegionOCRController::shared().sendImageToAI(image); };
}

bool ClipboardHistoryController::isVisible() const
{
    return m_panel && m_panel->isVisible();
}

void ClipboardHistoryController::toggle()
{
    if (isVisible())
        hide();
    else
        show();
}

void ClipboardHistoryController::show()
{
    // Opened from one of our own windows, the panel still pastes where the user worked before.
    if (auto* workspace = Platform::Services::get<Platform::Workspace>()) {
        // With a foreign application in front, or none reported, the answer replaces the old
        // target. For example, opened over a browser, the panel remembers the browser; opened next
        // from our workbench, it still pastes into the browser.
        const std::optional<Platform::RunningApplication> front = workspace->frontmostApplication();
        if (!front || !isFamily(*front))
            m_previousApp = front;
    }
    // The list may have changed since the panel was last open, so the remembered record may no
    // longer be in it.
    repairSelection();

    VeltoFocusablePanel* panel = ensurePanel();
    // Placed before it is shown, so it does not appear at its old position first. The winId() call
    // makes sure that windowHandle() has a window to return for the calls that follow.
    positionNearMouse(panel);
    panel->winId();
    Platform::keepOnEveryDesktop(panel->windowHandle());
    panel->makeKeyAndOrderFront();
    m_view->focusSearchField();
    // The user asked for the panel to type into it. A window manager may not focus a window it
    // has not finished mapping: ask again a few times, until the panel is active or hidden.
    Platform::activateOnUserRequest(panel->windowHandle());
    activateLater(panel, 3);

    // show() may be called while the panel is already visible. Without this removal the click
    // handler would be connected twice and the first connection could no longer be undone.
    removeMonitors();
    installMonitors();
}

// Checks again after 150 ms and, while attempts remain, schedules the next check. With the 3 that
// show() passes, the checks fall at about 150, 300 and 450 ms; the chain ends early once the panel
// is active, hidden or deleted.
void ClipboardHistoryController::activateLater(VeltoFocusablePanel* panel, int attempts)
{
    QPointer<VeltoFocusablePanel> shown(panel);
    QTimer::singleShot(150, this, [this, shown, attempts] {
        if (!shown || !shown->isVisible() || shown->isActiveWindow())
            return;
        shown->raise();
        Platform::activateOnUserRequest(shown->windowHandle());
        if (attempts > 1)
            activateLater(shown, attempts - 1);
    });
}

// Closes even a pinned panel. The category form and the shortcuts are reset, so the next opening
// starts on the list, while search text, filter, selection and pin stay as they are.
void ClipboardHistoryController::hide()
{
    removeMonitors();
    m_ui->setShowingAddCategory(false);
    m_ui->setShowingShortcuts(false);
    if (m_panel)
        m_panel->hide();
}

// The record actions and clicks elsewhere close the panel through here, while Escape and toggle()
// call hide() directly and so ignore the pin.
void ClipboardHistoryController::hideUnlessPinned()
{
    if (!m_ui->isPinned())
        hide();
}

// Builds the panel and its view on the first call and returns the same panel afterwards, for as
// long as it exists.
VeltoFocusablePanel* ClipboardHistoryController::ensurePanel()
{
    if (m_panel)
        return m_panel;
    auto* panel = new VeltoFocusablePanel(Qt::WindowStaysOnTopHint);
    panel->setObjectName(QStringLiteral("clipboardHistoryPanel"));
    panel->setWindowTitle(L("Veltora Pro clipboard history"));
    // The content never resizes the panel.
    panel->setFixedSize(panelSize);

    QPointer<ClipboardHistoryController> self(this);
    // Wraps an action method as a callback for the view. The guarded pointer turns the callback
    // into a no-op once the controller is gone.
    auto guarded = [self](void (ClipboardHistoryController::*action)(const ClipboardItem&)) {
        return [self, action](const ClipboardItem& item) {
            if (self)
                (self->*action)(item);
        };
    };
    ClipboardHistoryView::Callbacks callbacks;
    callbacks.onPaste = guarded(&ClipboardHistoryController::paste);
    callbacks.onCopyOnly = guarded(&ClipboardHistoryController::copyOnly);
    callbacks.onTranslate = guarded(&ClipboardHistoryController::translate);
    callbacks.onExtractOCR = guarded(&ClipboardHistoryController::extractOCR);
    callbacks.onSendToAI = guarded(&ClipboardHistoryController::sendToAI);
    callbacks.onOpenSettings = [self] {
        if (self)
            self->openSettings();
    };
    // The view is a child of the panel and is deleted with it; m_view only borrows it.
    m_view = new ClipboardHistoryView(m_store, *m_ui, *m_visible, std::move(callbacks), panel);
    m_view->setGeometry(QRect(QPoint(), panelSize));
    m_panel = panel;
    return panel;
}

QPointF ClipboardHistoryController::panelOrigin(const QPointF& pointer, const QRectF& visible)
{
    const double width = panelSize.width();
    const double height = panelSize.height();
    const double proposedX = pointer.x() - pointerFromLeft * width;
    const double proposedY = pointer.y() - (1.0 - pointerFromTop) * height;
    // When the frame is smaller than the panel, its left or bottom edge still sits inside.
    const double x = std::min(std::max(proposedX, visible.left() + screenMargin),
                              std::max(visible.left() + screenMargin, visible.right() - width - screenMargin));
    // In the y-up space top() is the smaller y, the lower edge on the display, and bottom() the
    // upper edge. A pointer at y 100 proposes -340.64, which is raised to the margin of 12.
    const double y = std::min(std::max(proposedY, visible.top() + screenMargin),
                              std::max(visible.top() + screenMargin, visible.bottom() - height - screenMargin));
    return {x, y};
}

void ClipboardHistoryController::positionNearMouse(VeltoFocusablePanel* panel)
{
    auto* screens = Platform::Services::get<Platform::Screens>();
    if (!screens)
        return;
    // Kept in a local until the end of the method, because `screen` points into it.
    const QList<Platform::Screens::Screen> list = screens->screens();
    const QPointF pointer = screens->pointerLocation();
    const Platform::Screens::Screen* screen = nullptr;
    for (const Platform::Screens::Screen& candidate : list) {
        // Closed at the far edges too, as a frame contains its own corner points.
        const QRectF& f = candidate.frame;
        // The whole frame decides which screen holds the pointer, while the placing below uses
        // only its visible part. On an edge that two screens share, the first one listed wins.
        if (pointer.x() >= f.left() && pointer.x() <= f.right() && pointer.y() >= f.top() && pointer.y() <= f.bottom()) {
            screen = &candidate;
            break;
        }
    }
    // A pointer outside every frame falls back to the first screen, and the limits in
    // panelOrigin() then bring the panel inside it.
    if (!screen && !list.isEmpty())
        screen = &list.first();
    if (!screen)
        return; // where it was last placed
    const QRectF frame(panelOrigin(pointer, screen->visibleFrame), QSizeF(panelSize));
    // Platform frames are y-up and Qt's window geometry is y-down, so the rectangle is converted
    // and rounded to whole pixels.
    panel->setGeometry(ScreenGeometry::fromYUp(frame, ScreenGeometry::primaryGeometry()).toRect());
}

// Clicks are watched in two ways: through the platform's input monitor, if there is one and it
// starts, and through a filter on this application's own events, which also brings the panel its
// keys.
void ClipboardHistoryController::installMonitors()
{
    const std::shared_ptr<Platform::InputMonitor> monitor = Platform::Services::shared<Platform::InputMonitor>();
    if (monitor && monitor->start()) {
        m_globalMonitor = connect(monitor.get(), &Platform::InputMonitor::inputObserved, this,
                                  [this](const Platform::InputEvent& event) {
                                      using Kind = Platform::InputEvent::Kind;
                                      // The click has gone to its application; close on a later turn.
                                      if (event.kind == Kind::leftMouseDown || event.kind == Kind::rightMouseDown)
                                          QTimer::singleShot(0, this, &ClipboardHistoryController::hideUnlessPinned);
                                  });
    }
    // Records whether the filter was installed, so removeMonitors() undoes exactly what was done
    // here.
    m_localMonitor = QCoreApplication::instance() != nullptr;
    if (m_localMonitor)
        QCoreApplication::instance()->installEventFilter(this);
}

// Can be called at any time and more than once: show(), hide() and the destructor all do. Both
// members are reset, so a second call finds nothing to undo.
void ClipboardHistoryController::removeMonitors()
{
    if (m_globalMonitor)
        disconnect(m_globalMonitor);
    m_globalMonitor = {};
    if (m_localMonitor) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
    m_localMonitor = false;
}

// Installed on the application, this sees the events of all its main-thread objects. Returning
// true swallows an event, which happens only for keys that handleKeyDown() took; a click is let
// through even when it closes the panel.
bool ClipboardHistoryController::eventFilter(QObject* watched, QEvent* event)
{
    // Each event reaches its window before its widgets; the window's turn sees it once, and a key
    // taken there never reaches the search field.
    if (!watched || !watched->isWindowType() || !isVisible())
        return false;
    auto* window = static_cast<QWindow*>(watched);
    if (event->type() == QEvent::KeyPress) {
        // Keys typed into another window of this application are not the panel's.
        if (window != m_panel->windowHandle())
            return false;
        return handleKeyDown(static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
            return false;
        // Menus, their submenus and tooltips float above everything: a click in one is no click
        // elsewhere.
        const Qt::WindowType type = window->type();
        const bool aboveMenus = type == Qt::Popup || type == Qt::ToolTip;
        if (window != m_panel->windowHandle() && !aboveMenus)
            hideUnlessPinned();
    }
    return false;
}

// Returns a copy, so an action can go on using the record while the store and the list change. It
// writes nothing: a stale selection is passed over here and corrected only by repairSelection().
std::optional<ClipboardItem> ClipboardHistoryController::selectedRecord() const
{
    const QList<ClipboardItem>& items = m_visible->items();
    if (items.isEmpty())
        return std::nullopt;
    if (const std::optional<QString> id = m_ui->selectedItemID()) {
        const qsizetype index = m_visible->indexOf(*id);
        if (index >= 0)
            return items.at(index);
    }
    return items.first();
}

// Keeps a selection that is still listed; otherwise selects the first record, or none when the
// list is empty.
void ClipboardHistoryController::repairSelection()
{
    const std::optional<QString> id = m_ui->selectedItemID();
    if (id && m_visible->indexOf(*id) >= 0)
        return;
    const QList<ClipboardItem>& items = m_visible->items();
    m_ui->setSelectedItemID(items.isEmpty() ? std::nullopt : std::optional<QString>(items.first().id));
}

// An open category form comes first, then the plain keys, then the Ctrl shortcuts. A key that is
// not taken goes on to the panel's widgets, which is how typing reaches the search field.
bool ClipboardHistoryController::handleKeyDown(QKeyEvent* event)
{
    if (m_ui->showingAddCategory()) {
        // The form's field takes every key; Escape closes only the form.
        if (event->key() != Qt::Key_Escape)
            return false;
        m_ui->setShowingAddCategory(false);
        return true;
    }

    const QList<ClipboardItem>& items = m_visible->items();
    const std::optional<ClipboardItem> selected = selectedRecord();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selected) {
            paste(*selected);
            return true;
        }
        break;
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // With a search text, Backspace edits it; Ctrl+Backspace deletes the record all the same.
        if ((event->modifiers().testFlag(Qt::ControlModifier) || m_ui->searchQuery().isEmpty()) && selected) {
            deleteWithKey(*selected);
            return true;
        }
        break;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        // Taken even with nothing to select, so the arrow does not reach the search field.
        if (items.isEmpty())
            return true;
        const std::optional<QString> id = m_ui->selectedItemID();
        // The selection stops at both ends and does not wrap: among 5 records, Down at index 4
        // stays at 4 and Up at 0 stays at 0. Without a listed selection either arrow selects the
        // first record.
        const qsizetype index = id ? m_visible->indexOf(*id) : -1;
        qsizetype next = 0;
        if (index >= 0) {
            next = event->key() == Qt::Key_Down ? std::min(index + 1, items.size() - 1) : std::max<qsizetype>(index - 1, 0);
        }
        m_ui->setSelectedItemID(items.at(next).id);
        return true;
    }
    default:
        break;
    }

    if (!KeyModifiers::heldExactly(*event, Qt::ControlModifier))
        return false;
    const int key = event->key();
    // While a record is listed, Ctrl+C copies that record, whatever is marked in the search field.
    // With an empty list the key passes on to the field.
    if (key == Qt::Key_C && selected) {
        copyOnly(*selected);
        return true;
    }
    if (key == Qt::Key_T && selected) {
        translate(*selected);
        return true;
    }
    // Ctrl+1 selects the category at index 0. With 3 categories, Ctrl+5 matches none and is not
    // taken.
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        const int n = key - Qt::Key_0;
        const QList<ClipboardCategory>& categories = m_store.categories();
        if (n <= categories.size()) {
            m_ui->setSelectedCategoryID(categories.at(n - 1).id);
            return true;
        }
    }
    return false;
}

// The position is read before the deletion, since the id can't be found afterwards. Of 5 records,
// deleting index 2 selects the one that moves up into index 2; deleting index 4 leaves 4 records
// and selects index 3. Repeated presses thus work their way through the list.
void ClipboardHistoryController::deleteWithKey(const ClipboardItem& record)
{
    const qsizetype position = std::max<qsizetype>(0, m_visible->indexOf(record.id));
    m_store.deleteItem(record.id);
    // The next selection is picked from this list right below, so the record must be gone from it
    // by then.
    m_visible->removeLocally(record.id);
    const QList<ClipboardItem>& items = m_visible->items();
    if (items.isEmpty())
        m_ui->setSelectedItemID(std::nullopt);
    else
        m_ui->setSelectedItemID(items.at(std::min(position, items.size() - 1)).id);
}

QRectF ClipboardHistoryController::anchorRect() const
{
    // Gives the hand-offs a fixed rectangle when no panel was ever built.
    if (!m_panel)
        return QRectF(360, 360, 380, 220);
    return ScreenGeometry::toYUp(QRectF(m_panel->geometry()), ScreenGeometry::primaryGeometry());
}

// The record goes onto the clipboard before anything can return early, so each later exit still
// leaves it there to be pasted by hand.
void ClipboardHistoryController::paste(const ClipboardItem& item)
{
    m_store.copyToPasteboard(item);
    const std::optional<Platform::RunningApplication> target = m_previousApp;
    hideUnlessPinned();
    // Without a target, or with one of our own, the record stays on the clipboard.
    if (!target || isFamily(*target))
        return;
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace)
        return;
    workspace->activate(*target);
    auto* access = Platform::Services::get<Platform::PrivacyAccess>();
    if (!access || !access->isAccessibilityTrusted(false))
        return; // the target is in front with the record on the clipboard: the user pastes
    // A second paste within the delay replaces the first, so Ctrl+V is typed once, with the later
    // record on the clipboard.
    if (m_pendingPaste)
        m_pendingPaste->cancel();
    QPointer<ClipboardHistoryController> self(this);
    const Platform::RunningApplication app = *target;
    // Typing waits for pasteDelayMs because the activation just requested may not have taken
    // effect yet. The callback holds its own copy of the target, so opening the panel again
    // meanwhile does not redirect the paste.
    m_pendingPaste = m_clock->schedule(pasteDelayMs, [self, app] {
        if (self)
            self->sendCtrlV(app);
    });
}

void ClipboardHistoryController::sendCtrlV(const Platform::RunningApplication& target)
{
    // The scheduled call is now running, so there is nothing left for a later paste() to cancel.
    m_pendingPaste.reset();
    // A refused or overtaken activation leaves another application in front: typing now would
    // paste the record there.
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    const std::optional<Platform::RunningApplication> front = workspace ? workspace->frontmostApplication() : std::nullopt;
    if (!front || !front->isSameInstance(target)) {
        Log::info(QStringLiteral("clipboard panel: the paste target is not in front; nothing typed"));
        return;
    }
    auto* keys = Platform::Services::get<Platform::SyntheticKeys>();
    if (!keys)
        return;
    // Unmarked: the paste stands for the user's own keystroke, and our monitors count it as one.
    const auto result = keys->pressUnmarked(keyCodeV, Platform::InputMonitor::commandFlag, target);
    if (result != Platform::SyntheticKeys::Result::posted)
        Log::info(QStringLiteral("clipboard panel: the paste target does not hold the keyboard; nothing typed"));
}

// Unlike paste(), this brings no application forward and types nothing.
void ClipboardHistoryController::copyOnly(const ClipboardItem& item)
{
    m_store.copyToPasteboard(item);
    hideUnlessPinned();
}

QImage ClipboardHistoryController::readableImage(const ClipboardItem& item)
{
    if (item.kind != ClipboardItemKind::image || !item.imageFilename)
        return {};
    return m_store.image(item);
}

// Pictures go to text recognition in its translating mode, and everything else is translated as
// text. The anchor is where the panel stands, so the result can appear in its place.
void ClipboardHistoryController::translate(const ClipboardItem& item)
{
    const QRectF anchor = anchorRect();
    hideUnlessPinned();
    const QImage image = readableImage(item);
    if (!image.isNull()) {
        m_handOffs.recognizeImage(image, anchor, false);
        return;
    }
    // Also a picture whose file is gone: its label is what is left to translate.
    m_handOffs.translateText(item.text, L("Clipboard"));
}

void ClipboardHistoryController::extractOCR(const ClipboardItem& item)
{
    // Read before hiding: for a record without a readable picture nothing happens and the panel
    // stays open.
    const QImage image = readableImage(item);
    if (image.isNull())
        return;
    const QRectF anchor = anchorRect();
    hideUnlessPinned();
    m_handOffs.recognizeImage(image, anchor, true);
}

void ClipboardHistoryController::sendToAI(const ClipboardItem& item)
{
    hideUnlessPinned();
    const QImage image = readableImage(item);
    if (!image.isNull()) {
        m_handOffs.sendImageToAI(image);
        return;
    }
    // The text is loaded first, so the assistant already has its subject when the workbench comes
    // up.
    AIAssistantModel::shared().loadSubject(item.text);
    showWorkbench(AppState::MainPane::ai);
}

void ClipboardHistoryController::openSettings()
{
    hideUnlessPinned();
    // Chosen before the workbench is shown, so that it opens on the hotkeys tab.
    AppState::shared().setSettingsTab(AppState::SettingsTab::hotkeys);
    showWorkbench(AppState::MainPane::settings);
}
#include "moc_ClipboardHistoryController.cpp"
