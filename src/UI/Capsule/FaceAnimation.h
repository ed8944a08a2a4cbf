#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QTimer>

#include <functional>

class QVariantAnimation;
class QWidget;

// The easing of the capsule faces: the standard curves, and a damped spring given as a response
// (the period of the undamped oscillation, in seconds) and a damping fraction (1 is critical).
namespace FaceEasing {

using Curve = std::function<double(double)>;

double linear(double t);
double easeIn(double t);
double easeOut(double t);
double easeInOut(double t);

// The position of a spring released from 0 towards 1, `seconds` after the release.
double springPosition(double response, double damping, double seconds);
// How long the spring takes until it stays within 0.1 % of its target.
double springSettleSeconds(double response, double damping);

} // namespace FaceEasing

// One number of a face that eases towards the value the face's state gives it, and repaints the
// face on every step. The state itself changes at once; only what is drawn follows the curve.
//
// By default a step comes with every frame of Qt's animation timer (60 a second). A slow motion
// that runs for as long as the face is shown (the breathing) takes a longer frame interval, so a
// resting face wakes the process a few times a second instead of sixty; such a tween also stops
// stepping while its face's window is not exposed (minimised, on another desktop) and picks up
// where the curve would be when it shows again.
class FaceTween : public QObject {
    Q_OBJECT

public:
    FaceTween(QWidget* face, double initial);
    ~FaceTween() override;

    double value() const { return m_value; }
    // The value the running animation ends at (the value itself when none runs).
    double target() const { return m_to; }

    // Jumps to `value`, stopping any animation.
    void set(double value);
    // Eases from the current value to `target` over `ms`.
    void animateTo(double target, int ms, FaceEasing::Curve curve);
    // A spring from the current value to `target`.
    void springTo(double target, double response, double damping);
    // Eases to `target` over `ms` and back again, forever (breathing, swaying).
    void oscillate(double target, int ms, FaceEasing::Curve curve);
    // Runs from the current value to `target` over `ms`, then starts again from the same value,
    // forever (a spinning ring).
    void loop(double target, int ms);
    bool isRunning() const;

    // Steps every `ms` (0: with Qt's animation timer). Takes effect with the next animation.
    void setFrameInterval(int ms) { m_frameMs = ms; }
    int frameInterval() const { return m_frameMs; }
    // Repaints only when the value crosses into another step of this size (0: on every change);
    // for a face that draws the value in such steps.
    void setRepaintStep(double step) { m_repaintStep = step; }
    // The part of the face that changes with this value; empty (the default) repaints it all.
    void setRepaintArea(const QRegion& area) { m_repaintArea = area; }
    // Repaints only while `shown` says the face draws this value (a pose may leave it out); the
    // curve runs on meanwhile, and the next repaint for any reason shows where it is.
    void setShownWhen(std::function<bool()> shown) { m_shown = std::move(shown); }

private:
    void start(double target, int totalMs, int loops, std::function<double(double)> shape);
    void step(double progress);
    void frameTick();
    void repaint();

    QPointer<QWidget> m_face;
    QVariantAnimation* m_animation = nullptr;
    // The slow path: a timer of its own and the time since the animation started.
    QTimer* m_frameTimer = nullptr;
    QElapsedTimer m_elapsed;
    int m_frameMs = 0;
    int m_totalMs = 0;
    int m_loops = 1;
    QRegion m_repaintArea;
    double m_repaintStep = 0;
    double m_value;
    double m_from;
    double m_to;
    std::function<double(double)> m_shape;
    std::function<bool()> m_shown;
};
