#pragma once

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <functional>
#include <optional>

// The privacy permissions the program needs: opening the place where each is granted, telling
// the user why Accessibility is missing, and repairing stale permission records.
class Permissions {
public:
    enum class SettingsPane {
        accessibility,
        screenRecording,
        automation,
        translationLanguages,
        dictation,
        microphone,
        speechRecognition,
        soundInput
    };
    // In declaration order, the order lists show them.
    static const QList<SettingsPane>& allPanes();
    static QString rawValue(SettingsPane pane);
    static std::optional<SettingsPane> paneFromRawValue(const QString& raw);
    // In the interface language.
    static QString displayName(SettingsPane pane);
    static QString settingsAddress(SettingsPane pane);

    static const QStringList& resettableTCCServices();

    // Opens the pane's settings address; `onOpened` runs on the main thread once the attempt is
    // over, whether it succeeded or not.
    static void openSettings(SettingsPane pane, std::function<void()> onOpened = {});
    // Shows the permission guide when the permission is missing and the guide can help, else
    // opens the pane.
    static void openAuthorizationSettings(SettingsPane pane);
    // Resets the permission records of this application; blocks up to about 4 s per record, so
    // call it off the main thread. Returns the message for the user. Where Accessibility is a
    // switch of the desktop (X11's accessibility bus), it turns that switch on instead.
    static QString resetStaleTCCPermissions();
    // Why Accessibility is missing and what to do; on a desktop switch, the steps for it.
    static QString accessibilityDiagnosticMessage(const QString& bundlePath);
    // The title of the button that runs the repair where a missing permission is shown.
    static QString repairTitle();
    // Main thread. The running applications with windows that are not on the accessibility bus
    // (most toolkits join it only when they start), by the names the desktop gives them, sorted;
    // empty while the bus is off or where the desktop cannot tell.
    static QStringList applicationsOffAccessibilityBus();
    // Main thread. What to say once the desktop switch is on: that applications opened before
    // must be restarted to be read, naming those still off the bus when they are known. Empty
    // while the switch is off or where Accessibility is no desktop switch.
    static QString restartApplicationsNote();
    // How long applications that follow the switch (Firefox, say) take to join the bus after it
    // turns on: a note written sooner would name them wrongly.
    static constexpr int busSettleMs = 3000;
    // Main thread. Fails a quick-action status entry (the given one, or a new one titled
    // `feature`) with the diagnostic message and expands the capsule to show it; asks the system
    // for Accessibility at most once per process.
    static void reportMissingAccessibility(const QString& feature, std::optional<QUuid> existingToken = std::nullopt);
    // Asks the system to prompt for Accessibility, at most once per process (the same once as
    // reportMissingAccessibility's).
    static void promptForAccessibility();
    // None when automation of System Events works, else the error's description.
    static QCoro::Task<std::optional<QString>> requestAutomation();

    // The floating guide that walks the user through granting a permission; installed by the
    // settings feature that owns it.
    struct PermissionGuide {
        std::function<void(SettingsPane pane, const QUrl& appURL)> show;
        std::function<void()> hide;
    };
    static void setPermissionGuide(PermissionGuide guide);

    // What the repair and the diagnostics read of this process; tests replace parts of it.
    struct Environment {
        QString bundlePath;                       // empty: this executable
        std::optional<QString> bundleIdentifier;  // the identifier the records are kept under
        QString resetTool = QStringLiteral("/usr/bin/tccutil");
        std::chrono::milliseconds resetTimeout{4000};
    };
    static Environment& environment();
    static void resetForTesting();
    // Where the application runs from: the environment's bundle path, else this executable.
    static QString bundlePath();
};
