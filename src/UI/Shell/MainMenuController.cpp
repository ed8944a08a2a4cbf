/*
 * Builds the application's menu bar and triggers its shortcuts itself. build() fills the bar with
 * actions that call the delegate, the focused widget or the active window, and install() adds an
 * event filter on the whole application. A key press then runs from eventFilter() to
 * handleKeyPress(), which gives way to a recording shortcut field, tries the workbench shortcut,
 * leaves the edit keys alone and last compares the press with the shortcuts of actions(). The menu
 * is thus also the key table: an action added in build() with a key needs no further wiring.
 */
#include "UI/Shell/MainMenuController.h"

#include "App/AppDelegate.h"
#include "App/AppSettings.h"
#include "Hotkey/HotkeySpec.h"
#include "Platform/KeyCodeTable.h"
#include "UI/Shell/HotkeyField.h"
#include "Util/Localization.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>

namespace {

std::optional<quint32> virtualKeyCode(const QKeyEvent* event)
{
    return Platform::KeyCodeTable::virtualKeyCodeOfKeyEvent(event->nativeScanCode(), event->key());
}

// The edit commands go to the focused widget when it has them (text fields do).
void sendToFocus(const char* slot)
{
    // The slot is looked up by name at run time, so a focused widget without it is left unchanged.
    if (QWidget* focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, slot);
}

// Tells the keys that the focused widget must receive itself. They match the shortcuts of the Edit
// menu in build(), so a key added there for an editing command belongs here too.
bool isEditKey(const QKeySequence& key)
{
    static const QList<QKeySequence> keys = {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_X),
                                             QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_V),
                                             QKeySequence(Qt::CTRL | Qt::Key_A)};
    return keys.contains(key);
}

} // namespace

