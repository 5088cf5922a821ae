#pragma once

// The shared objects of the app on a stand-in, for the shell's tests.

#include "ClientHarness.h"
#include "FakeDesktop.h"
#include "FakeNotifications.h"
#include "api/AuthModel.h"
#include "appstate/AppDelegate.h"
#include "appstate/Connectivity.h"
#include "appstate/PushManager.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "screens/common/AppContext.h"

#include <memory>

namespace vundel::testing {

struct AppFixture {
    /// `build` false leaves the objects to `build()`, after the test shaped the cache.
    explicit AppFixture(bool buildNow = true) {
        // Refused, as on a desktop without a notification server: nothing registers.
        notifications.status = AuthorizationStatus::denied;
        notifications.grant = false;
        if (buildNow)
            build();
    }

    void build() {
        auth = std::make_unique<AuthModel>(h.api.get(), &h.cache);
        router = std::make_unique<Router>();
        live = std::make_unique<LiveStore>(h.api.get(), &desktop, defaultTiming());
        push = std::make_unique<PushManager>(&notifications, h.api.get());
        delegate = std::make_unique<AppDelegate>(&notifications, push.get(), [] {});
        context = AppContext{auth.get(), router.get(), live.get(),     push.get(), &connectivity,
                             &h.cache,   &h.network,   delegate.get(), &desktop};
        context.connectServices();
    }

    static LiveTiming defaultTiming() {
        LiveTiming t;
        return t;
    }

    ClientHarness h;
    FakeDesktop desktop;
    FakeNotifications notifications;
    Connectivity connectivity{false};
    std::unique_ptr<AuthModel> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<LiveStore> live;
    std::unique_ptr<PushManager> push;
    std::unique_ptr<AppDelegate> delegate;
    AppContext context;
};

} // namespace vundel::testing
