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
    return [name] { Log::debug(QStringLiteral("hotkey action not wired yet: ") + QLatin1String(name)); };
}

std::function<void()>& applicationPass()
{
    static std::function<void()> pass;
    return pass;
}

QString resultText(bool ok)
{
    return ok ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

HotkeyPreferences HotkeyPreferences::fromSettings(const AppSettings& settings)
{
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
    static HotkeyActions actions;
    return actions;
}

void installHotkeys(HotkeyCenter& center, const HotkeyPreferences& preferences, const HotkeyActions& actions)
{
    center.unregisterAll();

    // Each action calls the hook it was registered with; a later pass registers fresh copies.
    const bool panel = center.registerHotkey(preferences.panel, QStringLiteral("panel"), actions.showSelectionToolbar);
    const bool region = center.registerHotkey(preferences.region, QStringLiteral("region"), actions.startRegionTranslation);
    const bool regionExtract = center.registerHotkey(preferences.regionExtract, QStringLiteral("regionOCRCopy"),
                                                     actions.startRegionTextExtraction);
    const bool input = center.registerHotkey(preferences.input, QStringLiteral("input"), actions.startInputComposer);
    const bool inject = center.registerHotkey(preferences.inject, QStringLiteral("inject"), actions.runInject);
    const bool ocr = center.registerHotkey(preferences.ocr, QStringLiteral("ocr"), actions.runPanelOCR);
    const bool summarize = center.registerHotkey(preferences.summarize, QStringLiteral("summarize"), actions.runSummarize);
    const bool clipboard = center.registerHotkey(
        preferences.clipboard, QStringLiteral("clipboard"),
        [isVisible = actions.isClipboardPanelVisible, show = actions.showClipboardPanel,
         hide = actions.hideClipboardPanel] {
            if (isVisible && isVisible()) {
                if (hide)
                    hide();
            } else if (show) {
                show();
            }
        });
    if (preferences.inputInPlaceEnabled)
        center.registerHotkey(preferences.inputInPlace, QStringLiteral("inputInPlace"),
                              actions.translateFocusedInputInPlace);
    center.registerHotkey(preferences.clipboardTranslation, QStringLiteral("clipboardTranslation"),
                          [translate = actions.translateText] {
                              // Plain text only, and an empty string counts as text.
                              const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
                              if (!translate || !data || !data->hasText())
                                  return;
                              translate(data->text(), L("clipboard"));
                          });

    Log::info(QStringLiteral("hotkeys installed: panel=") + resultText(panel) + QStringLiteral(" inject=")
              + resultText(inject) + QStringLiteral(" ocr=") + resultText(ocr) + QStringLiteral(" summarize=")
              + resultText(summarize) + QStringLiteral(" region=") + resultText(region)
              + QStringLiteral(" regionExtract=") + resultText(regionExtract) + QStringLiteral(" input=")
              + resultText(input) + QStringLiteral(" clipboard=") + resultText(clipboard));
}

void installHotkeys()
{
    installHotkeys(HotkeyCenter::shared(), HotkeyPreferences::fromSettings(AppSettings::shared()), HotkeyActions::shared());
}

namespace HotkeyRegistration {

void setApplicationPass(std::function<void()> pass)
{
    applicationPass() = std::move(pass);
}

bool runApplicationPass()
{
    // A copy: the pass may replace itself.
    const std::function<void()> pass = applicationPass();
    if (!pass)
        return false;
    pass();
    return true;
}

} // namespace HotkeyRegistration
