#pragma once

// The shared objects of the app on a stand-in, for the shell's tests.

#include "ClientHarness.h"
#include "api/AuthModel.h"
#include "appstate/AppDelegate.h"
#include "appstate/Connectivity.h"
#include "appstate/PushManager.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "platform/Desktop.h"
#include "screens/common/AppContext.h"

#include <memory>

namespace vundel::testing {

class FakeDesktop : public Desktop {
public:
    bool active = true;
    std::optional<qint64> badge;
    bool isApplicationActive() const override { return active; }
    void setBadgeCount(std::optional<qint64> count) override { badge = count; }
    void becomeActive() {
        active = true;
        emit applicationBecameActive();
    }
};

class QuietNotifications : public NotificationCenter {
public:
    QCoro::Task<AuthorizationStatus> authorizationStatus() override {
        co_return AuthorizationStatus::denied;
    }
    QCoro::Task<bool> requestAuthorization() override { co_return false; }
    void registerForRemoteNotifications() override {}
    void openSystemSettings() override {}
    void present(const QString&, const QString&, const QVariantMap&) override {}
};

struct AppFixture {
    /// `build` false leaves the objects to `build()`, after the test shaped the cache.
    explicit AppFixture(bool buildNow = true) {
        if (buildNow)
            build();
    }

    void build() {
        auth = std::make_unique<AuthModel>(h.api.get(), &h.cache);
        router = std::make_unique<Router>();
        live = std::make_unique<LiveStore>(h.api.get(), &desktop, fastTiming());
        push = std::make_unique<PushManager>(&notifications, h.api.get());
        delegate = std::make_unique<AppDelegate>(&notifications, push.get(), [] {});
        context = AppContext{auth.get(), router.get(), live.get(),     push.get(), &connectivity,
                             &h.cache,   &h.network,   delegate.get(), &desktop};
        context.connectServices();
    }

    static LiveTiming fastTiming() {
        LiveTiming t;
        return t;
    }

    ClientHarness h;
    FakeDesktop desktop;
    QuietNotifications notifications;
    Connectivity connectivity{false};
    std::unique_ptr<AuthModel> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<LiveStore> live;
    std::unique_ptr<PushManager> push;
    std::unique_ptr<AppDelegate> delegate;
    AppContext context;
};

} // namespace vundel::testing
