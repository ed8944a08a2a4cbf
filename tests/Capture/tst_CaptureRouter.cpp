// Choosing and falling back between capture methods: every method is a stand-in that counts its
// calls and answers with a page of a chosen length or fails, and the front application is the
// workspace stand-in's.
#include "Capture/CaptureRouter.h"
#include "Capture/LastActiveAppTracker.h"
#include "Capture/ScriptRunError.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/JS.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"
#include "Util/Text/Uuid.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Platform;
using TestSupport::awaitTask;
using Kind = CaptureError::Kind;

namespace {

const QString chromiumID = QStringLiteral("org.chromium.Chromium");
// Between them the three cover the cases that matter for choosing a browser: one that counts even
// from behind another application, Firefox, and an application with no browser profile at all.
const RunningApplication chromium{501, 0, 0, chromiumID, QStringLiteral("Chromium")};
const RunningApplication firefox{502, 0, 0, BrowserProfile::firefoxBundleID, QStringLiteral("Firefox")};
const RunningApplication editor{503, 0, 0, QStringLiteral("org.example.Editor"), QStringLiteral("Editor")};

// One stand-in method: a page of `characters` letters, or its error.
struct Method {
    // Counts failed runs too, and is compared with `failures`, so setting it back to 0 also starts
    // the run of failures again.
    int calls = 0;
    // 300 letters are above the limit of 120 under which a browser page counts as thin, so a
    // method left alone gives a page that is kept.
    int characters = 300;
    std::exception_ptr error;
    // INT_MAX makes each call fail once `error` is set. With 1, the first call throws and the
    // second returns a page.
    int failures = INT_MAX; // the calls that fail with `error`, from the first

