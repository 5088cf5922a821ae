#include "live/LiveSocket.h"

#include "api/APIClient.h"
#include "api/Cancellation.h"
#include "live/SocketConnection.h"
#include "model/Clock.h"

#include <algorithm>

namespace vundel {

namespace {

QCoro::Task<void> sleepFor(std::chrono::milliseconds duration, CancelToken cancel) {
    Timer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await waitForSignal(&timer, &Timer::timeout, cancel);
}

// Frames applied between two turns of the event loop: a burst of thousands arrives in one
// read, and the windows repaint (and deleted objects go) only between turns.
constexpr int kFramesPerTurn = 32;

APIError signedOut() {
    return APIError(401, QStringLiteral("unauthenticated"), messages::kSignInAgain);
}

} // namespace

struct LiveSocket::Run {
    CancelSource cancel;
    // The sign-in session the loop belongs to; nothing of a later one is read or applied.
    quint64 generation = 0;
    int attempt = 0;
    bool hadSnapshot = false;
    bool gotSnapshot = false;
};

LiveSocket::LiveSocket(APIClient* api, const LiveTiming& timing, QObject* parent)
    : QObject(parent), m_api(api), m_timing(timing) {}

LiveSocket::~LiveSocket() {
    // The loop wakes up cancelled and ends without touching this object.
    if (m_run)
        m_run->cancel.cancel();
}

std::chrono::milliseconds LiveSocket::backoffDelay(int attempt, const LiveTiming& timing) {
    std::chrono::milliseconds delay = timing.backoffFirst;
    for (int i = 0; i < attempt && delay < timing.backoffLongest; ++i)
        delay *= 2;
    return std::min(delay, timing.backoffLongest);
}

void LiveSocket::setStatus(Status status) {
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged(status);
}

void LiveSocket::startLoop() {
    auto run = std::make_shared<Run>();
    run->generation = m_api ? m_api->sessionGeneration() : 0;
    // Set first: the loop may end before runLoop returns (no tokens at all).
    m_run = run;
    runLoop(QPointer<LiveSocket>(this), run);
}

void LiveSocket::stopLoop() {
    if (m_run) {
        m_run->cancel.cancel();
        m_run.reset();
    }
    if (m_connection) {
        m_connection->retire(QWebSocketProtocol::CloseCodeGoingAway);
        m_connection = nullptr;
    }
}

void LiveSocket::noteSnapshot() {
    if (!m_run)
        return;
    m_run->gotSnapshot = true;
    m_run->hadSnapshot = true;
    m_run->attempt = 0;
}

bool LiveSocket::loopHadSnapshot() const {
    return m_run && m_run->hadSnapshot;
}

bool LiveSocket::connectionHadSnapshot() const {
    return m_run && m_run->gotSnapshot;
}

QCoro::Task<void> LiveSocket::runLoop(QPointer<LiveSocket> self, std::shared_ptr<Run> run) {
    const CancelToken cancel = run->cancel.token();
    // After every wait: the loop was cancelled (stopLoop, or its owner went) or goes on.
    const auto over = [&] { return cancel.isCancelled() || !self; };
    bool firstConnection = true;
    bool lastHadSnapshot = false;
    while (!over()) {
        run->gotSnapshot = false;
        self->connectionStarting();
        const QPointer<APIClient> api = self->m_api;
        if (!api)
            co_return;

        // A connection that never got as far as a snapshot may have been refused for its
        // token: the next one asks for a new token first.
        const bool forceRefresh = !firstConnection && run->attempt > 0 && !lastHadSnapshot;
        firstConnection = false;
        std::optional<APIError> failure;
        QString token;
        try {
            if (forceRefresh)
                token = co_await api->refreshTokens(cancel);
            else
                token = co_await api->validAccessToken(cancel);
        } catch (const APIError& e) {
            failure = e;
        } catch (...) {
            failure = APIError(0, std::nullopt, messages::kCantReach);
        }
        if (over())
            co_return;
        if (!failure && (!api || api->sessionGeneration() != run->generation))
            failure = signedOut();

        bool feedOver = false;
        if (!failure) {
            QPointer<SocketConnection> connection = new SocketConnection(self->m_timing, self);
            self->m_connection = connection;
            connection->open(self->address(), token);
            int sinceTurn = 0;
            while (connection) {
                const QList<QString> texts = connection->takeTexts(kFramesPerTurn - sinceTurn);
                for (const QString& text : texts) {
                    ++sinceTurn;
                    if (!api || api->sessionGeneration() != run->generation) {
                        failure = signedOut();
                        break;
                    }
                    if (self->textReceived(text.toUtf8()) == FrameOutcome::feedOver) {
                        feedOver = true;
                        break;
                    }
                    // A frame's callback may have stopped or restarted the socket.
                    if (over())
                        co_return;
                }
                if (failure || feedOver || !connection)
                    break;
                if (sinceTurn >= kFramesPerTurn) {
                    // Frames that arrive meanwhile queue behind the rest, in order.
                    sinceTurn = 0;
                    co_await sleepFor(std::chrono::milliseconds(0), cancel);
                    if (over())
                        co_return;
                    continue;
                }
                if (connection->hasEnded())
                    break;
                co_await waitForSignal(connection.data(), &SocketConnection::changed, cancel);
                if (over())
                    co_return;
            }
            if (connection)
                connection->retire(QWebSocketProtocol::CloseCodeNormal);
            if (self->m_connection == connection)
                self->m_connection = nullptr;
        }

        if (feedOver || (failure && failure->status() == 401)) {
            self->connectionEnded(feedOver ? std::nullopt : failure);
            if (over())
                co_return;
            self->setStatus(Status::closed);
            if (self->m_run == run)
                self->m_run.reset();
            co_return;
        }

        self->connectionEnded(std::nullopt);
        if (over())
            co_return;
        self->setStatus(Status::reconnecting);
        lastHadSnapshot = run->gotSnapshot;
        const std::chrono::milliseconds delay = backoffDelay(run->attempt, self->m_timing);
        emit self->reconnectScheduled(delay.count());
        co_await sleepFor(delay, cancel);
        if (over())
            co_return;
        ++run->attempt;
    }
}

} // namespace vundel
