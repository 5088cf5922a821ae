// Session order, the one-shot location and the remote picture loader.

#include "PlanningFakes.h"
#include "model/SessionOrder.h"
#include "platform/OneShotLocation.h"
#include "platform/QtLocationSource.h"
#include "ui/RemotePictures.h"

#include <QGeoPositionInfoSource>
#include <QSignalSpy>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

namespace {

// The dates are ISO text with milliseconds. A null plan or start leaves that field unset, which is
// how a draft is made.
Session session(const QString& id, const char* created, const char* scheduled = nullptr,
                const char* started = nullptr) {
    Session s;
    s.id = id;
    s.createdAt = QDateTime::fromString(QString::fromLatin1(created), Qt::ISODateWithMs);
    if (scheduled)
        s.scheduledStartAt =
            QDateTime::fromString(QString::fromLatin1(scheduled), Qt::ISODateWithMs);
    if (started)
        s.startedAt = QDateTime::fromString(QString::fromLatin1(started), Qt::ISODateWithMs);
    return s;
}

QStringList ids(const QList<Session>& sessions) {
    QStringList out;
    for (const Session& s : sessions)
        out << s.id;
    return out;
}

/// A position source of Qt Positioning that answers as the test says.
class FakePositionSource : public QGeoPositionInfoSource {
public:
    explicit FakePositionSource(QObject* parent = nullptr) : QGeoPositionInfoSource(parent) {}
    QGeoPositionInfo lastKnownPosition(bool = false) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override {
        return AllPositioningMethods;
    }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }
    // Continuous updates do nothing here, so a position can reach the code under test only through
    // answer().
    void startUpdates() override {}
    void stopUpdates() override {}
    // Records the request and returns without answering. The test then calls answer(), fail() or
    // neither, which is how a silent source is played.
    void requestUpdate(int timeout = 0) override {
        ++requests;
        lastTimeout = timeout;
    }
    void answer(double lat, double lng) {
        emit positionUpdated(
            QGeoPositionInfo(QGeoCoordinate(lat, lng), QDateTime::currentDateTime()));
    }
    void fail(Error error) {
        // Set before the signal, so a slot that asks error() sees the same error that it was sent.
        m_error = error;
        emit errorOccurred(error);
    }
    int requests = 0;
    // No request has come in yet while this is -1, since zero is what a request without a time-out
    // would leave.
    int lastTimeout = -1;

private:
    Error m_error = NoError;
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without that ending runs once per row, reading its columns with QFETCH.
class TestPlanningCore : public QObject {
    Q_OBJECT

private slots:
    void sessionOrder_data() {
        QTest::addColumn<QList<Session>>("input");
        QTest::addColumn<QStringList>("expected");
        const char* today = "2026-03-10T12:00:00.000Z";
        QTest::newRow("empty") << QList<Session>{} << QStringList{};
        QTest::newRow("one") << QList<Session>{session("a", today)} << QStringList{"a"};
        // The dates compared are the plan of 11 March 20:00, the start of 10 March 12:00 and the
        // plan of 3 March 20:00. Creation dates would not separate the first two, as both were
        // created on 1 March.
        QTest::newRow("tomorrow's plan before today's live, last week's after")
            << QList<Session>{session("live", "2026-03-01T00:00:00.000Z", nullptr, today),
                              session("lastWeek", "2026-02-20T00:00:00.000Z",
                                      "2026-03-03T20:00:00.000Z"),
                              session("tomorrow", "2026-03-01T00:00:00.000Z",
                                      "2026-03-11T20:00:00.000Z")}
            << QStringList{"tomorrow", "live", "lastWeek"};
        // The draft has neither plan nor start, so its creation on 10 March 12:30 counts, which is
        // later than the other's start on 2 March.
        QTest::newRow("a draft sorts by its creation")
            << QList<Session>{session("old", "2026-03-01T00:00:00.000Z", nullptr,
                                      "2026-03-02T00:00:00.000Z"),
                              session("draft", "2026-03-10T12:30:00.000Z")}
            << QStringList{"draft", "old"};
        // Both started on 10 March at 12:00. "a" was created a day later and has the lower id, so
        // a tie broken by creation or by id would put it first.
        QTest::newRow("equal dates keep the input order")
            << QList<Session>{session("b", "2026-01-01T00:00:00.000Z", nullptr, today),
                              session("a", "2026-01-02T00:00:00.000Z", nullptr, today)}
            << QStringList{"b", "a"};
        // Swapping the input swaps the result. Together with the row above, this shows that
        // position in the input decides a tie, so the sort has to be stable.
        QTest::newRow("equal dates, reversed input")
            << QList<Session>{session("a", "2026-01-02T00:00:00.000Z", nullptr, today),
                              session("b", "2026-01-01T00:00:00.000Z", nullptr, today)}
            << QStringList{"a", "b"};
        // The start at 19:40 lies before the other's creation at 19:50. If the plan of 20:00 were
        // used instead, "earlyStart" would come first.
        QTest::newRow("the start wins over the plan")
            << QList<Session>{session("earlyStart", "2026-01-01T00:00:00.000Z",
                                      "2026-03-10T20:00:00.000Z", "2026-03-10T19:40:00.000Z"),
                              session("between", "2026-03-10T19:50:00.000Z")}
            << QStringList{"between", "earlyStart"};
        // Cut to whole seconds the two would tie and stay in input order, so the swapped result
        // depends on the milliseconds.
        QTest::newRow("milliseconds count")
            << QList<Session>{session("first", "2026-03-10T12:00:00.001Z"),
                              session("second", "2026-03-10T12:00:00.002Z")}
            << QStringList{"second", "first"};
    }
    void sessionOrder() {
        QFETCH(QList<Session>, input);
        QFETCH(QStringList, expected);
        // The sort works in place, so it gets a copy of the fetched row.
        QList<Session> sorted = input;
        sortNewestFirst(sorted);
        QCOMPARE(ids(sorted), expected);
        // Sorting again changes nothing.
        sortNewestFirst(sorted);
        QCOMPARE(ids(sorted), expected);
    }

