// The small views of the live console: the header's status line, the statistics, the gift
// goal, the live title's dot, and the gifts hero's geometry as numbers.

#include "SessionRecords.h"
#include "SteppedClock.h"
#include "model/TextFormatting.h"
#include "screens/session/ArcText.h"
#include "screens/session/GiftGoalCard.h"
#include "screens/session/GiftsHero.h"
#include "screens/session/HalfDisc.h"
#include "screens/session/LiveHeader.h"
#include "screens/session/LiveSpectrum.h"
#include "screens/session/LiveStats.h"
#include "screens/session/LiveTitle.h"
#include "screens/session/Spectrum.h"
#include "screens/session/SpectrumClock.h"
#include "ui/AnimationClock.h"
#include "ui/MotionSettings.h"
#include "ui/NumberRoll.h"
#include "ui/PulseAnimation.h"
#include "ui/StyledLabel.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace vundel;
using namespace vundel::testing;
using Status = LiveSocket::Status;

// Checks the small views mostly without a server: static functions such as statusText(), counts()
// and the layout() functions are compared with numbers worked out by hand, and widgets are then
// shown to see that they follow. Tests about motion depend on the window's state, since pulse and
// spectrum run only while they are wanted and on screen. Several of them switch MotionSettings,
// which is shared by the process, and switch it back before they end.
class TestSessionViews : public QObject {
    Q_OBJECT

private slots:
    void statusText_data();
    void statusText();
    void headerShowsWhatItHas();
    void stats();
    void goalTexts_data();
    void goalTexts();
    void goalCard();
    void goalTurnsGreenAtTheGoal();
    void liveTitle();
    void spectrumGeometry();
    void spectrumSkipsBarsAtTheRim();
    void spectrumKeepsDoublePrecision();
    void spectrumTooSmall();
    void arcTextAngles();
    void arcTextNeedsRoom();
    void halfDiscIsTheUpperArc();
    void domeSide();
    void clockTicksOnlyWhileWantedAndShown();
    void heroFreezesWhilePaused();
    void amountsAndCountsRoll();
};

// The rows fix an order of precedence. A connection being made or made again outranks a pause, a
// pause outranks a closed connection, and a live session on a live connection has no status at
// all.
void TestSessionViews::statusText_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("pausedAt");
    QTest::addColumn<QString>("text"); // empty: none; "since" stands for the time
    const int paused = int(SessionState::paused), live = int(SessionState::live);
    QTest::newRow("connecting while paused")
        << int(Status::connecting) << paused << true << "Connecting…";
    QTest::newRow("reconnecting while paused")
        << int(Status::reconnecting) << paused << true << "Reconnecting…";
    QTest::newRow("paused with time, live") << int(Status::live) << paused << true << "since";
    QTest::newRow("paused with time, closed") << int(Status::closed) << paused << true << "since";
    // A pause whose time is not known falls back to the bare word.
    QTest::newRow("paused without time") << int(Status::live) << paused << false << "Paused";
    QTest::newRow("live") << int(Status::live) << live << false << "";
    QTest::newRow("live, connecting") << int(Status::connecting) << live << false << "Connecting…";
}

void TestSessionViews::statusText() {
    QFETCH(int, status);
    QFETCH(int, state);
    QFETCH(bool, pausedAt);
    QFETCH(QString, text);
    Session s = makeSnapshot().session;
    s.state = SessionState(state);
    if (pausedAt)
        s.pausedAt = at(41);
    const std::optional<QString> got = LiveHeader::statusText(s, Status(status));
    // An empty column stands for no value at all, so a status that is present but blank would fail
    // here.
    if (text.isEmpty()) {
        QCOMPARE(got, std::nullopt);
    } else if (text == "since") {
        // The time without seconds, whatever the locale's short form.
        QCOMPARE(got, std::optional<QString>("Paused since " + shortTimeText(at(41))));
        // Matches a colon, two digits and another colon: 10:41:00 is caught and 10:41 is not. It
        // is needed because the expected text comes from shortTimeText() too, and the compare
        // alone would not notice if that function began to add seconds.
        QVERIFY(!got->contains(QRegularExpression(":\\d\\d:")));
    } else {
        QCOMPARE(got, std::optional<QString>(text));
    }
}

