/*
 * Answers every request from one preset list and notes the text and maximum asked for, all under a
 * mutex. The query is const, so the records it updates are mutable.
 */
#include "Platform/Fakes/FakeLanguageRecognizer.h"

namespace Platform {

QList<LanguageRecognizer::Hypothesis> FakeLanguageRecognizer::languageHypotheses(const QString& text,
                                                                                 int maximum) const
{
    QMutexLocker lock(&m_mutex);
    m_requested.append(text);
    m_lastMaximum = maximum;
    // The clamp matters because mid() takes a length of -1 as "the rest of the list". A maximum
    // above the list's size gives the whole list.
    return m_hypotheses.mid(0, std::max(0, maximum));
}

void FakeLanguageRecognizer::setHypotheses(const QList<Hypothesis>& hypotheses)
{
    QMutexLocker lock(&m_mutex);
    m_hypotheses = hypotheses;
}

QStringList FakeLanguageRecognizer::requestedTexts() const
{
    QMutexLocker lock(&m_mutex);
    return m_requested;
}

int FakeLanguageRecognizer::lastMaximum() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastMaximum;
}

} // namespace Platform
