#pragma once

// One approximate position fix for the place search.

#include "platform/LocationSource.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QTimer>

#include <chrono>

#include <optional>

namespace vundel {

class OneShotLocation : public QObject {
    Q_OBJECT

public:
    enum class State { idle, locating, ready, denied };
    Q_ENUM(State)

    /// How long a fix may take before it counts as denied, whatever the source does.
    static constexpr std::chrono::milliseconds kTimeLimit{15000};

    /// Takes `source` (the application's source when null).
    explicit OneShotLocation(LocationSource* source = nullptr, QObject* parent = nullptr);

    State state() const { return m_state; }
    const std::optional<QGeoCoordinate>& coordinate() const { return m_coordinate; }
    LocationSource* source() const { return m_source; }

    /// Begins the fix; nothing unless idle.
    void start();
    /// For tests: a shorter bound than `kTimeLimit`.
    void setTimeLimit(std::chrono::milliseconds limit) { m_limit.setInterval(limit); }

signals:
    /// Only on a change.
    void stateChanged(vundel::OneShotLocation::State state);
    /// On every fix, also an equal one.
    void coordinateChanged();

private:
    void setState(State state);
    void authorizationChanged(LocationSource::Authorization authorization);
    void locationsUpdated(const QList<QGeoCoordinate>& locations);
    void failed();

    LocationSource* m_source;
    State m_state = State::idle;
    std::optional<QGeoCoordinate> m_coordinate;
    bool m_listening = false;
    QTimer m_limit;
};

} // namespace vundel
