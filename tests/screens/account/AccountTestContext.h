#pragma once

// What the account screens are built with, taken from the kit.

#include "ScreenTestKit.h"
#include "screens/account/AccountContext.h"

namespace vundel::testing {

/// The kit's sign-in model and cache; the addresses the screen opens land in `kit.opened`.
inline AccountContext accountContext(ScreenTestKit& kit) {
    AccountContext c;
    c.auth = kit.auth.get();
    c.cache = &kit.h.cache;
    c.openUrl = kit.urlOpener();
    return c;
}

} // namespace vundel::testing
