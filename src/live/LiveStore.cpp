#include "live/LiveStore.h"

#include "api/APIClient.h"
#include "api/AuthModel.h"
#include "api/DataCache.h"
#include "live/Logging.h"
#include "model/TextFormatting.h"
#include "platform/Desktop.h"

namespace vundel {

namespace {

const QString kSessionsKey = QStringLiteral("sessions");
const QString kEarningsKey = QStringLiteral("earnings");

NewSession againFrom(const Session& old) {
    NewSession next;
    next.title = old.title;
    next.venueId = old.venueId;
    next.announceToFans = false;
    return next;
}

} // namespace

LiveStore::GiftNotice LiveStore::noticeFor(const ConsoleTip& gift) {
    GiftNotice notice;
    notice.id = gift.id;
    notice.title = QStringLiteral("New gift: ") + formatRWF(gift.netMinor);
    notice.detail = gift.message ? gift.username + QStringLiteral(": ") + *gift.message
                                 : QStringLiteral("from ") + gift.username;
    return notice;
}

LiveStore::LiveStore(APIClient* api, Desktop* desktop, const LiveTiming& timing, QObject* parent)
    : QObject(parent), m_api(api), m_desktop(desktop), m_timing(timing),
      m_console(new ConsoleSocket(api, timing, this)),
      m_earnings(new EarningsSocket(api, timing, this)) {
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &Timer::timeout, this, [this] { setNotice(std::nullopt); });

    const QPointer<LiveStore> self(this);
    m_console->setOnActivity([self](const ConsoleSocket::Activity& activity) {
        if (self && activity.tip())
            self->showGiftNotice(*activity.tip());
    });
    m_earnings->setOnGift([self](const ConsoleTip& gift) {
        if (self)
            self->showGiftNotice(gift);
    });

    if (DataCache* cache = api ? api->cache() : nullptr) {
        keepSessions(cachedLoadable<QList<Session>>(*cache, kSessionsKey));
        m_balance = cachedLoadable<Earnings>(*cache, kEarningsKey);
    }
    if (desktop)
        connect(desktop, &Desktop::applicationBecameActive, this, &LiveStore::becameActive);
    // The sign-out reset runs here, window or not.
    if (api) {
        connect(api, &APIClient::isSignedInChanged, this, [this](bool signedIn) {
            if (!signedIn)
                reset();
        });
    }
    connect(m_console, &LiveSocket::statusChanged, this, &LiveStore::syncLiveFeedFlag);
    connect(m_earnings, &LiveSocket::statusChanged, this, &LiveStore::syncLiveFeedFlag);
}

LiveStore::~LiveStore() = default;

void LiveStore::setSessions(SessionsLoadable sessions) {
    keepSessions(std::move(sessions));
    emit sessionsChanged();
}

void LiveStore::keepSessions(SessionsLoadable sessions) {
    m_sessions = std::move(sessions);
    if (const QList<Session>* list = m_sessions.value())
        m_lastAnswer = *list;
    else if (m_sessions.isLoading())
        m_lastAnswer.clear();
}

void LiveStore::setBalance(BalanceLoadable balance) {
    m_balance = std::move(balance);
    emit balanceChanged();
}

void LiveStore::setNotice(std::optional<GiftNotice> notice) {
    if (m_notice == notice)
        return;
    m_notice = std::move(notice);
    emit noticeChanged();
}

std::optional<Session> LiveStore::liveSession() const {
    // A failed refresh says nothing of the live session: the last list that did stands.
    const QList<Session>* list = m_sessions.isFailed() ? &m_lastAnswer : m_sessions.value();
    if (!list)
        return std::nullopt;
    for (SessionState wanted : {SessionState::live, SessionState::paused}) {
        for (const Session& session : *list) {
            if (session.state == wanted)
                return session;
        }
    }
    return std::nullopt;
}

std::optional<Earnings> LiveStore::currentEarnings() const {
    // What the feed holds before it hears from the service (the cache's value, or an
    // earlier connection's) is older than the loaded balance.
    if (m_earnings->status() != LiveSocket::Status::closed && m_earnings->hasLiveEarnings() &&
        m_earnings->earnings())
        return m_earnings->earnings();
    if (const Earnings* loaded = m_balance.value())
        return *loaded;
    return std::nullopt;
}

void LiveStore::followAccount(AuthModel* auth) {
    if (m_auth || !auth)
        return;
    m_auth = auth;
    m_lastGoLive = goLiveAllowed();
    connect(auth, &AuthModel::performerChanged, this, &LiveStore::onAccountChanged);
    connect(auth, &AuthModel::stateChanged, this, &LiveStore::onAccountChanged);
}

std::optional<bool> LiveStore::goLiveAllowed() const {
    if (!m_auth || !m_auth->performer())
        return std::nullopt;
    return vundel::goLiveAllowed(*m_auth->performer());
}

void LiveStore::chooseEarningsFeed() {
    if (goLiveAllowed().value_or(true))
        m_earnings->stop();
    else
        m_earnings->start();
}

void LiveStore::onAccountChanged() {
    // The model notifies only once account, profile and state are all in place.
    const std::optional<bool> allowed = goLiveAllowed();
    if (allowed == m_lastGoLive)
        return;
    m_lastGoLive = allowed;
    if (m_auth->state().kind() != AuthModel::State::Kind::ready || !allowed)
        return;
    if (*allowed)
        m_earnings->stop();
    else
        m_earnings->start();
}

bool LiveStore::liveFeedIsActive() const {
    return m_console->status() == LiveSocket::Status::live ||
           m_earnings->status() == LiveSocket::Status::live;
}

