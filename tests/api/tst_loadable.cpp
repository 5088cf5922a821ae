// The cache-first refresh: what a screen keeps for each outcome.

#include "ClientHarness.h"
#include "SampleRecords.h"
#include "api/Loadable.h"

#include <QTest>

using namespace vundel;
using namespace vundel::testing;

namespace {

// The co_return after the rethrow is never reached, but it makes this a coroutine. The exception
// is therefore stored in the task and comes out when the task is awaited. Without it the throw
// would leave the call itself, before refreshLoadable had a task to look at.
QCoro::Task<Earnings> fails(std::exception_ptr error) {
    std::rethrow_exception(error);
    co_return Earnings{};
}

QCoro::Task<Earnings> succeeds(Earnings value) {
    co_return value;
}

// The failed state carries its own message, "old", so a kept failure can be told from a new one.
// Any kind other than the first two gives that state.
Loadable<Earnings> make(const QString& kind) {
    if (kind == "loading")
        return Loadable<Earnings>::loading();
    if (kind == "loaded")
        return Loadable<Earnings>::loaded(sample::earnings(100));
    return Loadable<Earnings>::failed(std::make_exception_ptr(APIError(500, std::nullopt, "old")));
}

// Flattens a state to one string so a table row can name its expected result: a loaded 100 reads
// "loaded 100", the failure from make() reads "failed old". The failure is touched only once the
// other two states are ruled out.
QString describe(const Loadable<Earnings>& l) {
    if (l.isLoading())
        return "loading";
    if (l.isLoaded())
        return QString("loaded %1").arg(l.value()->availableMinor);
    return "failed " + l.failure()->message;
}

} // namespace

