// The stand-in's two WebSockets over real connections on loopback: who may open them, what
// the first frame says, how console commands are answered and applied, the hooks tests use
// to shape the wire, and demo mode.

#include "DemoFans.h"
#include "Fixture.h"
#include "LiveFeeds.h"
#include "StandinServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

#include <algorithm>
#include <memory>

using namespace vundel::standin;

// Each test runs against a fresh server and token from init(), connects real client sockets
// through open() or its two wrappers, and checks the frames that Client collects in arrival order.
// The wrappers also wait for the first frame, so in most tests index 0 is the snapshot and the
// expected frame counts include it. Signals arrive only while the event loop runs, so tests wait
// through QTest::qWaitFor with a limit instead of sleeping. Results are compared both with what
// came over the wire and with the server's own state.
class tst_StandinFeeds : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingNeedsABearerAndAKnownPath_data();
    void openingNeedsABearerAndAKnownPath();
    void openingRequestsAreRecordedAndObeyFailNext();
    void consoleStartsWithTheSnapshot();
    void earningsStartsWithBalanceAndRecentGifts();
    void commandsAreAnsweredByRef_data();
    void commandsAreAnsweredByRef();
    void sessionActionsMoveTheSessionForEveryConsole();
    void blocksAndReportsChangeTheState();
    void resyncSendsTheSnapshotAgain();
    void restActionsReachTheConsole();
    void pingsAreAnswered();
    void frozenConnectionsAnswerNothing();
    void withheldAnswersWaitForRelease();
    void dropCountAndCloseCodes();
    void fanEventsReachBothFeeds();
    void demoFansActInTheLiveSession();

private:
    // One client end of a feed, filled by the lambdas that open() connects. Those lambdas hold a
    // plain pointer to the struct, so it lives on the heap and must not be copied or moved by
    // value.
    struct Client {
        std::unique_ptr<QWebSocket> socket;
        QList<QJsonObject> frames;
        bool opened = false;
        bool closed = false;
        int pongs = 0;

        // An empty object stands in when nothing has arrived, since QList::last() must not be
        // called on an empty list.
        QJsonObject last() const { return frames.isEmpty() ? QJsonObject() : frames.last(); }
        // Searches from the newest frame back, so after several changes of one type the latest is
        // returned, and an empty object if there was none.
        QJsonObject lastOfType(const QString& type) const {
            for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
                if (it->value("type").toString() == type)
                    return *it;
            }
            return {};
        }
        // Only queues the text frame. The effect shows up in frames after the event loop has run,
        // so a wait has to follow.
        void send(const QJsonObject& command) {
            socket->sendTextMessage(
                QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)));
        }
    };

    std::unique_ptr<Client> open(const QString& path, const QByteArray& authorization);
    std::unique_ptr<Client> openConsole(const QString& sessionId = Fixture::liveSession);
    std::unique_ptr<Client> openEarnings();
    // The count is the total since the connection opened, not the number of new frames.
    static bool waitForFrames(Client& client, qsizetype count);

    std::unique_ptr<StandinServer> m_server;
    QString m_token;
};

namespace {

const QString kConsolePath = QStringLiteral("/api/v1/ws/console/sessions/");
const QString kEarningsPath = QStringLiteral("/api/v1/ws/performers/me/earnings");

} // namespace

// A failed check in init() keeps the test function from running, so tests can rely on a started
// server and a token.
void tst_StandinFeeds::init() {
    m_server = std::make_unique<StandinServer>();
    QVERIFY(m_server->start());
    m_token = m_server->issueSession().accessToken;
}

// The clients are locals of the test functions, so their sockets are already gone when this runs.
void tst_StandinFeeds::cleanup() {
    // Destroyed first, because this is what can queue the deferred deletions handled below.
    m_server.reset();
    // What the server's connections deleted later goes before the next test's server.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Delivers the other events still queued. It does not replace the call above, as
    // processEvents() alone does not reliably carry out deferred deletions.
    QCoreApplication::processEvents();
}

