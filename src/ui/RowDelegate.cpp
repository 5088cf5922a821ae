/*
 * Paints list rows in layers and opens their context menus. Painting picks a wash from the
 * option's state, draws it, hands a possibly inset rectangle to the subclass's paintRow and
 * finishes with the divider. A right click goes from the view's signal, once attach has connected
 * it, to showMenu, which asks menuFor for a menu filled by the subclass. The look set at
 * construction is the one piece of state these steps share.
 */
#include "ui/RowDelegate.h"

#include "ui/Theme.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QPainter>

namespace vundel {

namespace {

constexpr int kRowHeight = 44;
constexpr int kNarrowWidth = 200;
constexpr qreal kPlateRadius = 6;

} // namespace

RowDelegate::RowDelegate(QObject* parent) : RowDelegate(Look{}, parent) {}

RowDelegate::RowDelegate(const Look& look, QObject* parent)
    : QStyledItemDelegate(parent), m_look(look) {}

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
    // An empty menu is deleted at once; parented, it would otherwise stay alive as long as its
    // parent.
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
    // popup returns without waiting, so the menu has to outlive this function and frees itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(view->viewport()->mapToGlobal(position));
    emit menuShown(menu, index);
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    // Passing 0.0 for hover switches that branch of washColor off while selection still counts.
    const QColor wash =
        washColor(option, showsHover(option) ? m_look.hovered : 0.0, m_look.selected);
    painter->save();
    QStyleOptionViewItem row = option;
    switch (m_look.wash) {
    case Wash::plate:
        // Only the plate's rounded corners want antialiasing; a divider stays crisp.
        painter->setRenderHint(QPainter::Antialiasing);
        // With kInset 8, a row of 300 by 44 px leaves a plate of 284 by 42 px.
        row.rect = option.rect.adjusted(kInset, 1, -kInset, -1);
        if (wash.isValid()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(wash);
            painter->drawRoundedRect(row.rect, kPlateRadius, kPlateRadius);
        }
        break;
    case Wash::row:
        if (wash.isValid())
            painter->fillRect(option.rect, wash);
        break;
    case Wash::none:
        break;
    }
    paintRow(painter, row, index);
    painter->restore();

    // Drawn after restore, so neither the plate's antialiasing nor a pen set in paintRow reaches
    // the line. In a list of 4, row 3 has no successor (3 + 1 < 4 is false) and gets no line.
    if (m_look.dividerInset >= 0 && index.row() + 1 < index.model()->rowCount()) {
        painter->save();
        painter->setPen(Theme::separatorColor(option.palette));
        painter->drawLine(option.rect.left() + m_look.dividerInset, option.rect.bottom(),
                          option.rect.right() - m_look.dividerInset, option.rect.bottom());
        painter->restore();
    }
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {m_look.followsWidth ? option.rect.width() : kNarrowWidth, rowHeight(index)};
}

bool RowDelegate::isHovered(const QStyleOptionViewItem& option) {
    return option.state.testFlag(QStyle::State_MouseOver) &&
           option.state.testFlag(QStyle::State_Enabled);
}

bool RowDelegate::isSelected(const QStyleOptionViewItem& option) {
    return option.state.testFlag(QStyle::State_Selected);
}

QColor RowDelegate::washColor(const QStyleOptionViewItem& option, qreal hovered, qreal selected) {
    // Selection is tested first, so a selected row under the pointer gets the accent alone; at
    // strength 0 it falls through to the hover test.
    if (selected > 0 && isSelected(option))
        return Theme::withOpacity(Theme::accentColor(option.palette), selected);
    if (hovered > 0 && isHovered(option))
        return Theme::withOpacity(Theme::primaryColor(option.palette), hovered);
    return {};
}

int RowDelegate::rowHeight(const QModelIndex&) const {
    return kRowHeight;
}

void RowDelegate::fillMenu(QMenu*, const QModelIndex&) const {}

bool RowDelegate::showsHover(const QStyleOptionViewItem& option) const {
    return isHovered(option);
}

} // namespace vundel
