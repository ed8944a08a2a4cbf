#pragma once

#include "App/Capsule/CapsuleDockEdge.h"
#include "App/Capsule/CapsuleStyle.h"
#include "Platform/Screens.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/Engines/ProviderID.h"
#include "Translate/TargetLanguage.h"
#include "UI/Capsule/EdgeDockZone.h"
#include "UI/DesignSystem/UiClock.h"
#include "Util/Async/CancelToken.h"
#include "Util/Async/RequestContext.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class AppState;
class QuickActionStatus;
class QMenu;
class VeltoPetPanel;

// The quick actions the capsule starts on the application the user works in: from the pet menu
// and the pill's translate button, and the workbench from the menu. The defaults are the
// workbench's quick-action entry points (VeltoActions); tests record them instead.
struct CapsuleActions {
    std::function<void()> contextualTranslation;
    std::function<void()> contextualSummary;
    std::function<void()> openWorkbench;

    static CapsuleActions defaults();
};

// The owner of the floating capsule: one frameless panel above ordinary windows on every
// desktop, never focused, showing the pet, the edge-docked pill or the expanded quick panel. It
// decides when the panel shows and how large it is, where it sits and docks, collapses the
// expanded panel on Escape and on a click elsewhere, runs the pet's idle and roaming loops and
// its menu, and publishes the pieces of pet state the views draw. One per process, shared();
// main thread only.
//
// Geometry is kept in the y-up space of Platform::Screens (origin at the primary screen's
// bottom-left corner, a frame's origin is its bottom-left corner) and converted at the window.
class CapsuleController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool petWalking READ petWalking WRITE setPetWalking NOTIFY petWalkingChanged)
    Q_PROPERTY(int petTapSequence READ petTapSequence NOTIFY petTapSequenceChanged)
    Q_PROPERTY(bool petDeskPose READ petDeskPose NOTIFY petDeskPoseChanged)
    Q_PROPERTY(bool isFileDropTargeted READ isFileDropTargeted WRITE setFileDropTargeted NOTIFY isFileDropTargetedChanged)

