#pragma once

#include "Util/ReferenceDate.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

// One translation the user was shown, as the history keeps it.
struct TranslationHistoryEntry {
    QString id;                 // upper-case UUID
    QString source;             // trimmed, at most 2000 characters
    QString translation;        // trimmed, at most 4000 characters
    QString targetLanguageName; // a catalogue code or a language name, as the recording feature gave it
    QString origin;             // where it was shown: "Selection", "Input", "Input In Place", "Workspace", "Writing", ...
    ReferenceDate createdAt;

    // The origin as the history views show it, in the interface language; an origin they do not
    // know is shown as stored.
    QString displayOrigin() const;
    // The target language's name in the interface language; a name that names no catalogue
    // language is shown as stored.
    QString displayTargetLanguageName() const;

    // The stored form: one compact JSON object with the keys "id", "source", "translation",
    // "targetLanguageName", "origin" and "createdAt" (seconds since 2001-01-01, shortest form).
    QByteArray toJson() const;
    // All six keys are required with their types and the id must be a UUID (either letter case);
    // other keys are ignored. On failure `error` says what is wrong.
    static std::optional<TranslationHistoryEntry> fromJson(const QJsonValue& value, QString* error = nullptr);

    bool operator==(const TranslationHistoryEntry&) const = default;
};
