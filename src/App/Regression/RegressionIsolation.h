#pragma once

#include <QString>

#include <optional>

// Keeps a regression run away from the user's data. The suite assigns preferences, writes
// caches and histories and stores Keychain items; a run that times out never reaches the
// tests' own restores, so nothing of the user's may be reachable in the first place.
namespace RegressionIsolation {

// Creates "veltora-regression-<UUID>" (mode 0700) in the temporary folder and moves every
// location into it: AppPaths, and the temporary folder itself (TMPDIR), so the work folders of
// the tests and of the processes they start end up inside it too. Call before anything asks for
// a location. Returns false, with the reason in `error`, when the folder cannot be made; the
// locations then stay as they were.
bool enterPrivateRoot(QString* error);

// Removes the private root with its contents; failures are ignored.
void removePrivateRoot();

// For the render modes, which only read the user's preferences: a new "veltora-render-<UUID>"
// (mode 0700) in the temporary folder becomes the temporary folder (TMPDIR), so what they and
// the processes they start write goes there; AppPaths stay. Returns the folder, or none with the
// reason in `error`.
std::optional<QString> enterPrivateTemporaryFolder(QString* error);

// Installs the in-memory secret store in place of the desktop's keyring.
void installSecretStore();

// Makes the process-wide network session a FixtureSession without a fake, so every request that
// does not go through a test's own session fails locally and is recorded. Call after the
// application object exists and before anything takes the shared session; false when something
// already has.
bool installRefusingNetworkSession();

} // namespace RegressionIsolation