void LiveStore::syncLiveFeedFlag() {
    const bool active = liveFeedIsActive();
    if (active == m_liveFeedActive)
        return;
    m_liveFeedActive = active;
    emit liveFeedIsActiveChanged(active);
}

QCoro::Task<void> LiveStore::refresh() {
    const QPointer<LiveStore> self(this);
    const QPointer<APIClient> api = m_api;
    if (!api)
        co_return;
    const quint64 generation = api->sessionGeneration();
    QCoro::Task<void> balance = reloadBalance();
    // Calls may overlap: one called off or left unanswered keeps what another applied.
    std::optional<SessionsLoadable> sessions = co_await refreshedUnlessKept<QList<Session>>(
        m_sessions, kSessionsKey, api->fetchSessions(), api->cache(), api);
    // Nothing fetched for a session that was signed out since is applied.
    if (self && api && api->sessionGeneration() == generation) {
        // A failure leaves the console where it was, until an answer says otherwise.
        const bool failed = sessions && sessions->isFailed();
        if (sessions)
            self->keepSessions(std::move(*sessions));
        // The console is pointed before the list is announced, so nobody who hears of a
        // new live session reads the previous one's snapshot as its own.
        if (!failed)
            self->followLiveSession();
        if (sessions)
            emit self->sessionsChanged();
    }
    co_await balance;
}

void LiveStore::followLiveSession() {
    const std::optional<Session> live = liveSession();
    const std::optional<QString> id = live ? std::optional<QString>(live->id) : std::nullopt;
    if (id == m_connectedId && (!id || m_console->status() != LiveSocket::Status::closed))
        return;
    m_connectedId = id;
    m_console->connectSession(id);
}

QCoro::Task<void> LiveStore::reloadBalance() {
    const QPointer<LiveStore> self(this);
    const QPointer<APIClient> api = m_api;
    if (!api)
        co_return;
    const quint64 generation = api->sessionGeneration();
    const quint64 order = ++m_balanceStarted;
    // Cached only once applied: an older answer that arrives last is kept nowhere.
    // A reload called off or left unanswered keeps what is shown by then.
    std::optional<BalanceLoadable> balance = co_await refreshedUnlessKept<Earnings>(
        m_balance, std::nullopt, api->fetchEarnings(), nullptr, api);
    if (!self || !api || api->sessionGeneration() != generation || !balance)
        co_return;
    if (order < self->m_balanceApplied)
        co_return;
    self->m_balanceApplied = order;
    if (const Earnings* earnings = balance->value(); earnings && api->cache())
        api->cache()->write(kEarningsKey, *earnings);
    self->setBalance(std::move(*balance));
}

void LiveStore::showGiftNotice(const ConsoleTip& gift) {
    setNotice(noticeFor(gift));
    // The notice stays its full time after the latest gift.
    m_noticeTimer.start(m_timing.noticeDuration);
    if (m_desktop && !m_desktop->isApplicationActive()) {
        ++m_unseen;
        m_desktop->setBadgeCount(m_unseen);
        emit unseenChanged(m_unseen);
    }
    reloadBalanceForGift();
}

void LiveStore::reloadBalanceForGift() {
    // A burst of gifts ends with the balance of after the last one, without a request each.
    const quint64 generation = m_api ? m_api->sessionGeneration() : 0;
    if (m_giftReloadRunning) {
        m_giftReloadWaiting = generation;
        return;
    }
    m_giftReloadRunning = true;
    // Nobody waits for it.
    runGiftReloads();
}

QCoro::Task<void> LiveStore::runGiftReloads() {
    const QPointer<LiveStore> self(this);
    const QPointer<APIClient> api = m_api;
    while (true) {
        self->m_giftReloadWaiting.reset();
        co_await self->reloadBalance();
        if (!self)
            co_return;
        // A reload that waited for a session signed out since is not asked for.
        if (!self->m_giftReloadWaiting || !api ||
            *self->m_giftReloadWaiting != api->sessionGeneration())
            break;
    }
    self->m_giftReloadWaiting.reset();
    self->m_giftReloadRunning = false;
}

void LiveStore::becameActive() {
    const bool had = m_unseen != 0;
    m_unseen = 0;
    if (m_desktop)
        m_desktop->setBadgeCount(std::nullopt);
    if (had)
        emit unseenChanged(0);
}

QCoro::Task<Session> LiveStore::reuse(Session old) {
    const QPointer<APIClient> api = m_api;
    if (!api)
        throw Cancellation();
    if (old.state == SessionState::draft)
        co_return co_await api->performSessionAction(old.id, SessionAction::start);
    const Session created = co_await api->createSession(againFrom(old));
    if (!api)
        throw Cancellation();
    if (old.posterUrl) {
        // The new session starts with or without the old poster.
        try {
            co_await api->reusePoster(created.id, *old.posterUrl);
        } catch (...) {
            qCWarning(lcLive, "The poster did not carry over to the new session");
        }
        if (!api)
            throw Cancellation();
    }
    co_return co_await api->performSessionAction(created.id, SessionAction::start);
}

void LiveStore::reset() {
    m_connectedId.reset();
    m_console->disconnectSession();
    m_earnings->stop();
    m_earnings->setEarnings(std::nullopt);
    m_earnings->setGifts(std::nullopt);
    setSessions(SessionsLoadable::loading());
    setBalance(BalanceLoadable::loading());
    setNotice(std::nullopt);
    const bool had = m_unseen != 0;
    m_unseen = 0;
    if (m_desktop)
        m_desktop->setBadgeCount(std::nullopt);
    if (had)
        emit unseenChanged(0);
}

} // namespace vundel
