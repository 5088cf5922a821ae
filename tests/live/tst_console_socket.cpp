// The console socket against the stand-in's console over real WebSockets on loopback: the
// snapshot and every change frame, new activity, reconnection with growing waits, the token
// steps, commands with their answers and time-outs, pings, presence and the close codes; a
// burst of frames that arrives at once, from a stand-in on a thread of its own.

#include "LiveSupport.h"
#include "RefusingGate.h"
#include "SteppedClock.h"
#include "live/ConsoleSocket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using standin::LiveFeeds;
using Status = LiveSocket::Status;

class TestConsoleSocket : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, so events one of them left in
    // the queue do not run during the next.
    void cleanup() { flushPosted(); }

    void opensWithTheBearerAndTakesTheSnapshot();
    // A slot ending in _data fills the table for the slot named without it; Qt Test then runs that
    // slot once for each row.
    void changeFrames_data();
    void changeFrames();
    void sessionReactionsAndBlocks();
    void changeSignals_data();
    void changeSignals();
    void disconnectAnnouncesTheWholeSnapshot();
    void replacementsFindTheirRecordAfterNewOnes();
    void framesThatDoNotDecodeAreDropped();
    void activityOnlyAfterTheConnectionsSnapshot();
    void reconnectsAfterGrowingWaits();
    void connectionWithoutSnapshotRefreshesTheToken();
    void dropWithTwoOpeningsRefusedIsBackWithinSeconds();
    void refusedTokenEndsTheLoop_data();
    void refusedTokenEndsTheLoop();
    void commandsAreAnsweredByRef();
    void unansweredCommandTimesOut();
    void everyCommandEndsOnce_data();
    void everyCommandEndsOnce();
    void sendingWhileNotLiveFailsAtOnce();
    void disconnectClosesGoingAway();
    void endedSessionClosesNormallyForGood_data();
    void endedSessionClosesNormallyForGood();
    void unansweredPingAbortsAndReconnects();
    void presenceIsForcedOnceAConnect();
    void openingGivesUpAfterItsTimeOut();
    void goingAwayEndsWaitingCommands();
    void burstArrivingAtOnceIsAppliedInTurns_data();
    void burstArrivingAtOnceIsAppliedInTurns();
};

namespace {

const QString kLive = QString::fromLatin1(Fixture::liveSession);

// Owns one signed-in client, its socket and the activities the socket reported. The activity
// callback captures `this`, so a Rig has to stay where it was built; the unique_ptr member and the
// declared destructor leave it neither copyable nor movable.
struct Rig {
    // The socket is given its timing in its constructor, so a test with other intervals passes
    // them here and cannot change them later. With signIn false, `tokens` stays default-built.
    explicit Rig(LiveTiming timing = fastTiming(), bool signIn = true) {
        if (signIn)
            tokens = h.signIn();
        // The socket gets a bare pointer to the harness's API client, so `h` has to outlive it.
        console = std::make_unique<ConsoleSocket>(h.api.get(), timing);
        console->setOnActivity(
            [this](const ConsoleSocket::Activity& activity) { activities.append(activity); });
    }
    // The socket goes first, while the server and API client still exist, and settleClosed then
    // runs without it. After a test that has reset `console` itself, the reset here does nothing.
    ~Rig() {
        console.reset();
        settleClosed(h);
    }

    // Blocks in the event loop until the socket is live. The result is false if that does not
    // happen in time, so callers wrap it in QVERIFY.
    bool connectLive(const QString& id = kLive) {
        console->connectSession(id);
        return waitForStatus(*console, Status::live);
    }
    LiveFeeds& wire() { return h.server.feeds(); }
    QList<standin::RecordedRequest> upgrades() const {
        return h.server.requestsTo("GET", consolePath(kLive));
    }
    int refreshes() const { return h.requestCount("POST", kRefreshPath); }
    int presenceCommands() {
        int n = 0;
        for (const QJsonObject& c : wire().commands())
            n += c.value("type") == "active" ? 1 : 0;
        return n;
    }
    /// A record of the live session in wire form, by its list and index.
    QJsonObject record(const char* list, int index) {
        const auto& a = h.server.state().activity[kLive];
        const QJsonArray& l = QByteArray(list) == "tips"       ? a.tips
                              : QByteArray(list) == "requests" ? a.requests
                                                               : a.messages;
        return l.at(index).toObject();
    }
    qint64 cursor() { return h.server.state().activity[kLive].cursor; }

    // Declared first and so destroyed last, after the socket that points into it.
    ClientHarness h;
    AuthTokens tokens;
    std::unique_ptr<ConsoleSocket> console;
    QList<ConsoleSocket::Activity> activities;
};

// Works on gifts, requests and messages alike, as it needs nothing but an `id` in each record.
// Tests compare the result to check order without comparing whole records.
QStringList ids(const auto& list) {
    QStringList out;
    for (const auto& record : list)
        out << record.id;
    return out;
}

// Turns an outcome into one string to compare: the error's message, "ok", or "other" for an
// outcome that is neither an error nor ok.
template <class T> QString failure(const Outcome<T>& o) {
    return o.error ? o.error->message() : (o.ok() ? QString("ok") : QString("other"));
}

// The totals are made up and do not follow from the tip. The default count of 5 is one more than
// the fixture's 4, so even a gift the client already has brings a change of totals; tests that
// need recognisable totals pass their own count, such as 9 or 4321.
QJsonObject tipFrame(const QJsonObject& tip, qint64 cursor, qint64 count = 5) {
    return {{"type", "tip"},
            {"cursor", cursor},
            {"tip", tip},
            {"totals", QJsonObject{{"count", count},
                                   {"gross_minor", 1},
                                   {"fee_minor", 0},
                                   {"net_minor", 1},
                                   {"currency", "RWF"}}}};
}

// Tips made here differ in nothing but their id, so a test tells them apart by that. The amounts
// agree with each other: 1000 less a fee of 100 leaves 900.
QJsonObject newTip(const QString& id) {
    return {{"id", id},
            {"session_id", kLive},
            {"sender_account_id", "acc_fan_new"},
            {"username", "newfan"},
            {"amount_minor", 1000},
            {"fee_minor", 100},
            {"net_minor", 900},
            {"currency", "RWF"},
            {"confirmed_at", "2025-03-01T10:00:00Z"}};
}

/// A stand-in with an event loop of its own: it writes a burst out while the test's thread is
/// busy, so that the client finds the whole burst waiting in one read, as a busy app does.
class ThreadedStandin {
public:
    // The context object moves to the new thread before the server exists, because run() needs an
    // object living there to call through. The server is then built on that thread, which ties its
    // sockets to that thread's event loop, and the blocking call makes sure m_server is set when
    // the constructor returns.
    ThreadedStandin() {
        m_context->moveToThread(&m_thread);
        m_thread.start();
        run([this] {
            m_server = new standin::StandinServer({.fixedCode = "123456"});
            if (!m_server->start())
                qFatal("stand-in did not start");
        });
    }
    // The server is deleted on the thread it lives on, as its sockets and timers belong there. The
    // context goes after it, since it is what run() posts to, and nothing may call run()
    // afterwards.
    ~ThreadedStandin() {
        run([this] {
            delete m_server;
            delete m_context;
        });
        // quit() merely asks the event loop to end; wait() holds until the thread has finished,
        // because destroying a QThread that still runs aborts the program.
        m_thread.quit();
        m_thread.wait();
    }
    /// Runs `f` on the stand-in's thread and waits for it.
    template <class F> void run(F f) {
        QMetaObject::invokeMethod(m_context, f, Qt::BlockingQueuedConnection);
    }
    // Meant for use inside run(): the server's objects belong to the other thread, so calls on
    // them have to be made there.
    standin::StandinServer& server() { return *m_server; }

private:
    QThread m_thread;
    QObject* m_context = new QObject;
    standin::StandinServer* m_server = nullptr;
};

/// A port that takes connections and never says a word.
class SilentServer : public QTcpServer {
public:
    // Port 0 lets the system choose a free one, read back with serverPort(). Nothing handles the
    // connections, so an upgrade request sent here gets no HTTP answer and the opening hangs until
    // the client gives up.
    SilentServer() { listen(QHostAddress::LocalHost, 0); }
};

} // namespace

