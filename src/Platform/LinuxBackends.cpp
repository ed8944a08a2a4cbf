#include "Platform/Services.h"
#include "Platform/SystemLocale.h"

namespace Platform {

void installLinuxBackends()
{
    Services::install<SystemLocale>(std::make_shared<LinuxSystemLocale>());
}

} // namespace Platform
