#include "screens/money/WithdrawalListModel.h"

#include "screens/money/WithdrawalRow.h"

namespace vundel {

WithdrawalListModel::WithdrawalListModel(QObject* parent)
    : IdRowsModel<Withdrawal>(parent), m_clock([] { return QDateTime::currentDateTimeUtc(); }) {
    // The divider under the old last line appears when a line is added below it.
    connect(this, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int) {
                if (first > 0)
                    emit dataChanged(index(first - 1), index(first - 1), {dividerRole});
            });
    connect(this, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int) {
                if (first > 0 && first == rowCount())
                    emit dataChanged(index(first - 1), index(first - 1), {dividerRole});
            });
}

void WithdrawalListModel::setWithdrawals(QList<Withdrawal> withdrawals) {
    replaceRows(std::move(withdrawals));
}

QVariant WithdrawalListModel::data(const QModelIndex& index, int role) const {
    const Withdrawal* w = rowAt(index.row());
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
        return w->id != rows().last().id;
    default:
        return {};
    }
}

} // namespace vundel