// Returns the client whether the handshake succeeded or not; the caller tells the cases apart by
// opened and closed. It does not wait for frames.
std::unique_ptr<tst_StandinFeeds::Client> tst_StandinFeeds::open(const QString& path,
                                                                 const QByteArray& authorization) {
    auto client = std::make_unique<Client>();
    client->socket = std::make_unique<QWebSocket>();
    // The address stays valid when the unique_ptr is handed to the caller, because only the
    // pointer moves.
    Client* raw = client.get();
    // The handlers are connected before open() is called, so no early signal or first frame is
    // missed.
    connect(raw->socket.get(), &QWebSocket::connected, this, [raw] { raw->opened = true; });
    // Also set when the server refuses the handshake, which lets the wait below end early for
    // refusals.
    connect(raw->socket.get(), &QWebSocket::disconnected, this, [raw] { raw->closed = true; });
    connect(raw->socket.get(), &QWebSocket::pong, this, [raw] { ++raw->pongs; });
    // Text that is not a JSON object is stored as an empty object, so it still counts as a frame
    // and fails the checks on its type.
    connect(raw->socket.get(), &QWebSocket::textMessageReceived, this, [raw](const QString& text) {
        raw->frames.append(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    // Host and port come from the running server; scheme and path are replaced, so any path in the
    // base URL is dropped.
    QUrl url = m_server->baseUrl();
    url.setScheme("ws");
    url.setPath(path);
    QNetworkRequest request(url);
    // Empty means no header at all, which is how the "no bearer" row is tested.
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    raw->socket->open(request);
    // A timeout only warns. Both flags then stay false, and the caller's own checks have to catch
    // it.
    if (!QTest::qWaitFor([raw] { return raw->opened || raw->closed; }, 5000))
        qWarning("the connection neither opened nor closed");
    return client;
}

// Waiting for the snapshot here means that answers to later commands start at index 1. With
// snapshots switched off this would use up the whole wait, so that test calls open() directly.
std::unique_ptr<tst_StandinFeeds::Client> tst_StandinFeeds::openConsole(const QString& sessionId) {
    auto client = open(kConsolePath + sessionId, "Bearer " + m_token.toUtf8());
    waitForFrames(*client, 1);
    return client;
}

std::unique_ptr<tst_StandinFeeds::Client> tst_StandinFeeds::openEarnings() {
    auto client = open(kEarningsPath, "Bearer " + m_token.toUtf8());
    waitForFrames(*client, 1);
    return client;
}

// Uses at least, not exactly: more frames may already be in. A test that must prove that nothing
// else came needs a later event to compare against, such as a pong.
bool tst_StandinFeeds::waitForFrames(Client& client, qsizetype count) {
    return QTest::qWaitFor([&] { return client.frames.size() >= count; }, 5000);
}

void tst_StandinFeeds::openingNeedsABearerAndAKnownPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("authorization");
    QTest::addColumn<bool>("opens");
    // A placeholder, because the rows are built before init() has issued the token. The test
    // function swaps in the real one.
    const QByteArray good = "valid";
    QTest::newRow("console") << kConsolePath + Fixture::liveSession << good << true;
    QTest::newRow("console of an ended session")
        << kConsolePath + Fixture::endedSession << good << true;
    QTest::newRow("earnings") << kEarningsPath << good << true;
    QTest::newRow("no bearer") << kConsolePath + Fixture::liveSession << QByteArray() << false;
    QTest::newRow("unknown token") << kEarningsPath << QByteArray("Bearer nope") << false;
    QTest::newRow("unknown session") << kConsolePath + "ses_nowhere" << good << false;
    QTest::newRow("no such feed") << QString("/api/v1/ws/console") << good << false;
}

void tst_StandinFeeds::openingNeedsABearerAndAKnownPath() {
    QFETCH(QString, path);
    QFETCH(QByteArray, authorization);
    QFETCH(bool, opens);
    // Other values, such as the unknown token or the empty one, go out unchanged.
    if (authorization == "valid")
        authorization = "Bearer " + m_token.toUtf8();
    auto client = open(path, authorization);
    // After a timeout opened is false as well, so refused rows must also show closed to prove that
    // the server really turned them down.
    QCOMPARE(client->opened, opens);
    if (!opens)
        QVERIFY(client->closed);
}

void tst_StandinFeeds::openingRequestsAreRecordedAndObeyFailNext() {
    const QString path = kConsolePath + Fixture::liveSession;
    // The count of 1 limits the failure to the next matching request, so the second attempt with
    // the same token gets through.
    m_server->failNextWithError("GET", path, 1, 401, "unauthenticated", "Token expired.");
    auto refused = open(path, "Bearer " + m_token.toUtf8());
    QVERIFY(!refused->opened);
    auto accepted = openConsole();
    QVERIFY(accepted->opened);

    const auto recorded = m_server->requestsTo("GET", path);
    // The refused opening is recorded too: two requests, but only one connection counted as opened
    // below.
    QCOMPARE(recorded.size(), 2);
    QCOMPARE(recorded[0].header("Authorization"), "Bearer " + m_token.toUtf8());
    QCOMPARE(m_server->feeds().connectionsOpened(LiveFeeds::Feed::console), 1);

    // The same token that has just worked must now be refused.
    m_server->expireAccessTokens();
    auto expired = open(path, "Bearer " + m_token.toUtf8());
    QVERIFY(!expired->opened);
}

void tst_StandinFeeds::consoleStartsWithTheSnapshot() {
    auto client = openConsole();
    const QJsonObject frame = client->frames.first();
    QCOMPARE(frame.value("type").toString(), "snapshot");
    for (const char* member :
         {"session", "requests", "messages", "tips", "totals", "reactions", "blocked", "cursor"})
        QVERIFY2(frame.contains(member), member);
    QCOMPARE(frame.value("session").toObject().value("id").toString(), Fixture::liveSession);
    // The fixture's live session starts with 4 tips in its totals; fanEventsReachBothFeeds counts
    // on this when it expects 5 after one more.
    QCOMPARE(frame.value("totals").toObject().value("count").toInteger(), 4);
    QCOMPARE(frame.value("cursor").toInteger(),
             m_server->state().activity.value(Fixture::liveSession).cursor);

    // Applies to connections opened from here on; the first client already has its snapshot.
    m_server->feeds().setSnapshotOnConnect(false);
    auto silent = open(kConsolePath + Fixture::liveSession, "Bearer " + m_token.toUtf8());
    QVERIFY(silent->opened);
    // A snapshot goes out as the connection is taken, before any pong.
    silent->socket->ping();
    QVERIFY(QTest::qWaitFor([&] { return silent->pongs == 1; }, 5000));
    QVERIFY(silent->frames.isEmpty());
}

void tst_StandinFeeds::earningsStartsWithBalanceAndRecentGifts() {
    auto client = openEarnings();
    const QJsonObject frame = client->frames.first();
    QCOMPARE(frame.value("type").toString(), "snapshot");
    QCOMPARE(frame.value("earnings").toObject(), m_server->state().earnings);
    const QJsonArray gifts = frame.value("gifts").toArray();
    QVERIFY(gifts.size() > 4);
    // Newest first, with equal times allowed. The values are compared as strings, which gives time
    // order only while all timestamps share one format.
    for (qsizetype i = 1; i < gifts.size(); ++i)
        QVERIFY(gifts[i - 1].toObject().value("confirmed_at").toString() >=
                gifts[i].toObject().value("confirmed_at").toString());
}

// An empty broadcast column means that the command must produce an answer but no change frame. The
// refs are added by the test function.
void tst_StandinFeeds::commandsAreAnsweredByRef_data() {
    QTest::addColumn<QJsonObject>("command");
    QTest::addColumn<QString>("answer"); // "ack", or the error code
    QTest::addColumn<QString>("broadcast");
    const QString queued = "req_live_2";
    QTest::newRow("set request status") << QJsonObject{{"type", "set_request_status"},
                                                       {"request_id", queued},
                                                       {"status", "playing"}}
                                        << "ack"
                                        << "request";
    QTest::newRow("unknown request") << QJsonObject{{"type", "set_request_status"},
                                                    {"request_id", "req_x"},
                                                    {"status", "played"}}
                                     << "request_not_found"
                                     << "";
    QTest::newRow("unknown status") << QJsonObject{{"type", "set_request_status"},
                                                   {"request_id", queued},
                                                   {"status", "skipped"}}
                                    << "validation_failed"
                                    << "";
    QTest::newRow("announce") << QJsonObject{{"type", "announce"}, {"body", "Two more songs!"}}
                              << "ack"
                              << "message";
    // Two spaces rather than an empty string, so a body of nothing but whitespace has to be
    // rejected too.
    QTest::newRow("empty announcement")
        << QJsonObject{{"type", "announce"}, {"body", "  "}} << "validation_failed"
        << "";
    QTest::newRow("update session")
        << QJsonObject{{"type", "update_session"}, {"title", "Brunch, extended"}, {"tip_goal", 60}}
        << "ack"
        << "session";
    QTest::newRow("pause") << QJsonObject{{"type", "session"}, {"action", "pause"}} << "ack"
                           << "session";
    // The command itself is well formed; it fails because the fixture session is already live.
    QTest::newRow("resume a live session")
        << QJsonObject{{"type", "session"}, {"action", "resume"}} << "invalid_state"
        << "";
    QTest::newRow("unknown command") << QJsonObject{{"type", "dance"}} << "unknown_command"
                                     << "";
    // Accepted without changing anything the consoles are told about, hence no broadcast.
    QTest::newRow("active") << QJsonObject{{"type", "active"}} << "ack"
                            << "";
}

void tst_StandinFeeds::commandsAreAnsweredByRef() {
    QFETCH(QJsonObject, command);
    QFETCH(QString, answer);
    QFETCH(QString, broadcast);
    auto client = openConsole();
    command.insert("ref", "7");
    client->send(command);
    // Two frames are the snapshot and the answer; a command that changes something adds the
    // broadcast as the third.
    QVERIFY(waitForFrames(*client, broadcast.isEmpty() ? 2 : 3));
    // Reading by index also fixes the order: the answer comes before the change it caused.
    const QJsonObject reply = client->frames[1];
    QCOMPARE(reply.value("ref").toString(), "7");
    if (answer == "ack") {
        QCOMPARE(reply.value("type").toString(), "ack");
    } else {
        QCOMPARE(reply.value("type").toString(), "error");
        QCOMPARE(reply.value("code").toString(), answer);
        // The text must be there, but its wording is left open.
        QVERIFY(!reply.value("message").toString().isEmpty());
    }
    if (!broadcast.isEmpty()) {
        const QJsonObject change = client->frames[2];
        QCOMPARE(change.value("type").toString(), broadcast);
        // The change carries the cursor as it stands after the change, so it equals the state's
        // current one.
        QCOMPARE(change.value("cursor").toInteger(),
                 m_server->state().activity.value(Fixture::liveSession).cursor);
    }
    // Commands are recorded even when they are refused, including the unknown one.
    QCOMPARE(m_server->feeds().commands().last().value("type"), command.value("type"));
}

void tst_StandinFeeds::sessionActionsMoveTheSessionForEveryConsole() {
    // Two consoles on the same session, of which only the first sends a command.
    auto performer = openConsole();
    auto floating = openConsole();
    performer->send({{"type", "session"}, {"action", "end"}, {"ref", "1"}});
    // The sender gets snapshot, answer and change, while the other console gets only snapshot and
    // change, so its count is one lower.
    QVERIFY(waitForFrames(*performer, 3));
    QVERIFY(waitForFrames(*floating, 2));
    QCOMPARE(performer->frames[1].value("type").toString(), "ack");
    QCOMPARE(performer->frames[2].value("type").toString(), "session");
    const QJsonObject session = floating->lastOfType("session").value("session").toObject();
    QCOMPARE(session.value("state").toString(), "ended");
    QVERIFY(session.contains("ended_at"));
    QCOMPARE(m_server->state().findSession(Fixture::liveSession)->value("state").toString(),
             "ended");
}

void tst_StandinFeeds::blocksAndReportsChangeTheState() {
    auto client = openConsole();
    // Sent without a ref, so no ack comes and the second frame is already the new block list.
    client->send({{"type", "block_user"}, {"account_id", "acc_fan_jeanpaul"}, {"forever", false}});
    QVERIFY(waitForFrames(*client, 2));
    const QJsonArray blocked = client->last().value("blocked").toArray();
    // With forever false the block is limited to this session: the scope is "session" and the
    // session id is filled in.
    QVERIFY(std::any_of(blocked.begin(), blocked.end(), [](const QJsonValue& b) {
        const QJsonObject o = b.toObject();
        return o.value("account_id") == "acc_fan_jeanpaul" && o.value("scope") == "session" &&
               o.value("session_id") == Fixture::liveSession && o.value("username") == "jean_paul";
    }));
    client->send({{"type", "unblock_user"}, {"account_id", "acc_fan_jeanpaul"}});
    QVERIFY(waitForFrames(*client, 3));
    QCOMPARE(client->last().value("type").toString(), "blocks");
    // Exactly one entry fewer, so lifting this block leaves the fixture's other blocks alone.
    QCOMPARE(client->last().value("blocked").toArray().size(), blocked.size() - 1);

    const QString tipId = m_server->state()
                              .activity.value(Fixture::liveSession)
                              .tips.first()
                              .toObject()
                              .value("id")
                              .toString();
    // This one has a ref and broadcasts nothing, so the ack is the only new frame, the fourth.
    client->send({{"type", "report_message"}, {"reason", "spam"}, {"tip_id", tipId}, {"ref", "9"}});
    QVERIFY(waitForFrames(*client, 4));
    QCOMPARE(client->last().value("type").toString(), "ack");
    QCOMPARE(m_server->state().reports.last().value("tip_id").toString(), tipId);
    // Naming both a tip and a message is refused; a report may point to only one of them.
    client->send({{"type", "report_message"},
                  {"reason", "spam"},
                  {"tip_id", tipId},
                  {"message_id", "msg_1"},
                  {"ref", "10"}});
    QVERIFY(waitForFrames(*client, 5));
    QCOMPARE(client->last().value("code").toString(), "validation_failed");
}

void tst_StandinFeeds::resyncSendsTheSnapshotAgain() {
    auto client = openConsole();
    client->send({{"type", "resync"}, {"ref", "2"}});
    // Snapshot from connecting, ack, then the second snapshot: the ack goes out first here as
    // well.
    QVERIFY(waitForFrames(*client, 3));
    QCOMPARE(client->frames[1].value("type").toString(), "ack");
    QCOMPARE(client->frames[2].value("type").toString(), "snapshot");
}

void tst_StandinFeeds::restActionsReachTheConsole() {
    // Uses the paused session, since resuming a live one is an invalid_state error.
    auto client = openConsole(Fixture::pausedSession);
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(m_server->baseUrl().toString() + "/api/v1/sessions/" +
                                 Fixture::pausedSession + "/resume"));
    request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    // Held until the end of the test, because destroying a reply aborts its request. It is
    // declared after the manager and so destroyed before it.
    std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray()));
    // The HTTP reply itself is not waited for; the session frame on the socket is the proof that
    // the action took effect.
    QVERIFY(waitForFrames(*client, 2));
    QCOMPARE(client->last().value("session").toObject().value("state").toString(), "live");
}

