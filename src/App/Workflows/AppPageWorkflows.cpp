#include "App/Workflows/AppPageWorkflows.h"

#include "App/AppSettings.h"
#include "App/Web/WebSessionWatcher.h"
#include "Capture/CaptureRouter.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/JS.h"
#include "Capture/Web/NativeDOM.h"
#include "Capture/Web/SiteRule.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/CaptureError.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/ErrorDescription.h"
#include "Translate/LanguageDetector.h"
#include "Translate/TranslateRouter.h"
#include "Util/AppIdentity.h"
#include "Util/Async/CancelToken.h"
#include "Util/Async/NextEventLoopTurn.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Network/NetworkSession.h"
#include "Util/Text/Graphemes.h"
#include "Util/Text/Uuid.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Phase = AppState::Phase;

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
    return int(std::clamp<qint64>(maxBlocks, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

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
        m_hidden = true;
    }

    void bringBack() const
    {
        if (!m_hidden || m_run.presentsInCapsule())
            return;
        if (const auto workbench = workbenchOf(m_run))
            workbench->bringBackKeyAndActive();
    }

private:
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
        throw;
    } catch (...) {
        Log::debug(QStringLiteral("summarize: browser script unavailable, reading the front window instead"));
    }
    co_return std::nullopt;
}

QCoro::Task<> translateSteps(RunHandle run, std::optional<CaptureKind> forceKind, QElapsedTimer started,
                             RequestContext context)
{
    const CapturedPage captured = co_await CaptureRouter::capture(
        AppSettings::shared().capturePreference(), blockLimit(AppSettings::shared().maxBlocks()), forceKind, context);
    if (characterCount(captured) < AppPageWorkflows::minimumCharacters)
        throw CaptureError::emptyContent(captured.appName);
    context.throwIfCancelled();

    // The budget drops whole trailing blocks first; merging then works on what is left.
    const CapturedPage page = AppState::applyCharacterBudget(captured, AppSettings::shared().maxChars())
                                  .consolidatingShortBlocks(AppPageWorkflows::shortBlockThreshold,
                                                            AppPageWorkflows::maxMergedCharacters);
    run.setPage(page);
    run.setTranslations({});
    context.throwIfCancelled();
    run.setPhase(Phase(Phase::translating, 0));

    const AppSettings& settings = AppSettings::shared();
    const ProviderConfig config = settings.providerConfig();
    const ProviderID providerID = settings.providerID();
    std::optional<TargetLanguage> source = settings.sourceLanguage();
    if (!source)
        source = LanguageDetector::fromHTMLLang(page.detectedLanguage);
    const TargetLanguage target = TargetLanguage::find(settings.targetLanguageCode()).value_or(englishFallback());
    const bool fallbackToApple = settings.fallbackToApple();

    const TranslateRouter::Result result =
        co_await TranslateRouter::translate(page.texts(), source, target, providerID, fallbackToApple, config, context);
    context.throwIfCancelled();

    run.setTranslations(result.texts);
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
    return front == std::optional<QString>(AppIdentity::bundleIdentifier);
}

QCoro::Task<> AppPageWorkflows::translatePage(RunHandle run, std::optional<CaptureKind> forceKind,
                                              RequestContext context)
{
    Log::info(QStringLiteral("translatePage START force=") + (forceKind ? forceKind->rawValue() : QStringLiteral("auto")));
    run.begin();
    run.setPhase(Phase::capturing);
    run.setNotes({});
    run.setErrorMessage(std::nullopt);
    run.setSummary(std::nullopt);
    run.setSummaryConversation(nullptr);
    run.setReadingMode(AppState::ReadingMode::translate);
    QElapsedTimer started;
    started.start();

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

    const WorkbenchDuringRun workbench(run);
    try {
        co_await summarizeSteps(run, started, context);
    } catch (...) {
        workbench.bringBack();
        throw;
    }
    workbench.bringBack();
}


// ---- Translating a web page in place

