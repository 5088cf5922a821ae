#pragma once

#include "api/Loadable.h"
#include "model/MoneyRecords.h"
#include "screens/common/AppContext.h"
#include "screens/money/WithdrawSheet.h"
#include "ui/ScreenLife.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

#include <QMessageBox>

namespace vundel {

class ErrorText;
class FittedText;
class HeroButtonLabel;
class LoadView;
class MoneyService;
class NumberRoll;
class ReloadingTask;
class StyledLabel;

class WithdrawalList;
class WithdrawalListModel;

/// The Earnings section: the balance with what is still on hold, the Withdraw button, and
/// the withdrawals to mobile money, of which a pending one not yet due can be cancelled.
class EarningsView : public QWidget {
    Q_OBJECT
public:
    explicit EarningsView(const AppContext& context, QWidget* parent = nullptr);
    ~EarningsView() override;

    QString title() const { return QStringLiteral("Earnings"); }

    /// The balance and the withdrawals side by side; never fails.
    QCoro::Task<void> reload(CancelToken cancel = {});
    QCoro::Task<void> refreshWithdrawals(CancelToken cancel = {});
    /// Asks to confirm the cancellation of a withdrawal.
    void askToCancel(const Withdrawal& withdrawal);
    /// Sends the cancellation; a second one for the same withdrawal while it runs sends nothing.
    void cancelWithdrawal(const Withdrawal& withdrawal);
    void openWithdrawSheet();

    const Loadable<QList<Withdrawal>>& withdrawals() const;
    LoadView* balanceView() const { return m_balanceView; }
    LoadView* withdrawalsView() const { return m_withdrawalsView; }
    WithdrawalList* list() const { return m_list; }
    StyledLabel* emptyLabel() const { return m_empty; }
    ErrorText* actionError() const { return m_actionError; }
    HeroButtonLabel* withdrawButton() const { return m_withdraw; }
    FittedText* amountText() const { return m_amount; }
    StyledLabel* onHoldLabel() const { return m_onHold; }
    WithdrawSheet* sheet() const { return m_sheet; }
    QMessageBox* confirmation() const { return m_confirm; }

    /// "+ 1 RWF from recent gifts, …", or nothing when nothing is on hold.
    static std::optional<QString> onHoldText(const Earnings& earnings);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showBalance();
    void showWithdrawals();
    void showAmount(qint64 amount);
    static QCoro::Task<void> reloadAfterWithdrawal(QPointer<EarningsView> self,
                                                   QPointer<LiveStore> live);

    AppContext m_context;
    ScreenLife m_life{this};
    QPointer<MoneyService> m_service;
    std::optional<Earnings> m_lastEarnings;
    std::optional<qint64> m_shownAmount;
    NumberRoll* m_count = nullptr;

    LoadView* m_balanceView;
    FittedText* m_amount;
    StyledLabel* m_onHold;
    HeroButtonLabel* m_withdraw;
    ErrorText* m_actionError;
    LoadView* m_withdrawalsView;
    WithdrawalListModel* m_model;
    WithdrawalList* m_list;
    StyledLabel* m_empty;
    ReloadingTask* m_reload;
    QPointer<WithdrawSheet> m_sheet;
    QPointer<QMessageBox> m_confirm;
};

} // namespace vundel