void TestSessionViews::headerShowsWhatItHas() {
    LiveHeader header;
    Session s = makeSnapshot().session;
    header.set(s, Status::live, std::nullopt);
    QCOMPARE(header.shownStatus(), std::nullopt);
    QCOMPARE(header.shownVenue(), std::nullopt);
    Venue v;
    v.name = "Inzora Rooftop";
    // Empty, not missing: the label is joined as it is.
    v.locationLabel = "";
    header.set(s, Status::reconnecting, v);
    QCOMPARE(header.shownStatus(), std::optional<QString>("Reconnecting…"));
    // An empty location still keeps the separator.
    QCOMPARE(header.shownVenue(), std::optional<QString>("Inzora Rooftop · "));
}

void TestSessionViews::stats() {
    Snapshot s = makeSnapshot();
    // No gifts, no messages and no reactions object; a missing object counts as 0.
    QCOMPARE(LiveStats::counts(s), (LiveStats::Counts{0, 0, 0}));
    // Three gifts from two accounts give 2, so a fan who gives twice is counted once. Of the four
    // messages below two are counted, which means that the kind of a message and the gift flag
    // decide whether it is included.
    s.tips = {makeTip("1", at(1), {}, "acc_a"), makeTip("2", at(2), {}, "acc_a"),
              makeTip("3", at(3), {}, "acc_b")};
    s.messages = {makeMessage("1", at(1), "hi"),
                  makeMessage("2", at(2), "Break", MessageKind::announcement),
                  makeMessage("3", at(3), "?", MessageKind::unknown),
                  makeMessage("4", at(4), "with gift", MessageKind::message, true)};
    ReactionTotals r;
    r.total = 12;
    s.reactions = r;
    QCOMPARE(LiveStats::counts(s), (LiveStats::Counts{2, 2, 12}));
    LiveStats view;
    view.setCounts(LiveStats::counts(s));
    QCOMPARE(view.shownCounts(), (LiveStats::Counts{2, 2, 12}));
}

void TestSessionViews::goalTexts_data() {
    QTest::addColumn<qint64>("goal");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("reached");
    // QCOMPARE compares doubles with a small tolerance, so the quotient need not match 0.3 to the
    // last bit.
    QTest::newRow("open") << qint64(10) << qint64(3) << "3 / 10 gifts" << 0.3 << false;
    QTest::newRow("reached exactly")
        << qint64(10) << qint64(10) << "Goal reached 🎉 10 / 10" << 1.0 << true;
    // The text keeps the true count of 14, while the fraction stops at 1.0 so that the bar cannot
    // grow past its track.
    QTest::newRow("past the goal")
        << qint64(10) << qint64(14) << "Goal reached 🎉 14 / 10" << 1.0 << true;
    // A goal of 0 or less draws an empty bar rather than dividing by zero.
    QTest::newRow("zero goal") << qint64(0) << qint64(4) << "Goal reached 🎉 4 / 0" << 0.0 << true;
    // The goal counts as reached whenever the count is at least the goal, and 0 is more than -5.
    // The text says so although the bar stays empty.
    QTest::newRow("negative goal")
        << qint64(-5) << qint64(0) << "Goal reached 🎉 0 / -5" << 0.0 << true;
}

void TestSessionViews::goalTexts() {
    QFETCH(qint64, goal);
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QFETCH(double, fraction);
    QFETCH(bool, reached);
    QCOMPARE(GiftGoalCard::progressText(goal, count), text);
    QCOMPARE(GiftGoalCard::progressFraction(goal, count), fraction);
    QCOMPARE(GiftGoalCard::isReached(goal, count), reached);
}

void TestSessionViews::goalCard() {
    GiftGoalCard card;
    // Without a goal the count of 3 is not shown anywhere; the card explains itself instead.
    card.set(std::nullopt, 3);
    QVERIFY(card.showsExplanation());
    QVERIFY(!card.showsBar());
    QCOMPARE(card.shownProgress(), std::nullopt);
    QCOMPARE(card.button()->text(), QStringLiteral("Set a goal"));
    card.set(40, 3);
    QVERIFY(!card.showsExplanation());
    QVERIFY(card.showsBar());
    QCOMPARE(card.shownProgress(), std::optional<QString>("3 / 40 gifts"));
    QCOMPARE(card.button()->text(), QStringLiteral("Change goal"));
    int edits = 0;
    connect(&card, &GiftGoalCard::editRequested, [&] { ++edits; });
    // click() emits the signal before it returns, so the counter can be read straight away.
    card.button()->click();
    QCOMPARE(edits, 1);
}