public:
    // Draws a number uniformly from lo…hi.
    using RandomSource = std::function<double(double lo, double hi)>;

    // Pet timings, in milliseconds.
    static constexpr qint64 deskPoseMs = 5800;
    static constexpr qint64 idleFirstWaitMs = 9000;
    static constexpr qint64 idleRetryMs = 3000;
    static constexpr qint64 idleAfterPoseMinMs = 42000;
    static constexpr qint64 idleAfterPoseMaxMs = 72000;
    static constexpr qint64 roamFirstWaitMs = 2500;
    static constexpr qint64 roamPauseMs = 6000;
    static constexpr qint64 walkStepMs = 80;
    static constexpr qint64 snapDurationMs = 200;

    // The user-defaults key of the panel's origin.
    static inline const QString originKey = QStringLiteral("qx.capsuleOrigin");

    // The application's instance, created on first use and kept for the process's life.
    static CapsuleController& shared();
    // A controller of its own (tests): its stores, clock and random source.
    CapsuleController(AppSettings& settings, AppState& state, QuickActionStatus& status,
                      std::shared_ptr<UiClock> clock, RandomSource random, QObject* parent = nullptr);
    ~CapsuleController() override;

    // A random source seeded once from the system's.
    static RandomSource seededRandom(quint32 seed);

    void setActions(CapsuleActions actions) { m_actions = std::move(actions); }
    const CapsuleActions& actions() const { return m_actions; }

    // What the capsule's faces share with the controller: the quick-action status and the clock
    // of their timed work.
    QuickActionStatus& status() const { return m_status; }
    const std::shared_ptr<UiClock>& clock() const { return m_clock; }

    // ---- Life cycle
    // Wires the observers, starts the pet loops (not under --regression), then sync() and
    // syncSize(). Installs this controller as the run state's capsule. The wiring happens once;
    // later calls only sync() and syncSize().
    void install();
    // Shows or hides the panel for the current conditions; safe at any time.
    void sync();
    // Sizes and anchors an existing panel for the current face.
    void syncSize();
    // Creates the panel if needed, places it and shows it without activating anything.
    void show();
    VeltoPetPanel* ensurePanel();
    VeltoPetPanel* panel() const;

    static QSizeF currentCompactSize();
    // The size of the face the panel shows now.
    QSizeF targetSize() const;

    // Whether the panel is visible and its frame contains `point` (y-up).
    bool contains(const QPointF& point) const;

    void updateAccessibilityLabel();
    // The label updateAccessibilityLabel() gives the panel.
    QString accessibilityLabel() const;

    void removeExpandedDismissMonitors();
    bool hasExpandedDismissMonitors() const { return m_localMonitor; }

    // Notes the panel's new origin; the panel calls it whenever it moves. The origin is stored at
    // once unless a move is under way (a drag, a walk, a slide), which stores it when it ends, and
    // at the latest when the application quits.
    void windowDidMove();
    // Brackets a move made of many steps; moves may nest, the outermost end stores the origin.
    void beginMove();
    void endMove();
    bool moveUnderway() const { return m_movesUnderway > 0; }
    // Stores an origin a move has not stored yet.
    void storePendingOrigin();

    bool suspendedForCapture() const { return m_suspendedForCapture; }
    void setSuspendedForCapture(bool suspended) { m_suspendedForCapture = suspended; }

    // ---- Placement and docking
    void positionIfNeeded();
    void clampToVisibleScreen();
    void snapPillToScreenEdge(bool animated);
    void toggleCapsuleStyle();
    void toggleDockEdge();
    // The panel's frame (y-up); empty without a panel.
    QRectF panelFrame() const;
    // Moves the panel to `frame` (y-up) and stores its origin.
    void setPanelFrame(const QRectF& frame);
    std::optional<QPointF> savedOrigin() const;
    // The visible frame of the panel's screen, else of the main screen; none without screens.
    std::optional<QRectF> visibleFrameOfPanel() const;
    // The screens and the pointer (y-up), empty without a screens service.
    static QList<Platform::Screens::Screen> screens();
    static QPointF pointerLocation();

    // The zone of a point of the pill in its own coordinates (origin top left).
    static EdgeDockZone pillZone(const QPointF& localPoint, const CapsuleDockEdge& dockEdge);

    // ---- Pet state and behaviour
    bool petWalking() const { return m_petWalking; }
    void setPetWalking(bool walking);
    int petTapSequence() const { return m_petTapSequence; }
    bool petDeskPose() const { return m_petDeskPose; }
    bool petHovered() const { return m_petHovered; }
    void setPetHovered(bool hovered) { m_petHovered = hovered; }
    bool isFileDropTargeted() const { return m_fileDropTargeted; }
    void setFileDropTargeted(bool targeted);

    void petWasClicked();
    void performDeskPose(qint64 durationMs);
    void stopDeskPose();
    // One walk attempt; `done` runs when it has ended (at once when it gives up). The walk keeps
    // off the program's own open floating panels.
    void roamOneStep(std::function<void()> done = {});
    // The frames (y-up) of the program's own floating windows on screen, the capsule's aside.
    QList<QRectF> ownPanelFrames() const;
    bool loopsRunning() const { return m_roamTask || m_idleActionTask; }
    // While the session is locked the panel is hidden and the pet's loops rest; they start again
    // from their first waits when it is unlocked. Follows the platform's session lock once installed.
    void setSessionLocked(bool locked);
    bool sessionLocked() const { return m_sessionLocked; }

    // The pet menu, built anew for the current style, dock edge and target.
    QMenu* makePetMenu();
    // Pops the pet menu up at `globalPos` (Qt's global space).
    void showPetMenu(const QPoint& globalPos);
    void petTranslate();
    void petSummarize();
    void togglePetRoaming();
    void openWorkspace();
    void hidePet();

    // ---- Dropped files
    // The extensions a drop takes as documents and as images (lower case).
    static const QSet<QString>& supportedDropDocumentExtensions();
    static const QSet<QString>& supportedDropImageExtensions();
    // Router requests of a dropped Office or PDF file, and groups of a text document.
    static constexpr int dropBatchSize = 16;
    static constexpr int dropTextGroupSize = 20;
    static constexpr int dropMaxTextBlocks = 10000;
    // The characters of translation a text document's result shows.
    static constexpr int dropPreviewLength = 1200;

    // Translates the first regular file among `files` beside it (Office, PDF, text documents)
    // or recognises an image's text and opens the result card for it, reporting in the
    // quick-action status. Returns at once; a new drop cancels the one before.
    void handleDroppedFiles(const QList<QUrl>& files);
    // Whether a drop's task exists (the last one stays until the next drop).
    bool hasFileDropTask() const { return m_fileDropTask.has_value(); }
    // The values one drop takes when it starts and keeps to its end.
    struct Drop {
        QString path;
        QString name;
        QString extension;
        QUuid token;
        TargetLanguage target;
        std::optional<TargetLanguage> source;
        ProviderID providerID = ProviderID::openAI;
        bool fallbackToApple = false;
        ProviderConfig config;
        RequestContext context;
        QuickActionStatus* status = nullptr;

        // Shows the running step in the drop's entry while it is current and runs.
        void updateDetail(const QString& detail) const;
        // Asks the router for `texts` in consecutive groups of `groupSize`, one after the
        // other, showing which part is under way.
        QCoro::Task<QStringList> translateInGroups(QStringList texts, int groupSize) const;
    };
    // The translate operation a drop hands the Office rewriter and the PDF exporter: the texts
    // in router requests of dropBatchSize, one after the other; nothing asked for no texts.
    static QCoro::Task<QStringList> translateBatch(std::shared_ptr<Drop> drop, QStringList texts);