// Follows one plain connect from the first status to the presence command and checks what went
// over the wire for it.
void TestConsoleSocket::opensWithTheBearerAndTakesTheSnapshot() {
    Rig r;
    QSignalSpy statuses(r.console.get(), &LiveSocket::statusChanged);
    r.console->connectSession(kLive);
    // The status changes inside connectSession, before the event loop has turned, so a screen can
    // show it at once.
    QCOMPARE(r.console->status(), Status::connecting);
    QVERIFY(waitForStatus(*r.console, Status::live));
    // Exactly two changes, connecting and live, with no status in between.
    QCOMPARE(statuses.size(), 2);

    QVERIFY(r.console->snapshot());
    const Snapshot& s = *r.console->snapshot();
    QCOMPARE(s.session.id, kLive);
    QCOMPARE(s.tips.size(), 4);
    QCOMPARE(s.totals.count, 4);
    QCOMPARE(s.cursor, r.cursor());
    // The four gifts came with the snapshot, so they count as already seen and are not reported as
    // activity.
    QVERIFY(r.activities.isEmpty());

    // One opening was enough, and it carried the token from the sign-in.
    QCOMPARE(r.upgrades().size(), 1);
    QCOMPARE(r.upgrades().first().header("Authorization"),
             "Bearer " + r.tokens.accessToken.toUtf8());
    // The socket sends this by itself once it is live; the test never called markActive.
    QVERIFY(QTest::qWaitFor([&] { return r.presenceCommands() == 1; }, 5000));
    // Presence goes out without a ref, so it uses up no number: the first command a caller sends
    // still gets ref 1.
    QVERIFY(!r.wire().commands().first().contains("ref"));
}

// The last column tells what counts as activity: a new gift or a new song request gives 1, while
// new messages and replaced records give 0.
void TestConsoleSocket::changeFrames_data() {
    QTest::addColumn<QString>("list");   // the record's list in the fixture
    QTest::addColumn<int>("index");      // -1: a new record
    QTest::addColumn<int>("cursorStep"); // the frame's cursor, from the snapshot's
    QTest::addColumn<int>("position");   // where the record sits afterwards (-1: last)
    QTest::addColumn<int>("activities");

    QTest::newRow("known message replaced in place") << "messages" << 1 << 1 << 1 << 0;
    QTest::newRow("new message goes first") << "messages" << -1 << 1 << 0 << 0;
    QTest::newRow("new song request goes last") << "requests" << -1 << 1 << -1 << 1;
    QTest::newRow("known song request replaced in place") << "requests" << 0 << 2 << 0 << 0;
    QTest::newRow("new gift goes last") << "tips" << -1 << 1 << -1 << 1;
    QTest::newRow("known gift replaced in place") << "tips" << 2 << 1 << 2 << 0;
    // With a snapshot cursor of c the frame carries c - 5. The message still goes to the front,
    // while the snapshot's cursor stays at c.
    QTest::newRow("smaller cursor still applies the record") << "messages" << -1 << -5 << 0 << 0;
}

// Sends one frame and compares the whole affected list, so that a record put in the wrong place or
// a neighbour moved by mistake shows up.
void TestConsoleSocket::changeFrames() {
    QFETCH(QString, list);
    QFETCH(int, index);
    QFETCH(int, cursorStep);
    QFETCH(int, position);
    QFETCH(int, activities);
    Rig r;
    QVERIFY(r.connectLive());
    // Taken as a copy, because the socket's own snapshot is about to change and the old lists are
    // needed for the comparison.
    const Snapshot before = *r.console->snapshot();

    const QByteArray name = list.toLatin1();
    // A new record is a copy of the first one under the id "new_1", which keeps it decodable
    // without spelling out its fields for each list.
    QJsonObject record = r.record(name.constData(), index >= 0 ? index : 0);
    const QString id = index >= 0 ? record.value("id").toString() : QStringLiteral("new_1");
    record.insert("id", id);
    record.insert("username", "edited");
    const qint64 cursor = before.cursor + cursorStep;
    QJsonObject frame;
    if (list == "tips") {
        // A count of 9 cannot come from adding one to the fixture's 4, so finding it afterwards
        // shows that the totals were taken from the frame.
        frame = tipFrame(record, cursor, 9);
    } else {
        const QString kind = list == "requests" ? "request" : "message";
        // A frame carries its record under a key equal to its type, hence `kind` in both places.
        frame = {{"type", kind}, {"cursor", cursor}, {kind, record}};
    }
    QSignalSpy changed(r.console.get(), &ConsoleSocket::snapshotChanged);
    r.wire().pushConsole(kLive, frame);
    QVERIFY(changed.wait(5000));

    const Snapshot& after = *r.console->snapshot();
    QCOMPARE(after.cursor, std::max(before.cursor, cursor));
    // Generic because the three lists hold different record types. A QCOMPARE that fails in here
    // returns from the lambda, not from the test function.
    const auto check = [&](const auto& oldList, const auto& newList) {
        QCOMPARE(newList.size(), oldList.size() + (index < 0 ? 1 : 0));
        // Position -1 means the end: after a new gift joins the four old ones, `at` is 4.
        const int at = position < 0 ? int(newList.size()) - 1 : position;
        QCOMPARE(newList[at].id, id);
        QCOMPARE(newList[at].username, QString("edited"));
        // Everything else keeps its order.
        QStringList rest = ids(newList);
        // The affected record is taken out of both sides and the rest has to match. For the known
        // gift at index 2, both lists come down to gifts 0, 1 and 3; for a new record, removeAll
        // finds nothing in the old list.
        rest.removeAt(at);
        QStringList old = ids(oldList);
        old.removeAll(id);
        QCOMPARE(rest, old);
    };
    if (list == "tips") {
        check(before.tips, after.tips);
        QCOMPARE(after.totals.count, 9);
    } else if (list == "requests") {
        check(before.requests, after.requests);
    } else {
        check(before.messages, after.messages);
    }
    QCOMPARE(int(r.activities.size()), activities);
    if (activities == 1) {
        const auto& a = r.activities.first();
        // An activity holds either a gift or a song request; tip() is null for the latter, so the
        // id is then read from request().
        QCOMPARE(a.tip() ? a.tip()->id : a.request()->id, id);
    }
}