    void fail(std::exception_ptr e) { error = std::move(e); }
    // Stores the error under its own type, so a ScriptRunError can still be told from a
    // CaptureError when the router catches it.
    template <typename E>
    void fail(const E& e)
    {
        error = std::make_exception_ptr(e);
    }
    // Runs the method: the error, else the page's text.
    QString run()
    {
        // Counted before the throw, so a test can see that a failing method was tried.
        ++calls;
        if (error && calls <= failures)
            std::rethrow_exception(error);
        return QString(characters, QLatin1Char('a'));
    }
};

CapturedPage pageOf(CaptureKind kind, const QString& text, const QString& appName = QStringLiteral("Editor"))
{
    CapturedPage page;
    page.kind = kind;
    page.appName = appName;
    page.blocks = {CapturedBlock{0, text}};
    return page;
}

// Runs the call and hands back whatever it threw, of any type, or null when it returned normally.
// Keeping the pointer lets the caller check the type afterwards.
std::exception_ptr failureOf(std::function<void()> call)
{
    try {
        call();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Turns a caught failure into a CaptureError value that can be compared. An exception of another
// type is not caught here and leaves the function, which fails the test instead of passing for a
// capture error.
CaptureError captureError(std::exception_ptr error)
{
    // std::rethrow_exception must not be given a null pointer, so a capture that succeeded against
    // expectation is reported by an exception of its own.
    if (!error)
        throw std::runtime_error("the capture succeeded");
    try {
        std::rethrow_exception(error);
    } catch (const CaptureError& e) {
        return e;
    }
}

} // namespace

class TestCaptureRouter : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeWorkspace> workspace;
    // Switching a permission off here keeps the fallback from trying the method that needs it.
    std::shared_ptr<FakePrivacyAccess> privacy;
    // Shared with the methods' closures, which outlive a test function's locals.
    struct Methods {
        Method browser, accessibility, ocr, document;
        // False makes the document reader answer "no file". It has to be the default, because an
        // unforced capture with an application in front asks the reader first, and a page from it
        // would end the capture there.
        bool documentGivesPage = false;
        // What the router handed to the browser method in one call, kept so that a test can check
        // the arguments after the capture is over.
        struct BrowserCall {
            QString bundleID, requestID, script;
            bool requireWebPage = true;
        };
        QList<BrowserCall> browserCalls;
    };
    std::shared_ptr<Methods> m;

    // Waits for the router's task and returns its page; an error in the task comes out as an
    // exception, which failure() relies on. `force` stands before `maxBlocks` here, the other way
    // round from the router's own order.
    CapturedPage capture(CapturePreference preference, std::optional<CaptureKind> force = std::nullopt, int maxBlocks = 40)
    {
        return awaitTask(CaptureRouter::capture(preference, maxBlocks, force));
    }
    std::exception_ptr failure(CapturePreference preference, std::optional<CaptureKind> force = std::nullopt)
    {
        return failureOf([&] { capture(preference, force); });
    }
    void front(std::optional<RunningApplication> application) { workspace->setFrontmost(std::move(application)); }

private Q_SLOTS:
    void init()
    {
        Services::clear();
        // The tests compare whole warnings and error texts, which depend on the language.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        LastActiveAppTracker::shared().resetForTesting();
        // Messages left by an earlier test could otherwise satisfy a later check that the log
        // contains a line.
        LogCapture::clear();
        workspace = std::make_shared<FakeWorkspace>();
        privacy = std::make_shared<FakePrivacyAccess>();
        // With both permissions given, the fallback may try every method; tests that need a
        // blocked one take the permission away themselves.
        privacy->accessibilityTrusted = true;
        privacy->screenCapture = true;
        Services::install<Workspace>(workspace);
        Services::install<PrivacyAccess>(privacy);
        front(editor);

        m = std::make_shared<Methods>();
        CaptureRouter::Methods methods;
        // A member cannot be captured by value directly, and capturing `this` would tie the
        // closures to the test object's current `m`. The local copy gives each closure its own
        // share of this test's state.
        auto state = m;
        methods.browserScript = [state](BrowserScriptCapture capture, QString javaScript, bool requireWebPage,
                                        RequestContext) -> QCoro::Task<QString> {
            // Recorded before run(), so the arguments of a failing call are kept as well.
            state->browserCalls.append({capture.profile.bundleID, capture.requestID, javaScript, requireWebPage});
            const QString text = state->browser.run();
            co_return QString::fromUtf8(
                QJsonDocument(QJsonObject{{QStringLiteral("title"), QStringLiteral("Page")},
                                          {QStringLiteral("url"), QStringLiteral("https://page.example/")},
                                          {QStringLiteral("blocks"), QJsonArray{text}}})
                    .toJson(QJsonDocument::Compact));
        };
        methods.accessibility = [state](int, RequestContext) -> QCoro::Task<CapturedPage> {
            co_return pageOf(CaptureKind::accessibility, state->accessibility.run());
        };
        methods.ocr = [state](int, RequestContext) -> QCoro::Task<CapturedPage> {
            co_return pageOf(CaptureKind::ocr, state->ocr.run());
        };
        methods.document = [state](QString appName, QString, int, RequestContext) -> QCoro::Task<std::optional<CapturedPage>> {
            // Runs before the flag is looked at, so a set error wins over `documentGivesPage`, and
            // a call that finds no file is counted too.
            const QString text = state->document.run();
            if (!state->documentGivesPage)
                co_return std::nullopt;
            // Passes on the name that the router gave, which lets a test check that it was the
            // front application's.
            co_return pageOf(CaptureKind::document, text, appName);
        };
        CaptureRouter::setMethods(methods);
    }
    void cleanup()
    {
        CaptureRouter::setMethods(std::nullopt);
        LastActiveAppTracker::shared().resetForTesting();
    }

    void frontApplicationAndTargetBrowser()
    {
        QCOMPARE(CaptureRouter::frontApp(), (CaptureRouter::FrontApp{QStringLiteral("Editor"), editor.bundleIdentifier.value(), std::nullopt}));
        // The editor has no browser profile and no last active application is set, so there is no
        // browser to aim at.
        QCOMPARE(CaptureRouter::targetBrowser(), std::nullopt);

        // Firefox counts only while it is in front.
        LastActiveAppTracker::shared().setLast(firefox);
        QCOMPARE(CaptureRouter::targetBrowser(), std::nullopt);
        // Chromium still counts as the target while the editor is in front, since it was the last
        // active application.
        LastActiveAppTracker::shared().setLast(chromium);
        QCOMPARE(CaptureRouter::targetBrowser(), BrowserProfile::profile(chromiumID));
        // Chromium is still the last active application, so this also shows that a browser in
        // front goes before it.
        front(firefox);
        QCOMPARE(CaptureRouter::targetBrowser(), BrowserProfile::profile(BrowserProfile::firefoxBundleID));
        QCOMPARE(CaptureRouter::frontApp()->browser, BrowserProfile::profile(BrowserProfile::firefoxBundleID));

        // With neither a name nor a bundle identifier, the result is still a front application: it
        // gets a placeholder name and an empty identifier.
        RunningApplication nameless;
        nameless.processIdentifier = 504;
        front(nameless);
        QCOMPARE(CaptureRouter::frontApp(), (CaptureRouter::FrontApp{QStringLiteral("Unknown application"), QString(), std::nullopt}));
    }

    void recommendedKind_data()
    {
        QTest::addColumn<std::optional<RunningApplication>>("frontApp");
        QTest::addColumn<std::optional<RunningApplication>>("lastActive");
        QTest::addColumn<CapturePreference>("preference");
        QTest::addColumn<CaptureKind>("kind");
        using P = CapturePreference;
        // A row's values must have exactly the column's type, hence the typed empty optional here
        // and the explicit CapturePreference and CaptureKind around the enumerators below.
        const std::optional<RunningApplication> none;
        QTest::newRow("auto, Chromium") << std::optional(chromium) << none << P(P::auto_) << CaptureKind(CaptureKind::browserScript);
        QTest::newRow("browserScript, Chromium") << std::optional(chromium) << none << P(P::browserScript) << CaptureKind(CaptureKind::browserScript);
        // Firefox has a browser profile, yet the recommendation is Accessibility, the same as for
        // an application that is no browser.
        QTest::newRow("auto, Firefox") << std::optional(firefox) << none << P(P::auto_) << CaptureKind(CaptureKind::accessibility);
        QTest::newRow("auto, editor") << std::optional(editor) << none << P(P::auto_) << CaptureKind(CaptureKind::accessibility);
        QTest::newRow("auto, nothing in front, Chromium last") << none << std::optional(chromium) << P(P::auto_) << CaptureKind(CaptureKind::browserScript);
        QTest::newRow("auto, nothing at all") << none << none << P(P::auto_) << CaptureKind(CaptureKind::accessibility);
        QTest::newRow("accessibility, Chromium") << std::optional(chromium) << none << P(P::accessibility) << CaptureKind(CaptureKind::accessibility);
        QTest::newRow("ocr, Chromium") << std::optional(chromium) << none << P(P::ocr) << CaptureKind(CaptureKind::ocr);
    }
    void recommendedKind()
    {
        QFETCH(std::optional<RunningApplication>, frontApp);
        QFETCH(std::optional<RunningApplication>, lastActive);
        QFETCH(CapturePreference, preference);
        QFETCH(CaptureKind, kind);
        // recommendedKind() takes only the preference and reads both applications from shared
        // state, so they must be set before the call.
        front(frontApp);
        LastActiveAppTracker::shared().setLast(lastActive);
        QCOMPARE(CaptureRouter::recommendedKind(preference), kind);
    }

    void browserCollectionIsScopedAndFresh()
    {
        front(chromium);
        // 37 differs from the helper's usual 40, so finding it in the script proves that the
        // caller's limit was passed on.
        const CapturedPage page = capture(CapturePreference::auto_, std::nullopt, 37);
        QCOMPARE(page.kind, CaptureKind(CaptureKind::browserScript));
        QCOMPARE(page.title, QStringLiteral("Page"));
        capture(CapturePreference::auto_);
        QCOMPARE(m->browserCalls.size(), 2);
        // The reference points into the list and stays valid only because no further capture
        // appends to it.
        const auto& call = m->browserCalls.first();
        QCOMPARE(call.bundleID, chromiumID);
        QCOMPARE(call.script, JS::sharedScript(true, false, 37));
        // BrowserCall starts with true here, so false must have come from the router.
        QVERIFY(!call.requireWebPage);
        QVERIFY(Uuid::isValid(call.requestID));
        QCOMPARE(call.requestID, call.requestID.toUpper());
        // Two captures of the same page must not share a request identifier.
        QVERIFY(call.requestID != m->browserCalls.last().requestID);
    }

    void thinBrowserPages_data()
    {
        QTest::addColumn<CapturePreference>("preference");
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("fellBack");
        // The limit is 120 characters and holds only under auto_: 119 falls back and 120 stays.
        // When the user's preference is browserScript itself, even 10 characters are kept as they
        // are.
        QTest::newRow("auto, 119") << CapturePreference(CapturePreference::auto_) << 119 << true;
        QTest::newRow("auto, 120") << CapturePreference(CapturePreference::auto_) << 120 << false;
        QTest::newRow("browserScript, 119") << CapturePreference(CapturePreference::browserScript) << 119 << false;
        QTest::newRow("browserScript, 10") << CapturePreference(CapturePreference::browserScript) << 10 << false;
    }
    void thinBrowserPages()
    {
        QFETCH(CapturePreference, preference);
        QFETCH(int, characters);
        QFETCH(bool, fellBack);
        front(chromium);
        m->browser.characters = characters;
        const CapturedPage page = capture(preference);
        // A page that is kept must not have cost an attempt with Accessibility either.
        if (!fellBack) {
            QCOMPARE(page.kind, CaptureKind(CaptureKind::browserScript));
            QCOMPARE(page.warning, std::nullopt);
            QCOMPARE(m->accessibility.calls, 0);
            return;
        }
        QCOMPARE(page.kind, CaptureKind(CaptureKind::accessibility));
        QCOMPARE(page.warning,
                 QStringLiteral("The text of \"Chromium\" is in the canvas/virtual layer, the DOM cannot be captured, and "
                                "Accessibility (AX) has been automatically used."));
        // The number is the length that was measured; the only row that falls back has 119
        // characters.
        QVERIFY(LogCapture::takeMessages().contains(QStringLiteral("browser capture too thin (119 chars), falling back")));
    }

    // A thin page whose fallback fails runs the fallback chain a second time.
    void aFailedThinPageFallbackRunsTheChainAgain()
    {
        front(chromium);
        m->browser.characters = 10;
        m->accessibility.fail(CaptureError::emptyContent(QStringLiteral("Chromium")));
        m->ocr.fail(CaptureError::providerUnavailable(QStringLiteral("No area to take screenshot found.")));
        // Ten characters are too few, so Accessibility and OCR are tried and both fail. Their
        // combined error is then handled like any failed browser capture, which starts the same
        // two methods again, hence two calls each.
        const CaptureError error = captureError(failure(CapturePreference::auto_));
        QCOMPARE(m->accessibility.calls, 2);
        QCOMPARE(m->ocr.calls, 2);
        const QString thin = CaptureError::emptyContent(QStringLiteral("Chromium")).description();
        // The first `thin` stands for the browser's page, which is reported as empty content; the
        // second is Accessibility's own error, which happens to have the same text. The screen's
        // error comes last.
        const QString first = QStringLiteral("All capture methods failed:\n") + thin + QLatin1Char('\n') + thin
                              + QStringLiteral("\nNo area to take screenshot found.");
        // The whole first message takes the place of the browser's reason in the second one, so
        // the heading appears twice, followed by the new errors of Accessibility and OCR.
        QCOMPARE(error.description(), QStringLiteral("All capture methods failed:\n") + first + QLatin1Char('\n') + thin
                                          + QStringLiteral("\nNo area to take screenshot found."));
        QVERIFY(LogCapture::takeMessages().contains(QStringLiteral("browser capture failed: ") + first));

        // When the second run succeeds, its page comes back as it is.
        m->accessibility.calls = m->ocr.calls = 0;
        // OCR now fails in the first chain and succeeds in the second. Accessibility keeps failing
        // in both, so the page can only be the screen's.
        m->ocr.failures = 1;
        const CapturedPage page = capture(CapturePreference::auto_);
        QCOMPARE(page.kind, CaptureKind(CaptureKind::ocr));
        QCOMPARE(page.warning, std::nullopt);
        QCOMPARE(m->ocr.calls, 2);
    }

    void scriptingSwitchedOff()
    {
        front(chromium);
        const BrowserProfile profile = *BrowserProfile::profile(chromiumID);
        m->browser.fail(CaptureError::javascriptFromAppleEventsDisabled(profile, BrowserScriptAccess::instructions(profile)));
        const CapturedPage page = capture(CapturePreference::auto_);
        QCOMPARE(page.kind, CaptureKind(CaptureKind::accessibility));
        // Without a warning, value_or() gives an empty text that splits into one line, so the size
        // check fails cleanly instead of an empty optional being read.
        const QStringList lines = page.warning.value_or(QString()).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(), QStringLiteral("Veltora Pro cannot run page scripts in this window of Chromium. The page "
                                               "was captured with Accessibility (AX), so paragraph structure may be less precise."));
        // The instructions follow the explanation after a line break, so the user learns both what
        // happened and how to switch scripting on.
        QCOMPARE(lines.last(), BrowserScriptAccess::instructions(profile));
    }