    // The rows give the state right after start() and how many requests of each kind it made.
    void locationStart_data() {
        using A = LocationSource::Authorization;
        QTest::addColumn<A>("authorization");
        QTest::addColumn<OneShotLocation::State>("state");
        QTest::addColumn<int>("authorizationRequests");
        QTest::addColumn<int>("locationRequests");
        QTest::newRow("denied") << A::denied << OneShotLocation::State::denied << 0 << 0;
        // A restricted device cannot grant access, so it ends in the same state as a refusal,
        // without a question being asked.
        QTest::newRow("restricted") << A::restricted << OneShotLocation::State::denied << 0 << 0;
        // Permission is asked for first. The location request waits for the answer, so its count
        // is still zero here.
        QTest::newRow("undecided")
            << A::notDetermined << OneShotLocation::State::locating << 1 << 0;
        QTest::newRow("allowed") << A::authorized << OneShotLocation::State::locating << 0 << 1;
    }
    void locationStart() {
        QFETCH(LocationSource::Authorization, authorization);
        QFETCH(OneShotLocation::State, state);
        QFETCH(int, authorizationRequests);
        QFETCH(int, locationRequests);
        auto* source = new ScriptedLocation(authorization);
        OneShotLocation location(source);
        // Construction alone asks for nothing and leaves the state idle. Work begins with start().
        QCOMPARE(location.state(), OneShotLocation::State::idle);
        location.start();
        QCOMPARE(location.state(), state);
        QCOMPARE(source->authorizationRequests, authorizationRequests);
        QCOMPARE(source->locationRequests, locationRequests);
        // A second start asks nothing more.
        location.start();
        QCOMPARE(source->authorizationRequests, authorizationRequests);
        QCOMPARE(source->locationRequests, locationRequests);
    }

