// The live store with both sockets on the stand-in: the live session rule, what refresh
// does with the console, gift notices and the launcher badge, going live again, reset, and
// that nothing of a signed-out session or an older balance answer is applied.

#include "LiveSupport.h"
#include "SampleRecords.h"
#include "SteppedClock.h"
#include "live/LiveStore.h"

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

class TestLiveStore : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds this slot by its name and runs it after every test function and every data
    // row, so what is still posted when one ends does not wait for the next.
    void cleanup() { flushPosted(); }

    void liveSessionRule_data();
    void liveSessionRule();
    void startsFromTheCacheAndPrefersTheFeedsBalance();
    void refreshLoadsAndFollowsTheLiveSession();
    void consoleDecision_data();
    void consoleDecision();
    void failedFetch_data();
    void failedFetch();
    void aNewLiveSessionIsAnnouncedOnceTheConsoleFollowsIt();
    void giftNoticeTexts_data();
    void giftNoticeTexts();
    void noticeStaysItsTimeAfterTheLatestGift();
    void badgeCountsGiftsWhileInactive();
    void giftsFromEitherSocketReachTheStore();
    void reuse_data();
    void reuse();
    void resetClearsEverything();
    void nothingFetchedBeforeSignOutIsApplied();
    void balanceAnswersApplyInOrder();
    void giftReloadsAreCoalesced();
    void aWaitingGiftReloadBelongsToItsSession();
    void resetWritesTheLastGiftsToDisk();
    void stoppedFeedLeavesTheBalanceToTheStore();
    void signOutResetsTheStoreByItself();
};

namespace {

// These names tell the state a session starts in, not the one it has later: consoleDecision ends
// kLive, and aNewLiveSessionIsAnnouncedOnceTheConsoleFollowsIt turns kDraft live under the same
// id.
const QString kLive = QString::fromLatin1(Fixture::liveSession);
const QString kDraft = QString::fromLatin1(Fixture::draftSession);
const QString kPaused = QString::fromLatin1(Fixture::pausedSession);
const QString kSessionsPath = QStringLiteral("/api/v1/sessions");
// Tests delay and count requests on this path to tell how often the balance was loaded, so it has
// to be exactly the path that reloadBalance asks for.
const QString kBalancePath = QStringLiteral("/api/v1/performers/me/earnings");

struct Rig {
    explicit Rig(LiveTiming timing = fastTiming()) {
        h.signIn();
        store = std::make_unique<LiveStore>(h.api.get(), &desktop, timing);
    }
    ~Rig() {
        // The store goes first so that its sockets are gone before settleClosed runs. The harness
        // has to be alive for that call, which is why both steps stand in the destructor's body
        // and are not left to the members' destruction.
        store.reset();
        settleClosed(h);
    }
    // True does not prove that the list was loaded: failedFetch gets true even when the sessions
    // request is refused with a 500. Tests therefore check sessions() or balance() as well.
    bool refresh() {
        const auto out = await(store->refresh());
        return out.ok();
    }
    LiveFeeds& wire() { return h.server.feeds(); }
    // Counts openings since the start, closed ones included. An unchanged count thus proves that a
    // connection was kept, and a reconnect to the same session shows as one more.
    int consolesOpened() { return wire().connectionsOpened(LiveFeeds::Feed::console); }
    /// Moves a session of the stand-in to another state, without telling any console.
    void setState(const QString& id, const char* state) {
        h.server.state().findSession(id)->insert("state", state);
    }
    void endEveryActiveSession() {
        for (QJsonObject& s : h.server.state().sessions) {
            const QString state = s.value("state").toString();
            if (state == "live" || state == "paused")
                s.insert("state", "ended");
        }
    }
    // The amounts fit together: 2000 paid less a fee of 200 gives 1800 net, the figure a notice
    // shows. A missing message and an empty one are different cases, hence the optional.
    ConsoleTip tip(const QString& id, std::optional<QString> message = std::nullopt) {
        ConsoleTip t;
        t.id = id;
        t.senderAccountId = "acc_fan";
        t.username = "aline.m";
        t.amountMinor = 2000;
        t.feeMinor = 200;
        t.netMinor = 1800;
        t.currency = "RWF";
        t.message = std::move(message);
        t.confirmedAt = QDateTime::currentDateTimeUtc();
        return t;
    }

    ClientHarness h;
    FakeDesktop desktop;
    // Declared last because it is built with raw pointers to the client in h and to desktop.
    // Members are destroyed in reverse order, so neither could go before the store.
    std::unique_ptr<LiveStore> store;
};

} // namespace