namespace {

QCoro::Task<> pushStatus(std::shared_ptr<const BrowserScriptCapture> capture, NativeDOM::StatusPayload status)
{
    const QString script = NativeDOM::updateStatus(status);
    QCoro::Task<QString> push = capture->executeJavaScript(script, false);
    co_await push;
}

// For pushes the page may rightly refuse or the run may outlive: a progress report the page has
// moved past, or the last word of a run that is failing anyway.
QCoro::Task<> pushStatusIgnoringFailure(std::shared_ptr<const BrowserScriptCapture> capture,
                                        NativeDOM::StatusPayload status)
{
    try {
        QCoro::Task<> push = pushStatus(capture, status);
        co_await push;
    } catch (...) {
    }
}

// The page's control bar shows the run from now on: the capsule gets out of its way.
void collapseCapsule(const RunHandle& run)
{
    AppState* state = run.state();
    if (!state || !run.isCurrent() || !run.presentsInCapsule() || !state->capsuleExpanded())
        return;
    run.setCapsuleExpanded(false);
    if (const auto capsule = state->seams().capsule)
        capsule->syncSize();
}

// The reply of the reopen check when the page already shows translations of its address into
// the target language: how many, and the address the page reports.
struct Reopened {
    int count = 0;
    std::optional<QString> url;
};

std::optional<Reopened> readReopenReply(const QString& reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.value(QLatin1String("reopened")) != QJsonValue(true))
        return std::nullopt;
    Reopened reopened;
    const QJsonValue count = object.value(QLatin1String("count"));
    if (count.isDouble()) {
        const double number = count.toDouble();
        if (number == std::trunc(number) && number >= std::numeric_limits<int>::min()
            && number <= std::numeric_limits<int>::max())
            reopened.count = int(number);
    }
    const QJsonValue url = object.value(QLatin1String("url"));
    if (url.isString())
        reopened.url = url.toString();
    return reopened;
}

// Names the user's own word-translation and window-recognition hotkeys: fixed keys could be ones
// the desktop keeps (Ctrl+Alt+T opens a terminal) or ones the user has changed.
QString inPageNeedsBrowserMessage()
{
    const AppSettings& settings = AppSettings::shared();
    return Lf("In-page bilingual translation needs a scriptable browser such as Chromium, Chrome, Edge, Brave, "
              "Vivaldi or Opera, with the page open in the browser window that Veltora Pro opens with its own "
              "profile. Choose \"%3$@\" to open the page there, or use %1$@ / %2$@ for other content.",
              settings.hotkeyPanel().nativeText(), settings.hotkeyOCR().nativeText(),
              BrowserScriptAccess::openInOwnWindowTitle());
}

} // namespace

void AppPageWorkflows::setSleeper(Sleeper sleeper)
{
    m_sleeper = std::move(sleeper);
}

void AppPageWorkflows::setWatcher(WebSessionWatcher* watcher)
{
    m_watcher = watcher;
}

WebSessionWatcher& AppPageWorkflows::watcher() const
{
    return m_watcher ? *m_watcher : WebSessionWatcher::shared();
}

void AppPageWorkflows::handOver(const QString& bundleID) const
{
    // The watcher keeps the page translated as content arrives, and an automatic site rule may
    // act on the browser's pages again.
    WebSessionWatcher& pages = watcher();
    pages.insertEnabledProfile(bundleID);
    pages.removeAllSuppressed();
    pages.startMonitoring();
}

ProgressSink AppPageWorkflows::pageProgressSink(RunHandle run, std::shared_ptr<const BrowserScriptCapture> capture,
                                                QString url)
{
    return [run, capture, url](double fraction, const QString& label) {
        const AppState* state = run.state();
        if (!state || !run.isCurrent() || !state->busy())
            return;
        run.setProgress(fraction, label);
        NativeDOM::StatusPayload progress;
        progress.phase = QStringLiteral("translating");
        progress.text = Lf("Translating · Processed %1$@", label);
        progress.url = url;
        progress.ticket = capture->requestID;
        progress.progressOnly = true;
        progress.fraction = fraction;
        // Not awaited: reports keep coming while the push is on its way.
        QCoro::Task<> push = pushStatusIgnoringFailure(capture, progress);
        Q_UNUSED(push);
    };
}

