#pragma once

// The text forms of the selection feature's types that the suite compares (see
// Regression::describe).

#include "App/Regression/EngineDescriptions.h"
#include "Capture/Selection/SelectionAction.h"

namespace Regression {

template <>
struct describe<SelectionAction> : describeRawValue<SelectionAction> {
    static QString debug(const SelectionAction& value) {
        return qualified(QStringLiteral("SelectionAction.")) + value.rawValue();
    }
};

} // namespace Regression
