#pragma once

// The one time base of the app's own waits: animation time, debounces, notices, presence,
// back-off and socket time-outs. In the app it is the steady clock with a QTimer under each
// Timer, so it costs no wake-up of its own. A test may put a TimeSource in its place and step
// time instead of sleeping (tests/support/SteppedClock.h).
//
// Transfer time-outs of network requests stay on Qt's own timers: they bound real bytes.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <utility>

namespace vundel {

class Timer;

/// What stands in for the steady clock: its time, and the deadlines of the timers started
/// while it is in place.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual std::chrono::steady_clock::time_point now() const = 0;
    virtual void schedule(Timer* timer, std::chrono::steady_clock::time_point deadline) = 0;
    virtual void unschedule(Timer* timer) = 0;
};

namespace Clock {

using TimePoint = std::chrono::steady_clock::time_point;

/// The steady clock, or the installed source's time. Never goes back, also across installs.
TimePoint now();
/// Puts `source` in place of the steady clock (null: back to it). Timers started before keep
/// the base they were started on.
void install(TimeSource* source);
TimeSource* installed();

} // namespace Clock

/// A QTimer on the app's clock: the same calls, the same `timeout` signal.
class Timer : public QObject {
    Q_OBJECT

public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    void start(std::chrono::milliseconds interval);
    void start(int ms) { start(std::chrono::milliseconds(ms)); }
    void start();
    void stop();
    bool isActive() const;
    int interval() const { return int(m_interval.count()); }
    std::chrono::milliseconds intervalAsDuration() const { return m_interval; }
    void setInterval(std::chrono::milliseconds interval);
    void setInterval(int ms) { setInterval(std::chrono::milliseconds(ms)); }
    void setSingleShot(bool singleShot);
    bool isSingleShot() const { return m_singleShot; }
    void setTimerType(Qt::TimerType type) { m_timer.setTimerType(type); }
    Qt::TimerType timerType() const { return m_timer.timerType(); }

    template <class Functor>
    QMetaObject::Connection callOnTimeout(const QObject* context, Functor&& slot) {
        return QObject::connect(this, &Timer::timeout, context, std::forward<Functor>(slot));
    }

    /// Calls `slot` once after `delay`, unless `context` has gone by then.
    template <class Functor>
    static void singleShot(std::chrono::milliseconds delay, QObject* context, Functor&& slot) {
        if (!Clock::installed()) {
            QTimer::singleShot(delay, context, std::forward<Functor>(slot));
            return;
        }
        auto* timer = new Timer(context);
        timer->setSingleShot(true);
        QObject::connect(timer, &Timer::timeout, context, std::forward<Functor>(slot));
        QObject::connect(timer, &Timer::timeout, timer, &QObject::deleteLater);
        timer->start(delay);
    }

    /// The source this timer was started on says its deadline has come.
    void expire();
    /// That source goes: the timer stops without a timeout.
    void detach() { m_source = nullptr; }

signals:
    void timeout();

private:
    QTimer m_timer;
    TimeSource* m_source = nullptr;
    std::chrono::milliseconds m_interval{0};
    bool m_singleShot = false;
};

} // namespace vundel