void TestLiveStore::liveSessionRule_data() {
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<int>("live"); // index of the live session, -1 for none
    // A live session wins over a paused one wherever it stands in the list: here index 1 is
    // paused, yet the answer is 2. Only when nothing is live does the first paused session count,
    // as in the "only paused" row, where indexes 1 and 2 are both paused and 1 is taken.
    QTest::newRow("paused before live") << QStringList{"ended", "paused", "live"} << 2;
    QTest::newRow("two live: the first") << QStringList{"live", "paused", "live"} << 0;
    QTest::newRow("only paused") << QStringList{"draft", "paused", "paused"} << 1;
    QTest::newRow("only ended and drafts") << QStringList{"ended", "draft", "cancelled"} << -1;
    QTest::newRow("unknown states") << QStringList{"unknown", "unknown"} << -1;
    QTest::newRow("no sessions") << QStringList{} << -1;
}

void TestLiveStore::liveSessionRule() {
    QFETCH(QStringList, states);
    QFETCH(int, live);
    ClientHarness h;
    QList<Session> list;
    for (const QString& state : states)
        list << sample::session(QString("ses_%1").arg(list.size()),
                                lenientFromText<SessionState>(state));
    // Written before the store exists, since the store takes its first list from the cache when it
    // is constructed. An empty list counts as loaded as well, which the "no sessions" row relies
    // on.
    h.cache.write("sessions", list);
    FakeDesktop desktop;
    LiveStore store(h.api.get(), &desktop, fastTiming());
    QVERIFY(store.sessions().isLoaded());
    const std::optional<Session> found = store.liveSession();
    // For the rows with -1 this demands that nothing was found, so the list below is not indexed
    // with -1.
    QCOMPARE(found.has_value(), live >= 0);
    if (found)
        QCOMPARE(found->id, list[live].id);
}

// Two stores side by side: one over an empty cache, where everything is still loading, and one
// over a cache with a balance and a live session, which has both at once without a sign-in.
void TestLiveStore::startsFromTheCacheAndPrefersTheFeedsBalance() {
    ClientHarness empty;
    FakeDesktop desktop;
    LiveStore fresh(empty.api.get(), &desktop, fastTiming());
    QVERIFY(fresh.sessions().isLoading());
    QVERIFY(fresh.balance().isLoading());
    QVERIFY(!fresh.liveSession());
    QVERIFY(!fresh.currentEarnings());
    QVERIFY(!fresh.notice());
    QCOMPARE(fresh.console()->status(), Status::closed);

    ClientHarness h;
    Earnings cached;
    cached.currency = "RWF";
    cached.availableMinor = 100;
    h.cache.write("earnings", cached);
    h.cache.write("sessions", QList<Session>{sample::session("ses_1", SessionState::live)});
    LiveStore store(h.api.get(), &desktop, fastTiming());
    QCOMPARE(store.liveSession()->id, QString("ses_1"));
    QCOMPARE(store.currentEarnings()->availableMinor, 100);
    // A stopped feed's value is nobody's news: the loaded balance holds.
    Earnings stale = cached;
    // The feed was not started, so its status is closed. It now holds 250 while the loaded balance
    // is 100, and currentEarnings must go on giving 100.
    stale.availableMinor = 250;
    store.earnings()->setEarnings(stale);
    QCOMPARE(store.currentEarnings()->availableMinor, 100);
    // Nothing was fetched or connected.
    QCOMPARE(h.server.requests().size(), 0);
}

void TestLiveStore::refreshLoadsAndFollowsTheLiveSession() {
    Rig r;
    QSignalSpy sessions(r.store.get(), &LiveStore::sessionsChanged);
    QSignalSpy balance(r.store.get(), &LiveStore::balanceChanged);
    QVERIFY(r.refresh());
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(balance.size(), 1);
    QCOMPARE(r.store->sessions().value()->size(), r.h.server.state().sessions.size());
    QCOMPARE(r.store->balance().value()->availableMinor,
             r.h.server.state().earnings.value("available_minor").toInteger());
    QCOMPARE(r.store->liveSession()->id, kLive);
    QCOMPARE(r.store->connectedId(), std::optional<QString>(kLive));
    QVERIFY(waitForStatus(*r.store->console(), Status::live));
    // The fetched list is also put in the cache, which is what lets a later store start with
    // sessions before its first fetch.
    QCOMPARE(r.h.cache.read<QList<Session>>("sessions")->size(),
             r.store->sessions().value()->size());

    // The same answers again still notify; the console keeps its connection.
    QVERIFY(r.refresh());
    // One signal per refresh for each of the two, whether or not the data differs. A listener must
    // therefore not read the signal as proof of a change.
    QCOMPARE(sessions.size(), 2);
    QCOMPARE(balance.size(), 2);
    QCOMPARE(r.consolesOpened(), 1);
}

