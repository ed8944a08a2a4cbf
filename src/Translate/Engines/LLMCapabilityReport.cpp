/*
 * Converts the result of a capability test to and from JSON and tells whether it belongs to a
 * given address and model. Reading is all or nothing: a field that is missing or has the wrong
 * type rejects the whole report, so callers never get a partly filled one.
 */
#include "Translate/Engines/LLMCapabilityReport.h"

#include "Util/Text/UrlText.h"

#include <QJsonDocument>

namespace {

QString normalizedAddress(const QString& address)
{
    // Outer whitespace goes first, since it would hide a slash at the end. The result is used only
    // for comparing; the report keeps its address as it was given.
    return UrlText::trimmedOfSlashes(address.trimmed());
}

} // namespace

bool LLMCapabilityReport::matches(const QString& otherBaseURL, const QString& otherModel) const
{
    if (normalizedAddress(baseURL) != normalizedAddress(otherBaseURL))
        return false;
    // Only surrounding whitespace is forgiven here: names that differ in case count as different
    // models.
    return model.trimmed() == otherModel.trimmed();
}

QJsonObject LLMCapabilityReport::toJson() const
{
    QJsonObject notes;
    for (auto it = details.cbegin(); it != details.cend(); ++it)
        notes.insert(it.key(), it.value());
    return QJsonObject{
        {QStringLiteral("baseURL"), baseURL},
        {QStringLiteral("model"), model},
        {QStringLiteral("testedAt"), testedAt.seconds()},
        {QStringLiteral("text"), text.toJson()},
        {QStringLiteral("vision"), vision.toJson()},
        {QStringLiteral("structuredOutput"), structuredOutput.toJson()},
        {QStringLiteral("thinkingDisabled"), thinkingDisabled.toJson()},
        {QStringLiteral("details"), notes},
    };
}

QByteArray LLMCapabilityReport::toJsonData() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<LLMCapabilityReport> LLMCapabilityReport::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue baseURL = object.value(QLatin1String("baseURL"));
    const QJsonValue model = object.value(QLatin1String("model"));
    const QJsonValue testedAt = object.value(QLatin1String("testedAt"));
    const QJsonValue details = object.value(QLatin1String("details"));
    const auto text = LLMCapabilityState::fromJson(object.value(QLatin1String("text")));
    const auto vision = LLMCapabilityState::fromJson(object.value(QLatin1String("vision")));
    const auto structuredOutput
        = LLMCapabilityState::fromJson(object.value(QLatin1String("structuredOutput")));
    const auto thinkingDisabled
        = LLMCapabilityState::fromJson(object.value(QLatin1String("thinkingDisabled")));
    // The types are checked up front because QJsonValue conversions don't fail: toString() on a
    // number or a missing key would quietly give an empty string. The time must also pass
    // fromStoredSeconds before a ReferenceDate is built from it below.
    if (!baseURL.isString() || !model.isString() || !testedAt.isDouble()
        || !ReferenceDate::fromStoredSeconds(testedAt.toDouble()) || !details.isObject() || !text
        || !vision || !structuredOutput || !thinkingDisabled)
        return std::nullopt;

    LLMCapabilityReport report;
    const QJsonObject notes = details.toObject();
    for (auto it = notes.constBegin(); it != notes.constEnd(); ++it) {
        // A single note that isn't a string discards the whole report, while an empty details
        // object is accepted.
        if (!it.value().isString())
            return std::nullopt;
        report.details.insert(it.key(), it.value().toString());
    }
    report.baseURL = baseURL.toString();
    report.model = model.toString();
    report.testedAt = ReferenceDate(testedAt.toDouble());
    report.text = *text;
    report.vision = *vision;
    report.structuredOutput = *structuredOutput;
    report.thinkingDisabled = *thinkingDisabled;
    return report;
}

std::optional<LLMCapabilityReport> LLMCapabilityReport::fromJsonData(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    // Valid JSON that is not an object, such as an array, arrives here as an empty object and is
    // rejected for its missing fields.
    return fromJson(document.object());
}
