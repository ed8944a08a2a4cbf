#include "App/Workflows/RunHandle.h"

#include "App/Workflows/InPlaceBackup.h"

RunHandle::RunHandle(QPointer<AppState> state, QUuid runID, bool presentsInCapsule)
    : m_state(std::move(state))
    , m_runID(runID)
    , m_presentsInCapsule(presentsInCapsule)
{
}

bool RunHandle::isCurrent() const
{
    return m_state && m_state->m_runID == m_runID;
}

void RunHandle::begin() const
{
    if (isCurrent())
        m_state->begin(m_runID);
}

void RunHandle::finish() const
{
    if (isCurrent())
        m_state->finish();
}

void RunHandle::setPhase(AppState::Phase phase) const
{
    if (isCurrent())
        m_state->setPhase(phase);
}

void RunHandle::setPage(const std::optional<CapturedPage>& page) const
{
    if (isCurrent())
        m_state->setPage(page);
}

void RunHandle::setTranslations(const QStringList& translations) const
{
    if (isCurrent())
        m_state->setTranslations(translations);
}

void RunHandle::setSourceDetected(const std::optional<TargetLanguage>& language) const
{
    if (isCurrent())
        m_state->setSourceDetected(language);
}

void RunHandle::setProviderUsed(ProviderID provider) const
{
    if (isCurrent())
        m_state->setProviderUsed(provider);
}

void RunHandle::setNotes(const QStringList& notes) const
{
    if (isCurrent())
        m_state->setNotes(notes);
}

void RunHandle::setErrorMessage(const std::optional<QString>& message) const
{
    if (isCurrent())
        m_state->setErrorMessage(message);
}

void RunHandle::setInjectedOnURL(const std::optional<QString>& url) const
{
    if (isCurrent())
        m_state->setInjectedOnURL(url);
}

void RunHandle::setLastDuration(const std::optional<double>& seconds) const
{
    if (isCurrent())
        m_state->setLastDuration(seconds);
}

void RunHandle::setProgress(double fraction, const QString& label) const
{
    if (!isCurrent())
        return;
    m_state->setProgressFraction(fraction);
    m_state->setProgressLabel(label);
}

void RunHandle::setReadingMode(AppState::ReadingMode mode) const
{
    if (isCurrent())
        m_state->setReadingMode(mode);
}

void RunHandle::setCapsuleExpanded(bool expanded) const
{
    if (isCurrent())
        m_state->setCapsuleExpanded(expanded);
}

void RunHandle::setSummary(const std::optional<QString>& summary) const
{
    if (isCurrent())
        m_state->setSummary(summary);
}

void RunHandle::setSummaryConversation(const std::shared_ptr<SelectionCardModel>& conversation) const
{
    if (isCurrent())
        m_state->setSummaryConversation(conversation);
}

void RunHandle::setReopenedWebToolbar(bool reopened) const
{
    if (isCurrent())
        m_state->m_reopenedWebToolbar = reopened;
}

void RunHandle::setWebToolbarPresented(bool presented) const
{
    if (isCurrent())
        m_state->m_webToolbarPresented = presented;
}

void RunHandle::setWindowOpenedByCurrentRun(bool opened) const
{
    if (isCurrent())
        m_state->m_windowOpenedByCurrentRun = opened;
}

void RunHandle::setLastInPlace(const std::optional<AppState::InPlaceRecord>& record) const
{
    // The replacement (or the rollback) is already on disk when this is written, whether or not
    // a newer run has taken over since: dropping the record would leave a changed document that
    // can no longer be rolled back, or offer a rollback that was already done.
    if (m_state) {
        m_state->m_lastInPlace = record;
        // Saved as well, so the way back survives a quit or a crash.
        InPlaceBackup::save(record);
    }
}

std::optional<AppState::InPlaceRecord> RunHandle::lastInPlace() const
{
    return m_state ? m_state->m_lastInPlace : std::nullopt;
}
