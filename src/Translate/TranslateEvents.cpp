/*
 * Passes each translation event to the receiver installed for it. Receivers are looked up at every
 * call, and one left empty is skipped, so they may be installed in part.
 */
#include "Translate/TranslateEvents.h"

#include "Util/EventReceivers.h"

namespace TranslateEvents {

using Installed = EventReceivers<Receivers>;

void install(Receivers receivers)
{
    Installed::install(std::move(receivers));
}

void cloudUsage(qint64 characters)
{
    if (const auto& receive = Installed::installed().cloudUsage)
        receive(characters);
}

void translationSucceeded()
{
    if (const auto& receive = Installed::installed().translationSucceeded)
        receive();
}

void gatewayStatus(int status, const QString& token)
{
    if (const auto& receive = Installed::installed().gatewayStatus)
        receive(status, token);
}

} // namespace TranslateEvents
