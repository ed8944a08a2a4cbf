/*
 * Connects the hotkey center with the stored shortcuts and with the features they start.
 * installHotkeys() clears the center and registers each shortcut with a lambda that keeps only a
 * pointer to the hooks, so a press reaches whatever hook is set at that time. Hooks begin as
 * logging placeholders or as runs of the application state, and can be replaced without another
 * pass. A separate process-wide slot holds the pass that other code can trigger without knowing
 * who set it.
 */
#include "Hotkey/HotkeyRegistration.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/RunMode.h"
#include "Hotkey/HotkeyCenter.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

std::function<void()> notWired(const char* name)
{
    // The lambda keeps the bare pointer, so the name must outlive it; the callers here pass string
    // literals, which last as long as the process.
    return [name] { Log::debug(QStringLiteral("hotkey action not wired yet: ") + QLatin1String(name)); };
}

std::function<void()>& applicationPass()
{
    // Created empty on first use. The returned reference serves both sides: setApplicationPass()
    // assigns through it and runApplicationPass() copies from it.
    static std::function<void()> pass;
    return pass;
}

// Runs a copy of the hook, which may replace itself while it runs.
void callHook(const std::function<void()>& hook)
{
    // An empty hook does nothing here, whereas calling an empty std::function would throw.
    if (const std::function<void()> copy = hook)
        copy();
}

