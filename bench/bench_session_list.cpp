// The history list at a thousand sessions: filling the model, applying a list with one
// session changed, and painting one window's height of rows at places down the list (what a
// scroll step costs).

#include "screens/money/HistoryView.h"
#include "screens/money/SessionListModel.h"
#include "screens/money/SessionListView.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QPixmap>

#include <benchmark/benchmark.h>

using namespace vundel;

namespace {

// Makes a thousand ended sessions spread over twelve venues, turns them into list entries through
// HistoryView, and times the model and the view on those entries. The entries are built before
// each timed loop, so grouping is not part of any figure. The painting case needs a QApplication,
// which main creates before the benchmarks run.
constexpr int kSessions = 1000;

QList<Session> sessions() {
    const QDateTime base(QDate(2025, 1, 1), QTime(20, 0), Qt::UTC);
    QList<Session> out;
    for (int i = 0; i < kSessions; ++i) {
        Session s;
        s.id = QStringLiteral("ses_%1").arg(i);
        s.venueId = QStringLiteral("ven_%1").arg(i % 12);
        s.title = QStringLiteral("Friday Afro-Soul Night %1").arg(i);
        s.state = SessionState::ended;
        s.createdAt = s.updatedAt = base.addDays(-i);
        s.startedAt = base.addDays(-i);
        s.endedAt = base.addDays(-i).addSecs(5400);
        out.append(s);
    }
    return out;
}

QList<Venue> venues() {
    QList<Venue> out;
    // Must cover the i % 12 in sessions(), so that each session's venueId has a venue here.
    for (int i = 0; i < 12; ++i) {
        Venue v;
        v.id = QStringLiteral("ven_%1").arg(i);
        v.name = QStringLiteral("Venue %1").arg(i);
        v.createdAt = v.updatedAt = QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);
        out.append(v);
    }
    return out;
}

QList<SessionListEntry> entries(const QList<Session>& list) {
    return HistoryView::entries(HistoryView::groups(list, venues()));
}

void BM_FillModel(benchmark::State& state) {
    const QList<SessionListEntry> all = entries(sessions());
    for (auto _ : state) {
        SessionListModel model;
        model.setEntries(all);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FillModel)->Unit(benchmark::kMillisecond);

void BM_ApplyOneChange(benchmark::State& state) {
    QList<Session> list = sessions();
    const QList<SessionListEntry> before = entries(list);
    list[500].title = QStringLiteral("Renamed");
    const QList<SessionListEntry> after = entries(list);
    SessionListModel model;
    model.setEntries(before);
    bool flip = false;
    for (auto _ : state) {
        // The model starts with before, so the first pass applies after and the two then
        // alternate. Applying the same list twice would time an update with nothing changed.
        model.setEntries(flip ? before : after);
        flip = !flip;
    }
}
BENCHMARK(BM_ApplyOneChange)->Unit(benchmark::kMillisecond);

void BM_PaintOneScreenful(benchmark::State& state) {
    QNetworkAccessManager network;
    SessionListView view(&network);
    view.sessions()->setEntries(entries(sessions()));
    // The view takes its full hinted height, so it is set after the entries are in, and render can
    // then pick any part of the list.
    view.resize(760, view.sizeHint().height());
    view.show();
    QCoreApplication::processEvents();
    QPixmap target(760, 700);
    int y = 0;
    const int height = view.height();
    for (auto _ : state) {
        view.render(&target, {}, QRegion(0, y, 760, 700));
        // Steps 448 px and wraps so that the 700 px window stays inside the list: at a height of
        // 1,000, y goes 0, 148, 296, 144. The max keeps the divisor positive when the list is no
        // taller than the window.
        y = (y + 64 * 7) % std::max(1, height - 700);
    }
    state.counters["list_height_px"] = height;
}
BENCHMARK(BM_PaintOneScreenful)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first. A
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
