#include "ui/SkeletonPulse.h"

#include "ui/PulseAnimation.h"

#include <QCoreApplication>
#include <QPointer>

namespace vundel {

SkeletonPulse* SkeletonPulse::shared() {
    static QPointer<SkeletonPulse> instance;
    if (!instance)
        instance = new SkeletonPulse(QCoreApplication::instance());
    return instance;
}

SkeletonPulse::SkeletonPulse(QObject* parent)
    : QObject(parent), m_pulse(new PulseAnimation(0.45, 900, this)) {
    m_pulse->setWanted(true);
    connect(m_pulse, &PulseAnimation::opacityChanged, this, &SkeletonPulse::opacityChanged);
    connect(m_pulse, &PulseAnimation::runningChanged, this, &SkeletonPulse::runningChanged);
}

qreal SkeletonPulse::opacity() const {
    return m_pulse->opacity();
}

bool SkeletonPulse::isRunning() const {
    return m_pulse->isRunning();
}

void SkeletonPulse::attach(const QObject* block) {
    m_blocks.insert(block);
    m_pulse->setShown(!m_blocks.isEmpty());
}

void SkeletonPulse::detach(const QObject* block) {
    m_blocks.remove(block);
    m_pulse->setShown(!m_blocks.isEmpty());
}

} // namespace vundel
