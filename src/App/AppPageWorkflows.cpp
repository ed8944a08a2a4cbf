/*
 * Runs the two page workflows, translate and summarize, as coroutines that report through a
 * RunHandle. The public methods reset what the run shows, start the clock, hide the workbench if
 * needed and then await translateSteps or summarizeSteps. Those capture a page, reject one with
 * too little text, apply the character budget, publish the page, call the engine and publish the
 * result, then finish the run and perhaps open the results pane. Errors and cancellation leave as
 * exceptions after the workbench has been brought back, so the caller has to handle them. The
 * remaining workflows only throw.
 */
#include "App/AppPageWorkflows.h"

#include "App/AppSettings.h"
#include "Capture/BrowserScriptCapture.h"
#include "Capture/CaptureError.h"
#include "Capture/CaptureRouter.h"
#include "Capture/JS.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/LanguageDetector.h"
#include "Translate/OpenAICompatibleProvider.h"
#include "Translate/TranslateRouter.h"
#include "Util/AppIdentity.h"
#include "Util/CancelToken.h"
#include "Util/Graphemes.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/NetworkSession.h"
#include "Util/Uuid.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include <algorithm>
#include <limits>

namespace {

using Phase = AppState::Phase;

// Counts with Graphemes::count rather than QString length, so a character stored as several UTF-16
// units is not mistaken for several. No blocks gives 0.
int characterCount(const CapturedPage& page)
{
    int total = 0;
    for (const CapturedBlock& block : page.blocks)
        total += Graphemes::count(block.text);
    return total;
}

// The preference is a 64-bit value stored without bounds; the capture methods count in int.
int blockLimit(qint64 maxBlocks)
{
    // A plain int cast would wrap: 5,000,000,000 would become 705,032,704, whereas the clamp gives
    // 2,147,483,647. Zero and negative values pass through unchanged.
    return int(std::clamp<qint64>(maxBlocks, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Null when the run has no state or no workbench is set there, so callers test the result before
// using it.
std::shared_ptr<WorkbenchPresenter> workbenchOf(const RunHandle& run)
{
    AppState* state = run.state();
    return state ? state->seams().workbench : nullptr;
}

// The workbench while a page workflow runs: taken off the screen when this application is in
// front, so the capture reads the application behind it, and brought back when the run ends,
// however it ends, unless the capsule presents the run.
class WorkbenchDuringRun {
public:
    explicit WorkbenchDuringRun(const RunHandle& run)
        : m_run(run)
    {
        if (!AppPageWorkflows::isOwnApplicationInFront())
            return;
        if (const auto workbench = workbenchOf(run))
            workbench->orderOut();
        // Set whenever this application was in front at the start, even if no workbench was found
        // to hide. bringBack looks the workbench up again and tests it.
        m_hidden = true;
    }

    void bringBack() const
    {
        // Capsule presentation is asked for when the run ends, not remembered from its start.
        if (!m_hidden || m_run.presentsInCapsule())
            return;
        if (const auto workbench = workbenchOf(m_run))
            workbench->bringBackKeyAndActive();
    }

private:
    // Holding the handle instead of a workbench pointer means bringBack reaches the state as it is
    // after the awaits.
    RunHandle m_run;
    bool m_hidden = false;
};

// Opens the workbench on the page results after a run outside the capsule, when the preference
// asks for it and the user has not closed the window during this run.
void showResultsPane(const RunHandle& run)
{
    AppState* state = run.state();
    if (!state || run.presentsInCapsule() || !run.isCurrent())
        return;
    if (!AppSettings::shared().showPanelAutomatically() || state->userClosedWindowDuringRun())
        return;
    // The opened-by-this-run flag is set only when a window was really shown; without a workbench
    // both steps are skipped.
    if (const auto workbench = state->seams().workbench) {
        workbench->show(AppState::MainPane::translate);
        run.setWindowOpenedByCurrentRun(true);
    }
}

double secondsSince(const QElapsedTimer& started)
{
    return double(started.nsecsElapsed()) / 1e9;
}

TargetLanguage englishFallback()
{
    return TargetLanguage::find(QStringLiteral("en"))
        .value_or(TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")});
}

// A stored code that TargetLanguage does not know falls back to Simplified Chinese, unlike the
// translation target, which falls back to English.
TargetLanguage summaryLanguage()
{
    if (auto language = TargetLanguage::find(AppSettings::shared().summaryLanguageCode()))
        return *language;
    const QString simplifiedChinese = QStringLiteral("zh-Hans");
    return TargetLanguage::find(simplifiedChinese)
        .value_or(TargetLanguage{simplifiedChinese, QStringLiteral("Chinese (Simplified)"),
                                 QStringLiteral("Chinese (Simplified)")});
}

// The front page as the browser's own collection script reads it, or none when there is no
// scriptable browser or the script cannot run or answer: the capture router then reads the
// front window its own way.
QCoro::Task<std::optional<CapturedPage>> pageFromBrowser(int maxBlocks)
{
    const std::optional<BrowserProfile> browser = CaptureRouter::targetBrowser();
    if (!browser)
        co_return std::nullopt;
    try {
        const BrowserScriptCapture capture{*browser, Uuid::create()};
        const QString reply = co_await capture.executeJavaScript(JS::sharedScript(true, false, maxBlocks), false);
        co_return BrowserScriptCapture::parse(reply, *browser);
    } catch (const CancellationError&) {
        // Must come before the catch-all: otherwise a cancelled run would look like a script
        // failure and go on to a second capture through the router.
        throw;
    } catch (...) {
        Log::debug(QStringLiteral("summarize: browser script unavailable, reading the front window instead"));
    }
    co_return std::nullopt;
}

// The parameters are taken by value because the coroutine outlives its first suspension;
// references could dangle by then.
QCoro::Task<> translateSteps(RunHandle run, std::optional<CaptureKind> forceKind, QElapsedTimer started,
                             RequestContext context)
{
    const CapturedPage captured = co_await CaptureRouter::capture(
        AppSettings::shared().capturePreference(), blockLimit(AppSettings::shared().maxBlocks()), forceKind, context);
    // Checked before the budget and before anything is published: one character throws, two pass.
    // The page shown from an earlier run is not replaced by an empty capture.
    if (characterCount(captured) < AppPageWorkflows::minimumCharacters)
        throw CaptureError::emptyContent(captured.appName);
    context.throwIfCancelled();

    // The budget drops whole trailing blocks first; merging then works on what is left.
    const CapturedPage page = AppState::applyCharacterBudget(captured, AppSettings::shared().maxChars())
                                  .consolidatingShortBlocks(AppPageWorkflows::shortBlockThreshold,
                                                            AppPageWorkflows::maxMergedCharacters);
    run.setPage(page);
    // Old translations belong to the previous page's blocks, so they are cleared before the
    // translating phase is announced.
    run.setTranslations({});
    context.throwIfCancelled();
    run.setPhase(Phase(Phase::translating, 0));

    const AppSettings& settings = AppSettings::shared();
    const ProviderConfig config = settings.providerConfig();
    const ProviderID providerID = settings.providerID();
    std::optional<TargetLanguage> source = settings.sourceLanguage();
    // An explicit source language wins. With "auto" the language the page declares is used, and if
    // that gives nothing the router receives no source at all.
    if (!source)
        source = LanguageDetector::fromHTMLLang(page.detectedLanguage);
    const TargetLanguage target = TargetLanguage::find(settings.targetLanguageCode()).value_or(englishFallback());
    const bool fallbackToApple = settings.fallbackToApple();

    const TranslateRouter::Result result =
        co_await TranslateRouter::translate(page.texts(), source, target, providerID, fallbackToApple, config, context);
    // The run may have been cancelled while the engine worked; checking here keeps a late result
    // from being published.
    context.throwIfCancelled();

    run.setTranslations(result.texts);
    // The engine's own detection takes precedence; the language passed in stands when it reports
    // none.
    run.setSourceDetected(result.sourceDetected ? result.sourceDetected : source);
    run.setProviderUsed(result.providerUsed);
    run.setNotes(result.notes + AppState::buildNotes(page));
    run.setLastDuration(secondsSince(started));
    run.finish();
    showResultsPane(run);
}

QCoro::Task<> summarizeSteps(RunHandle run, QElapsedTimer started, RequestContext context)
{
    run.setPhase(Phase::capturing);
    std::optional<CapturedPage> fromBrowser = co_await pageFromBrowser(blockLimit(AppSettings::shared().maxBlocks()));
    CapturedPage captured;
    if (fromBrowser)
        captured = std::move(*fromBrowser);
    else
        captured = co_await CaptureRouter::capture(AppSettings::shared().capturePreference(),
                                                   blockLimit(AppSettings::shared().maxBlocks()), std::nullopt, context);

    if (characterCount(captured) < AppPageWorkflows::minimumCharacters)
        throw CaptureError::emptyContent(captured.appName);
    context.throwIfCancelled();
    // Blocks are not consolidated as they are for translation, since they are only joined into one
    // text for the engine.
    const CapturedPage page = AppState::applyCharacterBudget(captured, AppSettings::shared().maxChars());
    run.setPage(page);
    run.setPhase(Phase(Phase::translating, 0));

    const TargetLanguage language = summaryLanguage();
    const QString sourceText = page.texts().join(QLatin1Char('\n'));
    // The whole summary at once: it is published in one piece, so nothing is streamed.
    const OpenAICompatibleProvider engine(NetworkSession::shared());
    const QString summary =
        co_await engine.summarize(sourceText, language, AppSettings::shared().providerConfig(), {}, context);

    context.throwIfCancelled();
    QString result = summary;
    // The count is of blocks left after the budget: if 400 were captured and 120 kept, the notice
    // says 120. It becomes part of the result, so the card and the logged length include it.
    if (captured.kind == CaptureKind::document)
        result = Lf("Generated based on the %1$@ segment read from the saved file; long text may not cover the full "
                    "text.",
                    QString::number(page.blocks.size()))
                 + summary;
    run.setSummary(result);

    std::shared_ptr<SelectionCardModel> card;
    // A card belongs to the current run only: preparing one resets what the card shows.
    if (AppState* state = run.state(); state && run.isCurrent() && state->seams().summaryCard) {
        const QString description = (captured.title.isEmpty() ? captured.appName : captured.title) + L("· Summary");
        card = state->seams().summaryCard->prepareCompletedSummary(sourceText, result, description);
    }
    // Card stays null when the run is no longer current or no card seam is set, and the summary is
    // then published without a conversation.
    run.setSummaryConversation(card);

    Log::info(QStringLiteral("summarize finish: chars=%1 blocks=%2")
                  .arg(Graphemes::count(result))
                  .arg(captured.blocks.size()));
    run.setLastDuration(secondsSince(started));
    run.finish();
    showResultsPane(run);
}

} // namespace

bool AppPageWorkflows::isOwnApplicationInFront()
{
    std::optional<QString> front;
    if (auto* workspace = Platform::Services::get<Platform::Workspace>()) {
        if (const auto application = workspace->frontmostApplication())
            front = application->bundleIdentifier;
    }
    // Comparing optionals makes a missing identifier unequal to this application's, so a missing
    // workspace service also yields false.
    return front == std::optional<QString>(AppIdentity::bundleIdentifier);
}

QCoro::Task<> AppPageWorkflows::translatePage(RunHandle run, std::optional<CaptureKind> forceKind,
                                              RequestContext context)
{
    Log::info(QStringLiteral("translatePage START force=") + (forceKind ? forceKind->rawValue() : QStringLiteral("auto")));
    run.begin();
    run.setPhase(Phase::capturing);
    // These setters clear the previous run's messages and summary but not its page or
    // translations, which translateSteps replaces once a capture has passed its checks.
    run.setNotes({});
    run.setErrorMessage(std::nullopt);
    run.setSummary(std::nullopt);
    run.setSummaryConversation(nullptr);
    run.setReadingMode(AppState::ReadingMode::translate);
    QElapsedTimer started;
    started.start();

    // Constructed before the steps so that the window is gone when the capture looks for the front
    // application. The class has no destructor to restore it, so both the failure and the success
    // path must call bringBack.
    const WorkbenchDuringRun workbench(run);
    try {
        co_await translateSteps(run, forceKind, started, context);
    } catch (...) {
        workbench.bringBack();
        throw;
    }
    workbench.bringBack();
}

QCoro::Task<> AppPageWorkflows::summarizePage(RunHandle run, RequestContext context)
{
    run.begin();
    run.setReadingMode(AppState::ReadingMode::summarize);
    run.setSummary(std::nullopt);
    run.setSummaryConversation(nullptr);
    run.setNotes({});
    run.setErrorMessage(std::nullopt);
    QElapsedTimer started;
    started.start();

    // As in translatePage, this has to precede the steps, and each way out has to call bringBack.
    const WorkbenchDuringRun workbench(run);
    try {
        co_await summarizeSteps(run, started, context);
    } catch (...) {
        workbench.bringBack();
        throw;
    }
    workbench.bringBack();
}

QCoro::Task<> AppPageWorkflows::injectBilingual(RunHandle, RequestContext)
{
    throw WorkflowUnavailableError();
    // Never reached, but its presence makes the function a coroutine: the exception is kept in the
    // returned task and raised where that is awaited, not at the call. The three workflows below
    // rely on the same line.
    co_return;
}

QCoro::Task<> AppPageWorkflows::restorePage(RunHandle, RequestContext)
{
    throw WorkflowUnavailableError();
    co_return;
}

QCoro::Task<> AppPageWorkflows::retranslate(RunHandle, RequestContext)
{
    throw WorkflowUnavailableError();
    co_return;
}

QCoro::Task<> AppPageWorkflows::smartTranslate(RunHandle, RequestContext)
{
    throw WorkflowUnavailableError();
    co_return;
}
