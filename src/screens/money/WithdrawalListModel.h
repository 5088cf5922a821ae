#pragma once

#include "model/MoneyRecords.h"
#include "screens/money/IdRowsModel.h"

#include <QDateTime>
#include <functional>

namespace vundel {

/// The withdrawals in the order the service gave them.
class WithdrawalListModel : public IdRowsModel<Withdrawal> {
    Q_OBJECT
public:
    enum Role { withdrawalRole = Qt::UserRole + 1, cancellableRole, dividerRole };

    explicit WithdrawalListModel(QObject* parent = nullptr);

    void setWithdrawals(QList<Withdrawal> withdrawals);
    /// The clock the cancel rule reads (tests set one).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }

    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::function<QDateTime()> m_clock;
};

} // namespace vundel
