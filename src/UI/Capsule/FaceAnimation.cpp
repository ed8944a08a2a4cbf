/*
 * Provides easing functions and a tween that moves one number of a widget along them. Each public
 * motion wraps its curve in a shape function and hands it to start, which records the end points
 * and picks a driver: Qt's animation, or a timer when a frame interval is set. Both drivers only
 * produce a progress from 0 to 1; step turns it into the value and decides whether to repaint.
 * Starting a motion or calling set stops both drivers first, so they never run together.
 */
#include "UI/Capsule/FaceAnimation.h"

#include <QVariantAnimation>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace FaceEasing {

double linear(double t)
{
    return t;
}

double easeIn(double t)
{
    return t * t * t;
}

double easeOut(double t)
{
    const double u = 1 - t;
    return 1 - u * u * u;
}

double easeInOut(double t)
{
    // Two cubic halves that meet at 0.5: 0.25 gives 0.0625 and 0.75 gives 0.9375.
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

double springPosition(double response, double damping, double seconds)
{
    const double omega = 2 * M_PI / std::max(response, 0.001);
    const double zeta = std::clamp(damping, 0.0, 1.0);
    // At critical damping omegaD would be 0 and the formula below would divide by it, so this case
    // has its own solution.
    if (zeta >= 1.0)
        return 1 - (1 + omega * seconds) * std::exp(-omega * seconds);
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    const double decay = std::exp(-zeta * omega * seconds);
    return 1 - decay * (std::cos(omegaD * seconds) + zeta * omega / omegaD * std::sin(omegaD * seconds));
}

double springSettleSeconds(double response, double damping)
{
    const double omega = 2 * M_PI / std::max(response, 0.001);
    const double rate = std::max(std::clamp(damping, 0.05, 1.0) * omega, 0.001);
    // Solves exp(-rate * t) = 1/1000 for t. The lower bound of 0.05 on the damping keeps the time
    // finite for a spring that would hardly decay.
    return std::log(1000.0) / rate;
}

} // namespace FaceEasing

FaceTween::FaceTween(QWidget* face, double initial)
    : QObject(face)
    , m_face(face)
    , m_value(initial)
    , m_from(initial)
    , m_to(initial)
{
}

FaceTween::~FaceTween() = default;

bool FaceTween::isRunning() const
{
    if (m_frameTimer && m_frameTimer->isActive())
        return true;
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void FaceTween::set(double value)
{
    if (m_animation)
        m_animation->stop();
    if (m_frameTimer)
        m_frameTimer->stop();
    // Making all three equal lets target() report the value once nothing runs.
    m_value = m_from = m_to = value;
    repaint();
}

void FaceTween::repaint()
{
    if (!m_face)
        return;
    if (m_repaintArea.isEmpty())
        m_face->update();
    else
        m_face->update(m_repaintArea);
}

void FaceTween::step(double progress)
{
    const double before = m_value;
    m_value = m_from + (m_to - m_from) * m_shape(progress);
    // The value is already updated here, so value() stays current even when no repaint follows.
    // With a step of 0.5, going from 0.6 to 0.7 stays in step 1 and is skipped, while 0.8 rounds
    // to step 2 and repaints.
    if (m_repaintStep > 0 && std::round(before / m_repaintStep) == std::round(m_value / m_repaintStep))
        return;
    if (m_shown && !m_shown())
        return;
    repaint();
}

void FaceTween::start(double target, int totalMs, int loops, std::function<double(double)> shape)
{
    if (m_animation)
        m_animation->stop();
    if (m_frameTimer)
        m_frameTimer->stop();
    // A motion that interrupts another continues from the value reached so far, without a jump.
    m_from = m_value;
    m_to = target;
    m_shape = std::move(shape);
    // A motion without duration lands on its target at once, even a repeating one; this also keeps
    // frameTick from dividing by zero.
    if (totalMs <= 0) {
        set(target);
        return;
    }
    m_totalMs = totalMs;
    m_loops = loops;
    if (m_frameMs > 0) {
        if (!m_frameTimer) {
            m_frameTimer = new QTimer(this);
            // Late ticks do no harm, since progress comes from the elapsed time and not from
            // counting ticks.
            m_frameTimer->setTimerType(Qt::CoarseTimer);
            connect(m_frameTimer, &QTimer::timeout, this, &FaceTween::frameTick);
        }
        m_frameTimer->setInterval(m_frameMs);
        m_elapsed.start();
        m_frameTimer->start();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        connect(m_animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& progress) { step(progress.toDouble()); });
    }
    m_animation->setDuration(totalMs);
    m_animation->setLoopCount(loops);
    m_animation->start();
}

void FaceTween::frameTick()
{
    // A window that is not on screen needs no frames; the timer keeps a slow watch for its return.
    const QWidget* top = m_face ? m_face->window() : nullptr;
    const QWindow* window = top ? top->windowHandle() : nullptr;
    const bool hidden = window && !window->isExposed();
    // Setting the interval restarts the timer: done only when it changes.
    const int interval = hidden ? std::max(m_frameMs, 1000) : m_frameMs;
    if (m_frameTimer->interval() != interval)
        m_frameTimer->setInterval(interval);
    // The clock runs on while hidden, but the end is not checked, so a finite motion finishes on
    // the first tick after the window is exposed again.
    if (hidden)
        return;
    const qint64 elapsed = m_elapsed.elapsed();
    if (m_loops >= 0 && elapsed >= qint64(m_totalMs) * m_loops) {
        m_frameTimer->stop();
        // The end is stepped explicitly because the remainder below would be 0 there and throw the
        // value back to its start.
        step(1.0);
        return;
    }
    // With a total of 4000 ms, 9000 ms elapsed leaves 1000, a progress of 0.25 in the third round.
    step(double(elapsed % m_totalMs) / m_totalMs);
}

void FaceTween::animateTo(double target, int ms, FaceEasing::Curve curve)
{
    start(target, ms, 1, [curve](double t) { return t >= 1 ? 1.0 : curve(t); });
}

void FaceTween::springTo(double target, double response, double damping)
{
    const double seconds = FaceEasing::springSettleSeconds(response, damping);
    start(target, int(std::lround(seconds * 1000)), 1, [=](double t) {
        // The spring is only nearly at rest when the time is up, so the last step is pinned to the
        // exact target.
        return t >= 1 ? 1.0 : FaceEasing::springPosition(response, damping, t * seconds);
    });
}

void FaceTween::oscillate(double target, int ms, FaceEasing::Curve curve)
{
    // One round covers both ways, hence twice the time. Progress 0.25 and 0.75 both give
    // curve(0.5), so the way back retraces the way out.
    start(target, 2 * ms, -1, [curve](double t) { return curve(t < 0.5 ? 2 * t : 2 - 2 * t); });
}

void FaceTween::loop(double target, int ms)
{
    // Each round jumps back to the value held at the call: started at 90 towards 360, it repeats
    // 90 to 360, so call set first for a full turn.
    start(target, ms, -1, [](double t) { return t; });
}
#include "moc_FaceAnimation.cpp"
