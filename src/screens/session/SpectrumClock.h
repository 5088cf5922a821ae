#pragma once

// The clock of the moving spectrum: the shared animation clock at 30 frames a second,
// ticking only while wanted and while its widget can be seen.

#include <QObject>

class QWidget;

namespace vundel {

class AnimationTicker;

/// The spectrum's time base on the shared clock. Stopped, it keeps the last time it gave.
class SpectrumClock : public QObject {
    Q_OBJECT

public:
    static constexpr int kFramesPerSecond = 30;

    /// Ticks while `widget` is visible in a shown, exposed, unminimised window.
    explicit SpectrumClock(QWidget* widget);

    /// Seconds since 1 January 2001, 00:00 UTC.
    static double now();

    double time() const { return m_time; }
    bool isTicking() const;
    void setRunning(bool running);

signals:
    void ticked(double time);

private:
    AnimationTicker* m_ticker;
    double m_time;
};

} // namespace vundel
