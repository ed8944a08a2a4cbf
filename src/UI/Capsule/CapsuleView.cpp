/*
 * Stacks three faces in one grid cell and keeps one of them shown. Expansion and style changes go
 * to refresh, which swaps faces, reshapes the window and may start a fade. Changes of phase, busy
 * flag and front target go to syncInputs, which feeds the pill and the pet even while they are
 * hidden. Fading and masking exclude each other: a fade needs a top window with a translucent
 * background, a mask one without it. One fade exists at a time, and endTransition clears it before
 * the next begins.
 */
#include "UI/Capsule/CapsuleView.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Capsule/TargetMonitor.h"
#include "App/QuickActionStatus.h"
#include "UI/Capsule/AlienPetCompact.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/CapsulePillCompact.h"
#include "UI/Capsule/CapsulePlacement.h"
#include "UI/Capsule/CapsuleQuickPanel.h"
#include "UI/Capsule/FaceAnimation.h"
#include "UI/Capsule/PetVoiceSpeaker.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <QRandomGenerator>

CapsuleView::CapsuleView(CapsuleController& controller, AppState& state, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_state(state)
    , m_settings(settings)
    , m_expanded(new CapsuleQuickPanel(controller, state, settings, this))
    , m_pill(new CapsulePillCompact(settings, controller, this))
    // The blinks draw from a source of their own, so they never shift the controller's draws.
    , m_pet(new AlienPetCompact(settings, controller, controller.clock(),
                                CapsuleController::seededRandom(QRandomGenerator::system()->generate()),
                                PetVoiceSpeaker::shared(), this))
{
    m_expanded->setFixedSize(qRound(CapsulePlacement::expandedSize.width()), qRound(CapsulePlacement::expandedSize.height()));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without a constraint the layout forces no size on the view, not even one taken from the
    // quick panel's fixed size.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    for (QWidget* face : {static_cast<QWidget*>(m_expanded), static_cast<QWidget*>(m_pill), static_cast<QWidget*>(m_pet)})
        layout->addWidget(face, 0, 0, Qt::AlignCenter);
    connect(&m_state, &AppState::capsuleExpandedChanged, this, &CapsuleView::refresh);
    connect(&m_settings, &AppSettings::capsuleStyleChanged, this, &CapsuleView::refresh);

    // The flag is set before syncSize, so that call already finds the expanded state.
    m_pet->setOnOpen([this] {
        m_controller.stopDeskPose();
        m_state.setCapsuleExpanded(true);
        m_controller.syncSize();
    });
    QuickActionStatus& status = m_controller.status();
    TargetMonitor& target = TargetMonitor::shared();
    connect(&status, &QuickActionStatus::phaseChanged, this, &CapsuleView::syncInputs);
    connect(&m_state, &AppState::busyChanged, this, &CapsuleView::syncInputs);
    for (auto signal : {&TargetMonitor::appNameChanged, &TargetMonitor::windowTitleChanged, &TargetMonitor::kindChanged})
        connect(&target, signal, this, &CapsuleView::syncInputs);
    connect(m_pill, &CapsulePillCompact::outlineChanged, this, &CapsuleView::updateWindowShape);
    connect(m_pet, &AlienPetCompact::outlineChanged, this, &CapsuleView::updateWindowShape);
    // Inputs go in before refresh shows a face, so the first one shown already has them. The view
    // is not visible yet, so this refresh cannot start a fade.
    syncInputs();
    refresh();
}

CapsuleView::Face CapsuleView::faceFor(bool expanded, bool pill)
{
    if (expanded)
        return Face::expanded;
    return pill ? Face::pill : Face::pet;
}

QWidget* CapsuleView::faceWidget(Face face) const
{
    switch (face) {
    case Face::expanded: return m_expanded;
    case Face::pill: return m_pill;
    case Face::pet: return m_pet;
    }
    return nullptr;
}

void CapsuleView::syncInputs()
{
    const TargetMonitor& target = TargetMonitor::shared();
    // Either source is enough: a running quick action counts as busy even while the app state's
    // own flag is off.
    const bool busy = m_controller.status().phase() == QuickActionStatus::Phase::running || m_state.busy();
    const auto phase = m_controller.status().phase();
    m_pill->setAppName(target.appName());
    m_pill->setContextTitle(target.contextTitle());
    m_pill->setTranslateTitle(target.translateTitle());
    m_pill->setBusy(busy);
    m_pill->setPhase(phase);
    m_pet->setAppName(target.appName());
    m_pet->setContextTitle(target.contextTitle());
    m_pet->setBusy(busy);
    m_pet->setPhase(phase);
}

void CapsuleView::refresh()
{
    const Face previous = m_face;
    const bool expanded = m_state.capsuleExpanded();
    m_face = faceFor(expanded, m_settings.capsuleStyle() == CapsuleStyle::pill);
    // The face going away is hidden first, so its timed work and voice stop before the next starts.
    for (Face face : {Face::expanded, Face::pill, Face::pet})
        if (face != m_face)
            faceWidget(face)->setVisible(false);
    faceWidget(m_face)->setVisible(true);
    updateWindowShape();
    // A style change while expanded leaves the face as it was, so nothing fades. A view that is
    // not visible swaps faces without a fade.
    if (m_face != previous && isVisible()) {
        if (previous == Face::expanded || m_face == Face::expanded)
            fadeIn(faceWidget(m_face), expandResponse, expandDamping);
        else
            fadeIn(faceWidget(m_face), styleResponse, styleDamping);
    }
}

// Stopping a fade early does not emit finished, so the cleanup done there has to happen here too.
// With no fade running, the delete acts on null and the loop changes nothing.
void CapsuleView::endTransition()
{
    if (m_transition)
        m_transition->stop();
    delete m_transition.data();
    for (Face face : {Face::expanded, Face::pill, Face::pet})
        faceWidget(face)->setGraphicsEffect(nullptr);
}

void CapsuleView::fadeIn(QWidget* face, double response, double damping)
{
    // This comes before the early return, so a face shown in an opaque window is never left with a
    // half-transparent effect.
    endTransition();
    QWidget* top = window();
    if (top == this || !top->testAttribute(Qt::WA_TranslucentBackground))
        return;
    auto* effect = new QGraphicsOpacityEffect(face);
    effect->setOpacity(0);
    face->setGraphicsEffect(effect);
    // The fade lasts as long as the spring takes to settle: 0.3 and 0.84 give about 0.393 s, so
    // 393 ms, while 0.25 and 0.86 give about 320 ms.
    const double seconds = FaceEasing::springSettleSeconds(response, damping);
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(int(std::lround(seconds * 1000)));
    // The face owns the effect and deletes it when another, or null, is set, so the callback must
    // not hold a plain pointer.
    QPointer<QGraphicsOpacityEffect> guarded(effect);
    connect(animation, &QVariantAnimation::valueChanged, this, [guarded, response, damping, seconds](const QVariant& t) {
        // Progress runs evenly from 0 to 1 and is scaled back to seconds for the spring. A damping
        // below 1 overshoots, to about 1.008 for 0.84, hence the clamp to a valid opacity.
        if (guarded)
            guarded->setOpacity(std::clamp(FaceEasing::springPosition(response, damping, t.toDouble() * seconds), 0.0, 1.0));
    });
    // Removing the effect lets the face paint directly again. The deferred delete then empties
    // m_transition.
    connect(animation, &QVariantAnimation::finished, this, [face, animation] {
        face->setGraphicsEffect(nullptr);
        animation->deleteLater();
    });
    m_transition = animation;
    animation->start();
}

void CapsuleView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window found during construction may not be the one the view is shown in, so the shape
    // is worked out again.
    updateWindowShape();
}

void CapsuleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateWindowShape();
}

void CapsuleView::updateWindowShape()
{
    QWidget* top = window();
    if (top == this || top->testAttribute(Qt::WA_TranslucentBackground))
        return;
    QRegion outline;
    if (m_face == Face::pill)
        outline = m_pill->outline();
    else if (m_face == Face::pet)
        outline = m_pet->outline();
    else
        outline = m_expanded->outline();
    // An empty outline means no shape: an earlier mask is dropped, so the window gets its full
    // rectangle back.
    if (outline.isEmpty()) {
        if (!top->mask().isEmpty())
            top->clearMask();
        return;
    }
    QWidget* face = faceWidget(m_face);
    // The outline is taken in the face's coordinates and the mask in the window's. A face centred
    // at (10, 20) has its outline moved by that much, which is why a resize has to come through
    // here.
    top->setMask(outline.translated(face->mapTo(top, QPoint())));
}

bool CapsuleView::isTransitioning() const
{
    // Stays true after the last step until the event loop has deleted the finished animation.
    return !m_transition.isNull();
}
#include "moc_CapsuleView.cpp"