QCoro::Task<> AppPageWorkflows::injectBilingual(RunHandle run, RequestContext context)
{
    run.begin();
    run.setReopenedWebToolbar(false);
    run.setWebToolbarPresented(false);
    const TargetLanguage target =
        TargetLanguage::find(AppSettings::shared().targetLanguageCode()).value_or(englishFallback());
    run.setNotes({});
    run.setErrorMessage(std::nullopt);

    const std::optional<BrowserProfile> browser = CaptureRouter::targetBrowser();
    if (!browser)
        throw CaptureError::providerUnavailable(inPageNeedsBrowserMessage());
    run.setPhase(Phase::capturing);
    QElapsedTimer started;
    started.start();
    // The request identifier is the run's ticket: the page takes collections, statuses and the
    // apply only with it, so a newer run (or the bar's own language change) shuts this one out.
    const auto capture = std::make_shared<const BrowserScriptCapture>(BrowserScriptCapture{*browser, Uuid::create()});
    const QString ticket = capture->requestID;

    // A page that still shows this address in this language only gets its bar back.
    std::optional<Reopened> reopened;
    try {
        const QString script =
            NativeDOM::reopenIfTranslated(target.code, AppSettings::shared().injectStyle().rawValue());
        QCoro::Task<QString> check = capture->executeJavaScript(script, false);
        reopened = readReopenReply(co_await check);
    } catch (...) {
        // A page that cannot answer is simply translated afresh.
    }
    if (reopened) {
        handOver(browser->bundleID);
        if (reopened->url)
            run.setInjectedOnURL(reopened->url);
        run.setReopenedWebToolbar(true);
        run.setWebToolbarPresented(true);
        collapseCapsule(run);
        run.setNotes({Lf("The webpage translation control bar has been reopened (the existing %1$@ translations have "
                         "been retained)",
                         reopened->count)});
        run.setLastDuration(secondsSince(started));
        run.finish();
        co_return;
    }
    context.throwIfCancelled();

    const QString prepareScript =
        NativeDOM::prepare(ticket, target.code, AppSettings::shared().injectStyle().rawValue());
    QCoro::Task<QString> preparing = capture->executeJavaScript(prepareScript, false);
    const QString preparedURL = co_await preparing;
    run.setWebToolbarPresented(true);
    collapseCapsule(run);
    handOver(browser->bundleID);

    // From here on the page shows this run in its bar, so every failure is reported there too.
    std::exception_ptr failure;
    CapturedPage collected;
    CapturedPage page;
    QString address;
    TranslateRouter::Result result;
    int applied = 0;
    try {
        const std::chrono::milliseconds waits[] = {firstRecollectionWait, secondRecollectionWait};
        for (int collection = 1;; ++collection) {
            QCoro::Task<CapturedPage> collecting =
                capture->collectForInjection(blockLimit(AppSettings::shared().maxBlocks()));
            collected = co_await collecting;
            if (characterCount(collected) >= minimumCharacters)
                break;
            if (collection == maximumCollections)
                throw CaptureError::emptyContent(browser->displayName);
            const Sleeper sleeper = m_sleeper ? m_sleeper : Sleeper(sleepFor);
            QCoro::Task<> wait = sleeper(waits[collection - 1], context.token);
            co_await wait;
        }

        // No merging of short segments: the i-th translation goes back into the page's i-th segment.
        page = AppState::applyCharacterBudget(collected, AppSettings::shared().maxChars());
        run.setPage(page);
        address = collected.url.value_or(QString());
        context.throwIfCancelled();
        run.setPhase(Phase(Phase::translating, 0));

        ProviderConfig config = AppSettings::shared().providerConfig();
        if (const std::optional<SiteRule> rule = SiteRuleStore::rule(collected.url); rule && !rule->glossary.isEmpty())
            config.glossary = rule->glossary + QLatin1Char('\n') + config.glossary;

        NativeDOM::StatusPayload translating;
        translating.phase = QStringLiteral("translating");
        translating.text = page.blocks.size() == 1
                               ? Lf("Translating · %1$@ segment → %2$@", page.blocks.size(), target.displayName())
                               : Lf("Translating · %1$@ segments → %2$@", page.blocks.size(), target.displayName());
        translating.detail =
            L("Waiting for the translation service to return, the translation will be displayed directly on the web page");
        translating.url = address;
        translating.ticket = ticket;
        QCoro::Task<> announce = pushStatus(capture, translating);
        co_await announce;

        std::optional<TargetLanguage> source = AppSettings::shared().sourceLanguage();
        if (!source)
            source = LanguageDetector::fromHTMLLang(page.detectedLanguage);
        const RequestContext request = context.withProgress(pageProgressSink(run, capture, address));
        QCoro::Task<TranslateRouter::Result> translation =
            TranslateRouter::translate(page.texts(), source, target, AppSettings::shared().providerID(),
                                       AppSettings::shared().fallbackToApple(), config, request);
        result = co_await translation;
        // The router's reports are delivered from the event loop: the last ones reach the page
        // before the applying status does, not after the run has ended.
        co_await NextEventLoopTurn{};
        context.throwIfCancelled();
        run.setTranslations(result.texts);
        run.setSourceDetected(result.sourceDetected);
        run.setProviderUsed(result.providerUsed);
        // The translations are page content: they stay out of the information log.
        Log::info(QStringLiteral("inject: provider=%1 target=%2")
                      .arg(result.providerUsed.rawValue(), AppSettings::shared().targetLanguageCode()));
        Log::debug(QStringLiteral("inject: first=") + (result.texts.isEmpty() ? QStringLiteral("-") : result.texts.first()));

        context.throwIfCancelled();
        NativeDOM::StatusPayload applying;
        applying.phase = QStringLiteral("applying");
        applying.text = L("Showing translations…");
        applying.url = address;
        applying.ticket = ticket;
        QCoro::Task<> announceApply = pushStatus(capture, applying);
        co_await announceApply;

        QCoro::Task<int> apply =
            capture->applyTranslations(result.texts, AppSettings::shared().injectStyle().rawValue(), address,
                                       std::nullopt, std::nullopt, std::nullopt, target.code);
        applied = co_await apply;
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        NativeDOM::StatusPayload last;
        if (isCancellation(failure)) {
            last.phase = QStringLiteral("cancelled");
            last.text = L("Translation canceled");
        } else {
            last.phase = QStringLiteral("failed");
            last.text = L("Translation failed");
            last.detail = localizedDescription(failure);
        }
        last.url = preparedURL;
        last.ticket = ticket;
        QCoro::Task<> report = pushStatusIgnoringFailure(capture, last);
        co_await report;
        std::rethrow_exception(failure);
    }

    handOver(browser->bundleID);
    run.setInjectedOnURL(collected.url);
    run.setNotes(QStringList{Lf("Injected %1$@ / %2$@ segment translation", applied, page.blocks.size())}
                 + result.notes);
    run.setLastDuration(secondsSince(started));
    run.finish();
}

