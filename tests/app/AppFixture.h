#pragma once

// The shared objects of the app on a stand-in, started as the app starts, for the shell's tests.

#include "ScreenTestKit.h"

namespace vundel::testing {

struct AppFixture : ScreenTestKit {
    /// `buildNow` false leaves the objects to `build()`, after the test shaped the cache.
    explicit AppFixture(bool buildNow = true)
        : ScreenTestKit(shellStart(Start::signedOut, buildNow)) {}
};

} // namespace vundel::testing
