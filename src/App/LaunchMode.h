#pragma once

#include <QString>
#include <QStringList>

// The role the executable plays, chosen from its command line before any window exists.
enum class LaunchMode {
    BrowserExtensionHost,
    WeChatSelectionCheck,
    SelectionWritebackCheck,
    CaptionAudioCheck,
    OfficeReadingCheck,
    OfficeIntegrationCheck,
    Regression,
    RenderWebToolbar,
    RenderWorkspace,
    SelfTest,
    DumpJS,
    DumpAppleScript,
    RelaunchBrowser,
    RenderCapsule,
    OfficeCopy,
    ProbeCapture,
    ProbeBrowser,
    Normal,
};

// What the entry does with the interface language before the mode runs.
enum class LaunchLanguage {
    Untouched,  // the browser host leaves preferences and language alone
    Force,      // forceForRegression(forcedLanguage)
    ApplySaved, // the saved choice, or the system's
};

// The application object a mode runs on.
enum class LaunchApplication {
    Core, // no display needed
    Widgets,
};

struct LaunchPlan {
    LaunchMode mode = LaunchMode::Normal;
    LaunchLanguage language = LaunchLanguage::ApplySaved;
    QString forcedLanguage;
    // The output path of --render-web-toolbar and --render-workspace, the bundle identifier of
    // --relaunch-browser.
    QString value;
    bool expanded = false;
    bool narrow = false;

    friend bool operator==(const LaunchPlan&, const LaunchPlan&) = default;

    // The mode `arguments` (argument 0 included) select. Tests run in a fixed order, so a
    // command line carrying several flags always selects the same mode.
    static LaunchPlan choose(const QStringList& arguments);
};

// The flag that selects `mode` ("--dump-js"); empty for the normal run.
QString launchFlag(LaunchMode mode);

// Host and print-only modes need no display; everything else gets a widget application.
LaunchApplication launchApplication(LaunchMode mode);