MainMenuController::MainMenuController(AppDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
{
}

MainMenuController::~MainMenuController()
{
    removeWorkbenchShortcutMonitor();
    delete m_menuBar;
}

void MainMenuController::install()
{
    build();
    // Calling install() again rebuilds the bar but handles no press twice, since Qt keeps a single
    // registration of the same filter object.
    qApp->installEventFilter(this);
    m_monitorInstalled = true;
}

void MainMenuController::removeWorkbenchShortcutMonitor()
{
    // The flag makes a second call harmless, as when the monitor was removed before the destructor
    // asks for it again.
    if (!m_monitorInstalled)
        return;
    qApp->removeEventFilter(this);
    m_monitorInstalled = false;
}

void MainMenuController::build()
{
    // A bar already adopted by a window is replaced there, so the window keeps a menu.
    QPointer<QMenuBar> previous = m_menuBar;
    // The window is found as the old bar's parent, so it must be read before that bar is replaced.
    // On the first build there is no old bar and the new one stays without a window.
    auto* host = previous ? qobject_cast<QMainWindow*>(previous->parentWidget()) : nullptr;
    m_menuBar = new QMenuBar;
    m_menuBar->setObjectName(QStringLiteral("mainMenu"));
    if (host)
        host->setMenuBar(m_menuBar); // deletes the previous bar
    else
        delete previous;
    // Each handler copies this guarded pointer, so an action triggered after the delegate is gone
    // does nothing.
    QPointer<AppDelegate> delegate = m_delegate;
    auto add = [](QMenu* menu, const QString& title, const char* name, QKeySequence key, std::function<void()> run) {
        QAction* action = menu->addAction(title);
        action->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            action->setShortcut(key);
        // The monitor below triggers the key equivalents, whichever window has the focus.
        action->setShortcutContext(Qt::WidgetShortcut);
        // The action is also the context object, so the handler goes away together with its menu
        // item.
        QObject::connect(action, &QAction::triggered, action, std::move(run));
        return action;
    };
    // Turns a delegate method without arguments into a handler: call(&AppDelegate::showAbout) runs
    // showAbout() at the time of the trigger, not now.
    auto call = [delegate](void (AppDelegate::*member)()) {
        return [delegate, member] {
            if (delegate)
                (delegate.data()->*member)();
        };
    };
    auto pane = [delegate](AppState::MainPane p) {
        return [delegate, p] {
            if (delegate)
                delegate->showPane(p);
        };
    };

    QMenu* app = m_menuBar->addMenu(QStringLiteral("Veltora Pro"));
    app->setObjectName(QStringLiteral("applicationMenu"));
    // An empty key leaves the action without a shortcut, and handleKeyPress() passes over it.
    add(app, L("About Veltora Pro"), "showAbout", {}, call(&AppDelegate::showAbout));
    add(app, L("Instructions for use…"), "showOnboarding", {}, call(&AppDelegate::showOnboarding));
    app->addSeparator();
    add(app, L("Settings…"), "showSettings", QKeySequence(Qt::CTRL | Qt::Key_Comma), call(&AppDelegate::showSettings));
    app->addSeparator();
    add(app, L("Hide Veltora Pro"), "hide", QKeySequence(Qt::CTRL | Qt::Key_H), [] {
        // A window with WA_DontShowOnScreen counts as visible to Qt though it is not on screen,
        // hence the separate test; it and the bridge window stay as they are.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !window->testAttribute(Qt::WA_DontShowOnScreen) && window->objectName() != QStringLiteral("translationBridgeWindow"))
                window->hide();
        }
    });
    add(app, L("Exit Veltora Pro"), "terminate", QKeySequence(Qt::CTRL | Qt::Key_Q), [] { QCoreApplication::quit(); });

    QMenu* edit = m_menuBar->addMenu(L("Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    // These keys are set for the match in isEditKey() and for display; handleKeyPress() does not
    // trigger them, so the handlers serve a choice made in the menu.
    add(edit, L("Undo"), "undo", QKeySequence(Qt::CTRL | Qt::Key_Z), [] { sendToFocus("undo"); });
    add(edit, L("Cut"), "cut", QKeySequence(Qt::CTRL | Qt::Key_X), [] { sendToFocus("cut"); });
    add(edit, L("Copy"), "copy", QKeySequence(Qt::CTRL | Qt::Key_C), [] { sendToFocus("copy"); });
    add(edit, L("Paste"), "paste", QKeySequence(Qt::CTRL | Qt::Key_V), [] { sendToFocus("paste"); });
    add(edit, L("Select all"), "selectAll", QKeySequence(Qt::CTRL | Qt::Key_A), [] { sendToFocus("selectAll"); });

    QMenu* window = m_menuBar->addMenu(L("Window"));
    window->setObjectName(QStringLiteral("windowMenu"));
    add(window, L("Workbench overview"), "showWorkspace", {}, call(&AppDelegate::showWorkspace));
    add(window, L("Reading and writing"), "showEditorPane", QKeySequence(Qt::CTRL | Qt::Key_1), pane(AppState::MainPane::editor));
    add(window, L("Web page translation"), "showWebsitesPane", QKeySequence(Qt::CTRL | Qt::Key_2), pane(AppState::MainPane::websites));
    add(window, L("Document translation"), "showDocumentsPane", QKeySequence(Qt::CTRL | Qt::Key_3), pane(AppState::MainPane::documents));
    add(window, L("Screens and apps"), "showScreenPane", QKeySequence(Qt::CTRL | Qt::Key_4), pane(AppState::MainPane::screen));
    add(window, L("AI assistant"), "showAIPane", QKeySequence(Qt::CTRL | Qt::Key_5), pane(AppState::MainPane::ai));
    add(window, L("Live subtitles"), "showLivePane", QKeySequence(Qt::CTRL | Qt::Key_6), pane(AppState::MainPane::live));
    window->addSeparator();
    add(window, L("Close"), "performClose", QKeySequence(Qt::CTRL | Qt::Key_W), [] {
        // Null when none of the application's windows is active; the command then does nothing.
        if (QWidget* active = QApplication::activeWindow())
            active->close();
    });
    add(window, L("Minimize"), "performMiniaturize", QKeySequence(Qt::CTRL | Qt::Key_M), [] {
        if (QWidget* active = QApplication::activeWindow())
            active->showMinimized();
    });
    window->addSeparator();
    add(window, L("Show/hide suspended capsules"), "toggleCapsule", {}, call(&AppDelegate::toggleCapsule));
}

QMenuBar* MainMenuController::menuBar() const
{
    return m_menuBar;
}

// Collects the items of each top-level menu in menu order, which is also the order in which
// handleKeyPress() looks for a match. It goes one level deep: the items of a nested submenu would
// not be found.
QList<QAction*> MainMenuController::actions() const
{
    QList<QAction*> result;
    if (!m_menuBar)
        return result;
    for (QAction* top : m_menuBar->actions()) {
        if (!top->menu())
            continue;
        for (QAction* item : top->menu()->actions()) {
            if (!item->isSeparator())
                result.append(item);
        }
    }
    return result;
}

// Returns true when the press is used up and must not reach the widgets, false to let it travel
// on.
bool MainMenuController::handleKeyPress(QKeyEvent* event)
{
    // A recording shortcut field takes every combination, the workbench shortcut included.
    if (const auto* field = qobject_cast<const HotkeyField*>(QApplication::focusWidget()); field && field->isRecording())
        return false;

    const auto keyCode = virtualKeyCode(event);
    // A key without a virtual code gives no spec; the workbench test then fails and the menu
    // shortcuts are still tried.
    const auto spec = keyCode ? HotkeySpec::fromKeyEvent(quint16(*keyCode), event->modifiers()) : std::nullopt;
    // The setting is read at each press, so a new shortcut works at once. Being tested first, it
    // wins over the menu: set to Ctrl+1, it opens the workbench and not the editor pane.
    if (spec && *spec == AppSettings::shared().hotkeyWorkbench()) {
        // A held key runs the command once; its repeats are still consumed, so they do not reach
        // the focused widget as typing.
        if (!event->isAutoRepeat() && m_delegate)
            m_delegate->showWorkspace();
        return true;
    }

    const QKeySequence pressed(event->keyCombination());
    // Must come before the loop, where the Edit menu's actions would match the same keys and
    // swallow them. Ctrl+C thus goes on to the text field, which copies by itself.
    if (isEditKey(pressed))
        return false;
    // Ctrl+3, for example, matches showDocumentsPane, triggers it and is consumed; a combination
    // no action has falls through to the widgets.
    for (QAction* action : actions()) {
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
            if (!event->isAutoRepeat())
                action->trigger();
            return true;
        }
    }
    return false;
}

bool MainMenuController::eventFilter(QObject* watched, QEvent* event)
{
    // A key press visits the window, then each widget up the chain; the window's visit decides.
    if (event->type() == QEvent::KeyPress && qobject_cast<QWindow*>(watched))
        return handleKeyPress(static_cast<QKeyEvent*>(event));
    return false;
}
#include "moc_MainMenuController.cpp"