// Covers the frames that replace a single part of the snapshot instead of a record in a list.
void TestConsoleSocket::sessionReactionsAndBlocks() {
    Rig r;
    QVERIFY(r.connectLive());
    QSignalSpy changed(r.console.get(), &ConsoleSocket::snapshotChanged);
    const qint64 cursor = r.console->snapshot()->cursor;

    r.wire().pushConsole(kLive, {{"type", "session"},
                                 {"cursor", cursor + 1},
                                 {"session", wireSession(r.h, kLive, {{"state", "paused"}})}});
    // The client reads on this thread's event loop, which turns inside wait(), so the signal
    // cannot slip by between the push and the wait.
    QVERIFY(changed.wait(5000));
    QCOMPARE(r.console->snapshot()->session.state, SessionState::paused);
    // A paused session keeps its connection; it is ended and cancelled sessions that close it.
    QCOMPARE(r.console->status(), Status::live);

    r.wire().pushConsole(
        kLive,
        {{"type", "reactions"},
         {"cursor", cursor + 2},
         {"reactions",
          QJsonObject{{"total", 30}, {"heart", 13}, {"fire", 6}, {"clap", 9}, {"party", 2}}}});
    QVERIFY(changed.wait(5000));
    QCOMPARE(r.console->snapshot()->reactions->total, 30);
    QCOMPARE(r.console->snapshot()->cursor, cursor + 2);

    // The same list again still tells the screens.
    const QJsonArray blocked = r.h.server.state().blockedFor(kLive);
    r.wire().pushConsole(kLive, {{"type", "blocks"}, {"blocked", blocked}});
    QVERIFY(changed.wait(5000));
    r.wire().pushConsole(kLive, {{"type", "blocks"}, {"blocked", blocked}});
    QVERIFY(changed.wait(5000));
    // One notification each for the session, the reactions and the two block lists.
    QCOMPARE(changed.size(), 4);
    // Frames with the block list have no cursor, so the snapshot keeps the one from the reactions.
    QCOMPARE(r.console->snapshot()->cursor, cursor + 2);
}

// The first column is a key that changeSignals turns into a frame. An id of "first" is resolved
// there to the id of the record being sent, as fixture ids are not written out here.
void TestConsoleSocket::changeSignals_data() {
    using K = SnapshotChange::Kind;
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("kind"); // -1: nothing announced
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("changed"); // snapshotChanged notifications

    QTest::newRow("new gift") << "new tip" << int(K::tipAdded) << "tip_new" << 1;
    QTest::newRow("gift replaced") << "tip edited" << int(K::tipReplaced) << "first" << 1;
    QTest::newRow("gift repeated as it is") << "tip same" << -1 << "" << 0;
    QTest::newRow("gift repeated, new totals") << "tip totals" << int(K::other) << "" << 1;
    QTest::newRow("new message") << "new message" << int(K::messageAdded) << "msg_new" << 1;
    QTest::newRow("message replaced")
        << "message edited" << int(K::messageReplaced) << "first" << 1;
    // The record is unchanged, but a later cursor alone is a change of the snapshot and is
    // announced as `other`.
    QTest::newRow("message repeated, later cursor") << "message later" << int(K::other) << "" << 1;
    QTest::newRow("new request") << "new request" << int(K::requestAdded) << "req_new" << 1;
    QTest::newRow("request replaced")
        << "request edited" << int(K::requestReplaced) << "first" << 1;
    QTest::newRow("request repeated as it is") << "request same" << -1 << "" << 0;
    QTest::newRow("session changed") << "session paused" << int(K::other) << "" << 1;
    // This one is sent with a cursor one below the snapshot's, and neither signal may come.
    QTest::newRow("session repeated") << "session same" << -1 << "" << 0;
    QTest::newRow("reactions changed") << "reactions" << int(K::other) << "" << 1;
    QTest::newRow("blocks changed") << "blocks none" << int(K::other) << "" << 1;
    // The one row where the two signals part: snapshotChanged comes although the list is the same,
    // while snapshotEdited stays silent because nothing differs.
    QTest::newRow("blocks repeated") << "blocks same" << -1 << "" << 1;
    QTest::newRow("new snapshot") << "snapshot grown" << int(K::whole) << "" << 1;
    QTest::newRow("same snapshot again") << "snapshot same" << -1 << "" << 0;
}

// Builds the frame named by the row, pushes it with a marker behind it and counts both signals up
// to the marker. A plain wait for a signal would not do, because several rows expect none.
void TestConsoleSocket::changeSignals() {
    QFETCH(QString, frame);
    QFETCH(int, kind);
    QFETCH(QString, id);
    QFETCH(int, changed);
    Rig r;
    QVERIFY(r.connectLive());
    const QJsonObject wire = r.h.server.state().snapshot(kLive);
    const qint64 cursor = r.console->snapshot()->cursor;
    const auto firstOf = [&](const char* list) { return r.record(list, 0); };
    // Takes the record by value, so the edit is made to a copy.
    const auto edited = [&](QJsonObject record) {
        record.insert("username", "edited");
        return record;
    };
    const auto change = [&](const char* type, const QJsonObject& record, qint64 at) {
        return QJsonObject{{"type", type}, {"cursor", at}, {type, record}};
    };
    QJsonObject sent;
    if (frame == "new tip") {
        sent = tipFrame(newTip("tip_new"), cursor + 1);
    } else if (frame == "tip edited" || frame == "tip same" || frame == "tip totals") {
        QJsonObject tip = frame == "tip edited" ? edited(firstOf("tips")) : firstOf("tips");
        sent = {{"type", "tip"}, {"cursor", cursor}, {"tip", tip}, {"totals", wire["totals"]}};
        if (frame == "tip totals")
            sent = tipFrame(tip, cursor, 4321);
    } else if (frame == "new message") {
        QJsonObject message = firstOf("messages");
        message.insert("id", "msg_new");
        sent = change("message", message, cursor + 1);
    } else if (frame == "message edited") {
        sent = change("message", edited(firstOf("messages")), cursor);
    } else if (frame == "message later") {
        sent = change("message", firstOf("messages"), cursor + 5);
    } else if (frame == "new request") {
        QJsonObject request = firstOf("requests");
        request.insert("id", "req_new");
        sent = change("request", request, cursor + 1);
    } else if (frame == "request edited" || frame == "request same") {
        const QJsonObject request = firstOf("requests");
        sent = change("request", frame == "request edited" ? edited(request) : request, cursor);
    } else if (frame == "session paused") {
        sent = change("session", wireSession(r.h, kLive, {{"state", "paused"}}), cursor);
    } else if (frame == "session same") {
        // The cursor lies one behind the client's, as for a frame that arrives late.
        sent = change("session", wire["session"].toObject(), cursor - 1);
    } else if (frame == "reactions") {
        sent = change("reactions",
                      {{"total", 3}, {"heart", 1}, {"fire", 1}, {"clap", 1}, {"party", 0}}, cursor);
    } else if (frame == "blocks none" || frame == "blocks same") {
        // An empty block list in the fixture would turn "blocks none" into a repetition, and the
        // row would then test the wrong case.
        QVERIFY(!wire["blocked"].toArray().isEmpty());
        sent = {{"type", "blocks"},
                {"blocked", frame == "blocks same" ? wire["blocked"].toArray() : QJsonArray()}};
    } else {
        sent = wire;
        // The state's snapshot serves as a frame once it has a type. Left otherwise alone it
        // repeats what the client holds; with one more gift it counts as a whole new snapshot.
        sent.insert("type", "snapshot");
        if (frame == "snapshot grown") {
            QJsonArray tips = sent["tips"].toArray();
            tips.append(newTip("tip_new"));
            sent.insert("tips", tips);
        }
    }
    // The type also names the key of the record. For an edited gift the type is "tip", so the
    // expected id is read from sent["tip"]["id"].
    if (id == "first")
        id = sent.value(sent.value("type").toString()).toObject().value("id").toString();

    QSignalSpy changes(r.console.get(), &ConsoleSocket::snapshotChanged);
    QSignalSpy edits(r.console.get(), &ConsoleSocket::snapshotEdited);
    r.wire().pushConsole(kLive, sent);
    // A new message after the frame marks the point where its own signals are over.
    QJsonObject marker = firstOf("messages");
    marker.insert("id", "msg_marker");
    r.wire().pushConsole(kLive, change("message", marker, cursor));
    // Frames of one connection arrive in order, so once the marker is the last edit, the signals
    // of the frame under test have been delivered.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !edits.isEmpty() &&
                   edits.last().at(0).value<SnapshotChange>().id == "msg_marker";
        },
        5000));
    // The marker's own edit is removed here, and its snapshotChanged is subtracted below. For
    // "blocks repeated" that leaves 2 - 1 = 1 change and 0 edits.
    edits.removeLast();
    QCOMPARE(int(changes.size()) - 1, changed);
    QCOMPARE(int(edits.size()), kind < 0 ? 0 : 1);
    if (kind >= 0) {
        const auto edit = edits.first().at(0).value<SnapshotChange>();
        QCOMPARE(int(edit.kind), kind);
        QCOMPARE(edit.id, id);
    }
}

