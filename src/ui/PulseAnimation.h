#pragma once

// A slow swing of opacity between full and a low value and back.

#include <QObject>

namespace vundel {

class AnimationTicker;

/// Runs exactly while it is wanted, its owner is shown and can be seen (when the owner is a
/// widget: visible in an exposed window that is not minimised) and Reduce Motion is off;
/// when it stops the opacity is back at 1. Driven by the shared animation clock at
/// `AnimationTicker::kPulseRate`.
class PulseAnimation : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity NOTIFY opacityChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    /// `halfPeriodMs` is the time from full to `lowOpacity`; the way back takes as long.
    /// A widget `parent` is the one whose visibility counts.
    PulseAnimation(qreal lowOpacity, int halfPeriodMs, QObject* parent = nullptr);

    qreal opacity() const { return m_opacity; }
    bool isRunning() const { return m_running; }

    void setWanted(bool wanted);
    void setShown(bool shown);
    bool isWanted() const { return m_wanted; }
    bool isShown() const { return m_shown; }

signals:
    void opacityChanged(qreal opacity);
    void runningChanged(bool running);

private:
    void update();
    void onTick(qint64 nowMs);
    void onTicking(bool ticking);
    void setOpacity(qreal opacity);

    AnimationTicker* m_ticker;
    qreal m_low;
    int m_periodMs;
    qint64 m_startMs = 0;
    qreal m_opacity = 1.0;
    bool m_wanted = false;
    bool m_shown = false;
    bool m_running = false;
};

} // namespace vundel
