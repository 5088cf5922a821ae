// Placeholder layouts, and the one pulse they share: running only while a
// block is on screen and Reduce Motion is off.

#include "ui/Divider.h"
#include "ui/MotionSettings.h"
#include "ui/Skeleton.h"
#include "ui/SkeletonBlock.h"
#include "ui/SkeletonPulse.h"

#include <QApplication>
#include <QBoxLayout>
#include <QSignalSpy>
#include <QTest>

using namespace vundel;

namespace {
// Shows each placeholder shape in a real window and checks its geometry to the pixel, then follows
// the shared pulse as blocks appear, hide, are deleted or meet Reduce Motion. Tests that need a
// given size set it first and then call settle, which shows the widget and lets its layout finish
// before anything is measured. The pulse and the motion settings are shared by the whole process,
// so a test must leave no block on screen and the desktop animations on for the next one.
void settle(QWidget& widget) {
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Delivers layout requests still in the queue, so the positions read afterwards are final.
    QCoreApplication::sendPostedEvents();
}
} // namespace

class TestSkeleton : public QObject {
    Q_OBJECT

private slots:
    // A failure here stops the whole run: with motion already reduced, the pulse tests could not
    // see it start.
    void initTestCase() {
        // The tests decide for themselves whether motion is reduced.
        QVERIFY(!MotionSettings::instance()->reduceMotion());
    }
    // Runs after each test and data row, also after a failed one, so a test that returns early
    // with animations off can't affect the next.
    void cleanup() { MotionSettings::instance()->setDesktopAnimationsEnabled(true); }