// Disconnecting throws the snapshot away, which is a change of everything a screen shows. It is
// announced before the call returns, and a second disconnect has no snapshot left to announce.
void TestConsoleSocket::disconnectAnnouncesTheWholeSnapshot() {
    Rig r;
    QVERIFY(r.connectLive());
    QSignalSpy edits(r.console.get(), &ConsoleSocket::snapshotEdited);
    r.console->disconnectSession();
    QCOMPARE(edits.size(), 1);
    QCOMPARE(edits.first().at(0).value<SnapshotChange>().kind, SnapshotChange::Kind::whole);
    r.console->disconnectSession();
    QCOMPARE(edits.size(), 1);
}

// New messages go in front and move each older one up an index. An edit that arrives afterwards
// still has to land on its own record, found by id and not at the place it had when the snapshot
// came.
void TestConsoleSocket::replacementsFindTheirRecordAfterNewOnes() {
    Rig r;
    QVERIFY(r.connectLive());
    const Snapshot before = *r.console->snapshot();
    const qint64 cursor = before.cursor;
    const int last = int(before.messages.size()) - 1;
    // With a single message the first and the last would be the same record, and the two edits
    // below would not test different places.
    QVERIFY(last >= 1);
    // Two new messages go in front; then the formerly last and first ones are edited.
    for (const char* id : {"msg_a", "msg_b"}) {
        QJsonObject message = r.record("messages", 0);
        message.insert("id", id);
        r.wire().pushConsole(kLive,
                             {{"type", "message"}, {"cursor", cursor}, {"message", message}});
    }
    // The last message is edited before the first, so "edited 0" is the final frame. Old index 0
    // now sits at 2, and its new body there shows that the frames before it were applied as well.
    for (int index : {last, 0}) {
        QJsonObject message = r.record("messages", index);
        message.insert("body", "edited " + QString::number(index));
        r.wire().pushConsole(kLive,
                             {{"type", "message"}, {"cursor", cursor}, {"message", message}});
    }
    QVERIFY(QTest::qWaitFor(
        [&] { return r.console->snapshot()->messages.at(2).body == "edited 0"; }, 5000));
    const QList<Message>& after = r.console->snapshot()->messages;
    QCOMPARE(after.size(), before.messages.size() + 2);
    // Each new message goes to the very front, so the one sent second comes first.
    QCOMPARE(ids(after).mid(0, 2), QStringList({"msg_b", "msg_a"}));
    QCOMPARE(ids(after).mid(2), ids(before.messages));
    QCOMPARE(after.last().body, "edited " + QString::number(last));
    // Index 0 and 1 are the new messages, 2 and the last are the edited ones. In between, message
    // i is the old message i - 2 and must have kept its body.
    for (int i = 3; i < after.size() - 1; ++i)
        QCOMPARE(after[i].body, before.messages[i - 2].body);
}

// Four frames that cannot be used are followed by a good one, to show that they change nothing and
// do not cost the connection.
void TestConsoleSocket::framesThatDoNotDecodeAreDropped() {
    Rig r;
    QVERIFY(r.connectLive());
    QSignalSpy changed(r.console.get(), &ConsoleSocket::snapshotChanged);
    // Qt Test fails the test if an expected warning does not come, so these lines also check that
    // the broken text and the gift without a cursor are logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Dropped a console frame .*Not JSON"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Dropped a console frame .*cursor"));
    r.wire().pushConsoleText(kLive, "not json");
    // The bytes would make a valid frame as text. They are dropped because the frame is binary,
    // not because of what is in it.
    r.wire().pushConsoleBinary(kLive, QByteArray(R"({"type":"blocks","blocked":[]})"));
    r.wire().pushConsole(kLive, {{"type", "tip"}, {"tip", newTip("tip_x")}}); // no cursor
    // Types are compared exactly, so the capital letter makes this an unknown type and not a
    // snapshot.
    r.wire().pushConsole(kLive, {{"type", "Snapshot"}});
    // The one frame that can be applied comes last; its signal also shows that the socket was
    // still reading after the four before it.
    r.wire().pushConsole(kLive, {{"type", "blocks"}, {"blocked", QJsonArray()}});
    QVERIFY(changed.wait(5000));
    QCOMPARE(changed.size(), 1);
    QVERIFY(r.console->snapshot()->blocked.isEmpty());
    QCOMPARE(r.console->status(), Status::live);
    QCOMPARE(r.wire().connectionsOpened(LiveFeeds::Feed::console), 1);
}

