// The onboarding drawings at fixed moments and the panel's pages.

#include "screens/account/OnboardingArt.h"
#include "screens/account/OnboardingPalette.h"
#include "screens/account/OnboardingPanel.h"
#include "ui/MotionSettings.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace vundel;
using Kind = OnboardingArt::Kind;

// Checks the onboarding drawings by number and pixel, then the panel that shows them as pages. The
// drawing tests call static functions with a fixed time, so they need no window or clock. The
// panel tests drive page changes by advance, by dot clicks or by the timer, and look at the
// current page, its drawing and its dots. The declaration here lets the drawing kind be a column
// in a test data table.
Q_DECLARE_METATYPE(OnboardingArt::Kind)

class TestOnboarding : public QObject {
    Q_OBJECT

private slots:
    void palette();
    void moduleRows();
    void pulseRings_data();
    void pulseRings();
    void banknoteOpacity_data();
    void banknoteOpacity();
    void banknotePath();
    void confettiColourByThirds_data();
    void confettiColourByThirds();
    void drawingIsAFunctionOfTime_data();
    void drawingIsAFunctionOfTime();
    void wideCanvasDrawsOnlyInsideTheBox();
    void tallCanvasCentresTheBoxVertically();
    void pagesAndTexts();
    void pagesCycle();
    void dotsShowTheirPage();
    void advancesWhileShown();
    void dotKeepsTheRhythm();
    void animatesOnlyWhileVisible();
    void reduceMotionHoldsStill();
};

namespace {

// Compares channel by channel, so small rounding in painting does not matter: a red of 229 accepts
// 226 to 232. The pixel must also be fully opaque, so a half-faded one fails even when its colour
// is right.
bool near(QRgb pixel, const QColor& colour, int tolerance = 3) {
    return qAbs(qRed(pixel) - colour.red()) <= tolerance &&
           qAbs(qGreen(pixel) - colour.green()) <= tolerance &&
           qAbs(qBlue(pixel) - colour.blue()) <= tolerance && qAlpha(pixel) == 255;
}

} // namespace

// No tolerance is needed here, since the same fractions go through the same QColor conversion on
// both sides.
void TestOnboarding::palette() {
    QCOMPARE(OnboardingPalette::night(), QColor::fromRgbF(0.055f, 0.055f, 0.063f));
    QCOMPARE(OnboardingPalette::red(), QColor::fromRgbF(0.898f, 0.282f, 0.302f));
    QCOMPARE(OnboardingPalette::mist(), QColor::fromRgbF(0.631f, 0.631f, 0.667f));
    QCOMPARE(OnboardingPalette::red().alphaF(), 1.0f);
    // Made once: every call hands out the same colour.
    QCOMPARE(&OnboardingPalette::pink(), &OnboardingPalette::pink());
}

// Each inner list holds column numbers on a grid of 15 by 15. Three rows are compared in full; the
// range check and the total of 52 guard the others, so dropping one module from an unlisted row
// still fails.
void TestOnboarding::moduleRows() {
    const QList<QList<int>>& rows = qrModuleRows();
    QCOMPARE(rows.size(), 15);
    QCOMPARE(rows[0], QList<int>({6, 8}));
    QCOMPARE(rows[6], QList<int>({0, 2, 3, 5, 9, 11, 12, 14}));
    QCOMPARE(rows[14], QList<int>({8, 9, 12, 14}));
    int modules = 0;
    for (const QList<int>& row : rows) {
        for (const int column : row)
            QVERIFY(column >= 0 && column <= 14);
        modules += int(row.size());
    }
    QCOMPARE(modules, 52);
}

// The rows describe one steady run of 3.2 s. The radius grows from 62 by 110 and the opacity falls
// from 0.55 towards 0, so a quarter in gives 62 + 27.5 = 89.5 and 0.55 * 0.75 = 0.4125. Ring 1 is
// a quarter ahead of ring 0, and at 3.2 s ring 0 is back at its start.
void TestOnboarding::pulseRings_data() {
    QTest::addColumn<int>("ring");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("opacity");
    QTest::newRow("first ring at the start") << 0 << 0.0 << 62.0 << 0.55;
    QTest::newRow("second ring a quarter on") << 1 << 0.0 << 89.5 << 0.4125;
    QTest::newRow("first ring half way") << 0 << 1.6 << 117.0 << 0.275;
    QTest::newRow("first ring after a full period") << 0 << 3.2 << 62.0 << 0.55;
}

