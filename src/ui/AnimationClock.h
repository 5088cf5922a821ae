#pragma once

// The one clock behind every animation on screen.
//
// A widget that animates owns an AnimationTicker, watching itself, at the frame rate the
// animation needs (a slow opacity pulse: AnimationTicker::kPulseRate; a spectrum: 30):
//
//     m_ticker = new AnimationTicker(this, 30);           // watches `this`, owned by it
//     connect(m_ticker, &AnimationTicker::tick, this, [this](qint64 ms) {
//         m_phase = ms;                                   // the clock's time, shared by all
//         update(m_bars);                                 // repaint only what moves
//     });
//     m_ticker->setWanted(!MotionSettings::instance()->reduceMotion() && m_playing);
//
// Ticks come only while the ticker is wanted and its widget can be seen: visible (with all
// its ancestors) in a window that is shown, exposed (mapped) and not minimised. One timer
// serves every ticker, at the highest rate among those that tick, and stops when none does,
// so nothing wakes the process for an animation nobody can see. Read the phase from the
// `tick` time (or AnimationClock::shared()->now()), never count ticks: the rate is a ceiling.

#include "model/Clock.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace vundel {

class AnimationTicker;

class AnimationClock : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    static AnimationClock* shared();

    /// Milliseconds since the clock was made, on a monotonic time base.
    qint64 now() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start)
            .count();
    }
    /// Whether the timer runs: some ticker is wanted and seen.
    bool isRunning() const { return m_timer.isActive(); }
    /// The timer's period while it runs.
    int intervalMs() const { return m_timer.interval(); }
    int tickingCount() const;

signals:
    void runningChanged(bool running);

private:
    friend class AnimationTicker;
    explicit AnimationClock(QObject* parent);
    void add(AnimationTicker* ticker);
    void remove(AnimationTicker* ticker);
    /// A ticker started or stopped ticking, or changed its rate.
    void reschedule();
    void fire();

    Clock::TimePoint m_start;
    Timer m_timer;
    QList<AnimationTicker*> m_tickers;
};

/// One animation's subscription to the shared clock; see the top of this file.
class AnimationTicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ticking READ isTicking NOTIFY tickingChanged)

public:
    /// Rate enough for a slow swing of opacity (a breath of a second or two): each frame
    /// costs the process about three wake-ups on X11, so this stays low.
    static constexpr int kPulseRate = 9;

    /// Watches `widget` (which may be null: then only `setWanted` decides) and belongs to
    /// `parent`, by default the widget.
    AnimationTicker(QWidget* widget, int framesPerSecond, QObject* parent = nullptr);
    ~AnimationTicker() override;

    void setWanted(bool wanted);
    bool isWanted() const { return m_wanted; }
    void setFramesPerSecond(int framesPerSecond);
    int framesPerSecond() const { return m_fps; }
    /// The widget is visible in a shown, exposed window that is not minimised.
    bool isSeen() const { return m_seen; }
    bool isTicking() const { return m_wanted && m_seen; }

signals:
    /// A frame is due; `nowMs` is AnimationClock::now().
    void tick(qint64 nowMs);
    void tickingChanged(bool ticking);
    void seenChanged(bool seen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class AnimationClock;
    void watchWindow();
    void recompute();

    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    int m_fps;
    bool m_wanted = false;
    bool m_seen = false;
    bool m_exposed = false;
    bool m_ticking = false;
    qint64 m_lastTick = -1;
};

} // namespace vundel
