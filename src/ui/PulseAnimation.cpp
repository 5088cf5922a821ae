#include "ui/PulseAnimation.h"

#include "ui/MotionSettings.h"

#include <QEasingCurve>
#include <QVariantAnimation>

#include <cmath>

namespace vundel {

namespace {
// Eases in and out on the way down and again on the way up, so one loop of
// the animation is one whole breath.
qreal breath(qreal progress) {
    return (1.0 - std::cos(2.0 * M_PI * progress)) / 2.0;
}
} // namespace

PulseAnimation::PulseAnimation(qreal lowOpacity, int halfPeriodMs, QObject* parent)
    : QObject(parent), m_animation(new QVariantAnimation(this)) {
    QEasingCurve curve;
    curve.setCustomType(breath);
    m_animation->setEasingCurve(curve);
    m_animation->setStartValue(1.0);
    m_animation->setEndValue(lowOpacity);
    m_animation->setDuration(2 * halfPeriodMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOpacity(value.toReal()); });
    connect(MotionSettings::instance(), &MotionSettings::reduceMotionChanged, this,
            &PulseAnimation::update);
}

void PulseAnimation::setWanted(bool wanted) {
    if (m_wanted == wanted)
        return;
    m_wanted = wanted;
    update();
}

void PulseAnimation::setShown(bool shown) {
    if (m_shown == shown)
        return;
    m_shown = shown;
    update();
}

void PulseAnimation::update() {
    const bool run = m_wanted && m_shown && !MotionSettings::instance()->reduceMotion();
    if (run == m_running)
        return;
    m_running = run;
    if (run) {
        m_animation->start();
    } else {
        m_animation->stop();
        setOpacity(1.0);
    }
    emit runningChanged(m_running);
}

void PulseAnimation::setOpacity(qreal opacity) {
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    emit opacityChanged(m_opacity);
}

} // namespace vundel
