/*
 * Counts each register and unregister call, failed ones included, and changes the status only when
 * no preset failure is returned.
 */
#include "Platform/Autostart.h"

namespace Platform {

std::optional<QString> FakeAutostart::registerApp()
{
    ++registerCalls;
    if (m_failure)
        return m_failure;
    m_status = m_afterRegister;
    return std::nullopt;
}

std::optional<QString> FakeAutostart::unregisterApp()
{
    ++unregisterCalls;
    if (m_failure)
        return m_failure;
    m_status = Status::notRegistered;
    return std::nullopt;
}

} // namespace Platform
