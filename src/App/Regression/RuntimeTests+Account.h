#pragma once

#include <QCoro/QCoroTask>

// The suite's tests of the account: secrets in the keychain and the move of API keys out of the
// preferences, sign-in callbacks with their gateway and state rules, the engine configurations
// built from the account, and the sync with the account service through the account fake.
// Each works on a preferences suite and a keychain service of its own, removed at its end, and
// reports through the regression log; neither throws.
namespace RuntimeTests {

void testCommercialFoundation();
QCoro::Task<> testCloudSyncAndVersionComparison();

} // namespace RuntimeTests
