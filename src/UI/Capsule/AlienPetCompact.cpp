/*
 * Draws and animates a pet with a speech bubble, and decides when it blinks, talks, answers a tap
 * or acts out its desk scene. Showing the widget runs appear(), which resets the state and starts
 * breathing, blinking, a greeting and idle chatter; hiding it runs disappear(), and while hidden
 * the controller's signals start no reaction. Inputs, signals and clock callbacks change state and
 * set tweens going; paintEvent() turns the tweens' current values into a picture, bubble first and
 * pet over it. The bubble, the figure's layers and its finished poses are cached and redrawn when
 * the values they were made from change. outline() runs the same painting without shadows to get
 * the region a shaped window needs.
 */
#include "UI/Capsule/AlienPetCompact.h"

#include "App/AppSettings.h"
#include "App/Capsule/PetPersona.h"
#include "UI/Capsule/AlienPetArtwork.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/FaceAnimation.h"
#include "UI/Capsule/PetProps.h"
#include "UI/Capsule/PetSurfaces.h"
#include "UI/Capsule/PetVoiceSpeaker.h"
#include "UI/DesignSystem/ActivitySpinner.h"
#include "UI/DesignSystem/SoftShadow.h"
#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"

#include <QBitmap>
#include <QDateTime>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>

#include <cmath>

