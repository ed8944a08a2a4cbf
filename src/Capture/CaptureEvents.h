#pragma once

#include <functional>

// What capture asks of the application above this layer: screen text recognition was refused
// for want of the screen-recording permission, so the place where it is granted should open. The
// application installs the receiver when its application object is made (App/LayerEvents); an
// event nobody receives is dropped.
namespace CaptureEvents {

struct Receivers {
    std::function<void()> screenRecordingMissing;
};

void install(Receivers receivers);

void screenRecordingMissing();

} // namespace CaptureEvents
