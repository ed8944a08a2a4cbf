#pragma once

#include "App/RunSeams.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Util/Async/Async.h"

#include <chrono>
#include <memory>

class WebSessionWatcher;

// The application's page workflows: translating what is in front of the user into the run
// state (and the workbench's page results) or into the web page itself, taking such a translation
// out of the page again, translating the held page again, and summarising. Each reads a preference
// at the moment it needs it and looks for cancellation between its steps.
//
// When this application itself is in front, the workbench is taken off the screen before the
// capture (so the capture reads the application behind it) and brought back afterwards, on
// success and on every failure alike, unless the run is presented in the capsule.
class AppPageWorkflows final : public PageWorkflows {
public:
    // Blocks of at most this many characters are merged with their short neighbours...
    static constexpr int shortBlockThreshold = 28;
    // ...while a merged block stays within this many characters.
    static constexpr int maxMergedCharacters = 240;
    // A capture with fewer characters of block text in total counts as empty.
    static constexpr int minimumCharacters = 2;
    // A page often fills in its text after it has loaded: the in-page run collects at most this
    // many times, waiting before the second and the third collection.
    static constexpr int maximumCollections = 3;
    static constexpr std::chrono::milliseconds firstRecollectionWait{2500};
    static constexpr std::chrono::milliseconds secondRecollectionWait{3500};

    QCoro::Task<> translatePage(RunHandle run, std::optional<CaptureKind> forceKind, RequestContext context) override;
    QCoro::Task<> summarizePage(RunHandle run, RequestContext context) override;

    QCoro::Task<> injectBilingual(RunHandle run, RequestContext context) override;
    QCoro::Task<> restorePage(RunHandle run, RequestContext context) override;
    QCoro::Task<> retranslate(RunHandle run, RequestContext context) override;
    QCoro::Task<> smartTranslate(RunHandle run, RequestContext context) override;

    // How the in-page run waits before collecting again: sleepFor unless a test drives the waits.
    void setSleeper(Sleeper sleeper);
    // The watcher that pages translated in place are handed to; WebSessionWatcher::shared() when
    // none is set. It must outlive every run of these workflows.
    void setWatcher(WebSessionWatcher* watcher);

    // Where the router's progress goes during an in-page run: the run's progress bar and the
    // page's bar, for as long as `run` is the current, busy run; a report after that is dropped.
    // A push the page refuses is ignored.
    static ProgressSink pageProgressSink(RunHandle run, std::shared_ptr<const BrowserScriptCapture> capture,
                                         QString url);

    // Whether the front application is this one (an application without a bundle identifier, or
    // no front application at all, is not).
    static bool isOwnApplicationInFront();

private:
    WebSessionWatcher& watcher() const;
    void handOver(const QString& bundleID) const;
    QCoro::Task<> restoreSteps(RunHandle run);

    Sleeper m_sleeper;
    WebSessionWatcher* m_watcher = nullptr;
};
