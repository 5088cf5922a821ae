#pragma once

// The painting delegate of a long list: a wash under the hovered or selected
// row, the row's own drawing on top, a divider under it, and the row's menu on
// a right click.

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
/// With the plate wash `paintRow` runs with the painter saved and antialiased
/// and `option.rect` is the row inset by `kInset` left and right and 1 px top
/// and bottom; with the others, on the row's whole rectangle as the view gives it.
class RowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kInset = 8;

    enum class Wash {
        plate, ///< a rounded plate inside the row
        row,   ///< the whole row filled
        none,  ///< the row draws its own, or none
    };

    /// How a list's rows look around their content; each list keeps its own strengths.
    struct Look {
        Wash wash = Wash::plate;
        /// Opacity of the text colour under the pointer, of the accent under a
        /// selected row (0: selection shows no wash).
        qreal hovered = 0.05;
        qreal selected = 0.18;
        /// A separator line at the bottom of every row but the last, this far
        /// in from either side; negative for none.
        int dividerInset = -1;
        /// The size hint is as wide as the row it is asked for; otherwise a narrow
        /// fixed width, so the list never asks to be wider than its rows need.
        bool followsWidth = true;
    };

    explicit RowDelegate(QObject* parent = nullptr);
    RowDelegate(const Look& look, QObject* parent);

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
    /// The wash of a row or cell in `option`'s state: the accent at `selected`
    /// when selected (and `selected` is above 0), else the text colour at
    /// `hovered` under the pointer; invalid for neither.
    static QColor washColor(const QStyleOptionViewItem& option, qreal hovered, qreal selected);

signals:
    /// A row's menu was opened (parented to the view, deleted when it closes).
    void menuShown(QMenu* menu, const QModelIndex& index);

protected:
    virtual void paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const = 0;
    virtual int rowHeight(const QModelIndex& index) const;
    /// Adds the row's actions to `menu`; none by default, and then no menu opens.
    virtual void fillMenu(QMenu* menu, const QModelIndex& index) const;
    /// Whether the row in `option` shows the hover wash; by default when it is hovered.
    virtual bool showsHover(const QStyleOptionViewItem& option) const;

private:
    void showMenu(QAbstractItemView* view, const QPoint& position);

    Look m_look;
};

} // namespace vundel
