// The earnings socket against the stand-in's earnings feed: what it shows before it
// connects, what the snapshot and gift frames do to the balance and the recent gifts, which
// gifts are news, the cap on the list, and when it gives up.

#include "LiveSupport.h"
#include "SampleRecords.h"
#include "SteppedClock.h"
#include "live/EarningsSocket.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using standin::LiveFeeds;
using Status = LiveSocket::Status;

class TestEarningsSocket : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and after each row of a data-driven one, even
    // when a check failed.
    void cleanup() { flushPosted(); }

    void showsTheCacheBeforeItConnects();
    void snapshotFillsAndIsCached();
    void giftsAreNewsOnlyAfterTheSnapshot();
    void reconnectSnapshotIsNotNews();
    void giftFramesKeepTheNewestHundred();
    void balanceFrames();
    void framesItDoesNotReadChangeNothing_data();
    void framesItDoesNotReadChangeNothing();
    void startsOnceAndStopsQuietly();
    void withoutTokensItClosesAtOnce();
    void nothingIsAppliedAfterSignOut();
    void burstsAreWrittenBehind();
    void stopAndQuitWriteWhatWaits_data();
    void stopAndQuitWriteWhatWaits();
    void nothingWaitingIsWrittenAfterSignOut();
};

namespace {

const QString kLive = QString::fromLatin1(Fixture::liveSession);

// Holds the harness and the socket under test. The socket is built on a raw pointer to the
// harness's API client, so h has to outlive it.
struct Rig {
    explicit Rig(bool signIn = true) {
        if (signIn)
            h.signIn();
        make();
    }
    // The socket goes first, while the API client it points to still exists; settleClosed then
    // works on a harness that is still whole.
    ~Rig() {
        socket.reset();
        settleClosed(h);
    }
    void make() {
        socket = std::make_unique<EarningsSocket>(h.api.get(), fastTiming());
        // The callback keeps this. That holds because a Rig can be neither copied nor moved, given
        // its unique_ptr member and its declared destructor.
        socket->setOnGift([this](const ConsoleTip& gift) { news.append(gift.id); });
    }
    bool startLive() {
        socket->start();
        return waitForStatus(*socket, Status::live);
    }
    LiveFeeds& wire() { return h.server.feeds(); }
    /// A gift in the stand-in's state, not yet on the wire.
    QJsonObject gift(const QString& username = "fan", qint64 amount = 1000) {
        return h.server.state().addTip(kLive, "acc_" + username, username, amount, {});
    }
    // The balance is read from the state at the moment of the push, not when the gift was made.
    void pushGift(const QJsonObject& gift) {
        wire().pushEarnings(
            {{"type", "gift"}, {"gift", gift}, {"earnings", h.server.state().earnings}});
    }
    void pushSnapshot(const QJsonArray& gifts) {
        wire().pushEarnings(
            {{"type", "snapshot"}, {"earnings", h.server.state().earnings}, {"gifts", gifts}});
    }
    QStringList giftIds() const {
        QStringList ids;
        // Gifts not yet known and an empty list both give no ids; a test that cares about the
        // difference checks gifts() itself.
        for (const ConsoleTip& g : socket->gifts().value_or(QList<ConsoleTip>()))
            ids << g.id;
        return ids;
    }
    Earnings serverEarnings() { return json::decodeValue<Earnings>(h.server.state().earnings); }

    ClientHarness h;
    std::unique_ptr<EarningsSocket> socket;
    QStringList news;
};

} // namespace

void TestEarningsSocket::showsTheCacheBeforeItConnects() {
    ClientHarness h;
    h.signIn();
    Earnings cached;
    cached.currency = "RWF";
    cached.availableMinor = 4200;
    h.cache.write("earnings", cached);
    h.cache.write("gifts", QList<ConsoleTip>{sample::gift("tip_a", "cached"),
                                             sample::gift("tip_b", "cached")});

    // Built after the cache is filled and never started, so what it shows can only come from the
    // cache.
    EarningsSocket socket(h.api.get(), fastTiming());
    QCOMPARE(socket.earnings(), std::optional<Earnings>(cached));
    QVERIFY(socket.gifts());
    QCOMPARE(socket.gifts()->size(), 2);
    QCOMPARE(socket.status(), Status::closed);
    QCOMPARE(h.requestCount("GET", kEarningsPath), 0);

    // A second harness with nothing cached: both values are then unset, not a zero balance and an
    // empty list.
    ClientHarness empty;
    EarningsSocket nothing(empty.api.get(), fastTiming());
    QVERIFY(!nothing.earnings());
    QVERIFY(!nothing.gifts());
}

