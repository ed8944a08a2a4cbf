// Apart from the other backends: the browser host's executable links this file alone, and with it
// none of the X11, accessibility, speech or document code.
#include "Platform/LanguageRecognizer.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Platform/SystemLocale.h"

namespace Platform {

void installLinuxHostBackends()
{
    Services::install<SystemLocale>(std::make_shared<LinuxSystemLocale>());
    Services::install<LanguageRecognizer>(std::make_shared<LinuxLanguageRecognizer>());
    Services::install<SecretStore>(std::make_shared<LinuxSecretStore>());
}

} // namespace Platform
