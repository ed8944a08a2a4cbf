#pragma once

// Connects what the lower layers report upwards (TranslateEvents, CaptureEvents) to the
// application services that act on it: cloud usage and gateway statuses to the account session,
// the first translation to the usage events, a refused screen capture to the permission guide,
// a store that cannot save its file (SaveFailures) to the capsule's status card.
// Each entry point calls what it needs once its application object exists; install() also runs
// when an application object is made, so a process that only links the library is wired alike.
namespace LayerEvents {

// Both of the below.
void install();
// Only the translation events: for the browser host's engine, which captures nothing.
void installTranslateReceivers();

} // namespace LayerEvents
