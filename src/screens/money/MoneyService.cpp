/*
 * Cancels withdrawals and refreshes the shared list of them. cancelWithdrawal() takes the id in
 * the guard, announces the start and leaves the rest to runCancel(), which reports a failure or
 * reloads, then releases the id.
 */
#include "screens/money/MoneyService.h"

#include "live/LiveStore.h"
#include "screens/money/MoneyLog.h"

namespace vundel {

namespace {
const QString kWithdrawalsKey = QStringLiteral("withdrawals");
} // namespace

MoneyService::MoneyService(APIClient* api)
    : AreaService(api), m_withdrawals(new SharedLoadable<QList<Withdrawal>>(this, kWithdrawalsKey)),
      m_cancelling(new ItemGuard(this)) {}

QCoro::Task<void> MoneyService::refreshWithdrawals(CancelToken cancel) {
    if (QPointer<APIClient> client = api())
        co_await m_withdrawals->refresh(client->fetchWithdrawals(std::move(cancel)));
}

void MoneyService::cancelWithdrawal(LiveStore* live, const QString& withdrawalId) {
    if (!api() || !m_cancelling->take(withdrawalId))
        return;
    emit cancelStarted();
    runCancel(live, withdrawalId);
}

// The parameters are values because the coroutine resumes after its caller's references may have
// ended.
QCoro::Task<void> MoneyService::runCancel(QPointer<LiveStore> live, QString withdrawalId) {
    const Run run = begin();
    QPointer<MoneyService> self(this);
    QPointer<APIClient> client = api();
    std::exception_ptr error;
    try {
        co_await client->cancelWithdrawal(withdrawalId);
    } catch (...) {
        error = std::current_exception();
    }
    // The service can be destroyed during the request, so no member is touched before this check.
    if (!self)
        co_return;
    if (run) {
        if (error) {
            qCWarning(lcMoney) << "cancelling a withdrawal failed";
            emit self->cancelFailed(error);
        } else {
            // The money came back: the balance and the list reload side by side, and the
            // withdrawal stays held until the list no longer shows it pending.
            const bool hasLive = live;
            // A QCoro task starts when it is called, so both reloads run before the first await.
            // Without a live store the empty task is not awaited.
            QCoro::Task<void> balance = hasLive ? live->reloadBalance() : QCoro::Task<void>();
            QCoro::Task<void> list = self->refreshWithdrawals();
            if (hasLive)
                co_await balance;
            co_await list;
            if (!self)
                co_return;
        }
    }
    // Reached after a failure too, so the same withdrawal can be tried again.
    self->m_cancelling->release(withdrawalId);
}

} // namespace vundel
