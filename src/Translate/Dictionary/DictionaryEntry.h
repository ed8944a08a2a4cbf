#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A dictionary result as the result card shows it: the head word, its pronunciations,
// definitions grouped by part of speech, phrases, examples and synonyms, and where it came from.
struct DictionaryEntry {
    struct Definition {
        QString partOfSpeech;
        QStringList meanings;

        // The identity lists use: the part of speech, "|", and the meanings joined by ";".
        QString id() const { return partOfSpeech + QLatin1Char('|') + meanings.join(QLatin1Char(';')); }
        bool operator==(const Definition&) const = default;
    };
    struct Phrase {
        QString phrase;
        QString meaning;

        QString id() const { return phrase; }
        bool operator==(const Phrase&) const = default;
    };
    struct Example {
        QString source; // a sentence in the word's language
        QString translation;

        QString id() const { return source; }
        bool operator==(const Example&) const = default;
    };

    QString word;
    std::optional<QString> phoneticUS;
    std::optional<QString> phoneticUK;
    QList<Definition> definitions;
    QList<Phrase> phrases;
    QList<Example> examples;
    QStringList synonyms;
    QString sourceLabel; // "AI Dictionary" or "System dictionary", localised

    bool operator==(const DictionaryEntry&) const = default;

    // Member names are the field names; absent pronunciations are left out.
    QJsonObject toJson() const;
    // The pronunciations may be missing; every other member is required with its type.
    static std::optional<DictionaryEntry> fromJson(const QJsonValue& value);
};