// ---- Restoring, translating again, choosing the route

QCoro::Task<> AppPageWorkflows::restorePage(RunHandle run, RequestContext context)
{
    Q_UNUSED(context);
    run.begin();
    try {
        QCoro::Task<> steps = restoreSteps(run);
        co_await steps;
    } catch (...) {
        run.finish();
        throw;
    }
    run.finish();
}

QCoro::Task<> AppPageWorkflows::restoreSteps(RunHandle run)
{
    const std::optional<BrowserProfile> browser = CaptureRouter::targetBrowser();
    if (!browser)
        throw CaptureError::providerUnavailable(L("No scriptable browser detected and cannot be restored."));
    const BrowserScriptCapture capture{*browser, Uuid::create()};
    // Only the current page is held back from its automatic site rule; the watcher keeps polling.
    watcher().stop();

    // The script always runs twice; only the second run's failure ends the restore.
    try {
        QCoro::Task<QString> first = capture.executeJavaScript(NativeDOM::restore(), false);
        co_await first;
    } catch (...) {
    }
    QCoro::Task<QString> second = capture.executeJavaScript(NativeDOM::restore(), false);
    co_await second;

    run.setInjectedOnURL(std::nullopt);
    run.setTranslations({});
    run.setNotes({L("Original page restored")});
}