namespace {

using VeltoTheme::withOpacity;

const QColor orange(255, 149, 0);

// Room around the bubble and the figure for their soft shadows.
constexpr double bubbleShadowMargin = 24;
// The layers are made larger than the figure by this much on each side, and paintPet() places them
// with the same margin, so both uses must agree. A 72 by 82 figure gets layers of 104 by 114.
constexpr double figureMargin = 16;
// The height of the bands in which tilted and scaled pictures are drawn (see petBands()).
constexpr int drawBand = 40;

// Gives `a` at t = 0 and `b` at t = 1. It does not clamp: a spring that overshoots to 1.2 carries
// mix(1.018, 1.1, t) on to about 1.116.
double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

// A tilt about a horizontal or vertical axis through the origin, seen from `distance` away.
QTransform tilt(double degrees, bool aboutX, double distance)
{
    // The matrix's third column makes the divisor depend on the position, which gives the
    // perspective. About the horizontal axis, 5 degrees seen from 82 away gives a divisor of 1 -
    // 0.0872 * y / 82: at y = 41 it is 0.956, so the lower edge grows by about 4.6 %, and at y =
    // -41 the upper edge shrinks by about 4.2 %. A larger distance flattens the effect; the
    // distance must not be zero.
    const double a = qDegreesToRadians(degrees);
    const double c = std::cos(a);
    const double s = std::sin(a);
    if (aboutX)
        return QTransform(1, 0, 0, 0, c, -s / distance, 0, 0, 1);
    return QTransform(c, 0, -s / distance, 0, 1, 0, 0, 0, 1);
}

// `size` is in logical units: 104 by 114 at a scale of 2 makes 208 by 228 pixels, and the pixel
// ratio lets callers go on drawing in logical units. The fill is needed because a new QImage holds
// uninitialised memory.
QImage layer(const QSizeF& size, double scale)
{
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// Copies a prepared image at whole pixels. Only a plain copy into a rectangle stays on this thread:
// with smoothing, or through a clip of many rectangles (the paint region of a shaped face), Qt takes
// its general fill, which hands large areas to other threads and waits for them. Such a clip is
// copied a rectangle at a time, each as the part of the image it shows: setting each rectangle as
// the clip instead would intersect it with the whole paint region every time.
void copyImage(QPainter& p, const QPointF& at, const QImage& image)
{
    const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Without clipping an empty region stands in, so that the count below is 0 and the plain copy
    // is taken.
    const QRegion clip = p.hasClipping() ? p.clipRegion() : QRegion();
    if (clip.rectCount() > 1) {
        const QRect target = QRectF(at, image.deviceIndependentSize()).toAlignedRect();
        const double scale = image.devicePixelRatio();
        // Each rectangle of the loop already lies inside the clip, so clipping can be off while
        // they are copied. Turning it on again afterwards brings back the same clip.
        p.setClipping(false);
        for (const QRect& rect : clip & target) {
            const QRectF part(rect);
            // The source rectangle is in the image's own pixels, hence the scale: a clip rectangle
            // that starts 10 units right of `at` reads from column 20 of an image with a pixel
            // ratio of 2.
            p.drawImage(part, image, QRectF((part.topLeft() - at) * scale, part.size() * scale));
        }
        p.setClipping(true);
    } else {
        p.drawImage(at, image);
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// Text in at most two lines, the second cut with an ellipsis when the text goes on.
void drawTwoLines(QPainter& p, const QString& text, const QFont& font, const QRectF& box)
{
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    // A single word wider than the box is broken inside the word instead of running out of it.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        // The second line takes all the text from its start, not only what fits, because
        // elidedText() adds the ellipsis only when it sees more than the width holds. simplified()
        // turns line breaks into spaces, so the rest stays on one line.
        if (lines.size() == 1) {
            const QString rest = text.mid(line.textStart());
            lines << metrics.elidedText(rest.simplified(), Qt::ElideRight, box.width());
        } else {
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    layout.endLayout();
    const double lineHeight = metrics.height();
    double y = box.center().y() - lines.size() * lineHeight / 2;
    p.setFont(font);
    for (const QString& line : lines) {
        p.drawText(QRectF(box.left(), y, box.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

} // namespace

// The settings and the controller are kept by reference and must outlive the widget. The tweens
// and the two input surfaces are made with the widget as parent, so Qt deletes them with it.
AlienPetCompact::AlienPetCompact(AppSettings& settings, CapsuleController& capsule, std::shared_ptr<UiClock> clock,
                                 RandomSource random, PetVoiceSpeaker& voice, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_capsule(capsule)
    , m_clock(std::move(clock))
    , m_random(std::move(random))
    , m_voice(voice)
    , m_artwork(std::make_unique<AlienPetArtwork>(this))
    , m_dragSurface(new PetDragSurface(this))
    , m_bubbleSurface(new PetBubbleClickSurface(m_clock, this))
    , m_hoverT(new FaceTween(this, 0))
    , m_breathT(new FaceTween(this, 0))
    , m_blinkT(new FaceTween(this, 0))
    , m_lookX(new FaceTween(this, 0))
    , m_lookY(new FaceTween(this, 0))
    , m_ringT(new FaceTween(this, 0))
    , m_swingT(new FaceTween(this, 0))
    , m_impactT(new FaceTween(this, 0))
    , m_deskShowT(new FaceTween(this, 0))
    , m_tapT(new FaceTween(this, 0))
    , m_speakT(new FaceTween(this, 0))
    , m_spinnerT(new FaceTween(this, 0))
{
    setObjectName(QStringLiteral("AlienPetCompact"));
    setFixedSize(faceSize.toSize());
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(
        L("Veltora Pro alien pets. Drag the pet to move; click the apply bubble to open the translation."));
    m_bubbleText = L("Observing foreground application...");

    // The area that takes the pointer is centred on the pet and leaves 8 units on each side of the
    // resting 72 by 82 figure.
    m_dragSurface->setGeometry(QRectF(petCenter - QPointF(44, 49), QSizeF(88, 98)).toRect());
    m_dragSurface->setOnHover([this](bool hovered) { setHovered(hovered); });
    m_dragSurface->setOnMove([this](QPointF look) { setLook(look); });
    m_bubbleSurface->setGeometry(bubbleRect.toRect());
    // Without this attribute Qt shows a tooltip only while the window is active.
    m_bubbleSurface->setAttribute(Qt::WA_AlwaysShowToolTips);
    m_bubbleSurface->setOnOpen([this] { openFromBubble(); });
    m_bubbleSurface->setToolTip(bubbleTooltip());

    // The slot passes on the sequence number, but tapped() ignores its value: each change counts
    // as one tap.
    connect(&m_capsule, &CapsuleController::petTapSequenceChanged, this, [this] { tapped(m_capsule.petTapSequence()); });
    connect(&m_capsule, &CapsuleController::petDeskPoseChanged, this, &AlienPetCompact::deskPoseChanged);
    connect(&m_capsule, &CapsuleController::petWalkingChanged, this, &AlienPetCompact::walkingChanged);
    // The three settings together make up chatterTaskID(), by which restartChatter() tells a real
    // change from a repeated signal.
    connect(&m_settings, &AppSettings::petChatterChanged, this, &AlienPetCompact::restartChatter);
    connect(&m_settings, &AppSettings::petPersonaChanged, this, &AlienPetCompact::restartChatter);
    connect(&m_settings, &AppSettings::petChatterDelayMinutesChanged, this, &AlienPetCompact::restartChatter);

    // These tweens move the pet, so they repaint just its bands. The speech tween is left out
    // because its value shapes only the bubble.
    for (FaceTween* tween : {m_hoverT, m_breathT, m_blinkT, m_lookX, m_lookY, m_ringT, m_swingT, m_impactT, m_deskShowT,
                             m_tapT, m_spinnerT})
        tween->setRepaintArea(petBands());
    // The repaint steps set here for breath, sway and impact are the same constants paintPet()
    // rounds those values to. Keep the two in step, or frames and drawn poses no longer match.
    m_breathT->setFrameInterval(breathFrameMs);
    m_breathT->setRepaintStep(breathStep);
    m_swingT->setFrameInterval(swayFrameMs);
    m_swingT->setRepaintStep(swayStep);
    m_blinkT->setFrameInterval(blinkFrameMs);
    m_impactT->setFrameInterval(deskFrameMs);
    m_impactT->setRepaintStep(impactStep);
    m_deskShowT->setFrameInterval(deskFrameMs);
    // The desk pose holds the figure still: the breathing shows only in the bubble's dot, which
    // pulses with it while a line is showing.
    m_breathT->setShownWhen([this] { return !m_capsule.petDeskPose() || m_speaking; });

    // The window shape follows the figure as it moves, a few times a second rather than every frame.
    m_outlineTimer.setSingleShot(true);
    m_outlineTimer.setInterval(100);
    connect(&m_outlineTimer, &QTimer::timeout, this, &AlienPetCompact::outlineChanged);
}

// The callbacks also check a QPointer to the widget, so one that still runs after this finds null
// and does nothing.
AlienPetCompact::~AlienPetCompact()
{
    for (auto* task : {&m_deskMotionTask, &m_blinkTask, &m_chatterTask, &m_bubbleResetTask, &m_tapRelease})
        if (*task)
            (*task)->cancel();
}

// ---- Inputs

void AlienPetCompact::setAppName(const QString& appName)
{
    // An unchanged name must not start the greeting again. Before the widget is shown the name is
    // only stored, and appear() greets with it later.
    if (appName == m_appName)
        return;
    m_appName = appName;
    if (m_appeared)
        greet();
}

void AlienPetCompact::setContextTitle(const QString& contextTitle)
{
    m_contextTitle = contextTitle;
    m_bubbleSurface->setToolTip(bubbleTooltip());
}

void AlienPetCompact::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // While hidden only the flag is stored; appear() starts the ring and spinner from it at the
    // next showing.
    if (m_appeared)
        busyChanged();
    noteOutlineChange();
    update();
}

void AlienPetCompact::setPhase(QuickActionStatus::Phase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    noteOutlineChange();
    update();
}

// ---- Derived texts and colours

QColor AlienPetCompact::statusColor() const
{
    // Being busy outranks the phase, in the same order as in badge(), so the ring, the glow and
    // the badge agree on what they show.
    if (m_busy)
        return VeltoTheme::accent().resolve(this);
    switch (m_phase) {
    case QuickActionStatus::Phase::ready: return SystemColors::green().resolve(this);
    case QuickActionStatus::Phase::failed: return orange;
    default: return VeltoTheme::accent().resolve(this);
    }
}

QString AlienPetCompact::badge() const
{
    if (m_busy)
        return QStringLiteral("busy");
    if (m_phase == QuickActionStatus::Phase::failed)
        return QStringLiteral("failed");
    if (m_phase == QuickActionStatus::Phase::ready)
        return QStringLiteral("ready");
    return QString();
}

QString AlienPetCompact::restingText() const
{
    return Lf("%1$@ · Open translation", m_appName.isEmpty() ? L("Current content") : m_appName);
}

QString AlienPetCompact::greetingText() const
{
    return Lf("Discover %1$@", m_appName.isEmpty() ? L("Current content") : m_appName);
}

QString AlienPetCompact::bubbleTooltip() const
{
    return m_contextTitle + L("· Click on the bubble to open the translation");
}

QString AlienPetCompact::chatterTaskID() const
{
    // Writes the delay in its shortest form but with a decimal point, so that 5 becomes "5.0" and
    // 1.5 stays "1.5". Text with an exponent, or the "n" of "nan" and "inf", is left as it is.
    // With chatter on the key reads "true-", the persona's raw value, then "-5.0".
    QString minutes = QString::number(m_settings.petChatterDelayMinutes(), 'g', QLocale::FloatingPointShortest);
    if (!minutes.contains(QLatin1Char('.')) && !minutes.contains(QLatin1Char('e')) && !minutes.contains(QLatin1Char('n')))
        minutes += QStringLiteral(".0");
    return QStringLiteral("%1-%2-%3")
        .arg(m_settings.petChatter() ? QStringLiteral("true") : QStringLiteral("false"),
             m_settings.petPersona().rawValue(), minutes);
}

// True for the whole sequence, waits included: the handle belongs to all its steps and is dropped
// after the last wait.
bool AlienPetCompact::deskMotionRunning() const
{
    return m_deskMotionTask && !m_deskMotionTask->isCancelled();
}

bool AlienPetCompact::ringSpinning() const
{
    return m_ringT->isRunning();
}

bool AlienPetCompact::hasPendingBubbleReset() const
{
    return m_bubbleResetTask && !m_bubbleResetTask->isCancelled();
}

// ---- Life cycle

void AlienPetCompact::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The flag pairs each appear() with one disappear(), so a second show event without a hide in
    // between does not reset a running pet.
    if (!m_appeared)
        appear();
}

void AlienPetCompact::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_appeared)
        disappear();
}

void AlienPetCompact::appear()
{
    // Set before anything else here, because restartChatter() returns at once while the flag is
    // false.
    m_appeared = true;
    // Every showing starts from the first state, as a newly made view would.
    m_hovered = m_blink = m_walkSwing = m_deskTurned = m_deskImpact = m_tapped = m_speaking = false;
    m_look = QPointF();
    for (FaceTween* tween : {m_hoverT, m_blinkT, m_lookX, m_lookY, m_ringT, m_swingT, m_impactT, m_deskShowT, m_tapT,
                             m_speakT})
        tween->set(0);
    m_artwork->setSideProfile(false);
    m_bubbleText = L("Observing foreground application...");
    // Counts the showing as an interaction, so that idle chatter is measured from now and not from
    // before the widget was hidden.
    m_lastInteractionMs = now();
    m_chatterIndex = m_responseIndex = 0;
    // A desk pose already held at this point shows its desk at once, without the growing-in and
    // the bumps that deskPoseChanged() plays.
    m_deskShowT->set(m_capsule.petDeskPose() ? 1 : 0);
    startBreathing();
    if (m_busy)
        startRingSpin();
    scheduleBlink();
    greet();
    // An empty key matches no chatterTaskID(), so the poll below is certain to be scheduled
    // afresh.
    m_chatterKey.clear();
    restartChatter();
    noteOutlineChange();
}

void AlienPetCompact::disappear()
{
    // Cleared first, so that deskPoseChanged() and walkingChanged() start no new animation if the
    // calls below reach them.
    m_appeared = false;
    for (auto* task : {&m_deskMotionTask, &m_blinkTask, &m_chatterTask, &m_bubbleResetTask}) {
        if (*task)
            (*task)->cancel();
        task->reset();
    }
    m_blink = false;
    m_voice.stop();
    m_capsule.stopDeskPose();
    // The endless tweens are set to 0 here, so that breathing, ring and spinner do not go on for a
    // hidden widget; appear() starts those it needs again.
    m_breathT->set(0);
    m_ringT->set(0);
    m_spinnerT->set(0);
    m_outlineTimer.stop();
}

// ---- Pointer

void AlienPetCompact::setHovered(bool hovered)
{
    if (hovered) {
        m_lastInteractionMs = now();
        m_capsule.setPetHovered(true);
        // Pointing at the pet ends a walk, so that it does not wander off from under the pointer;
        // leaving does not resume it.
        m_capsule.setPetWalking(false);
    } else {
        m_capsule.setPetHovered(false);
    }
    m_hovered = hovered;
    m_hoverT->animateTo(hovered ? 1 : 0, 160, FaceEasing::easeOut);
    // On leaving, the gaze returns to the centre. m_look is cleared with the tweens so that the
    // stored direction agrees with where they are heading.
    if (!hovered) {
        m_look = QPointF();
        m_lookX->animateTo(0, 180, FaceEasing::easeOut);
        m_lookY->animateTo(0, 180, FaceEasing::easeOut);
    }
    noteOutlineChange();
}

void AlienPetCompact::setLook(const QPointF& look)
{
    m_look = look;
    // Under the pointer the gaze follows more quickly than when it drifts back.
    const int ms = m_hovered ? 100 : 180;
    m_lookX->animateTo(look.x(), ms, FaceEasing::easeOut);
    m_lookY->animateTo(look.y(), ms, FaceEasing::easeOut);
}

void AlienPetCompact::openFromBubble()
{
    m_lastInteractionMs = now();
    if (m_onOpen)
        m_onOpen();
}

// ---- Reactions to the controller

void AlienPetCompact::tapped(int)
{
    // A tap while hidden neither speaks nor uses up one of the persona's responses.
    if (!m_appeared)
        return;
    m_lastInteractionMs = now();
    react();
    const QString reply = m_settings.petPersona().response(m_appName, m_responseIndex);
    ++m_responseIndex;
    showSpeech(reply, true);
}

void AlienPetCompact::react()
{
    m_tapped = true;
    m_tapT->springTo(1, 0.18, 0.45);
    // The release is not cancelled: a bounce always comes back down.
    QPointer<AlienPetCompact> self(this);
    // The callback holds a QPointer because the clock is shared and may outlive the widget.
    m_tapRelease = m_clock->schedule(tapReleaseMs, [self] {
        if (!self)
            return;
        self->m_tapped = false;
        self->m_tapT->springTo(0, 0.24, 0.72);
    });
}

void AlienPetCompact::deskPoseChanged()
{
    // Any change of pose ends the running sequence first, so that a step still waiting cannot turn
    // or push the figure after the pose has ended.
    if (m_deskMotionTask)
        m_deskMotionTask->cancel();
    m_deskMotionTask.reset();
    if (!m_appeared)
        return;
    // Leaving the pose eases the impact and the desk back over the same 280 ms. paintPet() goes on
    // drawing the desk until its tween reaches 0, though the figure itself is already placed as
    // without a desk.
    if (!m_capsule.petDeskPose()) {
        m_deskTurned = m_deskImpact = false;
        m_artwork->setSideProfile(false);
        m_impactT->animateTo(0, 280, FaceEasing::easeOut);
        m_deskShowT->animateTo(0, 280, FaceEasing::easeOut);
        noteOutlineChange();
        return;
    }
    m_deskShowT->animateTo(1, 280, FaceEasing::easeOut);
    playDeskCollision();
}

void AlienPetCompact::playDeskCollision()
{
    // Starts from the front view without impact, so that a sequence begun in the middle of an
    // earlier one looks the same as a first one.
    m_deskTurned = m_deskImpact = false;
    m_impactT->set(0);
    m_artwork->setSideProfile(false);

    // The steps of the sequence: what each does and how long it then waits.
    struct Step {
        std::function<void(AlienPetCompact&)> action;
        qint64 waitMs;
    };
    const auto turn = [](AlienPetCompact& pet) {
        pet.m_deskTurned = true;
        pet.m_artwork->setSideProfile(pet.m_capsule.petDeskPose());
    };
    const auto bump = [](AlienPetCompact& pet) {
        pet.m_deskImpact = true;
        pet.m_impactT->animateTo(1, 160, FaceEasing::easeIn);
    };
    const auto release = [](AlienPetCompact& pet) {
        pet.m_deskImpact = false;
        pet.m_impactT->springTo(0, 0.28, 0.42);
    };
    // Counted from the start, the turn comes at 0 ms, the bumps at 470 and 1240, the releases at
    // 860 and 1630, and the end at 2010. Each wait is longer than the 160 ms push, so a bump
    // reaches its full depth before its release.
    auto steps = std::make_shared<std::vector<Step>>(std::vector<Step>{
        {turn, 470}, {bump, 390}, {release, 380}, {bump, 390}, {release, 380}});

    // This handle is not itself scheduled: it is a cancel flag for the whole sequence, tested
    // before each step. Cancelling it stops the sequence whichever wait is running.
    auto handle = std::make_shared<UiClock::Pending>();
    m_deskMotionTask = handle;
    QPointer<AlienPetCompact> self(this);
    // Runs step `index` and schedules the next; a cancelled sequence changes nothing more.
    auto run = std::make_shared<std::function<void(size_t)>>();
    *run = [self, steps, handle, run](size_t index) {
        if (!self || handle->isCancelled())
            return;
        // The index one past the last step is reached after the last wait, so the handle stays set
        // until the final release has had its 380 ms. The comparison keeps a finished sequence
        // from dropping a handle that belongs to a later one.
        if (index == steps->size()) {
            if (self->m_deskMotionTask == handle)
                self->m_deskMotionTask.reset();
            *run = nullptr; // breaks the cycle of the closure holding itself
            return;
        }
        (*steps)[index].action(*self);
        self->noteOutlineChange();
        std::weak_ptr<std::function<void(size_t)>> next = run;
        self->m_clock->schedule((*steps)[index].waitMs, [next, index] {
            if (auto step = next.lock(); step && *step)
                (*step)(index + 1);
        });
    };
    (*run)(0);
    // The closure is kept alive by the handle's lifetime in the view, not by the clock.
    m_deskSequence = run;
}

void AlienPetCompact::walkingChanged()
{
    if (!m_appeared)
        return;
    if (m_capsule.petWalking()) {
        m_walkSwing = true;
        // The sway starts at 0, which paintPet() draws as a lean of -3.2 degrees; 0.5 is upright
        // and 1 is 3.2 degrees the other way. The lean is applied only while the controller
        // reports walking.
        m_swingT->set(0);
        m_swingT->oscillate(1, 260, FaceEasing::easeInOut);
    } else {
        m_walkSwing = false;
        m_swingT->animateTo(0, 160, FaceEasing::easeOut);
    }
}

void AlienPetCompact::busyChanged()
{
    // Back to 0 in both cases: the ring shown on hover uses the same angle and should not keep one
    // left over from the last spin.
    m_ringT->set(0);
    if (m_busy) {
        m_lastInteractionMs = now();
        startRingSpin();
    } else {
        m_spinnerT->set(0);
    }
}

void AlienPetCompact::startBreathing()
{
    // The pace is chosen from m_busy at the moment of the call.
    m_breathT->set(0);
    m_breathT->oscillate(1, m_busy ? 750 : 1800, FaceEasing::easeInOut);
}

void AlienPetCompact::startRingSpin()
{
    m_ringT->set(0);
    // The value is used directly as an angle in degrees, so one loop is a full turn in 1150 ms and
    // the jump from 360 to 0 does not show. The spinner takes a fraction of a turn instead, from 0
    // to 1.
    m_ringT->loop(360, 1150);
    m_spinnerT->set(0);
    m_spinnerT->loop(1, 1000);
}

// ---- Blinking

void AlienPetCompact::setBlink(bool blink, int ms)
{
    m_blink = blink;
    m_blinkT->animateTo(blink ? 1 : 0, ms, FaceEasing::easeInOut);
}

void AlienPetCompact::scheduleBlink()
{
    if (m_blinkTask)
        m_blinkTask->cancel();
    // A new random wait between 3.0 and 5.2 seconds is drawn for every blink, so the blinks do not
    // fall into a rhythm.
    const qint64 wait = qRound64(m_random(3.0, 5.2) * 1000);
    QPointer<AlienPetCompact> self(this);
    m_blinkTask = m_clock->schedule(wait, [self] {
        if (self)
            self->blinkNow();
    });
}

void AlienPetCompact::blinkNow()
{
    // A busy pet skips the blink but keeps the chain going; without the new wait it would not
    // blink again after the work is done.
    if (m_busy) {
        scheduleBlink();
        return;
    }
    setBlink(true, 90);
    QPointer<AlienPetCompact> self(this);
    // The lids close in 90 ms, stay shut until 135 ms and then open in 100 ms. The same member
    // holds this step and the long wait, so one cancel stops the blinking at either point.
    m_blinkTask = m_clock->schedule(135, [self] {
        if (!self)
            return;
        self->setBlink(false, 100);
        self->scheduleBlink();
    });
}

// ---- The bubble

qint64 AlienPetCompact::holdTimeMs(const QString& text, std::optional<double> seconds)
{
    // A given time is taken as it is, without the limits below.
    if (seconds)
        return qRound64(*seconds * 1000);
    // Counts graphemes, so an emoji built from several code points weighs as one character. 30
    // characters give 5.4 s; up to 23 stay at the minimum of 4.2 s, and from 45 on the maximum of
    // 8 s applies.
    const double perCharacter = 0.18 * Graphemes::count(text);
    return qRound64(std::clamp(perCharacter, 4.2, 8.0) * 1000);
}

void AlienPetCompact::showSpeech(const QString& text, bool speakAloud, std::optional<double> seconds)
{
    // The previous line's reset must go first, or it would cut this line short at its own time.
    if (m_bubbleResetTask)
        m_bubbleResetTask->cancel();
    m_speaking = true;
    m_bubbleText = text;
    m_speakT->animateTo(1, 180, FaceEasing::easeInOut);
    if (speakAloud && m_settings.petVoiceEnabled())
        m_voice.speak(text);
    QPointer<AlienPetCompact> self(this);
    m_bubbleResetTask = m_clock->schedule(holdTimeMs(text, seconds), [self] {
        if (!self)
            return;
        self->m_bubbleResetTask.reset();
        self->m_speaking = false;
        // The resting text is built when the time is up, not when the line starts, so it carries
        // the application name that holds by then.
        self->m_bubbleText = self->restingText();
        self->m_speakT->animateTo(0, 180, FaceEasing::easeInOut);
    });
    update();
}

void AlienPetCompact::greet()
{
    m_lastInteractionMs = now();
    // The greeting shows for a fixed time and is not spoken aloud, even with the voice on.
    showSpeech(greetingText(), false, greetingMs / 1000.0);
}

void AlienPetCompact::restartChatter()
{
    if (!m_appeared)
        return;
    const QString key = chatterTaskID();
    // The same settings with a live poll need no restart. The time of the last interaction is not
    // touched here, so a shorter delay can take effect at the very next poll.
    if (key == m_chatterKey && m_chatterTask && !m_chatterTask->isCancelled())
        return;
    m_chatterKey = key;
    if (m_chatterTask)
        m_chatterTask->cancel();
    QPointer<AlienPetCompact> self(this);
    m_chatterTask = m_clock->schedule(chatterPollMs, [self] {
        if (self)
            self->chatterTick();
    });
}

void AlienPetCompact::chatterTick()
{
    // The delay may be a fraction of a minute: 1.5 gives 90000 ms. Idle time is looked at only
    // once per poll, so a line can come up to one poll later than the delay.
    const qint64 idleMs = qRound64(m_settings.petChatterDelayMinutes() * 60'000);
    if (m_settings.petChatter() && !m_busy && !m_capsule.petWalking() && now() - m_lastInteractionMs >= idleMs) {
        const QString line = m_settings.petPersona().chatter(m_appName, m_chatterIndex);
        ++m_chatterIndex;
        // The pet's own line counts as an interaction, which keeps a full delay between two lines.
        m_lastInteractionMs = now();
        showSpeech(line, true);
    }
    // Scheduled again whether or not a line was said, since chatter may be turned on, or the pet
    // come to rest, before the next poll.
    QPointer<AlienPetCompact> self(this);
    m_chatterTask = m_clock->schedule(chatterPollMs, [self] {
        if (self)
            self->chatterTick();
    });
}

// ---- Drawing

void AlienPetCompact::noteOutlineChange()
{
    // A running timer is left alone. Restarting it at each change would put the signal off for as
    // long as changes keep coming; this way it comes 100 ms after the first.
    if (!m_outlineTimer.isActive())
        m_outlineTimer.start();
}

QRegion AlienPetCompact::petBands()
{
    // The lower band is 4 units narrower on purpose: QRegion joins stacked rectangles of equal
    // left and right edges into one, which would undo the split. The odd row of an uneven height
    // goes to the lower band.
    const int half = petArea.height() / 2;
    return QRegion(petArea.x(), petArea.y(), petArea.width(), half)
        + QRegion(petArea.x(), petArea.y() + half, petArea.width() - 4, petArea.height() - half);
}

void AlienPetCompact::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The pet's bands one at a time, so that every fill and copy of a frame stays under the raster
    // engine's threading limit; then whatever else needs painting.
    const QRegion dirty = event->region();
    // What remains after the bands is mostly the part of the bubble beside the pet. Each pass
    // draws the whole face and leaves it to the clip to keep what belongs to it.
    QRegion rest = dirty;
    for (const QRect& band : petBands()) {
        const QRegion part = dirty & band;
        if (part.isEmpty())
            continue;
        rest -= band;
        p.setClipRegion(part);
        paintFace(p, false);
    }
    if (!rest.isEmpty()) {
        p.setClipRegion(rest);
        paintFace(p, false);
    }
    p.setClipping(false);
    // Only a window without a compositor is shaped to the face. Anything that moves may move the
    // outline; it follows a few times a second, with the frame that moved it rather than with a
    // wake-up of its own.
    if (window()->testAttribute(Qt::WA_TranslucentBackground) || m_outlineTimer.isActive())
        return;
    // With a tween running, the signal is sent at most once per timer interval, 100 ms. It is
    // queued so that it arrives after this paint event has returned, because a receiver may call
    // outline(), which paints the face again.
    if (m_breathT->isRunning() || m_swingT->isRunning() || m_impactT->isRunning() || m_tapT->isRunning()
        || m_deskShowT->isRunning() || m_hoverT->isRunning()) {
        const qint64 at = QDateTime::currentMSecsSinceEpoch();
        if (at - m_lastOutlineMs >= m_outlineTimer.interval()) {
            m_lastOutlineMs = at;
            QMetaObject::invokeMethod(this, &AlienPetCompact::outlineChanged, Qt::QueuedConnection);
        }
    }
}

// The order matters: the pet lies over the bubble where the two overlap. With `forShape` the
// shadows, the eyelids and other details that do not change the silhouette are left out.
void AlienPetCompact::paintFace(QPainter& p, bool forShape) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    paintBubble(p, forShape);
    paintPet(p, forShape);
}

const QImage& AlienPetCompact::bubbleShadow() const
{
    const double scale = devicePixelRatioF();
    // The bubble's rectangle is fixed, so only a change of pixel ratio, as on moving to another
    // screen, calls for a new shadow.
    if (m_bubbleShadow.isNull() || m_bubbleShadow.devicePixelRatio() != scale) {
        const double margin = bubbleShadowMargin;
        QImage shape = layer(bubbleRect.size() + QSizeF(2 * margin, 2 * margin), scale);
        QPainter s(&shape);
        s.setRenderHint(QPainter::Antialiasing);
        // Moves the bubble's top left corner to (24, 24) in the image, leaving room for the blur
        // on all sides.
        s.translate(margin - bubbleRect.left(), margin - bubbleRect.top());
        s.fillPath(PetSpeechBubbleShape().path(bubbleRect), Qt::black);
        s.end();
        m_bubbleShadow = SoftShadowEffect::shadowOf(shape, 4, QColor::fromRgbF(0, 0, 0, 0.16f));
    }
    return m_bubbleShadow;
}

const AlienPetCompact::FigureLayers& AlienPetCompact::figureLayers(const QSizeF& frame, double hover,
                                                                   const QColor& glow, bool withShadows) const
{
    // The result refers to the one cached set and is changed by the next call, so use it before
    // asking again.
    FigureLayers& l = m_figureLayers;
    const double scale = devicePixelRatioF();
    const bool same = l.frame == frame && l.frontOpacity == m_artwork->frontOpacity()
        && l.sideOpacity == m_artwork->sideOpacity() && l.scale == scale;
    if (!same) {
        // The count survives the reset and only rises. paintPet() compares it to decide whether
        // its stored poses still hold; starting again from 0 could make poses of an earlier
        // picture seem current.
        const quint64 generation = l.generation;
        l = FigureLayers();
        l.generation = generation;
        l.frame = frame;
        l.frontOpacity = m_artwork->frontOpacity();
        l.sideOpacity = m_artwork->sideOpacity();
        l.scale = scale;
        ++l.generation;
        l.figure = layer(frame + QSizeF(2 * figureMargin, 2 * figureMargin), scale);
        QPainter f(&l.figure);
        f.setRenderHint(QPainter::Antialiasing);
        f.setRenderHint(QPainter::SmoothPixmapTransform);
        m_artwork->paint(f, QRectF(QPointF(figureMargin, figureMargin), frame));
    }
    // The shape needs the bare figure alone. Shadows left empty here are filled in by the next
    // call that wants them.
    if (!withShadows)
        return l;
    // The drop shadow grows softer and darker with hover, its radius going from 2 to 3 and its
    // opacity from 0.2 to 0.3. The glow's radius depends on hover too, so it is dropped here and
    // made again below.
    if (!same || l.hover != hover || l.shadow.isNull()) {
        l.hover = hover;
        l.shadow = SoftShadowEffect::shadowOf(l.figure, mix(4, 6, hover) / 2,
                                              QColor::fromRgbF(0, 0, 0, float(mix(0.2, 0.3, hover))));
        l.glowShadow = QImage();
        l.glow = QColor();
        ++l.generation;
    }
    // The white rim depends on the figure alone. It is emptied only by a rebuild, which empties
    // the shadow as well, so the count has already risen when it is made.
    if (l.rim.isNull())
        l.rim = SoftShadowEffect::shadowOf(l.figure, 1.5, QColor::fromRgbF(1, 1, 1, 0.72f));
    // An invalid colour means no glow. Both gaining and losing the glow raise the count, since the
    // stored poses have it painted in.
    if (glow.isValid() && (l.glow != glow || l.glowShadow.isNull())) {
        l.glow = glow;
        l.glowShadow = SoftShadowEffect::shadowOf(l.figure, mix(5, 8, hover) / 2, glow);
        ++l.generation;
    } else if (!glow.isValid() && !l.glowShadow.isNull()) {
        l.glow = QColor();
        l.glowShadow = QImage();
        ++l.generation;
    }
    return l;
}

void AlienPetCompact::paintBubble(QPainter& p, bool forShape) const
{
    const auto appearance = VeltoTheme::appearanceOf(this);
    const PetSpeechBubbleShape shape;
    static const QPainterPath outline = shape.path(bubbleRect);
    const bool translucent = window()->testAttribute(Qt::WA_TranslucentBackground);
    // The plain body is enough for the shape: the border runs inside its edge, and a shadow would
    // widen the silhouette.
    if (forShape) {
        p.fillPath(outline, Qt::black);
        return;
    }

    const QColor status = statusColor();
    const double speak = m_speakT->value();
    const QColor dotColor = m_speaking ? SystemColors::green().resolve(appearance) : status;
    // At rest `speak` is 0 and the scale is exactly 0.9 whatever the breath, so breathing leaves
    // the cached bubble valid. While a line shows, the scale swings between 0.9 and 1.25, a radius
    // of 2.7 to 3.75.
    const double dotScale = mix(0.9, mix(0.9, 1.25, m_breathT->value()), speak);
    QFont font = this->font();
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    const QColor material = withOpacity(VeltoTheme::cardSurface().resolve(appearance), translucent ? 0.9 : 1.0);
    const QColor textColor = VeltoTheme::textPrimary().resolve(appearance);
    const double scale = devicePixelRatioF();

    // The bubble is drawn once for what it shows and then only copied: the figure's frames repaint
    // the part of it that lies under the pet.
    BubbleLook look{m_bubbleText, status.rgba(), speak, dotColor.rgba(), dotScale, material.rgba(), textColor.rgba(),
                    font.toString(), translucent, scale};
    const QPointF origin = bubbleRect.topLeft() - QPointF(bubbleShadowMargin, bubbleShadowMargin);
    // BubbleLook must hold each value the drawing below depends on; one left out would leave an
    // outdated bubble on screen when it changes.
    if (!(look == m_bubbleLook) || m_bubbleImage.isNull()) {
        m_bubbleLook = look;
        m_bubbleImage = layer(bubbleRect.size() + QSizeF(2 * bubbleShadowMargin, 2 * bubbleShadowMargin), scale);
        QPainter b(&m_bubbleImage);
        b.setRenderHint(QPainter::Antialiasing);
        b.setRenderHint(QPainter::SmoothPixmapTransform);
        b.translate(-origin);
        // The shadow is drawn only where the window can blend it with the desktop. The material is
        // opaque in the other case for the same reason.
        if (translucent)
            b.drawImage(origin + QPointF(0, 3), bubbleShadow());
        b.fillPath(outline, material);
        // The inset of half the pen's width keeps the 1 unit line wholly inside the bubble's edge.
        b.strokePath(shape.inset(0.5).path(bubbleRect), QPen(withOpacity(status, mix(0.22, 0.48, speak)), 1));

        // The row: a dot and up to two lines of text, padded 13 at the sides and 8 at the bottom.
        const QRectF content(bubbleRect.left() + 13, bubbleRect.top(), bubbleRect.width() - 26, bubbleRect.height() - 8);
        // The dot takes 6 units at its base size and the text starts 12 in, which leaves a gap of
        // 6. Both are centred on the padded row, 4 above the middle of the bubble.
        const QPointF dotCenter(content.left() + 3, content.center().y());
        b.setPen(Qt::NoPen);
        b.setBrush(dotColor);
        b.drawEllipse(dotCenter, 3 * dotScale, 3 * dotScale);
        b.setPen(textColor);
        drawTwoLines(b, m_bubbleText, font,
                     QRectF(content.left() + 12, content.top(), content.width() - 12, content.height()));
    }
    copyImage(p, origin, m_bubbleImage);
}

void AlienPetCompact::paintPet(QPainter& p, bool forShape) const
{
    const bool desk = m_capsule.petDeskPose();
    const double hover = m_hoverT->value();
    // Rounding limits breathing to a fixed set of values, so that the same poses come back in each
    // cycle and are found in the cache below.
    const double breath = std::round(m_breathT->value() / breathStep) * breathStep;
    const double lookX = m_lookX->value();
    const double lookY = m_lookY->value();
    const QColor status = statusColor();
    const QPointF c = petCenter;

    // 1. The ring.
    if (!desk) {
        const double side = 76 + 4 * hover;
        QPen pen;
        pen.setCapStyle(Qt::RoundCap);
        if (m_busy) {
            pen.setColor(withOpacity(status, 0.88));
            pen.setWidthF(3);
            // Dash lengths count in pen widths, so at a width of 3 these are 8 drawn and 7 open.
            // The round caps add 1.5 at each end, which makes it look like 11 and 4.
            pen.setDashPattern({8.0 / 3, 7.0 / 3});
        } else {
            pen.setColor(withOpacity(status, 0.55 * hover));
            pen.setWidthF(1.5);
        }
        if (pen.color().alphaF() > 0) {
            p.save();
            p.translate(c);
            p.rotate(m_ringT->value());
            // For the shape the ring is a solid black line: dashes would cut it into turning
            // pieces, and a faint hover colour would fall below the half coverage that outline()
            // asks for.
            p.setPen(forShape ? QPen(Qt::black, pen.widthF()) : pen);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(), side / 2, side / 2);
            p.restore();
        }
    }

    // 2. The figure, drawn flat first and then placed with its effects.
    const QSizeF frame(72 + 4 * hover, 82 + 4 * hover);
    const double margin = figureMargin;
    // Busy gives the full 0.48 with or without the pointer; otherwise the glow follows hover, 0.24
    // halfway. At 0 an invalid colour is passed, which tells figureLayers() to drop the glow.
    const double glowAlpha = (m_busy || hover > 0) ? 0.48 * std::max(m_busy ? 1.0 : 0.0, hover) : 0;
    const FigureLayers& layers = figureLayers(frame, hover, glowAlpha > 0 ? withOpacity(status, glowAlpha) : QColor(),
                                              !forShape);
    const double impact = std::round(m_impactT->value() / impactStep) * impactStep;
    double s = 0;
    QPointF offset;
    double tiltX = 0;
    double tiltY = 0;
    double turn = 0;
    if (desk) {
        s = 0.91;
        // At the desk the bump moves the figure from 4 left and 10 down to 7 right and 18 up.
        // Gaze, breath and tap have no effect on this pose.
        offset = QPointF(mix(-4, 7, impact), mix(10, -18, impact));
        tiltX = 5;
        turn = -5;
    } else {
        // Breathing scales between 0.985 and 1.018, and a tap pulls from there towards 1.1: at
        // breath 1 and half a tap the scale is 1.059.
        s = mix(mix(0.985, 1.018, breath), 1.1, m_tapT->value());
        offset = QPointF(2.2 * lookX, mix(1.2, -1.5, breath) - 1.3 * lookY);
        tiltX = -5 * lookY;
        tiltY = 6 * lookX;
        if (m_capsule.petWalking())
            turn = mix(-3.2, 3.2, std::round(m_swingT->value() / swayStep) * swayStep);
    }
    // Transforms about the figure's centre, then the turn about its bottom centre.
    QTransform t;
    // Taken without the offset, so the point the figure leans about stays put while breath and
    // gaze move it.
    const QPointF bottom(c.x(), c.y() + frame.height() / 2);
    t.translate(bottom.x(), bottom.y());
    t.rotate(turn);
    t.translate(-bottom.x(), -bottom.y());
    t.translate(c.x() + offset.x(), c.y() + offset.y());
    // Each operation added here acts before those already in the matrix. A point is therefore
    // scaled first, tilted about the horizontal and then the vertical axis, moved to the pet's
    // place, and last turned about the bottom; another order would change the perspective.
    t = tilt(tiltY, false, frame.height() / 0.54) * t;
    t = tilt(tiltX, true, frame.height()) * t;
    t.scale(s, s);
    // Centred on the origin because the tilts and the scaling act about it; the transform then
    // carries the box to the pet's place.
    const QRectF figureBox(-frame.width() / 2 - margin, -frame.height() / 2 - margin, frame.width() + 2 * margin,
                           frame.height() + 2 * margin);
    const auto drawFigure = [&](QPainter& q) {
        q.save();
        q.setTransform(t, true);
        // The pictures' edges lie in their transparent margins, so they need no antialiasing; with
        // it, the nearly level top and bottom edges of a tilted picture break into a span per
        // pixel, and Qt hands such fills to its worker threads.
        q.setRenderHint(QPainter::Antialiasing, false);
        if (!forShape) {
            q.drawImage(figureBox.topLeft() + QPointF(0, 3), layers.shadow);
            if (!layers.glowShadow.isNull())
                q.drawImage(figureBox.topLeft(), layers.glowShadow);
            q.drawImage(figureBox.topLeft(), layers.rim);
        }
        q.drawImage(figureBox, layers.figure);
        q.restore();
    };
    if (forShape) {
        drawFigure(p);
    } else {
        // Drawing the tilted, scaled layers is the costly part of a frame (and Qt spreads it over
        // its worker threads). A resting pet breathes through the same few dozen poses, so each
        // pose is drawn once and copied after that.
        QByteArray key = QByteArray::number(layers.generation);
        for (const double m : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
            key += ' ' + QByteArray::number(m, 'f', 4);
        // Poses made from earlier layers can no longer be asked for, so they are thrown out at
        // once and do not fill the cache.
        if (m_poseGeneration != layers.generation) {
            m_poses.clear();
            m_poseGeneration = layers.generation;
        }
        QImage* pose = m_poses.object(key);
        if (!pose) {
            auto drawn = std::make_unique<QImage>(layer(QSizeF(petArea.size()), devicePixelRatioF()));
            QPainter q(drawn.get());
            q.setRenderHint(QPainter::Antialiasing);
            q.setRenderHint(QPainter::SmoothPixmapTransform);
            // In bands, like the frames themselves (see petBands()).
            for (int y = 0; y < petArea.height(); y += drawBand) {
                q.setClipRect(0, y, petArea.width(), drawBand);
                drawFigure(q);
            }
            q.end();
            pose = drawn.get();
            m_poses.insert(key, drawn.release(), int(pose->sizeInBytes() / 1024));
        }
        copyImage(p, QPointF(petArea.topLeft()), *pose);
    }

    // The eyelids lie on the figure's frame, outside its effects.
    if (m_blinkT->value() > 0 && !desk && !forShape) {
        p.save();
        p.setOpacity(p.opacity() * m_blinkT->value());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Each lid is 12 by 5 with a gap of 4 between them, centred 6 above the pet's centre. They
        // fade in with the blink value; they do not slide.
        const QPointF lids = c + QPointF(0, -6);
        p.drawRoundedRect(QRectF(lids.x() - 14, lids.y() - 2.5, 12, 5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(lids.x() + 2, lids.y() - 2.5, 12, 5), 2.5, 2.5);
        p.restore();
    }

    // 3. The desk, growing in from its trailing edge.
    const double deskShown = m_deskShowT->value();
    // Tests the tween and not the pose, so that the desk can still shrink and fade after the pose
    // has ended.
    if (deskShown > 0) {
        const QPointF topLeft = c + QPointF(5, -25) - QPointF(PetDeskProp::size.width() / 2, PetDeskProp::size.height() / 2);
        p.save();
        // The middle of the right edge stays fixed while the desk grows from 0.84 to full size.
        // Halfway it stands at 0.92 with half its opacity.
        const QPointF anchor(topLeft.x() + PetDeskProp::size.width(), topLeft.y() + PetDeskProp::size.height() / 2);
        const double grow = mix(0.84, 1, deskShown);
        p.translate(anchor);
        p.scale(grow, grow);
        p.translate(-anchor);
        p.setOpacity(p.opacity() * deskShown);
        PetDeskProp::paint(p, topLeft, impact);
        p.restore();
    }

    // 4. The badge.
    const QPointF badgeCenter = c + QPointF(25, -25);
    const QRectF badgeBox(badgeCenter - QPointF(8.5, 8.5), QSizeF(17, 17));
    const QString kind = badge();
    if (kind == QLatin1String("busy")) {
        p.setPen(Qt::NoPen);
        // In the shape the disc alone counts, as the spinner lies wholly within it.
        p.setBrush(forShape ? QColor(Qt::black) : VeltoTheme::accent().resolve(this));
        p.drawEllipse(badgeBox);
        if (!forShape)
            ActivitySpinner::paint(p, QRectF(badgeCenter - QPointF(5.3, 5.3), QSizeF(10.6, 10.6)), Qt::white,
                                   m_spinnerT->value());
    } else if (!kind.isEmpty()) {
        // Two colours: a white disc under the symbol shows through its cut-out mark.
        const QColor fill = kind == QLatin1String("failed") ? orange : SystemColors::green().resolve(this);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The white disc is 3 units smaller on each side than the symbol, so that it fills the
        // cut-out mark without showing as a pale edge around it.
        p.drawEllipse(badgeBox.adjusted(3, 3, -3, -3));
        VeltoSymbols::paint(p, kind == QLatin1String("failed") ? QStringLiteral("exclamationmark.circle.fill")
                                                               : QStringLiteral("checkmark.circle.fill"),
                            badgeBox, forShape ? QColor(Qt::black) : fill);
    }
}

QRegion AlienPetCompact::outline() const
{
    // Made at a pixel ratio of 1 whatever the screen, because a region is measured in the widget's
    // own units: one pixel here is one unit there.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // In bands, for the same reason as the frames (see petBands()).
        QPainter p(&image);
        for (int y = 0; y < height(); y += drawBand) {
            p.setClipRect(0, y, width(), drawBand);
            paintFace(p, true);
        }
    }
    // Pixels at least half covered belong to the shape; the soft edges around them would show
    // the window's background instead of the desktop.
    QImage mask(image.size(), QImage::Format_MonoLSB);
    // Index 1 is black, the value that QRegion takes from a bitmap as belonging to the region; all
    // pixels start as 0, outside it.
    mask.setColorCount(2);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    mask.fill(0);
    // Written straight into the rows' bits (least significant first): setPixel's checks and
    // detaching, once per pixel, cost more than drawing the face.
    for (int y = 0; y < image.height(); ++y) {
        // Eight pixels share a byte: x = 10 falls in byte 1, bit 2. Writing the bits directly
        // relies on the mask's least-significant-first format, so the two must change together.
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* bits = mask.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) >= 128)
                bits[x >> 3] |= uchar(1u << (x & 7));
    }
    return QRegion(QBitmap::fromImage(mask));
}
#include "moc_AlienPetCompact.cpp"