// Each row is a state of the console and the list just before a refresh, with the decision
// expected from it. The console is left alone if it already follows the right session and is not
// closed; a closed console or another session makes it connect.
void TestLiveStore::consoleDecision_data() {
    QTest::addColumn<QString>("before");  // what happens before the refresh that is watched
    QTest::addColumn<QString>("follows"); // the session followed afterwards ("" for none)
    QTest::addColumn<bool>("reconnects"); // the console was told to connect again
    QTest::newRow("nothing live, nothing followed") << "nothing live"
                                                    << "" << false;
    QTest::newRow("nothing live any more") << "ended since"
                                           << "" << false;
    QTest::newRow("followed and live") << "live" << kLive << false;
    QTest::newRow("followed and connecting") << "connecting" << kLive << false;
    QTest::newRow("followed and reconnecting") << "reconnecting" << kLive << false;
    QTest::newRow("followed but closed") << "closed" << kLive << true;
    QTest::newRow("another session live now") << "paused is next" << kPaused << true;
}

void TestLiveStore::consoleDecision() {
    QFETCH(QString, before);
    QFETCH(QString, follows);
    QFETCH(bool, reconnects);
    Rig r;
    ConsoleSocket& console = *r.store->console();
    if (before == "nothing live") {
        r.endEveryActiveSession();
    } else {
        // Without a snapshot the socket stays in connecting although the connection is open. That
        // holds the state still, so the refresh below can be shown not to disturb it.
        if (before == "connecting")
            r.wire().setSnapshotOnConnect(false);
        QVERIFY(r.refresh());
        if (before == "connecting")
            QVERIFY(QTest::qWaitFor(
                [&] { return r.wire().openConnections(LiveFeeds::Feed::console); }, 5000));
        else
            QVERIFY(waitForStatus(console, Status::live));
    }
    if (before == "ended since")
        r.endEveryActiveSession();
    if (before == "reconnecting") {
        // So many refusals that every retry during the test fails and the status stays at
        // reconnecting. They are set up before the connections are dropped, or the first retry
        // could succeed.
        r.h.server.failNextWithError("GET", consolePath(kLive), 1000, 503, "down", "Down.");
        r.wire().dropConnections();
        QVERIFY(waitForStatus(console, Status::reconnecting));
    }
    if (before == "closed") {
        // The console heard the session end; the list still calls it live.
        r.wire().pushConsole(kLive, {{"type", "session"},
                                     {"cursor", 1000},
                                     {"session", wireSession(r.h, kLive, {{"state", "ended"}})}});
        QVERIFY(waitForStatus(console, Status::closed));
    }
    // With the live session ended, the paused one is the next to follow, so the same socket has to
    // move from kLive to kPaused.
    if (before == "paused is next")
        r.setState(kLive, "ended");

    // Status and spy are taken after all the preparation, so what they record from here on comes
    // from the watched refresh.
    const Status statusBefore = console.status();
    QSignalSpy statuses(&console, &LiveSocket::statusChanged);
    QVERIFY(r.refresh());
    QCOMPARE(r.store->connectedId(),
             follows.isEmpty() ? std::nullopt : std::optional<QString>(follows));
    const bool toldToConnect =
        !statuses.isEmpty() && statuses.first()[0].value<Status>() == Status::connecting;
    // Connecting may be the first or the second change. A console that still has an old connection
    // can report something else before it, such as the closing, and that must not count as a
    // failure to reconnect.
    QCOMPARE(toldToConnect ||
                 (statuses.size() > 1 && statuses[1][0].value<Status>() == Status::connecting),
             reconnects);
    if (follows.isEmpty()) {
        QCOMPARE(console.status(), Status::closed);
        QCOMPARE(console.sessionId(), std::nullopt);
        if (before == "nothing live")
            QCOMPARE(r.consolesOpened(), 0);
    } else {
        QCOMPARE(console.sessionId(), std::optional<QString>(follows));
        // Covers the connecting and reconnecting rows too: a refresh must not restart an attempt
        // that is already under way for the right session.
        if (!reconnects)
            QCOMPARE(console.status(), statusBefore);
    }
}

void TestLiveStore::failedFetch_data() {
    QTest::addColumn<bool>("noAnswer");
    QTest::newRow("no answer keeps the list") << true;
    QTest::newRow("a server error fails the list") << false;
}

