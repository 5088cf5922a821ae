// The withdraw sheet's limits, texts and idempotency key, and the withdrawal line's table,
// against the stand-in's recording.

#include "ScreenTestKit.h"
#include "model/TextFormatting.h"
#include "screens/money/WithdrawSheet.h"
#include "screens/money/WithdrawalListModel.h"
#include "screens/money/WithdrawalRow.h"
#include "ui/ErrorText.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

namespace {

// Used to count requests and to make them fail or wait. The delays turn it into a regular
// expression, which works unescaped because it holds no special characters.
const QString kPath = QStringLiteral("/api/v1/performers/me/withdrawals");

// Builds just the fields the sheet's limits and note depend on. An absent fee is kept apart from a
// fee of 0 so that tests can show both are treated alike.
Earnings earnings(qint64 available, std::optional<qint64> fee, qint64 minimum, qint64 days = 3,
                  std::optional<QString> phone = std::nullopt) {
    Earnings e;
    e.currency = "RWF";
    e.availableMinor = available;
    e.withdrawalFeeMinor = fee;
    e.withdrawalMinimumMinor = minimum;
    e.withdrawalDelayDays = days;
    e.payoutPhoneMasked = phone;
    return e;
}

Withdrawal withdrawal(const QString& id, WithdrawalStatus status, qint64 amount = 20000) {
    Withdrawal w;
    w.id = id;
    w.amountMinor = amount;
    w.currency = "RWF";
    w.status = status;
    w.requestedAt = QDateTime(QDate(2025, 3, 4), QTime(10, 0), Qt::UTC);
    // Two days from now keeps a requested withdrawal cancellable whenever the test runs, which the
    // tooltip check in modelDiffsById relies on. A fixed date would pass one day and then stop.
    w.scheduledFor = QDateTime::currentDateTimeUtc().addDays(2);
    return w;
}

} // namespace

// Tests of limits, texts and keys give the sheet a null API, since they never submit. Tests that
// send build a kit with its own server, declared before the sheet so that the API outlives it.
class TestWithdraw : public QObject {
    Q_OBJECT

private slots:
    // The fee is taken on top of the typed amount, so both limits are net of it: the lowest is the
    // minimum less the fee, but at least 1, and the highest is the balance less the fee, but at
    // least 0. With 10000 available, a fee of 500 and a minimum of 1000, that gives 500 to 9500.
    void limits_data() {
        QTest::addColumn<qint64>("available");
        QTest::addColumn<std::optional<qint64>>("fee");
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("lowest");
        QTest::addColumn<qint64>("highest");
        QTest::newRow("fee 500") << qint64(10000) << std::optional<qint64>(500) << qint64(1000)
                                 << qint64(500) << qint64(9500);
        QTest::newRow("no fee") << qint64(10000) << std::optional<qint64>() << qint64(1000)
                                << qint64(1000) << qint64(10000);
        QTest::newRow("fee 0") << qint64(10000) << std::optional<qint64>(0) << qint64(1000)
                               << qint64(1000) << qint64(10000);
        QTest::newRow("minimum at the fee") << qint64(10000) << std::optional<qint64>(500)
                                            << qint64(500) << qint64(1) << qint64(9500);
        QTest::newRow("minimum under the fee") << qint64(10000) << std::optional<qint64>(500)
                                               << qint64(0) << qint64(1) << qint64(9500);
        // Here the lowest amount, 500, lies above the highest, 0, so no amount is valid and the
        // button stays disabled throughout.
        QTest::newRow("balance at the fee") << qint64(500) << std::optional<qint64>(500)
                                            << qint64(1000) << qint64(500) << qint64(0);
        QTest::newRow("balance under the fee") << qint64(100) << std::optional<qint64>(500)
                                               << qint64(1000) << qint64(500) << qint64(0);
    }
    void limits() {
        QFETCH(qint64, available);
        QFETCH(std::optional<qint64>, fee);
        QFETCH(qint64, minimum);
        QFETCH(qint64, lowest);
        QFETCH(qint64, highest);
        WithdrawSheet sheet(nullptr, earnings(available, fee, minimum), {});
        QCOMPARE(sheet.lowestAmount(), lowest);
        QCOMPARE(sheet.highestAmount(), highest);
        QCOMPARE(sheet.footerText(),
                 "Up to " + formatRWF(highest) + " · minimum " + formatRWF(lowest));
        // Tries zero, both limits and the values just outside them, so a comparison that is off by
        // one shows up. Some rows repeat a value, for example 0 when the lowest is 1, which does
        // no harm.
        for (qint64 amount : {qint64(0), lowest - 1, lowest, highest, highest + 1}) {
            sheet.setAmount(QString::number(amount));
            const bool valid = amount >= 1 && amount >= lowest && amount <= highest;
            QCOMPARE(sheet.isValid(), valid);
            QCOMPARE(sheet.confirmButton()->isEnabled(), valid);
            // The button names the amount only while that amount can be sent.
            QCOMPARE(sheet.confirmButton()->text(),
                     valid ? "Withdraw " + formatRWF(amount) : QStringLiteral("Withdraw"));
        }
        // Filling writes the highest amount even when it can't be sent: with the balance at the
        // fee the field reads 0.
        sheet.fillAll();
        QCOMPARE(sheet.amount(), QString::number(highest));
    }

