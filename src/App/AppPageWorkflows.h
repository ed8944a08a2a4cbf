#pragma once

#include "App/RunSeams.h"

// The application's page workflows: translating what is in front of the user into the run
// state (and the workbench's page results), and summarising it. Both read each preference at
// the moment they need it and look for cancellation between their steps. The in-page, restore,
// re-translation and smart workflows are not part of this build and fail with
// WorkflowUnavailableError.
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

    QCoro::Task<> translatePage(RunHandle run, std::optional<CaptureKind> forceKind, RequestContext context) override;
    QCoro::Task<> summarizePage(RunHandle run, RequestContext context) override;

    QCoro::Task<> injectBilingual(RunHandle run, RequestContext context) override;
    QCoro::Task<> restorePage(RunHandle run, RequestContext context) override;
    QCoro::Task<> retranslate(RunHandle run, RequestContext context) override;
    QCoro::Task<> smartTranslate(RunHandle run, RequestContext context) override;

    // Whether the front application is this one (an application without a bundle identifier, or
    // no front application at all, is not).
    static bool isOwnApplicationInFront();
};
