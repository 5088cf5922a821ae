// Both live feeds against the stand-in with a message larger than they take, whole or
// in many frames: the connection is closed as "too much data" and opened again, and a
// message under the bound is read as usual.

#include "LiveSupport.h"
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
