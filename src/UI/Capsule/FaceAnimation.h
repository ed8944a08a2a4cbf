#pragma once

#include <QObject>
#include <QPointer>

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

private:
    void start(double target, int totalMs, int loops, std::function<double(double)> shape);

    QPointer<QWidget> m_face;
    QVariantAnimation* m_animation = nullptr;
    double m_value;
    double m_from;
    double m_to;
    std::function<double(double)> m_shape;
};
