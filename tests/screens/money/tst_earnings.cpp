// The earnings screen against the stand-in: the balance card, the withdrawals list, the
// cancel confirmation and its one request per withdrawal, and the withdraw sheet it opens.

#include "Barriers.h"
#include "ScreenTestKit.h"
#include "model/TextFormatting.h"
#include "screens/money/EarningsView.h"
#include "screens/money/WithdrawSheet.h"
#include "screens/money/WithdrawalList.h"
#include "screens/money/WithdrawalListModel.h"
#include "ui/ErrorText.h"
#include "ui/FittedText.h"
#include "ui/HeroButtonLabel.h"
#include "ui/LoadView.h"
#include "ui/StyledLabel.h"

#include <QAbstractItemModelTester>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

namespace {

const QString kList = QStringLiteral("/api/v1/performers/me/withdrawals");
const QString kCancel = QStringLiteral("/api/v1/performers/me/withdrawals/") +
                        standin::Fixture::requestedWithdrawal + QStringLiteral("/cancel");

struct Shown {
    explicit Shown(ScreenTestKit& kit) : view(kit.context) {
        view.resize(900, 800);
        view.show();
        QTRY_VERIFY(view.withdrawals().isLoaded());
        QTRY_VERIFY(kit.live->balance().isLoaded());
    }
    EarningsView view;
};

// Searches by id because a reload may replace the rows; tests call it again rather than keep an
// index. An id that isn't in the list gives an invalid index.
QModelIndex rowOf(EarningsView& view, const QString& id) {
    auto* model = view.list()->withdrawals();
    for (int i = 0; i < model->rowCount(); ++i)
        if (model->record(i)->id == id)
            return model->index(i);
    return {};
}

// Sends the click to the viewport, since that is the widget of an item view that receives mouse
// events, and visualRect() is in its coordinates.
void clickRow(EarningsView& view, const QModelIndex& index) {
    QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {},
                      view.list()->visualRect(index).center());
}

} // namespace

// Every test that shows a screen makes its own kit, so scripted errors, delays and request counts
// don't carry over from one test to the next. Where traffic is counted after loading,
// clearRequests() comes first to drop the requests that filled the screen.
class TestEarnings : public QObject {
    Q_OBJECT

private slots:
    void showsBalanceAndWithdrawals() {
        ScreenTestKit kit{shellStart()};
        QAbstractItemModelTester* tester = nullptr;
        Shown s(kit);
        // Can be made only now, as the model belongs to the view. With the view as parent it is
        // deleted along with it, and it needs no further calls: it listens to the model and
        // reports broken signals or indexes as test failures.
        tester = new QAbstractItemModelTester(
            s.view.list()->withdrawals(), QAbstractItemModelTester::FailureReportingMode::QtTest,
            &s.view);
        QCOMPARE(s.view.amountText()->text(), formatRWF(184600));
        QCOMPARE(s.view.onHoldLabel()->text(),
                 "+ " + formatRWF(2600) +
                     " from recent gifts, withdrawable 2 hours after they arrive");
        QVERIFY(s.view.withdrawButton()->isEnabled());
        QCOMPARE(s.view.list()->withdrawals()->rowCount(), 6);
        QVERIFY(s.view.emptyLabel()->isHidden());
        // In the service's order, not sorted.
        QCOMPARE(s.view.list()->withdrawals()->record(0)->id,
                 QString(standin::Fixture::requestedWithdrawal));
        // Written to the cache for the next start.
        const auto cached = kit.h.cache.read<QList<Withdrawal>>("withdrawals");
        QVERIFY(cached && cached->size() == 6);
        Q_UNUSED(tester);
    }

    // Qt Test runs onHoldLine() once for each row here. Zero is treated like an absent amount, and
    // one is the smallest amount that gets a line.
    void onHoldLine_data() {
        QTest::addColumn<std::optional<qint64>>("onHold");
        QTest::addColumn<bool>("shown");
        QTest::newRow("absent") << std::optional<qint64>() << false;
        QTest::newRow("zero") << std::optional<qint64>(0) << false;
        QTest::newRow("one") << std::optional<qint64>(1) << true;
    }
    void onHoldLine() {
        QFETCH(std::optional<qint64>, onHold);
        QFETCH(bool, shown);
        Earnings e;
        e.onHoldMinor = onHold;
        const auto text = EarningsView::onHoldText(e);
        QCOMPARE(text.has_value(), shown);
        if (shown)
            QVERIFY(text->startsWith("+ " + formatRWF(1) + " from recent gifts"));
    }

