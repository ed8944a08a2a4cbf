#pragma once

// A capsule controller of the test's own: the shared preferences of a clean sandbox, its own run
// state and quick-action status, a manual clock, a scripted or seeded random source and recorded
// quick actions. The screens are Qt's (offscreen, or the desktop session's) with a pointer the
// test places.

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/VeltoPetPanel.h"
#include "UI/DesignSystem/UiClock.h"
#include "Util/UserDefaults.h"

#include "support/PreferencesSandbox.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QTest>

#include <deque>
#include <memory>

namespace CapsuleTest {

// Qt's screens, with a pointer the test sets (y-up); the desktop's own pointer when unset.
class Screens final : public Platform::Screens {
public:
    QList<Screen> screens() override { return m_real.screens(); }
    QPointF pointerLocation() override { return pointer ? *pointer : m_real.pointerLocation(); }

    std::optional<QPointF> pointer;

private:
    Platform::LinuxScreens m_real;
};

class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// A summary run that stays busy until it is cancelled.
class HangingWorkflows final : public PageWorkflows {
public:
    QCoro::Task<> translatePage(RunHandle run, std::optional<CaptureKind>, RequestContext context) override
    {
        return hang(run, context);
    }
    QCoro::Task<> injectBilingual(RunHandle run, RequestContext context) override { return hang(run, context); }
    QCoro::Task<> restorePage(RunHandle run, RequestContext context) override { return hang(run, context); }
    QCoro::Task<> retranslate(RunHandle run, RequestContext context) override { return hang(run, context); }
    QCoro::Task<> smartTranslate(RunHandle run, RequestContext context) override { return hang(run, context); }
    QCoro::Task<> summarizePage(RunHandle run, RequestContext context) override { return hang(run, context); }

private:
    static QCoro::Task<> hang(RunHandle run, RequestContext context)
    {
        run.begin();
        auto gate = std::make_shared<Gate>();
        Gate* raw = gate.get();
        CancelRegistration registration = context.token.onCancel(raw, [raw] { raw->open(); });
        co_await qCoro(raw, &Gate::opened);
        context.throwIfCancelled();
    }
};

class Workbench final : public WorkbenchPresenter {
public:
    void show(AppState::MainPane) override {}
    bool isInFront() const override { return inFront; }
    bool inFront = false;
};

// Lets the queued work of the controller (observers, the second raise) run.
inline void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

struct Fixture {
    explicit Fixture(CapsuleController::RandomSource random = {})
        : state(status)
        , controller(AppSettings::shared(), state, status, clock,
                     random ? std::move(random) : CapsuleController::seededRandom(7))
    {
        CapsuleActions actions;
        actions.contextualTranslation = [this] { calls << QStringLiteral("translate"); };
        actions.contextualSummary = [this] { calls << QStringLiteral("summary"); };
        actions.openWorkbench = [this] { calls << QStringLiteral("workbench"); };
        controller.setActions(actions);
        state.seams().workbench = workbench;
        state.seams().pages = std::make_shared<HangingWorkflows>();
    }
    ~Fixture() { state.cancel(); }

    void makeBusy()
    {
        state.run(RunMode::summarize, false);
        QTRY_VERIFY(state.busy());
    }

    QString storedOrigin() const
    {
        return UserDefaults::standard().stringValue(CapsuleController::originKey).value_or(QString());
    }

    QuickActionStatus status;
    AppState state;
    std::shared_ptr<ManualUiClock> clock = std::make_shared<ManualUiClock>();
    std::shared_ptr<Workbench> workbench = std::make_shared<Workbench>();
    CapsuleController controller;
    QStringList calls;
};

// A clean preferences sandbox and Qt's screens with the pointer at `pointer` (y-up).
inline std::shared_ptr<Screens> resetWorld(const QStringList& arguments = {QStringLiteral("veltora-pro")})
{
    PreferencesSandbox::reset({QStringLiteral("en-US")}, arguments);
    auto screens = std::make_shared<Screens>();
    Platform::Services::install<Platform::Screens>(screens);
    return screens;
}

} // namespace CapsuleTest