// Text and bar are green exactly from the gift that reaches the goal, and no longer once the
// goal is raised past the count.
void TestSessionViews::goalTurnsGreenAtTheGoal() {
    GiftGoalCard card;
    card.resize(320, 140);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    StyledLabel* progress = nullptr;
    QWidget* bar = nullptr;
    card.set(10, 1);
    // The count may still be rolling up to 1: find the label by what it counts towards.
    for (StyledLabel* l : card.findChildren<StyledLabel*>())
        if (l->text().endsWith(" / 10 gifts"))
            progress = l;
    // The bar has no type or name to search for here; it is the widget 6 points high that is not a
    // label. If its height changes, this search has to follow.
    for (QWidget* w : card.findChildren<QWidget*>())
        if (w->height() == 6 && !qobject_cast<QLabel*>(w))
            bar = w;
    QVERIFY(progress && bar);
    const QColor green = Theme::greenColor(card.palette());
    const QColor accent = Theme::accentColor(card.palette());
    struct Step {
        qint64 goal;
        qint64 count;
        bool green;
    };
    // The order matters, as one card goes through all steps. Raising the goal to 12 with 11 gifts
    // has to take the green away again, and the twelfth gift has to bring it back.
    for (const Step step : {Step{10, 8, false}, Step{10, 9, false}, Step{10, 10, true},
                            Step{10, 11, true}, Step{12, 11, false}, Step{12, 12, true}}) {
        card.set(step.goal, step.count);
        const QString where = QString("%1 of %2").arg(step.count).arg(step.goal);
        QVERIFY2((progress->ink() == Theme::Ink::green) == step.green, qPrintable(where));
        // The filled part of the bar starts at its left end.
        const QColor drawn = bar->grab().toImage().pixelColor(3, 3);
        // rgb() reduces both colours to 8 bits per channel; comparing the QColor objects would
        // also compare how they are stored.
        QVERIFY2(drawn.rgb() == (step.green ? green : accent).rgb(),
                 qPrintable(where + ": " + drawn.name()));
    }
}

void TestSessionViews::liveTitle() {
    QWidget window;
    auto* title = new LiveTitle("Brunch", true, &window);
    QCOMPARE(title->accessibleName(), QStringLiteral("Brunch, live"));
    QVERIFY(!title->pulse()->isRunning()); // not on screen
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(title->pulse()->isRunning());
    QCOMPARE(title->dotColor(), Theme::accentColor(title->palette()));
    // A minimized window still counts as visible in Qt, so stopping here takes more than reacting
    // to show and hide.
    window.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!title->pulse()->isRunning());
    window.setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(title->pulse()->isRunning());
    // A pause stops the pulse at once and puts the opacity back to 1.0; otherwise the dot could
    // stay as faint as the moment it was caught in.
    title->setLive(false);
    QVERIFY(!title->pulse()->isRunning());
    QCOMPARE(title->dotOpacity(), 1.0);
    QCOMPARE(title->dotColor(), Theme::yellowColor(title->palette()));
    QCOMPARE(title->accessibleName(), QStringLiteral("Brunch, paused"));
    // With Reduce Motion a live dot stays steady.
    title->setLive(true);
    MotionSettings::instance()->setDesktopAnimationsEnabled(false);
    QVERIFY(!title->pulse()->isRunning());
    QCOMPARE(title->dotOpacity(), 1.0);
    // Restores the shared setting for the tests that follow, and shows that the pulse resumes by
    // itself, without another setLive().
    MotionSettings::instance()->setDesktopAnimationsEnabled(true);
    QVERIFY(title->pulse()->isRunning());
}

