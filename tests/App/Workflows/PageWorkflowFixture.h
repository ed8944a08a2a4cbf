#pragma once

// What the page workflow tests share: a run state whose dispatcher runs the real page workflows,
// a workbench stand-in that records what the workflows ask of it, capture methods that answer
// with the page a test scripts, and the user's own chat endpoint on a loopback server.

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/EngineMode.h"
#include "App/RunSeams.h"
#include "App/Workflows/AppPageWorkflows.h"
#include "App/Workflows/RunHandle.h"
#include "Capture/CaptureRouter.h"
#include "Capture/LastActiveAppTracker.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/LanguageRecognizer.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Translate/TranslationCache.h"
#include "Util/AppIdentity.h"
#include "Util/Localization.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"

#include <QTest>

#include <functional>
#include <memory>

namespace PageWorkflowFixture {

inline const Platform::RunningApplication ownApp{900, 0, 0, AppIdentity::bundleIdentifier, AppIdentity::applicationName};
inline const Platform::RunningApplication editor{501, 0, 0, QStringLiteral("org.example.Editor"), QStringLiteral("Editor")};

// Records the workbench requests in order: "orderOut", "bringBack", "show(<pane>)".
class RecordingWorkbench final : public WorkbenchPresenter {
public:
    QStringList calls;
    std::function<void()> onShow;
    void show(AppState::MainPane pane) override
    {
        calls.append(QStringLiteral("show(%1)").arg(pane.rawValue()));
        if (onShow)
            onShow();
    }
    void orderOut() override { calls.append(QStringLiteral("orderOut")); }
    void bringBackKeyAndActive() override { calls.append(QStringLiteral("bringBack")); }
};

// The real workflows, counting the calls that have ended (returned or thrown) and keeping the
// error of the last one that threw: a cancelled run ends after the dispatcher has already moved on.
class CountingWorkflows final : public PageWorkflows {
public:
    AppPageWorkflows real;
    int ended = 0;
    std::exception_ptr lastError;

    QCoro::Task<> translatePage(RunHandle run, std::optional<CaptureKind> kind, RequestContext context) override
    {
        return counted(real.translatePage(run, kind, context));
    }
    QCoro::Task<> summarizePage(RunHandle run, RequestContext context) override
    {
        return counted(real.summarizePage(run, context));
    }
    QCoro::Task<> injectBilingual(RunHandle run, RequestContext context) override
    {
        return counted(real.injectBilingual(run, context));
    }
    QCoro::Task<> restorePage(RunHandle run, RequestContext context) override
    {
        return counted(real.restorePage(run, context));
    }
    QCoro::Task<> retranslate(RunHandle run, RequestContext context) override
    {
        return counted(real.retranslate(run, context));
    }
    QCoro::Task<> smartTranslate(RunHandle run, RequestContext context) override
    {
        return counted(real.smartTranslate(run, context));
    }

private:
    struct Ending {
        int& count;
        ~Ending() { ++count; }
    };
    QCoro::Task<> counted(QCoro::Task<> workflow)
    {
        const Ending ending{ended};
        lastError = nullptr;
        try {
            co_await workflow;
        } catch (...) {
            lastError = std::current_exception();
            throw;
        }
    }
};

// The capture methods as the test scripts them: each answers with `page` (its kind set to the
// method's), or throws `error`; the document method gives no page unless `documentPage` is set.
struct ScriptedCapture {
    CapturedPage page;
    std::optional<CapturedPage> documentPage;
    std::exception_ptr error;
    QStringList calls; // "accessibility", "ocr", "document"
    std::function<void()> onCapture;

