// The network watcher and the load that reruns when the network or the
// refresh tick changes, while its screen is shown.

#include "screens/common/ReloadingTask.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <QCoroTimer>

using namespace vundel;

namespace {

struct Loads {
    int started = 0;
    int cancelled = 0;
    int finished = 0;
};

QCoro::Task<void> load(Loads* loads, CancelToken cancel) {
    ++loads->started;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(50);
    co_await waitForSignal(&timer, &QTimer::timeout, cancel);
    if (cancel.isCancelled())
        ++loads->cancelled;
    else
        ++loads->finished;
}

} // namespace

class TestConnectivity : public QObject {
    Q_OBJECT

private slots:
    void reportsOnlyChanges() {
        Connectivity c(false);
        QVERIFY(c.isOnline());
        QSignalSpy spy(&c, &Connectivity::isOnlineChanged);
        c.applyReachability(true);
        QCOMPARE(spy.size(), 0);
        c.applyReachability(false);
        c.applyReachability(false);
        QCOMPARE(spy.size(), 1);
        c.applyReachability(true);
        QCOMPARE(spy.size(), 2);
    }

    void loadKeys() {
        QVERIFY((LoadKey{true, 3}) == (LoadKey{true, 3}));
        QVERIFY((LoadKey{false, 3}) != (LoadKey{true, 3}));
        QVERIFY((LoadKey{true, 4}) != (LoadKey{true, 3}));
    }

    void systemWithoutBackendIsOnline() {
        Connectivity c(true);
        QVERIFY(c.isOnline());
    }

    void rerunsOnEveryChangeWhileShown() {
        Connectivity c(false);
        Loads loads;
        QWidget screen;
        new ReloadingTask(&screen, &c, [&loads](CancelToken t) { return load(&loads, t); });
        QCOMPARE(loads.started, 0); // not shown yet
        screen.show();
        QCOMPARE(loads.started, 1);

        // Losing the network reruns too, cancelling the load under way.
        c.applyReachability(false);
        QCOMPARE(loads.started, 2);
        QTRY_COMPARE(loads.cancelled, 1);
        c.applyReachability(false); // no change, no rerun
        QCOMPARE(loads.started, 2);
        c.raiseRefreshTick();
        QCOMPARE(loads.started, 3);
        QTRY_COMPARE(loads.finished, 1);

        // Hidden: the load is cancelled and changes wait for the next showing.
        c.raiseRefreshTick();
        QCOMPARE(loads.started, 4);
        screen.hide();
        QTRY_COMPARE(loads.cancelled, 3);
        c.applyReachability(true);
        QCOMPARE(loads.started, 4);
        screen.show();
        QCOMPARE(loads.started, 5);
        QTRY_COMPARE(loads.finished, 2);
    }
};

QTEST_MAIN(TestConnectivity)
#include "tst_connectivity.moc"
