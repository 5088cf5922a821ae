#pragma once

#include "model/MoneyRecords.h"
#include "ui/FullHeightListView.h"

class QMenu;

namespace vundel {

class WithdrawalListModel;

/// The withdrawals as painted lines; a click or the context menu asks to cancel one
/// that may still be cancelled.
class WithdrawalList : public FullHeightListView {
    Q_OBJECT
public:
    explicit WithdrawalList(WithdrawalListModel* model, QWidget* parent = nullptr);
    WithdrawalListModel* withdrawals() const { return m_model; }
    /// The context menu of a line, as it would show (empty for one that cannot be cancelled).
    QMenu* menuFor(const QModelIndex& index);
    /// Adds the actions of the line at `index` to `menu`.
    void fillMenu(QMenu* menu, const QModelIndex& index);

signals:
    void cancelRequested(const vundel::Withdrawal& withdrawal);

private:
    void clickedRow(const QModelIndex& index);
    WithdrawalListModel* m_model;
};

} // namespace vundel