    void locationTransitions() {
        auto* source = new ScriptedLocation(LocationSource::Authorization::notDetermined);
        OneShotLocation location(source);
        QSignalSpy coordinates(&location, &OneShotLocation::coordinateChanged);
        location.start();
        // Granting permission sends the request that start() held back, without a second call to
        // start().
        source->change(LocationSource::Authorization::authorized);
        QCOMPARE(source->locationRequests, 1);
        QCOMPARE(location.state(), OneShotLocation::State::locating);
        // An empty list of fixes is no answer: no coordinate is published.
        source->deliver({});
        QCOMPARE(coordinates.count(), 0);
        // One delivery publishes one coordinate, the last in the list. Here (1, 1) and (2, 2) are
        // passed over for (-1.944, 30.062).
        source->deliver(
            {QGeoCoordinate(1, 1), QGeoCoordinate(2, 2), QGeoCoordinate(-1.944, 30.062)});
        QCOMPARE(location.state(), OneShotLocation::State::ready);
        QCOMPARE(*location.coordinate(), QGeoCoordinate(-1.944, 30.062));
        // An equal fix is published again.
        source->deliver({QGeoCoordinate(-1.944, 30.062)});
        // One signal from the list of three and one from the repeated fix.
        QCOMPARE(coordinates.count(), 2);
        // A failure after a fix changes nothing.
        source->fail();
        QCOMPARE(location.state(), OneShotLocation::State::ready);
        // Withdrawn: denied, the coordinate kept; granted again: one more request.
        source->change(LocationSource::Authorization::denied);
        QCOMPARE(location.state(), OneShotLocation::State::denied);
        QVERIFY(location.coordinate());
        // Going back to undecided must not trigger a request, so the count stays at 1 until
        // permission is really granted.
        source->change(LocationSource::Authorization::notDetermined);
        QCOMPARE(source->locationRequests, 1);
        source->change(LocationSource::Authorization::authorized);
        QCOMPARE(source->locationRequests, 2);
    }

    void locationRefusedByUser() {
        auto* source = new ScriptedLocation(LocationSource::Authorization::notDetermined);
        OneShotLocation location(source);
        location.start();
        // The refusal comes before a fix has arrived, so there is no coordinate to keep, unlike
        // when permission is withdrawn later.
        source->change(LocationSource::Authorization::denied);
        QCOMPARE(location.state(), OneShotLocation::State::denied);
        QVERIFY(!location.coordinate());
    }

    void qtPositioning_data() {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<OneShotLocation::State>("state");
        QTest::newRow("time-out") << "timeout" << OneShotLocation::State::denied;
        QTest::newRow("access error") << "access" << OneShotLocation::State::denied;
        QTest::newRow("last of three positions") << "three" << OneShotLocation::State::ready;
        // The fix has its own bound: a source that never answers ends as denied.
        QTest::newRow("no answer at all") << "silence" << OneShotLocation::State::denied;
    }
    void qtPositioning() {
        QFETCH(QString, outcome);
        QFETCH(OneShotLocation::State, state);
        auto* positions = new FakePositionSource;
        auto* source = new QtLocationSource(positions);
        OneShotLocation location(source);
        // Shortened before start() so that the silent row ends after 50 milliseconds instead of
        // the default 15 seconds.
        location.setTimeLimit(std::chrono::milliseconds(50));
        location.start();
        QCOMPARE(positions->requests, 1);
        // The source hands its own time-out to Qt Positioning. That is separate from the limit of
        // OneShotLocation set above.
        QCOMPARE(positions->lastTimeout, QtLocationSource::kTimeoutMs);
        if (outcome == "timeout") {
            positions->fail(QGeoPositionInfoSource::UpdateTimeoutError);
        } else if (outcome == "access") {
            positions->fail(QGeoPositionInfoSource::AccessError);
            // An access error also changes what the source reports as its permission, where a
            // time-out is just a missing answer.
            QCOMPARE(source->authorization(), LocationSource::Authorization::denied);
        } else if (outcome == "three") {
            // Three separate updates arrive, and each replaces the coordinate before it, so the
            // third is the one read below.
            positions->answer(1, 2);
            positions->answer(3, 4);
            positions->answer(-1.95, 30.06);
            QCOMPARE(*location.coordinate(), QGeoCoordinate(-1.95, 30.06));
            // A time-out after a fix keeps it.
            positions->fail(QGeoPositionInfoSource::UpdateTimeoutError);
        }
        // Nothing has answered and the limit has not been reached yet, so the state must not have
        // changed. The denied state awaited next then comes from the limit alone.
        if (outcome == "silence")
            QCOMPARE(location.state(), OneShotLocation::State::locating);
        QTRY_COMPARE(location.state(), state);
    }

