// A soak against the stand-in: thousands of REST calls and both live feeds while the
// stand-in, at random from a fixed seed, fails answers (500), delays, cuts, trickles or
// never ends bodies, refuses handshakes, drops and overfills the sockets and turns the
// access token away (401); then the faults stop. Every call ends, the session is kept,
// the live store comes back to the stand-in's state, and every cache file still decodes.

#include "LiveSupport.h"
#include "api/APIClient.h"
#include "live/ConsoleSocket.h"
#include "live/EarningsSocket.h"
#include "live/LiveStore.h"
#include "model/Records.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>
#include <random>

using namespace vundel;
using namespace vundel::testing;
using namespace std::chrono_literals;
using standin::Fixture;
using Status = LiveSocket::Status;

class TestFaultSoak : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { flushPosted(); }
    void faultsComeAndGo();
};

namespace {

constexpr int kOperations = 2500;
constexpr int kInFlight = 8;
const QString kLive = QString::fromLatin1(Fixture::liveSession);
const QRegularExpression kAnyRest(QStringLiteral("/api/v1/(?!ws/).*"));
const QRegularExpression kAnyFeed(QStringLiteral("/api/v1/ws/.*"));

// One call of the soak: whether it has ended, and how.
struct Call {
    std::function<bool()> finished;
    std::function<std::optional<APIError>()> error;
};

template <class T> Call track(QCoro::Task<T> task) {
    auto out = start(std::move(task));
    return Call{[out] { return out->finished; }, [out] { return out->error; }};
}

QSet<QString> ids(const QJsonArray& records) {
    QSet<QString> out;
    for (const QJsonValue& r : records)
        out.insert(r.toObject().value("id").toString());
    return out;
}
template <class R> QSet<QString> ids(const QList<R>& records) {
    QSet<QString> out;
    for (const R& r : records)
        out.insert(r.id);
    return out;
}

} // namespace

