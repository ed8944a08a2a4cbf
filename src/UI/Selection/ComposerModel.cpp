/*
 * Implements the state changes of one composer card. The setters here go through assign, which
 * stores the value and then emits changed, so a listener that reads the model in its slot finds
 * the new value.
 */
#include "UI/Selection/ComposerModel.h"

#include <utility>

// Inserting starts out allowed only when there is no write issue. m_canInsert is computed from the
// member, since the parameter has been moved from by then, and that relies on m_writeIssue being
// declared first.
ComposerModel::ComposerModel(QString source, std::optional<QString> writeIssue, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_writeIssue(std::move(writeIssue))
    , m_canInsert(!m_writeIssue)
{
}

namespace {

// Announces even when the value is unchanged, so each call costs a refresh of the card.
template <typename T>
void assign(ComposerModel* model, T& field, T value)
{
    field = std::move(value);
    Q_EMIT model->changed();
}

} // namespace

void ComposerModel::setPinned(bool pinned) { assign(this, m_isPinned, pinned); }
void ComposerModel::revokeInsert() { assign(this, m_canInsert, false); }
void ComposerModel::setWriting(bool writing) { assign(this, m_isWriting, writing); }
void ComposerModel::setTone(Tone tone) { assign(this, m_tone, tone); }
void ComposerModel::setAvailableTones(QList<Tone> tones) { assign(this, m_availableTones, std::move(tones)); }
void ComposerModel::setOutput(QString output) { assign(this, m_output, std::move(output)); }
void ComposerModel::setBackTranslation(QString text) { assign(this, m_backTranslation, std::move(text)); }
void ComposerModel::setBackTranslationLoading(bool loading) { assign(this, m_backTranslationLoading, loading); }
void ComposerModel::setBackTranslationUnavailable(bool unavailable)
{
    assign(this, m_backTranslationUnavailable, unavailable);
}
void ComposerModel::setBackTranslationTargetName(QString name)
{
    assign(this, m_backTranslationTargetName, std::move(name));
}
void ComposerModel::setTargetName(QString name) { assign(this, m_targetName, std::move(name)); }
void ComposerModel::setError(std::optional<QString> error) { assign(this, m_error, std::move(error)); }
void ComposerModel::setState(State state) { assign(this, m_state, state); }
#include "moc_ComposerModel.cpp"
