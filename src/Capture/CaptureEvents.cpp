#include "Capture/CaptureEvents.h"

namespace CaptureEvents {
namespace {

Receivers& receivers()
{
    static Receivers value;
    return value;
}

} // namespace

void install(Receivers value)
{
    receivers() = std::move(value);
}

void screenRecordingMissing()
{
    if (receivers().screenRecordingMissing)
        receivers().screenRecordingMissing();
}

} // namespace CaptureEvents
