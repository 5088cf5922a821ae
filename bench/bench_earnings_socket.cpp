// Gift frames through the earnings socket, with its cache in a real folder: each frame is
// decoded, the balance and the newest hundred gifts are updated, and the cache follows
// within a second.

#include "api/APIClient.h"
#include "api/AuthClient.h"
#include "api/DataCache.h"
#include "api/TokenStore.h"
#include "live/EarningsSocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace vundel;

namespace {

// Takes negative numbers as well as positive ones, and the id follows the number: gift(-1) is
// "tip_-1", gift(21) is "tip_21" from fan_21 with an amount of 500 + 1 * 500 = 1000. The time of
// confirmation is the same for every gift, so it gives no order among them.
QJsonObject gift(int i) {
    return {{"id", "tip_" + QString::number(i)},
            {"session_id", "ses_bench"},
            {"sender_account_id", "acc_f" + QString::number(i % 300)},
            {"username", "fan_" + QString::number(i % 300)},
            {"amount_minor", 500 + i % 20 * 500},
            {"fee_minor", 50},
            {"net_minor", 450},
            {"currency", "RWF"},
            {"message", "Murakoze!"},
            {"confirmed_at", "2025-03-07T19:04:12.482913Z"}};
}

// The balance as it stands at gift `i`, each step adding 500 gross, 50 fee and 450 net. For i = 2
// the lifetime figures are 201000 gross, 20100 fee and 180900 net, so net stays gross less fee;
// change the three steps together.
QJsonObject earnings(int i) {
    return {{"currency", "RWF"},
            {"available_minor", 100000 + i * 450},
            {"pending_withdrawal_minor", 0},
            {"paid_out_minor", 50000},
            {"lifetime_gross_minor", 200000 + i * 500},
            {"lifetime_fee_minor", 20000 + i * 50},
            {"lifetime_net_minor", 180000 + i * 450},
            {"fee_rate_bps", 1000},
            {"withdrawal_delay_days", 2},
            {"withdrawal_minimum_minor", 1000},
            {"payout_phone_masked", "+250 78• ••• 123"}};
}

QByteArray text(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The locals are destroyed in reverse order, so the socket goes before the client it points to,
// the client before the cache and token store, and the folder last.
void BM_GiftFrames(benchmark::State& state) {
    QTemporaryDir folder;
    QNetworkAccessManager network;
    MemoryTokenStore tokens;
    DataCache cache(folder.path() + "/api-cache");
    const QUrl nowhere("http://127.0.0.1:9");
    APIClient api(nowhere, AuthClient(nowhere, "vundel-app", &network), &network, &tokens, &cache,
                  std::nullopt);
    EarningsSocket socket(&api);

    QJsonArray held;
    // Numbers -1 to -100 keep the held ids apart from those of the timed frames, which start at
    // tip_0.
    for (int i = 0; i < 100; ++i)
        held.append(gift(-i - 1));
    socket.receiveText(text({{"type", "snapshot"}, {"earnings", earnings(0)}, {"gifts", held}}));
    constexpr int kFrames = 20000;
    // All frames are encoded before the loop, so the timing covers receiving them and not writing
    // their JSON.
    QList<QByteArray> frames;
    for (int i = 0; i < kFrames; ++i)
        frames.append(text({{"type", "gift"}, {"gift", gift(i)}, {"earnings", earnings(i)}}));

    int next = 0;
    for (auto _ : state) {
        socket.receiveText(frames[next]);
        // After the last frame the list starts over. By then tip_0 has 19,999 later gifts behind
        // it, far more than the newest hundred. Index 0 also passes the test below, so events run
        // at the wrap as well as at each multiple of 64.
        next = (next + 1) % kFrames;
        // Frames arrive through the event loop, where the cache's own timer runs too.
        if (next % 64 == 0)
            QCoreApplication::processEvents();
    }
    // The cache writes with a delay, so pending gifts are forced out before the check looks for
    // their file.
    cache.flush();
    if (!QDir(cache.directory()).exists(DataCache::fileName("gifts")) ||
        socket.gifts()->size() != EarningsSocket::kGiftLimit)
        state.SkipWithError("the gifts did not reach the cache");
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GiftFrames)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

class Reporter : public benchmark::ConsoleReporter {
public:
    // Keeps the time for main and then passes the runs on, without which the usual console table
    // would not be printed.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            perFrame = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Microseconds per frame, the unit the benchmark is registered with; stays 0 when no run is
    // reported, for example when a filter leaves the benchmark out.
    double perFrame = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // 25 us a frame prints as 1e6 / 25 = 40,000 frames per second; the goal of 20,000 is 50 us.
    if (reporter.perFrame > 0)
        std::printf("gift frames per second: %.0f (goal at least 20,000)\n",
                    1e6 / reporter.perFrame);
    benchmark::Shutdown();
}
