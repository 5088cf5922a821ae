/*
 * Runs one timer for all animation tickers. A ticker turns widget, window and caller state into a
 * single ticking flag in recompute; when that flips, reschedule picks the timer's period, and fire
 * then sends tick to the tickers that are due. The clock holds plain pointers, so each ticker adds
 * itself on construction and takes itself out on destruction.
 */
#include "ui/AnimationClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vundel {

namespace {
Q_LOGGING_CATEGORY(lcClock, "vundel.ui.clock", QtWarningMsg)

QPointer<AnimationClock>& instance() {
    // Turns null when the application object deletes the clock, which is how a ticker's destructor
    // can tell.
    static QPointer<AnimationClock> clock;
    return clock;
}
} // namespace

AnimationClock* AnimationClock::shared() {
    if (!instance())
        instance() = new AnimationClock(QCoreApplication::instance());
    return instance();
}

AnimationClock::AnimationClock(QObject* parent) : QObject(parent) {
    m_start = Clock::now();
    // A coarse timer lets the system fold the wake-ups in with others.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &Timer::timeout, this, &AnimationClock::fire);
}

int AnimationClock::tickingCount() const {
    return int(std::count_if(m_tickers.begin(), m_tickers.end(),
                             [](const AnimationTicker* t) { return t->m_ticking; }));
}

void AnimationClock::add(AnimationTicker* ticker) {
    m_tickers.append(ticker);
}

void AnimationClock::remove(AnimationTicker* ticker) {
    m_tickers.removeAll(ticker);
    reschedule();
}

void AnimationClock::reschedule() {
    int fastest = 0;
    for (const AnimationTicker* t : std::as_const(m_tickers)) {
        if (t->m_ticking)
            fastest = std::max(fastest, t->m_fps);
    }
    const bool wasRunning = m_timer.isActive();
    if (fastest == 0) {
        m_timer.stop();
    } else {
        // The fastest ticker sets the period: rates of 9 and 30 give 1000 / 30 = 33 ms. A running
        // timer with the right period is left alone, as a restart would put off its next timeout.
        const int interval = std::max(1, 1000 / fastest);
        if (!wasRunning || m_timer.interval() != interval)
            m_timer.start(interval);
    }
    qCDebug(lcClock) << "tickers" << tickingCount() << "of" << m_tickers.size() << "interval"
                     << (m_timer.isActive() ? m_timer.interval() : 0);
    if (wasRunning != m_timer.isActive())
        emit runningChanged(m_timer.isActive());
}

void AnimationClock::fire() {
    const qint64 at = now();
    // A tick may stop or delete tickers (and start others): walk a guarded copy.
    QList<QPointer<AnimationTicker>> due;
    for (AnimationTicker* t : std::as_const(m_tickers)) {
        if (!t->m_ticking)
            continue;
        // Slower tickers skip timer periods; a little slack keeps them from drifting a
        // whole period late.
        const qint64 period = 1000 / t->m_fps;
        // -1 marks a ticker that has just started, due at once. For 9 a second on a 33 ms timer
        // the period is 111 and the slack 16, so it is due from 95 on: at 99 ms, not 132.
        if (t->m_lastTick < 0 || at - t->m_lastTick >= period - m_timer.interval() / 2)
            due.append(t);
    }
    for (const QPointer<AnimationTicker>& t : due) {
        if (t && t->m_ticking) {
            // Set before the signal, because a handler may delete the ticker.
            t->m_lastTick = at;
            qCDebug(lcClock) << "tick" << at << t->parent();
            emit t->tick(at);
        }
    }
}

// The rate is kept at 1 or more because fire and reschedule divide by it.
AnimationTicker::AnimationTicker(QWidget* widget, int framesPerSecond, QObject* parent)
    : QObject(parent ? parent : widget), m_widget(widget), m_fps(std::max(1, framesPerSecond)) {
    AnimationClock::shared()->add(this);
    if (m_widget) {
        m_widget->installEventFilter(this);
        watchWindow();
    }
    recompute();
}

AnimationTicker::~AnimationTicker() {
    m_ticking = false;
    // At exit the clock may already have gone with the application.
    if (AnimationClock* clock = instance())
        clock->remove(this);
}

void AnimationTicker::setWanted(bool wanted) {
    if (m_wanted == wanted)
        return;
    m_wanted = wanted;
    recompute();
}

void AnimationTicker::setFramesPerSecond(int framesPerSecond) {
    framesPerSecond = std::max(1, framesPerSecond);
    if (m_fps == framesPerSecond)
        return;
    m_fps = framesPerSecond;
    if (m_ticking)
        AnimationClock::shared()->reschedule();
}

void AnimationTicker::watchWindow() {
    QWidget* window = m_widget ? m_widget->window() : nullptr;
    // Filters follow the widget to its current window and native handle. When the widget is its
    // own window it keeps the filter from the constructor, and removing that here would lose its
    // show and hide events.
    if (window != m_window) {
        if (m_window && m_window != m_widget)
            m_window->removeEventFilter(this);
        m_window = window;
        if (m_window && m_window != m_widget)
            m_window->installEventFilter(this);
    }
    QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    if (handle != m_handle) {
        if (m_handle)
            m_handle->removeEventFilter(this);
        m_handle = handle;
        if (m_handle)
            m_handle->installEventFilter(this);
    }
    // The window system says when a window is mapped and unmapped; until it has, a window
    // that is only just being shown does not count as exposed.
    m_exposed = m_handle && m_handle->isExposed();
}

bool AnimationTicker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::WinIdChange:
        // The widget may now sit in another window, or its window may have a new handle.
        watchWindow();
        recompute();
        break;
    case QEvent::WindowStateChange:
        recompute();
        break;
    case QEvent::Expose:
        // Expose events go to the native window, so only those for the current handle count.
        if (watched == m_handle) {
            m_exposed = m_handle->isExposed();
            recompute();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void AnimationTicker::recompute() {
    bool seen = true;
    if (m_widget) {
        seen = m_widget->isVisible() && m_window && !m_window->isMinimized() && m_exposed;
    }
    if (seen != m_seen) {
        m_seen = seen;
        emit seenChanged(m_seen);
    }
    // Worked out after seenChanged, so a setWanted call made by a handler is already counted.
    const bool ticking = m_wanted && m_seen;
    if (ticking == m_ticking)
        return;
    m_ticking = ticking;
    if (ticking)
        m_lastTick = -1;
    // Rescheduled before the signal, so listeners find the clock's timer in its new state.
    AnimationClock::shared()->reschedule();
    emit tickingChanged(ticking);
}

} // namespace vundel
