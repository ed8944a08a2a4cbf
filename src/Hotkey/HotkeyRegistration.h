#pragma once

#include "Hotkey/HotkeySpec.h"

#include <QString>

#include <functional>

class AppSettings;
class HotkeyCenter;

// The shortcut of each global hotkey, as the preferences hold them.
struct HotkeyPreferences {
    HotkeySpec panel;
    HotkeySpec region;
    HotkeySpec regionExtract;
    HotkeySpec input;
    HotkeySpec inject;
    HotkeySpec ocr;
    HotkeySpec summarize;
    HotkeySpec clipboard;
    HotkeySpec inputInPlace;
    HotkeySpec clipboardTranslation;
    // The in-place hotkey is registered only while this is on.
    bool inputInPlaceEnabled = true;

    // The shortcuts the preferences store holds now.
    static HotkeyPreferences fromSettings(const AppSettings& settings);
};

// What the global hotkeys start. The three page runs go to the run state's dispatcher; the other
// features live in parts of the application that fill their hooks at start-up, and a hook nobody
// filled logs (debug) that it is not wired yet. All run on the main thread.
struct HotkeyActions {
    std::function<void()> showSelectionToolbar;      // capture the selection, show the toolbar or card
    std::function<void()> startRegionTranslation;    // pick a screen region, recognise and translate it
    std::function<void()> startRegionTextExtraction; // pick a screen region, recognise its text only
    std::function<void()> startInputComposer;
    std::function<void()> runInject;     // the run "inject", not in the capsule
    std::function<void()> runPanelOCR;   // the run "panelOCR", not in the capsule
    std::function<void()> runSummarize;  // the run "summarize", presented in the capsule
    std::function<bool()> isClipboardPanelVisible;
    std::function<void()> showClipboardPanel;
    std::function<void()> hideClipboardPanel;
    std::function<void()> translateFocusedInputInPlace;
    std::function<void(const QString& text, const QString& sourceLabel)> translateText;

    // The run hooks on the application's run state, every other hook on its stand-in.
    HotkeyActions();

    // The hooks the application uses.
    static HotkeyActions& shared();
};

// The registration pass: unregisters every global hotkey, then registers the hotkeys in their
// fixed order ("panel", "region", "regionOCRCopy", "input", "inject", "ocr", "summarize",
// "clipboard", "inputInPlace" when enabled, "clipboardTranslation") and logs which succeeded.
// When two preferences hold the same shortcut, the earlier row keeps it. Never fails: refusals
// end up in the center's registration issues. A press runs the hook `actions` holds at the time
// of the press, so `actions` must outlive the registrations.
void installHotkeys(HotkeyCenter& center, const HotkeyPreferences& preferences, const HotkeyActions& actions);
void installHotkeys(HotkeyCenter& center, const HotkeyPreferences& preferences, HotkeyActions&& actions) = delete;
// The pass over the application's center, preferences store and actions: what the application
// delegate runs at start-up and whenever a hotkey preference changes.
void installHotkeys();

// The application's own pass (the delegate's installHotkeys) while the application delegate
// runs; absent in the command-line modes. The recorder field runs it when recording ends.
namespace HotkeyRegistration {
void setApplicationPass(std::function<void()> pass);
// Runs the application's pass; false when there is none.
bool runApplicationPass();
} // namespace HotkeyRegistration