    void locationBoundIsFifteenSeconds() {
        QCOMPARE(OneShotLocation::kTimeLimit, std::chrono::milliseconds(15000));
    }

    void desktopWithoutPositioningReadsAsDenied() {
        // No position source at all on this desktop.
        QtLocationSource source(nullptr);
        // The comparison applies where Qt lists no positioning plugin. On a machine that has one,
        // the permission depends on that machine and is not compared.
        if (QGeoPositionInfoSource::availableSources().isEmpty())
            QCOMPARE(source.authorization(), LocationSource::Authorization::denied);
    }

    void remoteSource_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://cdn.example.com/p.jpg" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/media/p.png" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        QTest::newRow("relative") << "/media/p.png" << false;
        QTest::newRow("no host") << "https:///p.png" << false;
        QTest::newRow("garbage") << "not a url at all" << false;
        QTest::newRow("empty") << "" << false;
    }
    void remoteSource() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        // A refused address comes back as an empty source, not as an error.
        QCOMPARE(!RemotePictures::source(url).isEmpty(), allowed);
    }

    void remotePicturesCarryNoCredentials() {
        ScreenTestKit kit;
        RemotePictures* pictures = RemotePictures::shared(&kit.h.network);
        // One loader is shared per network object, so screens that use the same network also share
        // its pictures.
        QCOMPARE(RemotePictures::shared(&kit.h.network), pictures);
        const QString url = kit.h.server.state().posters.first().value("poster_url").toString();
        QObject context;
        QImage received;
        int calls = 0;
        pictures->load(url, &context, [&](const QImage& p) {
            received = p;
            ++calls;
        });
        // The second load starts before the first has been answered. It joins the running fetch,
        // so both callbacks run while the server sees one request.
        pictures->load(url, &context, [&](const QImage&) { ++calls; });
        QTRY_COMPARE(calls, 2);
        QVERIFY(!received.isNull());
        const auto requests = kit.h.server.requests();
        int fetched = 0;
        for (const auto& r : requests) {
            if (r.url.path() == QUrl(url).path()) {
                ++fetched;
                // Poster addresses may point to other hosts, so the sign-in of the client must not
                // travel with a picture request.
                QVERIFY(!r.hasHeader("Authorization"));
                QVERIFY(!r.hasHeader("Cookie"));
            }
        }
        QCOMPARE(fetched, 1);
        QVERIFY(!pictures->cached(url).isNull());

        // A refused address answers with nothing and sends nothing.
        kit.h.server.clearRequests();
        // Starts as false, so it turns true only if the callback runs and is given a null picture.
        bool failed = false;
        pictures->load("file:///etc/hostname", &context,
                       [&](const QImage& p) { failed = p.isNull(); });
        QTRY_VERIFY(failed);
        // The record was cleared above, so an empty one shows that the refusal happened before the
        // network was used.
        QVERIFY(kit.h.server.requests().isEmpty());
    }
};

// The moc output is included below because a Q_OBJECT class declared in a source file needs its
// meta-object code compiled in the same file.
QTEST_MAIN(TestPlanningCore)
#include "tst_planning_core.moc"