void tst_StandinFeeds::pingsAreAnswered() {
    auto client = openEarnings();
    client->socket->ping("are you there");
    QVERIFY(QTest::qWaitFor([&] { return client->pongs == 1; }, 5000));
}

void tst_StandinFeeds::frozenConnectionsAnswerNothing() {
    auto client = openConsole();
    // Affects the connections that exist now; the one opened below still works normally.
    m_server->feeds().freezeConnections();
    client->socket->ping();
    client->send({{"type", "resync"}, {"ref", "1"}});
    // A frozen connection never answers: a new connection, opened and answered after those
    // bytes were on the wire, shows that the stand-in has been round its loop since.
    auto later = openConsole();
    later->socket->ping();
    QVERIFY(QTest::qWaitFor([&] { return later->pongs == 1; }, 5000));
    QCOMPARE(client->pongs, 0);
    // The one frame is the snapshot received before the freeze.
    QCOMPARE(client->frames.size(), 1);
    // The resync was not even taken in as a command, so freezing stops reading and not just
    // answering.
    QVERIFY(m_server->feeds().commands().isEmpty());
}

void tst_StandinFeeds::withheldAnswersWaitForRelease() {
    auto client = openConsole();
    m_server->feeds().setWithholdAnswers(true);
    client->send({{"type", "announce"}, {"body", "Hello"}, {"ref", "1"}});
    client->send({{"type", "dance"}, {"ref", "2"}});
    // Two commands but only one new frame: the announcement's broadcast. The unknown command would
    // produce nothing but its answer, which is held back.
    QVERIFY(waitForFrames(*client, 2));
    QCOMPARE(client->frames[1].value("type").toString(), "message"); // the change goes out
    // Read after the commands, so a pong comes after any answer not withheld.
    client->socket->ping();
    QVERIFY(QTest::qWaitFor([&] { return client->pongs == 1; }, 5000));
    // Still snapshot and message, so both answers are being held.
    QCOMPARE(client->frames.size(), 2);
    m_server->feeds().releaseAnswers();
    // Released in the order of the commands: the ack for ref 1, then the error for ref 2, making
    // four frames.
    QVERIFY(waitForFrames(*client, 4));
    QCOMPARE(client->frames[2].value("type").toString(), "ack");
    QCOMPARE(client->frames[3].value("ref").toString(), "2");
}

