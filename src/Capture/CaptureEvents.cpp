/*
 * Hands the receivers to a holder chosen by their type and calls the screen-recording callback
 * only when one is set.
 */
#include "Capture/CaptureEvents.h"

#include "Util/EventReceivers.h"

namespace CaptureEvents {

void install(Receivers receivers)
{
    EventReceivers<Receivers>::install(std::move(receivers));
}

void screenRecordingMissing()
{
    if (const auto& receive = EventReceivers<Receivers>::installed().screenRecordingMissing)
        receive();
}

} // namespace CaptureEvents
