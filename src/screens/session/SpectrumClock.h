#pragma once

// The clock of the moving spectrum: 30 ticks a second while wanted and on screen.

#include <QObject>
#include <QTimer>

namespace vundel {

/// One small class so the spectrum can move to a shared animation clock without touching
/// its drawing. Stopped, it keeps the last time it gave.
class SpectrumClock : public QObject {
    Q_OBJECT

public:
    static constexpr int kFramesPerSecond = 30;

    explicit SpectrumClock(QObject* parent = nullptr);

    /// Seconds since 1 January 2001, 00:00 UTC.
    static double now();

    double time() const { return m_time; }
    bool isTicking() const { return m_timer.isActive(); }
    void setRunning(bool running);
    void setOnScreen(bool onScreen);

signals:
    void ticked(double time);

private:
    void sync();

    QTimer m_timer;
    double m_time;
    bool m_running = false;
    bool m_onScreen = false;
};

} // namespace vundel
