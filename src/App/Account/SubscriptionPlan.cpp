/*
 * Borrows the managed-cloud engine's short name, so both labels agree.
 */
#include "App/Account/SubscriptionPlan.h"

#include "App/EngineMode.h"

QString SubscriptionPlan::displayName() const
{
    return EngineMode(EngineMode::managedCloud).shortName();
}
