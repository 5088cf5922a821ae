/*
 * Draws the withdrawals as fixed-height lines and turns a click or a menu choice into
 * cancelRequested(); the cancelling itself is left to whoever listens. The delegate reads the
 * record and the divider flag from the model's roles and hands its menu request back to the list,
 * so it and menuFor() offer the same actions. Whether a line may be cancelled is asked of the
 * model each time.
 */
#include "screens/money/WithdrawalList.h"

#include "screens/money/WithdrawalListModel.h"
#include "screens/money/WithdrawalRow.h"
#include "ui/RowDelegate.h"

#include <QMenu>
#include <QPainter>

namespace vundel {

namespace {

class WithdrawalDelegate : public RowDelegate {
public:
    explicit WithdrawalDelegate(WithdrawalList* list)
        : RowDelegate({.wash = Wash::none, .hovered = 0, .selected = 0, .followsWidth = false},
                      list),
          m_list(list) {}

protected:
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const override {
        const auto w = index.data(WithdrawalListModel::withdrawalRole).value<Withdrawal>();
        WithdrawalRow::paint(*painter, option.rect, option.palette, w,
                             index.data(WithdrawalListModel::dividerRole).toBool());
    }
    int rowHeight(const QModelIndex&) const override { return WithdrawalRow::kHeight; }
    void fillMenu(QMenu* menu, const QModelIndex& index) const override {
        m_list->fillMenu(menu, index);
    }

private:
    WithdrawalList* m_list;
};

} // namespace

WithdrawalList::WithdrawalList(WithdrawalListModel* model, QWidget* parent)
    : FullHeightListView(parent), m_model(model) {
    setAccessibleName(QStringLiteral("Withdrawals"));
    // Holds because rowHeight() gives the same constant for each line; with differing heights the
    // view would lay lines out wrongly.
    setUniformItemSizes(true);
    (new WithdrawalDelegate(this))->attach(this);
    setModel(model);
    connect(this, &QListView::clicked, this, &WithdrawalList::clickedRow);
}

QMenu* WithdrawalList::menuFor(const QModelIndex& index) {
    auto* menu = new QMenu(this);
    // The menu frees itself once closed; one that is not shown lives until the list goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(menu, index);
    return menu;
}

void WithdrawalList::fillMenu(QMenu* menu, const QModelIndex& index) {
    if (index.isValid() && index.data(WithdrawalListModel::cancellableRole).toBool()) {
        // The record is copied into the action, since the index may no longer point at it when the
        // item is chosen.
        const auto w = index.data(WithdrawalListModel::withdrawalRole).value<Withdrawal>();
        menu->addAction(QStringLiteral("Cancel withdrawal…"), this,
                        [this, w] { emit cancelRequested(w); });
    }
}

void WithdrawalList::clickedRow(const QModelIndex& index) {
    // The rule is read again at the click: a line that fell due meanwhile offers nothing.
    if (index.isValid() && index.data(WithdrawalListModel::cancellableRole).toBool())
        emit cancelRequested(index.data(WithdrawalListModel::withdrawalRole).value<Withdrawal>());
}

} // namespace vundel
