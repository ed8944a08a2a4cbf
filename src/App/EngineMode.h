#pragma once

#include "Util/RawValueEnum.h"

// Which engine configuration translations use: the product's managed cloud gateway with the
// signed-in account's token, or an endpoint, model and key of the user's own. Stored as its raw
// value; a stored value that names no case is inferred from the custom endpoint settings by the
// preferences store, so this type has no fixed fallback.
class EngineMode : public RawValueEnum<EngineMode> {
public:
    enum Value { managedCloud, customBYOK };
    static constexpr const char* rawValues[] = {"managedCloud", "customBYOK"};

    constexpr EngineMode(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The labels of the engine pickers, in the current interface language.
    QString displayName() const;
    QString shortName() const;
    QString subtitle() const;
};
