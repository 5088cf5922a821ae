/*
 * Routes a session by its state, storing the live session id before switching section so the id is
 * already in place.
 */
#include "screens/common/OpenSession.h"

#include "appstate/Router.h"
#include "model/TextFormatting.h"

namespace vundel {

void openSession(Router& router, const Session& session) {
    if (isActive(session.state)) {
        router.setLiveSessionId(session.id);
        router.setSection(Router::Section::live());
    } else {
        router.push(Router::Destination::session(session.id));
    }
}

} // namespace vundel
