#pragma once

// The painting delegate of a long list: a plate under the hovered or selected
// row, the row's own drawing on top, and the row's menu on a right click.

#include <QMenu>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace vundel {

/// A subclass draws a row's content and says its height and menu:
///
///     class TipDelegate : public RowDelegate {
///         void paintRow(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const
///         override; void fillMenu(QMenu* menu, const QModelIndex& index) const override; //
///         optional
///     };
///     (new TipDelegate(view))->attach(view);
///
/// `paintRow` runs with the painter saved and antialiased; `option.rect` is
/// the row inset by `kInset` left and right.
class RowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kInset = 8;

    explicit RowDelegate(QObject* parent = nullptr);

    /// Makes this the delegate of `view` and turns on hover tracking and the
    /// row menus there: a right click on a row opens `menuFor` of that row
    /// where the pointer is.
    void attach(QAbstractItemView* view);

    /// The row's menu as `fillMenu` builds it, parented to `parent`, or null
    /// when it offers no action.
    QMenu* menuFor(const QModelIndex& index, QWidget* parent) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static bool isHovered(const QStyleOptionViewItem& option);
    static bool isSelected(const QStyleOptionViewItem& option);

signals:
    /// A row's menu was opened (parented to the view, deleted when it closes).
    void menuShown(QMenu* menu, const QModelIndex& index);

protected:
    virtual void paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const = 0;
    virtual int rowHeight(const QModelIndex& index) const;
    /// Adds the row's actions to `menu`; none by default, and then no menu opens.
    virtual void fillMenu(QMenu* menu, const QModelIndex& index) const;

private:
    void showMenu(QAbstractItemView* view, const QPoint& position);
};

} // namespace vundel