void TestEarningsSocket::snapshotFillsAndIsCached() {
    Rig r;
    QSignalSpy statuses(r.socket.get(), &LiveSocket::statusChanged);
    QVERIFY(r.startLive());
    // Two changes: closed to connecting, then connecting to live.
    QCOMPARE(statuses.size(), 2);
    QCOMPARE(r.socket->earnings(), std::optional<Earnings>(r.serverEarnings()));
    const QJsonArray sent = r.h.server.state().recentGifts(50);
    QCOMPARE(r.socket->gifts()->size(), sent.size());
    QCOMPARE(r.giftIds().first(), sent.first().toObject().value("id").toString());
    QVERIFY(r.news.isEmpty());

    const auto auth = r.h.server.requestsTo("GET", kEarningsPath).first().header("Authorization");
    QCOMPARE(auth, "Bearer " + r.h.api->tokens()->accessToken.toUtf8());

    // On disk too, within the write-behind delay: a cache opened afresh reads the same.
    QTRY_VERIFY_WITH_TIMEOUT(
        DataCache(r.h.cache.directory()).read<Earnings>("earnings") == r.socket->earnings(), 5000);
    DataCache reopened(r.h.cache.directory());
    QCOMPARE(reopened.read<QList<ConsoleTip>>("gifts")->size(), sent.size());
}

void TestEarningsSocket::giftsAreNewsOnlyAfterTheSnapshot() {
    Rig r;
    // Without the first snapshot the connection opens but the socket stays in connecting, which
    // leaves room to send a gift ahead of it.
    r.wire().setSnapshotOnConnect(false);
    r.socket->start();
    QVERIFY(
        QTest::qWaitFor([&] { return r.wire().openConnections(LiveFeeds::Feed::earnings); }, 5000));

    const QJsonObject early = r.gift("early", 2000);
    r.pushGift(early);
    QVERIFY(
        QTest::qWaitFor([&] { return r.giftIds() == QStringList{early["id"].toString()}; }, 5000));
    QCOMPARE(r.socket->earnings(), std::optional<Earnings>(r.serverEarnings()));
    QCOMPARE(r.socket->status(), Status::connecting);
    QVERIFY(r.news.isEmpty());

    const QJsonObject older = r.gift("older", 500);
    // This snapshot turns the status to live. It lists early again, and neither of its gifts may
    // count as news.
    r.pushSnapshot({early, older});
    QVERIFY(waitForStatus(*r.socket, Status::live));

    // A repeat replaces its entry where it stands; only a new gift is news.
    QJsonObject repeat = older;
    repeat.insert("username", "older.renamed");
    r.pushGift(repeat);
    const QJsonObject fresh = r.gift("fresh", 1000);
    r.pushGift(fresh);
    // Only fresh can bring the count to three, and it was sent after the repeat, so the repeat has
    // been handled by then too.
    QVERIFY(QTest::qWaitFor([&] { return r.giftIds().size() == 3; }, 5000));
    // The new gift goes to the front; the repeat of older stays last, although it arrived after
    // the snapshot.
    QCOMPARE(r.giftIds(),
             QStringList({fresh["id"].toString(), early["id"].toString(), older["id"].toString()}));
    QCOMPARE(r.socket->gifts()->at(2).username, QString("older.renamed"));
    QCOMPARE(r.news, QStringList{fresh["id"].toString()});
    QCOMPARE(r.h.cache.read<QList<ConsoleTip>>("gifts")->size(), 3);
}

