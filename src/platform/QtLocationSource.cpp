/*
 * Supplies the application's location source and adapts Qt Positioning to it. create() prefers an
 * installed factory over the Qt source. Requests go out through requestUpdate(), and Qt's answers
 * come back as location, authorization or failure signals.
 */
#include "platform/QtLocationSource.h"

#include "platform/Logging.h"

namespace vundel {

namespace {
// A function-local static is built on first use, so a factory can be set even during static
// initialization.
LocationSource::Factory& factory() {
    static LocationSource::Factory f;
    return f;
}
} // namespace

LocationSource* LocationSource::create(QObject* parent) {
    if (factory())
        return factory()(parent);
    return new QtLocationSource(nullptr, parent);
}

void LocationSource::setFactory(Factory f) {
    factory() = std::move(f);
}

QtLocationSource::QtLocationSource(QGeoPositionInfoSource* source, QObject* parent)
    : LocationSource(parent),
      m_source(source ? source : QGeoPositionInfoSource::createDefaultSource(nullptr)) {
    // Authorized means here that a source exists; a refusal shows up later as an access error.
    m_authorization = m_source ? Authorization::authorized : Authorization::denied;
    if (!m_source) {
        qCWarning(lcPlatform) << "no position source on this desktop";
        return;
    }
    m_source->setParent(this);
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
            &QtLocationSource::positionUpdated);
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
            &QtLocationSource::errorOccurred);
}

void QtLocationSource::requestAuthorization() {
    // Answers within the call, without a prompt, so callers must be connected and in their waiting
    // state beforehand.
    emit authorizationChanged(m_authorization);
}

void QtLocationSource::requestLocation() {
    if (!m_source) {
        emit failed();
        return;
    }
    m_source->requestUpdate(kTimeoutMs);
}

void QtLocationSource::positionUpdated(const QGeoPositionInfo& info) {
    // An invalid position is dropped without a signal, which leaves the caller waiting.
    if (!info.isValid() || !info.coordinate().isValid())
        return;
    emit locationsUpdated({info.coordinate()});
}

void QtLocationSource::errorOccurred(QGeoPositionInfoSource::Error error) {
    if (error == QGeoPositionInfoSource::AccessError) {
        // The refusal is remembered, so later calls to authorization() report denied too. Other
        // errors, a timeout included, leave the permission as it was.
        m_authorization = Authorization::denied;
        emit authorizationChanged(m_authorization);
        return;
    }
    emit failed();
}

} // namespace vundel