QCoro::Task<> AppPageWorkflows::retranslate(RunHandle run, RequestContext context)
{
    const AppState* state = run.state();
    if (!state || !state->page()) {
        QCoro::Task<> translating = translatePage(run, std::nullopt, context);
        co_await translating;
        co_return;
    }
    run.begin();
    run.setNotes({});
    run.setErrorMessage(std::nullopt);
    run.setPhase(Phase(Phase::translating, 0));
    QElapsedTimer started;
    started.start();

    // The held page keeps the blocks it was captured with, so exactly the same texts go out again.
    const CapturedPage page = *state->page();
    const AppSettings& settings = AppSettings::shared();
    std::optional<TargetLanguage> source = settings.sourceLanguage();
    if (!source)
        source = LanguageDetector::fromHTMLLang(page.detectedLanguage);
    const TargetLanguage target = TargetLanguage::find(settings.targetLanguageCode()).value_or(englishFallback());
    QCoro::Task<TranslateRouter::Result> translation =
        TranslateRouter::translate(page.texts(), source, target, settings.providerID(), settings.fallbackToApple(),
                                   settings.providerConfig(), context);
    const TranslateRouter::Result result = co_await translation;
    context.throwIfCancelled();

    run.setTranslations(result.texts);
    run.setSourceDetected(result.sourceDetected);
    run.setProviderUsed(result.providerUsed);
    run.setNotes(result.notes + AppState::buildNotes(page));
    run.setLastDuration(secondsSince(started));
    run.finish();
}

QCoro::Task<> AppPageWorkflows::smartTranslate(RunHandle run, RequestContext context)
{
    if (const AppState* state = run.state(); state && state->readingMode() == AppState::ReadingMode::summarize) {
        QCoro::Task<> summarizing = summarizePage(run, context);
        co_await summarizing;
        co_return;
    }

    const std::optional<BrowserProfile> browser = CaptureRouter::targetBrowser();
    const std::optional<CaptureRouter::FrontApp> front = CaptureRouter::frontApp();
    Log::info(QStringLiteral("smart: front=") + (front ? front->name : QStringLiteral("-"))
              + QStringLiteral(" targetBrowser=") + (browser ? browser->displayName : QStringLiteral("nil")));
    if (!browser) {
        QCoro::Task<> translating = translatePage(run, std::nullopt, context);
        co_await translating;
        co_return;
    }

    std::optional<CaptureError> inPageFailure;
    try {
        QCoro::Task<> injecting = injectBilingual(run, context);
        co_await injecting;
        co_return;
    } catch (const CaptureError& error) {
        inPageFailure = error;
    }

    Log::info(QStringLiteral("smart inject failed: ") + Graphemes::prefix(inPageFailure->description(), 100));
    QString note;
    switch (inPageFailure->kind()) {
    case CaptureError::Kind::emptyContent:
        note = Lf("The text of the page \"%1$@\" is in the canvas/virtual layer (such as Feishu Documents, Notion) and "
                  "cannot be directly displayed on the web page. It has been extracted and displayed.",
                  inPageFailure->message());
        break;
    case CaptureError::Kind::providerUnavailable:
        note = Lf("Web page direct export is not available: %1$@ has been changed to extracted display.",
                  inPageFailure->message());
        break;
    case CaptureError::Kind::javascriptFromAppleEventsDisabled:
        // A browser window we do not drive (Firefox, or the user's own instance) has no switch
        // the user could flip: it is read like any window without page scripting, and the
        // capture's own warning says where in-page translation works.
        break;
    default:
        // A missing permission or no target: extracting the page instead would hide what the
        // user has to change.
        throw *inPageFailure;
    }

    QCoro::Task<> fallback = translatePage(run, std::nullopt, context);
    co_await fallback;
    if (const AppState* state = run.state(); state && !note.isEmpty())
        run.setNotes(QStringList{note} + state->notes());
}
