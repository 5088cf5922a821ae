// Home, history, earnings, the withdraw sheet and the gifts-only home, drawn with the
// stand-in's data in light and dark into PNG files under the build folder.

#include "Barriers.h"
#include "ScreenTestKit.h"
#include "screens/money/BalanceCard.h"
#include "screens/money/EarningsView.h"
#include "screens/money/GiftList.h"
#include "screens/money/GiftsHomeView.h"
#include "screens/money/HistoryView.h"
#include "screens/money/HomePage.h"
#include "screens/money/HomeView.h"
#include "screens/money/WithdrawSheet.h"
#include "ui/LoadView.h"
#include "ui/Theme.h"

#include <QTest>
#include <QVBoxLayout>

using namespace vundel;
using namespace vundel::testing;

// Each test puts a widget on screen, waits until its data has arrived and passes it to save(). No
// picture is compared with a stored one: a test fails if a wait times out, the sheet is absent or
// a PNG can't be written.
class TestMoneyScreenshots : public QObject {
    Q_OBJECT

    QString m_dir;

    // Run this before building the widgets of a row. Only the pending palette change events are
    // delivered here, for every receiver, so the new colours are in force before anything is laid
    // out or drawn.
    void usePalette(bool dark) {
        QApplication::setPalette(Theme::standardPalette(dark));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    }
    // The order matters: posted events go out first, the picture workers then get up to 30 seconds
    // to finish, and what they posted back is run before the grab. Without the last step a picture
    // could still show placeholders. A failed QVERIFY here returns from save() alone, so the
    // calling test goes on to its next line, though it is already marked as failed.
    void save(QWidget& w, const QString& name, bool dark) {
        QCoreApplication::sendPostedEvents();
        QVERIFY(Workers::pictures()->waitForDone(30000));
        runPosted();
        const QString file = m_dir + "/" + name + (dark ? "-dark.png" : "-light.png");
        QVERIFY2(w.grab().save(file), qPrintable(file));
        qInfo("%s", qPrintable(file));
    }

private slots:
    void initTestCase() {
        m_dir = QStringLiteral(VUNDEL_BUILD_DIR) + "/screenshots/money";
        // mkpath also succeeds when the folder exists, so repeated runs overwrite the same files.
        // If it fails here, Qt Test runs none of the test functions.
        QVERIFY(QDir().mkpath(m_dir));
    }

    void screens_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screens() {
        QFETCH(bool, dark);
        usePalette(dark);
        // The kit is declared outside the blocks below, so each view is destroyed before the
        // context it was given.
        ScreenTestKit kit{shellStart()};
        kit.refresh();
        {
            HomeView home(kit.context);
            home.resize(884, 760);
            home.show();
            QVERIFY(QTest::qWaitForWindowExposed(&home));
            // Venues and sessions are waited for separately, since one being there doesn't prove
            // that the other is.
            QTRY_VERIFY(!home.homePage()->venues().isEmpty());
            QTRY_COMPARE(home.homePage()->sessionsView()->state(), LoadView::State::loaded);
            save(home, "home", dark);
        }
        {
            HistoryView history(kit.context);
            history.resize(884, 760);
            history.show();
            QVERIFY(QTest::qWaitForWindowExposed(&history));
            QTRY_VERIFY(!history.venues().isEmpty());
            save(history, "history-ended", dark);
            // The same view is switched over, so the second picture needs no new wait for venues.
            history.setFilter(HistoryView::Filter::upcoming);
            save(history, "history-upcoming", dark);
        }
        {
            EarningsView earnings(kit.context);
            earnings.resize(884, 760);
            earnings.show();
            QVERIFY(QTest::qWaitForWindowExposed(&earnings));
            QTRY_VERIFY(earnings.withdrawals().isLoaded());
            // The page is taken before the sheet opens, which keeps the sheet out of this picture.
            save(earnings, "earnings", dark);
            earnings.openWithdrawSheet();
            QVERIFY(earnings.sheet());
            earnings.sheet()->setAmount("25000");
            QVERIFY(QTest::qWaitForWindowExposed(earnings.sheet()));
            save(*earnings.sheet(), "withdraw-sheet", dark);
            earnings.sheet()->setAmount("5");
            save(*earnings.sheet(), "withdraw-sheet-invalid", dark);
        }
        {
            GiftsHomeView gifts(kit.context);
            gifts.resize(884, 760);
            gifts.show();
            QVERIFY(QTest::qWaitForWindowExposed(&gifts));
            // The gifts must be there before the next wait: a list that hasn't begun to slide in
            // isn't revealing either, and the picture would be taken too early.
            QTRY_VERIFY(kit.live->earnings()->gifts().has_value());
            // The new list slides in on its spring: the picture is of it at rest.
            QTRY_VERIFY(!gifts.gifts()->isRevealing());
            save(gifts, "gifts-home", dark);
        }
    }

    void balanceCardStates_data() { screens_data(); }
    void balanceCardStates() {
        QFETCH(bool, dark);
        usePalette(dark);
        Earnings e;
        // Twelve digits give the card a long amount to fit into the narrow frame.
        e.availableMinor = 987654321987LL;
        QWidget frame;
        frame.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&frame);
        layout->addWidget(new BalanceCard(BalanceLoadable::loading(), false, nullptr));
        layout->addWidget(new BalanceCard(
            BalanceLoadable::failed(std::make_exception_ptr(APIError(500, "x", "y"))), true,
            nullptr));
        // This card and the last one hold the same earnings, so the two differ only in the hidden
        // amount. The layout hands the cards to the frame, which deletes them.
        auto* hidden = new BalanceCard(BalanceLoadable::loaded(e), true, nullptr);
        hidden->toggleHidden();
        layout->addWidget(hidden);
        layout->addWidget(new BalanceCard(BalanceLoadable::loaded(e), true, nullptr));
        frame.resize(420, 700);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        save(frame, "balance-card-states", dark);
    }
};

QTEST_MAIN(TestMoneyScreenshots)
#include "tst_money_screenshots.moc"