void TestEarningsSocket::reconnectSnapshotIsNotNews() {
    Rig r;
    QVERIFY(r.startLive());
    // Added to the state but never pushed, so only the snapshot sent on reconnecting can deliver
    // it.
    const QJsonObject whileAway = r.gift("away");
    r.wire().dropConnections();
    QVERIFY(waitForStatus(*r.socket, Status::reconnecting));
    QVERIFY(waitForStatus(*r.socket, Status::live));
    QCOMPARE(r.giftIds().first(), whileAway["id"].toString());
    QVERIFY(r.news.isEmpty());
    // Shows that gift frames are news again once the reconnect is over, so the silence above was
    // not a dead callback.
    const QJsonObject after = r.gift("after");
    r.pushGift(after);
    QVERIFY(QTest::qWaitFor([&] { return r.news.size() == 1; }, 5000));
}

void TestEarningsSocket::giftFramesKeepTheNewestHundred() {
    Rig r;
    QVERIFY(r.startLive());
    // Clears the gifts from the first snapshot, so that the count below starts from zero.
    r.pushSnapshot({});
    QVERIFY(QTest::qWaitFor([&] { return r.giftIds().isEmpty(); }, 5000));
    QList<QJsonObject> sent;
    for (int i = 0; i < 101; ++i) {
        sent.append(r.gift(QString("fan%1").arg(i)));
        r.pushGift(sent.last());
    }
    // Waits on news because the list stops growing at the cap and could not show that the last
    // gift arrived.
    QVERIFY(QTest::qWaitFor([&] { return r.news.size() == 101; }, 10000));
    QCOMPARE(r.socket->gifts()->size(), EarningsSocket::kGiftLimit);
    QCOMPARE(r.giftIds().first(), sent.last()["id"].toString());
    // With 101 gifts, fan0 to fan100, and room for a hundred, fan0 drops off the end and fan1, at
    // sent[1], is the oldest left.
    QCOMPARE(r.giftIds().last(), sent[1]["id"].toString());

    QJsonArray many;
    // Entries 101 to 149 repeat the ids of sent[0] to sent[48]. All 150 must stay, so a snapshot
    // is taken as it comes, with neither the cap nor the merging of repeats that gift frames get.
    for (int i = 0; i < 150; ++i)
        many.append(sent[i % 101]);
    r.pushSnapshot(many);
    QVERIFY(QTest::qWaitFor([&] { return r.socket->gifts()->size() == 150; }, 5000));
}

void TestEarningsSocket::balanceFrames() {
    Rig r;
    QVERIFY(r.startLive());
    QJsonObject earnings = r.h.server.state().earnings;
    earnings.insert("available_minor", 1);
    earnings.insert("payout_phone_masked", "+250 78• ••• 999");
    // Attached once the socket is live, so the change made by the snapshot is not counted.
    QSignalSpy changed(r.socket.get(), &EarningsSocket::earningsChanged);
    r.wire().pushEarnings({{"type", "earnings"}, {"earnings", earnings}});
    QVERIFY(changed.wait(5000));
    QCOMPARE(r.socket->earnings()->availableMinor, 1);
    QCOMPARE(r.h.cache.read<Earnings>("earnings"), r.socket->earnings());
    // The same balance again tells nobody: the next balance is the one change heard.
    r.wire().pushEarnings({{"type", "earnings"}, {"earnings", earnings}});
    QJsonObject next = earnings;
    next.insert("available_minor", 2);
    r.wire().pushEarnings({{"type", "earnings"}, {"earnings", next}});
    QVERIFY(changed.wait(5000));
    // Three frames carried 1, 1 and 2, and two signals came. Had the repeated balance been
    // announced, the count would be off or the balance below would still be 1.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(r.socket->earnings()->availableMinor, 2);
}

void TestEarningsSocket::framesItDoesNotReadChangeNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("undecodable"); // dropped with a warning, not merely unknown
    // Frame types are matched with case, so this is an unknown kind and not an empty snapshot.
    QTest::newRow("other case") << R"({"type":"Snapshot","earnings":{},"gifts":[]})" << false;
    QTest::newRow("a console kind") << R"({"type":"tip"})" << false;
    QTest::newRow("gift without earnings") << R"({"type":"gift","gift":{"id":"x"}})" << true;
    QTest::newRow("not JSON") << "gift!" << true;
    QTest::newRow("no type") << R"({"earnings":{}})" << true;
}

