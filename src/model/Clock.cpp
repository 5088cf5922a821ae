/*
 * Gives the program one switchable time base and runs timers on it. A timer started while a source
 * is installed is scheduled there and fires through expire(); otherwise its inner QTimer fires.
 * The globals have no lock, so installs and reads belong on one thread.
 */
#include "model/Clock.h"

#include <algorithm>

namespace vundel {

namespace {

TimeSource* g_source = nullptr;
// How far the installed sources moved time beyond the steady clock: kept after they go, so
// that time read before and after never runs back.
std::chrono::steady_clock::duration g_ahead{0};

} // namespace

Clock::TimePoint Clock::now() {
    if (g_source)
        return g_source->now();
    return std::chrono::steady_clock::now() + g_ahead;
}

void Clock::install(TimeSource* source) {
    if (g_source) {
        // The old source is asked for its time here, so it must still be alive when it is
        // replaced. A lead of 5 s followed by one of 2 s stays 5 s.
        const auto ahead = g_source->now() - std::chrono::steady_clock::now();
        g_ahead = std::max(g_ahead, ahead);
    }
    g_source = source;
}

TimeSource* Clock::installed() {
    return g_source;
}

Timer::Timer(QObject* parent) : QObject(parent) {
    connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
}

Timer::~Timer() {
    if (m_source)
        m_source->unschedule(this);
}

void Timer::start(std::chrono::milliseconds interval) {
    m_interval = interval;
    start();
}

void Timer::start() {
    stop();
    m_source = Clock::installed();
    if (m_source)
        m_source->schedule(this, m_source->now() + m_interval);
    else
        m_timer.start(m_interval);
}

void Timer::stop() {
    m_timer.stop();
    if (TimeSource* source = std::exchange(m_source, nullptr))
        source->unschedule(this);
}

bool Timer::isActive() const {
    return m_source || m_timer.isActive();
}

void Timer::setInterval(std::chrono::milliseconds interval) {
    m_interval = interval;
    m_timer.setInterval(interval);
    if (m_source)
        m_source->schedule(this, m_source->now() + m_interval);
}

void Timer::setSingleShot(bool singleShot) {
    m_singleShot = singleShot;
    m_timer.setSingleShot(singleShot);
}

void Timer::expire() {
    if (!m_source)
        return;
    // The timer's state is settled before the signal, so a slot that starts or stops it has the
    // last word.
    if (m_singleShot) {
        m_source->unschedule(this);
        m_source = nullptr;
    } else {
        // At least 1 ms ahead: with interval 0 the next deadline would be due at once, and stepped
        // time could not get past it.
        m_source->schedule(this,
                           m_source->now() + std::max(m_interval, std::chrono::milliseconds(1)));
    }
    emit timeout();
}

} // namespace vundel
