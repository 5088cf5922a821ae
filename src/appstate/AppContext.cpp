/*
 * Reaches the API client through auth, giving null without one.
 */
#include "AppContext.h"

#include "AuthModel.h"

namespace vundel {

APIClient* AppContext::api() const {
    return auth ? auth->api() : nullptr;
}

} // namespace vundel
