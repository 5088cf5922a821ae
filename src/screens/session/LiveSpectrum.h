#pragma once

#include <QWidget>

namespace vundel {

class SpectrumClock;

/// The spectrum driven by its clock: moving while `running` and on screen, frozen at the
/// last drawn time otherwise.
class LiveSpectrum : public QWidget {
    Q_OBJECT

public:
    explicit LiveSpectrum(QWidget* parent = nullptr);

    void setRunning(bool running);
    bool isRunning() const { return m_running; }
    /// 0.5 with Reduce Motion, else 1.
    void setSpeed(double speed);
    double speed() const { return m_speed; }
    SpectrumClock* clock() const { return m_clock; }
    /// The time the bars are drawn at.
    double drawnTime() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SpectrumClock* m_clock;
    bool m_running = false;
    double m_speed = 1.0;
};

} // namespace vundel