void TestFaultSoak::faultsComeAndGo() {
    ClientHarness h;
    h.signIn();
    h.api->setRequestTimeout(2000);
    h.api->setReplyLimits({.deadline = 800ms, .maxBodyBytes = 512 * 1024});
    LiveTiming timing = fastTiming();
    timing.maxMessageBytes = 256 * 1024;
    timing.commandTimeout = 2s;
    FakeDesktop desktop;
    LiveStore store(h.api.get(), &desktop, timing);
    auto first = start(store.refresh());
    QVERIFY(waitFor(first));
    QVERIFY(waitForStatus(*store.console(), Status::live));
    store.earnings()->start();
    QVERIFY(waitForStatus(*store.earnings(), Status::live));

    standin::StandinServer& server = h.server;
    standin::LiveFeeds& wire = server.feeds();
    std::mt19937 random(20261231);
    const auto chance = [&](int percent) { return int(random() % 100) < percent; };
    QList<Call> calls;
    int tips = 0;

    const auto running = [&] {
        return std::count_if(calls.cbegin(), calls.cend(),
                             [](const Call& c) { return !c.finished(); });
    };

    for (int op = 0; op < kOperations; ++op) {
        // A fault for what comes next, now and then.
        switch (random() % 40) {
        case 0:
            server.failNextWithError("", kAnyRest, 1, 500, "internal", "Broken.");
            break;
        case 1:
            server.delayNext("", kAnyRest, 1, int(random() % 300));
            break;
        case 2:
            server.cutNext("", kAnyRest, 1, qsizetype(random() % 20), chance(30));
            break;
        case 3:
            server.trickleNext("", kAnyRest, 1, 20);
            break;
        case 4:
            server.endlessNext("", kAnyRest, 1);
            break;
        case 5:
            // Refused once: the client refreshes and retries. (Turned away twice in a row, a
            // session is over by the rules, so the soak waits for the calls that could retry.)
            QVERIFY(QTest::qWaitFor([&] { return running() == 0; }, 20000));
            server.failNextWithError("", kAnyRest, 1, 401, "unauthenticated", "Sign in again.");
            break;
        case 6:
            wire.dropConnections();
            break;
        case 7:
            server.failNextWithError("GET", kAnyFeed, 1, 503, "maintenance", "Back soon.");
            wire.dropConnections();
            break;
        case 8:
            wire.pushConsoleText(kLive, QString(int(timing.maxMessageBytes) + 1, u'x'));
            break;
        default:
            break;
        }
        // What fans do in the meantime.
        if (chance(15)) {
            wire.sendTip(kLive, QStringLiteral("acc_fan_%1").arg(op % 7),
                         QStringLiteral("fan%1").arg(op % 7), 500 + op, QStringLiteral("Hi"));
            ++tips;
        } else if (chance(10)) {
            wire.sendMessage(kLive, QStringLiteral("acc_fan_%1").arg(op % 5),
                             QStringLiteral("fan%1").arg(op % 5), QStringLiteral("Encore!"));
        }
        // A call of the client's.
        switch (random() % 8) {
        case 0:
            calls.append(track(h.api->fetchSessions()));
            break;
        case 1:
            calls.append(track(h.api->fetchEarnings()));
            break;
        case 2:
            calls.append(track(h.api->fetchPerformer()));
            break;
        case 3:
            calls.append(track(h.api->fetchWithdrawals()));
            break;
        case 4:
            calls.append(track(h.api->fetchBlocks()));
            break;
        case 5:
            calls.append(track(h.api->fetchQRImage()));
            break;
        case 6:
            calls.append(track(store.refresh()));
            break;
        default:
            calls.append(track(h.api->fetchLinkPage()));
            break;
        }
        QVERIFY(QTest::qWaitFor([&] { return running() < kInFlight; }, 20000));
    }

    // The faults stop; everything under way ends.
    server.clearRules();
    for (const Call& call : std::as_const(calls))
        QVERIFY(QTest::qWaitFor(call.finished, 20000));
    QVERIFY2(tips > 100, "the soak sent too few gifts to mean anything");

    // Only the service may end the session, and it never refused the refresh token.
    QVERIFY(h.api->isSignedIn());
    for (const Call& call : std::as_const(calls)) {
        if (const auto error = call.error())
            QVERIFY2(error->status() != 401, qPrintable(error->message()));
    }

    // The live store comes back to the stand-in's state.
    auto last = start(store.refresh());
    QVERIFY(waitFor(last));
    const QSet<QString> serverTips = ids(server.state().activity.value(kLive).tips);
    const QSet<QString> serverMessages = ids(server.state().activity.value(kLive).messages);
    QTRY_VERIFY_WITH_TIMEOUT(store.console()->snapshot() &&
                                 ids(store.console()->snapshot()->tips) == serverTips &&
                                 ids(store.console()->snapshot()->messages) == serverMessages,
                             20000);
    const qint64 available = server.state().earnings.value("available_minor").toInteger();
    QTRY_VERIFY_WITH_TIMEOUT(
        store.currentEarnings() && store.currentEarnings()->availableMinor == available, 20000);
    QVERIFY(store.sessions().value());

    // Every cache file is whole.
    const QDir cacheDir(h.cache.directory());
    const QStringList files = cacheDir.entryList(QDir::Files | QDir::Hidden);
    QVERIFY(!files.isEmpty());
    for (const QString& name : files) {
        QVERIFY2(!name.contains(u'.'), qPrintable(name));
        QFile file(cacheDir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (name.endsWith(QStringLiteral("png")))
            continue;
        QJsonParseError error;
        QJsonDocument::fromJson(bytes, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(name));
    }
    DataCache reopened(h.cache.directory());
    QVERIFY(reopened.read<QList<Session>>(QStringLiteral("sessions")));
    QVERIFY(reopened.read<Earnings>(QStringLiteral("earnings")));
}

QTEST_GUILESS_MAIN(TestFaultSoak)
#include "tst_fault_soak.moc"
