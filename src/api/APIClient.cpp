/*
 * Sends the service's REST calls under one signed-in session and renews its access token when
 * needed. A call takes a token, goes out once, and after a 401 goes out a second time with a
 * refreshed token; a second 401 ends the session. Callers that need a refresh at the same time
 * share one flight, which runs detached from them and wakes them when it is done. The generation
 * number ties a flight to its session, so an answer that arrives after `clearSession` changes
 * nothing. Coroutines here may outlive the client, so they work on copies and check a `QPointer`
 * after waiting.
 */
#include "api/APIClient.h"

#include "api/DataCache.h"
#include "api/ReplyLimits.h"
#include "api/SendOnce.h"
#include "api/TokenStore.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoroNetworkReply>

namespace vundel {

namespace {

// The same status as a refusal by the service, but made without a reply. In `request` it leaves
// before the first send, so it starts no retry.
APIError unauthenticated() {
    return APIError(401, QStringLiteral("unauthenticated"), messages::kSignInAgain);
}

// One attempt with one token; retrying is left to `request`. Parameters are taken by value because
// the coroutine frame must own them across the wait.
QCoro::Task<QByteArray> send(QNetworkAccessManager* session, QNetworkRequest request,
                             QByteArray method, std::optional<QByteArray> body, QString token,
                             ReplyLimits limits, CancelToken cancel) {
    cancel.throwIfCancelled();
    // Set last, so no extra header can stand in for them.
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = sendRequest(session, request, method, body);
    if (CancelState* notifier = cancel.notifier())
        QObject::connect(notifier, &CancelState::cancelled, reply, &QNetworkReply::abort);
    // Attached before the wait, so the limits apply while the reply is still coming in.
    ReplyWatch watch(reply, limits);
    if (!co_await replyFinished(reply))
        throw Cancellation();
    reply->deleteLater();
    watch.settle();
    // A broken limit outranks the status: even a 200 is dropped here.
    if (const auto error = watch.error())
        throw *error;

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status with a body cut short is no answer either: nothing partial is decoded.
    if (!statusAttribute.isValid() || answerLost(reply, statusAttribute.toInt())) {
        // A time-out and an abort look alike; only the token tells them apart.
        if (cancel.isCancelled())
            throw Cancellation();
        // Status 0 stands for "no HTTP answer", so it can't match the 401 checks further up.
        throw APIError(0, std::nullopt, messages::kCantReach);
    }
    const int status = statusAttribute.toInt();
    const QByteArray bytes = watch.takeBody();
    if (status >= 200 && status <= 299)
        co_return bytes;
    const ErrorEnvelope envelope = ErrorEnvelope::read(bytes);
    const std::optional<QString> code = envelope.error ? envelope.error->code : std::nullopt;
    const std::optional<QString> message = envelope.error ? envelope.error->message : std::nullopt;
    throw APIError(status, code, userMessage(status, code, message));
}

} // namespace

// The state shared by one refresh and its waiters. `accessToken` and `error` mean something only
// once `done` is true, and `done` is set before `finished` fires.
struct APIClient::RefreshFlight {
    quint64 generation = 0;
    bool done = false;
    QString accessToken;
    std::exception_ptr error;
    // The waiters' wake-up call.
    std::unique_ptr<SignalRace> finished = std::make_unique<SignalRace>();
};

APIClient::APIClient(QUrl baseURL, AuthClient auth, QNetworkAccessManager* session,
                     TokenStore* store, DataCache* cache, std::optional<AuthTokens> tokens,
                     QObject* parent)
    : QObject(parent), m_baseURL(std::move(baseURL)), m_auth(std::move(auth)), m_session(session),
      m_store(store), m_cache(cache), m_tokens(std::move(tokens)),
      m_isSignedIn(m_tokens.has_value()) {}

APIClient::~APIClient() = default;

void APIClient::setIsSignedIn(bool value) {
    if (m_isSignedIn == value)
        return;
    m_isSignedIn = value;
    emit isSignedInChanged(value);
}

// The generation stays as it is, because a refresh renews the session and does not start another.
// The signal comes last, so its slots already see the new tokens.
void APIClient::setTokens(const AuthTokens& tokens) {
    m_tokens = tokens;
    m_store->saveTokens(tokens);
    setIsSignedIn(true);
}

// Signals only after tokens, generation, store and cache are dealt with, so a slot that reads the
// client finds the session fully ended.
void APIClient::clearSession() {
    m_tokens.reset();
    ++m_generation;
    // A refresh still under way belongs to the ended session: its waiters get
    // "unauthenticated", and the next session starts a refresh of its own.
    m_refreshTask.reset();
    m_store->deleteTokens();
    if (m_cache)
        m_cache->clear();
    setIsSignedIn(false);
}

QCoro::Task<QString> APIClient::validAccessToken(CancelToken cancel) {
    if (!m_tokens)
        throw unauthenticated();
    // Negative once the token has expired, so that case refreshes too. With 12 s left, 12000 is
    // below 30000 and a refresh runs; with 45 s left the held token is returned.
    const qint64 remainingMs = QDateTime::currentDateTimeUtc().msecsTo(m_tokens->accessExpiresAt);
    if (remainingMs < 30000)
        co_return co_await refreshTokens(cancel);
    // A copy: co_return moves from what it is given.
    co_return QString(m_tokens->accessToken);
}

QCoro::Task<QString> APIClient::refreshTokens(CancelToken cancel) {
    cancel.throwIfCancelled();
    std::shared_ptr<RefreshFlight> flight = m_refreshTask;
    if (flight && flight->generation != m_generation)
        flight.reset();
    if (!flight) {
        if (!m_tokens)
            throw unauthenticated();
        flight = std::make_shared<RefreshFlight>();
        flight->generation = m_generation;
        // Published before the refresh starts, so that `finishRefresh` finds this flight and
        // removes it even if the refresh ends at once.
        m_refreshTask = flight;
        // The task is not awaited and gets no cancel token: one caller giving up must not stop the
        // refresh for the others.
        runRefresh(QPointer<APIClient>(this), flight, m_auth, m_tokens->refreshToken);
    }
    // A flight that is already done has fired its signal, and waiting for it then would miss it.
    if (!flight->done)
        co_await waitForSignal(flight->finished.get(), &SignalRace::fired, cancel);
    // Woken without a result means this caller's own cancellation; the refresh itself goes on.
    if (!flight->done)
        throw Cancellation();
    if (flight->error)
        std::rethrow_exception(flight->error);
    co_return QString(flight->accessToken);
}

// Static and fed with copies, so it can finish after the client is destroyed. Every exception is
// caught, as one that escaped would leave the waiters without their signal.
QCoro::Task<void> APIClient::runRefresh(QPointer<APIClient> self,
                                        std::shared_ptr<RefreshFlight> flight, AuthClient auth,
                                        QString refreshToken) {
    std::optional<AuthTokens> tokens;
    std::exception_ptr error;
    try {
        tokens = co_await auth.refreshSession(refreshToken);
    } catch (...) {
        error = std::current_exception();
    }
    if (self)
        self->finishRefresh(*flight, tokens, error);
    else
        flight->error = std::make_exception_ptr(Cancellation());
    // Set before the signal, because a waiter resumed by it checks `done` straight away.
    flight->done = true;
    emit flight->finished->fired();
}

void APIClient::finishRefresh(RefreshFlight& flight, const std::optional<AuthTokens>& tokens,
                              std::exception_ptr error) {
    // After `clearSession` a newer flight may stand here, and that one must stay.
    if (m_refreshTask.get() == &flight)
        m_refreshTask.reset();
    if (flight.generation != m_generation) {
        // The session this refresh belonged to is gone: change nothing.
        flight.error = std::make_exception_ptr(unauthenticated());
        return;
    }
    if (tokens) {
        setTokens(*tokens);
        flight.accessToken = tokens->accessToken;
        return;
    }
    try {
        // Without tokens there is an error, as `runRefresh` fills one of the two. Rethrowing it is
        // the way to look at its type.
        std::rethrow_exception(error);
    } catch (const APIError& e) {
        // Only a 401 ends the session. Other failures, such as status 0 when offline, keep the
        // tokens, so a later call can try again.
        if (e.status() == 401) {
            clearSession();
            flight.error = std::make_exception_ptr(APIError(401, e.code(), e.message()));
            return;
        }
    } catch (...) {
    }
    flight.error = error;
}

QCoro::Task<QByteArray> APIClient::request(QByteArray method, QString path, QueryItems query,
                                           std::optional<QByteArray> body,
                                           std::optional<QByteArray> contentType, Headers headers,
                                           CancelToken cancel) {
    cancel.throwIfCancelled();
    // The client may be destroyed during any wait below. The session pointer and limits are
    // therefore copied now, and `self` is checked before members are used again.
    QPointer<APIClient> self(this);
    QNetworkAccessManager* session = m_session;
    const ReplyLimits limits = m_limits;

    QNetworkRequest req(endpointURL(path, query));
    req.setTransferTimeout(m_timeoutMs);
    // A redirect to another scheme, host or port is not followed, which keeps the bearer token at
    // the origin it was meant for.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::SameOriginRedirectPolicy);
    if (contentType)
        req.setRawHeader("Content-Type", *contentType);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        req.setRawHeader(it.key(), it.value());

    const QString token = co_await validAccessToken(cancel);
    if (!self)
        throw Cancellation();

    try {
        co_return co_await send(session, req, method, body, token, limits, cancel);
    } catch (const APIError& e) {
        // A 401 falls through to the retry below, since `co_await` is not allowed inside a catch
        // handler.
        if (e.status() != 401)
            throw;
    }
    if (!self)
        throw Cancellation();

    // Refreshes whatever the clock says: `validAccessToken` could return the very token just
    // refused.
    const QString fresh = co_await self->refreshTokens(cancel);
    if (!self)
        throw Cancellation();

    std::optional<APIError> second;
    try {
        co_return co_await send(session, req, method, body, fresh, limits, cancel);
    } catch (const APIError& e) {
        if (e.status() != 401)
            throw;
        // Kept in a local, so it can still be thrown when the client is gone.
        second = e;
    }
    if (self)
        self->clearSession();
    throw *second;
}

QUrl APIClient::endpointURL(const QString& path, const QueryItems& query) const {
    return appendingPath(m_baseURL, path.toUtf8(), query);
}

QUrl APIClient::socketURL(const QString& path) const {
    QUrl url = endpointURL(path);
    // An `http` base gives `ws`; any other scheme gives `wss`.
    url.setScheme(m_baseURL.scheme() == u"http" ? QStringLiteral("ws") : QStringLiteral("wss"));
    return url;
}

// An identifier refused by `pathSegment` gives an empty URL here, whereas `pathWith` throws.
QUrl APIClient::consoleSocketURL(const QString& sessionId) const {
    const auto segment = pathSegment(sessionId);
    if (!segment)
        return {};
    return socketURL(QStringLiteral("/api/v1/ws/console/sessions/") +
                     QString::fromLatin1(*segment));
}

QUrl APIClient::earningsSocketURL() const {
    return socketURL(QStringLiteral("/api/v1/ws/performers/me/earnings"));
}

} // namespace vundel