// Sets the two kinds of failure side by side. No answer leaves the old list in place as if nothing
// had been asked; an error answer turns the list into a failure. Neither may cut off the session
// that is on air.
void TestLiveStore::failedFetch() {
    QFETCH(bool, noAnswer);
    Rig r;
    QVERIFY(r.refresh());
    QVERIFY(waitForStatus(*r.store->console(), Status::live));
    const qsizetype count = r.store->sessions().value()->size();
    if (noAnswer) {
        // The client gives up after 150 while the answer is held back for 3000, so the request
        // ends without an answer and not with a late one.
        r.h.api->setRequestTimeout(150);
        r.h.server.delayNext("GET", kSessionsPath, 1, 3000);
    } else {
        r.h.server.failNextWithError("GET", kSessionsPath, 1, 500, "internal", "Boom.");
    }
    QVERIFY(r.refresh());
    if (noAnswer) {
        QCOMPARE(r.store->sessions().value()->size(), count);
        QCOMPARE(r.store->connectedId(), std::optional<QString>(kLive));
        QCOMPARE(r.store->console()->status(), Status::live);
    } else {
        // The list fails; the live session and its console stay until an answer says otherwise.
        QVERIFY(r.store->sessions().isFailed());
        QCOMPARE(r.store->sessions().apiError()->status(), 500);
        // The live session is still known though the list no longer has a value, so it cannot be
        // worked out from the current list alone. Anyone changing liveSession has to keep the last
        // known answer through a failure.
        QCOMPARE(r.store->liveSession()->id, kLive);
        QCOMPARE(r.store->connectedId(), std::optional<QString>(kLive));
        QCOMPARE(r.store->console()->status(), Status::live);
        QCOMPARE(r.consolesOpened(), 1);
        // The next answer decides again.
        r.endEveryActiveSession();
        QVERIFY(r.refresh());
        QVERIFY(!r.store->liveSession());
        QVERIFY(!r.store->connectedId());
        QCOMPARE(r.store->console()->status(), Status::closed);
    }
}

void TestLiveStore::aNewLiveSessionIsAnnouncedOnceTheConsoleFollowsIt() {
    Rig r;
    QVERIFY(r.refresh());
    QVERIFY(waitForStatus(*r.store->console(), Status::live));
    // The live session ends; the console hears it before any list does.
    r.wire().pushConsole(kLive, {{"type", "session"},
                                 {"cursor", 1000},
                                 {"session", wireSession(r.h, kLive, {{"state", "ended"}})}});
    QVERIFY(waitForStatus(*r.store->console(), Status::closed));
    // The closed console still holds the old session's snapshot. Without this check the last one
    // below could pass simply because there was nothing left to clear.
    QVERIFY(r.store->console()->snapshot());
    r.endEveryActiveSession();
    r.setState(kDraft, "live");
    std::optional<QString> heardLive, heardFollowed;
    bool heardOldSnapshot = false;
    // The values are read inside the slot because the order is the point: after the refresh has
    // returned, list and console agree whichever of them changed first. A listener must find the
    // console already on the new session and the old snapshot gone.
    connect(r.store.get(), &LiveStore::sessionsChanged, this, [&] {
        if (const auto live = r.store->liveSession())
            heardLive = live->id;
        heardFollowed = r.store->console()->sessionId();
        heardOldSnapshot = r.store->console()->snapshot().has_value();
    });
    QVERIFY(r.refresh());
    QCOMPARE(heardLive, std::optional<QString>(kDraft));
    QCOMPARE(heardFollowed, std::optional<QString>(kDraft));
    QVERIFY(!heardOldSnapshot);
}

void TestLiveStore::giftNoticeTexts_data() {
    QTest::addColumn<std::optional<QString>>("message");
    QTest::addColumn<QString>("detail");
    QTest::newRow("with a message") << std::optional<QString>("Bravo!") << "aline.m: Bravo!";
    // An empty message still counts as a message and leaves the name, a colon and a space. Only a
    // missing one switches to the "from" wording.
    QTest::newRow("with an empty message") << std::optional<QString>("") << "aline.m: ";
    QTest::newRow("without a message") << std::optional<QString>() << "from aline.m";
}

void TestLiveStore::giftNoticeTexts() {
    QFETCH(std::optional<QString>, message);
    QFETCH(QString, detail);
    Rig r;
    QSignalSpy changed(r.store.get(), &LiveStore::noticeChanged);
    r.store->showGiftNotice(r.tip("tip_1", message));
    QCOMPARE(changed.size(), 1);
    const LiveStore::GiftNotice notice = *r.store->notice();
    QCOMPARE(notice.id, QString("tip_1"));
    // The title carries the net amount with a thousands separator, 1,800, and not the 2000 that
    // the fan paid.
    QCOMPARE(notice.title, QString("New gift: 1,800 RWF"));
    QCOMPARE(notice.detail, detail);
    // noticeFor builds the same notice without a store, so text and id depend on the gift alone.
    QCOMPARE(LiveStore::noticeFor(r.tip("tip_1", message)), notice);
    // The same notice again notifies nobody.
    r.store->setNotice(notice);
    QCOMPARE(changed.size(), 1);
    // A tap on the banner removes it.
    r.store->setNotice(std::nullopt);
    QVERIFY(!r.store->notice());
}

