#include "screens/session/SpectrumClock.h"

#include <QDateTime>

namespace vundel {

namespace {
// 2001-01-01T00:00:00Z in seconds since the Unix epoch.
constexpr double kReferenceDate = 978307200.0;
} // namespace

SpectrumClock::SpectrumClock(QObject* parent) : QObject(parent), m_time(now()) {
    m_timer.setInterval(1000 / kFramesPerSecond);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_time = now();
        emit ticked(m_time);
    });
}

double SpectrumClock::now() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kReferenceDate;
}

void SpectrumClock::setRunning(bool running) {
    if (m_running == running)
        return;
    m_running = running;
    sync();
}

void SpectrumClock::setOnScreen(bool onScreen) {
    if (m_onScreen == onScreen)
        return;
    m_onScreen = onScreen;
    sync();
}

void SpectrumClock::sync() {
    const bool tick = m_running && m_onScreen;
    if (tick == m_timer.isActive())
        return;
    if (tick) {
        // The bars jump to the pattern of now and move on from there.
        m_time = now();
        emit ticked(m_time);
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

} // namespace vundel
