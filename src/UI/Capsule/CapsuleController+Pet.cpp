// The pet's life: reactions to clicks, the desk pose, the idle and roaming loops, and its menu.
#include "UI/Capsule/CapsuleController.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Capsule/TargetMonitor.h"
#include "Platform/ScreenGeometry.h"
#include "UI/Capsule/CapsulePlacement.h"
#include "UI/Capsule/VeltoPetPanel.h"
#include "Util/Localization.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

// Drives the pet's timed behaviour on the controller's clock and builds its menu. Idle poses,
// roaming and walking are chains in which each tick schedules the next, with the pending call kept
// in a task member so that it can be cancelled. A roam attempt chooses a target and walks there in
// steps, and its done callback schedules the next attempt. The scheduled callbacks hold a
// QPointer, so they do nothing once the controller is gone. Menu entries change settings or call
// the functions held in m_actions.
void CapsuleController::petWasClicked()
{
    setPetWalking(false);
    ++m_petTapSequence;
    Q_EMIT petTapSequenceChanged();
    // Sequence values 1, 4, 7 and so on start the pose: 4 % 3 is 1, while 5 and 6 give 2 and 0.
    if (m_petTapSequence % 3 == 1)
        performDeskPose(deskPoseMs);
}

// Starts the pose or prolongs it. A call during the pose cancels the pending end and schedules a
// new one without a second signal: with a duration of 3000 ms, calls at 0 and 2000 ms end the pose
// at 5000 ms. Nothing happens while the capsule is expanded, busy, hidden or in another style.
void CapsuleController::performDeskPose(qint64 durationMs)
{
    if (m_state.capsuleExpanded() || m_state.busy() || m_settings.capsuleStyle() != CapsuleStyle::alien || !m_panel
        || !m_panel->isVisible())
        return;
    if (m_deskPoseTask)
        m_deskPoseTask->cancel();
    setPetWalking(false);
    if (!m_petDeskPose) {
        m_petDeskPose = true;
        Q_EMIT petDeskPoseChanged();
    }
    QPointer<CapsuleController> self(this);
    m_deskPoseTask = m_clock->schedule(durationMs, [self] {
        if (!self)
            return;
        // Cleared before the signal, so that a pose started by a slot keeps its new task instead
        // of having it reset here.
        self->m_deskPoseTask.reset();
        if (self->m_petDeskPose) {
            self->m_petDeskPose = false;
            Q_EMIT self->petDeskPoseChanged();
        }
    });
}

// May be called at any time: the signal is sent only if the pose was being held.
void CapsuleController::stopDeskPose()
{
    if (m_deskPoseTask)
        m_deskPoseTask->cancel();
    m_deskPoseTask.reset();
    if (m_petDeskPose) {
        m_petDeskPose = false;
        Q_EMIT petDeskPoseChanged();
    }
}

void CapsuleController::startIdleLoop()
{
    if (m_idleActionTask)
        m_idleActionTask->cancel();
    QPointer<CapsuleController> self(this);
    m_idleActionTask = m_clock->schedule(idleFirstWaitMs, [self] {
        if (self)
            self->idleTick();
    });
}

// Schedules its successor whether or not it posed, so the loop survives times when the pet is
// hidden or busy. After a refusal it tries again in idleRetryMs; after a pose it waits a random
// time.
void CapsuleController::idleTick()
{
    qint64 wait = idleRetryMs;
    // Repeats the conditions of performDeskPose, which does not report a refusal, and adds two of
    // its own: an idle pose does not interrupt a walk or a hover, though a click may.
    if (!m_state.capsuleExpanded() && !m_state.busy() && m_settings.capsuleStyle() == CapsuleStyle::alien && m_panel
        && m_panel->isVisible() && !m_petHovered && !m_petWalking) {
        performDeskPose(deskPoseMs);
        wait = qRound64(m_random(idleAfterPoseMinMs, idleAfterPoseMaxMs));
    }
    QPointer<CapsuleController> self(this);
    m_idleActionTask = m_clock->schedule(wait, [self] {
        if (self)
            self->idleTick();
    });
}

void CapsuleController::startRoamLoop()
{
    // A pending walk task means that beginMove was called and endMove is still owed. The step that
    // would have called it is cancelled below.
    if (m_walkTask)
        endMove();
    for (auto* task : {&m_roamTask, &m_walkTask}) {
        if (*task)
            (*task)->cancel();
        task->reset();
    }
    QPointer<CapsuleController> self(this);
    m_roamTask = m_clock->schedule(roamFirstWaitMs, [self] {
        if (self)
            self->roamTick();
    });
}

void CapsuleController::stopPetLoops()
{
    // Has to come before the loop, which clears the task that shows a walk is under way. The desk
    // pose is left alone; stopDeskPose ends that.
    if (m_walkTask) {
        setPetWalking(false);
        endMove();
    }
    for (auto* task : {&m_roamTask, &m_walkTask, &m_idleActionTask}) {
        if (*task)
            (*task)->cancel();
        task->reset();
    }
}

void CapsuleController::roamTick()
{
    QPointer<CapsuleController> self(this);
    // The next attempt waits for this one's walk to end, so walks never overlap.
    roamOneStep([self] {
        if (!self)
            return;
        self->m_roamTask = self->m_clock->schedule(roamPauseMs, [self] {
            if (self)
                self->roamTick();
        });
    });
}

