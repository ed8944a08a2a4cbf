/*
 * Runs nothing: the script is ignored and a default outcome returned.
 */
#include "Platform/ScriptHost.h"

namespace Platform {

ScriptHost::Outcome LinuxScriptHost::execute(const QString&)
{
    return Outcome{};
}

} // namespace Platform
