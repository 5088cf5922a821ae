#pragma once

// One position at a time from Qt Positioning, with a finite wait.

#include "platform/LocationSource.h"

#include <QGeoPositionInfoSource>
#include <QPointer>

namespace vundel {

/// Linux has no permission prompt of its own: a desktop without a position
/// source reads as denied, a refused request (access error) turns the state
/// to denied, and a request that gets no answer within 15 s fails, which
/// counts as denied while no position is known.
class QtLocationSource : public LocationSource {
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 15000;

    /// Takes `source` (the platform's default when null).
    explicit QtLocationSource(QGeoPositionInfoSource* source = nullptr, QObject* parent = nullptr);

    Authorization authorization() const override { return m_authorization; }
    void requestAuthorization() override;
    void requestLocation() override;

private:
    void positionUpdated(const QGeoPositionInfo& info);
    void errorOccurred(QGeoPositionInfoSource::Error error);

    QPointer<QGeoPositionInfoSource> m_source;
    Authorization m_authorization;
};

} // namespace vundel
