/*
 * Serves the withdrawals to the list through roles, working out the text, tooltip and cancel flag
 * from the record at each read. The cancel rule uses the replaceable clock, so its answer can
 * change while the record stays the same.
 */
#include "screens/money/WithdrawalListModel.h"

#include "screens/money/WithdrawalRow.h"

namespace vundel {

WithdrawalListModel::WithdrawalListModel(QObject* parent)
    : IdRowsModel<Withdrawal>(parent), m_clock([] { return QDateTime::currentDateTimeUtc(); }) {}

void WithdrawalListModel::setWithdrawals(QList<Withdrawal> withdrawals) {
    setItems(std::move(withdrawals), dividerRole);
}

QVariant WithdrawalListModel::data(const QModelIndex& index, int role) const {
    const Withdrawal* w = record(index.row());
    if (!w || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return WithdrawalRow::accessibleText(*w);
    case Qt::ToolTipRole:
        return WithdrawalRow::isCancellable(*w, now())
                   ? QStringLiteral("Click to cancel this withdrawal")
                   : QString();
    case withdrawalRole:
        return QVariant::fromValue(*w);
    case cancellableRole:
        return WithdrawalRow::isCancellable(*w, now());
    case dividerRole:
        // The last line has no divider; a record was found, so the list is not empty here.
        return w->id != items().last().id;
    default:
        return {};
    }
}

} // namespace vundel
