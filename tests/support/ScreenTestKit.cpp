#include "ScreenTestKit.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkReply>
#include <QRegularExpression>

namespace vundel::testing {

LiveTiming shortLiveTiming() {
    LiveTiming t;
    // Reconnect waits stay within 160 ms to keep tests quick, while 30 s for ping and pong
    // outlasts a short test.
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

ScreenTestKit::ScreenTestKit(Start start, standin::Fixture::Kind fixture)
    : ScreenTestKit(Setup{.start = start, .fixture = fixture}) {}

ScreenTestKit::ScreenTestKit(Setup setup) : m_setup(std::move(setup)) {
    if (m_setup.fixture != standin::Fixture::Kind::activePerformer)
        h.server.resetState(m_setup.fixture);
    // Runs after resetState(), which would otherwise wipe these changes, and before build(), so
    // the first reload already sees them.
    if (m_setup.shape)
        m_setup.shape(h.server.state());
    if (m_setup.notificationsRefused) {
        notifications.status = AuthorizationStatus::denied;
        notifications.grant = false;
    }
    if (m_setup.start != Start::signedOut)
        h.signIn();
    preferences = std::make_unique<Preferences>(h.scratch.filePath("prefs.ini"));
    if (!m_setup.buildNow)
        return;
    build();
    // Drops the requests made while building, so a test counts only its own. With tokensOnly, or
    // when the test calls build() itself, they stay recorded.
    if (m_setup.start != Start::tokensOnly)
        h.server.clearRequests();
}

ScreenTestKit::~ScreenTestKit() {
    shown.reset();
    // The live store's sockets go before the stand-in that serves them.
    live.reset();
    // Carries out pending deleteLater() calls while the harness and other members still exist;
    // members are destroyed only after this body.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ScreenTestKit::build() {
    auth = std::make_unique<AuthModel>(h.api.get(), &h.cache);
    // Only signedIn loads the account; tokensOnly leaves the client with tokens and the model not
    // yet reloaded.
    if (m_setup.start == Start::signedIn && !await(auth->reload()).ok())
        qFatal("reload did not finish");
    router = std::make_unique<Router>();
    live = std::make_unique<LiveStore>(h.api.get(), &desktop, m_setup.timing);
    // A center passed in the setup replaces the built-in fake, so notificationsRefused has no
    // effect on it. The kit does not own it, and it must outlive the kit.
    NotificationCenter* center = m_setup.notifications ? m_setup.notifications : &notifications;
    push = std::make_unique<PushManager>(center, h.api.get());
    delegate = std::make_unique<AppDelegate>(center, push.get(), [] {});
    context = AppContext{auth.get(), router.get(), live.get(),     push.get(), &connectivity,
                         &h.cache,   &h.network,   delegate.get(), &desktop};
    context.preferences = preferences.get();
    // Comes last because the services are reached through the pointers set above, preferences
    // included.
    if (m_setup.connectServices)
        context.connectServices();
}

bool ScreenTestKit::refresh() {
    return await(live->refresh()).ok();
}

void ScreenTestKit::loadSessions() {
    // Accepts a refresh that ended in an error, where refresh() would return false.
    if (!await(live->refresh()).finished)
        qFatal("refresh did not finish");
    h.server.clearRequests();
}

void ScreenTestKit::rebuildLive() {
    live = std::make_unique<LiveStore>(h.api.get(), &desktop, m_setup.timing);
    // The assignment above destroyed the old store, so context must be pointed at the new one;
    // copies of context made earlier still hold the old pointer.
    context.live = live.get();
}

void ScreenTestKit::reshapePerformer(const QString& key, const QJsonValue& value) {
    // Needs a fixture that has a performer. The reload then brings the edited record into the
    // model.
    h.server.state().performer->insert(key, value);
    if (!await(auth->reload()).ok())
        qFatal("reload did not finish");
    h.server.clearRequests();
}

void ScreenTestKit::endActiveSessions() {
    for (QJsonObject& s : h.server.state().sessions) {
        const QString state = s.value("state").toString();
        if (state == "live" || state == "paused")
            s.insert("state", "ended");
    }
}

QList<standin::RecordedRequest> ScreenTestKit::apiRequests() const {
    QList<standin::RecordedRequest> out;
    for (const auto& r : h.server.requests())
        if (r.path.startsWith(QLatin1String("/api/")))
            out.append(r);
    return out;
}

int ScreenTestKit::commandCount(const QString& type, const QString& action) {
    int n = 0;
    for (const QJsonObject& c : wire().commands()) {
        // An empty action matches every command of the type: with one "a" and one "b", the count
        // is 2 without an action and 1 for "a".
        if (c.value("type").toString() == type &&
            (action.isEmpty() || c.value("action").toString() == action))
            ++n;
    }
    return n;
}

bool ScreenTestKit::requestsEnded() const {
    // Replies stay children of their manager until they are deleted.
    const auto replies = h.network.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    // Finished replies awaiting deletion are still listed, hence the isFinished() check; an empty
    // list counts as ended.
    return std::all_of(replies.begin(), replies.end(),
                       [](const QNetworkReply* r) { return r->isFinished(); });
}

void ScreenTestKit::goOffline() {
    h.api->setRequestTimeout(300);
    h.server.delayNext("", QRegularExpression(".*"), 1000, 20000);
    connectivity.applyReachability(false);
}

void ScreenTestKit::goOnline() {
    // Rules go first, so that requests set off by the return of reachability are not delayed.
    h.server.clearRules();
    connectivity.applyReachability(true);
}

ScreenTestKit::Setup shellStart(ScreenTestKit::Start start, bool buildNow) {
    return {.start = start,
            .notificationsRefused = true,
            .connectServices = true,
            .buildNow = buildNow};
}

QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace vundel::testing
