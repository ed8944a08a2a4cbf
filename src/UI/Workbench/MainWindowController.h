#pragma once

#include "App/AppState.h"
#include "App/RunSeams.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QTimer>

#include <functional>

class AppSettings;
class MainView;
class QMainWindow;
class QMenuBar;
class WorkbenchWindow;

// The workbench: the application's one ordinary window, built at its first show and kept for the
// life of the process (closing only hides it). It opens on the screen under the pointer, stays
// inside that screen's visible area, keeps its size across launches, and tells the capsule to
// look again whenever it appears, goes or is minimised: the capsule takes its place while it is
// away. Everything else reaches it through WorkbenchPresenter (AppState::seams().workbench).
// Main thread only.
class MainWindowController : public QObject, public WorkbenchPresenter {
    Q_OBJECT

public:
    static constexpr QSize initialSize{1120, 760};
    static constexpr QSize minimumSize{840, 560};
    // The user-defaults key of the saved frame: "x y width height" in Qt's coordinates.
    static inline const QString frameAutosaveName = QStringLiteral("VeltoraWorkspaceV3");
    // The quiet time after the last move or resize before the frame is saved.
    static constexpr int frameSaveDelayMs = 500;

    // The application's controller, created on first use and never released.
    static MainWindowController& shared();
    // Makes shared() the run state's workbench and registers the panes this build has.
    static void install();
    // The view of every workbench pane, as the window and the render harness show them.
    static void installPanes();

    // A controller of its own (tests); the application uses shared(). Its window goes with it.
    MainWindowController(AppState& state, AppSettings& settings, QObject* parent = nullptr);
    ~MainWindowController() override;

    // Where the adopted main menu comes from; by default the running delegate's.
    void setMenuBarSource(std::function<QMenuBar*()> source) { m_menuBarSource = std::move(source); }

    // ---- WorkbenchPresenter
    // Shows the window on `pane` (the pane on display stays when it is the same), building it
    // the first time, on the screen under the pointer, in front and active.
    void show(AppState::MainPane pane) override;
    bool isInFront() const override;
    void orderOut() override;
    void bringBackKeyAndActive() override;

    // Takes the window off the screen; the capsule looks again on the next turn of the event loop.
    void hide();

    // None before the first show.
    QMainWindow* window() const;
    MainView* mainView() const;

private:
    friend class WorkbenchWindow;

    void ensureWindow();
    void restoreSavedSize();
    void saveFrame();
    // The window's frame with its decorations, in the y-up space, and setting it.
    QRectF frameInYUp() const;
    void setFrameInYUp(const QRectF& frame);
    void learnFrameMargins();
    void activate();
    void syncCapsule();
    void syncCapsuleLater();

    // From the window.
    void windowWillClose();
    void windowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    void windowFrameChanged();
    void windowExposed();

    AppState& m_state;
    AppSettings& m_settings;
    std::function<QMenuBar*()> m_menuBarSource;
    QPointer<WorkbenchWindow> m_window;
    QPointer<MainView> m_view;
    QMargins m_frameMargins;
    bool m_activationPending = false;
    QTimer m_frameSave;
};
