/*
 * Gets a page from the application in front. capture takes the front record, tries that
 * application's document file unless a method is forced, then hands over to the path of the chosen
 * kind. The browser and accessibility paths judge what they read and can go on to captureFallback,
 * which tries one other text method and then screen text. Methods come from a replaceable table,
 * copied under a lock by each step that uses them, so a replacement reaches only steps that start
 * later.
 */
#include "Capture/CaptureRouter.h"

#include "Capture/AccessibilityCapture.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Capture/LastActiveAppTracker.h"
#include "Capture/Screen/OCRCapture.h"
#include "Capture/ScriptRunner.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/JS.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Translate/ErrorDescription.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Text/Graphemes.h"
#include "Util/Text/Uuid.h"

#include <mutex>

namespace {

// Guards the table returned by installedMethods; both users take it before touching the table.
std::mutex methodsLock;
std::optional<CaptureRouter::Methods>& installedMethods()
{
    static std::optional<CaptureRouter::Methods> methods;
    return methods;
}

// Returns a copy, so the lock is released before a capture method runs and is never held across a
// co_await. defaultMethods is called with the lock held and must not call back into this function.
CaptureRouter::Methods methods()
{
    const std::lock_guard lock(methodsLock);
    return installedMethods() ? *installedMethods() : CaptureRouter::defaultMethods();
}

bool isFirefox(const BrowserProfile& profile)
{
    return profile.bundleID == BrowserProfile::firefoxBundleID;
}

bool isScriptable(const std::optional<CaptureRouter::FrontApp>& front)
{
    return front && front->browser && !isFirefox(*front->browser);
}

// Gives the size by which results are judged. A page without blocks counts 0 and is therefore
// below the thin-page threshold.
int characterCount(const CapturedPage& page)
{
    int total = 0;
    for (const CapturedBlock& block : page.blocks)
        total += Graphemes::count(block.text);
    return total;
}

// A platform that offers no privacy service counts as not permitted, so the fallback chain skips
// the method.
bool accessibilityTrusted()
{
    auto* privacy = Platform::Services::get<Platform::PrivacyAccess>();
    return privacy && privacy->isAccessibilityTrusted(false);
}

bool screenCaptureAllowed()
{
    auto* privacy = Platform::Services::get<Platform::PrivacyAccess>();
    return privacy && privacy->screenCaptureGranted();
}

QString documentUnavailableMessage()
{
    return L("Unable to get the file path of the current document, I have tried direct reading of the document other "
             "than accessibility and OCR.");
}

} // namespace

CaptureRouter::Methods CaptureRouter::defaultMethods()
{
    Methods m;
    // The capture is a by-value parameter, so it lives in the coroutine's frame while the script
    // is awaited. The lambdas here capture nothing and do not depend on the table staying alive.
    m.browserScript = [](BrowserScriptCapture capture, QString javaScript, bool requireWebPage,
                         RequestContext) -> QCoro::Task<QString> {
        co_return co_await capture.executeJavaScript(javaScript, requireWebPage);
    };
    m.accessibility = [](int maxBlocks, RequestContext ctx) -> QCoro::Task<CapturedPage> {
        co_return co_await AccessibilityCapture().capture(maxBlocks, ctx);
    };
    m.ocr = [](int maxBlocks, RequestContext ctx) -> QCoro::Task<CapturedPage> {
        co_return co_await OCRCapture::capture(maxBlocks, std::nullopt, true, ctx);
    };
    m.document = [](QString appName, QString bundleID, int maxBlocks,
                    RequestContext) -> QCoro::Task<std::optional<CapturedPage>> {
        QCoro::Task<std::optional<CapturedPage>> reading = DocumentCapture::capture(appName, bundleID, maxBlocks);
        co_return co_await reading;
    };
    return m;
}

void CaptureRouter::setMethods(std::optional<Methods> replacement)
{
    const std::lock_guard lock(methodsLock);
    installedMethods() = std::move(replacement);
}

