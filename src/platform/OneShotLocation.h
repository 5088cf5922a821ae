#pragma once

// One approximate position fix for the place search.

#include "platform/LocationSource.h"

#include <QGeoCoordinate>
#include <QObject>

#include <optional>

namespace vundel {

class OneShotLocation : public QObject {
    Q_OBJECT

public:
    enum class State { idle, locating, ready, denied };
    Q_ENUM(State)

    /// Takes `source` (the application's source when null).
    explicit OneShotLocation(LocationSource* source = nullptr, QObject* parent = nullptr);

    State state() const { return m_state; }
    const std::optional<QGeoCoordinate>& coordinate() const { return m_coordinate; }
    LocationSource* source() const { return m_source; }

    /// Begins the fix; nothing unless idle.
    void start();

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
};

} // namespace vundel
