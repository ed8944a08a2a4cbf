/*
 * Puts a results pane over a real AppState whose surroundings are fakes. Building a Fixture resets
 * the preferences, installs the fake workspace and hangs the scripted workflows and front
 * application in the state's seams. apply() then sends a script through AppState::run, so the
 * state is changed through a RunHandle as in a real run, and makePane() builds the pane over that
 * state. The page workflows and the office copy write to one list of calls, which a test reads to
 * see what was started and in what order.
 */
#pragma once

// The Page results pane over a run state of the test's own: page workflows that record which run
// was asked for and leave the results the test scripts, a front application the test names, a
// stand-in workspace behind the target monitor, a clean preferences sandbox and a manual clock.

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Capsule/TargetMonitor.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "App/Workflows/RunHandle.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/Workbench/TranslatePane.h"
#include "Util/Localization.h"

#include "support/PreferencesSandbox.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <memory>

namespace TranslatePaneTest {

using Script = std::function<void(const RunHandle&)>;

// Records each run by its mode and applies the test's script, if any, synchronously.
class ScriptedPages final : public PageWorkflows {
public:
    QStringList calls;
    Script script;

    QCoro::Task<> translatePage(RunHandle run, std::optional<CaptureKind> forceKind, RequestContext) override
    {
        // Only the presence of a forced kind is recorded: whichever kind is passed, the entry is
        // "panelOCR".
        act(forceKind ? QStringLiteral("panelOCR") : QStringLiteral("panel"), run);
        co_return;
    }
    QCoro::Task<> injectBilingual(RunHandle run, RequestContext) override
    {
        act(QStringLiteral("inject"), run);
        co_return;
    }
    QCoro::Task<> restorePage(RunHandle run, RequestContext) override
    {
        act(QStringLiteral("restore"), run);
        co_return;
    }
    QCoro::Task<> retranslate(RunHandle run, RequestContext) override
    {
        act(QStringLiteral("retranslate"), run);
        co_return;
    }
    QCoro::Task<> smartTranslate(RunHandle run, RequestContext) override
    {
        act(QStringLiteral("smart"), run);
        co_return;
    }
    QCoro::Task<> summarizePage(RunHandle run, RequestContext) override
    {
        act(QStringLiteral("summarize"), run);
        co_return;
    }

private:
    void act(const QString& name, const RunHandle& run)
    {
        // Name and script are handled in one go without suspending, so code that sees the new
        // entry from the event loop knows the script has finished. apply() relies on this.
        calls.append(name);
        if (script)
            script(run);
    }
};

class ScriptedDocuments final : public DocumentWorkflows {
public:
    // Borrowed from ScriptedPages and set by Fixture's constructor. It must be set before
    // officeCopyFlow() runs, which uses it unchecked.
    QStringList* calls = nullptr;
    QCoro::Task<> officeCopyFlow(RunHandle, bool, RequestContext) override
    {
        calls->append(QStringLiteral("officeCopy"));
        co_return;
    }
    // Leaves no entry in the shared list, so a rollback cannot be observed there.
    QCoro::Task<> officeRollback(RunHandle, RequestContext) override { co_return; }
};

class FrontApp final : public FrontAppSource {
public:
    // Empty until a test sets it, which stands for no known front application.
    std::optional<QString> name;
    std::optional<QString> frontAppName() const override { return name; }
};

// A captured page of `texts`, from `app` with `title`.
inline CapturedPage page(const QStringList& texts, const QString& app = QStringLiteral("Firefox"),
                         const QString& title = QStringLiteral("Harbour news"),
                         CaptureKind kind = CaptureKind::browserScript)
{
    CapturedPage out;
    out.appName = app;
    out.title = title;
    out.kind = kind;
    // Indices start at 0 and follow the list: texts "a", "b" become blocks 0 and 1.
    for (qsizetype i = 0; i < texts.size(); ++i)
        out.blocks.append(CapturedBlock{int(i), texts[i]});
    return out;
}

// A page run that ended ready.
inline Script readyPage(const CapturedPage& captured, const QStringList& translations,
                        std::optional<double> seconds = 3.24)
{
    // The arguments are captured by value because the script runs later, when the caller's
    // temporaries are gone.
    return [captured, translations, seconds](const RunHandle& run) {
        run.begin();
        run.setPage(captured);
        run.setTranslations(translations);
        run.setProviderUsed(ProviderID::openAI);
        run.setLastDuration(seconds);
        run.finish();
    };
}

inline Script failedRun(const std::optional<QString>& message)
{
    // Without a message the run still ends as failed. The phase is set directly and finish() is
    // not called.
    return [message](const RunHandle& run) {
        run.begin();
        run.setErrorMessage(message);
        run.setPhase(AppState::Phase::failed);
    };
}

struct Fixture {
    Fixture()
        : state(status)
    {
        // Comes before the language and target below, so that the reset does not undo them.
        PreferencesSandbox::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("fr"));
        workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::Workspace>(workspace);
        // The monitor is shared by the whole process, so what an earlier test left in it is
        // dropped here, and again in the destructor.
        TargetMonitor::shared().resetForTesting();
        documents->calls = &pages->calls;
        state.seams().pages = pages;
        state.seams().documents = documents;
        state.seams().frontApp = front;
    }
    ~Fixture()
    {
        // Stops a run still under way while the fakes it uses exist; the members are destroyed
        // after this body.
        state.cancel();
        TargetMonitor::shared().resetForTesting();
    }

