#include "ui/RowDelegate.h"

#include "ui/Theme.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QPainter>

namespace vundel {

namespace {

constexpr int kRowHeight = 44;
constexpr qreal kPlateRadius = 6;

} // namespace

RowDelegate::RowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void RowDelegate::attach(QAbstractItemView* view) {
    view->setItemDelegate(this);
    view->setMouseTracking(true);
    view->viewport()->setAttribute(Qt::WA_Hover);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& position) { showMenu(view, position); });
}

QMenu* RowDelegate::menuFor(const QModelIndex& index, QWidget* parent) const {
    if (!index.isValid())
        return nullptr;
    auto* menu = new QMenu(parent);
    fillMenu(menu, index);
    if (menu->actions().isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void RowDelegate::showMenu(QAbstractItemView* view, const QPoint& position) {
    // A scroll area reports the position in its viewport's coordinates.
    const QModelIndex index = view->indexAt(position);
    QMenu* menu = menuFor(index, view);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(view->viewport()->mapToGlobal(position));
    emit menuShown(menu, index);
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QStyleOptionViewItem row = option;
    row.rect = option.rect.adjusted(kInset, 1, -kInset, -1);
    const QPalette& palette = option.palette;
    QColor plate;
    if (isSelected(option))
        plate = Theme::withOpacity(Theme::accentColor(palette), 0.18);
    else if (isHovered(option))
        plate = Theme::withOpacity(Theme::primaryColor(palette), 0.05);
    if (plate.isValid()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(plate);
        painter->drawRoundedRect(row.rect, kPlateRadius, kPlateRadius);
    }
    paintRow(painter, row, index);
    painter->restore();
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {option.rect.width(), rowHeight(index)};
}

bool RowDelegate::isHovered(const QStyleOptionViewItem& option) {
    return option.state.testFlag(QStyle::State_MouseOver) &&
           option.state.testFlag(QStyle::State_Enabled);
}

bool RowDelegate::isSelected(const QStyleOptionViewItem& option) {
    return option.state.testFlag(QStyle::State_Selected);
}

int RowDelegate::rowHeight(const QModelIndex&) const {
    return kRowHeight;
}

void RowDelegate::fillMenu(QMenu*, const QModelIndex&) const {}

} // namespace vundel