void TestSessionViews::spectrumGeometry() {
    // A 388 by 194 dome less 6 on each side: 376 wide, R = 188.
    const Spectrum::Layout layout = Spectrum::layout(0, QSizeF(376, 194));
    // Bars are 2.5 wide and 5 apart, and the last needs no gap after it, hence the extra 2.5:
    // 378.5 / 5 = 75.7, so 75 bars.
    QCOMPARE(layout.count, int((2 * 188 + 2.5) / 5.0));
    QVERIFY(!layout.bars.isEmpty());
    // The left edge of bar 0, which centres the row: 75 bars take 372.5, and 188 - 186.25 = 1.75.
    const double x0 = 188 - (layout.count * 5.0 - 2.5) * 0.5;
    for (const Spectrum::Bar& bar : layout.bars) {
        QCOMPARE(bar.rect.width(), 2.5);
        QVERIFY(bar.rect.height() >= 2.0);
        QVERIFY(bar.rect.height() <= 18.0);
        QCOMPARE(bar.rect.bottom(), 194.0);
        // The place follows from the bar's own index and not from its position in the list, as
        // bars without room are left out of the list.
        QVERIFY(std::abs(bar.rect.left() - (5.0 * bar.index + x0)) < 1e-9);
        QVERIFY(bar.fade >= 0.3 - 1e-9 && bar.fade <= 1.0);
    }
    // Heights follow the waves: bar 0 at time 0.
    const double s = std::sin(0.0) * 0.5 + std::sin(0.0) * 0.3 + std::sin(0.0) * 0.2;
    Q_UNUSED(s);
    // Bar 37 is the middle one of 75, its centre at 185 + 1.75 + 1.25 = 188, where the dome is
    // highest and does not cap it. The three waves add up to v between -1 and 1, which is mapped
    // to 0.15 to 1 and then to heights from 2.7 to 18.
    const double expectMiddle = [] {
        const double m = 37;
        double v = std::sin(m * 1.7) * 0.5;
        v = std::sin(m * 0.9) * 0.3 + v;
        v = std::sin(m * 2.3) * 0.2 + v;
        return ((v + 1) * 0.85 * 0.5 + 0.15) * 18;
    }();
    for (const Spectrum::Bar& bar : layout.bars) {
        if (bar.index == 37)
            QVERIFY(std::abs(bar.rect.height() - std::max(expectMiddle, 2.0)) < 1e-9);
    }
}

void TestSessionViews::spectrumSkipsBarsAtTheRim() {
    // A low canvas: every bar is capped by its room under the arc.
    const Spectrum::Layout low = Spectrum::layout(12.5, QSizeF(376, 20));
    QCOMPARE(low.count, 8);
    QCOMPARE(low.bars.size(), 8);
    for (const Spectrum::Bar& bar : low.bars) {
        // Half a bar's width added to its left edge gives its middle; o is the distance of that
        // from the centre line. The arc's height there, less 2 points of margin, is the most the
        // bar may take.
        const double o = 1.25 + bar.rect.left() - 188;
        const double room = std::sqrt(std::max(20.0 * 20.0 - o * o, 0.0)) - 2;
        QVERIFY(room > 2);
        QVERIFY(bar.rect.height() <= room + 1e-9);
    }
    // Bar 0 starts at 188 - 18.75 = 169.25, so its middle is 17.5 from the centre. The arc is
    // about 9.68 high there, which leaves 7.68, and at this moment the wave asks for more than
    // that.
    QVERIFY(std::abs(low.bars.first().rect.height() - (std::sqrt(400 - 17.5 * 17.5) - 2)) < 1e-9);
    // Two bars with 2 points or less under the arc: neither is drawn.
    const Spectrum::Layout tiny = Spectrum::layout(0, QSizeF(8, 4));
    QCOMPARE(tiny.count, 2);
    QVERIFY(tiny.bars.isEmpty());
    // Just enough room: drawn.
    QCOMPARE(Spectrum::layout(0, QSizeF(10, 5)).bars.size(), 2);
}

void TestSessionViews::spectrumKeepsDoublePrecision() {
    // Seconds since 2001 run to hundreds of millions: a step of 1/30 s must still move bars.
    const double t = 788918400.0; // 2026
    const Spectrum::Layout a = Spectrum::layout(t, QSizeF(376, 194));
    // Near 789 million neighbouring float values are 64 seconds apart, so both times would become
    // the same number in single precision and the bars would stand still.
    const Spectrum::Layout b = Spectrum::layout(t + 1.0 / 30, QSizeF(376, 194));
    QCOMPARE(a.bars.size(), b.bars.size());
    // One bar that moves is enough, since some may be held at the same height by the arc or by the
    // minimum.
    bool moved = false;
    for (qsizetype i = 0; i < a.bars.size(); ++i)
        moved = moved || std::abs(a.bars[i].rect.height() - b.bars[i].rect.height()) > 1e-3;
    QVERIFY(moved);
}

void TestSessionViews::spectrumTooSmall() {
    // A radius of 1 gives (2 + 2.5) / 5 = 0.9, which is cut to no bars at all.
    QCOMPARE(Spectrum::layout(0, QSizeF(2, 1)).count, 0);
    QVERIFY(Spectrum::layout(0, QSizeF(0, 0)).bars.isEmpty());
}

