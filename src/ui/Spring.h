#pragma once

// Damped springs on the shared animation clock.
//
//     m_height = new SpringAnimation(this, Spring::standard(), this);
//     connect(m_height, &SpringAnimation::valueChanged, this, [this](double h) { ... });
//     m_height->animateTo(760);
//
// A spring moves only while its widget can be seen and Reduce Motion is off; otherwise, and
// when the widget is hidden mid-way, it is at its target at once. It stops by itself when it
// has settled, so nothing ticks for a value at rest.

#include <QList>
#include <QObject>
#include <QPointer>

#include <utility>

class QWidget;

namespace vundel {

class AnimationTicker;

/// A unit mass on a damped spring, solved in closed form: the path is the same whatever the
/// frame rate or a late frame.
class Spring {
public:
    /// `responseSeconds` is the period of the undamped spring; `dampingFraction` 1 is
    /// critical (no overshoot), below 1 it overshoots a little.
    constexpr Spring(double responseSeconds, double dampingFraction)
        : m_response(responseSeconds), m_damping(dampingFraction) {}

    /// Response 0.5 s, damping 0.85: what most things on screen move with.
    static constexpr Spring standard() { return {0.5, 0.85}; }

    double response() const { return m_response; }
    double damping() const { return m_damping; }

    /// Moves `offset` (the distance from the target) and `velocity` on by `seconds`.
    void advance(double& offset, double& velocity, double seconds) const;

private:
    double m_response;
    double m_damping;
};

/// One value moving on a spring toward its target.
class SpringAnimation : public QObject {
    Q_OBJECT
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    static constexpr int kFramesPerSecond = 60;

    /// `watched` is the widget whose visibility counts (null: none does); the animation
    /// belongs to `parent`, by default that widget.
    SpringAnimation(QWidget* watched, Spring spring, QObject* parent = nullptr);

    double value() const { return m_value; }
    double target() const { return m_target; }
    double velocity() const { return m_velocity; }
    bool isRunning() const { return m_running; }

    /// How close to the target (and how slow) counts as settled, in the value's units.
    void setPrecision(double precision) { m_precision = precision; }
    double precision() const { return m_precision; }

    /// At `value` at rest, at once.
    void setValue(double value);
    /// Springs from where it is, keeping its speed, toward `target`.
    void animateTo(double target);
    /// Springs from `value` at `velocity` toward `target`.
    void animate(double value, double velocity, double target);
    /// Goes to the target at once.
    void finish();

    /// One frame at the clock's time `nowMs` (the clock calls it; tests may too).
    void step(qint64 nowMs);

signals:
    void valueChanged(double value);
    void runningChanged(bool running);
    /// The value reached its target and rests there.
    void settled();

private:
    bool canMove() const;
    /// What owns the animation, each with its type, as it was when the animation started.
    void noteOwners();
    bool ownersIntact() const;
    void setRunning(bool running);
    void setShownValue(double value);

    Spring m_spring;
    AnimationTicker* m_ticker;
    double m_value = 0;
    double m_velocity = 0;
    double m_target = 0;
    double m_precision = 0.5;
    qint64 m_lastMs = 0;
    bool m_running = false;
    QList<std::pair<QPointer<QObject>, const QMetaObject*>> m_owners;
};

} // namespace vundel
