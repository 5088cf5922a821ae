#pragma once

// The one breathing of every loading placeholder on screen.

#include <QObject>
#include <QSet>

namespace vundel {

/// Runs while at least one placeholder block can be seen and Reduce Motion is off, so
/// blocks shown together breathe in step; 0.9 s from full to 45 % and back. The blocks
/// repaint on their own ticks of the shared animation clock and read the opacity here.
class SkeletonPulse : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity NOTIFY opacityChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    static SkeletonPulse* shared();

    /// The opacity at this moment of the clock; 1 while not running.
    qreal opacity() const;
    bool isRunning() const { return m_running; }

    /// A block came into view, or went out of it.
    void attach(const QObject* block);
    void detach(const QObject* block);
    int shownBlocks() const { return int(m_blocks.size()); }

signals:
    /// Only when the pulse stops (back to 1): while it runs the blocks follow the clock.
    void opacityChanged(qreal opacity);
    void runningChanged(bool running);

private:
    explicit SkeletonPulse(QObject* parent);
    void update();

    QSet<const QObject*> m_blocks;
    bool m_running = false;
    qint64 m_startMs = 0;
};

} // namespace vundel