    // The two rows sit on either side of the limit: 999 leaves the button disabled and 1000, the
    // minimum itself, enables it.
    void withdrawNeedsTheMinimum_data() {
        QTest::addColumn<qint64>("available");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("one below") << qint64(999) << false;
        QTest::newRow("equal") << qint64(1000) << true;
    }
    void withdrawNeedsTheMinimum() {
        QFETCH(qint64, available);
        QFETCH(bool, enabled);
        ScreenTestKit kit{shellStart()};
        // Has to come before the view is built, so that the first balance loaded already carries
        // this amount.
        kit.h.server.state().earnings.insert("available_minor", available);
        Shown s(kit);
        // Waiting for the label first makes sure the new balance has reached the view before the
        // button is judged.
        QTRY_COMPARE(s.view.amountText()->text(), formatRWF(available));
        QCOMPARE(s.view.withdrawButton()->isEnabled(), enabled);
    }

    void emptyListSaysSo() {
        ScreenTestKit kit{shellStart()};
        kit.h.server.state().withdrawals.clear();
        Shown s(kit);
        // isHidden() reports whether the widget itself was hidden, whatever the state of its
        // parents, so the label and the list can be checked as a pair that swaps.
        QVERIFY(!s.view.emptyLabel()->isHidden());
        QCOMPARE(s.view.emptyLabel()->text(), "No withdrawals yet.");
        QVERIFY(s.view.list()->isHidden());
    }

    void failedListOffersRetry() {
        ScreenTestKit kit{shellStart()};
        // Fails one GET only, so the retry below gets the normal list.
        kit.h.server.failNextWithError("GET", kList, 1, 500, "internal", "Oops.");
        // Built by hand because Shown waits for a loaded list, which can't come before the retry.
        EarningsView view(kit.context);
        view.show();
        QTRY_COMPARE(view.withdrawalsView()->state(), LoadView::State::failed);
        emit view.withdrawalsView()->retryRequested();
        QTRY_COMPARE(view.withdrawalsView()->state(), LoadView::State::loaded);
        QCOMPARE(view.list()->withdrawals()->rowCount(), 6);
    }

