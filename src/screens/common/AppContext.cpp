#include "screens/common/AppContext.h"

#include "api/AuthModel.h"

namespace vundel {

APIClient* AppContext::api() const {
    return auth ? auth->api() : nullptr;
}

} // namespace vundel