    void otherBrowserFailures()
    {
        front(chromium);
        // A capture error falls back, logged.
        m->browser.fail(CaptureError::providerUnavailable(QStringLiteral("Chromium is not running.")));
        CapturedPage page = capture(CapturePreference::auto_);
        QCOMPARE(page.kind, CaptureKind(CaptureKind::accessibility));
        // Unlike scripting that is switched off, an ordinary failure is only logged, and the page
        // carries no warning.
        QCOMPARE(page.warning, std::nullopt);
        QVERIFY(LogCapture::takeMessages().contains(QStringLiteral("browser capture failed: Chromium is not running.")));

        // Nothing else could run: the browser's own error reaches the caller.
        privacy->accessibilityTrusted = false;
        privacy->screenCapture = false;
        // With a single reason and no other method tried, the error comes back unwrapped, without
        // the "All capture methods failed" heading.
        QCOMPARE(captureError(failure(CapturePreference::auto_)),
                 CaptureError::providerUnavailable(QStringLiteral("Chromium is not running.")));

        // An error that is no capture error goes to the caller without fallback.
        privacy->accessibilityTrusted = true;
        privacy->screenCapture = true;
        // The first capture of this test used Accessibility, so its counter must start again for
        // the zero below to mean anything.
        m->accessibility.calls = 0;
        m->browser.fail(ScriptRunError::notRunning(QStringLiteral("Chromium")));
        const std::exception_ptr error = failure(CapturePreference::auto_);
        QVERIFY_THROWS_EXCEPTION(ScriptRunError, std::rethrow_exception(error));
        QCOMPARE(m->accessibility.calls, 0);
        // This counter was not reset, so the zero also covers the first capture: Accessibility's
        // page was accepted there without a look at the screen.
        QCOMPARE(m->ocr.calls, 0);
    }

