#pragma once

// Time that moves only when a test says so. While one is alive, every Timer started (and
// Clock::now()) runs on it: a test that checks "nothing within N ms" or "X after N ms" steps
// N ms and looks, instead of sleeping N ms and hoping the machine kept up.
//
//     SteppedClock clock;
//     view.search("kig");
//     clock.advance(NewVenueView::kSearchDelayMs - 1);   // nothing yet
//     clock.advance(1);                                  // the search goes out

#include "model/Clock.h"

#include <QCoreApplication>

#include <chrono>
#include <map>
#include <utility>

namespace vundel::testing {

class SteppedClock final : public TimeSource {
public:
    SteppedClock() : m_now(Clock::now()), m_previous(Clock::installed()) { Clock::install(this); }
    ~SteppedClock() override {
        for (auto& [timer, due] : m_due)
            timer->detach();
        Clock::install(m_previous);
    }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    std::chrono::steady_clock::time_point now() const override { return m_now; }
    void schedule(Timer* timer, std::chrono::steady_clock::time_point deadline) override {
        m_due[timer] = {deadline, m_order++};
    }
    void unschedule(Timer* timer) override { m_due.erase(timer); }

    /// Moves time on by `step`, firing every timer that falls due on the way in deadline
    /// order (those started in the same instant in the order they were started), and runs
    /// what each posts before the next.
    void advance(std::chrono::milliseconds step) {
        const auto target = m_now + step;
        drain();
        while (Timer* timer = nextDue(target)) {
            m_now = std::max(m_now, m_due[timer].first);
            timer->expire();
            drain();
        }
        m_now = target;
        drain();
    }
    void advance(qint64 ms) { advance(std::chrono::milliseconds(ms)); }

    /// How many timers wait on this clock.
    int pending() const { return int(m_due.size()); }
    /// The time until the next timer falls due, or -1 when none waits.
    qint64 untilNext() const {
        if (m_due.empty())
            return -1;
        auto first = m_due.begin()->second;
        for (auto& [timer, due] : m_due)
            first = std::min(first, due);
        return std::chrono::duration_cast<std::chrono::milliseconds>(first.first - m_now).count();
    }

private:
    using Due = std::pair<std::chrono::steady_clock::time_point, quint64>;

    Timer* nextDue(std::chrono::steady_clock::time_point until) const {
        Timer* next = nullptr;
        Due best{};
        for (auto& [timer, due] : m_due) {
            if (due.first <= until && (!next || due < best)) {
                next = timer;
                best = due;
            }
        }
        return next;
    }

    static void drain() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::chrono::steady_clock::time_point m_now;
    TimeSource* m_previous;
    std::map<Timer*, Due> m_due;
    quint64 m_order = 0;
};

} // namespace vundel::testing
