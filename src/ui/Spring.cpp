/*
 * Moves a value to its target along an exact spring curve. animate() records the target, speed and
 * start time and asks for ticks; step() then advances the distance left by the time since the last
 * frame, until it is small and slow enough to finish. Where movement is not possible, or stops
 * being so, the value jumps to the target instead. Changes of value and of running state go
 * through setShownValue() and setRunning(), which signal real changes only.
 */
#include "ui/Spring.h"

#include "ui/AnimationClock.h"
#include "ui/MotionSettings.h"

#include <QWidget>

#include <cmath>

namespace vundel {

void Spring::advance(double& x, double& v, double t) const {
    if (t <= 0)
        return;
    const double w = 2.0 * M_PI / std::max(m_response, 1e-3);
    const double z = std::max(m_damping, 0.0);
    // Each branch solves the same motion for its range of damping. The general forms divide by a
    // root that is zero at exactly 1, hence the separate critical case.
    if (z < 1.0) {
        const double wd = w * std::sqrt(1.0 - z * z);
        const double decay = std::exp(-z * w * t);
        const double c = std::cos(wd * t), s = std::sin(wd * t);
        // Chosen so that the curve starts at the given offset with the given velocity.
        const double b = (v + z * w * x) / wd;
        const double nx = decay * (x * c + b * s);
        const double nv = decay * ((b * wd - z * w * x) * c - (x * wd + z * w * b) * s);
        // Both results are worked out before either is stored, since each formula needs the old
        // offset and velocity.
        x = nx;
        v = nv;
    } else if (z == 1.0) {
        const double decay = std::exp(-w * t);
        const double b = v + w * x;
        const double nx = decay * (x + b * t);
        v = decay * (b - w * (x + b * t));
        x = nx;
    } else {
        const double root = w * std::sqrt(z * z - 1.0);
        const double r1 = -z * w + root, r2 = -z * w - root;
        // The two decaying parts must add up to x, and their slopes to v, at time zero.
        const double c2 = (v - r1 * x) / (r2 - r1), c1 = x - c2;
        const double e1 = std::exp(r1 * t), e2 = std::exp(r2 * t);
        x = c1 * e1 + c2 * e2;
        v = c1 * r1 * e1 + c2 * r2 * e2;
    }
}

SpringAnimation::SpringAnimation(QWidget* watched, Spring spring, QObject* parent)
    : QObject(parent ? parent : watched), m_spring(spring),
      m_ticker(new AnimationTicker(watched, kFramesPerSecond, this)) {
    connect(m_ticker, &AnimationTicker::tick, this, &SpringAnimation::step);
    // Nobody sees the rest of the way: be there already when it shows again.
    connect(m_ticker, &AnimationTicker::seenChanged, this, [this](bool seen) {
        if (!seen && ownersIntact())
            finish();
    });
    connect(MotionSettings::instance(), &MotionSettings::reduceMotionChanged, this,
            [this](bool reduce) {
                if (reduce)
                    finish();
            });
}

bool SpringAnimation::canMove() const {
    return m_ticker->isSeen() && !MotionSettings::instance()->reduceMotion();
}

void SpringAnimation::setValue(double value) {
    // Running ends before the value changes, so a valueChanged handler already sees the animation
    // at rest with its new target. settled() is left to the callers.
    m_target = value;
    m_velocity = 0;
    setRunning(false);
    setShownValue(value);
}

void SpringAnimation::animateTo(double target) {
    animate(m_value, m_velocity, target);
}

void SpringAnimation::animate(double value, double velocity, double target) {
    // A start this close and this slow counts as arrived. settled() then follows only if a run was
    // cut short, so setting a resting value again stays quiet on that signal.
    if (!canMove() ||
        (std::abs(target - value) <= m_precision && std::abs(velocity) <= m_precision)) {
        const bool wasRunning = m_running;
        setValue(target);
        if (wasRunning)
            emit settled();
        return;
    }
    m_target = target;
    m_velocity = velocity;
    // The first step measures from here, not from the last frame of an earlier run.
    m_lastMs = AnimationClock::shared()->now();
    noteOwners();
    setRunning(true);
    setShownValue(value);
}

// Taken at each start, not at construction, because an owner still inside its constructor reports
// only the type built so far.
void SpringAnimation::noteOwners() {
    m_owners.clear();
    for (QObject* o = parent(); o; o = o->parent())
        m_owners.append({o, o->metaObject()});
}

bool SpringAnimation::ownersIntact() const {
    // A window destroyed while shown hides its children after its own destructor ran (its
    // type has fallen back to a base class): finishing then would call into what is gone.
    for (const auto& [owner, type] : m_owners)
        if (owner && owner->metaObject() != type)
            return false;
    return true;
}

void SpringAnimation::finish() {
    if (!m_running)
        return;
    setValue(m_target);
    emit settled();
}

void SpringAnimation::step(qint64 nowMs) {
    if (!m_running)
        return;
    double offset = m_value - m_target;
    // The target stands still during a step, so the velocity of the offset is also that of the
    // value and can be kept for a later animateTo().
    m_spring.advance(offset, m_velocity, double(nowMs - m_lastMs) / 1000.0);
    m_lastMs = nowMs;
    // Settled: close enough and slow enough that the rest would not show.
    if (std::abs(offset) <= m_precision && std::abs(m_velocity) <= 10 * m_precision) {
        finish();
        return;
    }
    setShownValue(m_target + offset);
}

void SpringAnimation::setRunning(bool running) {
    m_ticker->setWanted(running);
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged(running);
}

void SpringAnimation::setShownValue(double value) {
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged(value);
}

} // namespace vundel