std::optional<CaptureRouter::FrontApp> CaptureRouter::frontApp()
{
    const std::optional<Platform::RunningApplication> app = ScriptRunner::frontmostApp();
    if (!app)
        return std::nullopt;
    FrontApp front;
    // A name that is absent and one that is empty both get the placeholder, since the name is
    // shown to the user and passed to the document reader.
    front.name = app->localizedName && !app->localizedName->isEmpty() ? *app->localizedName : L("Unknown application");
    front.bundleID = app->bundleIdentifier.value_or(QString());
    front.browser = BrowserProfile::profile(app->bundleIdentifier);
    return front;
}

std::optional<BrowserProfile> CaptureRouter::targetBrowser()
{
    if (const std::optional<FrontApp> front = frontApp(); front && front->browser)
        return front->browser;
    // Firefox counts only while it is in front: its pages are never scripted.
    if (const auto last = LastActiveAppTracker::shared().last()) {
        const std::optional<BrowserProfile> row = BrowserProfile::profile(last->bundleIdentifier);
        if (row && !isFirefox(*row))
            return row;
    }
    return std::nullopt;
}

std::optional<CaptureRouter::FrontApp> CaptureRouter::frontRecord()
{
    if (std::optional<FrontApp> front = frontApp())
        return front;
    // Reached only when there is no front application at all. With a text editor in front, the
    // record above is returned without a browser, even if a browser was active before it, so the
    // editor is what gets captured.
    if (const std::optional<BrowserProfile> browser = targetBrowser())
        return FrontApp{browser->displayName, browser->bundleID, browser};
    return std::nullopt;
}

CaptureKind CaptureRouter::recommendedKind(CapturePreference preference)
{
    switch (CapturePreference::Value(preference)) {
    // Both preferences start with the same method; they part later, in browserPath, where only
    // auto_ rejects a thin page.
    case CapturePreference::auto_:
    case CapturePreference::browserScript:
        return isScriptable(frontRecord()) ? CaptureKind::browserScript : CaptureKind::accessibility;
    case CapturePreference::accessibility:
        return CaptureKind::accessibility;
    case CapturePreference::ocr:
        return CaptureKind::ocr;
    }
    return CaptureKind::accessibility;
}

// `force` replaces the choice of method and skips the document attempt, but the preference still
// counts: accessibility forced under auto_ is still compared with screen text. A forced browser or
// accessibility capture can also still fall back.
QCoro::Task<CapturedPage> CaptureRouter::capture(CapturePreference preference, int maxBlocks,
                                                 std::optional<CaptureKind> force, RequestContext ctx)
{
    const CaptureKind kind = force ? *force : recommendedKind(preference);
    const std::optional<FrontApp> front = frontRecord();
    // Held for the whole call: a method may be a closure that its own coroutine still uses.
    const Methods m = methods();

    if (!force && front) {
        // A document that cannot be read just means the other methods are tried.
        std::optional<CapturedPage> document = co_await readDocument(*front, maxBlocks, ctx);
        if (document)
            co_return *document;
    }

    switch (CaptureKind::Value(kind)) {
    case CaptureKind::browserScript:
        co_return co_await browserPath(preference, front, maxBlocks, ctx);
    case CaptureKind::accessibility:
        co_return co_await accessibilityPath(preference, front, maxBlocks, ctx);
    case CaptureKind::ocr:
        // Screen text is the last method of the chain, so there is nothing to fall back to and its
        // error goes straight to the caller.
        co_return co_await m.ocr(maxBlocks, ctx);
    case CaptureKind::document:
        co_return co_await documentPath(front, maxBlocks, ctx);
    }
    throw CaptureError::noTarget();
}

// Shared by the browser path and the fallback chain. Each call gets a fresh request id, and the
// script runs without the web page check, so a tab with another kind of address is not refused by
// the script.
QCoro::Task<CapturedPage> CaptureRouter::collectFromBrowser(BrowserProfile profile, int maxBlocks, RequestContext ctx)
{
    const Methods m = methods();
    BrowserScriptCapture capture{profile, Uuid::create()};
    const QString script = JS::sharedScript(true, false, maxBlocks);
    const QString reply = co_await m.browserScript(capture, script, false, ctx);
    co_return BrowserScriptCapture::parse(reply, profile);
}