    void screenTextReplacesThinAccessibility_data()
    {
        QTest::addColumn<CapturePreference>("preference");
        QTest::addColumn<std::optional<CaptureKind>>("force");
        QTest::addColumn<int>("accessibility");
        QTest::addColumn<int>("screen");
        QTest::addColumn<CaptureKind>("kind");
        const CapturePreference autoPreference(CapturePreference::auto_);
        const std::optional<CaptureKind> unforced;
        const CaptureKind ax(CaptureKind::accessibility);
        const CaptureKind ocr(CaptureKind::ocr);
        // The rows fit a screen text that must be longer than 200 characters and also longer than
        // twice the Accessibility text. For 50 letters, 200 is the higher bar, so 201 wins and 200
        // does not; for 150 letters the bar is 300, so 301 wins.
        QTest::newRow("50 / 201") << autoPreference << unforced << 50 << 201 << ocr;
        QTest::newRow("50 / 200") << autoPreference << unforced << 50 << 200 << ax;
        QTest::newRow("150 / 300") << autoPreference << unforced << 150 << 300 << ax;
        QTest::newRow("150 / 301") << autoPreference << unforced << 150 << 301 << ocr;
        // Forcing Accessibility under auto_ does not turn the comparison off.
        QTest::newRow("forced, 50 / 201") << autoPreference << std::optional(ax) << 50 << 201 << ocr;
        // A preference for Accessibility does, even when the screen would give twenty times the
        // text.
        QTest::newRow("preference accessibility") << CapturePreference(CapturePreference::accessibility) << unforced << 50 << 1000 << ax;
        // A text editor under browserScript: Accessibility, without the comparison.
        QTest::newRow("preference browserScript") << CapturePreference(CapturePreference::browserScript) << unforced << 50 << 1000 << ax;
    }
    void screenTextReplacesThinAccessibility()
    {
        QFETCH(CapturePreference, preference);
        QFETCH(std::optional<CaptureKind>, force);
        QFETCH(int, accessibility);
        QFETCH(int, screen);
        QFETCH(CaptureKind, kind);
        m->accessibility.characters = accessibility;
        m->ocr.characters = screen;
        const CapturedPage page = capture(preference, force);
        QCOMPARE(page.kind, kind);
        // Under auto_ the screen is read once even when the Accessibility page is kept, because
        // its length has to be known for the comparison; otherwise it is not read at all.
        QCOMPARE(m->ocr.calls, preference == CapturePreference::auto_ ? 1 : 0);
        if (kind == CaptureKind::ocr)
            QCOMPARE(page.warning, QStringLiteral("The text of \"Editor\" is not in the accessibility tree (self-drawn/embedded "
                                                  "rendering), and screen OCR has been automatically used."));
        else
            QCOMPARE(page.warning, std::nullopt);
    }