void TestSessionViews::arcTextAngles() {
    // Four glyphs of advance 10 on a 400 by 200 canvas, inset 12, height 16: r = 172.
    const QList<ArcText::Glyph> glyphs =
        ArcText::layout({"4", "2", " ", "m"}, {10, 10, 10, 10}, 16, QSizeF(400, 200), 12);
    QCOMPARE(glyphs.size(), 4);
    // 200 less the inset of 12 and the glyph height of 16.
    const double r = 172;
    const double total = 40 / r;
    for (int i = 0; i < 4; ++i) {
        // Advances are turned into angles by dividing by the radius. The text spans 40 / 172, and
        // each glyph sits in the middle of its own share: the first at -15 / 172, about -0.087,
        // and the last at the same angle on the other side.
        const double theta = -total / 2 + (i + 0.5) * 10 / r;
        QVERIFY(std::abs(glyphs[i].angle - theta) < 1e-12);
        // Angles are measured from straight up, so the sine moves sideways and the cosine upwards
        // from the centre at the middle of the bottom edge; y grows downwards, hence the minus.
        QVERIFY(std::abs(glyphs[i].x - (200 + std::sin(theta) * r)) < 1e-9);
        QVERIFY(std::abs(glyphs[i].y - (200 - std::cos(theta) * r)) < 1e-9);
    }
    // Centred on the top: symmetric angles.
    QVERIFY(std::abs(glyphs[0].angle + glyphs[3].angle) < 1e-12);
    // More characters make a longer arc.
    const auto longer = ArcText::layout("1 h 42 min", QSizeF(400, 200), 12);
    const auto shorter = ArcText::layout("42 min", QSizeF(400, 200), 12);
    // These widths come from a real font, so no exact angle is expected: the longer text just has
    // to begin further to the left.
    QVERIFY(longer.first().angle < shorter.first().angle);
    // Graphemes, not code units.
    QCOMPARE(ArcText::graphemes(QStringLiteral("e\u0301🎉")).size(), 2);
}

void TestSessionViews::arcTextNeedsRoom() {
    QVERIFY(ArcText::layout("", QSizeF(400, 200), 12).isEmpty());
    // 20 - 12 - 16 is below zero, so there is no radius left to set text on and the result is
    // empty.
    QVERIFY(ArcText::layout({"a"}, {5}, 16, QSizeF(40, 20), 12).isEmpty());
}

void TestSessionViews::halfDiscIsTheUpperArc() {
    const QPainterPath path = HalfDisc::path(QRectF(0, 0, 200, 100));
    const QRectF bounds = path.boundingRect();
    QVERIFY(std::abs(bounds.top()) < 0.5);
    QVERIFY(std::abs(bounds.bottom() - 100) < 0.5);
    QVERIFY(std::abs(bounds.left()) < 0.5 && std::abs(bounds.right() - 200) < 0.5);
    // Open: it starts on the left of the diameter and ends on the right.
    QVERIFY((path.pointAtPercent(0) - QPointF(0, 100)).manhattanLength() < 0.5);
    // A closed path would run back to its start, and its end would be on the left instead.
    QVERIFY((path.pointAtPercent(1) - QPointF(200, 100)).manhattanLength() < 0.5);
    // Half way along lies the top, which shows that the path goes over the dome. The tolerance of
    // 0.5 allows for the curves that QPainterPath uses to approximate an arc.
    QVERIFY((path.pointAtPercent(0.5) - QPointF(100, 0)).manhattanLength() < 0.5);
}

void TestSessionViews::domeSide() {
    // 48 points less than the width, so 340 gives 292; the next two lines check the upper limit of
    // 400 and that a width below 48 gives 0 and not a negative side.
    QCOMPARE(GiftsHero::domeSide(340), 292.0);
    QCOMPARE(GiftsHero::domeSide(1000), 400.0);
    QCOMPARE(GiftsHero::domeSide(30), 0.0);
}

void TestSessionViews::clockTicksOnlyWhileWantedAndShown() {
    SteppedClock frames;
    // Moves the animation on by exactly one frame, so the test decides when a frame falls.
    const auto frame = [&] { frames.advance(AnimationClock::shared()->intervalMs()); };
    QWidget window;
    auto* spectrum = new LiveSpectrum(&window);
    SpectrumClock* clock = spectrum->clock();
    // Wanted but not on screen: the clock needs both, and the steps below take away one at a time.
    spectrum->setRunning(true);
    QVERIFY(!clock->isTicking()); // not shown yet
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(clock->isTicking());
    // The check below steps another frame on each try, because a single frame could read the wall
    // clock before it has visibly moved on.
    const double before = clock->time();
    // The bars' time is the wall clock's, read at each frame.
    QTRY_VERIFY((frame(), clock->time() > before));
    window.hide();
    QTRY_VERIFY(!clock->isTicking());
    window.show();
    QTRY_VERIFY(clock->isTicking());
    window.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!clock->isTicking());
    window.setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(clock->isTicking());
    spectrum->setRunning(false);
    QVERIFY(!clock->isTicking());
    // Read after the stop; the frames that follow must not change what is drawn.
    const double frozen = spectrum->drawnTime();
    frames.advance(80);
    QCOMPARE(spectrum->drawnTime(), frozen);
}

