/*
 * Relays the client's sign-out to area services and keeps the set of held item ids.
 */
#include "screens/common/AreaService.h"

#include "screens/common/AppContext.h"

namespace vundel {

AreaService::AreaService(APIClient* api) : QObject(api), m_api(api) {
    if (api) {
        connect(api, &APIClient::isSignedInChanged, this, [this](bool signedIn) {
            if (!signedIn)
                emit signedOut();
        });
    }
}

bool ItemGuard::take(const QString& id) {
    if (m_held.contains(id))
        return false;
    // Stored before the signal, so a listener that asks holds already gets true.
    m_held.insert(id);
    emit changed(id, true);
    return true;
}

void ItemGuard::release(const QString& id) {
    if (m_held.remove(id))
        emit changed(id, false);
}

} // namespace vundel
