/*
 * Turns a dictionary entry into JSON and back. Writing leaves out an absent pronunciation but
 * writes an empty list as an empty array; reading relies on that, since it demands the lists and
 * gives up on the whole entry at the first required member that is missing or the first one of the
 * wrong type. The key names are spelled out in both directions, so a renamed key has to change in
 * both.
 */
#include "Translate/Dictionary/DictionaryEntry.h"

#include <QJsonArray>

namespace {

// One element that is not a string rejects the whole list, so ["a", 1] gives nothing rather than
// ["a"]. An empty array is a valid, empty list.
std::optional<QStringList> stringList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

// The two string members of a small record, both required.
std::optional<QPair<QString, QString>> stringPair(const QJsonValue& value, QLatin1String first, QLatin1String second)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // An absent member reads as undefined, which is not a string, so this test covers missing and
    // mistyped members alike.
    if (!object.value(first).isString() || !object.value(second).isString())
        return std::nullopt;
    return qMakePair(object.value(first).toString(), object.value(second).toString());
}

} // namespace

QJsonObject DictionaryEntry::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("word"), word);
    if (phoneticUS)
        object.insert(QStringLiteral("phoneticUS"), *phoneticUS);
    if (phoneticUK)
        object.insert(QStringLiteral("phoneticUK"), *phoneticUK);
    QJsonArray definitionList;
    for (const Definition& definition : definitions)
        definitionList.append(QJsonObject{{QStringLiteral("partOfSpeech"), definition.partOfSpeech},
                                          {QStringLiteral("meanings"), QJsonArray::fromStringList(definition.meanings)}});
    // Inserted even when empty, because fromJson refuses an object without the array.
    object.insert(QStringLiteral("definitions"), definitionList);
    QJsonArray phraseList;
    for (const Phrase& phrase : phrases)
        phraseList.append(
            QJsonObject{{QStringLiteral("phrase"), phrase.phrase}, {QStringLiteral("meaning"), phrase.meaning}});
    object.insert(QStringLiteral("phrases"), phraseList);
    QJsonArray exampleList;
    for (const Example& example : examples)
        exampleList.append(QJsonObject{{QStringLiteral("source"), example.source},
                                       {QStringLiteral("translation"), example.translation}});
    object.insert(QStringLiteral("examples"), exampleList);
    object.insert(QStringLiteral("synonyms"), QJsonArray::fromStringList(synonyms));
    object.insert(QStringLiteral("sourceLabel"), sourceLabel);
    return object;
}

std::optional<DictionaryEntry> DictionaryEntry::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    DictionaryEntry entry;
    // Presence and type are checked here, not content: an empty word is accepted.
    if (!object.value(QLatin1String("word")).isString() || !object.value(QLatin1String("sourceLabel")).isString())
        return std::nullopt;
    entry.word = object.value(QLatin1String("word")).toString();
    entry.sourceLabel = object.value(QLatin1String("sourceLabel")).toString();
    // Pairs each key with the address of the field it fills, so both pronunciations follow the
    // same rule.
    for (auto [key, field] : {qMakePair(QLatin1String("phoneticUS"), &entry.phoneticUS),
                              qMakePair(QLatin1String("phoneticUK"), &entry.phoneticUK)}) {
        // A string fills the field and an absent key leaves it unset. Anything else fails, null
        // included; toJson omits the key instead of writing null.
        const QJsonValue phonetic = object.value(key);
        if (phonetic.isString())
            *field = phonetic.toString();
        else if (!phonetic.isUndefined())
            return std::nullopt;
    }
    const QJsonValue definitions = object.value(QLatin1String("definitions"));
    if (!definitions.isArray())
        return std::nullopt;
    for (const QJsonValue& item : definitions.toArray()) {
        // toObject() gives an empty object for an item of another type, so reading from it before
        // the isObject() test below does no harm.
        const QJsonObject definition = item.toObject();
        const std::optional<QStringList> meanings = stringList(definition.value(QLatin1String("meanings")));
        if (!item.isObject() || !definition.value(QLatin1String("partOfSpeech")).isString() || !meanings)
            return std::nullopt;
        entry.definitions.append({definition.value(QLatin1String("partOfSpeech")).toString(), *meanings});
    }
    const QJsonValue phrases = object.value(QLatin1String("phrases"));
    const QJsonValue examples = object.value(QLatin1String("examples"));
    if (!phrases.isArray() || !examples.isArray())
        return std::nullopt;
    for (const QJsonValue& item : phrases.toArray()) {
        // The pair keeps the order of the keys asked for: first is the phrase, second its meaning.
        const auto pair = stringPair(item, QLatin1String("phrase"), QLatin1String("meaning"));
        if (!pair)
            return std::nullopt;
        entry.phrases.append({pair->first, pair->second});
    }
    for (const QJsonValue& item : examples.toArray()) {
        const auto pair = stringPair(item, QLatin1String("source"), QLatin1String("translation"));
        if (!pair)
            return std::nullopt;
        entry.examples.append({pair->first, pair->second});
    }
    const std::optional<QStringList> synonyms = stringList(object.value(QLatin1String("synonyms")));
    if (!synonyms)
        return std::nullopt;
    entry.synonyms = *synonyms;
    return entry;
}