void TestSessionViews::heroFreezesWhilePaused() {
    GiftsHero hero;
    hero.resize(340, 201);
    hero.setAmountMinor(125000);
    QCOMPARE(hero.accessibleName(), QStringLiteral("You made 125,000 RWF"));
    // Set before the hero is shown, so that being exposed cannot start the spectrum by itself.
    hero.setAnimating(false);
    hero.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hero));
    QVERIFY(!hero.spectrum()->clock()->isTicking());
    hero.setAnimating(true);
    QTRY_VERIFY(hero.spectrum()->clock()->isTicking());
    // Reduce Motion halves the speed, it does not stop the bars.
    MotionSettings::instance()->setDesktopAnimationsEnabled(false);
    QCOMPARE(hero.spectrum()->speed(), 0.5);
    QVERIFY(hero.spectrum()->clock()->isTicking());
    // The setting is shared by the process and has to be put back; the speed follows it without a
    // new call to the hero.
    MotionSettings::instance()->setDesktopAnimationsEnabled(true);
    QCOMPARE(hero.spectrum()->speed(), 1.0);
}

void TestSessionViews::amountsAndCountsRoll() {
    // With reduced motion the numbers would not roll, and the checks for a value in between could
    // not succeed.
    if (MotionSettings::instance()->reduceMotion())
        QSKIP("animations are off here");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* hero = new GiftsHero;
    auto* stats = new LiveStats;
    auto* goal = new GiftGoalCard;
    // The widgets were created without a parent; adding them to the window's layout makes the
    // window their owner.
    layout->addWidget(hero);
    layout->addWidget(stats);
    layout->addWidget(goal);
    // Given before the window is shown, these values appear without rolling and become the
    // starting points of the rolls below.
    hero->setAmountMinor(1000);
    goal->set(10, 2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Every roll in the window is collected, so that the wait further down ends only when all
    // three views have come to rest.
    QList<NumberRoll*> rolls{hero->amountRoll(), goal->countRoll()};
    rolls << stats->rolls();
    hero->setAmountMinor(5000);
    stats->setCounts({3, 40, 1200});
    goal->set(10, 9);
    for (NumberRoll* roll : rolls)
        QVERIFY(roll->isRolling());
    // The texts the views stand for are the new ones at once; what shows follows.
    QCOMPARE(hero->accessibleName(), "You made " + formatRWF(5000));
    QCOMPARE(goal->shownProgress(), std::optional<QString>("9 / 10 gifts"));
    // No event has been handled since the change, so the roll has started but still shows its old
    // number.
    QCOMPARE(hero->amountRoll()->shown(), 1000);
    // A value strictly between the two ends proves that the number passes through steps and does
    // not jump.
    QTRY_VERIFY(hero->amountRoll()->shown() > 1000 && hero->amountRoll()->shown() < 5000);
    QTRY_VERIFY(
        std::none_of(rolls.begin(), rolls.end(), [](NumberRoll* r) { return r->isRolling(); }));
    QCOMPARE(hero->amountRoll()->shown(), 5000);
    QCOMPARE(stats->rolls()[2]->shown(), 1200);
    QCOMPARE(goal->countRoll()->shown(), 9);
    // Once the rolls are over, the shared clock may go on for the spectrum alone; a finished roll
    // must not keep it running.
    QVERIFY(!AnimationClock::shared()->isRunning() || hero->spectrum()->isRunning());

    // Hidden, a change shows at once and nothing ticks.
    window.hide();
    hero->setAmountMinor(7000);
    goal->set(10, 10);
    // Read directly after the change, with no waiting, so a roll started while hidden would be
    // noticed.
    QVERIFY(!hero->amountRoll()->isRolling());
    QCOMPARE(hero->amountRoll()->shown(), 7000);
    QCOMPARE(goal->countRoll()->shown(), 10);
}

QTEST_MAIN(TestSessionViews)
#include "tst_session_views.moc"