void TestEarningsSocket::framesItDoesNotReadChangeNothing() {
    QFETCH(QString, text);
    QFETCH(bool, undecodable);
    // ignoreMessage also fails the test if the warning never comes, so each row checks both ways:
    // undecodable frames must warn, unknown kinds must not.
    const QRegularExpression dropped("^Dropped an earnings frame that does not decode");
    if (undecodable)
        QTest::ignoreMessage(QtWarningMsg, dropped);
    else
        QTest::failOnWarning(dropped);
    Rig r;
    QVERIFY(r.startLive());
    QSignalSpy earnings(r.socket.get(), &EarningsSocket::earningsChanged);
    QSignalSpy gifts(r.socket.get(), &EarningsSocket::giftsChanged);
    r.wire().pushEarningsText(text);
    // A frame it does read, after: the one change seen is this one.
    QJsonObject marker = r.h.server.state().earnings;
    // Frames on one connection arrive in order, so once this balance shows, the text before it has
    // been dealt with.
    marker.insert("available_minor", 7);
    r.wire().pushEarnings({{"type", "earnings"}, {"earnings", marker}});
    QVERIFY(earnings.wait(5000));
    QCOMPARE(earnings.size(), 1);
    QCOMPARE(r.socket->earnings()->availableMinor, 7);
    QCOMPARE(gifts.size(), 0);
    QCOMPARE(r.socket->status(), Status::live);
}

void TestEarningsSocket::startsOnceAndStopsQuietly() {
    Rig r;
    r.socket->start();
    r.socket->start();
    QVERIFY(waitForStatus(*r.socket, Status::live));
    QCOMPARE(r.wire().connectionsOpened(LiveFeeds::Feed::earnings), 1);
    // A copy, kept to show that stopping leaves the last balance in place.
    const auto earnings = r.socket->earnings();

    QSignalSpy statuses(r.socket.get(), &LiveSocket::statusChanged);
    r.socket->stop();
    QCOMPARE(r.socket->status(), Status::closed);
    QVERIFY(QTest::qWaitFor([&] { return !r.wire().closeCodes().isEmpty(); }, 5000));
    // 1001 is the WebSocket close code for an endpoint that is going away.
    QCOMPARE(r.wire().closeCodes().first(), 1001);
    r.socket->stop();
    // The second stop() finds the socket closed already and reports no further change.
    QCOMPARE(statuses.size(), 1);
    QCOMPARE(r.socket->earnings(), earnings);
    QVERIFY(r.socket->gifts());

    // A later start connects again.
    QVERIFY(r.startLive());
    QCOMPARE(r.wire().connectionsOpened(LiveFeeds::Feed::earnings), 2);
}

void TestEarningsSocket::withoutTokensItClosesAtOnce() {
    Rig r(false);
    QSignalSpy statuses(r.socket.get(), &LiveSocket::statusChanged);
    SteppedClock clock;
    r.socket->start();
    QVERIFY(waitForStatus(*r.socket, Status::closed));
    QCOMPARE(statuses.size(), 2);
    QCOMPARE(statuses[0][0].value<Status>(), Status::connecting);
    // Four times the longest backoff, so a retry that had been scheduled would have come due and
    // left a request in the log.
    clock.advance(4 * fastTiming().backoffLongest);
    QCOMPARE(r.h.requestCount("GET", kEarningsPath), 0);

    // Closed for good, until the next start.
    r.h.signIn();
    QVERIFY(r.startLive());
}

void TestEarningsSocket::nothingIsAppliedAfterSignOut() {
    Rig r;
    QVERIFY(r.startLive());
    const auto before = r.socket->earnings();
    // The session ends while the connection is still open. The gift pushed next must not be
    // applied, and the socket must close without a call to stop().
    r.h.api->clearSession();
    r.pushGift(r.gift("late", 9000));
    QVERIFY(waitForStatus(*r.socket, Status::closed));
    // The socket still holds the balance it had, while the cache entries below are gone.
    QCOMPARE(r.socket->earnings(), before);
    QVERIFY(r.news.isEmpty());
    QVERIFY(!r.h.cache.read<Earnings>("earnings"));
    QVERIFY(!r.h.cache.read<QList<ConsoleTip>>("gifts"));
}

