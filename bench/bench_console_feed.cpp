// Console frames (new gifts and messages) applied to the live store's console while the
// session screen shows it on the offscreen platform, with 0, 1,000 and 10,000 feed items
// already there, with no feed row current and with the first row current (as after a click
// on it: rows then arrive above the current one). Each frame is decoded from its text as off the
// wire, and the events it posts (the repaint included) are processed before the next one, inside
// the timing.

#include "api/APIClient.h"
#include "api/AuthClient.h"
#include "api/AuthModel.h"
#include "api/DataCache.h"
#include "api/TokenStore.h"
#include "live/LiveStore.h"
#include "screens/session/FeedModel.h"
#include "screens/session/FeedSection.h"
#include "screens/session/FeedView.h"
#include "screens/session/SessionContent.h"
#include "screens/session/SessionScreen.h"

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

// The fans the frames come from: a few hundred, each sending often.
constexpr int kFans = 300;

QByteArray snapshotText(int items) {
    return bench::snapshotText(items, kFans);
}

QList<QByteArray> roundFrames(int items) {
    return bench::roundFrames(items, kFans);
}

struct Rig {
    Rig()
        : tokens(std::make_unique<MemoryTokenStore>()), cache(folder.path()),
          api(QUrl("http://127.0.0.1:9"),
              AuthClient(QUrl("http://127.0.0.1:9"), "vundel-app", &network), &network,
              tokens.get(), &cache, std::nullopt),
          auth(&api, &cache) {
        // The session list the store starts from holds the live session.
        Session s;
        s.id = kSession;
        s.title = QStringLiteral("Friday Afrobeats night");
        s.state = SessionState::live;
        s.createdAt = s.updatedAt = QDateTime::currentDateTimeUtc();
        cache.write(QStringLiteral("sessions"), QList<Session>{s});
        live = std::make_unique<LiveStore>(&api, nullptr);
        context.auth = &auth;
        context.live = live.get();
        context.cache = &cache;
        context.network = &network;
    }
    QTemporaryDir folder;
    QNetworkAccessManager network;
    std::unique_ptr<MemoryTokenStore> tokens;
    DataCache cache;
    APIClient api;
    AuthModel auth;
    std::unique_ptr<LiveStore> live;
    AppContext context;
};

Rig& rig() {
    static Rig r;
    return r;
}

std::map<int, double> worstMs;

void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

void runFeed(benchmark::State& state, bool current) {
    const int items = int(state.range(0));
    const QByteArray snapshot = snapshotText(items);
    const QList<QByteArray> frames = roundFrames(items);
    ConsoleSocket* console = rig().live->console();
    console->receiveText(snapshot);
    SessionScreen screen(rig().context, kSession, true);
    screen.resize(1120, 760);
    screen.show();
    settle();
    SessionContent* content = screen.content();
    if (!content || !content->isRunning()) {
        state.SkipWithError("the console view is not shown");
        return;
    }
    FeedModel* model = content->feed()->model();
    const int startRows = model->rowCount();
    FeedView* view = content->feed()->view();
    if (current) {
        view->setFocus();
        view->setCurrentRow(0);
        settle();
    }
    int next = 0;
    double worst = 0;
    double applyMs = 0;
    for (auto _ : state) {
        if (next == kRound) {
            state.PauseTiming();
            console->receiveText(snapshot);
            settle();
            if (current)
                view->setCurrentRow(0);
            next = 0;
            state.ResumeTiming();
        }
        if (current && view->currentRow() < 0 && model->rowCount() > 0) {
            // An empty feed gets its current row with its first row.
            state.PauseTiming();
            view->setCurrentRow(0);
            settle();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        console->receiveText(frames[next++]);
        const auto applied = std::chrono::steady_clock::now();
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        applyMs += std::chrono::duration<double, std::milli>(applied - start).count();
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        worst = std::max(worst, ms);
    }
    if (startRows != items || model->rowCount() <= startRows)
        state.SkipWithError("the frames did not reach the feed");
    if (screen.content() != content)
        state.SkipWithError("the console view was rebuilt");
    if (current && view->currentRow() < 0)
        state.SkipWithError("no feed row is current");
    const int key = current ? -items - 1 : items;
    worstMs[key] = std::max(worstMs[key], worst);
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["worst_ms"] = worst;
    // The frame itself (socket, model, views updated), before the repaint it asks for.
    state.counters["apply_us"] =
        applyMs * 1000.0 / double(std::max<int64_t>(state.iterations(), 1));
    console->disconnectSession();
    settle();
}
void BM_ConsoleFeed(benchmark::State& state) {
    runFeed(state, false);
}
void BM_ConsoleFeedCurrentRow(benchmark::State& state) {
    runFeed(state, true);
}
BENCHMARK(BM_ConsoleFeed)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// A current row needs rows: the empty feed's case is the whole app's (scripts/bench-live).
BENCHMARK(BM_ConsoleFeedCurrentRow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const bool current : {false, true}) {
        const std::string name = current ? "BM_ConsoleFeedCurrentRow/" : "BM_ConsoleFeed/";
        const char* what = current ? ", a row current" : "";
        for (const int items : {0, 1000, 10000}) {
            const double us = reporter.times[name + std::to_string(items)];
            if (us > 0)
                std::printf("%6d items%s: %8.0f frames/s, %.1f us a frame, worst frame %.2f ms\n",
                            items, what, 1e6 / us, us, worstMs[current ? -items - 1 : items]);
        }
        const double at0 = reporter.times[current ? "BM_ConsoleFeed/0" : name + "0"];
        const double at10k = reporter.times[name + "10000"];
        if (at0 > 0 && at10k > 0)
            std::printf("a frame at 10,000 items%s costs %.2fx one at 0 items (goals: at least "
                        "1,000 frames/s at 10,000, no frame over 16 ms)\n",
                        what, at10k / at0);
    }
    benchmark::Shutdown();
}
