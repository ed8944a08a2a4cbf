/*
 * Registers the Linux implementations with Services, one shared object for each interface named as
 * template argument. The objects in the list below are constructed during this call, not at first
 * use.
 */
#include "Platform/Appearance.h"
#include "Platform/BrowserBridge.h"
#include "Platform/Compositor.h"
#include "Platform/DocumentBackends.h"
#include "Platform/GlobalHotkeys.h"
#include "Platform/LanguageRecognizer.h"
#include "Platform/LinuxBrowserBridge.h"
#include "Platform/LinuxGlobalHotkeys.h"
#include "Platform/LinuxOnDeviceTranslation.h"
#include "Platform/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScriptHost.h"
#include "Platform/LinuxSystemDictionary.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Platform/SystemLocale.h"

namespace Platform {

void installLinuxBackends()
{
    installDocumentBackends();
    // This and the next two are also registered by installLinuxHostBackends(), so a change of
    // implementation here has to be made there too if both are to agree.
    Services::install<SystemLocale>(std::make_shared<LinuxSystemLocale>());
    Services::install<LanguageRecognizer>(std::make_shared<LinuxLanguageRecognizer>());
    Services::install<SecretStore>(std::make_shared<LinuxSecretStore>());
    Services::install<Compositor>(std::make_shared<LinuxCompositor>());
    Services::install<GlobalHotkeys>(std::make_shared<LinuxGlobalHotkeys>());
    Services::install<OnDeviceTranslation>(std::make_shared<LinuxOnDeviceTranslation>());
    // Made without a QObject parent, so no parent deletes it; it belongs to the thread that runs
    // this function.
    Services::install<Workspace>(std::make_shared<LinuxWorkspace>());
    Services::install<ScriptHost>(std::make_shared<LinuxScriptHost>());
    Services::install<PrivacyAccess>(std::make_shared<LinuxPrivacyAccess>());
    Services::install<SystemDictionary>(std::make_shared<LinuxSystemDictionary>());
    Services::install<BrowserBridge>(std::make_shared<LinuxBrowserBridge>());
    Services::install<DesktopAppearance>(std::make_shared<LinuxDesktopAppearance>());
}

} // namespace Platform
