/*
 * Passes the message through L() on each call, while what() stays fixed.
 */
#include "Util/WorkflowUnavailableError.h"

#include "Util/Localization.h"

QString WorkflowUnavailableError::description() const
{
    return L("This action is not available in this version.");
}
