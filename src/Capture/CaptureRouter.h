#pragma once

#include "Capture/CaptureKind.h"
#include "Capture/CapturePreference.h"
#include "Capture/CapturedPage.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Translate/BrowserProfile.h"
#include "Util/Async/RequestContext.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

// Turns what the user looks at into a captured page: it picks a capture method for the front
// application (a document read directly, a browser's page script, the accessibility tree or
// screen text), judges the result and falls back to the other methods when the first one fails
// or reads too little, leaving a warning that names the method used in the end. No state: every
// call reads the front application afresh.
class CaptureRouter {
public:
    // The application the user works in.
    struct FrontApp {
        QString name;                          // its name, or "Unknown application"
        QString bundleID;                      // empty when it has none
        std::optional<BrowserProfile> browser; // its row of the browser table, if any
        bool operator==(const FrontApp&) const = default;
    };

    // The capture methods. Each is given the block limit of the call unchanged.
    struct Methods {
        // Runs `javaScript` through `capture` (its profile and request id) and returns the reply.
        std::function<QCoro::Task<QString>(BrowserScriptCapture capture, QString javaScript, bool requireWebPage,
                                           RequestContext ctx)>
            browserScript;
        std::function<QCoro::Task<CapturedPage>(int maxBlocks, RequestContext ctx)> accessibility;
        // Screen text of the front window (else the screen), paragraphs merged.
        std::function<QCoro::Task<CapturedPage>(int maxBlocks, RequestContext ctx)> ocr;
        // The file behind the front document window read directly; none when there is no such file.
        std::function<QCoro::Task<std::optional<CapturedPage>>(QString appName, QString bundleID, int maxBlocks,
                                                               RequestContext ctx)>
            document;
    };
    // The methods of this build.
    static Methods defaultMethods();
    // Replaces the methods (tests); an empty table puts back the defaults.
    static void setMethods(std::optional<Methods> methods);

    static constexpr int thinPageThreshold = 120;
    static constexpr int screenTextFloor = 200;
    static constexpr int screenTextFactor = 2;

    // The page in front of the user. `force` fixes the method; without it the router chooses,
    // and first tries reading the front document's file. `maxBlocks` goes unchanged to every method.
    static QCoro::Task<CapturedPage> capture(CapturePreference preference, int maxBlocks,
                                             std::optional<CaptureKind> force = std::nullopt, RequestContext ctx = {});

    // The application the user works in (the last one before this application came to the front).
    static std::optional<FrontApp> frontApp();
    // The browser whose page scripts would run: the front application's row (Firefox included),
    // else the last active application's row unless it is Firefox.
    static std::optional<BrowserProfile> targetBrowser();
    // The method tried first for a preference; never document.
    static CaptureKind recommendedKind(CapturePreference preference);

private:
    static std::optional<FrontApp> frontRecord();
    static QCoro::Task<CapturedPage> collectFromBrowser(BrowserProfile profile, int maxBlocks, RequestContext ctx);
    static QCoro::Task<CapturedPage> captureFallback(CaptureKind from, std::optional<FrontApp> front, int maxBlocks,
                                                     std::exception_ptr primaryError, RequestContext ctx);
    static QCoro::Task<CapturedPage> browserPath(CapturePreference preference, std::optional<FrontApp> front,
                                                 int maxBlocks, RequestContext ctx);
    static QCoro::Task<CapturedPage> accessibilityPath(CapturePreference preference, std::optional<FrontApp> front,
                                                       int maxBlocks, RequestContext ctx);
    static QCoro::Task<CapturedPage> documentPath(std::optional<FrontApp> front, int maxBlocks, RequestContext ctx);
    // The front document read directly; none when it cannot be read. Only a cancellation is thrown.
    static QCoro::Task<std::optional<CapturedPage>> readDocument(FrontApp front, int maxBlocks, RequestContext ctx);
};
