#pragma once

// The desktop's location facility, reduced to what one position fix needs.

#include <QGeoCoordinate>
#include <QList>
#include <QObject>

#include <functional>

namespace vundel {

class LocationSource : public QObject {
    Q_OBJECT

public:
    enum class Authorization { notDetermined, restricted, denied, authorized };
    Q_ENUM(Authorization)

    using QObject::QObject;

    virtual Authorization authorization() const = 0;
    /// The answer comes through `authorizationChanged`.
    virtual void requestAuthorization() = 0;
    /// One position: `locationsUpdated` (oldest first) or `failed`.
    virtual void requestLocation() = 0;

    /// The source the application uses: Qt Positioning, unless a test put
    /// another factory in place.
    static LocationSource* create(QObject* parent);
    using Factory = std::function<LocationSource*(QObject* parent)>;
    static void setFactory(Factory factory);

signals:
    void authorizationChanged(vundel::LocationSource::Authorization authorization);
    void locationsUpdated(const QList<QGeoCoordinate>& locations);
    void failed();
};

} // namespace vundel
