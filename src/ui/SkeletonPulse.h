#pragma once

// The one breathing of every loading placeholder on screen.

#include <QObject>
#include <QSet>

namespace vundel {

class PulseAnimation;

/// Runs while at least one placeholder block is shown and Reduce Motion is off,
/// so blocks shown together breathe in step; 0.9 s from full to 45 % and back.
class SkeletonPulse : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity NOTIFY opacityChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    static SkeletonPulse* shared();

    qreal opacity() const;
    bool isRunning() const;

    void attach(const QObject* block);
    void detach(const QObject* block);
    int shownBlocks() const { return int(m_blocks.size()); }

signals:
    void opacityChanged(qreal opacity);
    void runningChanged(bool running);

private:
    explicit SkeletonPulse(QObject* parent);

    PulseAnimation* m_pulse;
    QSet<const QObject*> m_blocks;
};

} // namespace vundel
