/*
 * Fills the Services registry with the Linux side of the platform interfaces, in one call. Most
 * backends are compiled in and registered as ready objects, so their constructors run during this
 * call, in the order written. The optional ones are registered by module name, together with a
 * function that supplies the text for a module that is not installed. Code elsewhere can then ask
 * for an interface without naming a Linux class.
 */
#include "Platform/Appearance.h"
#include "Platform/AudioCapture.h"
#include "Platform/Autostart.h"
#include "Platform/BarcodeReader.h"
#include "Platform/BrowserBridge.h"
#include "Platform/Compositor.h"
#include "Platform/Desktop.h"
#include "Platform/DeviceName.h"
#include "Platform/DiagnosticReports.h"
#include "Platform/DocumentBackends.h"
#include "Platform/FileSearch.h"
#include "Platform/GlobalHotkeys.h"
#include "Platform/ImageFiles.h"
#include "Platform/LanguageRecognizer.h"
#include "Platform/Linux/LinuxAccessibility.h"
#include "Platform/Linux/LinuxBrowserBridge.h"
#include "Platform/Linux/LinuxGlobalHotkeys.h"
#include "Platform/Linux/LinuxInputMonitor.h"
#include "Platform/Linux/LinuxOnDeviceTranslation.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/Linux/LinuxSyntheticKeys.h"
#include "Platform/Linux/LinuxSystemDictionary.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/ScriptHost.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Platform/SessionLock.h"
#include "Platform/SpeechRecognizer.h"
#include "Platform/SpeechSynthesizer.h"
#include "Platform/SystemLocale.h"
#include "Platform/TextRecognizer.h"
#include "Util/Localization.h"

namespace Platform {

void installLinuxBackends()
{
    installDocumentBackends();
    installLinuxHostBackends();
    Services::install<Compositor>(std::make_shared<LinuxCompositor>());
    Services::install<GlobalHotkeys>(std::make_shared<LinuxGlobalHotkeys>());
    Services::install<OnDeviceTranslation>(std::make_shared<LinuxOnDeviceTranslation>());
    Services::install<Workspace>(std::make_shared<LinuxWorkspace>());
    Services::install<Desktop>(std::make_shared<LinuxDesktop>());
    Services::install<DeviceName>(std::make_shared<LinuxDeviceName>());
    Services::install<DiagnosticReports>(std::make_shared<LinuxDiagnosticReports>());
    Services::install<FileSearch>(std::make_shared<LinuxFileSearch>());
    Services::install<ScriptHost>(std::make_shared<LinuxScriptHost>());
    Services::install<PrivacyAccess>(std::make_shared<LinuxPrivacyAccess>());
    Services::install<SystemDictionary>(std::make_shared<LinuxSystemDictionary>());
    // The bridge's constructor hooks aboutToQuit only if a QCoreApplication already exists. Run
    // before the application object is made, this line would leave the bridge without the hook
    // that ends driven browsers while the event loop still stands.
    Services::install<BrowserBridge>(std::make_shared<LinuxBrowserBridge>());
    // The portal subscription and the first read belong to this object's start(), which acts on
    // its first call and returns at once on later ones.
    Services::install<DesktopAppearance>(std::make_shared<LinuxDesktopAppearance>());
    Services::install<SessionLock>(std::make_shared<LinuxSessionLock>());
    Services::install<Pasteboard>(std::make_shared<LinuxPasteboard>());
    Services::install<InputMonitor>(std::make_shared<LinuxInputMonitor>());
    Services::install<SyntheticKeys>(std::make_shared<LinuxSyntheticKeys>());
    Services::install<Accessibility>(std::make_shared<LinuxAccessibility>());
    Services::install<SpeechService>(std::make_shared<LinuxSpeechService>());
    Services::install<Screens>(std::make_shared<LinuxScreens>());
    Services::install<ScreenGrabber>(std::make_shared<LinuxScreenGrabber>());
    // No path is passed here. When the stored path is empty, LinuxAutostart::executable() uses the
    // path of the running program, so the login entry names this very binary.
    Services::install<Autostart>(std::make_shared<LinuxAutostart>());
    // The message is a function, not a string, so L() looks the text up when the message is asked
    // for and not while the backends are being installed.
    Services::installModule<TextRecognizer>(QStringLiteral("tesseract"),
                                            [] { return L("Text recognition is not installed"); });
    Services::installModule<BarcodeReader>(QStringLiteral("zxing"),
                                           [] { return L("Barcode detection is not installed"); });
    // Live captions: the audio and the recogniser come from one module, loaded at the first start.
    Services::installModule<AudioCapture>(QStringLiteral("captionaudio"), [] { return L("Caption audio is not installed"); });
    // The module name must stay the same as the one given for AudioCapture, since one module
    // provides both.
    Services::installModule<SpeechRecognition>(QStringLiteral("captionaudio"),
                                               [] { return L("Speech recognition is not installed"); });
    // Its errors reach only the log: readers of HEIC photos give the user their own message.
    Services::installModule<HeifDecoder>(QStringLiteral("heif"),
                                         [] { return QStringLiteral("the HEIF decoder module is not installed"); });
}

} // namespace Platform
