#pragma once

#include "Platform/LanguageRecognizer.h"

#include <QMutex>
#include <QStringList>

namespace Platform {

// A stand-in that answers every text with the hypotheses the test set, in that order, and
// remembers what it was asked.
class FakeLanguageRecognizer final : public LanguageRecognizer {
public:
    QList<Hypothesis> languageHypotheses(const QString& text, int maximum) const override;

    void setHypotheses(const QList<Hypothesis>& hypotheses);
    // The texts asked about so far, oldest first, and the maximum of the last request.
    QStringList requestedTexts() const;
    int lastMaximum() const;

private:
    mutable QMutex m_mutex;
    QList<Hypothesis> m_hypotheses;
    mutable QStringList m_requested;
    mutable int m_lastMaximum = 0;
};

} // namespace Platform
