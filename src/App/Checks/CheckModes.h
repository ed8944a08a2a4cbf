#pragma once

#include "App/LaunchHooks.h"
#include "App/LaunchMode.h"

// The command-line checks and the self-test as launch modes.
namespace CheckModes {

// Whether `mode` is one of the checks or the self-test: modes whose standard error stays empty.
bool isCheckMode(LaunchMode mode);

// Installs the checks' functions into `hooks` and, for a check mode, sends library messages to the
// journal from now on. Call before the application object exists, whose platform plugin may
// already warn.
void prepare(LaunchMode mode, LaunchHooks& hooks);

} // namespace CheckModes
