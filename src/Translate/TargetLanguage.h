#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One language the system translates between. Preferences store the `code`; `find` turns it
// back into the catalogue entry.
struct TargetLanguage {
    QString code;      // a language tag such as "en" or "zh-Hans"
    QString name;      // English name
    QString localName; // the name its speakers use; the last fallback of displayName()

    QString id() const { return code; }

    // The name shown to the user: "Auto Detect" for the code "auto", otherwise the locale data's
    // name of the code in the interface language (full identifier first, then the bare language),
    // otherwise localName.
    QString displayName() const;
    // The locale data's name of this language in the given interface language (the full
    // identifier's name, else the bare language's); nothing when the locale data has none.
    std::optional<QString> systemName(const QString& interfaceLanguage) const;

    // The eighteen languages, in the order the pickers list them.
    static const QList<TargetLanguage>& catalog();
    // The catalogue entry with exactly this code (case-sensitive; "en-US" is not "en").
    static std::optional<TargetLanguage> find(const QString& code);

    QJsonObject toJson() const;
    // All three keys are required and must be text; extra keys are ignored.
    static std::optional<TargetLanguage> fromJson(const QJsonValue& value);

    bool operator==(const TargetLanguage&) const = default;
};

size_t qHash(const TargetLanguage& language, size_t seed = 0) noexcept;