    void accessibilityFailures()
    {
        // A missing permission goes to the caller as it is.
        m->accessibility.fail(CaptureError::permissionMissing(QStringLiteral("Turn it on.")));
        // A fallback here would hide from the user that a permission has to be given.
        QCOMPARE(captureError(failure(CapturePreference::auto_)), CaptureError::permissionMissing(QStringLiteral("Turn it on.")));
        QCOMPARE(m->ocr.calls, 0);

        // A failing screen comparison keeps the Accessibility page.
        m->accessibility.error = nullptr;
        m->ocr.fail(CaptureError::providerUnavailable(QStringLiteral("No area to take screenshot found.")));
        QCOMPARE(capture(CapturePreference::auto_).kind, CaptureKind(CaptureKind::accessibility));

        // Firefox in front: the fallback passes over the browser and reads the screen.
        front(firefox);
        m->accessibility.fail(CaptureError::emptyContent(QStringLiteral("Firefox")));
        m->ocr.error = nullptr;
        QCOMPARE(capture(CapturePreference::auto_).kind, CaptureKind(CaptureKind::ocr));
        QCOMPARE(m->browser.calls, 0);
        QVERIFY(LogCapture::takeMessages().contains(QStringLiteral("AX capture failed: ")
                                                    + CaptureError::emptyContent(QStringLiteral("Firefox")).description()));

        // Chromium in front under preference accessibility: the fallback collects from the browser.
        front(chromium);
        // Accessibility still fails with the error set above, while OCR would succeed by now, so a
        // browser page shows that the browser is tried before the screen.
        const CapturedPage page = capture(CapturePreference::accessibility);
        QCOMPARE(page.kind, CaptureKind(CaptureKind::browserScript));
        QCOMPARE(page.warning, std::nullopt);
    }

