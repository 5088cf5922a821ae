#include "screens/money/WithdrawalList.h"

#include "screens/money/WithdrawalListModel.h"
#include "screens/money/WithdrawalRow.h"

#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace vundel {

namespace {

class WithdrawalDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto w = index.data(WithdrawalListModel::withdrawalRole).value<Withdrawal>();
        WithdrawalRow::paint(*painter, option.rect, option.palette, w,
                             index.data(WithdrawalListModel::dividerRole).toBool());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(200, WithdrawalRow::kHeight);
    }
};

} // namespace

WithdrawalList::WithdrawalList(WithdrawalListModel* model, QWidget* parent)
    : FullHeightListView(parent), m_model(model) {
    setAccessibleName(QStringLiteral("Withdrawals"));
    setUniformItemSizes(true);
    setItemDelegate(new WithdrawalDelegate(this));
    setModel(model);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QListView::clicked, this, &WithdrawalList::clickedRow);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menu = menuFor(indexAt(pos));
        if (!menu->actions().isEmpty())
            menu->popup(viewport()->mapToGlobal(pos));
        else
            menu->deleteLater();
    });
}

QMenu* WithdrawalList::menuFor(const QModelIndex& index) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (index.isValid() && index.data(WithdrawalListModel::cancellableRole).toBool()) {
        const auto w = index.data(WithdrawalListModel::withdrawalRole).value<Withdrawal>();
        menu->addAction(QStringLiteral("Cancel withdrawal…"), this,
                        [this, w] { emit cancelRequested(w); });
    }
    return menu;
}

void WithdrawalList::clickedRow(const QModelIndex& index) {
    // The rule is read again at the click: a line that fell due meanwhile offers nothing.
    if (index.isValid() && index.data(WithdrawalListModel::cancellableRole).toBool())
        emit cancelRequested(index.data(WithdrawalListModel::withdrawalRole).value<Withdrawal>());
}

} // namespace vundel