    void parsedAmount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("empty") << "" << std::optional<qint64>();
        QTest::newRow("digits") << "9500" << std::optional<qint64>(9500);
        // Zero parses as a number. Refusing it is left to the limits, whose lowest amount is never
        // under 1.
        QTest::newRow("zero") << "0" << std::optional<qint64>(0);
        // This is the largest qint64. One more, in the next row, must give no value instead of
        // wrapping round to a negative amount.
        QTest::newRow("largest") << "9223372036854775807"
                                 << std::optional<qint64>(9223372036854775807LL);
        QTest::newRow("too large") << "9223372036854775808" << std::optional<qint64>();
        QTest::newRow("sign") << "-5" << std::optional<qint64>();
        // The parser refuses these digits, although the field accepts them: cleaning turns them
        // into 12 before the amount is read.
        QTest::newRow("arabic-indic")
            << QString::fromUtf8("\u0661\u0662") << std::optional<qint64>();
    }
    void parsedAmount() {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(WithdrawSheet::parseAmount(text), expected);
    }

    void typedTextIsCleanedAndEveryEditRenewsTheKey_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter between digits") << "12a3"
                                               << "123";
        QTest::newRow("letter alone") << "a"
                                      << "";
        // Decimal digits of other scripts are converted, not dropped, so the amount holds plain 0
        // to 9.
        QTest::newRow("other decimal digits") << QString::fromUtf8("\u0661\u0662") << "12";
        // The half sign has a numeric value but isn't a decimal digit, so it is dropped.
        QTest::newRow("a half is no digit") << QString::fromUtf8("1\u00bd") << "1";
        // Mathematical bold digits two and three: outside the Basic Multilingual Plane.
        QTest::newRow("digits outside the BMP")
            << QString::fromUcs4(U"1\U0001D7D0\U0001D7D1") << "123";
        // Separators are removed without being interpreted, so a comma never works as a decimal
        // point.
        QTest::newRow("grouping") << "1,500"
                                  << "1500";
    }
    void typedTextIsCleanedAndEveryEditRenewsTheKey() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        WithdrawSheet sheet(nullptr, earnings(10000, 500, 1000), {});
        const QString first = sheet.key();
        // 36 characters is a UUID with its four hyphens and no braces. The key must also be upper
        // case, and it must parse, as QUuid gives a null value for malformed text.
        QCOMPARE(first.size(), 36);
        QCOMPARE(first, first.toUpper());
        QVERIFY(QUuid::fromString(first).isNull() == false);
        sheet.amountField()->setText(typed);
        QCOMPARE(sheet.amount(), shown);
        // A lone letter leaves the field as empty as it was, so that row is passed over here. The
        // next test covers it with a real key press.
        if (typed != QStringLiteral("a"))
            QVERIFY(sheet.key() != first);
        const QString second = sheet.key();
        // Filling in the whole balance counts as an edit too and must not keep the earlier key.
        sheet.fillAll();
        QVERIFY(sheet.key() != second);
    }

    // The text is empty before and after the key press, so renewing the key only when the cleaned
    // text differs would fail here. The renewal has to follow the edit itself.
    void typingALetterIntoAnEmptyFieldStillMakesANewKey() {
        WithdrawSheet sheet(nullptr, earnings(10000, 500, 1000), {});
        const QString first = sheet.key();
        QTest::keyClick(sheet.amountField(), Qt::Key_A);
        QCOMPARE(sheet.amount(), QString());
        QVERIFY(sheet.key() != first);
    }

    // The note changes in three places: the phone number, or a general phrase when there is none;
    // the day count; and a closing sentence about the fee.
    void note_data() {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<std::optional<qint64>>("fee");
        QTest::addColumn<std::optional<QString>>("phone");
        QTest::addColumn<QString>("expected");
        const QString start = "Sent to ";
        const QString mid = " as soon as possible, usually within minutes (";
        QTest::newRow("1 day, no phone, no fee")
            << qint64(1) << std::optional<qint64>() << std::optional<QString>()
            << start + "your mobile money number" + mid + "1 day at most).";
        // Zero takes the plural, and a fee of 0 adds no sentence, just like no fee. The masked
        // number appears exactly as given.
        QTest::newRow("0 days") << qint64(0) << std::optional<qint64>(0)
                                << std::optional<QString>("+250 78• ••• 456")
                                << start + "+250 78• ••• 456" + mid + "0 days at most).";
        QTest::newRow("3 days with fee")
            << qint64(3) << std::optional<qint64>(500) << std::optional<QString>()
            << start + "your mobile money number" + mid + "3 days at most). The " + formatRWF(500) +
                   " transfer fee comes off your balance, not off this amount.";
    }
    void note() {
        QFETCH(qint64, days);
        QFETCH(std::optional<qint64>, fee);
        QFETCH(std::optional<QString>, phone);
        QFETCH(QString, expected);
        WithdrawSheet sheet(nullptr, earnings(10000, fee, 1000, days, phone), {});
        QCOMPARE(sheet.noteText(), expected);
    }

    // The button shows what arrives, 9500, while the request carries what leaves the balance: 9500
    // plus the fee of 500 makes 10000.
    void requestSendsAmountPlusFeeWithTheKey() {
        ScreenTestKit kit{shellStart()};
        int done = 0;
        WithdrawSheet sheet(kit.h.api.get(), earnings(10000, 500, 1000), [&done] { ++done; });
        sheet.show();
        sheet.fillAll();
        QCOMPARE(sheet.confirmButton()->text(), "Withdraw " + formatRWF(9500));
        // Read before the click, so the header is compared with the key the sheet held when it was
        // submitted.
        const QString key = sheet.key();
        QSignalSpy finished(&sheet, &QDialog::finished);
        QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
        // Checked before the event loop runs again: the sheet must be busy as soon as the click
        // returns, or a quick second click could send another request.
        QVERIFY(sheet.isBusy());
        QVERIFY(!sheet.confirmButton()->isEnabled());
        // A second submit while the first runs sends nothing.
        sheet.submit();
        QTest::keyClick(sheet.amountField(), Qt::Key_Return);
        QTRY_COMPARE(done, 1);
        // One finished signal with Accepted shows that the sheet closed itself, once, after the
        // success callback had been counted.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QVERIFY(!sheet.isBusy());
        const auto sent = kit.h.server.requestsTo("POST", kPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].jsonBody().value("amount_minor").toInteger(), 10000);
        QCOMPARE(sent[0].jsonBody().value("currency").toString(), "RWF");
        QCOMPARE(QString::fromLatin1(sent[0].header("Idempotency-Key")), key);
    }

    // A resend under the same key lets the server recognise the same withdrawal, so a failure must
    // not change the key. An edit makes it a different request and needs a new one.
    void aFailedSendKeepsTheKeyAndAnEditMakesANewOne() {
        ScreenTestKit kit{shellStart()};
        int done = 0;
        WithdrawSheet sheet(kit.h.api.get(), earnings(10000, 500, 1000), [&done] { ++done; });
        sheet.show();
        sheet.setAmount("2000");
        const QString key = sheet.key();
        // Two answers are set to fail, one for each of the first two submits. The third reaches
        // the normal answer.
        kit.h.server.failNextWithError("POST", kPath, 2, 503, "maintenance", "Back soon.");
        sheet.submit();
        QTRY_VERIFY(!sheet.isBusy());
        QVERIFY(!sheet.errorText()->message().isEmpty());
        QVERIFY(sheet.isVisible());
        QCOMPARE(sheet.amount(), "2000");
        QCOMPARE(sheet.key(), key);
        QVERIFY(sheet.confirmButton()->isEnabled());
        sheet.submit();
        // The old error goes as soon as the sheet is resubmitted, before any answer arrives.
        QVERIFY(sheet.errorText()->message().isEmpty());
        QTRY_VERIFY(!sheet.isBusy());
        // The amount ends up as it was, yet the key must differ: it follows the edits, not the
        // final text.
        sheet.setAmount("20001");
        sheet.setAmount("2000");
        const QString edited = sheet.key();
        QVERIFY(edited != key);
        sheet.submit();
        QTRY_COMPARE(done, 1);
        const auto sent = kit.h.server.requestsTo("POST", kPath);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(QString::fromLatin1(sent[0].header("Idempotency-Key")), key);
        QCOMPARE(QString::fromLatin1(sent[1].header("Idempotency-Key")), key);
        QCOMPARE(QString::fromLatin1(sent[2].header("Idempotency-Key")), edited);
        // The typed 2000 plus the fee of 500.
        QCOMPARE(sent[2].jsonBody().value("amount_minor").toInteger(), 2500);
    }

    void invalidAmountSendsNothingOnReturn() {
        ScreenTestKit kit{shellStart()};
        WithdrawSheet sheet(kit.h.api.get(), earnings(10000, 500, 1000), {});
        sheet.show();
        // 100 is under the lowest amount, 1000 less 500. Return bypasses the disabled button, so
        // submitting has to check the amount itself, and it does so without showing an error.
        sheet.setAmount("100");
        QTest::keyClick(sheet.amountField(), Qt::Key_Return);
        QVERIFY(!sheet.isBusy());
        QVERIFY(sheet.errorText()->message().isEmpty());
        QCOMPARE(kit.h.server.requestsTo("POST", kPath).size(), 0);
    }

    void whileBusyOnlyCancelCloses() {
        ScreenTestKit kit{shellStart()};
        int done = 0;
        auto* sheet =
            new WithdrawSheet(kit.h.api.get(), earnings(10000, 500, 1000), [&done] { ++done; });
        // The sheet deletes itself on closing, so it lives on the heap and the QPointer, which
        // turns null on deletion, tells when it is gone.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<WithdrawSheet> guard(sheet);
        sheet->open();
        sheet->setAmount("3000");
        // Holds the answer back so that the sheet can be tried and closed while the request is
        // still under way.
        kit.h.server.delayNext("POST", QRegularExpression(kPath), 1, 300);
        sheet->submit();
        QVERIFY(sheet->isBusy());
        // Escape and close() would normally dismiss a dialog. Both are refused while busy.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(sheet->isVisible());
        sheet->close();
        QVERIFY(sheet->isVisible());
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!guard);
        // The request goes on and the screen still hears of it.
        QTRY_COMPARE(done, 1);
    }

    void anAnswerAfterSignOutRunsNothing() {
        ScreenTestKit kit{shellStart()};
        int done = 0;
        WithdrawSheet sheet(kit.h.api.get(), earnings(10000, 500, 1000), [&done] { ++done; });
        sheet.show();
        sheet.setAmount("3000");
        kit.h.server.delayNext("POST", QRegularExpression(kPath), 1, 300);
        sheet.submit();
        QVERIFY(sheet.isBusy());
        // Signing out while the answer is held back must end the busy state without running the
        // callback or showing an error.
        kit.h.api->clearSession();
        QTRY_VERIFY(!sheet.isBusy());
        QCOMPARE(done, 0);
        QVERIFY(sheet.errorText()->message().isEmpty());
    }

    // Colour alone doesn't tell the states apart: requested and rejected share the accent ink,
    // cancelled and unknown the secondary one. The symbol and the word differ in every row.
    void rowTable_data() {
        QTest::addColumn<WithdrawalStatus>("status");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("word");
        QTest::addColumn<Theme::Ink>("ink");
        QTest::newRow("requested") << WithdrawalStatus::requested << "clock"
                                   << "Pending" << Theme::Ink::accent;
        QTest::newRow("paid") << WithdrawalStatus::paid << "checkmark"
                              << "Completed" << Theme::Ink::green;
        QTest::newRow("rejected") << WithdrawalStatus::rejected << "exclamationmark"
                                  << "Not sent" << Theme::Ink::accent;
        QTest::newRow("cancelled") << WithdrawalStatus::cancelled << "xmark"
                                   << "Cancelled" << Theme::Ink::secondary;
        QTest::newRow("unknown") << WithdrawalStatus::unknown << "questionmark"
                                 << "—" << Theme::Ink::secondary;
    }
    void rowTable() {
        QFETCH(WithdrawalStatus, status);
        QFETCH(QString, symbol);
        QFETCH(QString, word);
        QFETCH(Theme::Ink, ink);
        QCOMPARE(WithdrawalRow::symbol(status), symbol);
        QCOMPARE(WithdrawalRow::word(status), word);
        QCOMPARE(WithdrawalRow::ink(status), ink);
    }

    void rowAmountAndDate() {
        Withdrawal w = withdrawal("a", WithdrawalStatus::paid, 20000);
        QCOMPARE(WithdrawalRow::amountText(w), formatRWF(20000));
        // A payout amount, once present, replaces the requested amount: 19750 is shown instead of
        // 20000.
        w.payoutAmountMinor = 19750;
        QCOMPARE(WithdrawalRow::amountText(w), formatRWF(19750));
        const QDateTime completed(QDate(2025, 3, 6), QTime(12, 0), Qt::UTC);
        QCOMPARE(WithdrawalRow::dateText(w), dayText(w.requestedAt));
        w.completedAt = completed;
        QCOMPARE(WithdrawalRow::dateText(w), dayText(completed));
        // A pending withdrawal shows its request date even if a completion date is set.
        w.status = WithdrawalStatus::requested;
        QCOMPARE(WithdrawalRow::dateText(w), dayText(w.requestedAt));
        w.status = WithdrawalStatus::cancelled;
        // With no completion date, a withdrawal that is no longer pending falls back to the
        // request date.
        w.completedAt.reset();
        QCOMPARE(WithdrawalRow::dateText(w), dayText(w.requestedAt));
    }

    // Cancelling needs both the requested status and a due time strictly in the future. At the due
    // moment itself it is already too late.
    void cancellable_data() {
        QTest::addColumn<WithdrawalStatus>("status");
        QTest::addColumn<int>("dueInSeconds");
        QTest::addColumn<bool>("expected");
        QTest::newRow("requested, due later") << WithdrawalStatus::requested << 60 << true;
        QTest::newRow("requested, due now") << WithdrawalStatus::requested << 0 << false;
        QTest::newRow("requested, overdue") << WithdrawalStatus::requested << -60 << false;
        QTest::newRow("paid, due later") << WithdrawalStatus::paid << 60 << false;
        QTest::newRow("rejected") << WithdrawalStatus::rejected << 60 << false;
        QTest::newRow("cancelled") << WithdrawalStatus::cancelled << 60 << false;
        QTest::newRow("unknown") << WithdrawalStatus::unknown << 60 << false;
    }
    void cancellable() {
        QFETCH(WithdrawalStatus, status);
        QFETCH(int, dueInSeconds);
        QFETCH(bool, expected);
        // The time is read once and used both for the due date and for the call. With two readings
        // the row due now wouldn't test exact equality.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Withdrawal w = withdrawal("a", status);
        w.scheduledFor = now.addSecs(dueInSeconds);
        QCOMPARE(WithdrawalRow::isCancellable(w, now), expected);
    }

    void modelDiffsById() {
        WithdrawalListModel model;
        // Watches the model through every change below and fails the test if its signals and its
        // rows disagree.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setWithdrawals({withdrawal("a", WithdrawalStatus::requested),
                              withdrawal("b", WithdrawalStatus::paid)});
        QCOMPARE(model.rowCount(), 2);
        // The divider separates rows, so the last row has none.
        QVERIFY(model.index(0).data(WithdrawalListModel::dividerRole).toBool());
        QVERIFY(!model.index(1).data(WithdrawalListModel::dividerRole).toBool());
        QCOMPARE(model.index(0).data(Qt::ToolTipRole).toString(),
                 "Click to cancel this withdrawal");
        QCOMPARE(model.index(1).data(Qt::ToolTipRole).toString(), QString());

        // The spies start after the first fill, so they count only what the later updates do.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Keeps the id "a" but changes the status, so the model must update that row in place
        // instead of removing and inserting it.
        Withdrawal cancelled = withdrawal("a", WithdrawalStatus::cancelled);
        model.setWithdrawals({withdrawal("n", WithdrawalStatus::requested), cancelled,
                              withdrawal("b", WithdrawalStatus::paid)});
        // Only "n" is new. Matching by id leaves "a" and "b" as they are, with no removal and no
        // reset, which would cost a view its selection.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(reset.size(), 0);
        QVERIFY(changed.size() >= 1);
        // "a" is looked up at row 1 because "n" now stands above it.
        QCOMPARE(
            model.index(1).data(WithdrawalListModel::withdrawalRole).value<Withdrawal>().status,
            WithdrawalStatus::cancelled);
        model.setWithdrawals({withdrawal("b", WithdrawalStatus::paid)});
        // "n" and "a" both go. They are neighbours, so one signal for the range is as good as two.
        QVERIFY(removed.size() >= 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(!model.index(0).data(WithdrawalListModel::dividerRole).toBool());
        // An empty list must clear the model, and the tester follows this step as well.
        model.setWithdrawals({});
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(TestWithdraw)
#include "tst_withdraw.moc"