QCoro::Task<CapturedPage> CaptureRouter::browserPath(CapturePreference preference, std::optional<FrontApp> front,
                                                     int maxBlocks, RequestContext ctx)
{
    // A forced browser script can arrive with Firefox, another application or no record in front.
    // Nothing has been tried yet, so no primary error is passed on.
    if (!isScriptable(front))
        co_return co_await captureFallback(CaptureKind::browserScript, front, maxBlocks, nullptr, ctx);
    const BrowserProfile browser = *front->browser;

    // co_await is not allowed inside a catch handler, so the error is stored here and the fallback
    // runs after the try block. Only a CaptureError takes that way; other exceptions leave for the
    // caller.
    std::exception_ptr failure;
    std::optional<CaptureError> captureError;
    try {
        CapturedPage page = co_await collectFromBrowser(browser, maxBlocks, ctx);
        const int characters = characterCount(page);
        // Under auto_, 119 characters are too thin and 120 are enough. With another preference the
        // page is returned whatever its length, even when empty.
        if (preference != CapturePreference::auto_ || characters >= thinPageThreshold)
            co_return page;
        Log::info(QStringLiteral("browser capture too thin (%1 chars), falling back").arg(characters));
        // The thin page is dropped and reported as an emptyContent error, so the chain has a
        // reason to give if its methods fail too.
        CapturedPage fallback
            = co_await captureFallback(CaptureKind::browserScript, front, maxBlocks,
                                       std::make_exception_ptr(CaptureError::emptyContent(browser.displayName)), ctx);
        fallback.warning = Lf("The text of \"%1$@\" is in the canvas/virtual layer, the DOM cannot be captured, and %2$@ "
                              "has been automatically used.",
                              browser.displayName, fallback.kind.displayName());
        co_return fallback;
    } catch (const CaptureError& error) {
        // Also an error of the thin page's fallback, which then runs the chain once more.
        failure = std::current_exception();
        captureError = error;
    }

    // captureError is set here: the try block otherwise ends in a co_return or an exception that
    // leaves the function. This kind is handled apart because the user can fix it, so the page's
    // warning also carries the instructions for this browser.
    if (captureError->kind() == CaptureError::Kind::javascriptFromAppleEventsDisabled) {
        CapturedPage fallback = co_await captureFallback(CaptureKind::browserScript, front, maxBlocks, failure, ctx);
        fallback.warning = Lf("Veltora Pro cannot run page scripts in this window of %1$@. The page was captured with "
                              "%2$@, so paragraph structure may be less precise.",
                              browser.displayName, fallback.kind.displayName())
                           + QLatin1Char('\n') + BrowserScriptAccess::instructions(browser);
        co_return fallback;
    }
    Log::warn(QStringLiteral("browser capture failed: ") + captureError->description());
    co_return co_await captureFallback(CaptureKind::browserScript, front, maxBlocks, failure, ctx);
}

QCoro::Task<CapturedPage> CaptureRouter::accessibilityPath(CapturePreference preference, std::optional<FrontApp> front,
                                                           int maxBlocks, RequestContext ctx)
{
    const Methods m = methods();
    std::optional<CapturedPage> page;
    std::exception_ptr failure;
    try {
        page = co_await m.accessibility(maxBlocks, ctx);
    } catch (const CaptureError& error) {
        // A missing permission goes to the user instead of being hidden by a fallback that reads
        // less precisely.
        if (error.kind() == CaptureError::Kind::permissionMissing)
            throw;
        failure = std::current_exception();
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Log::warn(QStringLiteral("AX capture failed: ") + localizedDescription(failure));
        co_return co_await captureFallback(CaptureKind::accessibility, front, maxBlocks, failure, ctx);
    }
    // The comparison with screen text is made only for the automatic choice; a user who asked for
    // a method gets its page without a second capture.
    if (preference != CapturePreference::auto_)
        co_return *page;

    // Self-drawn windows show more on screen than they tell the accessibility interface.
    std::optional<CapturedPage> screen;
    std::exception_ptr screenFailure;
    try {
        screen = co_await m.ocr(maxBlocks, ctx);
    } catch (...) {
        screenFailure = std::current_exception();
    }
    // Screen text is only a second opinion here: its failure leaves the accessibility page as the
    // result, but a cancellation still ends the capture.
    if (screenFailure && isCancellation(screenFailure))
        std::rethrow_exception(screenFailure);
    if (!screen)
        co_return *page;
    const int accessibilityCharacters = characterCount(*page);
    const int screenCharacters = characterCount(*screen);
    // Both tests are strict. With 90 accessibility characters, 201 on screen win (over 200 and
    // over 180), but 200 do not pass the floor. With 150 against 300 the accessibility page stays,
    // since 300 is not more than twice 150.
    if (screenCharacters > screenTextFloor && screenCharacters > screenTextFactor * accessibilityCharacters) {
        screen->warning = Lf("The text of \"%1$@\" is not in the accessibility tree (self-drawn/embedded rendering), and "
                             "screen OCR has been automatically used.",
                             page->appName);
        co_return *screen;
    }
    co_return *page;
}

