#pragma once

// What the live tests share: timings short enough to run every back-off, ping and time-out
// in milliseconds, and waits on a socket.

#include "ClientHarness.h"
#include "FakeDesktop.h"
#include "LiveFeeds.h"
#include "live/LiveSocket.h"
#include "live/LiveTiming.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTest>

#include <optional>

namespace vundel::testing {

/// Back-off of 20, 40, 80 ms (at most 160); pings that never come in a test's lifetime.
inline LiveTiming fastTiming() {
    LiveTiming t;
    t.backoffFirst = std::chrono::milliseconds(20);
    t.backoffLongest = std::chrono::milliseconds(160);
    t.pingInterval = std::chrono::seconds(30);
    t.pongTimeout = std::chrono::seconds(30);
    t.openTimeout = std::chrono::seconds(5);
    t.commandTimeout = std::chrono::seconds(5);
    t.noticeDuration = std::chrono::milliseconds(200);
    return t;
}

inline bool waitForStatus(const LiveSocket& socket, LiveSocket::Status status, int ms = 10000) {
    return QTest::qWaitFor([&] { return socket.status() == status; }, ms);
}

/// A call to the stand-in made after the app's requests so far, and answered after the
/// stand-in read them: what did not reach it by then was never sent.
inline bool serviceBarrier(ClientHarness& h) {
    return await(h.api->fetchSessions()).ok();
}

inline standin::LiveFeeds& feeds(ClientHarness& h) {
    return h.server.feeds();
}

/// Runs out what is left in the queue: objects deleted later, coroutines resumed by posted events.
inline void flushPosted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

/// After a socket went away: until the stand-in saw its connections end (a frozen one may
/// never be seen, so the wait gives up after a second), then what is left in the queue.
inline void settleClosed(ClientHarness& h) {
    using Feed = standin::LiveFeeds::Feed;
    [[maybe_unused]] const bool seenClosed = QTest::qWaitFor(
        [&] {
            return feeds(h).openConnections(Feed::console) == 0 &&
                   feeds(h).openConnections(Feed::earnings) == 0;
        },
        1000);
    flushPosted();
}

inline QString consolePath(const QString& sessionId) {
    return QStringLiteral("/api/v1/ws/console/sessions/") + sessionId;
}

inline const QString kEarningsPath = QStringLiteral("/api/v1/ws/performers/me/earnings");
inline const QString kRefreshPath = QStringLiteral("/auth/native/refresh");

/// A session record as the stand-in holds it, with some members changed.
inline QJsonObject wireSession(ClientHarness& h, const QString& id,
                               const QJsonObject& changes = {}) {
    QJsonObject session = *h.server.state().findSession(id);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        session.insert(it.key(), it.value());
    return session;
}

} // namespace vundel::testing
