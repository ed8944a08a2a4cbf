// Apart from the keyring: the browser host's executable links this file alone, and with it neither
// the keyring's libraries nor the X11, accessibility, speech or document code.
#include "Platform/LanguageRecognizer.h"
#include "Platform/Services.h"
#include "Platform/SystemLocale.h"

namespace Platform {

void installLinuxLanguageBackends()
{
    Services::install<SystemLocale>(std::make_shared<LinuxSystemLocale>());
    Services::install<LanguageRecognizer>(std::make_shared<LinuxLanguageRecognizer>());
}

} // namespace Platform
