#pragma once

#include "App/Capsule/TargetMonitor.h"
#include "App/QuickActionStatus.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppState;
class QAbstractButton;
class CopyActionButton;
class QLabel;
class QPushButton;
class QScrollArea;
class VeltoButton;
class VeltoText;

// What the quick panel's status card shows for one state of the quick-action status, the run
// state and the front target. Pure, so every rule can be checked without drawing.
struct StatusCardContent {
    // The state the card is drawn from.
    struct Inputs {
        QuickActionStatus::Phase phase = QuickActionStatus::Phase::idle;
        QString title;
        QString detail;
        QString result;
        QString reopenTitle;
        bool hasReopen = false;
        bool stateBusy = false;
        QString capsuleStatusText;
        TargetMonitor::Kind kind = TargetMonitor::Kind::application;
        bool resettingPermissions = false;
        // Accessibility is a switch of the desktop: the repair turns it on, and this application
        // needs no restart for it.
        bool accessibilityIsDesktopSwitch = false;
        // Once that switch is on: what is left to do (Permissions::restartApplicationsNote);
        // empty while it is off.
        QString accessibilityOnNote;
        // The path the application runs from.
        QString bundlePath;
    };

    enum class Icon { progress, failed, ready, sparkles };
    // The group of the action bar: copy (with the reopen button when there is one), opening the
    // page in our own browser window, the automation repair, the advice for a translocated copy,
    // the permission repair, or a hint.
    enum class Group { copy, ownWindow, automation, translocated, repair, hint };

    bool busy = false;
    QString statusLine;
    Icon icon = Icon::sparkles;
    bool showsWebRow = false;
    bool webRowEnabled = true;
    bool showsDocumentRow = false;
    bool documentRowEnabled = true;
    // The failure message in the warning colour, and the text under it.
    std::optional<QString> warningText;
    std::optional<QString> bodyText;
    Group group = Group::hint;
    bool showsReopen = false;
    QString hint;
    QString repairTitle;
    bool repairEnabled = true;
    // "Restart app" beside the repair, where a repair takes effect only after a restart.
    bool showsRestart = false;
    bool showsCancel = false;

    static StatusCardContent make(const Inputs& inputs);

    // Whether a failure message says that browser automation is not allowed, or that the
    // accessibility permission or the permission records are the trouble.
    static bool namesAutomation(const QString& detail);
    // Whether a failure message sends the user to the action that opens the page in the browser
    // window that runs page scripts.
    static bool namesOwnWindow(const QString& detail);
    static bool namesPermissions(const QString& detail);
    // Whether the application runs from a translocated copy the system will not keep
    // permissions for.
    static bool isTranslocated(const QString& bundlePath);

    static inline const QString automationSettingsAddress
        = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Automation");
};

// What the card's buttons start; the defaults reach the application's quick actions, permission
// services and relauncher, tests record instead.
struct StatusCardActions {
    std::function<void()> restoreWeb;
    std::function<void()> contextualSummary;
    std::function<void()> exportCurrentDocument;
    std::function<void()> retranslateWeb;
    std::function<void()> openAutomationSettings;
    // Opens the front browser's page in the window of ours that runs page scripts.
    std::function<void()> openInOwnWindow;
    std::function<void()> openApplicationsFolder;
    std::function<void()> openPermissionSettings;
    std::function<void()> relaunch;
    // Blocks; runs off the main thread and returns the message for the user.
    std::function<QString()> resetPermissions;

    static StatusCardActions defaults();
};

// The card under the quick panel's tiles: the quick action that runs or ran last, what fits its
// outcome (copy, reopen, restore, repair, restart), and "Cancel" while a run is busy. It follows
// the quick-action status, the run state and the front target as they change. Main thread.
class CapsuleStatusCard : public QWidget {
    Q_OBJECT

public:
    CapsuleStatusCard(QuickActionStatus& status, AppState& state, QWidget* parent = nullptr);

    void setActions(StatusCardActions actions) { m_actions = std::move(actions); }
    StatusCardActions& actions() { return m_actions; }

    // The card's state now, as drawn.
    StatusCardContent content() const { return m_content; }
    StatusCardContent::Inputs inputs() const;
    bool resettingPermissions() const { return m_resettingPermissions; }

    // The permission repair: one reset at a time, off the main thread, reported as a failed
    // "Permissions fix" entry that carries the reset's message.
    void resetPermissions();

    // The buttons, for tests and accessibility.
    QAbstractButton* button(const QString& text) const;

public Q_SLOTS:
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class StatusIcon;

    QuickActionStatus& m_status;
    AppState& m_state;
    StatusCardActions m_actions = StatusCardActions::defaults();
    StatusCardContent m_content;
    bool m_resettingPermissions = false;
    // The last answer of Permissions::restartApplicationsNote for the entry shown.
    static constexpr qint64 noteRefreshMs = 2000;
    mutable QElapsedTimer m_noteAsked;
    mutable QString m_note;

    StatusIcon* m_icon;
    VeltoText* m_statusText;
    QWidget* m_webRow;
    VeltoButton* m_restoreButton;
    QWidget* m_documentRow;
    VeltoButton* m_summaryButton;
    VeltoButton* m_exportButton;
    QScrollArea* m_resultArea;
    QLabel* m_warningLabel;
    QLabel* m_bodyLabel;
    CopyActionButton* m_copyButton;
    QPushButton* m_reopenButton;
    VeltoButton* m_ownWindowButton;
    VeltoButton* m_automationButton;
    VeltoButton* m_retranslateButton;
    VeltoButton* m_openAppButton;
    VeltoButton* m_permissionSettingsButton;
    VeltoButton* m_repairButton;
    VeltoButton* m_restartButton;
    VeltoText* m_hintText;
    QPushButton* m_cancelButton;
};