void tst_StandinFeeds::dropCountAndCloseCodes() {
    LiveFeeds& feeds = m_server->feeds();
    auto console = openConsole();
    auto earnings = openEarnings();
    // With a session id only that session's consoles are counted; without one, the whole feed.
    QCOMPARE(feeds.openConnections(LiveFeeds::Feed::console, Fixture::liveSession), 1);
    QCOMPARE(feeds.openConnections(LiveFeeds::Feed::earnings), 1);

    console->socket->close(QWebSocketProtocol::CloseCodeGoingAway);
    // The close is noticed on the server's side a little later, so the recorded code is waited for
    // before the counts are read.
    QVERIFY(QTest::qWaitFor([&] { return feeds.closeCodes().size() == 1; }, 5000));
    // CloseCodeGoingAway is 1001 on the wire, and the server must record the code the client sent.
    QCOMPARE(feeds.closeCodes().first(), 1001);
    QCOMPARE(feeds.openConnections(LiveFeeds::Feed::console), 0);

    feeds.dropConnections();
    QVERIFY(QTest::qWaitFor([&] { return earnings->closed; }, 5000));
    QCOMPARE(feeds.openConnections(LiveFeeds::Feed::earnings), 0);
    // A running total, which does not go down when connections close, unlike openConnections().
    QCOMPARE(feeds.connectionsOpened(LiveFeeds::Feed::earnings), 1);
}