Q_SIGNALS:
    void petWalkingChanged();
    void petTapSequenceChanged();
    void petDeskPoseChanged();
    void isFileDropTargetedChanged();
    // The files of a drop, for the workflow that translates them.
    void filesDropped(const QList<QUrl>& files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Seam;

    // Runs `action` on the next turn of the event loop, unless this controller is gone.
    void later(std::function<void()> action);
    bool workbenchInFront() const;
    bool shouldShow() const;
    void storeOrigin(const QPointF& origin);
    void installExpandedDismissMonitors();
    void startRoamLoop();
    void startIdleLoop();
    void stopPetLoops();
    void idleTick();
    void roamTick();
    void walkStep(int step, QPointF start, QPointF target, std::function<void()> done);
    void animateFrame(const QRectF& from, const QRectF& to, qint64 elapsedMs, std::function<void()> done);
    QCoro::Task<> runDrop(QUrl url, CancelToken token);
    QCoro::Task<> runDropSteps(std::shared_ptr<Drop> drop);
    void expandForDrop();

    AppSettings& m_settings;
    AppState& m_state;
    QuickActionStatus& m_status;
    std::shared_ptr<UiClock> m_clock;
    RandomSource m_random;
    CapsuleActions m_actions;

    QPointer<VeltoPetPanel> m_panel;
    QList<QMetaObject::Connection> m_cancellables;
    bool m_installed = false;
    bool m_petHovered = false;
    std::shared_ptr<UiClock::Pending> m_roamTask;
    std::shared_ptr<UiClock::Pending> m_idleActionTask;
    std::shared_ptr<UiClock::Pending> m_deskPoseTask;
    std::shared_ptr<UiClock::Pending> m_walkTask;
    std::shared_ptr<UiClock::Pending> m_snapTask;
    int m_movesUnderway = 0;
    // Where the panel is while a move is under way; what is stored when it ends.
    std::optional<QPointF> m_pendingOrigin;
    std::optional<QPointF> m_storedOrigin;
    QMetaObject::Connection m_globalMonitor;
    bool m_localMonitor = false;
    bool m_isSnappingDockEdge = false;
    bool m_petWalking = false;
    int m_petTapSequence = 0;
    bool m_petDeskPose = false;
    bool m_fileDropTargeted = false;
    bool m_suspendedForCapture = false;
    bool m_sessionLocked = false;
    // Whether the pet's idle and roaming loops run at all (not in a regression run).
    bool m_petLoopsWanted = false;
    QMetaObject::Connection m_stateCancellable;
    QMetaObject::Connection m_expandedCancellable;
    // The last values the preference observers saw, to drop repeated equal values.
    std::optional<bool> m_lastShowCapsule;
    std::optional<CapsuleStyle> m_lastStyle;
    std::optional<CapsuleDockEdge> m_lastDockEdge;
    std::optional<bool> m_lastExpanded;
    std::optional<QCoro::Task<>> m_fileDropTask;
    CancelToken m_fileDropToken;
};
