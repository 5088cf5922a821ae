// Console frames (new gifts and messages) applied while the floating "Requests" panel shows
// the live store's console on the offscreen platform, with 0, 4,000, 8,000 and 16,000 thread
// items already there; and the same frames with the panel closed (hidden). Each frame is
// decoded from its text as off the wire, and the events it posts (the repaint included) are
// processed before the next one, inside the timing.

#include "api/APIClient.h"
#include "api/AuthClient.h"
#include "api/DataCache.h"
#include "api/TokenStore.h"
#include "app/FocusThread.h"
#include "live/LiveStore.h"
#include "ui/PaintedRowList.h"

#include <QAbstractItemModel>
#include "ConsoleFrames.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace vundel;

namespace {

using bench::kRound;
using bench::kSession;

// The fans the frames come from: thousands, so the top fans keep changing.
constexpr int kFans = 3000;

QByteArray snapshotText(int items) {
    return bench::snapshotText(items, kFans);
}

QList<QByteArray> roundFrames(int items) {
    return bench::roundFrames(items, kFans);
}

// Members are built in the order they are declared below, whatever the initializer list says: the
// folder before the cache placed in it, the token store and network before the client that gets
// their pointers. The live store comes last and so is destroyed first, while the client still
// exists.
struct Rig {
    Rig()
        : tokens(std::make_unique<MemoryTokenStore>()), cache(folder.path()),
          api(QUrl("http://127.0.0.1:9"),
              AuthClient(QUrl("http://127.0.0.1:9"), "vundel-app", &network), &network,
              tokens.get(), &cache, std::nullopt) {
        live = std::make_unique<LiveStore>(&api, nullptr);
    }
    QTemporaryDir folder;
    QNetworkAccessManager network;
    std::unique_ptr<MemoryTokenStore> tokens;
    DataCache cache;
    APIClient api;
    std::unique_ptr<LiveStore> live;
};

// One rig serves every benchmark in the process. It is built on the first call, which comes from
// inside a run, when main has already created the QApplication.
Rig& rig() {
    static Rig r;
    return r;
}

std::map<std::string, double> worstMs;

// The second pass handles events that the handlers of the first pass posted.
void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// Fills the thread from a snapshot, then times one frame per iteration. The library may call this
// several times for one benchmark with growing iteration counts, so each call makes its own panel
// and ends by disconnecting the shared console.
void run(benchmark::State& state, bool shown) {
    const int items = int(state.range(0));
    const QByteArray snapshot = snapshotText(items);
    const QList<QByteArray> frames = roundFrames(items);
    ConsoleSocket* console = rig().live->console();
    FocusThread panel(rig().live.get());
    panel.resize(360, 560);
    // Shown in the closed case too, so that both cases take the snapshot in the same state and
    // differ only from the hide that follows.
    panel.show();
    console->receiveText(snapshot);
    settle();
    QAbstractItemModel* model = panel.thread()->model();
    // Read before the panel may be hidden; the check after the loop compares it with the requested
    // item count.
    const int startRows = model->rowCount();
    if (!shown)
        panel.hide();
    int next = 0;
    double worst = 0;
    double applyMs = 0;
    for (auto _ : state) {
        // There are only kRound frames, so the index must go back here. Sending the snapshot again
        // also returns the thread to its starting length: the 4,000 case would otherwise gain up
        // to 2,000 items each round and no longer measure 4,000.
        if (next == kRound) {
            state.PauseTiming();
            console->receiveText(snapshot);
            settle();
            next = 0;
            state.ResumeTiming();
        }
        // Three clock readings split the frame: start to applied is the socket and model work,
        // start to end adds the posted events with the repaint.
        const auto start = std::chrono::steady_clock::now();
        console->receiveText(frames[next++]);
        const auto applied = std::chrono::steady_clock::now();
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        applyMs += std::chrono::duration<double, std::milli>(applied - start).count();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(end - start).count());
    }
    if (startRows != items)
        state.SkipWithError("the snapshot did not reach the thread");
    // Growth is required only of the shown panel; for the closed one the row count after the
    // frames is not checked.
    if (shown && model->rowCount() <= startRows)
        state.SkipWithError("the frames did not reach the thread");
    const std::string name = (shown ? "shown/" : "closed/") + std::to_string(items);
    worstMs[name] = std::max(worstMs[name], worst);
    state.counters["worst_ms"] = worst;
    // The frame itself (socket, model, views updated), before the repaint it asks for.
    state.counters["apply_us"] =
        applyMs * 1000.0 / double(std::max<int64_t>(state.iterations(), 1));
    // The console outlives this panel and is used by the next run. Its disconnect events are
    // handled here, while the panel still exists.
    console->disconnectSession();
    settle();
}

void BM_PanelShown(benchmark::State& state) {
    run(state, true);
}
void BM_PanelClosed(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_PanelShown)->Arg(0)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelClosed)->Arg(0)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMicrosecond);

// Keeps each time under the full benchmark name with its argument, such as "BM_PanelShown/4000";
// main builds the same strings to find them, so a renamed benchmark must be renamed there too.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when constructed. A platform
    // already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* kind : {"Shown", "Closed"}) {
        for (const int items : {0, 4000, 8000, 16000}) {
            // A benchmark left out by a filter has no entry, and the map then gives 0, which the
            // test below skips.
            const double us =
                reporter.times[std::string("BM_Panel") + kind + "/" + std::to_string(items)];
            if (us > 0)
                std::printf("panel %-6s %6d items: %8.1f us a frame\n", kind, items, us);
        }
    }
    const double at0 = reporter.times["BM_PanelShown/0"];
    const double at16k = reporter.times["BM_PanelShown/16000"];
    // With 200 us at 0 items and 220 us at 16,000 this prints 1.10x. Both runs are needed, and the
    // test also avoids a division by zero.
    if (at0 > 0 && at16k > 0)
        std::printf("a frame at 16,000 items costs %.2fx one at 0 (goals: flat, well under 1 ms)\n",
                    at16k / at0);
    benchmark::Shutdown();
}