// Checks which gifts count as news. A gift is reported when it arrives as a frame after the
// connection's snapshot and its id is not in the list yet; anything a snapshot brought is already
// known.
void TestConsoleSocket::activityOnlyAfterTheConnectionsSnapshot() {
    Rig r;
    // The connection opens but stays short of live, which gives the test the time before the
    // snapshot.
    r.wire().setSnapshotOnConnect(false);
    r.console->connectSession(kLive);
    QVERIFY(
        QTest::qWaitFor([&] { return r.wire().openConnections(LiveFeeds::Feed::console); }, 5000));

    // Before the snapshot: nothing to change and nothing to report.
    r.h.server.state().activity[kLive].tips.append(newTip("tip_early"));
    r.wire().pushConsole(kLive, tipFrame(newTip("tip_early"), 90));
    QJsonObject snapshot = r.h.server.state().snapshot(kLive);
    snapshot.insert("type", "snapshot");
    r.wire().pushConsole(kLive, snapshot);
    QVERIFY(waitForStatus(*r.console, Status::live));
    QVERIFY(r.activities.isEmpty());
    // The fixture's four and tip_early, which came with the snapshot and so was not reported.
    QCOMPARE(r.console->snapshot()->tips.size(), 5);

    // tip_early is known from the snapshot, tip_new is new at cursor 92 and known at 93. That
    // makes one activity and 5 + 1 = 6 gifts.
    r.wire().pushConsole(kLive, tipFrame(newTip("tip_early"), 91));
    r.wire().pushConsole(kLive, tipFrame(newTip("tip_new"), 92));
    r.wire().pushConsole(kLive, tipFrame(newTip("tip_new"), 93));
    // The highest cursor comes last, so once it is reached the three frames have been applied.
    QVERIFY(QTest::qWaitFor([&] { return r.console->snapshot()->cursor == 93; }, 5000));
    QCOMPARE(r.activities.size(), 1);
    QCOMPARE(r.activities.first().tip()->id, QString("tip_new"));
    QCOMPARE(r.console->snapshot()->tips.size(), 6);

    // After a reconnect, what the new snapshot holds counts as seen.
    r.wire().setSnapshotOnConnect(true);
    r.h.server.state().activity[kLive].tips.append(newTip("tip_new"));
    r.h.server.state().activity[kLive].tips.append(newTip("tip_while_away"));
    r.wire().dropConnections();
    // The status can still be live from the old connection before the drop is noticed, so the test
    // waits for the second opening before it looks at the status.
    QVERIFY(QTest::qWaitFor(
        [&] { return r.wire().connectionsOpened(LiveFeeds::Feed::console) == 2; }, 5000));
    QVERIFY(waitForStatus(*r.console, Status::live));
    // The old snapshot has 6 gifts and the new one 4 + 3 = 7, so this size shows that the new
    // snapshot has replaced the old one.
    QVERIFY(QTest::qWaitFor([&] { return r.console->snapshot()->tips.size() == 7; }, 5000));
    r.wire().pushConsole(kLive, tipFrame(newTip("tip_while_away"), 200));
    QVERIFY(QTest::qWaitFor([&] { return r.console->snapshot()->cursor == 200; }, 5000));
    QCOMPARE(r.activities.size(), 1);
}

// Three refused openings give three waits, each twice the one before, and the fourth opening goes
// live.
void TestConsoleSocket::reconnectsAfterGrowingWaits() {
    Rig r;
    QSignalSpy waits(r.console.get(), &LiveSocket::reconnectScheduled);
    r.h.server.failNextWithError("GET", consolePath(kLive), 3, 503, "unavailable", "Later.");
    r.console->connectSession(kLive);
    QVERIFY(waitForStatus(*r.console, Status::reconnecting));
    QVERIFY(waitForStatus(*r.console, Status::live));
    QCOMPARE(waits.size(), 3);
    QCOMPARE(waits[0][0].toLongLong(), 20);
    QCOMPARE(waits[1][0].toLongLong(), 40);
    QCOMPARE(waits[2][0].toLongLong(), 80);
    // None of the refused connections got a snapshot: each next one had a new token.
    QCOMPARE(r.refreshes(), 3);

    // A snapshot starts the waits afresh, and the token it came with is still good.
    const QByteArray token = r.upgrades().last().header("Authorization");
    // This drop follows a snapshot, so the next wait is 20 ms again and not 160.
    r.wire().dropConnections();
    QVERIFY(waitForStatus(*r.console, Status::reconnecting));
    QVERIFY(waitForStatus(*r.console, Status::live));
    QCOMPARE(waits.size(), 4);
    QCOMPARE(waits[3][0].toLongLong(), 20);
    QCOMPARE(r.refreshes(), 3);
    QCOMPARE(r.upgrades().last().header("Authorization"), token);

    // The app's own timing starts at 500 ms and doubles: step 5 gives 500 * 32 = 16000, and step 6
    // would give 32000 but is held at 30000. Step 60 would overflow a 64-bit count if it were
    // simply doubled, and still has to give the longest wait.
    QCOMPARE(LiveSocket::backoffDelay(6, LiveTiming()).count(), 30000);
    QCOMPARE(LiveSocket::backoffDelay(5, LiveTiming()).count(), 16000);
    QCOMPARE(LiveSocket::backoffDelay(60, LiveTiming()).count(), 30000);
}

// A connection that ends before its snapshot may have failed because of its token, so the socket
// gets a new one before it opens again.
void TestConsoleSocket::connectionWithoutSnapshotRefreshesTheToken() {
    Rig r;
    r.wire().setSnapshotOnConnect(false);
    r.console->connectSession(kLive);
    // Snapshots may be switched on again only once the first connection stands; otherwise that one
    // could get a snapshot and its token would count as good.
    QVERIFY(
        QTest::qWaitFor([&] { return r.wire().openConnections(LiveFeeds::Feed::console); }, 5000));
    r.wire().setSnapshotOnConnect(true);
    r.wire().dropConnections();
    QVERIFY(waitForStatus(*r.console, Status::live));
    QCOMPARE(r.refreshes(), 1);
    const auto upgrades = r.upgrades();
    QCOMPARE(upgrades.size(), 2);
    QVERIFY(upgrades[0].header("Authorization") != upgrades[1].header("Authorization"));
    QCOMPARE(upgrades[1].header("Authorization"),
             "Bearer " + r.h.api->tokens()->accessToken.toUtf8());
}

// Dropped while live, and the next two openings refused by a proxy that keeps the connection:
// with the app's own timing the openings come 0.5, 1.5 and 3.5 s after the drop, and the
// third one is live again.
void TestConsoleSocket::dropWithTwoOpeningsRefusedIsBackWithinSeconds() {
    ClientHarness h;
    h.signIn();
    RefusingGate gate(h.server.port());
    h.routeThrough(gate.baseUrl());
    const LiveTiming timing;
    ConsoleSocket console(h.api.get(), timing);
    console.connectSession(kLive);
    QVERIFY(waitForStatus(console, Status::live));
    QCOMPARE(gate.openings(), 1);

    // Set before the drop, so that the first try after it already meets the refusal.
    gate.refuseNext(2, "HTTP/1.1 503 Service Unavailable");
    // Created once the socket is live: connecting runs on real time, and the waits after the drop
    // run on this clock.
    SteppedClock clock;
    QSignalSpy waits(&console, &LiveSocket::reconnectScheduled);
    h.server.feeds().dropConnections();
    qint64 sinceDrop = 0;
    for (int opening = 1; opening <= 3; ++opening) {
        QTRY_COMPARE(waits.size(), opening);
        QCOMPARE(console.status(), Status::reconnecting);
        const qint64 delay = waits.last()[0].toLongLong();
        // Time moves by exactly the announced delay, and the gate must then see one more opening.
        // The delays are 500, 1000 and 2000 ms, which add up to 3500.
        clock.advance(delay);
        sinceDrop += delay;
        QTRY_COMPARE(gate.openings(), 1 + opening);
    }
    QVERIFY(waitForStatus(console, Status::live));
    QCOMPARE(sinceDrop, 3500);
    QCOMPARE(gate.refused(), 2);
    QCOMPARE(waits.size(), 3);
    // There is no Rig in this test, so it closes the connection and settles the harness itself.
    console.disconnectSession();
    settleClosed(h);
}

