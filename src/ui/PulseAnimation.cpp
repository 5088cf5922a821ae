/*
 * Turns clock ticks into an opacity that follows a cosine from 1 to a low value and back. The
 * wish, the shown state and Reduce Motion meet in `update`, which only tells the ticker whether
 * ticks are wanted. The ticker answers through `onTicking`, which stamps the start or restores 1,
 * and `onTick` works out the opacity from the time since that stamp.
 */
#include "ui/PulseAnimation.h"

#include "ui/AnimationClock.h"
#include "ui/MotionSettings.h"

#include <QWidget>

#include <cmath>

namespace vundel {

namespace {
// Eases in and out on the way down and again on the way up, so one period is one whole
// breath.
qreal breath(qreal progress) {
    return (1.0 - std::cos(2.0 * M_PI * progress)) / 2.0;
}
} // namespace

// The period is at least 2 ms, so the remainder taken in `onTick` never divides by zero.
PulseAnimation::PulseAnimation(qreal lowOpacity, int halfPeriodMs, QObject* parent)
    : QObject(parent), m_ticker(new AnimationTicker(qobject_cast<QWidget*>(parent),
                                                    AnimationTicker::kPulseRate, this)),
      m_low(lowOpacity), m_periodMs(std::max(2, 2 * halfPeriodMs)) {
    connect(m_ticker, &AnimationTicker::tick, this, &PulseAnimation::onTick);
    connect(m_ticker, &AnimationTicker::tickingChanged, this, &PulseAnimation::onTicking);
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
    m_ticker->setWanted(m_wanted && m_shown && !MotionSettings::instance()->reduceMotion());
}

void PulseAnimation::onTicking(bool ticking) {
    if (ticking == m_running)
        return;
    m_running = ticking;
    if (ticking)
        m_startMs = AnimationClock::shared()->now();
    else
        setOpacity(1.0);
    emit runningChanged(m_running);
}

void PulseAnimation::onTick(qint64 nowMs) {
    const qreal progress = qreal((nowMs - m_startMs) % m_periodMs) / m_periodMs;
    // With a low of 0.4, half a period gives 1 + (0.4 - 1) * 1 = 0.4.
    setOpacity(1.0 + (m_low - 1.0) * breath(progress));
}

void PulseAnimation::setOpacity(qreal opacity) {
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    emit opacityChanged(m_opacity);
}

} // namespace vundel