void TestLiveStore::noticeStaysItsTimeAfterTheLatestGift() {
    LiveTiming timing = fastTiming();
    timing.noticeDuration = std::chrono::milliseconds(600);
    Rig r(timing);
    // Has to exist before the first notice is shown, so that the notice's time runs on this clock
    // and passes only through advance.
    SteppedClock clock;
    r.store->showGiftNotice(r.tip("tip_1"));
    clock.advance(300);
    r.store->showGiftNotice(r.tip("tip_2"));
    QCOMPARE(r.store->notice()->id, QString("tip_2"));
    // Cleared by the second gift's full time, not by what was left of the first one's.
    clock.advance(timing.noticeDuration - std::chrono::milliseconds(1));
    QCOMPARE(r.store->notice()->id, QString("tip_2"));
    clock.advance(1);
    QVERIFY(!r.store->notice());
}

void TestLiveStore::badgeCountsGiftsWhileInactive() {
    Rig r;
    r.store->showGiftNotice(r.tip("tip_1"));
    // While the application is active the badge is not touched at all, not even to clear it, and
    // the gift is not counted as unseen.
    QCOMPARE(r.desktop.badgeCalls, 0);
    QCOMPARE(r.store->unseen(), 0);

    r.desktop.active = false;
    for (const char* id : {"tip_2", "tip_3", "tip_4"})
        r.store->showGiftNotice(r.tip(id));
    QCOMPARE(r.desktop.badge, std::optional<qint64>(3));
    QCOMPARE(r.store->unseen(), 3);

    // The store has to be told of the activation to clear the count and the badge, which merely
    // setting the active flag back would not do.
    r.desktop.activate();
    QCOMPARE(r.desktop.badge, std::nullopt);
    QCOMPARE(r.store->unseen(), 0);
}

void TestLiveStore::giftsFromEitherSocketReachTheStore() {
    Rig r;
    r.desktop.active = false;
    QVERIFY(r.refresh());
    QVERIFY(waitForStatus(*r.store->console(), Status::live));
    // Taken after the refresh, which loads the balance itself. The comparison further down then
    // counts the one reload caused by the gift.
    const int reloadsBefore = r.h.requestCount("GET", kBalancePath);
    // A song request is no gift.
    r.wire().sendRequest(kLive, "acc_fan_new", "newfan", "Malaika", "Miriam Makeba");
    r.wire().sendTip(kLive, "acc_fan_new", "newfan", 2000, "Bravo");
    QVERIFY(QTest::qWaitFor([&] { return r.store->notice().has_value(); }, 5000));
    QCOMPARE(r.store->notice()->title, QString("New gift: 1,800 RWF"));
    QCOMPARE(r.store->notice()->detail, QString("newfan: Bravo"));
    // Exactly one, although two messages went to the console: the song request sent ahead of the
    // gift raised neither the count nor a notice.
    QCOMPARE(r.store->unseen(), 1);
    // The balance follows.
    const qint64 available = r.h.server.state().earnings.value("available_minor").toInteger();
    QVERIFY(QTest::qWaitFor([&] { return r.store->balance().value()->availableMinor == available; },
                            5000));
    QCOMPARE(r.h.requestCount("GET", kBalancePath), reloadsBefore + 1);

    // The earnings feed, for accounts that do not go live.
    r.store->console()->disconnectSession();
    r.store->earnings()->start();
    QVERIFY(waitForStatus(*r.store->earnings(), Status::live));
    const QJsonObject tip = r.wire().sendTip(kLive, "acc_fan_two", "second", 500, {});
    QVERIFY(QTest::qWaitFor(
        [&] { return r.store->notice() && r.store->notice()->id == tip["id"].toString(); }, 5000));
    QCOMPARE(r.store->notice()->detail, QString("from second"));
    QCOMPARE(r.store->unseen(), 2);
    // The feed is running and has heard from the service, so currentEarnings now gives its value
    // and no longer the loaded balance.
    QCOMPARE(r.store->currentEarnings(), r.store->earnings()->earnings());
}

// The steps are the requests expected, in order. A draft is started as it is, an ended session is
// created anew first, and the poster step is there only if the old session had one. A refused
// poster does not stop the start, but a refused creation ends everything after the first request.
void TestLiveStore::reuse_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("failure");   // the step the stand-in refuses, if any
    QTest::addColumn<QStringList>("steps"); // "create", "poster", "start"
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("draft starts itself")
        << Fixture::draftSession << "" << QStringList{"start"} << true;
    QTest::newRow("ended with a poster")
        << Fixture::endedSession << "" << QStringList{"create", "poster", "start"} << true;
    QTest::newRow("ended without a poster")
        << Fixture::endedJazzSession << "" << QStringList{"create", "start"} << true;
    QTest::newRow("poster refused, started all the same")
        << Fixture::endedSession << "poster" << QStringList{"create", "poster", "start"} << true;
    QTest::newRow("creation refused")
        << Fixture::endedSession << "create" << QStringList{"create"} << false;
}

