#pragma once

// The money requests that run on after their screen is gone: cancelling a
// withdrawal, and the withdrawals list that every earnings screen shares.

#include "model/MoneyRecords.h"
#include "screens/common/AreaService.h"

#include <QCoroTask>

#include <exception>

namespace vundel {

class LiveStore;

class MoneyService : public AreaService {
    Q_OBJECT

public:
    explicit MoneyService(APIClient* api);

    const Loadable<QList<Withdrawal>>& withdrawals() const { return m_withdrawals->value(); }
    SharedValue* withdrawalsValue() const { return m_withdrawals; }
    QCoro::Task<void> refreshWithdrawals(CancelToken cancel = {});

    /// Sends the cancellation, then reloads the balance and the list; a second
    /// one for the same withdrawal while that runs sends nothing.
    void cancelWithdrawal(LiveStore* live, const QString& withdrawalId);
    ItemGuard* cancelling() const { return m_cancelling; }

signals:
    /// A cancellation started: the screen that shows it clears its error line.
    void cancelStarted();
    void cancelFailed(std::exception_ptr error);

private:
    QCoro::Task<void> runCancel(QPointer<LiveStore> live, QString withdrawalId);

    SharedLoadable<QList<Withdrawal>>* m_withdrawals;
    ItemGuard* m_cancelling;
};

} // namespace vundel