void tst_StandinFeeds::fanEventsReachBothFeeds() {
    auto console = openConsole();
    auto earnings = openEarnings();
    // Read before the tip, so the check below does not depend on the fixture's balance.
    const qint64 available = m_server->state().earnings.value("available_minor").toInteger();
    const QJsonObject tip =
        m_server->feeds().sendTip(Fixture::liveSession, "acc_fan_new", "newfan", 2000, "Hello!");
    // Of 2000 gross, 200 is held back, and the performer's net share is 1800. The same net amount
    // must be added to the available balance below.
    QCOMPARE(tip.value("net_minor").toInteger(), 1800);
    // One tip makes two console frames after the snapshot: a chat message marked as a gift, then
    // the tip itself.
    QVERIFY(waitForFrames(*console, 3));
    QCOMPARE(console->frames[1].value("type").toString(), "message");
    QVERIFY(console->frames[1].value("message").toObject().value("gift").toBool());
    const QJsonObject tipFrame = console->frames[2];
    QCOMPARE(tipFrame.value("type").toString(), "tip");
    QCOMPARE(tipFrame.value("tip").toObject().value("id"), tip.value("id"));
    QCOMPARE(tipFrame.value("totals").toObject().value("count").toInteger(), 5);
    // Each of the two frames moves the cursor on, so they do not share one value.
    QVERIFY(tipFrame.value("cursor").toInteger() > console->frames[1].value("cursor").toInteger());

    QVERIFY(waitForFrames(*earnings, 2));
    QCOMPARE(earnings->last().value("type").toString(), "gift");
    QCOMPARE(earnings->last().value("earnings").toObject().value("available_minor").toInteger(),
             available + 1800);

    m_server->feeds().sendReaction(Fixture::liveSession, "fire");
    QVERIFY(waitForFrames(*console, 4));
    // Only one reaction is sent here, so 6 is a running total that includes those from the
    // fixture, not a count of new ones.
    QCOMPARE(console->last().value("reactions").toObject().value("fire").toInteger(), 6);
}