void TestConsoleSocket::refusedTokenEndsTheLoop_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("upgrades");
    QTest::newRow("no tokens at all") << "signed out" << 0;
    QTest::newRow("expiring token, refresh refused") << "expiring" << 0;
    QTest::newRow("refused opening, refresh refused") << "refused opening" << 1;
}

// With no usable token, trying again is pointless: the socket has to end in closed and not in
// reconnecting, and the API client has to be signed out.
void TestConsoleSocket::refusedTokenEndsTheLoop() {
    QFETCH(QString, setup);
    QFETCH(int, upgrades);
    Rig r(fastTiming(), setup != "signed out");
    if (setup == "expiring")
        r.h.signIn(10);
    // Just one opening is refused, so a second try would be accepted and would raise the count of
    // upgrades to 2.
    if (setup == "refused opening")
        r.h.server.failNextWithError("GET", consolePath(kLive), 1, 401, "unauthenticated",
                                     "The access token has expired.");
    if (setup != "signed out")
        r.h.server.revokeRefreshTokens();
    QSignalSpy statuses(r.console.get(), &LiveSocket::statusChanged);

    r.console->connectSession(kLive);
    QVERIFY(waitForStatus(*r.console, Status::closed));
    // The socket reports connecting even in the cases where no opening is ever made.
    QCOMPARE(statuses.first()[0].value<Status>(), Status::connecting);
    QCOMPARE(statuses.last()[0].value<Status>(), Status::closed);
    QVERIFY(!r.h.api->isSignedIn());
    // Any wait started from here on runs on this clock.
    SteppedClock clock;
    // Four times the longest wait is more than any single wait the socket could have scheduled, so
    // a forgotten retry would show up in the count below.
    clock.advance(4 * fastTiming().backoffLongest);
    QCOMPARE(int(r.upgrades().size()), upgrades);
    QCOMPARE(r.console->status(), Status::closed);
}

// Each command gets the next number as its ref, and the answer with that ref completes it. A
// refusal is an answer too and uses up a number in the same way.
void TestConsoleSocket::commandsAreAnsweredByRef() {
    Rig r;
    QVERIFY(r.connectLive());
    const auto ok = await(r.console->send(ConsoleCommand::announce("Two more songs")));
    QVERIFY2(ok.ok(), qPrintable(failure(ok)));
    const auto refused =
        await(r.console->send(ConsoleCommand::setRequestStatus("req_x", RequestStatus::played)));
    QVERIFY(refused.error);
    // The refusal comes over the socket, not as an HTTP reply, so the error has status 0 and no
    // code, just the text.
    QCOMPARE(*refused.error, APIError(0, std::nullopt, "No song request with this id."));
    QCOMPARE(r.console->lastRef(), 2);

    QStringList refs;
    // The presence command is among those recorded but has no ref, so it is left out.
    for (const QJsonObject& c : r.wire().commands()) {
        if (c.contains("ref"))
            refs << c.value("ref").toString();
    }
    QCOMPARE(refs, QStringList({"1", "2"}));
    // The announcement came back as a new message, and new messages go to the front.
    QCOMPARE(r.console->snapshot()->messages.first().body, QString("Two more songs"));
    QCOMPARE(r.console->pendingCount(), 0);
}

// Runs on real time with a short time-out of 150 ms, so the command fails by itself while the test
// waits.
void TestConsoleSocket::unansweredCommandTimesOut() {
    LiveTiming timing = fastTiming();
    timing.commandTimeout = std::chrono::milliseconds(150);
    Rig r(timing);
    QVERIFY(r.connectLive());
    r.wire().setWithholdAnswers(true);
    const auto late = await(r.console->send(ConsoleCommand::session(SessionAction::pause)));
    QCOMPARE(failure(late), ConsoleSocket::kNoAnswer);
    // The error was made by the client, so it has a message but no code from the server.
    QVERIFY(!late.error->code());

    // The answer that comes after all changes nothing; the next one comes behind it.
    r.wire().setWithholdAnswers(false);
    // This command also serves as the marker: when its answer is in, the late answer to ref 1 has
    // been read and found no command waiting for it.
    const auto next = await(r.console->send(ConsoleCommand::resync()));
    QCOMPARE(r.console->pendingCount(), 0);
    QVERIFY(next.ok());
    QCOMPARE(r.console->lastRef(), 2);
}

// The second column holds what failure() returns. A lost connection and an ended session give the
// same message, while a disconnect by the owner has one of its own.
void TestConsoleSocket::everyCommandEndsOnce_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("answer, then the time-out passes") << "answer"
                                                      << "ok";
    QTest::newRow("refusal, then the time-out passes") << "refusal"
                                                       << "Nothing with this id in the session.";
    QTest::newRow("drop, then a late answer") << "drop" << ConsoleSocket::kDropped;
    QTest::newRow("disconnect, then a late answer") << "disconnect" << ConsoleSocket::kClosed;
    QTest::newRow("session ends, then a late answer") << "session ends" << ConsoleSocket::kDropped;
}

// Each command has two ways to end in every row, such as an answer and a time-out. The first one
// decides the outcome, and the second must neither change it nor leave the command pending.
void TestConsoleSocket::everyCommandEndsOnce() {
    QFETCH(QString, event);
    QFETCH(QString, outcome);
    LiveTiming timing = fastTiming();
    timing.commandTimeout = std::chrono::milliseconds(300);
    Rig r(timing);
    QVERIFY(r.connectLive());
    // The command's time-out runs on this clock, so it cannot pass before the event under test has
    // happened.
    SteppedClock clock;
    const bool withhold = event != "answer" && event != "refusal";
    r.wire().setWithholdAnswers(withhold);
    const ConsoleCommand command =
        event == "refusal"
            ? ConsoleCommand::reportMessage(ReportTarget::gift("tip_x"), ReportReason::spam)
            : ConsoleCommand::announce("Hello");
    // `start` keeps the outcome at hand, so it can be compared once after the event and again at
    // the end.
    const auto out = start(r.console->send(command));
    QVERIFY(QTest::qWaitFor([&] { return r.wire().commands().size() == 2; }, 5000));
    if (event == "drop")
        r.wire().dropConnections();
    if (event == "disconnect")
        r.console->disconnectSession();
    if (event == "session ends")
        r.wire().pushConsole(kLive, {{"type", "session"},
                                     {"cursor", r.cursor() + 1},
                                     {"session", wireSession(r.h, kLive, {{"state", "ended"}})}});
    QVERIFY(waitFor(out));
    QCOMPARE(failure(*out), outcome);
    // Lets the second ending through: the withheld answer is released, and 600 ms pass for a
    // time-out of 300.
    r.wire().setWithholdAnswers(false);
    clock.advance(2 * timing.commandTimeout);
    QCOMPARE(r.console->pendingCount(), 0);
    QCOMPARE(failure(*out), outcome);
}