QString resultText(bool ok)
{
    return ok ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

HotkeyPreferences HotkeyPreferences::fromSettings(const AppSettings& settings)
{
    // A snapshot: later changes in the settings do not reach it, so a new shortcut takes effect
    // only with another registration pass.
    HotkeyPreferences p;
    p.panel = settings.hotkeyPanel();
    p.region = settings.hotkeyRegion();
    p.regionExtract = settings.hotkeyRegionExtract();
    p.input = settings.hotkeyInput();
    p.inject = settings.hotkeyInject();
    p.ocr = settings.hotkeyOCR();
    p.summarize = settings.hotkeySummarize();
    p.clipboard = settings.hotkeyClipboard();
    p.inputInPlace = settings.hotkeyInputInPlace();
    p.clipboardTranslation = settings.hotkeyClipboardTranslation();
    p.inputInPlaceEnabled = settings.inputInPlaceEnabled();
    return p;
}

// Each hook starts with something callable. The visibility query answers false, so the clipboard
// hotkey takes its "show" branch until a real query is set. translateText wraps notWired() in a
// lambda of its own because it must accept two arguments.
HotkeyActions::HotkeyActions()
    : showSelectionToolbar(notWired("showSelectionToolbar"))
    , startRegionTranslation(notWired("startRegionTranslation"))
    , startRegionTextExtraction(notWired("startRegionTextExtraction"))
    , startInputComposer(notWired("startInputComposer"))
    , runInject([] { AppState::shared().run(RunMode::inject, false); })
    , runPanelOCR([] { AppState::shared().run(RunMode::panelOCR, false); })
    , runSummarize([] { AppState::shared().run(RunMode::summarize, true); })
    , isClipboardPanelVisible([] { return false; })
    , showClipboardPanel(notWired("showClipboardPanel"))
    , hideClipboardPanel(notWired("hideClipboardPanel"))
    , translateFocusedInputInPlace(notWired("translateFocusedInputInPlace"))
    , translateText([](const QString&, const QString&) { notWired("translateText")(); })
{
}

HotkeyActions& HotkeyActions::shared()
{
    // One object for the whole process, so the pointer that the hotkey lambdas keep to it stays
    // valid between passes.
    static HotkeyActions actions;
    return actions;
}

void installHotkeys(HotkeyCenter& center, const HotkeyPreferences& preferences, const HotkeyActions& actions)
{
    // Clearing first lets shortcuts move between items: if "panel" now takes the one "region"
    // held, it is registered while "region" holds nothing. It also empties the issue list, which
    // then describes this pass alone.
    center.unregisterAll();

    // Each press looks its hook up in `actions` then: the features fill their hooks at start-up,
    // some after the first pass has run.
    const HotkeyActions* hooks = &actions;
    const bool panel = center.registerHotkey(preferences.panel, QStringLiteral("panel"),
                                             [hooks] { callHook(hooks->showSelectionToolbar); });
    const bool region = center.registerHotkey(preferences.region, QStringLiteral("region"),
                                              [hooks] { callHook(hooks->startRegionTranslation); });
    const bool regionExtract = center.registerHotkey(preferences.regionExtract, QStringLiteral("regionOCRCopy"),
                                                     [hooks] { callHook(hooks->startRegionTextExtraction); });
    const bool input = center.registerHotkey(preferences.input, QStringLiteral("input"),
                                             [hooks] { callHook(hooks->startInputComposer); });
    const bool inject =
        center.registerHotkey(preferences.inject, QStringLiteral("inject"), [hooks] { callHook(hooks->runInject); });
    const bool ocr =
        center.registerHotkey(preferences.ocr, QStringLiteral("ocr"), [hooks] { callHook(hooks->runPanelOCR); });
    const bool summarize = center.registerHotkey(preferences.summarize, QStringLiteral("summarize"),
                                                 [hooks] { callHook(hooks->runSummarize); });
    const bool clipboard = center.registerHotkey(preferences.clipboard, QStringLiteral("clipboard"), [hooks] {
        // Works as a toggle, with the visibility asked at each press. A missing query counts as
        // hidden, so the panel is shown.
        if (hooks->isClipboardPanelVisible && hooks->isClipboardPanelVisible())
            callHook(hooks->hideClipboardPanel);
        else
            callHook(hooks->showClipboardPanel);
    });
    // While this is off the item holds no registration, since the clearing above removed any
    // earlier one, and its shortcut stays free for the item registered next.
    if (preferences.inputInPlaceEnabled)
        center.registerHotkey(preferences.inputInPlace, QStringLiteral("inputInPlace"),
                              [hooks] { callHook(hooks->translateFocusedInputInPlace); });
    center.registerHotkey(preferences.clipboardTranslation, QStringLiteral("clipboardTranslation"), [hooks] {
        // Plain text only, and an empty string counts as text.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        // A clipboard that holds only an image, for example, ends here without calling the hook.
        if (!hooks->translateText || !data || !data->hasText())
            return;
        // A copy: the hook may be replaced while it runs.
        const auto translate = hooks->translateText;
        translate(data->text(), L("Clipboard"));
    });

    Log::info(QStringLiteral("hotkeys installed: panel=") + resultText(panel) + QStringLiteral(" inject=")
              + resultText(inject) + QStringLiteral(" ocr=") + resultText(ocr) + QStringLiteral(" summarize=")
              + resultText(summarize) + QStringLiteral(" region=") + resultText(region)
              + QStringLiteral(" regionExtract=") + resultText(regionExtract) + QStringLiteral(" input=")
              + resultText(input) + QStringLiteral(" clipboard=") + resultText(clipboard));
}

void installHotkeys()
{
    // The preferences are read anew on each call. The center and the hooks are both process-wide,
    // which meets the rule that the hooks outlive the registrations.
    installHotkeys(HotkeyCenter::shared(), HotkeyPreferences::fromSettings(AppSettings::shared()), HotkeyActions::shared());
}

namespace HotkeyRegistration {

void setApplicationPass(std::function<void()> pass)
{
    // Replaces any earlier pass. Setting an empty function removes it, and runApplicationPass()
    // then answers false.
    applicationPass() = std::move(pass);
}

bool runApplicationPass()
{
    // A copy: the pass may replace itself.
    const std::function<void()> pass = applicationPass();
    if (!pass)
        return false;
    pass();
    // True says that a pass ran, not that its registrations succeeded.
    return true;
}

} // namespace HotkeyRegistration
