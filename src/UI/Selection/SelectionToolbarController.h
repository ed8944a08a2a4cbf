#pragma once

#include "App/CustomSelectionAction.h"
#include "Capture/Selection/SelectionAction.h"
#include "Capture/Selection/SelectionSnapshot.h"
#include "Platform/InputMonitor.h"
#include "Platform/RunningApplication.h"
#include "Platform/Screens.h"
#include "Util/Async/Async.h"
#include "Util/Async/CancelToken.h"
#include "Util/Async/RequestContext.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class ClipboardSelectionCandidate;
class OfficeEditSession;
class OfficeReadingController;
class QuickActionStatus;
class QWidget;
class SelectionCardController;
class SelectionToolbarModel;
class SelectionToolbarView;

// The selection toolbar: a small floating bar that appears beside text the user has just selected
// in another application and hands the selection to the result card (or, while the Office reading
// bar holds a document selection, to that bar).
//
// It watches the user's input through the global monitor (input aimed at other applications) and
// an application event filter (input in our own windows). A drag of at least 4 points, a multiple
// click or a keyboard selection in another application reads that application's selection 220 ms
// later and shows the toolbar beside it. Clicks, typing and application switches elsewhere hide
// it unless the user pinned it by dragging its grip; Escape hides it and the card. Selections that
// can only be read through the application's own Copy command (WeChat, WPS) are read when an action
// is chosen, under a quick-action status entry. The toolbar never takes the keyboard.
//
// Coordinates are in the y-up space of Platform::Screens. Main thread only.
class SelectionToolbarController : public QObject {
    Q_OBJECT

public:
    // Where selections come from. Each has the application's reader as its default; tests replace them.
    struct Readers {
        // The focused element's selection of an application.
        std::function<QCoro::Task<std::optional<SelectionSnapshot>>(Platform::RunningApplication)> selection;
        // A selection read later through the application's Copy command (WeChat), or none.
        std::function<std::optional<SelectionSnapshot>(const Platform::RunningApplication&)> clipboardCandidate;
        // A WPS Office document selection, read later through the Office session, or none.
        std::function<std::optional<SelectionSnapshot>(const Platform::RunningApplication&)> officeCandidate;
        // Reading a deferred selection; each fails with the reader's user-facing message.
        std::function<QCoro::Task<SelectionSnapshot>(std::shared_ptr<OfficeEditSession>, RequestContext)> readOffice;
        std::function<QCoro::Task<SelectionSnapshot>(std::shared_ptr<ClipboardSelectionCandidate>, RequestContext)>
            readClipboard;

        static Readers defaults();
    };

    // What the placement needs to know.
    struct PlacementInput {
        std::optional<QRectF> bounds; // the selection's box
        QPointF point;                // the pointer at the gesture
        bool clipboardCandidate = false;
        bool editable = false;
        int customActions = 0; // enabled ones
        bool pinned = false;
        QRectF panelFrame; // where a pinned toolbar is now
        // The width the row's buttons take at their whole titles: the toolbar grows to it where
        // longer titles or key texts than the default width was drawn for need more.
        double contentWidth = 0;
        QList<Platform::Screens::Screen> screens;
    };

    static constexpr double editableWidth = 562;
    static constexpr double readOnlyWidth = 424;
    static constexpr double height = 46;
    static constexpr double gapBelow = 10;
    static constexpr double offsetAbove = 14;
    static constexpr double gapAboveCopied = 16;
    static constexpr int captureDelayMs = 220;
    static constexpr int secondAttemptDelayMs = 160;
    static constexpr double minimumDrag = 4.0;
    static constexpr quint32 escapeKeyCode = 53;

    static SelectionToolbarController& shared();
    explicit SelectionToolbarController(QObject* parent = nullptr);
    ~SelectionToolbarController() override;

    // The card, reading bar and status it hands actions to (the shared ones by default), its
    // selection readers and how it waits.
    void setCard(SelectionCardController* card) { m_card = card; }
    void setReadingBar(OfficeReadingController* bar) { m_readingBar = bar; }
    void setStatus(QuickActionStatus* status) { m_status = status; }
    void setReaders(Readers readers) { m_readers = std::move(readers); }
    void setSleeper(Sleeper sleeper) { m_sleeper = std::move(sleeper); }

    // Installs the monitors and the subscriptions, once.
    void install();
    // Removes them and hides the toolbar; a later install() starts again.
    void stop();
    // The selection hotkey: shows the toolbar for the front application's selection at once, or
    // reports why it cannot. A press that finds the toolbar already showing the same selection
    // brings it under the pointer with its first action marked.
    void showForSelection();
    // Runs `action` on the selection once the hotkey path has shown the toolbar (at once when it
    // is not reading one): the workbench's "translate selection" right after showForSelection().
    void performWhenShown(SelectionAction action);
    // Reinstalls the monitors once Accessibility has been granted since they were installed.
    void refreshMonitorsIfAccessibilityChanged();