    std::unique_ptr<TranslatePane> makePane()
    {
        auto pane = std::make_unique<TranslatePane>(state, AppSettings::shared(), TargetMonitor::shared(), nullptr, clock);
        // The callback holds this Fixture and the pane refers to its state, so the pane must be
        // destroyed first.
        pane->setRelauncher([this] { ++relaunches; });
        return pane;
    }

    // Runs `script` as a run of its own and forgets that run: the state it leaves is the test's
    // starting point.
    void apply(Script script)
    {
        pages->script = std::move(script);
        // The run may start only once the event loop turns, so the growth of the list is awaited
        // instead of assumed.
        const qsizetype before = pages->calls.size();
        state.run(RunMode::panel, false);
        QTRY_VERIFY(pages->calls.size() > before);
        // Lets events the run has queued be delivered before the script and its record are wiped.
        QCoreApplication::processEvents();
        pages->script = {};
        pages->calls.clear();
    }

    // The user looks at `app`'s window `title`.
    void lookAt(const QString& app, const QString& title)
    {
        Platform::RunningApplication running;
        running.processIdentifier = 4242;
        // "My App" becomes "org.example.myapp".
        running.bundleIdentifier = QStringLiteral("org.example.") + app.toLower().remove(QLatin1Char(' '));
        running.localizedName = app;
        running.activationPolicy = Platform::ActivationPolicy::regular;
        workspace->setFrontmost(running);
        // The process number matches the one above, which ties the window to the application.
        workspace->setWindows({{4242, 0, title, QRectF(0, 0, 800, 600)}});
        // Comes last, so that the monitor looks once both the application and its window are in
        // place.
        TargetMonitor::shared().tick();
    }

    // Must stay above state, whose constructor takes it; members are built in this order and
    // destroyed in reverse.
    QuickActionStatus status;
    AppState state;
    std::shared_ptr<ScriptedPages> pages = std::make_shared<ScriptedPages>();
    std::shared_ptr<ScriptedDocuments> documents = std::make_shared<ScriptedDocuments>();
    std::shared_ptr<FrontApp> front = std::make_shared<FrontApp>();
    std::shared_ptr<ManualUiClock> clock = std::make_shared<ManualUiClock>();
    std::shared_ptr<Platform::FakeWorkspace> workspace;
    int relaunches = 0;
};

} // namespace TranslatePaneTest
