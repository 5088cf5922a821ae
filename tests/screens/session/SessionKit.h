#pragma once

// What the session screen tests share: records made by hand, and the app's shared objects
// on a signed-in stand-in with live timings short enough for tests.

#include "ClientHarness.h"
#include "LiveFeeds.h"
#include "api/AuthModel.h"
#include "appstate/AppDelegate.h"
#include "appstate/Connectivity.h"
#include "appstate/PushManager.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "platform/Desktop.h"
#include "platform/NotificationCenter.h"
#include "screens/common/AppContext.h"

#include <QTest>

#include <memory>

namespace vundel::testing {

// A time within the hour after 19:00 UTC, so at(1) is 19:01:00 and at(5, 30) is 19:05:30. Fixed
// times keep the order of records the same on every run. Minute and second have to stay within 0
// to 59.
inline Date at(int minute, int second = 0) {
    return QDateTime(QDate(2025, 3, 7), QTime(19, minute, second), Qt::UTC);
}

inline ConsoleTip makeTip(const QString& id, const Date& when, std::optional<QString> message = {},
                          const QString& sender = QStringLiteral("acc_fan"),
                          const QString& name = QStringLiteral("aline.m")) {
    ConsoleTip t;
    t.id = id;
    t.senderAccountId = sender;
    t.username = name;
    // The amounts belong together: 2000 less the fee of 200 gives the net 1800. A test that
    // changes one has to change the others too.
    t.amountMinor = 2000;
    t.feeMinor = 200;
    t.netMinor = 1800;
    t.currency = QStringLiteral("RWF");
    t.message = std::move(message);
    t.confirmedAt = when;
    return t;
}

// The default sender differs from that of makeTip(), so a tip and a message made with defaults
// come from two accounts.
inline Message makeMessage(const QString& id, const Date& when, const QString& body,
                           MessageKind kind = MessageKind::message, bool gift = false,
                           const QString& sender = QStringLiteral("acc_fan2"),
                           const QString& name = QStringLiteral("jp")) {
    Message m;
    m.id = id;
    m.senderAccountId = sender;
    m.username = name;
    m.body = body;
    m.kind = kind;
    m.gift = gift;
    m.createdAt = when;
    return m;
}

inline Block makeBlock(const QString& accountId, const QString& name, BlockScope scope) {
    Block b;
    b.accountId = accountId;
    b.username = name;
    b.scope = scope;
    b.createdAt = at(0);
    return b;
}

inline Snapshot makeSnapshot(SessionState state = SessionState::live) {
    Snapshot s;
    s.session.id = QStringLiteral("ses_1");
    s.session.title = QStringLiteral("Friday night");
    s.session.state = state;
    s.session.createdAt = s.session.updatedAt = at(0);
    // A draft has no start time. Any other state starts at 19:01, one minute after creation.
    if (state != SessionState::draft)
        s.session.startedAt = at(1);
    return s;
}

class KitDesktop : public Desktop {
public:
    bool active = true;
    bool isApplicationActive() const override { return active; }
    void setBadgeCount(std::optional<qint64>) override {}
    // The flag is set before the signal, so a slot that asks isApplicationActive() already gets
    // true.
    void becomeActive() {
        active = true;
        emit applicationBecameActive();
    }
};

// Refuses permission and drops whatever is presented, so no test depends on the notification
// settings of the machine.
class KitNotifications : public NotificationCenter {
public:
    QCoro::Task<AuthorizationStatus> authorizationStatus() override {
        co_return AuthorizationStatus::denied;
    }
    QCoro::Task<bool> requestAuthorization() override { co_return false; }
    void registerForRemoteNotifications() override {}
    void openSystemSettings() override {}
    void present(const QString&, const QString&, const QVariantMap&) override {}
};

// Reconnects and notices take milliseconds, so a test can wait for them. Ping, pong, open and
// command limits stay in seconds, so they don't run out in the middle of a short test.
inline LiveTiming kitTiming() {
    LiveTiming t;
    t.backoffFirst = std::chrono::milliseconds(20);
    t.backoffLongest = std::chrono::milliseconds(160);
    t.pingInterval = std::chrono::seconds(30);
    t.pongTimeout = std::chrono::seconds(30);
    t.openTimeout = std::chrono::seconds(5);
    t.commandTimeout = std::chrono::seconds(5);
    t.noticeDuration = std::chrono::milliseconds(200);
    t.presenceInterval = std::chrono::milliseconds(1500);
    return t;
}

/// The shared objects on a signed-in stand-in; nothing loaded yet.
struct SessionKit {
    // The order matters: the stores need the signed-in api, delegate takes push, and context
    // copies the pointers, so it is filled last.
    SessionKit() {
        h.signIn();
        auth = std::make_unique<AuthModel>(h.api.get(), &h.cache);
        router = std::make_unique<Router>();
        live = std::make_unique<LiveStore>(h.api.get(), &desktop, kitTiming());
        push = std::make_unique<PushManager>(&notifications, h.api.get());
        delegate = std::make_unique<AppDelegate>(&notifications, push.get(), [] {});
        context = AppContext{auth.get(), router.get(), live.get(),     push.get(), &connectivity,
                             &h.cache,   &h.network,   delegate.get(), &desktop};
    }
    // The live store goes first, then the event loop runs for 30 ms so that closing work can
    // finish while the harness and the desktop still exist.
    ~SessionKit() {
        live.reset();
        QTest::qWait(30);
    }
    bool refresh() { return await(live->refresh()).ok(); }
    /// A new live store, reading the cache as the app does at start.
    void rebuildLive() {
        // The new store is built before the old one is destroyed. The pointer in context must
        // follow, or it would point to the destroyed store; a screen that still uses the old store
        // must be gone before this call.
        live = std::make_unique<LiveStore>(h.api.get(), &desktop, kitTiming());
        context.live = live.get();
    }
    /// Ends every live or paused session of the stand-in, so a draft can become the live one.
    void endActiveSessions() {
        for (QJsonObject& s : h.server.state().sessions) {
            const QString state = s.value("state").toString();
            if (state == "live" || state == "paused")
                s.insert("state", "ended");
        }
    }
    // An empty action matches every command of the type.
    int commandCount(const QString& type, const QString& action = {}) {
        int n = 0;
        for (const QJsonObject& c : wire().commands()) {
            if (c.value("type").toString() == type &&
                (action.isEmpty() || c.value("action").toString() == action))
                ++n;
        }
        return n;
    }
    standin::LiveFeeds& wire() { return h.server.feeds(); }
    QJsonObject* wireSession(const QString& id) { return h.server.state().findSession(id); }

    // Declared before the objects that keep pointers to it, and so destroyed after them.
    ClientHarness h;
    KitDesktop desktop;
    KitNotifications notifications;
    Connectivity connectivity{false};
    std::unique_ptr<AuthModel> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<LiveStore> live;
    std::unique_ptr<PushManager> push;
    std::unique_ptr<AppDelegate> delegate;
    AppContext context;
};

} // namespace vundel::testing