// Reached only when document is forced, as recommendedKind never picks it. A missing front record
// and an unread file give the same error, and no other method is tried.
QCoro::Task<CapturedPage> CaptureRouter::documentPath(std::optional<FrontApp> front, int maxBlocks, RequestContext ctx)
{
    if (!front)
        throw CaptureError::providerUnavailable(documentUnavailableMessage());
    std::optional<CapturedPage> document = co_await readDocument(*front, maxBlocks, ctx);
    if (!document)
        throw CaptureError::providerUnavailable(documentUnavailableMessage());
    co_return *document;
}

QCoro::Task<std::optional<CapturedPage>> CaptureRouter::readDocument(FrontApp front, int maxBlocks, RequestContext ctx)
{
    // Held for the whole call: the method may be a closure that its own coroutine still uses.
    const Methods m = methods();
    std::optional<CapturedPage> document;
    std::exception_ptr failure;
    try {
        document = co_await m.document(front.name, front.bundleID, maxBlocks, ctx);
    } catch (...) {
        failure = std::current_exception();
    }
    // Other failures are dropped, so an empty result stands for both a document that does not
    // exist and one that could not be read.
    if (failure && isCancellation(failure))
        std::rethrow_exception(failure);
    co_return document;
}

// Tries what `from` has not: the browser script after accessibility, accessibility after the
// browser script, then screen text in both cases. A method whose precondition is not met is
// skipped without an entry in the failure list. The first page obtained is returned without
// judging its length.
QCoro::Task<CapturedPage> CaptureRouter::captureFallback(CaptureKind from, std::optional<FrontApp> front, int maxBlocks,
                                                         std::exception_ptr primaryError, RequestContext ctx)
{
    const Methods m = methods();
    QStringList failures;
    if (primaryError)
        failures.append(localizedDescription(primaryError));

    // One attempt; its failure is noted, a cancellation ends the whole capture.
    std::optional<CapturedPage> page;
    // Called only when an attempt left no page, which means it threw and the pointer is set. It
    // runs outside the catch handlers, after the stored exception has been kept.
    auto note = [&failures](std::exception_ptr failure) {
        if (isCancellation(failure))
            std::rethrow_exception(failure);
        failures.append(localizedDescription(failure));
    };

    if (from == CaptureKind::accessibility && isScriptable(front)) {
        std::exception_ptr failure;
        try {
            page = co_await collectFromBrowser(*front->browser, maxBlocks, ctx);
        } catch (...) {
            failure = std::current_exception();
        }
        if (page)
            co_return *page;
        note(failure);
    } else if (from == CaptureKind::browserScript && accessibilityTrusted()) {
        std::exception_ptr failure;
        try {
            page = co_await m.accessibility(maxBlocks, ctx);
        } catch (...) {
            failure = std::current_exception();
        }
        if (page)
            co_return *page;
        note(failure);
    }

    if (screenCaptureAllowed()) {
        std::exception_ptr failure;
        try {
            page = co_await m.ocr(maxBlocks, ctx);
        } catch (...) {
            failure = std::current_exception();
        }
        if (page)
            co_return *page;
        note(failure);
    }

    // With the primary error alone in the list, no other method ran, and rethrowing it keeps its
    // type for the caller. If screen text failed as well, the list has two entries and the
    // combined message is thrown instead.
    if (primaryError && failures.size() <= 1)
        std::rethrow_exception(primaryError);
    throw CaptureError::providerUnavailable(L("All capture methods failed:\n") + failures.join(QLatin1Char('\n')));
}
