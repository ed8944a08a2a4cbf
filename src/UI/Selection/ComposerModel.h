#pragma once

#include "Translate/Tone.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// What one composer card holds: the draft it was opened with, the composed text in the writing
// language and its back translation, the tone, and whether the text may go back into the input.
// A model is made for one draft and never reused. Every setter announces `changed` so the card
// redraws. Main thread only.
class ComposerModel : public QObject {
    Q_OBJECT

public:
    enum class State { idle, loading, done, failed };
    Q_ENUM(State)

    ComposerModel(QString source, std::optional<QString> writeIssue, QObject* parent = nullptr);

    const QString& source() const { return m_source; }
    const std::optional<QString>& writeIssue() const { return m_writeIssue; }

    // Identifies the compose run whose result the card may take; a newer run and closing the
    // composer renew it, so a late answer is recognised as stale.
    QUuid generation() const { return m_generation; }
    void renewGeneration() { m_generation = QUuid::createUuid(); }

    bool isPinned() const { return m_isPinned; }
    void setPinned(bool pinned);
    bool canInsert() const { return m_canInsert; }
    // Only ever turns off: once a paste reached the input and failed, the output must not be
    // written a second time.
    void revokeInsert();
    bool isWriting() const { return m_isWriting; }
    void setWriting(bool writing);
    Tone tone() const { return m_tone; }
    void setTone(Tone tone);
    const QList<Tone>& availableTones() const { return m_availableTones; }
    void setAvailableTones(QList<Tone> tones);
    const QString& output() const { return m_output; }
    void setOutput(QString output);
    const QString& backTranslation() const { return m_backTranslation; }
    void setBackTranslation(QString text);
    bool backTranslationLoading() const { return m_backTranslationLoading; }
    void setBackTranslationLoading(bool loading);
    bool backTranslationUnavailable() const { return m_backTranslationUnavailable; }
    void setBackTranslationUnavailable(bool unavailable);
    const QString& backTranslationTargetName() const { return m_backTranslationTargetName; }
    void setBackTranslationTargetName(QString name);
    const QString& targetName() const { return m_targetName; }
    void setTargetName(QString name);
    const std::optional<QString>& error() const { return m_error; }
    void setError(std::optional<QString> error);
    State state() const { return m_state; }
    void setState(State state);

Q_SIGNALS:
    void changed();

private:
    const QString m_source;
    const std::optional<QString> m_writeIssue;
    QUuid m_generation = QUuid::createUuid();
    bool m_isPinned = false;
    bool m_canInsert;
    bool m_isWriting = false;
    Tone m_tone = Tone::natural;
    QList<Tone> m_availableTones = Tone::allCases();
    QString m_output;
    QString m_backTranslation;
    bool m_backTranslationLoading = false;
    bool m_backTranslationUnavailable = false;
    QString m_backTranslationTargetName;
    QString m_targetName;
    std::optional<QString> m_error;
    State m_state = State::idle;
};
