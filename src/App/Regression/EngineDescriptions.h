#pragma once

// The text forms of the translation engines' types that the suite compares (see
// Regression::describe): the raw-value enumerations by case name.

#include "App/Regression/RegressionAssert.h"
#include "Translate/Engines/LLMCapabilityState.h"
#include "Translate/Engines/ProviderID.h"

namespace Regression {

// A raw-value enumeration: its bare case name at the top, "VeltoraPro.<type>.<case>" nested.
template <typename E>
struct describeRawValue {
    static QString plain(const E& value) { return value.rawValue(); }
};

template <>
struct describe<LLMCapabilityState> : describeRawValue<LLMCapabilityState> {
    static QString debug(const LLMCapabilityState& value) {
        return qualified(QStringLiteral("LLMCapabilityState.")) + value.rawValue();
    }
};

template <>
struct describe<ProviderID> : describeRawValue<ProviderID> {
    static QString debug(const ProviderID& value) { return qualified(QStringLiteral("ProviderID.")) + value.rawValue(); }
};

} // namespace Regression
