/*
 * Links the shared services with signal connections, skipping each link whose objects are not all
 * present. Calling connectServices twice would connect the slots twice.
 */
#include "screens/common/AppContext.h"

#include "api/AuthModel.h"
#include "appstate/AppDelegate.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"

namespace vundel {

APIClient* AppContext::api() const {
    return auth ? auth->api() : nullptr;
}

void AppContext::connectServices() const {
    if (live && auth)
        live->followAccount(auth);
    if (router && api()) {
        QObject::connect(api(), &APIClient::isSignedInChanged, router, [r = router](bool signedIn) {
            if (!signedIn)
                r->reset();
        });
    }
    if (live && delegate) {
        // The signal reports only later changes, so the current state is handed over first.
        delegate->setLiveFeedActive(live->liveFeedIsActive());
        QObject::connect(live, &LiveStore::liveFeedIsActiveChanged, delegate,
                         &AppDelegate::setLiveFeedActive);
    }
}

} // namespace vundel
