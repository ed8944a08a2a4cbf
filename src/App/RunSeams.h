#pragma once

// The interfaces through which a run reaches the features that capture, translate and show.
// Each is implemented by the feature that owns the work and installed in AppState::seams() at
// start-up; the run state only calls them.

#include "App/AppState.h"
#include "App/Workflows/RunHandle.h"
#include "Capture/CaptureKind.h"
#include "Util/Async/RequestContext.h"
#include "Util/WorkflowUnavailableError.h"

#include <QCoroTask>
#include <QPointF>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

// The page workflows (web page translation). Each runs on the main thread, calls run.begin()
// when it starts and run.finish() when it succeeds, leaves its results in the run state through
// `run`, and throws on failure (CancellationError once `context` is cancelled). None of them
// reports its own failure: the dispatcher does.
class PageWorkflows {
public:
    virtual ~PageWorkflows() = default;
    // Captures the front content (forcing one capture method when asked) and translates it.
    virtual QCoro::Task<> translatePage(RunHandle run, std::optional<CaptureKind> forceKind, RequestContext context) = 0;
    // Translates the web page in the front browser in place.
    virtual QCoro::Task<> injectBilingual(RunHandle run, RequestContext context) = 0;
    // Takes the in-page translations out of the front web page.
    virtual QCoro::Task<> restorePage(RunHandle run, RequestContext context) = 0;
    // Translates the stored page again with the current settings.
    virtual QCoro::Task<> retranslate(RunHandle run, RequestContext context) = 0;
    // In-page translation where it works, page translation otherwise, or a summary in summary mode.
    virtual QCoro::Task<> smartTranslate(RunHandle run, RequestContext context) = 0;
    // Summarises the front page.
    virtual QCoro::Task<> summarizePage(RunHandle run, RequestContext context) = 0;
};

// The document workflows (document translation), with the same contract as the page workflows.
class DocumentWorkflows {
public:
    virtual ~DocumentWorkflows() = default;
    // Translates the front document into a copy, or over itself with `inPlace`.
    virtual QCoro::Task<> officeCopyFlow(RunHandle run, bool inPlace, RequestContext context) = 0;
    // Puts back the texts of the last in-place replacement.
    virtual QCoro::Task<> officeRollback(RunHandle run, RequestContext context) = 0;
};

// The floating capsule.
class CapsulePresenter {
public:
    virtual ~CapsulePresenter() = default;
    // Shows, hides and redraws the capsule for the current state.
    virtual void sync() = 0;
    // Resizes the capsule to its expanded or compact size and anchors it to its edge again.
    virtual void syncSize() = 0;
    // Keeps the capsule off the screen while a screen capture is being taken (then sync()).
    virtual void setSuspendedForCapture(bool suspended) { (void)suspended; }
    // Whether the capsule is on screen at `point`, in the y-up space of Platform::Screens.
    virtual bool contains(const QPointF& point) const
    {
        (void)point;
        return false;
    }
};

// The workbench window.
class WorkbenchPresenter {
public:
    virtual ~WorkbenchPresenter() = default;
    // Brings the window to the front on `pane`.
    virtual void show(AppState::MainPane pane) = 0;
    // The window exists, is visible, is not minimised, and it or a sheet of it is the active window.
    virtual bool isInFront() const { return false; }
    // Takes the window off the screen while a capture reads the application behind it; nothing
    // when there is no window.
    virtual void orderOut() {}
    // Makes the window key and puts it in front again, and activates this application whatever
    // else is active.
    virtual void bringBackKeyAndActive() {}
};

// The side panel that shows a result with a title.
class ContextResultPresenter {
public:
    virtual ~ContextResultPresenter() = default;
    // Shows the panel, or updates it when it is open; at the screen edge, else beside the pointer.
    virtual void show(const QString& title, const QString& text, bool atScreenEdge) = 0;
};

// The result card that continues a summary as a conversation.
class SummaryCardPresenter {
public:
    virtual ~SummaryCardPresenter() = default;
    virtual void showPreparedSummary(std::shared_ptr<SelectionCardModel> conversation, bool atScreenEdge) = 0;
    // Stops what the card is doing and hides it, then makes a new model for `source` marked as a
    // page summary, with `description` as its target description and `answer` as its finished
    // result, and makes it the card's active model; does not show the card. A card that cannot
    // continue a summary gives none, and the summary is then shown in the result panel.
    virtual std::shared_ptr<SelectionCardModel> prepareCompletedSummary(const QString& source, const QString& answer,
                                                                        const QString& description)
    {
        Q_UNUSED(source);
        Q_UNUSED(answer);
        Q_UNUSED(description);
        return nullptr;
    }
};

// The front application as page capture sees it.
class FrontAppSource {
public:
    virtual ~FrontAppSource() = default;
    // Its display name, or nothing when there is no front application.
    virtual std::optional<QString> frontAppName() const = 0;
};
