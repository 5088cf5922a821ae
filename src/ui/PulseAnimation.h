#pragma once

// A slow swing of opacity between full and a low value and back.

#include <QObject>

class QVariantAnimation;

namespace vundel {

/// Runs exactly while it is wanted, its owner is shown and Reduce Motion is off;
/// when it stops the opacity is back at 1.
class PulseAnimation : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity NOTIFY opacityChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    /// `halfPeriodMs` is the time from full to `lowOpacity`; the way back takes as long.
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
    void setOpacity(qreal opacity);

    QVariantAnimation* m_animation;
    qreal m_opacity = 1.0;
    bool m_wanted = false;
    bool m_shown = false;
    bool m_running = false;
};

} // namespace vundel
