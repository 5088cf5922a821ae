// Springs and rolling numbers: the closed-form spring settles on its target whatever the frame
// length, a rolling number counts over the whole 64-bit range without passing its new value,
// and neither moves while Reduce Motion is on or its widget cannot be seen, nor keeps the
// shared clock running once at rest.

#include "ui/AnimationClock.h"
#include "ui/MotionSettings.h"
#include "ui/NumberRoll.h"
#include "ui/Spring.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>

using namespace vundel;

namespace {
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

/// Drives an animation frame by frame from the clock's present time, as the clock would.
int runFrames(SpringAnimation* a, int frameMs, int limit = 1000) {
    qint64 t = AnimationClock::shared()->now();
    int frames = 0;
    while (a->isRunning() && frames < limit) {
        t += frameMs;
        a->step(t);
        ++frames;
    }
    return frames;
}
} // namespace

class TestSpring : public QObject {
    Q_OBJECT

private:
    QWidget* m_window = nullptr;

private slots:
    void initTestCase() {
        MotionSettings::instance()->setDesktopAnimationsEnabled(true);
        QVERIFY(!MotionSettings::instance()->reduceMotion());
    }

    void init() {
        m_window = new QWidget;
        m_window->resize(200, 100);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup() {
        delete m_window;
        m_window = nullptr;
        MotionSettings::instance()->setDesktopAnimationsEnabled(true);
        // Nothing left at rest keeps the clock going.
        QVERIFY(!AnimationClock::shared()->isRunning());
    }

    void springSettlesOnItsTarget_data() {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("damping");
        QTest::addColumn<bool>("overshoots");
        QTest::newRow("standard") << 0.5 << 0.85 << true;
        QTest::newRow("flag") << 0.15 << 0.85 << true;
        QTest::newRow("critical") << 0.5 << 1.0 << false;
        QTest::newRow("overdamped") << 0.5 << 1.5 << false;
    }
    void springSettlesOnItsTarget() {
        QFETCH(double, response);
        QFETCH(double, damping);
        QFETCH(bool, overshoots);
        const Spring spring(response, damping);
        // Sixty small frames and three long ones end in the same place.
        double x1 = -1, v1 = 0, x2 = -1, v2 = 0;
        for (int i = 0; i < 60; ++i)
            spring.advance(x1, v1, 1.0 / 60);
        for (int i = 0; i < 3; ++i)
            spring.advance(x2, v2, 1.0 / 3);
        QVERIFY(std::abs(x1 - x2) < 1e-9);
        QVERIFY(std::abs(v1 - v2) < 1e-9);
        // Settled within a few responses; past the target only when underdamped.
        double x = -1, v = 0, highest = -1;
        for (int i = 0; i < 600; ++i) {
            spring.advance(x, v, 0.005);
            highest = std::max(highest, x);
        }
        QVERIFY(std::abs(x) < 1e-4);
        QVERIFY(std::abs(v) < 1e-3);
        QCOMPARE(highest > 1e-6, overshoots);
        QVERIFY(highest < 0.05);
    }

    void animationStopsWhenSettled() {
        auto* a = new SpringAnimation(m_window, Spring::standard(), m_window);
        a->setValue(640);
        QSignalSpy settled(a, &SpringAnimation::settled);
        a->animateTo(760);
        QVERIFY(a->isRunning());
        QVERIFY(AnimationClock::shared()->isRunning());
        double last = a->value();
        bool moved = false;
        connect(a, &SpringAnimation::valueChanged, this, [&](double v) {
            moved = moved || v != last;
            last = v;
        });
        const int frames = runFrames(a, 16);
        QVERIFY(moved);
        QVERIFY(!a->isRunning());
        QCOMPARE(a->value(), 760.0);
        QCOMPARE(settled.size(), 1);
        // Half a second's response settles within about a second and a half, not forever.
        QVERIFY2(frames < 100, qPrintable(QString::number(frames)));
        QVERIFY(!AnimationClock::shared()->isRunning());
        // Asked for where it already is: nothing to run.
        a->animateTo(760);
        QVERIFY(!a->isRunning());
    }

    void reduceMotionAndHiddenAreInstant() {
        auto* a = new SpringAnimation(m_window, Spring::standard(), m_window);
        a->setValue(0);
        MotionSettings::instance()->setDesktopAnimationsEnabled(false);
        a->animateTo(100);
        QVERIFY(!a->isRunning());
        QCOMPARE(a->value(), 100.0);
        // Turned on while it runs: there at once.
        MotionSettings::instance()->setDesktopAnimationsEnabled(true);
        a->animateTo(200);
        QVERIFY(a->isRunning());
        MotionSettings::instance()->setDesktopAnimationsEnabled(false);
        QVERIFY(!a->isRunning());
        QCOMPARE(a->value(), 200.0);
        MotionSettings::instance()->setDesktopAnimationsEnabled(true);

        // Hidden mid-way: at the target, the clock stopped; hidden before: no start at all.
        a->animateTo(300);
        QVERIFY(a->isRunning());
        m_window->hide();
        QVERIFY(!a->isRunning());
        QCOMPARE(a->value(), 300.0);
        QVERIFY(!AnimationClock::shared()->isRunning());
        a->animateTo(400);
        QVERIFY(!a->isRunning());
        QCOMPARE(a->value(), 400.0);
    }

    void rollsOnTheRealClock() {
        auto* roll = new NumberRoll(m_window);
        roll->setValue(1000);
        QCOMPARE(roll->shown(), 1000); // the first value shows at once
        QList<qint64> shown;
        connect(roll, &NumberRoll::shownChanged, this, [&](qint64 v) { shown.append(v); });
        roll->setValue(2000);
        QVERIFY(roll->isRolling());
        QCOMPARE(roll->value(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!roll->isRolling(), 10000);
        QCOMPARE(roll->shown(), 2000);
        // Counted through values in between, upward, never past the new value.
        QVERIFY(shown.size() > 2);
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY(shown[i] >= shown[i - 1]);
        QCOMPARE(shown.last(), 2000);
    }

    void rollsOverTheWhole64BitRange_data() {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::newRow("zero to largest") << qint64(0) << kMax;
        QTest::newRow("smallest to largest") << kMin << kMax;
        QTest::newRow("largest to smallest") << kMax << kMin;
        QTest::newRow("one step below the largest") << kMax - 1 << kMax;
        QTest::newRow("francs") << qint64(123'456'700) << qint64(123'457'200);
    }
    void rollsOverTheWhole64BitRange() {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        auto* roll = new NumberRoll(m_window);
        roll->jumpTo(from);
        QList<qint64> shown;
        connect(roll, &NumberRoll::shownChanged, this, [&](qint64 v) { shown.append(v); });
        roll->setValue(to);
        QVERIFY(roll->isRolling() || std::abs(double(to) - double(from)) < 2);
        runFrames(roll->animation(), 16);
        QVERIFY(!roll->isRolling());
        QCOMPARE(roll->shown(), to);
        QVERIFY(!shown.isEmpty());
        const qint64 low = std::min(from, to), high = std::max(from, to);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QVERIFY(shown[i] >= low && shown[i] <= high);
            if (i > 0)
                QVERIFY(to > from ? shown[i] >= shown[i - 1] : shown[i] <= shown[i - 1]);
        }
        QCOMPARE(NumberRoll::between(from, to, 0), from);
        QCOMPARE(NumberRoll::between(from, to, 1), to);
        QCOMPARE(NumberRoll::between(from, to, 1.5), to);
        QCOMPARE(NumberRoll::between(from, to, -0.5), from);
    }

    void aNewValueMidRollStartsFromWhatShows() {
        auto* roll = new NumberRoll(m_window);
        roll->jumpTo(0);
        roll->setValue(1000);
        qint64 t = AnimationClock::shared()->now();
        for (int i = 0; i < 5; ++i)
            roll->animation()->step(t += 16);
        const qint64 midway = roll->shown();
        QVERIFY(midway > 0 && midway < 1000);
        roll->setValue(500);
        QCOMPARE(roll->shown(), midway);
        runFrames(roll->animation(), 16);
        QCOMPARE(roll->shown(), 500);
    }

    void rollIsInstantUnderReduceMotionOrHidden() {
        auto* roll = new NumberRoll(m_window);
        roll->setValue(5);
        QSignalSpy shown(roll, &NumberRoll::shownChanged);
        MotionSettings::instance()->setDesktopAnimationsEnabled(false);
        roll->setValue(kMax);
        QVERIFY(!roll->isRolling());
        QCOMPARE(roll->shown(), kMax);
        QCOMPARE(shown.size(), 1);
        MotionSettings::instance()->setDesktopAnimationsEnabled(true);

        roll->setValue(7);
        QVERIFY(roll->isRolling());
        QVERIFY(AnimationClock::shared()->isRunning());
        m_window->hide();
        QVERIFY(!roll->isRolling());
        QCOMPARE(roll->shown(), 7);
        QVERIFY(!AnimationClock::shared()->isRunning());
        roll->setValue(9);
        QVERIFY(!roll->isRolling());
        QCOMPARE(roll->shown(), 9);
    }
};

QTEST_MAIN(TestSpring)
#include "tst_ui_spring.moc"