void TestEarningsSocket::burstsAreWrittenBehind() {
    Rig r;
    QVERIFY(r.startLive());
    // Writes out what the snapshot left waiting. With the file then removed, only the burst can
    // bring it back.
    r.h.cache.flush();
    const QString file = r.h.cache.filePath("gifts");
    QVERIFY(QFileInfo::exists(file));
    QFile::remove(file);
    QList<QJsonObject> sent;
    for (int i = 0; i < 20; ++i) {
        sent.append(r.gift(QString("burst%1").arg(i)));
        r.pushGift(sent.last());
    }
    QVERIFY(QTest::qWaitFor([&] { return r.news.size() == 20; }, 5000));
    // Memory has every gift at once; the file comes once, with the last of them.
    QCOMPARE(r.h.cache.read<QList<ConsoleTip>>("gifts")->first().id, sent.last()["id"].toString());
    // Still waiting after twenty gifts, which shows that they did not each cause a write.
    QVERIFY(r.h.cache.hasPendingWrites());
    QTRY_VERIFY_WITH_TIMEOUT(!r.h.cache.hasPendingWrites(), 5000);
    const auto onDisk = DataCache(r.h.cache.directory()).read<QList<ConsoleTip>>("gifts");
    QVERIFY(onDisk);
    QCOMPARE(onDisk->first().id, sent.last()["id"].toString());
    QCOMPARE(DataCache(r.h.cache.directory()).read<Earnings>("earnings"), r.socket->earnings());
}

void TestEarningsSocket::stopAndQuitWriteWhatWaits_data() {
    QTest::addColumn<bool>("quit");
    QTest::newRow("stop") << false;
    QTest::newRow("quit") << true;
}

void TestEarningsSocket::stopAndQuitWriteWhatWaits() {
    QFETCH(bool, quit);
    Rig r;
    // Only the stop or the end of the socket can write it in the test's time.
    r.h.cache.setWriteBehindDelay(std::chrono::hours(1));
    QVERIFY(r.startLive());
    const QJsonObject last = r.gift("last", 7000);
    r.pushGift(last);
    QVERIFY(QTest::qWaitFor([&] { return r.news.size() == 1; }, 5000));
    QVERIFY(r.h.cache.hasPendingWrites());
    // Taken now because in the quit row the socket no longer exists when the values are compared.
    const std::optional<Earnings> earnings = r.socket->earnings();
    if (quit)
        r.socket.reset();
    else
        r.socket->stop();
    // Checked with no wait in between: the write has to be finished when stop() or the destructor
    // returns.
    QVERIFY(!r.h.cache.hasPendingWrites());
    DataCache reopened(r.h.cache.directory());
    QCOMPARE(reopened.read<QList<ConsoleTip>>("gifts")->first().id, last["id"].toString());
    QCOMPARE(reopened.read<Earnings>("earnings"), earnings);
}

void TestEarningsSocket::nothingWaitingIsWrittenAfterSignOut() {
    SteppedClock clock;
    Rig r;
    r.h.cache.setWriteBehindDelay(std::chrono::milliseconds(100));
    QVERIFY(r.startLive());
    r.pushGift(r.gift("before", 7000));
    QVERIFY(QTest::qWaitFor([&] { return r.news.size() == 1; }, 5000));
    QVERIFY(r.h.cache.hasPendingWrites());
    r.h.api->clearSession();
    // stop() normally writes what waits, as the test above shows; after a sign-out it must not
    // bring the old session's data back to disk.
    r.socket->stop();
    // Well past the write-behind delay.
    clock.advance(300);
    QVERIFY(!QFileInfo::exists(r.h.cache.filePath("gifts")));
    QVERIFY(!QFileInfo::exists(r.h.cache.filePath("earnings")));
}

// Runs the tests under a QCoreApplication, which gives sockets and timers an event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestEarningsSocket)
#include "tst_earnings_socket.moc"