void TestLiveStore::reuse() {
    QFETCH(QString, from);
    QFETCH(QString, failure);
    QFETCH(QStringList, steps);
    QFETCH(bool, succeeds);
    Rig r;
    QVERIFY(r.refresh());
    const QList<Session> list = *r.store->sessions().value();
    const Session old =
        *std::find_if(list.begin(), list.end(), [&](const Session& s) { return s.id == from; });
    // A pattern and not a fixed path, because the poster goes to the newly created session, whose
    // id is not known before the call.
    const QRegularExpression posterPath("/api/v1/sessions/[^/]+/poster/reuse");
    if (failure == "poster")
        r.h.server.failNextWithError("POST", posterPath, 1, 500, "internal", "Boom.");
    if (failure == "create")
        r.h.server.failNextWithError("POST", kSessionsPath, 1, 422, "validation_failed", "No.");
    // Clears away the refresh's requests, so that the loop below sees what reuse itself sent.
    r.h.server.clearRequests();

    const auto out = await(r.store->reuse(old));
    QCOMPARE(out.ok(), succeeds);
    QStringList seen;
    QJsonObject created;
    for (const auto& request : r.h.server.requests()) {
        if (request.method == "POST" && request.path == kSessionsPath) {
            seen << "create";
            created = request.jsonBody();
        } else if (posterPath.match(request.path).hasMatch()) {
            seen << "poster";
            QCOMPARE(request.jsonBody().value("poster_url").toString(), *old.posterUrl);
        } else if (request.path.endsWith("/start")) {
            seen << "start";
            if (from == Fixture::draftSession)
                QCOMPARE(request.path, kSessionsPath + "/" + from + "/start");
        }
    }
    QCOMPARE(seen, steps);
    if (steps.contains("create")) {
        // The whole body is compared, so an extra field fails the test as much as a missing one.
        // Fans are not told of a reused session, and the venue is sent only when the old session
        // had one.
        QJsonObject expected{{"title", old.title}, {"announce_to_fans", false}};
        if (old.venueId)
            expected.insert("venue_id", *old.venueId);
        QCOMPARE(created, expected);
    }
    if (succeeds) {
        QCOMPARE(out.value->state, SessionState::live);
        QCOMPARE(out.value->title, old.title);
        // A draft goes live under its own id, while an ended session stays as it was and its copy
        // gets a new one.
        if (from != Fixture::draftSession)
            QVERIFY(out.value->id != old.id);
    } else {
        QCOMPARE(out.error->status(), 422);
    }
    // The store's own members wait for the next refresh.
    QCOMPARE(r.store->sessions().value()->size(), list.size());
}

void TestLiveStore::resetClearsEverything() {
    Rig r;
    QVERIFY(r.refresh());
    QVERIFY(waitForStatus(*r.store->console(), Status::live));
    r.store->earnings()->start();
    QVERIFY(waitForStatus(*r.store->earnings(), Status::live));
    r.desktop.active = false;
    r.store->showGiftNotice(r.tip("tip_1"));
    r.store->showGiftNotice(r.tip("tip_2"));
    QCOMPARE(r.desktop.badge, std::optional<qint64>(2));

    // The spies start after both sockets are up and the gifts are in, so the single signal of each
    // kind further down is the reset's own.
    QSignalSpy sessions(r.store.get(), &LiveStore::sessionsChanged);
    QSignalSpy balance(r.store.get(), &LiveStore::balanceChanged);
    r.store->reset();
    QVERIFY(!r.store->notice());
    QCOMPARE(r.store->unseen(), 0);
    QCOMPARE(r.desktop.badge, std::nullopt);
    QVERIFY(r.store->sessions().isLoading());
    QVERIFY(r.store->balance().isLoading());
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(balance.size(), 1);
    QVERIFY(!r.store->connectedId());
    QCOMPARE(r.store->console()->status(), Status::closed);
    QCOMPARE(r.store->earnings()->status(), Status::closed);
    QVERIFY(!r.store->earnings()->earnings());
    QVERIFY(!r.store->earnings()->gifts());
    QVERIFY(!r.store->liveSession());
    QVERIFY(QTest::qWaitFor([&] { return r.wire().closeCodes().size() == 2; }, 5000));
    QCOMPARE(r.wire().closeCodes(), QList<int>({1001, 1001}));
}

void TestLiveStore::nothingFetchedBeforeSignOutIsApplied() {
    Rig r;
    // Both answers are held back for 300 so that the sign-out falls between the requests and their
    // answers.
    r.h.server.delayNext("GET", kSessionsPath, 1, 300);
    r.h.server.delayNext("GET", kBalancePath, 1, 300);
    QSignalSpy sessions(r.store.get(), &LiveStore::sessionsChanged);
    QSignalSpy balance(r.store.get(), &LiveStore::balanceChanged);
    const auto refreshing = start(r.store->refresh());
    QVERIFY(QTest::qWaitFor([&] { return r.h.requestCount("GET", kBalancePath) == 1; }, 5000));
    r.h.api->clearSession(); // the store resets itself on it
    QVERIFY(waitFor(refreshing));
    // A refresh overtaken by a sign-out still ends as a success; its results are just dropped.
    // Nothing in its outcome tells the caller that they were not applied.
    QVERIFY(refreshing->ok());
    QVERIFY(r.store->sessions().isLoading());
    QVERIFY(r.store->balance().isLoading());
    QCOMPARE(sessions.size(), 1); // the reset's
    QCOMPARE(balance.size(), 1);
    QVERIFY(!r.store->connectedId());
    QCOMPARE(r.consolesOpened(), 0);
    // The late answers must not reach the cache either, or the next store would start with the
    // data of the session that was signed out.
    QVERIFY(!r.h.cache.read<QList<Session>>("sessions"));
    QVERIFY(!r.h.cache.read<Earnings>("earnings"));
}

