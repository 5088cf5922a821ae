// The shared animation clock: ticks only for tickers that are wanted and whose widget can be
// seen, one timer at the fastest rate among them, stopped when the widget or an ancestor is
// hidden, when the window is minimised or closed, and when the tickers go.

#include "SteppedClock.h"
#include "ui/AnimationClock.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace vundel;
using vundel::testing::SteppedClock;

// All tests work on the one shared clock, so each has to leave it stopped for the next. Only the
// first runs on stepped time; the others wait in real time and therefore check bounds instead of
// exact ticks.
class TestAnimationClock : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test, when its windows and tickers are already gone: a ticker that failed to
    // sign off from the clock is caught here.
    void cleanup() { QVERIFY(!AnimationClock::shared()->isRunning()); }

    void ticksOnlyWhileWantedAndSeen() {
        // Must exist before the clock starts its timer, since only timers started while it lives
        // run on stepped time. Declared first, it is also destroyed last, after the window.
        SteppedClock time;
        AnimationClock* clock = AnimationClock::shared();
        QWidget window;
        auto* ticker = new AnimationTicker(&window, 30);
        QSignalSpy ticks(ticker, &AnimationTicker::tick);
        QVERIFY(!clock->isRunning());
        ticker->setWanted(true);
        // Not shown yet.
        QVERIFY(!clock->isRunning());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits instead of checking once, as the window system decides when the window is really
        // seen.
        QTRY_VERIFY(clock->isRunning());
        // Whole-number division: 1000 / 30 gives 33 ms.
        QCOMPARE(clock->intervalMs(), 1000 / 30);
        time.advance(clock->intervalMs());
        QCOMPARE(ticks.size(), 1);
        // Exact equality holds because stepped time stands still between the tick and this check.
        QCOMPARE(ticks.first().at(0).toLongLong(), clock->now());
        ticker->setWanted(false);
        QVERIFY(!clock->isRunning());
        ticks.clear();
        // About three periods of 33 ms, enough for a timer left running to show itself.
        time.advance(100);
        QCOMPARE(ticks.size(), 0);
        ticker->setWanted(true);
        QVERIFY(clock->isRunning());
        window.close();
        QVERIFY(!clock->isRunning());
        QVERIFY(!ticker->isSeen());
    }

    void stopsWhenHiddenOrMinimised() {
        AnimationClock* clock = AnimationClock::shared();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* holder = new QWidget;
        auto* inner = new QVBoxLayout(holder);
        auto* animated = new QWidget;
        animated->setMinimumSize(20, 20);
        inner->addWidget(animated);
        layout->addWidget(holder);
        auto* ticker = new AnimationTicker(animated, AnimationTicker::kPulseRate);
        ticker->setWanted(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(clock->isRunning());

        // The widget itself, then an ancestor.
        animated->hide();
        // Hiding or showing a child of an exposed window takes effect within the call, so these
        // checks don't wait. Where the whole window comes back, the window system has a say and
        // the test has to.
        QVERIFY(!clock->isRunning());
        animated->show();
        QVERIFY(clock->isRunning());
        holder->hide();
        QVERIFY(!clock->isRunning());
        QVERIFY(!ticker->isSeen());
        holder->show();
        QVERIFY(clock->isRunning());

        // The window minimised and back.
        window.showMinimized();
        QVERIFY(!clock->isRunning());
        QVERIFY(!ticker->isTicking());
        window.showNormal();
        QTRY_VERIFY(clock->isRunning());

        // Hidden without a close.
        window.hide();
        QVERIFY(!clock->isRunning());
        window.show();
        QTRY_VERIFY(clock->isRunning());
        // The ticker goes while still wanted and in view, so its destructor alone has to stop the
        // clock.
        delete ticker;
        QVERIFY(!clock->isRunning());
    }

    // The rates give periods of 100 ms and 25 ms. The shared timer runs at 25 ms, and the slow
    // ticker joins in on only some of its periods.
    void oneTimerAtTheFastestRate() {
        AnimationClock* clock = AnimationClock::shared();
        QWidget window;
        auto* slow = new AnimationTicker(&window, 10);
        auto* fast = new AnimationTicker(&window, 40);
        slow->setWanted(true);
        fast->setWanted(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(clock->tickingCount(), 2);
        QCOMPARE(clock->intervalMs(), 1000 / 40);
        // The slow one is not ticked on every period of the fast one.
        QList<qint64> slowTicks, fastTicks;
        connect(slow, &AnimationTicker::tick, this, [&](qint64 ms) { slowTicks.append(ms); });
        connect(fast, &AnimationTicker::tick, this, [&](qint64 ms) { fastTicks.append(ms); });
        QTRY_VERIFY_WITH_TIMEOUT(slowTicks.size() >= 3, 5000);
        // A slow tick can only fall on a period of the shared timer, so it may come up to one
        // period early: 100 - 25 = 75 ms is the least gap allowed.
        for (qsizetype i = 1; i < slowTicks.size(); ++i)
            QVERIFY(slowTicks[i] - slowTicks[i - 1] >= 100 - 1000 / 40);
        QVERIFY(fastTicks.size() > slowTicks.size());
        fast->setWanted(false);
        // The clock has to work out its rate anew when the fastest ticker drops out, going from 25
        // ms back to 100 ms.
        QCOMPARE(clock->intervalMs(), 1000 / 10);
        slow->setWanted(false);
        QVERIFY(!clock->isRunning());
    }

    void aTickerWithoutWidgetFollowsItsWishAlone() {
        AnimationClock* clock = AnimationClock::shared();
        AnimationTicker ticker(nullptr, 20);
        // With no widget there is nothing that could hide it, so it counts as seen from the start.
        QVERIFY(ticker.isSeen());
        ticker.setWanted(true);
        QVERIFY(clock->isRunning());
        QSignalSpy ticks(&ticker, &AnimationTicker::tick);
        QVERIFY(ticks.wait(2000));
        // Real time may have moved on since the tick, hence "at most" where the stepped test
        // compares for equality.
        QVERIFY(ticks.first().at(0).toLongLong() <= clock->now());
        ticker.setWanted(false);
    }
};

QTEST_MAIN(TestAnimationClock)
#include "tst_ui_clock.moc"