QList<QRectF> CapsuleController::ownPanelFrames() const
{
    // The result card, the composer and its tone chips, the toolbar and the other panels float
    // above ordinary windows; a pet walking onto one would take its clicks.
    QList<QRectF> frames;
    const QRectF primary = ScreenGeometry::primaryGeometry();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        // The pet's own panel is left out, or its present place would count as an obstacle.
        if (window == m_panel || !window->isVisible() || window->isMinimized())
            continue;
        const Qt::WindowType type = window->windowType();
        const bool floating = type == Qt::Tool || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // A popup or tooltip can carry the stay-on-top hint and so pass as floating; it is
        // excluded by its type.
        if (!floating || type == Qt::Popup || type == Qt::ToolTip)
            continue;
        frames.append(ScreenGeometry::toYUp(QRectF(window->frameGeometry()), primary));
    }
    return frames;
}

// Calls done on every refusal as well as at the end of a walk, because the roaming loop continues
// only through it.
void CapsuleController::roamOneStep(std::function<void()> done)
{
    const auto giveUp = [&done] {
        if (done)
            done();
    };
    if (m_settings.capsuleStyle() != CapsuleStyle::alien || !m_settings.petRoaming() || m_state.capsuleExpanded()
        || m_petDeskPose || !m_panel || !m_panel->isVisible())
        return giveUp();
    const QRectF frame = panelFrame();
    if (frame.contains(pointerLocation()))
        return giveUp();
    const auto visible = visibleFrameOfPanel();
    // Asked with no displacement first, so a frame that roamTarget refuses outright ends the
    // attempt before any random number is drawn.
    if (!visible || !CapsulePlacement::roamTarget(frame, *visible, 0, 0))
        return giveUp();

    // The distance and the side are drawn separately: 200 followed by 0.3 gives dx = -200. The
    // vertical part stays within 52, so a walk is mostly sideways.
    double dx = m_random(130, 300);
    if (m_random(0, 1) < 0.5)
        dx = -dx;
    const double dy = m_random(-52, 52);
    const auto target = CapsulePlacement::roamTargetAvoiding(frame, *visible, dx, dy, ownPanelFrames());
    if (!target)
        return giveUp();
    setPetWalking(true);
    beginMove();
    walkStep(1, frame.topLeft(), *target, std::move(done));
}

void CapsuleController::walkStep(int step, QPointF start, QPointF target, std::function<void()> done)
{
    // A walk cut short by hiding or expanding ends in the same way as a finished one, done
    // included, so roaming goes on afterwards.
    if (step > CapsulePlacement::walkSteps || !m_panel || !m_panel->isVisible() || m_state.capsuleExpanded()) {
        m_walkTask.reset();
        setPetWalking(false);
        endMove();
        if (done)
            done();
        return;
    }
    const double e = CapsulePlacement::walkProgress(step);
    // Each position is computed from the fixed start, not the current place, so rounding does not
    // add up: from x = 100 to 300, a progress of 0.25 gives 150. The size is read anew at each
    // step.
    setPanelFrame(QRectF(start + (target - start) * e, panelFrame().size()));
    QPointer<CapsuleController> self(this);
    m_walkTask = m_clock->schedule(walkStepMs, [self, step, start, target, done = std::move(done)] {
        if (self)
            self->walkStep(step + 1, start, target, done);
    });
}

// ---- The menu

QMenu* CapsuleController::makePetMenu()
{
    // Built afresh for each call, so the titles and the check mark follow the current settings.
    auto* menu = new QMenu(QStringLiteral("Veltora Pro"), m_panel);
    const bool pill = m_settings.capsuleStyle() == CapsuleStyle::pill;
    const auto add = [this, menu](const QString& title, void (CapsuleController::*action)()) {
        QAction* item = menu->addAction(title);
        connect(item, &QAction::triggered, this, action);
        return item;
    };
    add(TargetMonitor::shared().translateTitle(), &CapsuleController::petTranslate);
    add(L("Summarize current content"), &CapsuleController::petSummarize);
    menu->addSeparator();
    add(pill ? L("Switch to alien pet") : L("Switch to minimalist capsules"), &CapsuleController::toggleCapsuleStyle);
    if (pill) {
        add(m_settings.capsuleDockEdge() == CapsuleDockEdge::leading ? L("Adsorb to the right side of the screen")
                                                                     : L("Adsorb to the left side of the screen"),
            &CapsuleController::toggleDockEdge);
    } else {
        QAction* roaming = add(L("Automatic roaming"), &CapsuleController::togglePetRoaming);
        roaming->setCheckable(true);
        // Does not run togglePetRoaming: setChecked() emits toggled, while the action is connected
        // to triggered.
        roaming->setChecked(m_settings.petRoaming());
    }
    add(L("Open workbench"), &CapsuleController::openWorkspace);
    add(pill ? L("Hidden capsule") : L("Hide pets"), &CapsuleController::hidePet);
    return menu;
}

void CapsuleController::showPetMenu(const QPoint& globalPos)
{
    if (!m_panel)
        return;
    QMenu* menu = makePetMenu();
    // popup() returns while the menu is still open, so the menu has to delete itself on closing;
    // otherwise each one shown would stay with the panel as its parent.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void CapsuleController::petTranslate()
{
    if (m_actions.contextualTranslation)
        m_actions.contextualTranslation();
}

void CapsuleController::petSummarize()
{
    if (m_actions.contextualSummary)
        m_actions.contextualSummary();
}

// Changes only the setting. roamOneStep reads it before a walk begins, and walkStep does not look
// at it.
void CapsuleController::togglePetRoaming()
{
    m_settings.setPetRoaming(!m_settings.petRoaming());
}

void CapsuleController::openWorkspace()
{
    if (m_actions.openWorkbench)
        m_actions.openWorkbench();
}

void CapsuleController::hidePet()
{
    m_settings.setShowCapsule(false);
}