// The reload asked for first is answered last. It is held back for 400 with the balance at 1111,
// while a second one is asked for and answered with 2222. The order of asking decides, so the late
// answer must be discarded.
void TestLiveStore::balanceAnswersApplyInOrder() {
    Rig r;
    standin::StandinState& state = r.h.server.state();
    state.earnings.insert("available_minor", 1111);
    r.h.server.delayNext("GET", kBalancePath, 1, 400);
    const auto older = start(r.store->reloadBalance());
    QVERIFY(QTest::qWaitFor([&] { return r.h.requestCount("GET", kBalancePath) == 1; }, 5000));
    state.earnings.insert("available_minor", 2222);
    const auto newer = await(r.store->reloadBalance());
    QVERIFY(newer.ok());
    QCOMPARE(r.store->balance().value()->availableMinor, 2222);
    QSignalSpy balance(r.store.get(), &LiveStore::balanceChanged);
    QVERIFY(waitFor(older));
    QCOMPARE(r.store->balance().value()->availableMinor, 2222);
    // The spy was created after 2222 was applied. No signal at all shows that the older answer was
    // dropped and not applied and then put right.
    QCOMPARE(balance.size(), 0);
}

void TestLiveStore::giftReloadsAreCoalesced() {
    Rig r;
    standin::StandinState& state = r.h.server.state();
    state.earnings.insert("available_minor", 1111);
    // Holding back two answers leaves time for a second request to show up while the first is
    // still open, if reloads did not wait for each other.
    r.h.server.delayNext("GET", kBalancePath, 2, 300);
    // How many reloads the service had seen each time a balance was applied.
    QList<int> seenAtApply;
    connect(r.store.get(), &LiveStore::balanceChanged, this,
            [&] { seenAtApply.append(r.h.requestCount("GET", kBalancePath)); });
    for (int i = 0; i < 10; ++i)
        r.store->showGiftNotice(r.tip(QString("tip_%1").arg(i)));
    QVERIFY(QTest::qWaitFor([&] { return r.h.requestCount("GET", kBalancePath) == 1; }, 5000));
    // The balance after the last gift is the one the waiting reload must bring.
    state.earnings.insert("available_minor", 2222);
    QVERIFY(QTest::qWaitFor([&] { return seenAtApply.size() == 2; }, 5000));
    // One at a time: the second was asked for only after the first was applied.
    QCOMPARE(seenAtApply, QList<int>({1, 2}));
    QCOMPARE(r.store->balance().value()->availableMinor, 2222);
    QVERIFY(serviceBarrier(r.h));
    QCOMPARE(r.h.requestCount("GET", kBalancePath), 2);

    // A later gift reloads again.
    state.earnings.insert("available_minor", 3333);
    r.store->showGiftNotice(r.tip("tip_late"));
    QVERIFY(
        QTest::qWaitFor([&] { return r.store->balance().value()->availableMinor == 3333; }, 5000));
    QCOMPARE(r.h.requestCount("GET", kBalancePath), 3);
}

void TestLiveStore::aWaitingGiftReloadBelongsToItsSession() {
    Rig r;
    standin::StandinState& state = r.h.server.state();
    // Keeps the first reload open through the sign-out and the new sign-in, so that its end falls
    // into a session it does not belong to.
    r.h.server.delayNext("GET", kBalancePath, 1, 400);
    r.store->showGiftNotice(r.tip("tip_before"));
    r.store->showGiftNotice(r.tip("tip_waits"));
    QVERIFY(QTest::qWaitFor([&] { return r.h.requestCount("GET", kBalancePath) == 1; }, 5000));
    // Signed out while the first runs: what waited is dropped with its session...
    r.h.api->clearSession();
    // The store has already reset itself on the sign-out, so this is a second reset in a row. It
    // must leave the store as usable as one does.
    r.store->reset();
    r.h.signIn();
    // ...but a gift of the new session still gets its balance once the old reload ends.
    state.earnings.insert("available_minor", 4444);
    r.store->showGiftNotice(r.tip("tip_after"));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return r.store->balance().isLoaded() &&
                   r.store->balance().value()->availableMinor == 4444;
        },
        5000));
    QVERIFY(serviceBarrier(r.h));
    // One reload from before the sign-out and one for tip_after. A third would mean that the
    // reload waiting for tip_waits had outlived its session.
    QCOMPARE(r.h.requestCount("GET", kBalancePath), 2);
}

