#pragma once

// The shared objects of a signed-in app against a fresh stand-in, and ways
// to show a page and wait for what it shows.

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

#include <QTest>
#include <QWidget>

#include <memory>

namespace vundel::testing {

struct SettingsKit {
    explicit SettingsKit(bool signIn = true, NotificationCenter* center = nullptr) {
        if (signIn)
            h.signIn();
        auth = std::make_unique<AuthModel>(h.api.get(), &h.cache);
        if (signIn && !await(auth->reload()).ok())
            qFatal("reload did not finish");
        router = std::make_unique<Router>();
        live = std::make_unique<LiveStore>(h.api.get(), &desktop, LiveTiming{});
        push = std::make_unique<PushManager>(center ? center : &notifications, h.api.get());
        context = AppContext{auth.get(), router.get(), live.get(), push.get(), &connectivity,
                             &h.cache,   &h.network,   nullptr,    &desktop};
        h.server.clearRequests();
    }

    /// Shows the page in a window of its own and keeps it for the test.
    template <class W> W* show(W* page) {
        page->resize(900, 700);
        page->show();
        shown.reset(page);
        return page;
    }

    /// The network goes away: every request ends without an answer.
    void goOffline() {
        h.api->setRequestTimeout(300);
        h.server.delayNext("", QRegularExpression(".*"), 1000, 20000);
        connectivity.applyReachability(false);
    }
    void goOnline() {
        h.server.clearRules();
        connectivity.applyReachability(true);
    }

    ClientHarness h;
    FakeDesktop desktop;
    FakeNotifications notifications;
    Connectivity connectivity{false};
    std::unique_ptr<AuthModel> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<LiveStore> live;
    std::unique_ptr<PushManager> push;
    AppContext context;
    std::unique_ptr<QWidget> shown;
};

} // namespace vundel::testing