void TestOnboarding::pulseRings() {
    QFETCH(int, ring);
    QFETCH(double, t);
    QFETCH(double, radius);
    QFETCH(double, opacity);
    const OnboardingArt::Ring r = OnboardingArt::pulseRing(ring, t);
    // The expected values are decimal fractions reached by floating-point steps, so they are
    // compared within a tiny margin and not for equality.
    QVERIFY(qAbs(r.radius - radius) < 1e-9);
    QVERIFY(qAbs(r.opacity - opacity) < 1e-9);
}

// A note is invisible at 0 s, half visible at 0.2 s, solid in the middle of its way and half
// visible again at 3.7 s. Note 1 is already solid at 0 s, so the notes do not start together.
void TestOnboarding::banknoteOpacity_data() {
    QTest::addColumn<int>("note");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("opacity");
    QTest::newRow("first note at the start") << 0 << 0.0 << 0.0;
    QTest::newRow("first note fading in") << 0 << 0.2 << 0.5;
    QTest::newRow("first note on its way") << 0 << 2.0 << 1.0;
    QTest::newRow("first note fading out") << 0 << 3.7 << 0.5;
    QTest::newRow("second note at the start") << 1 << 0.0 << 1.0;
}

void TestOnboarding::banknoteOpacity() {
    QFETCH(int, note);
    QFETCH(double, t);
    QFETCH(double, opacity);
    QVERIFY(qAbs(OnboardingArt::banknoteOpacity(note, t) - opacity) < 1e-9);
}

void TestOnboarding::banknotePath() {
    // From the start of the guide into the phone, past the guide's end.
    QCOMPARE(OnboardingArt::banknoteCentre(0, 0), QPointF(52, 400));
    // Taken at 3.999996 s, just short of 4 s, so the note has almost but not quite arrived. That
    // is why the point (262, 200) is checked within 0.01.
    const QPointF late = OnboardingArt::banknoteCentre(0, 4 * 0.999999);
    QVERIFY(qAbs(late.x() - 262) < 0.01 && qAbs(late.y() - 200) < 0.01);
}

// Piece 1 at 0 s stands where piece 0 stands at 0.6 s and is still white; piece 2 stands where
// piece 0 is at 1.2 s and is pink. So the first change of colour falls between 0.6 s and 1.2 s,
// and the second between 1.5 s and 2.4 s.
void TestOnboarding::confettiColourByThirds_data() {
    QTest::addColumn<int>("piece");
    QTest::addColumn<double>("t");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("start of the rise") << 0 << 0.3 << QColor(Qt::white);
    QTest::newRow("middle third") << 0 << 1.5 << OnboardingPalette::pink();
    QTest::newRow("last third") << 0 << 2.4 << OnboardingPalette::red();
    QTest::newRow("next piece, 0.6 s ahead") << 1 << 0.0 << QColor(Qt::white);
    QTest::newRow("third piece at the start") << 2 << 0.0 << OnboardingPalette::pink();
}

void TestOnboarding::confettiColourByThirds() {
    QFETCH(int, piece);
    QFETCH(double, t);
    QFETCH(QColor, colour);
    QCOMPARE(OnboardingArt::confettiColor(piece, t), colour);
    QVERIFY(OnboardingArt::confettiOpacity(piece, t) >= 0);
}

void TestOnboarding::drawingIsAFunctionOfTime_data() {
    QTest::addColumn<Kind>("kind");
    QTest::newRow("go live") << Kind::goLive;
    QTest::newRow("gifts") << Kind::gifts;
    QTest::newRow("payout") << Kind::payout;
}

// The same time must give the same image, so the drawing may not use the clock or unseeded random
// numbers. The comparison with 2.5 s makes sure that the time is used at all.
void TestOnboarding::drawingIsAFunctionOfTime() {
    QFETCH(Kind, kind);
    const QSize size(390, 430);
    const QImage first = OnboardingArt::image(kind, size, 1.25);
    QCOMPARE(OnboardingArt::image(kind, size, 1.25), first);
    QVERIFY(OnboardingArt::image(kind, size, 2.5) != first);
}

