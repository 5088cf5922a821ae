#pragma once

// What the live tests share: timings short enough to run every back-off, ping and time-out
// in milliseconds, and waits on a socket.

#include "ClientHarness.h"
#include "FakeDesktop.h"
#include "LiveFeeds.h"
#include "live/LiveSocket.h"
#include "live/LiveTiming.h"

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

/// Lets queued work (coroutines that resume, objects deleted later) run out.
inline void settle(int ms = 50) {
    QTest::qWait(ms);
}

inline standin::LiveFeeds& feeds(ClientHarness& h) {
    return h.server.feeds();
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
