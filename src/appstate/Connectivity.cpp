/*
 * Keeps an online flag fed by the system's reachability reports and a counter raised by hand, and
 * signals when either changes.
 */
#include "appstate/Connectivity.h"

#include <QNetworkInformation>

namespace vundel {

Connectivity::Connectivity(bool watchSystem, QObject* parent) : QObject(parent) {
    if (!watchSystem)
        return;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QNetworkInformation* info = QNetworkInformation::instance();
    const auto apply = [this](QNetworkInformation::Reachability r) {
        // Like a usable network path: anything but no network at all.
        applyReachability(r != QNetworkInformation::Reachability::Disconnected);
    };
    connect(info, &QNetworkInformation::reachabilityChanged, this, apply);
    // The signal tells only of later changes, so the present state is applied once here.
    apply(info->reachability());
}

void Connectivity::applyReachability(bool online) {
    if (m_isOnline == online)
        return;
    m_isOnline = online;
    emit isOnlineChanged(online);
}

void Connectivity::raiseRefreshTick() {
    // A LoadKey built from the new tick differs from the last one even when reachability stays the
    // same.
    ++m_refreshTick;
    emit refreshTickChanged(m_refreshTick);
}

} // namespace vundel
