#pragma once

#include <QObject>

namespace vundel {

/// Whether the network is reachable, and the manual refresh counter.
class Connectivity : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)
    Q_PROPERTY(qint64 refreshTick READ refreshTick NOTIFY refreshTickChanged)

public:
    /// Follows the system's reachability when `watchSystem`; a desktop without
    /// a reachability back end counts as online.
    explicit Connectivity(bool watchSystem = true, QObject* parent = nullptr);

    bool isOnline() const { return m_isOnline; }
    qint64 refreshTick() const { return m_refreshTick; }

    /// What a reachability report does: stored only when it changes.
    void applyReachability(bool online);
    /// The Refresh command.
    void raiseRefreshTick();

signals:
    void isOnlineChanged(bool online);
    void refreshTickChanged(qint64 tick);

private:
    bool m_isOnline = true;
    qint64 m_refreshTick = 0;
};

/// The identity of a screen's load: it reruns whenever this changes.
struct LoadKey {
    bool online = true;
    qint64 tick = 0;
    friend bool operator==(const LoadKey&, const LoadKey&) = default;
};

} // namespace vundel