void tst_StandinFeeds::demoFansActInTheLiveSession() {
    auto console = openConsole();
    auto earnings = openEarnings();
    // Stepping by hand makes each kind of event happen once, without depending on a timer or on
    // chance.
    for (auto event : {DemoFans::Event::gift, DemoFans::Event::message, DemoFans::Event::request,
                       DemoFans::Event::reaction})
        QVERIFY(m_server->demo().step(event));
    // The snapshot and at least one frame for each of the four events. The earnings feed needs
    // only two, its snapshot and the gift.
    QVERIFY(waitForFrames(*console, 5));
    QVERIFY(waitForFrames(*earnings, 2));

    m_server->startDemo(10);
    QVERIFY(m_server->demo().isRunning());
    // More frames than the manual steps had to supply, so the running demo must act on its own.
    QVERIFY(waitForFrames(*console, 12));
    m_server->stopDemo();

    // Iterates by reference to change the server's state in place. The demo is stopped first, and
    // the next test gets a new server.
    for (QJsonObject& session : m_server->state().sessions) {
        if (session.value("state") == "live")
            session.insert("state", "ended");
    }
    // With no live session left there is nowhere to act, and step() reports that by returning
    // false.
    QVERIFY(!m_server->demo().step());
}

// Provides main() with a QCoreApplication, which is all the sockets and timers need. The moc
// include below is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_StandinFeeds)
#include "tst_standin_feeds.moc"
