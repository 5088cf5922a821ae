// Typed decode and encode of a large console snapshot, against the plain JSON
// parse of the same bytes as the floor.

#include "model/Records.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace vundel;

namespace {

// Returns the value with its JSON quotes, ready to append. For i = 61 the hour is 19 + 1 = 20, the
// minute 1, the second 427 % 60 = 7 and the fraction 100061, giving 20:01:07.100061. Starting the
// fraction at 100000 keeps it at six digits without padding. The hour cycles every four items, so
// times do not rise with `i`.
QByteArray date(int i) {
    // Six fraction digits, as the service writes them.
    return QByteArray("\"2025-03-07T") + QByteArray::number(19 + i % 4).rightJustified(2, '0') +
           ":" + QByteArray::number(i % 60).rightJustified(2, '0') + ":" +
           QByteArray::number((i * 7) % 60).rightJustified(2, '0') + "." +
           QByteArray::number(100000 + i % 900000) + "Z\"";
}

// Joins the text by hand, so the exact bytes are under control: the session alone has times with
// six, three and no fraction digits, which the typed decoder must all accept.
QByteArray snapshotJson() {
    QByteArray out =
        R"({"type":"snapshot","session":{"id":"ses_01HZX4","owner_account_id":"acc_9f2",)"
        R"("performer_id":"prf_71c","venue_id":"ven_kgl_01","title":"Friday Afrobeats night",)"
        R"("state":"live","started_at":"2025-03-07T19:04:12.482913Z",)"
        R"("created_at":"2025-03-01T10:00:00.000Z","updated_at":"2025-03-07T19:04:12Z",)"
        R"("tip_goal":5000,"min_tip_minor":500},"tips":[)";
    for (int i = 0; i < 5000; ++i) {
        // The comma goes before each element but the first, since JSON allows none after the last.
        if (i)
            out += ',';
        out +=
            R"({"id":"tip_)" + QByteArray::number(i) +
            R"(","session_id":"ses_01HZX4",)"
            R"("sender_account_id":"acc_f)" +
            QByteArray::number(i % 300) + R"(","username":"fan_)" + QByteArray::number(i % 300) +
            R"(","amount_minor":)" + QByteArray::number(500 + i % 20 * 500) +
            R"(,"fee_minor":50,"net_minor":450,)"
            R"("currency":"RWF","message":"Murakoze! Play the next one please","confirmed_at":)" +
            date(i) + "}";
    }
    out += R"(],"messages":[)";
    for (int i = 0; i < 5000; ++i) {
        if (i)
            out += ',';
        // In a raw string the backslashes stay as written, so the body carries a JSON escape of a
        // surrogate pair that the parser has to join into one character. Every fifth message,
        // starting with the first, is marked as a gift.
        out +=
            R"({"id":"msg_)" + QByteArray::number(i) +
            R"(","session_id":"ses_01HZX4",)"
            R"("sender_account_id":"acc_f)" +
            QByteArray::number(i % 300) + R"(","username":"fan_)" + QByteArray::number(i % 300) +
            R"(","avatar_url":"https://cdn.vundel.rw/a/f.jpg","body":"Iyi ndirimbo ni nziza cyane \ud83d\udd25",)"
            R"("kind":"message","gift":)" +
            (i % 5 ? "false" : "true") + R"(,"created_at":)" + date(i) + "}";
    }
    out += R"(],"requests":[)";
    for (int i = 0; i < 1000; ++i) {
        if (i)
            out += ',';
        out += R"({"id":"req_)" + QByteArray::number(i) +
               R"(","session_id":"ses_01HZX4",)"
               R"("requester_account_id":"acc_f)" +
               QByteArray::number(i % 300) + R"(","username":"fan_)" + QByteArray::number(i % 300) +
               R"(","title":"Calm Down","artist":"Rema","note":"for my sister","status":"queued",)"
               R"("verified_tipper":true,"created_at":)" +
               date(i) + R"(,"updated_at":)" + date(i + 1) + "}";
    }
    // These figures are fixed text, not sums over the loops. The count of 5000 matches the tips,
    // and the cursor of 11000 is 5000 tips + 5000 messages + 1000 requests; change them by hand if
    // a loop bound changes.
    out +=
        R"(],"totals":{"count":5000,"gross_minor":12500000,"fee_minor":1250000,"net_minor":11250000,)"
        R"("currency":"RWF"},"reactions":{"total":900,"heart":400,"fire":300,"clap":150,"party":50},)"
        R"("blocked":[],"cursor":11000})";
    return out;
}

// Built once and then shared, so that the plain parse and the typed decode read the same input and
// their ratio compares like with like.
const QByteArray& bytes() {
    static const QByteArray b = snapshotJson();
    return b;
}

// The floor: parsing to an untyped document only. DoNotOptimize keeps the unused result from being
// optimized away, and the byte count lets the library report throughput.
void BM_PlainParse(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes()));
    state.SetBytesProcessed(state.iterations() * bytes().size());
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

void BM_DecodeSnapshot(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(apiDecoder().decode<Snapshot>(bytes()));
    state.SetBytesProcessed(state.iterations() * bytes().size());
}
BENCHMARK(BM_DecodeSnapshot)->Unit(benchmark::kMillisecond);

// The snapshot is decoded once before the loop, so only encoding is timed.
void BM_EncodeSnapshot(benchmark::State& state) {
    const Snapshot snapshot = apiDecoder().decode<Snapshot>(bytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(apiEncoder().encode(snapshot));
}
BENCHMARK(BM_EncodeSnapshot)->Unit(benchmark::kMillisecond);

// Stores the times by name while still printing the table, because the ratio needs two benchmarks
// and can only be worked out after both have run.
class RatioReporter : public benchmark::ConsoleReporter {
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
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double parse = reporter.times["BM_PlainParse"];
    const double decode = reporter.times["BM_DecodeSnapshot"];
    // Both times are in milliseconds, so the unit cancels: 12 ms against 10 ms prints 1.20x. If a
    // filter leaves either one out, its time reads as 0 and no ratio is printed.
    if (parse > 0 && decode > 0)
        std::printf("typed decode / plain parse: %.2fx (goal at most 1.5x); input %lld bytes\n",
                    decode / parse, static_cast<long long>(bytes().size()));
    benchmark::Shutdown();
}
