#pragma once

#include "Translate/Engines/LLMCapabilityState.h"
#include "Util/ReferenceDate.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

// What the capability probe learned about one base address and model. Only the last report is
// kept, and it counts only while it still describes the configured endpoint (matches()).
struct LLMCapabilityReport {
    QString baseURL;
    QString model;
    ReferenceDate testedAt;
    LLMCapabilityState text = LLMCapabilityState::unknown;
    LLMCapabilityState vision = LLMCapabilityState::unknown;
    LLMCapabilityState structuredOutput = LLMCapabilityState::unknown;
    LLMCapabilityState thinkingDisabled = LLMCapabilityState::unknown;
    // The probe's notes by capability name ("vision", "structuredOutput", "thinkingDisabled").
    QMap<QString, QString> details;

    // Whether this report describes the endpoint: both addresses trimmed of white space and then
    // of slashes at either end, the models trimmed of white space, then compared exactly.
    bool matches(const QString& baseURL, const QString& model) const;

    // The object with all eight keys; testedAt as seconds since 2001-01-01.
    QJsonObject toJson() const;
    QByteArray toJsonData() const;
    // Every key is required and must have its type; there are no defaults.
    static std::optional<LLMCapabilityReport> fromJson(const QJsonValue& value);
    static std::optional<LLMCapabilityReport> fromJsonData(const QByteArray& data);

    bool operator==(const LLMCapabilityReport&) const = default;
};
