/*
 * Turns the source's asynchronous answers into one state: start() checks the permission, asks for
 * it or for a position, and the signal handlers then move the state to ready or denied. setState()
 * ties the time limit to the locating state, so a silent source also ends in denied.
 */
#include "platform/OneShotLocation.h"

namespace vundel {

OneShotLocation::OneShotLocation(LocationSource* source, QObject* parent)
    : QObject(parent), m_source(source ? source : LocationSource::create(this)) {
    // A source handed in without a parent is adopted here; one that has a parent stays with it.
    if (m_source && !m_source->parent())
        m_source->setParent(this);
    // The bound is kept here: a position source may never answer at all.
    m_limit.setSingleShot(true);
    m_limit.setInterval(kTimeLimit);
    m_limit.callOnTimeout(this, [this] {
        if (m_state == State::locating && !m_coordinate)
            setState(State::denied);
    });
}

void OneShotLocation::start() {
    if (m_state != State::idle)
        return;
    if (!m_listening) {
        m_listening = true;
        // Connected before anything is asked, because a source may answer inside the request call
        // itself.
        connect(m_source, &LocationSource::authorizationChanged, this,
                &OneShotLocation::authorizationChanged);
        connect(m_source, &LocationSource::locationsUpdated, this,
                &OneShotLocation::locationsUpdated);
        connect(m_source, &LocationSource::failed, this, &OneShotLocation::failed);
    }
    switch (m_source->authorization()) {
    case LocationSource::Authorization::restricted:
    case LocationSource::Authorization::denied:
        setState(State::denied);
        return;
    case LocationSource::Authorization::notDetermined:
        setState(State::locating);
        m_source->requestAuthorization();
        return;
    case LocationSource::Authorization::authorized:
        // Locating is set before the request, so that an answer from within the call is not
        // overwritten by it.
        setState(State::locating);
        m_source->requestLocation();
        return;
    }
}

void OneShotLocation::setState(State state) {
    // Setting locating again leaves the running time limit alone.
    if (m_state == state)
        return;
    m_state = state;
    if (state == State::locating)
        m_limit.start();
    else
        m_limit.stop();
    emit stateChanged(state);
}

void OneShotLocation::authorizationChanged(LocationSource::Authorization authorization) {
    switch (authorization) {
    case LocationSource::Authorization::restricted:
    case LocationSource::Authorization::denied:
        setState(State::denied);
        return;
    case LocationSource::Authorization::notDetermined:
        return;
    case LocationSource::Authorization::authorized:
        m_source->requestLocation();
        return;
    }
}

void OneShotLocation::locationsUpdated(const QList<QGeoCoordinate>& locations) {
    if (locations.isEmpty())
        return;
    // The newest fix is taken as the last in the list, and stored before either signal so that
    // listeners can read it.
    m_coordinate = locations.last();
    emit coordinateChanged();
    setState(State::ready);
}

void OneShotLocation::failed() {
    // A failure after a fix changes nothing; a refusal in authorizationChanged() denies even then.
    if (!m_coordinate)
        setState(State::denied);
}

} // namespace vundel
