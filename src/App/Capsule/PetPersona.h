#pragma once

#include "Util/RawValueEnum.h"

// The pet's character, which picks the lines of its idle chatter and of its reply when clicked.
// Stored as its raw value; a stored value that is missing or not exactly one of the raw values
// reads as `curious`. It has no label of its own: the settings screen labels the cases.
class PetPersona : public RawValueEnum<PetPersona> {
public:
    enum Value { curious, gentle, efficient, quiet };
    static constexpr const char* rawValues[] = {"curious", "gentle", "efficient", "quiet"};
    static constexpr Value fallback = curious;

    constexpr PetPersona(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // One of the persona's three lines, chosen by `index` modulo 3, so a caller that counts up
    // walks through them in turn. `appName` is the front application's name; when it is empty
    // the lines name the "current application" instead.
    QString chatter(const QString& appName, qint64 index) const;
    QString response(const QString& appName, qint64 index) const;
};
