/*
 * Derives one common opacity for the placeholder blocks from the time since the pulse began, so no
 * value is stored per frame. Attaching or detaching a block, or a change of Reduce Motion, leads
 * to update(), which alone starts and stops the pulse and notes its start time.
 */
#include "ui/SkeletonPulse.h"

#include "ui/AnimationClock.h"
#include "ui/MotionSettings.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>

namespace vundel {

namespace {
constexpr qreal kLow = 0.45;
constexpr int kPeriodMs = 1800;
} // namespace

SkeletonPulse* SkeletonPulse::shared() {
    static QPointer<SkeletonPulse> instance;
    // The pointer goes null when the application object deletes the pulse, so a later call makes a
    // new one.
    if (!instance)
        instance = new SkeletonPulse(QCoreApplication::instance());
    return instance;
}

SkeletonPulse::SkeletonPulse(QObject* parent) : QObject(parent) {
    connect(MotionSettings::instance(), &MotionSettings::reduceMotionChanged, this,
            &SkeletonPulse::update);
}

qreal SkeletonPulse::opacity() const {
    if (!m_running)
        return 1.0;
    const qint64 elapsed = AnimationClock::shared()->now() - m_startMs;
    const qreal progress = qreal(elapsed % kPeriodMs) / kPeriodMs;
    // The cosine eases both ends: 0 ms gives 1.0, 450 ms 0.725, 900 ms 0.45, and 1800 ms wraps
    // round to 1.0.
    return 1.0 + (kLow - 1.0) * (1.0 - std::cos(2.0 * M_PI * progress)) / 2.0;
}

void SkeletonPulse::attach(const QObject* block) {
    // A set, so a block attached twice counts once and a single detach takes it out.
    m_blocks.insert(block);
    update();
}

void SkeletonPulse::detach(const QObject* block) {
    m_blocks.remove(block);
    update();
}

void SkeletonPulse::update() {
    const bool run = !m_blocks.isEmpty() && !MotionSettings::instance()->reduceMotion();
    if (run == m_running)
        return;
    m_running = run;
    if (run)
        m_startMs = AnimationClock::shared()->now();
    else
        emit opacityChanged(1.0);
    emit runningChanged(m_running);
}

} // namespace vundel
