#pragma once

// The suite's test of live captions' failure handling: a recognition error becomes the issue that
// names the setting to turn on, and the controller keeps showing it after a stop.
namespace RuntimeTests {

void testCaptionsFailureOffersSpecificRecovery();

} // namespace RuntimeTests