// A command is refused at once instead of being kept for later, both before any connect and while
// the socket waits to reconnect. Neither gets a ref, so lastRef is still 0 at the end.
void TestConsoleSocket::sendingWhileNotLiveFailsAtOnce() {
    Rig r;
    const auto closed = await(r.console->send(ConsoleCommand::resync()));
    QCOMPARE(failure(closed), ConsoleSocket::kNotConnected);

    // Far more refusals than this short test can use up, so the socket cannot go live in the
    // middle of it.
    r.h.server.failNextWithError("GET", consolePath(kLive), 100, 503, "unavailable", "Later.");
    r.console->connectSession(kLive);
    QVERIFY(waitForStatus(*r.console, Status::reconnecting));
    const auto reconnecting = await(r.console->send(ConsoleCommand::resync()));
    QCOMPARE(failure(reconnecting), ConsoleSocket::kNotConnected);
    QCOMPARE(r.console->lastRef(), 0);
}

void TestConsoleSocket::disconnectClosesGoingAway() {
    Rig r;
    QVERIFY(r.connectLive());
    // Without answers both commands are still pending when the disconnect comes.
    r.wire().setWithholdAnswers(true);
    const auto first = start(r.console->send(ConsoleCommand::announce("one")));
    const auto second = start(r.console->send(ConsoleCommand::announce("two")));
    QSignalSpy changed(r.console.get(), &ConsoleSocket::snapshotChanged);
    r.console->disconnectSession();
    // Status, snapshot and signal are checked before the event loop turns again: disconnectSession
    // does all of this before it returns.
    QCOMPARE(r.console->status(), Status::closed);
    QVERIFY(!r.console->snapshot());
    QCOMPARE(changed.size(), 1);
    QVERIFY(waitFor(first) && waitFor(second));
    QCOMPARE(failure(*first), ConsoleSocket::kClosed);
    QCOMPARE(failure(*second), ConsoleSocket::kClosed);
    QVERIFY(QTest::qWaitFor([&] { return !r.wire().closeCodes().isEmpty(); }, 5000));
    QCOMPARE(r.wire().closeCodes().first(), 1001);

    // Connecting again starts from nothing.
    r.wire().setWithholdAnswers(false);
    r.console->connectSession(kLive);
    QCOMPARE(r.console->status(), Status::connecting);
    QVERIFY(!r.console->snapshot());
    QVERIFY(waitForStatus(*r.console, Status::live));
    // The numbering carries on over a new connect, so the refs of the two commands from before are
    // not given out again.
    QCOMPARE(r.console->lastRef(), 2);
}

void TestConsoleSocket::endedSessionClosesNormallyForGood_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the performer ends it") << "command";
    QTest::newRow("cancelled before any snapshot") << "no snapshot";
}

// An ended or cancelled session will not come back, so the socket closes and does not reconnect,
// unlike after a drop.
void TestConsoleSocket::endedSessionClosesNormallyForGood() {
    QFETCH(QString, how);
    Rig r;
    SteppedClock clock;
    if (how == "command") {
        QVERIFY(r.connectLive());
        // The answer still reaches its caller, although the same command makes the socket close.
        const auto ended = await(r.console->send(ConsoleCommand::session(SessionAction::end)));
        QVERIFY(ended.ok());
    } else {
        // Without a snapshot there is no session to update, yet the final state in the frame has
        // to be noticed and acted on.
        r.wire().setSnapshotOnConnect(false);
        r.console->connectSession(kLive);
        QVERIFY(QTest::qWaitFor([&] { return r.wire().openConnections(LiveFeeds::Feed::console); },
                                5000));
        r.wire().pushConsole(kLive,
                             {{"type", "session"},
                              {"cursor", 1},
                              {"session", wireSession(r.h, kLive, {{"state", "cancelled"}})}});
    }
    QVERIFY(waitForStatus(*r.console, Status::closed));
    QVERIFY(QTest::qWaitFor([&] { return !r.wire().closeCodes().isEmpty(); }, 5000));
    // 1000 is the WebSocket code for a normal closure, as opposed to the 1001 of a client that
    // disconnects from a running session.
    QCOMPARE(r.wire().closeCodes().first(), 1000);
    // Longer than any wait before a reconnect; a retry would show as a second connection below.
    clock.advance(4 * fastTiming().backoffLongest);
    QCOMPARE(r.wire().connectionsOpened(LiveFeeds::Feed::console), 1);
    QCOMPARE(r.console->status(), Status::closed);
}

void TestConsoleSocket::unansweredPingAbortsAndReconnects() {
    LiveTiming timing = fastTiming();
    timing.pingInterval = std::chrono::milliseconds(50);
    timing.pongTimeout = std::chrono::milliseconds(150);
    Rig r(timing);
    // Created before connecting, so the ping timers run on it from the start.
    SteppedClock clock;
    QVERIFY(r.connectLive());
    // Answered pings keep the connection. Each pong is back before time moves on: the stand-in
    // answers a command after the ping it read before it.
    for (int i = 0; i < 6; ++i) {
        // Six steps of 50 ms are 300 ms, more than the 200 ms after which an unanswered ping would
        // have ended the connection.
        clock.advance(timing.pingInterval);
        QVERIFY(await(r.console->send(ConsoleCommand::resync())).ok());
    }
    QCOMPARE(r.wire().connectionsOpened(LiveFeeds::Feed::console), 1);

    QSignalSpy waits(r.console.get(), &LiveSocket::reconnectScheduled);
    // The connection stays open but nothing comes back, so the missing pong is the one sign that
    // it is dead.
    r.wire().freezeConnections();
    // 50 ms until the next ping is sent, then 150 ms in which its pong does not come.
    clock.advance(timing.pingInterval + timing.pongTimeout);
    QVERIFY(waitForStatus(*r.console, Status::reconnecting));
    // The wait before the reconnect runs on the stepped clock too and would never end without
    // this.
    clock.advance(timing.backoffFirst);
    QVERIFY(waitForStatus(*r.console, Status::live));
    QCOMPARE(r.wire().connectionsOpened(LiveFeeds::Feed::console), 2);
    QCOMPARE(waits.size(), 1);
}

