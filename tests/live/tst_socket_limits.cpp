// Both live feeds against openings refused by a proxy that keeps the connection: each
// refusal ends the connection at once and the back-off runs from the first one, a refused
// token goes through a refresh. Against the stand-in with a message larger than they take,
// whole or in many frames: the connection is closed as "too much data" and opened again, and
// a message under the bound is read as usual.

#include "LiveSupport.h"
#include "RefusingGate.h"
#include "SteppedClock.h"
#include "live/ConsoleSocket.h"
#include "live/EarningsSocket.h"
#include "live/SocketConnection.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using standin::LiveFeeds;
using Feed = LiveFeeds::Feed;
using Status = LiveSocket::Status;

class TestSocketLimits : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { flushPosted(); }
    void refusedOpeningEndsAtOnce_data();
    void refusedOpeningEndsAtOnce();
    void refusedOpeningsBackOffFromTheFirst_data();
    void refusedOpeningsBackOffFromTheFirst();
    void refusedTokenOnOpeningRefreshesFirst_data();
    void refusedTokenOnOpeningRefreshesFirst();
    void oversizedMessageReconnects_data();
    void oversizedMessageReconnects();
};

namespace {

constexpr qint64 kLimit = 64 * 1024;
constexpr int kTooMuchData = 1009;

LiveTiming limitedTiming() {
    LiveTiming t = fastTiming();
    t.maxMessageBytes = kLimit;
    return t;
}

// Not JSON, so a message that gets through is dropped without effect on the state.
QString filler(qint64 bytes) {
    return QString(bytes, u'x');
}

std::unique_ptr<LiveSocket> startFeed(APIClient* api, bool earnings, const LiveTiming& timing) {
    if (earnings) {
        auto socket = std::make_unique<EarningsSocket>(api, timing);
        socket->start();
        return socket;
    }
    auto socket = std::make_unique<ConsoleSocket>(api, timing);
    socket->connectSession(QString::fromLatin1(Fixture::liveSession));
    return socket;
}

QByteArray feedPath(bool earnings) {
    return earnings ? kEarningsPath.toLatin1()
                    : consolePath(QString::fromLatin1(Fixture::liveSession)).toLatin1();
}

} // namespace

void TestSocketLimits::refusedOpeningEndsAtOnce_data() {
    QTest::addColumn<QByteArray>("statusLine");
    QTest::newRow("503") << QByteArray("HTTP/1.1 503 Service Unavailable");
    QTest::newRow("500") << QByteArray("HTTP/1.1 500 Internal Server Error");
    QTest::newRow("401") << QByteArray("HTTP/1.1 401 Unauthorized");
}

// A service that refuses the upgrade and keeps the connection open: the connection ends on
// the answer, not at the opening time-out, so the loop's back-off starts from the refusal.
void TestSocketLimits::refusedOpeningEndsAtOnce() {
    QFETCH(QByteArray, statusLine);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, statusLine] {
            if (socket->readAll().contains("\r\n\r\n"))
                socket->write(statusLine + "\r\nContent-Length: 0\r\n\r\n");
        });
    });
    // The production opening time-out: only an end on the answer comes within the wait below.
    LiveTiming timing = fastTiming();
    timing.openTimeout = LiveTiming().openTimeout;
    SocketConnection connection(timing, nullptr);
    connection.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/ws/performers/me/earnings")
                             .arg(server.serverPort())),
                    QStringLiteral("token"));
    QTRY_VERIFY_WITH_TIMEOUT(connection.hasEnded(), 10000);
    QVERIFY(!connection.isOpen());
}

void TestSocketLimits::refusedOpeningsBackOffFromTheFirst_data() {
    QTest::addColumn<bool>("earnings");
    QTest::addColumn<QByteArray>("statusLine");
    for (const bool earnings : {false, true}) {
        const char* feed = earnings ? "earnings" : "console";
        QTest::addRow("%s, 503", feed)
            << earnings << QByteArray("HTTP/1.1 503 Service Unavailable");
        QTest::addRow("%s, 500", feed)
            << earnings << QByteArray("HTTP/1.1 500 Internal Server Error");
        QTest::addRow("%s, 401", feed) << earnings << QByteArray("HTTP/1.1 401 Unauthorized");
    }
}

