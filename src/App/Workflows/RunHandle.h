#pragma once

#include "App/AppState.h"

#include <QPointer>
#include <QUuid>

// One run as its workflow sees it: read access to the run state, and the only way to write the
// run's results. Every write but the rollback record is dropped once the run is no longer the
// current one (a newer run or a cancellation replaced it), so a workflow that has not yet noticed
// its cancellation cannot overwrite the phase, page, translations or notes of the run that
// replaced it. A small value, passed by copy.
class RunHandle {
public:
    RunHandle(QPointer<AppState> state, QUuid runID, bool presentsInCapsule);

    // The run state, or nullptr once it is gone.
    AppState* state() const { return m_state.data(); }
    QUuid runID() const { return m_runID; }
    // Whether this run is presented in the capsule (else its workflow shows its own result).
    bool presentsInCapsule() const { return m_presentsInCapsule; }
    // Whether this is still the current run; once false it stays false.
    bool isCurrent() const;

    // Marks the run busy and capturing and routes progress reports into the run state.
    void begin() const;
    // Marks the run ready and stops routing progress to it.
    void finish() const;

    void setPhase(AppState::Phase phase) const;
    void setPage(const std::optional<CapturedPage>& page) const;
    void setTranslations(const QStringList& translations) const;
    void setSourceDetected(const std::optional<TargetLanguage>& language) const;
    void setProviderUsed(ProviderID provider) const;
    void setNotes(const QStringList& notes) const;
    void setErrorMessage(const std::optional<QString>& message) const;
    void setInjectedOnURL(const std::optional<QString>& url) const;
    void setLastDuration(const std::optional<double>& seconds) const;
    // The progress bar of a run whose progress goes elsewhere than the run state's own sink.
    void setProgress(double fraction, const QString& label) const;
    void setReadingMode(AppState::ReadingMode mode) const;
    void setCapsuleExpanded(bool expanded) const;
    void setSummary(const std::optional<QString>& summary) const;
    void setSummaryConversation(const std::shared_ptr<SelectionCardModel>& conversation) const;
    // The in-page run found the page already translated and only reopened its toolbar.
    void setReopenedWebToolbar(bool reopened) const;
    // The in-page run has shown the page's own translation toolbar.
    void setWebToolbarPresented(bool presented) const;
    void setWindowOpenedByCurrentRun(bool opened) const;
    // Recorded even once the run is no longer current: it describes a change already made to the
    // document on disk.
    void setLastInPlace(const std::optional<AppState::InPlaceRecord>& record) const;

    // The last in-place replacement, which the rollback reads.
    std::optional<AppState::InPlaceRecord> lastInPlace() const;

private:
    QPointer<AppState> m_state;
    QUuid m_runID;
    bool m_presentsInCapsule;
};