    void nothingInFront()
    {
        front(std::nullopt);
        m->accessibility.fail(CaptureError::noTarget());
        m->ocr.fail(CaptureError::providerUnavailable(QStringLiteral("No area to take screenshot found.")));
        const CaptureError noTarget = CaptureError::noTarget();
        // Accessibility's error appears once: the fallback takes it as the first reason and does
        // not run the method again.
        const QString all = QStringLiteral("All capture methods failed:\n") + noTarget.description()
                            + QStringLiteral("\nNo area to take screenshot found.");
        QCOMPARE(captureError(failure(CapturePreference::auto_)).description(), all);

        // Now OCR may not run, which leaves one reason, and that error is returned as it is.
        privacy->screenCapture = false;
        QCOMPARE(captureError(failure(CapturePreference::auto_)), noTarget);
        // Covers both captures above: without a front application, the document reader is not
        // asked.
        QCOMPARE(m->document.calls, 0);

        // A forced browser capture without a browser, where nothing else may run.
        privacy->accessibilityTrusted = false;
        // No method ran, so the heading has no reason below it.
        QCOMPARE(captureError(failure(CapturePreference::auto_, CaptureKind::browserScript)).description(),
                 QStringLiteral("All capture methods failed:\n"));
    }

    void documentsAreReadFirstWhenNothingIsForced()
    {
        m->documentGivesPage = true;
        front(chromium);
        CapturedPage page = capture(CapturePreference::auto_);
        QCOMPARE(page.kind, CaptureKind(CaptureKind::document));
        QCOMPARE(page.appName, QStringLiteral("Chromium"));
        // A page from the document ends the capture, and no other method is even tried.
        QCOMPARE(m->browser.calls + m->accessibility.calls + m->ocr.calls, 0);

        // A forced kind passes over the reader, although it would have a page to give.
        for (CaptureKind forced : {CaptureKind::ocr, CaptureKind::browserScript, CaptureKind::accessibility}) {
            m->document.calls = 0;
            QVERIFY(capture(CapturePreference::auto_, forced).kind != CaptureKind::document);
            QCOMPARE(m->document.calls, 0);
        }

        // A reader that fails or finds no file lets the chosen method run.
        m->document.fail(CaptureError::providerUnavailable(QStringLiteral("unreadable")));
        QCOMPARE(capture(CapturePreference::auto_).kind, CaptureKind(CaptureKind::browserScript));
        m->document.error = nullptr;
        m->documentGivesPage = false;
        QCOMPARE(capture(CapturePreference::auto_).kind, CaptureKind(CaptureKind::browserScript));

        // Forced: the document or a clear error.
        const CaptureError noFile = CaptureError::providerUnavailable(
            QStringLiteral("Unable to get the file path of the current document, I have tried direct reading of the document "
                           "other than accessibility and OCR."));
        // `documentGivesPage` is still false here, so the reader finds no file; a forced document
        // does not fall back to another method.
        QCOMPARE(captureError(failure(CapturePreference::auto_, CaptureKind::document)), noFile);
        m->documentGivesPage = true;
        QCOMPARE(capture(CapturePreference::auto_, CaptureKind::document).kind, CaptureKind(CaptureKind::document));
        front(std::nullopt);
        m->document.calls = 0;
        // The reader would now give a page, so the error and the zero count show that it is not
        // asked when nothing is in front.
        QCOMPARE(captureError(failure(CapturePreference::auto_, CaptureKind::document)), noFile);
        QCOMPARE(m->document.calls, 0);
    }

    // The default reader is the document capture: with no application to ask and no window
    // title, there is no page, and no error either.
    void theDefaultDocumentReaderGivesNoPageWithoutADocument()
    {
        CaptureRouter::setMethods(std::nullopt);
        const CaptureRouter::Methods defaults = CaptureRouter::defaultMethods();
        // Calls the reader directly and not through capture(), where a fallback would cover up the
        // missing page.
        QCOMPARE(awaitTask(defaults.document(QStringLiteral("Editor"), QStringLiteral("com.microsoft.Word"), 10, {})),
                 std::nullopt);
    }
};

// Runs with a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TestCaptureRouter)
#include "tst_CaptureRouter.moc"