// Openings refused by a proxy that keeps the connection, with the app's own timing: the next
// attempt comes after 0.5 s, then 1, 2, 4 and 8 s, each counted from the refusal before it,
// never at the minute-long opening time-out.
void TestSocketLimits::refusedOpeningsBackOffFromTheFirst() {
    QFETCH(bool, earnings);
    QFETCH(QByteArray, statusLine);
    ClientHarness h;
    h.signIn();
    RefusingGate gate(h.server.port());
    h.routeThrough(gate.baseUrl());
    constexpr int kRefused = 5;
    gate.refuseNext(kRefused, statusLine);
    // Every wait of the sockets runs on this clock; it moves only below.
    SteppedClock clock;
    const LiveTiming timing;
    const QList<qint64> expected{500, 1000, 2000, 4000, 8000};

    std::unique_ptr<LiveSocket> socket = startFeed(h.api.get(), earnings, timing);
    QSignalSpy waits(socket.get(), &LiveSocket::reconnectScheduled);
    QTRY_COMPARE(waits.size(), 1);
    QCOMPARE(gate.openings(), 1);
    QCOMPARE(socket->status(), Status::reconnecting);
    for (int attempt = 1; attempt < kRefused; ++attempt) {
        const qint64 delay = expected[attempt - 1];
        QCOMPARE(waits.last()[0].toLongLong(), delay);
        clock.advance(delay - 1);
        QCOMPARE(gate.openings(), attempt);
        clock.advance(1);
        QTRY_COMPARE(gate.openings(), attempt + 1);
        QTRY_COMPARE(waits.size(), attempt + 1);
        // None of the refused connections got a snapshot: each next one had a new token.
        QCOMPARE(h.requestCount("POST", kRefreshPath), attempt);
    }
    QCOMPARE(waits.last()[0].toLongLong(), expected.last());
    clock.advance(expected.last());
    QVERIFY(waitForStatus(*socket, Status::live));
    QCOMPARE(gate.openings(), kRefused + 1);
    QCOMPARE(gate.refused(), kRefused);
    QCOMPARE(int(h.server.requestsTo("GET", QString::fromLatin1(feedPath(earnings))).size()), 1);
    // The app closed every refused connection itself.
    QTRY_COMPARE(gate.heldOpen(), 0);
}

void TestSocketLimits::refusedTokenOnOpeningRefreshesFirst_data() {
    QTest::addColumn<bool>("earnings");
    QTest::addColumn<bool>("refreshRefused");
    QTest::newRow("console") << false << false;
    QTest::newRow("earnings") << true << false;
    QTest::newRow("console, refresh refused") << false << true;
    QTest::newRow("earnings, refresh refused") << true << true;
}

// A 401 on the opening, from a proxy that keeps the connection: after the first wait the
// token is refreshed, and the next opening carries the new one; a refused refresh signs out
// and ends the loop there.
void TestSocketLimits::refusedTokenOnOpeningRefreshesFirst() {
    QFETCH(bool, earnings);
    QFETCH(bool, refreshRefused);
    ClientHarness h;
    h.signIn();
    RefusingGate gate(h.server.port());
    h.routeThrough(gate.baseUrl());
    gate.refuseNext(1, "HTTP/1.1 401 Unauthorized");
    if (refreshRefused)
        h.server.revokeRefreshTokens();
    SteppedClock clock;
    const LiveTiming timing;
    const QString before = h.api->tokens()->accessToken;

    std::unique_ptr<LiveSocket> socket = startFeed(h.api.get(), earnings, timing);
    QSignalSpy waits(socket.get(), &LiveSocket::reconnectScheduled);
    QTRY_COMPARE(waits.size(), 1);
    QCOMPARE(h.requestCount("POST", kRefreshPath), 0);
    clock.advance(timing.backoffFirst);
    QTRY_COMPARE(h.requestCount("POST", kRefreshPath), 1);

    const QString path = QString::fromLatin1(feedPath(earnings));
    if (refreshRefused) {
        QVERIFY(waitForStatus(*socket, Status::closed));
        QVERIFY(!h.api->isSignedIn());
        clock.advance(4 * timing.backoffLongest);
        QCOMPARE(gate.openings(), 1);
        QCOMPARE(socket->status(), Status::closed);
        QCOMPARE(waits.size(), 1);
        return;
    }
    QVERIFY(waitForStatus(*socket, Status::live));
    QCOMPARE(gate.openings(), 2);
    const QString after = h.api->tokens()->accessToken;
    QVERIFY(after != before);
    // The refresh was answered before the opening that got through went out.
    const QList<standin::RecordedRequest> requests = h.server.requests();
    qsizetype refreshAt = -1;
    qsizetype openingAt = -1;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        if (requests[i].path == kRefreshPath)
            refreshAt = i;
        if (requests[i].path == path)
            openingAt = i;
    }
    QVERIFY(refreshAt >= 0);
    QVERIFY(openingAt > refreshAt);
    QCOMPARE(requests[openingAt].header("Authorization"), "Bearer " + after.toUtf8());
}