// Qt Test runs each private slot as a test and feeds outcomes() from outcomes_data(). Each test
// builds its own ClientHarness, so no test relies on a session or cache entry set up by another.
class TestLoadable : public QObject {
    Q_OBJECT

private slots:
    void outcomes_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("failure"); // empty: the fetch succeeds with 250
        QTest::addColumn<QString>("result");
        for (const QString current : {"loading", "loaded", "failed"}) {
            QTest::addRow("%s, success", qPrintable(current)) << current << ""
                                                              << "loaded 250";
            // A cancelled fetch must change nothing, so the expected text comes from the starting
            // state itself: the failed row expects "failed old".
            QTest::addRow("%s, cancelled", qPrintable(current))
                << current << "cancel" << describe(make(current));
        }
        // With status 0 a loaded value outlives the failure; the next two rows show that a state
        // without a value takes the new error instead.
        QTest::newRow("loaded, offline") << "loaded"
                                         << "0"
                                         << "loaded 100";
        QTest::newRow("loading, offline") << "loading"
                                          << "0"
                                          << "failed offline";
        QTest::newRow("failed, offline") << "failed"
                                         << "0"
                                         << "failed offline";
        // An answer with an error status does replace the loaded value on screen, although the
        // cache still holds 100.
        QTest::newRow("loaded, server error") << "loaded"
                                              << "500"
                                              << "failed server";
        QTest::newRow("loaded, other error") << "loaded"
                                             << "other"
                                             << "failed Something went wrong. Please try again.";
    }
    void outcomes() {
        QFETCH(QString, current);
        QFETCH(QString, failure);
        QFETCH(QString, result);
        ClientHarness h;
        // Seeded with 100 while a successful fetch brings 250, so the final cache check shows
        // whether a write took place.
        h.cache.write("earnings", sample::earnings(100));
        // The lambda is called on the spot and is no coroutine itself, so its reference captures
        // are used only during this call. The helpers take their arguments by value, which keeps
        // them alive in the task.
        QCoro::Task<Earnings> fetch = [&]() {
            if (failure.isEmpty())
                return succeeds(sample::earnings(250));
            if (failure == "cancel")
                return fails(std::make_exception_ptr(Cancellation()));
            if (failure == "0")
                return fails(std::make_exception_ptr(APIError(0, std::nullopt, "offline")));
            if (failure == "500")
                return fails(std::make_exception_ptr(APIError(500, std::nullopt, "server")));
            return fails(std::make_exception_ptr(std::runtime_error("raw text never shown")));
        }();
        const auto out = await(refreshLoadable(make(current), QString("earnings"), std::move(fetch),
                                               &h.cache, QPointer<APIClient>(h.api.get())));
        // Holds for the failing rows too: the fetch error has to end up inside the returned state,
        // not escape from the refresh.
        QVERIFY(out.ok());
        QCOMPARE(describe(*out.value), result);
        // Only a success writes the cache; failures keep its copy.
        QCOMPARE(h.cache.read<Earnings>("earnings")->availableMinor, failure.isEmpty() ? 250 : 100);
    }

    void firstValueFromTheCache() {
        ClientHarness h;
        QVERIFY(cachedLoadable<Earnings>(h.cache, "earnings").isLoading());
        h.cache.write("earnings", sample::earnings(7));
        QCOMPARE(cachedLoadable<Earnings>(h.cache, "earnings").value()->availableMinor, 7);
        // One entry per session: two summaries never share.
        QVERIFY(cachedLoadable<Snapshot>(h.cache, "summary-a").isLoading());
    }

    void againstTheService() {
        ClientHarness h;
        h.signIn();
        auto out = await(refreshLoadable(Loadable<QList<Session>>::loading(), QString("sessions"),
                                         h.api->fetchSessions(), &h.cache,
                                         QPointer<APIClient>(h.api.get())));
        QVERIFY(out.value->isLoaded());
        // Reading through the cached result also needs the entry to exist, so this covers both the
        // write and its key.
        QCOMPARE(h.cache.read<QList<Session>>("sessions")->size(), out.value->value()->size());

        // Without a key (the terms loads) nothing is written.
        auto terms = await(refreshLoadable(Loadable<PerformerTerms>::loading(), std::nullopt,
                                           h.api->fetchPerformerTerms(), &h.cache,
                                           QPointer<APIClient>(h.api.get())));
        QVERIFY(terms.value->isLoaded());
        QVERIFY(!h.cache.read<PerformerTerms>("performer-terms"));
    }

    // A body cut off after the status is a lost network: the loaded value and its cache stay.
    void cutAnswerKeepsTheLoadedValue() {
        ClientHarness h;
        h.signIn();
        // Empty on purpose: answerAtTheBoundReads finds sessions for a signed-in client, so a list
        // that is still empty afterwards is the old one.
        QList<Session> old;
        h.cache.write("sessions", old);
        // Must be set before fetchSessions() is called below, as the request it affects is made
        // from there.
        h.server.cutNext("GET", "/api/v1/sessions", 1, 12);
        auto out = await(refreshLoadable(Loadable<QList<Session>>::loaded(old), QString("sessions"),
                                         h.api->fetchSessions(), &h.cache,
                                         QPointer<APIClient>(h.api.get())));
        QVERIFY(out.value->isLoaded());
        QVERIFY(out.value->value()->isEmpty());
        QVERIFY(h.cache.read<QList<Session>>("sessions")->isEmpty());

        // With nothing loaded yet it is the no-answer failure, not a decoding one.
        h.server.cutNext("GET", "/api/v1/sessions", 1, 12);
        auto first = await(refreshLoadable(Loadable<QList<Session>>::loading(), QString("sessions"),
                                           h.api->fetchSessions(), &h.cache,
                                           QPointer<APIClient>(h.api.get())));
        QVERIFY(first.value->isFailed());
        // Status 0 is what the "offline" rows of outcomes() use, so a cut body and an unreachable
        // service are treated alike.
        QCOMPARE(first.value->apiError()->status(), 0);
    }

    void answerAfterSignOutWritesNothing() {
        ClientHarness h;
        h.signIn();
        h.server.delayNext("GET", "/api/v1/sessions", 1, 300);
        // Started without waiting for its end, so the test can sign out while the answer is still
        // held back.
        auto pending = start(refreshLoadable(Loadable<QList<Session>>::loading(),
                                             QString("sessions"), h.api->fetchSessions(), &h.cache,
                                             QPointer<APIClient>(h.api.get())));
        // Sign-out has to come after the request reached the server; earlier, the test would not
        // cover a late answer.
        QTRY_COMPARE(h.requestCount("GET", "/api/v1/sessions"), 1);
        h.api->clearSession();
        QVERIFY(waitFor(pending));
        // The state stays as it was, as with a cancelled fetch: signing out is not shown as a
        // failure.
        QVERIFY(pending->value->isLoading());
        QVERIFY(!h.cache.read<QList<Session>>("sessions"));
    }
};

// Supplies a main() with an event loop but no GUI, which the network replies and coroutines need.
// The moc include follows because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestLoadable)
#include "tst_loadable.moc"