void TestOnboarding::wideCanvasDrawsOnlyInsideTheBox() {
    // Twice as wide as the box: full height, centred across.
    const QImage picture = OnboardingArt::image(Kind::goLive, QSize(780, 430), 0);
    // The box is 390 by 430, so at scale 1 it leaves (780 - 390) / 2 = 195 empty columns on either
    // side and covers x 195 to 584. The samples at 194 and 586 sit just outside its edges.
    for (int y = 0; y < 430; y += 5) {
        for (const int x : {0, 100, 194, 586, 700, 779})
            QCOMPARE(qAlpha(picture.pixel(x, y)), 0);
    }
    // The record dot, the white ring around it and the disc under the ring.
    QVERIFY(near(picture.pixel(195 + 195, 190), OnboardingPalette::red()));
    QVERIFY(near(picture.pixel(195 + 195 + 54, 190), Qt::white));
    QVERIFY(near(picture.pixel(195 + 195 + 59, 190), OnboardingPalette::night()));
}

void TestOnboarding::tallCanvasCentresTheBoxVertically() {
    // The gifts scene's centre dot, in a canvas twice as tall as the box.
    const QImage picture = OnboardingArt::image(Kind::gifts, QSize(390, 860), 0);
    // The empty band above and below is (860 - 430) / 2 = 215 rows high, so box row 310 is at y =
    // 525. Row 100 lies above the box and row 650 below it.
    QCOMPARE(qAlpha(picture.pixel(195, 100)), 0);
    QVERIFY(near(picture.pixel(195, 215 + 310), OnboardingPalette::red()));
    // The code card is white around it.
    QVERIFY(near(picture.pixel(195, 215 + 410), Qt::white));
    QCOMPARE(qAlpha(picture.pixel(195, 215 + 430 + 5)), 0);
}

void TestOnboarding::pagesAndTexts() {
    const auto& pages = OnboardingPanel::pages();
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages[0].art, Kind::goLive);
    QCOMPARE(pages[0].title, "Go live in one click");
    // The apostrophes here are typographic ones outside ASCII, so the expected text is read as
    // UTF-8.
    QCOMPARE(pages[0].detail, QString::fromUtf8("Pick the venue you’re at and you’re on."));
    QCOMPARE(pages[1].art, Kind::gifts);
    QCOMPARE(pages[1].title, "People scan. Gifts arrive.");
    QCOMPARE(pages[1].detail,
             "They scan your QR or type your code, then send a gift with a message.");
    QCOMPARE(pages[2].art, Kind::payout);
    QCOMPARE(pages[2].title, "Cash out to mobile money");
    QCOMPARE(pages[2].detail,
             "You always see what you keep. Withdraw any time, usually paid in minutes.");
}

// The panel is never shown, so its timer does not run and the page changes only through advance:
// 0, 1, 2 and back to 0. A page change makes a new drawing object and does not alter the old one.
void TestOnboarding::pagesCycle() {
    OnboardingPanel panel;
    QCOMPARE(panel.page(), 0);
    QCOMPARE(panel.art()->kind(), Kind::goLive);
    QCOMPARE(panel.titleLabel()->text(), "Go live in one click");
    OnboardingArt* first = panel.art();
    panel.advance();
    QCOMPARE(panel.page(), 1);
    QCOMPARE(panel.art()->kind(), Kind::gifts);
    QVERIFY(panel.art() != first);
    panel.advance();
    QCOMPARE(panel.page(), 2);
    QCOMPARE(panel.detailLabel()->text(),
             "You always see what you keep. Withdraw any time, usually paid in minutes.");
    panel.advance();
    QCOMPARE(panel.page(), 0);
    QCOMPARE(panel.art()->kind(), Kind::goLive);
    // A new page starts its drawing from the beginning.
    QVERIFY(panel.art()->elapsed() < 1.0);
}