// Presence is limited to once an interval unless it is forced, and the first time live after a
// connectSession forces it. The count has to go 1, 2, 3: the first connect, the forced markActive
// and the second connect.
void TestConsoleSocket::presenceIsForcedOnceAConnect() {
    Rig r;
    QVERIFY(r.connectLive());
    QVERIFY(QTest::qWaitFor([&] { return r.presenceCommands() == 1; }, 5000));
    // Comes within the interval of the presence just sent, so nothing may go out; an extra command
    // would make the total at the end too high.
    r.console->markActive();
    // A reconnect within the same run does not force it either.
    r.wire().dropConnections();
    QVERIFY(waitForStatus(*r.console, Status::reconnecting));
    QVERIFY(waitForStatus(*r.console, Status::live));
    r.console->markActive(true);
    QVERIFY(QTest::qWaitFor([&] { return r.presenceCommands() == 2; }, 5000));
    // A new connect forces it however recent the last one was.
    r.console->disconnectSession();
    QVERIFY(r.connectLive());
    QVERIFY(QTest::qWaitFor([&] { return r.presenceCommands() == 3; }, 5000));
    // Answered after everything sent before it.
    QVERIFY(await(r.console->send(ConsoleCommand::resync())).ok());
    QCOMPARE(r.presenceCommands(), 3);

    LiveTiming often = fastTiming();
    often.presenceInterval = std::chrono::milliseconds(1);
    Rig quick(often);
    SteppedClock clock;
    QVERIFY(quick.connectLive());
    // 10 ms are more than the interval of 1 ms, so an unforced markActive goes out again.
    clock.advance(10);
    quick.console->markActive();
    QVERIFY(QTest::qWaitFor([&] { return quick.presenceCommands() == 2; }, 5000));

    // Not live: nothing goes out.
    quick.console->disconnectSession();
    quick.console->markActive(true);
    // Once the stand-in saw the connection end, it has read all that came over it.
    QTRY_COMPARE_WITH_TIMEOUT(quick.wire().openConnections(LiveFeeds::Feed::console), 0, 10000);
    QCOMPARE(quick.presenceCommands(), 2);
}

// A server that accepts the connection but never answers the upgrade must not hold the socket in
// connecting. After 100 ms the opening counts as failed and a reconnect is scheduled.
void TestConsoleSocket::openingGivesUpAfterItsTimeOut() {
    SilentServer silent;
    LiveTiming timing = fastTiming();
    timing.openTimeout = std::chrono::milliseconds(100);
    Rig r(timing);
    QUrl base = r.h.server.baseUrl();
    base.setPort(silent.serverPort());
    APIClient api(base, AuthClient(r.h.server.baseUrl(), "vundel-app", &r.h.network), &r.h.network,
                  &r.h.store, &r.h.cache, r.h.api->tokens());
    ConsoleSocket console(&api, timing);
    QSignalSpy waits(&console, &LiveSocket::reconnectScheduled);
    console.connectSession(kLive);
    QVERIFY(waits.wait(5000));
    QCOMPARE(console.status(), Status::reconnecting);
    // Ends the retries; the silent port would let each further opening time out as well.
    console.disconnectSession();
}

// Destroying the socket has to complete the commands still waiting, with the same error as a
// disconnect; otherwise their callers would wait for ever.
void TestConsoleSocket::goingAwayEndsWaitingCommands() {
    Rig r;
    QVERIFY(r.connectLive());
    r.wire().setWithholdAnswers(true);
    const auto waiting = start(r.console->send(ConsoleCommand::announce("bye")));
    QVERIFY(QTest::qWaitFor([&] { return r.wire().commands().size() == 2; }, 5000));
    r.console.reset();
    QVERIFY(waitFor(waiting));
    QCOMPARE(failure(*waiting), ConsoleSocket::kClosed);
    QVERIFY(QTest::qWaitFor([&] { return r.wire().openConnections(LiveFeeds::Feed::console) == 0; },
                            5000));
}

void TestConsoleSocket::burstArrivingAtOnceIsAppliedInTurns_data() {
    QTest::addColumn<int>("disconnectAfter"); // frames applied before the owner disconnects
    // The number of applied frames never equals -1, so this row does not disconnect.
    QTest::newRow("whole burst") << -1;
    QTest::newRow("disconnect midway") << 500;
}

// With thousands of frames readable at once, the socket has to apply them in portions and let the
// event loop turn in between, or a window would freeze. It must also stop at once when its owner
// disconnects in the middle.
void TestConsoleSocket::burstArrivingAtOnceIsAppliedInTurns() {
    QFETCH(int, disconnectAfter);
    // Declared before the client's objects, so it is destroyed after them and the server is there
    // for as long as the socket is. The API client and the socket come last for the same reason:
    // each uses what stands above it.
    ThreadedStandin standin;
    QUrl base;
    AuthTokens tokens;
    standin.run([&] {
        base = standin.server().baseUrl();
        const auto issued = standin.server().issueSession();
        tokens = {issued.accessToken, issued.refreshToken,
                  QDateTime::currentDateTimeUtc().addSecs(issued.expiresInSeconds)};
    });
    QTemporaryDir scratch;
    DataCache cache(scratch.path() + "/api-cache");
    QNetworkAccessManager network;
    MemoryTokenStore store;
    APIClient api(base, AuthClient(base, "vundel-app", &network), &network, &store, &cache, tokens);
    ConsoleSocket console(&api, fastTiming());
    console.connectSession(kLive);
    QVERIFY(waitForStatus(console, Status::live));

    // Frames applied since the event loop last turned, and the most seen.
    QStringList applied;
    int sinceTurn = 0;
    int most = 0;
    // Gifts alone are counted, because the burst consists of gifts.
    connect(&console, &ConsoleSocket::snapshotEdited, this, [&](const SnapshotChange& change) {
        if (change.kind != SnapshotChange::Kind::tipAdded)
            return;
        applied << change.id;
        most = std::max(most, ++sinceTurn);
        // The owner disconnects from within the socket's own signal, while further frames of the
        // same portion may be waiting behind this one.
        if (applied.size() == disconnectAfter)
            console.disconnectSession();
    });
    // A timer with interval 0 fires once in each turn of the event loop, so `sinceTurn` holds the
    // frames applied since the last turn. The test allows 100 of them, which spreads the 3000
    // frames over at least 30 turns.
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, [&] { sinceTurn = 0; });

    constexpr int kBurst = 3000;
    QStringList sent;
    standin.run([&] {
        // The ids are noted in the order sent, to be compared with the order in which they are
        // applied.
        for (int i = 0; i < kBurst; ++i)
            sent << standin.server()
                        .feeds()
                        .sendTip(kLive, "acc_burst", "burst", 1000, {})
                        .value("id")
                        .toString();
    });
    // This thread is held on purpose, so nothing reads meanwhile: the stand-in's thread fills
    // the wire.
    QThread::msleep(300);
    turn.start();

    if (disconnectAfter < 0) {
        QVERIFY(QTest::qWaitFor([&] { return applied.size() >= kBurst; }, 60000));
        // Sent after the burst, answered after all of it.
        QVERIFY(await(console.send(ConsoleCommand::resync())).ok());
        // Every frame once, in the order sent.
        QCOMPARE(applied, sent);
        // The fixture's four gifts and the burst make 3004.
        QCOMPARE(console.snapshot()->tips.size(), 4 + kBurst);
    } else {
        QVERIFY(QTest::qWaitFor([&] { return applied.size() >= disconnectAfter; }, 60000));
        // Closed: what is left in the queue is all that could still apply.
        flushPosted();
        // Exactly the first 500: the disconnect takes effect with the frame that caused it, and
        // frames that had already arrived are no longer applied.
        QCOMPARE(applied, sent.first(disconnectAfter));
        QVERIFY(!console.snapshot());
        QCOMPARE(console.status(), Status::closed);
    }
    // The window's event loop kept turning while the burst was applied.
    QVERIFY2(most <= 100, qPrintable(QString("%1 frames in one turn of the event loop").arg(most)));
}

// Runs the tests with a QCoreApplication: an event loop without a window system. The moc output is
// included after it because the Q_OBJECT class is defined in this .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestConsoleSocket)
#include "tst_console_socket.moc"
