// Inline Markdown of the business terms: a megabyte of each shape that used
// to make the parse quadratic, and an ordinary document of the same size.

#include "screens/account/InlineMarkdown.h"

#include <benchmark/benchmark.h>

namespace {

QString repeated(const QString& unit, qsizetype size) {
    QString text;
    text.reserve(size + unit.size());
    while (text.size() < size)
        text += unit;
    return text;
}

void parse(benchmark::State& state, const QString& unit) {
    const QString text = repeated(unit, 1'000'000);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(vundel::InlineMarkdown::parse(text));
        } catch (const vundel::InlineMarkdown::ParseError&) {
        }
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

} // namespace

BENCHMARK_CAPTURE(parse, ordinary_prose,
                  QStringLiteral("Gifts of **10%** go to [VUNDEL](https://vundel.rw). "))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, stars, QStringLiteral("*a"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, backticks, QStringLiteral("`a``"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, unclosed_destinations, QStringLiteral("[a]("))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, unclosed_titles, QStringLiteral("[a]( \""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, mixed_runs, QStringLiteral("**a _b"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
