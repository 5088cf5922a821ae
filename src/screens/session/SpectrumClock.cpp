#include "screens/session/SpectrumClock.h"

#include "ui/AnimationClock.h"

#include <QDateTime>
#include <QWidget>

namespace vundel {

namespace {
// 2001-01-01T00:00:00Z in seconds since the Unix epoch.
constexpr double kReferenceDate = 978307200.0;
} // namespace

SpectrumClock::SpectrumClock(QWidget* widget)
    : QObject(widget), m_ticker(new AnimationTicker(widget, kFramesPerSecond, this)),
      m_time(now()) {
    connect(m_ticker, &AnimationTicker::tick, this, [this] {
        m_time = now();
        emit ticked(m_time);
    });
    // The bars jump to the pattern of now when they start moving again.
    connect(m_ticker, &AnimationTicker::tickingChanged, this, [this](bool ticking) {
        if (!ticking)
            return;
        m_time = now();
        emit ticked(m_time);
    });
}

double SpectrumClock::now() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kReferenceDate;
}

bool SpectrumClock::isTicking() const {
    return m_ticker->isTicking();
}

void SpectrumClock::setRunning(bool running) {
    m_ticker->setWanted(running);
}

} // namespace vundel
