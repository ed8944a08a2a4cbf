/*
 * Looks words up in a map that the test fills, under one mutex for definitions and asked words.
 */
#include "Platform/Fakes/FakeSystemDictionary.h"

namespace Platform {

std::optional<QString> FakeSystemDictionary::definition(const QString& word) const
{
    QMutexLocker lock(&m_mutex);
    // Recorded before the lookup, so words without a definition are listed too.
    m_asked.append(word);
    const auto found = m_definitions.constFind(word);
    if (found == m_definitions.cend())
        return std::nullopt;
    return *found;
}

void FakeSystemDictionary::setDefinition(const QString& word, const QString& text)
{
    QMutexLocker lock(&m_mutex);
    m_definitions.insert(word, text);
}

QStringList FakeSystemDictionary::askedWords() const
{
    QMutexLocker lock(&m_mutex);
    return m_asked;
}

} // namespace Platform