void TestSocketLimits::oversizedMessageReconnects_data() {
    QTest::addColumn<bool>("earnings");
    QTest::addColumn<quint64>("frameSize"); // 0: one frame
    QTest::newRow("console, one frame") << false << quint64(0);
    QTest::newRow("console, fragmented") << false << quint64(4096);
    QTest::newRow("earnings, one frame") << true << quint64(0);
    QTest::newRow("earnings, fragmented") << true << quint64(4096);
}

void TestSocketLimits::oversizedMessageReconnects() {
    QFETCH(bool, earnings);
    QFETCH(quint64, frameSize);
    ClientHarness h;
    h.signIn();
    LiveFeeds& wire = h.server.feeds();
    wire.setOutgoingFrameSize(frameSize);
    const QString session = QString::fromLatin1(Fixture::liveSession);
    const Feed feed = earnings ? Feed::earnings : Feed::console;

    std::unique_ptr<LiveSocket> socket;
    if (earnings) {
        auto* s = new EarningsSocket(h.api.get(), limitedTiming());
        socket.reset(s);
        s->start();
    } else {
        auto* s = new ConsoleSocket(h.api.get(), limitedTiming());
        socket.reset(s);
        s->connectSession(session);
    }
    QVERIFY(waitForStatus(*socket, Status::live));
    QCOMPARE(wire.connectionsOpened(feed), 1);

    const auto push = [&](const QString& text) {
        if (earnings)
            wire.pushEarningsText(text);
        else
            wire.pushConsoleText(session, text);
    };

    // Under the bound: read (and dropped as no frame), the connection stays. A frame the
    // socket does read comes after it on the same connection: once that one is read, the
    // long one was too.
    push(filler(kLimit / 2 - 1024)); // UTF-8 on the wire, under half the bound
    if (earnings) {
        QSignalSpy read(static_cast<EarningsSocket*>(socket.get()),
                        &EarningsSocket::earningsChanged);
        QJsonObject balance = h.server.state().earnings;
        balance.insert("available_minor", 7);
        wire.pushEarnings({{"type", "earnings"}, {"earnings", balance}});
        QVERIFY(read.wait(10000));
    } else {
        QSignalSpy read(static_cast<ConsoleSocket*>(socket.get()), &ConsoleSocket::snapshotChanged);
        wire.pushConsole(session,
                         {{"type", "blocks"}, {"blocked", h.server.state().blockedFor(session)}});
        QVERIFY(read.wait(10000));
    }
    QCOMPARE(socket->status(), Status::live);
    QCOMPARE(wire.connectionsOpened(feed), 1);
    QVERIFY(wire.closeCodes().isEmpty());

    push(filler(kLimit + 1));
    QTRY_COMPARE(wire.connectionsOpened(feed), 2);
    QVERIFY(waitForStatus(*socket, Status::live));
    QCOMPARE(wire.closeCodes(), QList<int>{kTooMuchData});
    socket.reset();
    settleClosed(h);
}

QTEST_GUILESS_MAIN(TestSocketLimits)
#include "tst_socket_limits.moc"
