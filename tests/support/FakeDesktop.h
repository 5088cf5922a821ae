#pragma once

// A desktop whose activity the test decides, and which keeps the launcher badge it is given.

#include "platform/Desktop.h"

#include <optional>

namespace vundel::testing {

class FakeDesktop : public Desktop {
public:
    bool active = true;
    std::optional<qint64> badge;
    int badgeCalls = 0;

    bool isApplicationActive() const override { return active; }
    void setBadgeCount(std::optional<qint64> count) override {
        badge = count;
        ++badgeCalls;
    }
    /// The application comes to the front.
    void activate() {
        active = true;
        emit applicationBecameActive();
    }
};

} // namespace vundel::testing