    // Shows the toolbar for `snapshot`; `point` is the pointer at the gesture.
    void present(const SelectionSnapshot& snapshot, const QPointF& point);
    // Hides the toolbar, forgets the selection and the pin.
    void hide();
    // Runs a built-in action, or a custom prompt action, on the selection.
    void perform(SelectionAction action);
    void performCustom(const CustomSelectionAction& action);

    // One input event; `local` for events in our own windows.
    void handle(const Platform::InputEvent& event, bool local);

    // The toolbar's frame for a selection.
    static QRectF placement(const PlacementInput& input);
    static double wantedWidth(bool editable, int customActions);
    // Whether a press at `press` and a release at `release` make a selection drag: at least
    // minimumDrag points apart, in a straight line.
    static bool isSelectionDrag(const QPointF& press, const QPointF& release);
    // Whether the hotkey found the selection the toolbar was showing: the same application and
    // text, read the same way.
    static bool sameSelection(const SelectionSnapshot& shown, const SelectionSnapshot& found);
    // Whether a key press is the selection hotkey's (its key with exactly its modifiers).
    static bool isSelectionHotkey(const Platform::InputEvent& event);

    // Reads an application's selection: WPS Office only through the Office candidate, others
    // through accessibility and then the Copy-command candidate.
    QCoro::Task<std::optional<SelectionSnapshot>> captureSelection(Platform::RunningApplication app);

    SelectionToolbarModel& model() const { return *m_model; }
    QWidget* panel() const { return m_panel.data(); }
    SelectionToolbarView* view() const;
    bool isVisible() const;
    // The panel's frame in the y-up space; empty while it does not exist.
    QRectF frame() const;
    const std::optional<SelectionSnapshot>& snapshot() const { return m_snapshot; }
    std::optional<QPointF> mouseStart() const { return m_mouseStart; }
    // Installed monitors: the global one and the local one, each counted once.
    int monitorCount() const;
    bool hasPending() const { return m_pendingTask.has_value() && !m_pendingToken.isCancelled(); }
    bool installedWithAccessibility() const { return m_installedWithAccessibility; }

    static QString readingTitle(const QString& appName);
    static QString readingDetail();
    static QString copiedDetail();
    static QString noSelectionMessage();
    static QString panelTitle();

    static inline const QString weChatBundleIdentifier = QStringLiteral("com.tencent.xinWeChat");
    static inline const QString wpsBundleIdentifier = QStringLiteral("com.kingsoft.wpsoffice.mac");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QCoro::Task<> runSchedule(QPointer<SelectionToolbarController> self, Platform::RunningApplication app,
                                     QPointF point, CancelToken cancel);
    static QCoro::Task<> runHotkey(QPointer<SelectionToolbarController> self, Platform::RunningApplication app,
                                   CancelToken cancel, std::optional<SelectionSnapshot> shown);
    // Shows the toolbar for `snapshot` centred below the pointer, whatever the selection's box,
    // with its first action marked.
    void presentUnderPointer(const SelectionSnapshot& snapshot, const QPointF& point);
    static QCoro::Task<> runRead(QPointer<SelectionToolbarController> self, SelectionSnapshot snapshot,
                                 std::optional<SelectionAction> action, std::optional<CustomSelectionAction> custom,
                                 QUuid token, CancelToken cancel);

    void installEventMonitors();
    void removeEventMonitors();
    void schedule(const Platform::RunningApplication& app, const QPointF& point);
    void cancelPending();
    void startPending(std::function<QCoro::Task<>(CancelToken)> start);
    void readDeferred(std::optional<SelectionAction> action, std::optional<CustomSelectionAction> custom);
    QWidget* ensurePanel();
    void orderOut();
    bool overOwnInterface(const QPointF& point) const;
    bool overCard(const QPointF& point) const;
    void applicationActivated(const Platform::RunningApplication& application);
    void showSettingChanged(bool value);
    static bool isTrusted();
    static void expandCapsule();
    SelectionCardController& card() const;
    OfficeReadingController& readingBar() const;
    QuickActionStatus& status() const;

    QPointer<QWidget> m_panel;
    QPointer<SelectionToolbarView> m_view;
    SelectionToolbarModel* m_model;
    std::optional<SelectionSnapshot> m_snapshot;
    QMetaObject::Connection m_globalMonitor;
    bool m_localMonitor = false;
    QList<QMetaObject::Connection> m_observers;
    bool m_lastShowSetting = true;
    CancelToken m_pendingToken;
    std::optional<QCoro::Task<>> m_pendingTask;
    CancelToken m_hotkeyToken;
    std::optional<QCoro::Task<>> m_hotkeyTask;
    bool m_hotkeyReading = false;
    std::optional<SelectionAction> m_afterHotkey;
    std::optional<QPointF> m_mouseStart;
    std::optional<Platform::RunningApplication> m_lastActivated;
    bool m_installedWithAccessibility = false;
    // Counts presentations, so a late width check acts only for the latest one.
    quint64 m_presentGeneration = 0;

    QPointer<SelectionCardController> m_card;
    QPointer<OfficeReadingController> m_readingBar;
    QPointer<QuickActionStatus> m_status;
    Readers m_readers;
    Sleeper m_sleeper;
};