    void pendingLineOffersCancelOthersNothing() {
        ScreenTestKit kit{shellStart()};
        Shown s(kit);
        const QModelIndex pending = rowOf(s.view, standin::Fixture::requestedWithdrawal);
        const QModelIndex paid = rowOf(s.view, standin::Fixture::paidWithdrawal);
        QCOMPARE(pending.data(Qt::ToolTipRole).toString(), "Click to cancel this withdrawal");
        QCOMPARE(paid.data(Qt::ToolTipRole).toString(), QString());
        // menuFor() hands over a menu the test has to delete. For a line without actions it is an
        // empty menu rather than null, so it can be read without a check.
        std::unique_ptr<QMenu> menu(s.view.list()->menuFor(pending));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), "Cancel withdrawal…");
        std::unique_ptr<QMenu> none(s.view.list()->menuFor(paid));
        QVERIFY(none->actions().isEmpty());

        // The paid line is clicked first: with no confirmation open yet, one that appeared here
        // could only come from this click.
        clickRow(s.view, paid);
        QVERIFY(!s.view.confirmation());
        clickRow(s.view, pending);
        QVERIFY(s.view.confirmation());
        QCOMPARE(s.view.confirmation()->text(), "Cancel this withdrawal?");
        QCOMPARE(s.view.confirmation()->informativeText(),
                 "The money goes back to your available balance.");
    }

    // The offer depends on the schedule as well as the status. Only the date is moved into the
    // past here, and that alone takes away the tooltip, the click and the menu entry.
    void overduePendingLineOffersNothing() {
        ScreenTestKit kit{shellStart()};
        (*kit.h.server.state().findWithdrawal(standin::Fixture::requestedWithdrawal))
            .insert("scheduled_for", "2020-01-01T00:00:00Z");
        Shown s(kit);
        const QModelIndex pending = rowOf(s.view, standin::Fixture::requestedWithdrawal);
        QCOMPARE(pending.data(Qt::ToolTipRole).toString(), QString());
        clickRow(s.view, pending);
        QVERIFY(!s.view.confirmation());
        std::unique_ptr<QMenu> menu(s.view.list()->menuFor(pending));
        QVERIFY(menu->actions().isEmpty());
    }

    // Return answers "Keep it", even with the focus on "Cancel withdrawal".
    void returnSendsNothing() {
        ScreenTestKit kit{shellStart()};
        Shown s(kit);
        for (const bool focusOnCancel : {false, true}) {
            clickRow(s.view, rowOf(s.view, standin::Fixture::requestedWithdrawal));
            // A QPointer turns null when the box is deleted, so the wait at the end of the loop
            // sees it really gone and the second pass gets a fresh box.
            QPointer<QMessageBox> box = s.view.confirmation();
            QVERIFY(box);
            // The box must be on screen before it is sent keys or given focus.
            QVERIFY(QTest::qWaitForWindowExposed(box));
            QWidget* target = box;
            if (focusOnCancel) {
                target = buttonNamed(box, "Cancel withdrawal");
                target->setFocus();
            }
            QTest::keyClick(target, Qt::Key_Return);
            QTRY_VERIFY(!box);
        }
        // A count of zero means little straight after the key press; the barrier comes first so
        // that a request sent by mistake would be counted.
        QVERIFY(serviceBarrier(kit));
        QCOMPARE(kit.h.requestCount("POST", kCancel), 0);
    }

    void keepItSendsNothing() {
        ScreenTestKit kit{shellStart()};
        Shown s(kit);
        clickRow(s.view, rowOf(s.view, standin::Fixture::requestedWithdrawal));
        QMessageBox* box = s.view.confirmation();
        QVERIFY(box);
        buttonNamed(box, "Keep it")->click();
        QTRY_VERIFY(!s.view.confirmation());
        QCOMPARE(kit.h.requestCount("POST", kCancel), 0);
    }

    void cancelSendsOnceAndReloadsBoth() {
        ScreenTestKit kit{shellStart()};
        Shown s(kit);
        // Drops the requests of the first load, so the GETs counted further down can only be
        // reloads caused by the cancel.
        kit.h.server.clearRequests();
        clickRow(s.view, rowOf(s.view, standin::Fixture::requestedWithdrawal));
        QMessageBox* box = s.view.confirmation();
        QVERIFY(box);
        buttonNamed(box, "Cancel withdrawal")->click();
        // A second ask while the first runs sends nothing (no failure line can follow a success).
        const Withdrawal w = *s.view.list()->withdrawals()->record(0);
        // Goes past the confirmation and asks directly, with the same record, while the first POST
        // is unanswered. The single POST counted below shows that it was ignored.
        s.view.cancelWithdrawal(w);
        // Finds the row afresh on each try, since the change arrives through a reload of the list.
        QTRY_VERIFY(rowOf(s.view, standin::Fixture::requestedWithdrawal)
                        .data(WithdrawalListModel::withdrawalRole)
                        .value<Withdrawal>()
                        .status == WithdrawalStatus::cancelled);
        QCOMPARE(kit.h.requestCount("POST", kCancel), 1);
        QVERIFY(kit.h.requestCount("GET", kList) >= 1);
        // Polled on its own because the balance is a separate request that may go out later than
        // the list.
        QTRY_VERIFY(kit.h.requestCount("GET", "/api/v1/performers/me/earnings") >= 1);
        QVERIFY(!s.view.actionError()->hasError());
        // The cancelled 20000 returns to the balance: 184600 + 20000 = 204600.
        QTRY_COMPARE(s.view.amountText()->text(), formatRWF(184600 + 20000));
    }

    // A refused cancel must leave the line as requested and free it for another attempt. The
    // second call succeeds, which shows that the failure didn't leave the withdrawal blocked.
    void failedCancelShowsTheErrorUntilTheNextOne() {
        ScreenTestKit kit{shellStart()};
        Shown s(kit);
        kit.h.server.failNextWithError("POST", kCancel, 1, 409, "withdrawal_not_cancellable",
                                       "This withdrawal is already on its way.");
        const Withdrawal w = *s.view.list()->withdrawals()->record(0);
        s.view.cancelWithdrawal(w);
        QTRY_VERIFY(s.view.actionError()->hasError());
        QCOMPARE(s.view.list()->withdrawals()->record(0)->status, WithdrawalStatus::requested);
        // Holds back the second answer so that the next check runs while the request is under way:
        // the old error has to go when an attempt starts, not when it succeeds.
        kit.h.server.delayNext("POST", QRegularExpression(kCancel), 1, 200);
        s.view.cancelWithdrawal(w);
        QVERIFY(!s.view.actionError()->hasError());
        QTRY_COMPARE(s.view.list()->withdrawals()->record(0)->status, WithdrawalStatus::cancelled);
    }

    // Covers the whole path from the button to the sheet and back. The sheet closes after the
    // submit, the list grows from 6 to 7 and the balance falls to 184600 - 5250 = 179350, which is
    // 250 more than the 5000 typed.
    void withdrawThroughTheSheet() {
        ScreenTestKit kit{shellStart()};
        Shown s(kit);
        QTest::mouseClick(s.view.withdrawButton(), Qt::LeftButton);
        QTRY_VERIFY(s.view.sheet());
        WithdrawSheet* sheet = s.view.sheet();
        QCOMPARE(sheet->earnings().availableMinor, 184600);
        sheet->setAmount("5000");
        kit.h.server.clearRequests();
        sheet->submit();
        QTRY_VERIFY(!s.view.sheet());
        QTRY_COMPARE(s.view.list()->withdrawals()->rowCount(), 7);
        QTRY_COMPARE(s.view.amountText()->text(), formatRWF(184600 - 5250));
    }

    void everyOpeningStartsAfresh() {
        ScreenTestKit kit{shellStart()};
        Shown s(kit);
        s.view.openWithdrawSheet();
        QVERIFY(s.view.sheet());
        s.view.sheet()->setAmount("4000");
        // Kept as a copy because the sheet it belongs to is gone by the time of the comparison.
        // Each opening has to bring a new key and an empty amount.
        const QString firstKey = s.view.sheet()->key();
        s.view.sheet()->cancelButton()->click();
        QTRY_VERIFY(!s.view.sheet());
        s.view.openWithdrawSheet();
        QVERIFY(s.view.sheet());
        QCOMPARE(s.view.sheet()->amount(), QString());
        QVERIFY(s.view.sheet()->key() != firstKey);
        QCOMPARE(kit.h.requestCount("POST", kList), 0);
    }

    // A failed reload puts the shared balance into its failed state, yet an open sheet must go on
    // showing the last amount it had and keep a visible way out.
    void sheetKeepsTheLastBalanceWhenItStopsLoading() {
        ScreenTestKit kit{shellStart()};
        Shown s(kit);
        s.view.openWithdrawSheet();
        QVERIFY(s.view.sheet());
        kit.h.server.failNextWithError("GET", "/api/v1/performers/me/earnings", 1, 500, "internal",
                                       "Oops.");
        await(kit.live->reloadBalance());
        QVERIFY(kit.live->balance().isFailed());
        QVERIFY(s.view.sheet()->isVisible());
        QCOMPARE(s.view.sheet()->earnings().availableMinor, 184600);
        QVERIFY(s.view.sheet()->cancelButton()->isVisible());
        s.view.sheet()->cancelButton()->click();
        QTRY_VERIFY(!s.view.sheet());
    }

    // The guard against a second cancel has to last until the reloaded list is applied, not just
    // until the POST is answered, because the row looks cancellable during that gap.
    void aSecondCancelDuringTheReloadSendsNothing() {
        ScreenTestKit kit{shellStart()};
        Shown s(kit);
        kit.h.server.clearRequests();
        const Withdrawal w = *s.view.list()->withdrawals()->record(0);
        QCOMPARE(w.id, QString(standin::Fixture::requestedWithdrawal));
        // The list that no longer shows it pending comes late.
        kit.h.server.delayNext("GET", kList, 1, 500);
        s.view.cancelWithdrawal(w);
        QTRY_COMPARE(kit.h.requestCount("GET", kList), 1);
        QCOMPARE(s.view.list()->withdrawals()->record(0)->status, WithdrawalStatus::requested);
        // The row still reads "Pending": a second click.
        s.view.cancelWithdrawal(w);
        QTRY_COMPARE(s.view.list()->withdrawals()->record(0)->status, WithdrawalStatus::cancelled);
        QVERIFY(serviceBarrier(kit));
        QCOMPARE(kit.h.requestCount("POST", kCancel), 1);
        QVERIFY(!s.view.actionError()->hasError());
    }

    // A cancel under way must be known outside the view that began it. Otherwise a rebuilt screen
    // would send a second POST, or never learn that the first one succeeded.
    void aCancelOutlivesItsScreen() {
        ScreenTestKit kit{shellStart()};
        kit.h.server.clearRequests();
        kit.h.server.delayNext("POST", QRegularExpression(kCancel), 1, 800);
        // Declared outside the block so that the record survives the first screen and its model.
        Withdrawal w;
        {
            Shown s(kit);
            w = *s.view.list()->withdrawals()->record(0);
            QCOMPARE(w.id, QString(standin::Fixture::requestedWithdrawal));
            s.view.cancelWithdrawal(w);
            QTRY_COMPARE(kit.h.requestCount("POST", kCancel), 1);
        }
        // The section is left and built again while the answer is on its way.
        Shown again(kit);
        // Declared after the screen, so it is destroyed before the model it watches.
        QAbstractItemModelTester tester(again.view.list()->withdrawals(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(again.view.list()->withdrawals()->record(0)->status, WithdrawalStatus::requested);
        again.view.cancelWithdrawal(w);
        // The first request's reload reaches the list this screen shows.
        QTRY_COMPARE(again.view.list()->withdrawals()->record(0)->status,
                     WithdrawalStatus::cancelled);
        QCOMPARE(kit.h.requestCount("POST", kCancel), 1);
        QVERIFY(!again.view.actionError()->hasError());
        QTRY_COMPARE(again.view.amountText()->text(), formatRWF(184600 + 20000));
    }

    // Answers can arrive out of order. One overtaken by a newer reload must change neither the
    // model nor the cache, or the next start would show the withdrawal as still requested.
    void onlyTheAppliedWithdrawalsAreCached() {
        ScreenTestKit kit{shellStart()};
        Shown s(kit);
        // An older list, answered after a newer one.
        kit.h.server.clearRequests();
        kit.h.server.delayNext("GET", kList, 1, 600);
        auto older = start(s.view.refreshWithdrawals());
        // Makes sure the older request has used up the single delay before a newer one is sent.
        QTRY_COMPARE(kit.h.requestCount("GET", kList), 1);
        // Calls the API directly, so the view starts no reload of its own and the test controls
        // both.
        QVERIFY(await(kit.h.api->cancelWithdrawal(standin::Fixture::requestedWithdrawal)).ok());
        QVERIFY(await(s.view.refreshWithdrawals()).ok());
        QVERIFY(waitFor(older));
        QCOMPARE(s.view.list()->withdrawals()->record(0)->status, WithdrawalStatus::cancelled);
        const auto cached = kit.h.cache.read<QList<Withdrawal>>("withdrawals");
        QVERIFY(cached);
        QCOMPARE(cached->first().status, WithdrawalStatus::cancelled);
    }

    // The same rule for the shared balance: the late answer may overwrite neither the value in
    // memory nor the cached one, and both must end 20000 above the start.
    void onlyTheAppliedBalanceIsCached() {
        ScreenTestKit kit{shellStart()};
        Shown s(kit);
        const qint64 before = kit.live->balance().value()->availableMinor;
        kit.h.server.clearRequests();
        kit.h.server.delayNext("GET", "/api/v1/performers/me/earnings", 1, 600);
        auto older = start(kit.live->reloadBalance());
        QTRY_COMPARE(kit.h.requestCount("GET", "/api/v1/performers/me/earnings"), 1);
        // The money of a cancelled withdrawal comes back; a newer reload sees it first.
        QVERIFY(await(kit.h.api->cancelWithdrawal(standin::Fixture::requestedWithdrawal)).ok());
        QVERIFY(await(kit.live->reloadBalance()).ok());
        QVERIFY(waitFor(older));
        QCOMPARE(kit.live->balance().value()->availableMinor, before + 20000);
        QCOMPARE(kit.h.cache.read<Earnings>("earnings")->availableMinor, before + 20000);
    }
};

// Supplies a main() that creates the QApplication these widgets need. The include below it brings
// in the moc output, needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestEarnings)
#include "tst_earnings.moc"
