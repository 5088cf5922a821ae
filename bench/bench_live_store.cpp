// Console frames applied to the live store's console with a feed of 0 to 50,000 records
// already held: gifts, messages and song requests added, and records replaced in place.
// Each frame is decoded from its text as it would be off the wire.

#include "api/APIClient.h"
#include "api/AuthClient.h"
#include "api/DataCache.h"
#include "api/TokenStore.h"
#include "live/LiveStore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace vundel;

namespace {

// Builds a starting feed and a round of 2,000 frames as JSON text, then times the console applying
// them one by one. snapshotText and roundFrames must agree on how the starting records are
// numbered, since replacement frames work out the ids of held records by arithmetic. One Rig
// serves all the runs, so a run starts by sending its snapshot and ends by disconnecting the
// session. Reporter keeps the times that main compares between the empty and the 50,000-record
// feed.
const QString kSession = QStringLiteral("ses_bench");
// Frames applied between two resets of the feed to its starting length.
constexpr int kRound = 2000;

// Minutes and seconds come from i and the fraction has six digits, so 3725 gives 19:02:05.103725.
// The hour is fixed and the clock wraps at 3,600, so in longer feeds the dates do not keep rising
// with i.
QString date(int i) {
    return QStringLiteral("2025-03-07T19:%1:%2.%3Z")
        .arg(i / 60 % 60, 2, 10, QChar('0'))
        .arg(i % 60, 2, 10, QChar('0'))
        .arg(100000 + i % 900000);
}

QJsonObject tip(const QString& id, int i) {
    return {{"id", id},
            {"session_id", kSession},
            {"sender_account_id", "acc_f" + QString::number(i % 300)},
            {"username", "fan_" + QString::number(i % 300)},
            {"amount_minor", 500 + i % 20 * 500},
            {"fee_minor", 50},
            {"net_minor", 450},
            {"currency", "RWF"},
            {"message", "Murakoze! Play the next one please"},
            {"confirmed_at", date(i)}};
}

// The gift flag depends on i alone: messages in a snapshot have i % 5 of 2 or 3, so none of them
// carries it, while a round sets it on some, such as i = 5 and i = 20.
QJsonObject message(const QString& id, int i) {
    return {{"id", id},
            {"session_id", kSession},
            {"sender_account_id", "acc_f" + QString::number(i % 300)},
            {"username", "fan_" + QString::number(i % 300)},
            {"avatar_url", "https://cdn.vundel.rw/a/f.jpg"},
            {"body", "Iyi ndirimbo ni nziza cyane"},
            {"kind", "message"},
            {"gift", i % 5 == 0},
            {"created_at", date(i)}};
}

QJsonObject request(const QString& id, int i, const char* status = "queued") {
    return {{"id", id},
            {"session_id", kSession},
            {"requester_account_id", "acc_f" + QString::number(i % 300)},
            {"username", "fan_" + QString::number(i % 300)},
            {"title", "Calm Down"},
            {"artist", "Rema"},
            {"status", status},
            {"verified_tipper", true},
            {"created_at", date(i)},
            {"updated_at", date(i + 1)}};
}

QJsonObject totals(int count) {
    return {{"count", count},
            {"gross_minor", count * 1000},
            {"fee_minor", count * 100},
            {"net_minor", count * 900},
            {"currency", "RWF"}};
}

QByteArray text(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

/// A snapshot of `items` records: two in five gifts, two in five messages, one in five
/// song requests.
QByteArray snapshotText(int items) {
    QJsonArray tips, messages, requests;
    for (int i = 0; i < items; ++i) {
        const QString n = QString::number(i);
        // The remainder fixes the numbering that roundFrames inverts: gifts take 0, 1, 5, 6,
        // messages 2, 3, 7, 8 and song requests 4, 9, 14. If the split changes here, the ids
        // computed there no longer name held records.
        if (i % 5 < 2)
            tips.append(tip("tip_" + n, i));
        else if (i % 5 < 4)
            messages.append(message("msg_" + n, i));
        else
            requests.append(request("req_" + n, i));
    }
    QJsonObject session{{"id", kSession},          {"owner_account_id", "acc_1"},
                        {"performer_id", "prf_1"}, {"title", "Friday Afrobeats night"},
                        {"state", "live"},         {"created_at", date(0)},
                        {"updated_at", date(1)}};
    // The cursor equals items and the first frame of a round carries items + 1, so the numbering
    // runs on from the snapshot.
    return text({{"type", "snapshot"},
                 {"session", session},
                 {"requests", requests},
                 {"messages", messages},
                 {"tips", tips},
                 {"totals", totals(int(tips.size()))},
                 {"blocked", QJsonArray()},
                 {"cursor", items}});
}

/// One round of frames: of every eight, three new gifts, two new messages, one new song
/// request, a gift and a song request replaced (records of the starting feed when it has
/// any, else ones added earlier in the round).
QList<QByteArray> roundFrames(int items) {
    QList<QByteArray> frames;
    const int cursor = items + 1;
    // Exact when items is a multiple of five, as the registered lengths are: 1,000 gives 400 gifts
    // and 200 song requests. Zero gives none of either.
    const int heldTips = (items + 4) / 5 * 2, heldRequests = items / 5;
    for (int i = 0; i < kRound; ++i) {
        const QString n = QStringLiteral("new_") + QString::number(i);
        const int kind = i % 8;
        const auto old = [&](int held, const char* prefix, int step) {
            // Spread over the whole held list, so replacements reach old records too.
            if (held > 0)
                return QString::fromLatin1(prefix) + QString::number((i * 7919) % held * step);
            return QString::fromLatin1(prefix) + QStringLiteral("new_") +
                   QString::number(std::max(0, i - 8));
        };
        switch (kind) {
        case 0:
        case 1:
        case 2:
            frames.append(text({{"type", "tip"},
                                {"cursor", cursor + i},
                                {"tip", tip("tip_" + n, i)},
                                {"totals", totals(i)}}));
            break;
        case 3: {
            // Held gifts sit at 0, 1, 5, 6, 10, 11... of the starting numbering.
            QString id = old(heldTips, "tip_", 1);
            if (heldTips > 0) {
                // With 1,000 items, i = 3 gives k = 23757 % 400 = 157, then 78 * 5 + 1 = 391, and
                // 391 % 5 is 1, a gift.
                const int k = (i * 7919) % heldTips;
                id = QStringLiteral("tip_") + QString::number(k / 2 * 5 + k % 2);
            }
            QJsonObject t = tip(id, i);
            // No gift in the snapshot has this name, so the frame changes the held record even
            // where the other fields come out the same.
            t.insert("username", "edited");
            frames.append(
                text({{"type", "tip"}, {"cursor", cursor + i}, {"tip", t}, {"totals", totals(i)}}));
            break;
        }
        case 4:
        case 5:
            frames.append(text({{"type", "message"},
                                {"cursor", cursor + i},
                                {"message", message("msg_" + n, i)}}));
            break;
        case 6:
            frames.append(text({{"type", "request"},
                                {"cursor", cursor + i},
                                {"request", request("req_" + n, i)}}));
            break;
        default: {
            QString id = old(heldRequests, "req_", 5);
            // Song requests sit at 4, 9, 14 of the starting numbering. With 1,000 items, i = 7
            // gives 55433 % 200 = 33, and 33 * 5 + 4 names req_169.
            if (heldRequests > 0)
                id = QStringLiteral("req_") + QString::number((i * 7919) % heldRequests * 5 + 4);
            // Here i is 7 or 15 modulo 16, so these frames alternate between playing and played,
            // while snapshot and new requests are queued.
            frames.append(text({{"type", "request"},
                                {"cursor", cursor + i},
                                {"request", request(id, i, i % 16 < 8 ? "playing" : "played")}}));
            break;
        }
        }
    }
    return frames;
}

struct Rig {
    Rig()
        : store(std::make_unique<MemoryTokenStore>()), cache(folder.path()),
          api(QUrl("http://127.0.0.1:9"),
              AuthClient(QUrl("http://127.0.0.1:9"), "vundel-app", &network), &network, store.get(),
              &cache, std::nullopt),
          live(&api, nullptr) {}
    // Declaration order matters: cache needs the folder's path, api takes pointers to network,
    // store and cache, and live takes api. Destruction runs backwards, so each user goes before
    // what it points to.
    QTemporaryDir folder;
    QNetworkAccessManager network;
    std::unique_ptr<MemoryTokenStore> store;
    DataCache cache;
    APIClient api;
    LiveStore live;
};

Rig& rig() {
    static Rig r;
    return r;
}

void BM_ApplyFrames(benchmark::State& state) {
    const int items = int(state.range(0));
    const QByteArray snapshot = snapshotText(items);
    const QList<QByteArray> frames = roundFrames(items);
    ConsoleSocket* console = rig().live.console();
    // Something listens, as the screens do.
    qint64 edits = 0;
    const auto connection = QObject::connect(console, &ConsoleSocket::snapshotEdited,
                                             [&](const SnapshotChange&) { ++edits; });
    console->receiveText(snapshot);
    int next = 0;
    for (auto _ : state) {
        // Each round adds 1,500 new records, so without this reset a long run would drift far from
        // the length under test. The pause keeps the snapshot's cost out of the time per frame.
        if (next == kRound) {
            state.PauseTiming();
            console->disconnectSession();
            console->receiveText(snapshot);
            next = 0;
            state.ResumeTiming();
        }
        console->receiveText(frames[next++]);
    }
    // The lambda holds a reference to the local edits and the console outlives this function, so
    // the connection must go before the return.
    QObject::disconnect(connection);
    const qsizetype held = console->snapshot()->tips.size() + console->snapshot()->messages.size() +
                           console->snapshot()->requests.size();
    console->disconnectSession();
    // A run whose frames were ignored would look fast, so it is reported as an error. At length 0
    // the second test is never true, and only the count of edits tells.
    if (edits == 0 || held < items)
        state.SkipWithError("the frames changed nothing");
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ApplyFrames)->Arg(0)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The decoding alone, as the floor of a frame's cost.
void BM_DecodeFrame(benchmark::State& state) {
    const QList<QByteArray> frames = roundFrames(0);
    int next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ServerFrame::tryDecode(frames[next]));
        next = (next + 1) % kRound;
    }
}
BENCHMARK(BM_DecodeFrame)->Unit(benchmark::kMicrosecond);

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The adjusted time is per iteration in the benchmark's own unit, microseconds for
        // BM_ApplyFrames, which main relies on when it divides 1e6 by it.
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A name that did not run, for instance under a filter, yields 0 from the map, and the summary
    // is then skipped.
    const double at0 = reporter.times["BM_ApplyFrames/0"];
    const double at50k = reporter.times["BM_ApplyFrames/50000"];
    if (at0 > 0 && at50k > 0) {
        std::printf("per frame: %.2f us at 0, %.2f us at 50,000 (%.2fx; goal at most 1.5x)\n", at0,
                    at50k, at50k / at0);
        std::printf("frames per second at 50,000: %.0f (goal at least 50,000)\n", 1e6 / at50k);
    }
    benchmark::Shutdown();
}