    void rows_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("four") << 4;
    }
    void rows() {
        QFETCH(int, count);
        Skeleton skeleton(Skeleton::Shape::rows(count));
        // Each row has three blocks: 3 rows give 9 blocks and 2 dividers. With 0 rows the divider
        // count would be -1, hence the qMax below.
        QCOMPARE(skeleton.blocks().size(), 3 * count);
        // Dividers only between rows.
        QCOMPARE(skeleton.dividers().size(), qMax(0, count - 1));
        QCOMPARE(skeleton.accessibleName(), QStringLiteral("Loading"));
        skeleton.resize(500, 400);
        settle(skeleton);
        const QList<SkeletonBlock*> blocks = skeleton.blocks();
        // Blocks come row by row as title, subtitle, trailing, so row 2 holds blocks 6, 7 and 8.
        for (int i = 0; i < count; ++i) {
            SkeletonBlock* title = blocks[3 * i];
            SkeletonBlock* subtitle = blocks[3 * i + 1];
            SkeletonBlock* trailing = blocks[3 * i + 2];
            QCOMPARE(title->size(), QSize(150, 14));
            QCOMPARE(subtitle->size(), QSize(96, 11));
            QCOMPARE(trailing->size(), QSize(56, 12));
            // Two lines at the leading edge, 6 apart; the short bar at the trailing edge.
            QCOMPARE(title->x(), 0);
            // QRect::bottom() is the last row of pixels inside, not the edge below. In the first
            // row the title starts at 12 and is 14 high, so bottom is 25; a subtitle at 32 gives
            // 32 - 25 - 1 = 6.
            QCOMPARE(subtitle->y() - title->geometry().bottom() - 1, 6);
            QCOMPARE(trailing->geometry().right(), skeleton.width() - 1);
        }
        // With no rows the list is empty and blocks[0] would be out of range.
        if (count > 0) // 12 above the first row's first line
            QCOMPARE(blocks[0]->y(), 12);
    }

    void text_data() {
        QTest::addColumn<int>("lines");
        QTest::newRow("no lines") << 0;
        QTest::newRow("three lines") << 3;
        QTest::newRow("eight lines") << 8;
    }
    void text() {
        QFETCH(int, lines);
        Skeleton skeleton(Skeleton::Shape::text(lines));
        QCOMPARE(skeleton.accessibleName(), QStringLiteral("Loading"));
        skeleton.resize(600, 400);
        settle(skeleton);
        const QList<SkeletonBlock*> blocks = skeleton.blocks();
        // One heading block comes before the lines, so line i is blocks[i + 1], and even "no
        // lines" has one block.
        QCOMPARE(blocks.size(), lines + 1);
        QCOMPARE(blocks[0]->size(), QSize(220, 18));
        for (int i = 0; i < lines; ++i) {
            SkeletonBlock* line = blocks[i + 1];
            QCOMPARE(line->height(), 12);
            // Every fourth line is short, like the end of a paragraph: of eight lines those at i =
            // 3 and 7 are 180 wide, and of three lines none is.
            QCOMPARE(line->width(), i % 4 == 3 ? 180 : skeleton.width());
            QCOMPARE(line->x(), 0);
            // blocks[i] is the block just above: the heading for the first line, the previous line
            // after that.
            QCOMPARE(line->y() - blocks[i]->geometry().bottom() - 1, 10);
        }
    }

    void card() {
        Skeleton skeleton(Skeleton::Shape::card(178));
        skeleton.resize(640, 300);
        settle(skeleton);
        QCOMPARE(skeleton.blocks().size(), 1);
        SkeletonBlock* block = skeleton.blocks().first();
        // The width follows the widget, but the height is the one asked for: the card doesn't
        // stretch to the 300 available.
        QCOMPARE(block->size(), QSize(640, 178));
        QCOMPARE(block->radius(), 20.0);
        QCOMPARE(skeleton.accessibleName(), QStringLiteral("Loading"));
    }

    void field() {
        Skeleton skeleton(Skeleton::Shape::field());
        settle(skeleton);
        QCOMPARE(skeleton.blocks().size(), 1);
        QCOMPARE(skeleton.blocks().first()->size(), QSize(180, 16));
        QCOMPARE(skeleton.blocks().first()->y(), 4);
        // 4 above the bar and 16 for the bar leave 4 below it.
        QCOMPARE(skeleton.sizeHint().height(), 24);
        QCOMPARE(skeleton.accessibleName(), QStringLiteral("Loading"));
    }

    void screen_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("columnWidth");
        QTest::newRow("wide window") << 1200 << 760;
        // The turning point: 760 for the column plus a margin of 28 on each side is 816. Any
        // narrower and the column gives way, not the margins.
        QTest::newRow("exactly wide enough") << 816 << 760;
        QTest::newRow("narrow window") << 600 << 600 - 56;
    }
    void screen() {
        QFETCH(int, windowWidth);
        QFETCH(int, columnWidth);
        Skeleton skeleton(Skeleton::Shape::screen());
        // The card and rows shapes carry the name "Loading" themselves, so the screen around them
        // has none.
        QVERIFY(skeleton.accessibleName().isEmpty());
        skeleton.resize(windowWidth, 900);
        settle(skeleton);
        // The search goes through all descendants and keeps child order, so the card must be added
        // before the rows.
        const QList<Skeleton*> parts = skeleton.findChildren<Skeleton*>();
        QCOMPARE(parts.size(), 2);
        Skeleton* card = parts[0];
        Skeleton* rows = parts[1];
        QCOMPARE(card->shape().kind, Skeleton::Kind::card);
        QCOMPARE(card->shape().height, 178);
        QCOMPARE(rows->shape().kind, Skeleton::Kind::rows);
        QCOMPARE(rows->shape().count, 4);
        // A centred column from the top; the space left over stays below.
        const QRect cardRect(card->mapTo(&skeleton, QPoint(0, 0)), card->size());
        QCOMPARE(cardRect.width(), columnWidth);
        // A 1200 window leaves 440, so the column starts at 220; at 816 and 600 it starts at 28,
        // the margin itself.
        QCOMPARE(cardRect.left(), (windowWidth - columnWidth) / 2);
        QCOMPARE(cardRect.top(), 28);
        const int rowsTop = rows->mapTo(&skeleton, QPoint(0, 0)).y();
        QCOMPARE(rowsTop, 28 + 178 + 20);
        // The rows must end above the bottom margin, at 872, which shows that they keep their own
        // height instead of filling the window.
        QVERIFY(rowsTop + rows->height() < 900 - 28);
    }

    void pulseRunsWhileShown() {
        SkeletonPulse* pulse = SkeletonPulse::shared();
        // Holds only if the placeholders of earlier tests are gone, as the pulse is shared.
        QVERIFY(!pulse->isRunning());
        Skeleton skeleton(Skeleton::Shape::rows(2));
        // Building a skeleton isn't enough; its blocks count from the moment they are shown.
        QVERIFY(!pulse->isRunning());
        settle(skeleton);
        QVERIFY(pulse->isRunning());
        QCOMPARE(pulse->shownBlocks(), 6);
        skeleton.hide();
        // No events are processed in between: hiding must stop the pulse within the call.
        QVERIFY(!pulse->isRunning());
        QCOMPARE(pulse->shownBlocks(), 0);
        // Stopping goes back to full opacity, so blocks are not left at a half-faded step.
        QCOMPARE(pulse->opacity(), 1.0);
        skeleton.show();
        QVERIFY(pulse->isRunning());
    }

    void pulseStopsWhenAnAncestorHidesOrTheBlocksGo() {
        SkeletonPulse* pulse = SkeletonPulse::shared();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* holder = new QWidget;
        auto* inner = new QVBoxLayout(holder);
        auto* skeleton = new Skeleton(Skeleton::Shape::text(3));
        inner->addWidget(skeleton);
        layout->addWidget(holder);
        settle(window);
        QVERIFY(pulse->isRunning());
        // The skeleton isn't hidden by name, but Qt sends hide events to the visible children of a
        // hidden widget, and the blocks must react to those.
        holder->hide();
        QVERIFY(!pulse->isRunning());
        holder->show();
        QVERIFY(pulse->isRunning());
        // Deleted while still visible: the blocks must take themselves off the count as they go.
        // The parent drops its child too, so the window won't delete it again.
        delete skeleton;
        QVERIFY(!pulse->isRunning());
        QCOMPARE(pulse->shownBlocks(), 0);
    }

    void twoPlaceholdersShareOnePulse() {
        SkeletonPulse* pulse = SkeletonPulse::shared();
        Skeleton first(Skeleton::Shape::field());
        Skeleton second(Skeleton::Shape::card(80));
        settle(first);
        settle(second);
        // A field and a card have one block each, counted together across two separate windows.
        QCOMPARE(pulse->shownBlocks(), 2);
        first.hide();
        // Still one block on screen.
        QVERIFY(pulse->isRunning());
        second.hide();
        QVERIFY(!pulse->isRunning());
    }

    void reduceMotionHoldsFullOpacity() {
        SkeletonPulse* pulse = SkeletonPulse::shared();
        MotionSettings* motion = MotionSettings::instance();
        Skeleton skeleton(Skeleton::Shape::rows(1));
        settle(skeleton);
        QVERIFY(pulse->isRunning());
        QSignalSpy reduced(motion, &MotionSettings::reduceMotionChanged);
        motion->setDesktopAnimationsEnabled(false);
        QCOMPARE(reduced.size(), 1);
        QVERIFY(motion->reduceMotion());
        // The blocks are still on screen; the setting alone stops the pulse.
        QVERIFY(!pulse->isRunning());
        QCOMPARE(pulse->opacity(), 1.0);

        // A placeholder shown while motion is reduced never starts to move.
        Skeleton later(Skeleton::Shape::text(2));
        settle(later);
        QVERIFY(!pulse->isRunning());

        // The same setting again notifies nobody.
        motion->setDesktopAnimationsEnabled(false);
        QCOMPARE(reduced.size(), 1);
        motion->setDesktopAnimationsEnabled(true);
        QCOMPARE(reduced.size(), 2);
        // Both placeholders stayed visible, so the pulse starts again by itself, without a new
        // show.
        QVERIFY(pulse->isRunning());
    }

    void environmentAsksForReducedMotion_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("reduce");
        // Only "1" asks for reduced motion; other values, even "yes", count as no.
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("yes") << QByteArray("yes") << false;
    }
    void environmentAsksForReducedMotion() {
        QFETCH(QByteArray, value);
        QFETCH(bool, reduce);
        const QByteArray before = qgetenv("VUNDEL_REDUCE_MOTION");
        qputenv("VUNDEL_REDUCE_MOTION", value);
        QCOMPARE(MotionSettings::environmentAsksReduceMotion(), reduce);
        // If the variable was unset before, it comes back empty, which the "empty" row shows to
        // mean no reduction.
        qputenv("VUNDEL_REDUCE_MOTION", before);
    }
};

QTEST_MAIN(TestSkeleton)
#include "tst_ui_skeleton.moc"