void TestOnboarding::dotsShowTheirPage() {
    OnboardingPanel panel;
    panel.show();
    QCOMPARE(panel.dots().size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(panel.dots()[i]->accessibleName(), OnboardingPanel::pages()[i].title);
    // The current page's dot is wide, 22 by 8, and the others are 8 by 8; the click below must
    // swap these sizes.
    QCOMPARE(panel.dots()[0]->size(), QSize(22, 8));
    QCOMPARE(panel.dots()[1]->size(), QSize(8, 8));

    QTest::mouseClick(panel.dots()[2], Qt::LeftButton);
    QCOMPARE(panel.page(), 2);
    QCOMPARE(panel.art()->kind(), Kind::payout);
    QCOMPARE(panel.dots()[2]->size(), QSize(22, 8));
    QCOMPARE(panel.dots()[0]->size(), QSize(8, 8));
    // The fade leaves only the new drawing behind.
    QTRY_COMPARE(panel.findChildren<OnboardingArt*>().size(), 1);
    QCOMPARE(panel.art()->opacity(), 1.0);
}

void TestOnboarding::advancesWhileShown() {
    QCOMPARE(OnboardingPanel::kAdvanceIntervalMs, 6000);
    OnboardingPanel standard;
    QCOMPARE(standard.advanceTimer().interval(), 6000);

    // The second argument is the interval in milliseconds. With 50 the three pages go round in
    // about 150 ms, so a page that polling misses soon comes again.
    OnboardingPanel panel(nullptr, 50);
    QVERIFY(!panel.advanceTimer().isActive());
    panel.show();
    QVERIFY(panel.advanceTimer().isActive());
    QTRY_COMPARE(panel.page(), 1);
    QTRY_COMPARE(panel.page(), 2);
    // After the last page comes the first.
    QTRY_COMPARE(panel.page(), 0);
    panel.hide();
    QVERIFY(!panel.advanceTimer().isActive());
}

void TestOnboarding::dotKeepsTheRhythm() {
    // A minute between pages is far longer than the test, so the timer cannot change the page by
    // itself.
    OnboardingPanel panel(nullptr, 60000);
    panel.show();
    const int before = panel.advanceTimer().remainingTime();
    // Some time has to pass before the click. A timer started again by the click would be back
    // near the full 60000 ms, and the last check would then fail.
    QTRY_VERIFY(panel.advanceTimer().remainingTime() < before);
    QTest::mouseClick(panel.dots()[1], Qt::LeftButton);
    QCOMPARE(panel.page(), 1);
    // Not started again: the next advance keeps its place in the rhythm.
    QVERIFY(panel.advanceTimer().isActive());
    QVERIFY(panel.advanceTimer().remainingTime() < before);
}

void TestOnboarding::animatesOnlyWhileVisible() {
    OnboardingPanel panel;
    QVERIFY(!panel.art()->isAnimating());
    panel.show();
    // From the moment the window system shows the window.
    QTRY_VERIFY(panel.art()->isAnimating());
    // Starting is polled because it waits for the window system, but stopping is checked at once:
    // hiding and minimising must end the animation before the call returns.
    panel.hide();
    QVERIFY(!panel.art()->isAnimating());
    panel.show();
    QTRY_VERIFY(panel.art()->isAnimating());
    panel.showMinimized();
    QVERIFY(!panel.art()->isAnimating());
}

void TestOnboarding::reduceMotionHoldsStill() {
    // One settings object serves the whole process, so the change reaches panels in other tests
    // too and has to be turned back before this one ends.
    MotionSettings* motion = MotionSettings::instance();
    motion->setDesktopAnimationsEnabled(false);
    QVERIFY(motion->reduceMotion());
    {
        OnboardingPanel panel;
        panel.show();
        QVERIFY(!panel.art()->isAnimating());
        // Without motion the drawing stays at its first moment, 0 s.
        QCOMPARE(panel.art()->elapsed(), 0.0);
        // Pages change at once, without a fade.
        QTest::mouseClick(panel.dots()[1], Qt::LeftButton);
        QCOMPARE(panel.findChildren<OnboardingArt*>().size(), 1);
        QCOMPARE(panel.art()->opacity(), 1.0);

        // Switched back while the panel is open, to check that a panel already on screen starts
        // moving without being shown again.
        motion->setDesktopAnimationsEnabled(true);
        QTRY_VERIFY(panel.art()->isAnimating());
    }
    QVERIFY(!motion->reduceMotion());
}

QTEST_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