    CapturedPage answer(CaptureKind kind, const QString& method)
    {
        calls.append(method);
        if (onCapture)
            onCapture();
        if (error)
            std::rethrow_exception(error);
        CapturedPage out = page;
        out.kind = kind;
        return out;
    }
};

// Installs stand-ins for the capture methods that read the screen or the accessibility tree;
// the browser method stays the real one, which talks to the installed browser bridge.
inline void installCaptureMethods(const std::shared_ptr<ScriptedCapture>& script)
{
    CaptureRouter::Methods methods = CaptureRouter::defaultMethods();
    methods.accessibility = [script](int, RequestContext) -> QCoro::Task<CapturedPage> {
        co_return script->answer(CaptureKind::accessibility, QStringLiteral("accessibility"));
    };
    methods.ocr = [script](int, RequestContext) -> QCoro::Task<CapturedPage> {
        co_return script->answer(CaptureKind::ocr, QStringLiteral("ocr"));
    };
    methods.document = [script](QString appName, QString, int, RequestContext) -> QCoro::Task<std::optional<CapturedPage>> {
        script->calls.append(QStringLiteral("document"));
        std::optional<CapturedPage> page = script->documentPage;
        if (page)
            page->appName = appName;
        co_return page;
    };
    CaptureRouter::setMethods(methods);
}

inline CapturedPage pageOf(const QStringList& texts, const QString& appName = QStringLiteral("Editor"),
                           const QString& title = QStringLiteral("Release notes"))
{
    CapturedPage page;
    page.appName = appName;
    page.title = title;
    for (int i = 0; i < texts.size(); ++i)
        page.blocks.append(CapturedBlock{i, texts.at(i)});
    return page;
}

// A run state with the real page workflows, a recording workbench and the preferences of a
// user's own endpoint on `server`.
struct Fixture {
    QuickActionStatus status;
    AppState state{status};
    std::shared_ptr<CountingWorkflows> pages = std::make_shared<CountingWorkflows>();
    std::shared_ptr<RecordingWorkbench> workbench = std::make_shared<RecordingWorkbench>();
    std::shared_ptr<Platform::FakeWorkspace> workspace = std::make_shared<Platform::FakeWorkspace>();
    std::shared_ptr<ScriptedCapture> capture = std::make_shared<ScriptedCapture>();
    LoopbackHttpServer server;

    Fixture()
    {
        PreferencesSandbox::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        TranslationCache::shared().clear();
        LastActiveAppTracker::shared().resetForTesting();
        auto privacy = std::make_shared<Platform::FakePrivacyAccess>();
        privacy->accessibilityTrusted = true;
        privacy->screenCapture = true;
        Platform::Services::install<Platform::PrivacyAccess>(privacy);
        Platform::Services::install<Platform::Workspace>(workspace);
        Platform::Services::install<Platform::LanguageRecognizer>(std::make_shared<Platform::LinuxLanguageRecognizer>());
        workspace->setFrontmost(editor);
        installCaptureMethods(capture);

        state.seams().pages = pages;
        state.seams().workbench = workbench;

        server.listen();
        AppSettings& settings = AppSettings::shared();
        settings.setEngineMode(EngineMode::customBYOK);
        settings.setOpenAIBaseURL(server.url(QStringLiteral("/v1")).toString());
        settings.setOpenAIModel(QStringLiteral("page-model"));
        settings.setOpenAIKey(QStringLiteral("sk-page"));
        settings.setShowPanelAutomatically(true);
    }

    ~Fixture()
    {
        CaptureRouter::setMethods(std::nullopt);
        LastActiveAppTracker::shared().resetForTesting();
    }

    // Starts `mode` and waits until its workflow has ended.
    bool run(RunMode mode, bool inCapsule = false)
    {
        const int before = pages->ended;
        state.run(mode, inCapsule);
        return QTest::qWaitFor([&] { return pages->ended > before; }, 10000);
    }

    // This application in front, and the editor as the last application the user worked in.
    void ownApplicationInFront()
    {
        LastActiveAppTracker::shared().setLast(editor);
        workspace->setFrontmost(ownApp);
    }
};

} // namespace PageWorkflowFixture
