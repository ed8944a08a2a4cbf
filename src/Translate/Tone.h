#pragma once

#include "Translate/TargetLanguage.h"
#include "Util/RawValueEnum.h"

#include <QList>
#include <QString>

// The writing tones of the input composer (the composer controller's `Tone`), also offered by
// the writing mode of the Text pane. Identified by the raw value; the declaration order is the
// order of the tone bar and of its digit keys.
class Tone : public RawValueEnum<Tone> {
public:
    enum Value { natural, business, friendly, concise, polite, japaneseBusiness, support };
    static constexpr const char* rawValues[] = {"natural", "business", "friendly", "concise",
                                                "polite", "japaneseBusiness", "support"};

    constexpr Tone(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The label of the tone bar, in the current interface language.
    QString title() const;

    // The tones offered for a writing language, in declaration order: Japanese business keigo only
    // when the language code is exactly "ja".
    static QList<Tone> available(const TargetLanguage& target);
};
