// Apart from the other backends: the browser host's engine module links this file alone, and with
// it none of the X11, accessibility, speech or document code.
#include "Platform/SecretStore.h"
#include "Platform/Services.h"

namespace Platform {

void installLinuxHostBackends()
{
    installLinuxLanguageBackends();
    Services::install<SecretStore>(std::make_shared<LinuxSecretStore>());
}

} // namespace Platform
