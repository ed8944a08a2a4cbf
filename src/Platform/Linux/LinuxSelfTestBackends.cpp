// Apart from the other backends: the self-test's module links this file alone, and with it none of
// the accessibility, speech, input or document code that its checks never reach.
#include "Platform/Linux/LinuxOnDeviceTranslation.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/OnDeviceTranslation.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"

namespace Platform {

void installLinuxSelfTestBackends()
{
    installLinuxLanguageBackends();
    Services::install<OnDeviceTranslation>(std::make_shared<LinuxOnDeviceTranslation>());
    Services::install<Workspace>(std::make_shared<LinuxWorkspace>());
    Services::install<PrivacyAccess>(std::make_shared<LinuxPrivacyAccess>());
}

} // namespace Platform