void TestLiveStore::resetWritesTheLastGiftsToDisk() {
    Rig r;
    // With an hour's delay the cache does not write on its own during the test, so whatever is on
    // disk afterwards got there through the reset.
    r.h.cache.setWriteBehindDelay(std::chrono::hours(1));
    r.store->earnings()->start();
    QVERIFY(waitForStatus(*r.store->earnings(), Status::live));
    const QJsonObject tip = r.wire().sendTip(kLive, "acc_fan_two", "second", 500, {});
    QVERIFY(QTest::qWaitFor(
        [&] { return r.store->notice() && r.store->notice()->id == tip["id"].toString(); }, 5000));
    QVERIFY(r.h.cache.hasPendingWrites());
    r.store->reset();
    // A second cache on the same directory has none of the first one's memory, so it can only find
    // what was really written. The newest gift is expected at the head of the list.
    const auto onDisk = DataCache(r.h.cache.directory()).read<QList<ConsoleTip>>("gifts");
    QVERIFY(onDisk);
    QCOMPARE(onDisk->first().id, tip["id"].toString());
}

void TestLiveStore::stoppedFeedLeavesTheBalanceToTheStore() {
    // What a launch with a cached balance leaves behind, for an account that goes live.
    ClientHarness h;
    h.signIn();
    Earnings cached;
    cached.currency = "RWF";
    cached.availableMinor = 100;
    h.cache.write("earnings", cached);
    FakeDesktop desktop;
    LiveStore store(h.api.get(), &desktop, fastTiming());
    QCOMPARE(store.earnings()->earnings()->availableMinor, 100);
    QVERIFY(await(store.refresh()).ok());
    const qint64 served = h.server.state().earnings.value("available_minor").toInteger();
    // Guards the test itself: if the service also served 100, the comparisons below could not tell
    // the cached value from the fetched one.
    QVERIFY(served != 100);
    QCOMPARE(store.balance().value()->availableMinor, served);
    QCOMPARE(store.earnings()->status(), Status::closed);
    QCOMPARE(store.currentEarnings()->availableMinor, served);

    // A feed that only tries to connect still holds the cache's value: no news.
    store.console()->disconnectSession();
    h.server.failNextWithError("GET", kEarningsPath, 1000, 503, "maintenance", "Back soon.");
    // Created before the start so that the first scheduled retry cannot be missed. Once it has
    // come, the feed has tried and been refused, and is neither closed nor live.
    QSignalSpy retries(store.earnings(), &LiveSocket::reconnectScheduled);
    store.earnings()->start();
    QVERIFY(retries.wait(5000));
    QVERIFY(store.earnings()->status() != Status::closed);
    QCOMPARE(store.earnings()->earnings()->availableMinor, 100);
    // The feed is no longer closed here, yet its value still comes from the cache. A check of the
    // status alone would pick the stale 100, which is why hasLiveEarnings exists as a separate
    // question.
    QCOMPARE(store.currentEarnings()->availableMinor, served);
    store.earnings()->stop();

    // A running feed that has heard from the service is the fresher source.
    h.server.clearRules();
    store.earnings()->start();
    QVERIFY(waitForStatus(*store.earnings(), Status::live));
    QVERIFY(store.earnings()->hasLiveEarnings());
    QCOMPARE(store.currentEarnings(), store.earnings()->earnings());
    store.earnings()->stop();
    QVERIFY(!store.earnings()->hasLiveEarnings());
}

void TestLiveStore::signOutResetsTheStoreByItself() {
    Rig r;
    QVERIFY(r.refresh());
    QVERIFY(waitForStatus(*r.store->console(), Status::live));
    QSignalSpy flag(r.store.get(), &LiveStore::liveFeedIsActiveChanged);
    r.h.api->clearSession();
    // Checked without any waiting: the store has finished its reset by the time clearSession
    // returns, so no caller can see the old session's data after it.
    QVERIFY(r.store->sessions().isLoading() && r.store->balance().isLoading());
    QVERIFY(!r.store->connectedId());
    QCOMPARE(r.store->console()->status(), Status::closed);
    // The flag changes once for the whole sign-out, straight to false, with no flicker while the
    // parts are being cleared.
    QCOMPARE(flag.size(), 1);
    QCOMPARE(flag.first().first().toBool(), false);
}

// Runs on a QCoreApplication, which is enough for the sockets and timers and needs no display. The
// moc include after it is required because a class with Q_OBJECT is defined in a .cpp and not in a
// header.
QTEST_GUILESS_MAIN(TestLiveStore)
#include "tst_live_store.moc"
