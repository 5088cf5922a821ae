#pragma once

// A light list view: rows painted by an item delegate, one cached height per row.

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QPointer>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QModelIndex;
class QStyleOptionViewItem;

namespace vundel {

/// The tops of a column of rows, kept so that a row's top, the row at a height, and an
/// insert, removal or new height near either end cost the same at any length: each row
/// keeps the extent from it to the end, plus one offset shared by all, and an edit touches
/// the rows on its nearer side only.
class RowExtents {
public:
    int count() const { return int(m_heights.size()); }
    int height(int row) const { return m_heights[row]; }
    /// Where the row starts, from the column's top; `count()` gives the column's end
    /// plus one spacing.
    qint64 top(int row) const;
    /// The rows' heights and the spacing between them.
    qint64 total() const;
    /// The row whose extent (height plus the spacing below it) holds `y`; -1 above the
    /// first, `count()` below the last.
    int rowAt(qint64 y) const;

    void reset(QList<int> heights, int spacing);
    void insert(int row, const QList<int>& heights);
    void remove(int row, int count);
    void setHeight(int row, int height);

private:
    qint64 suffix(int row) const { return row >= count() ? 0 : m_suffix[row] + m_offset; }
    void shiftBefore(int row, qint64 by);

    QList<int> m_heights;
    QList<qint64> m_suffix;
    qint64 m_offset = 0;
    int m_spacing = 0;
};

/// Asks the delegate for a row's height only when the row arrives or changes (and again
/// when the width changes), so a row inserted into a long list costs its own measure and
/// nothing more, unlike QListView, which lays every row out again on each insert. The
/// delegate's `sizeHint` gets the row's width in `option.rect`. A row inserted above the
/// visible part while the list is scrolled down keeps what is read in place.
///
/// A subclass may draw more than the delegate does (`paintRow`) and follow the rows as
/// they change (`rowsArrived` and the others).
class PaintedRowList : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit PaintedRowList(QWidget* parent = nullptr);
    ~PaintedRowList() override;

    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return m_model; }
    /// Not owned.
    void setItemDelegate(QAbstractItemDelegate* delegate);
    QAbstractItemDelegate* itemDelegate() const;
    /// Space between rows, and around the column.
    void setSpacing(int spacing);
    void setMargin(int margin);
    void setMargins(const QMargins& margins);
    QMargins margins() const { return m_margins; }
    /// Rows whose model gives a unique text id under `role` are drawn once into a picture
    /// and reused until the row, the width or the colours change: a row inserted at the top
    /// moves the others without laying their text out again.
    void setPictureIdRole(int role);
    /// As tall as its rows, without a scroll bar of its own, for a list inside a page.
    void setFitsContent(bool fits);
    bool fitsContent() const { return m_fits; }
    QSize sizeHint() const override;

    int rowAt(const QPoint& viewportPos) const;
    QRect rowRect(int row) const;
    int rowHeight(int row) const;
    int contentHeight() const { return int(m_rows.total()); }
    /// How many pictures are kept, for tests.
    int pictureCount() const { return int(m_pictures.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    /// Draws one row in `option.rect`; by default the delegate's drawing, through the
    /// row's picture when it has an id.
    virtual void paintRow(QPainter& painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index);
    /// After rows came in, `height` tall in all with their spacing (the scroll place already
    /// kept); after rows went; after rows changed; after every row was measured again.
    virtual void rowsArrived(int first, int last, int height);
    virtual void rowsGone();
    virtual void rowsUpdated(int first, int last);
    virtual void laidOut();

    /// Draws the rows this far below their place without changing the scroll range: rows
    /// sliding in.
    void setRowShift(int shift);
    int rowShift() const { return m_shift; }
    void relayoutAll();
    void updateScrollRange();
    QStyleOptionViewItem rowOption(int width) const;

private:
    int measure(int row);
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    void rowsChanged(int first, int last);
    int columnWidth() const;

    QPointer<QAbstractItemModel> m_model;
    QPointer<QAbstractItemDelegate> m_delegate;
    RowExtents m_rows;
    int m_spacing = 0;
    QMargins m_margins;
    int m_shift = 0;
    int m_layoutWidth = -1;
    bool m_fits = false;
    int m_idRole = -1;
    QHash<QString, QPixmap> m_pictures;
};

} // namespace vundel
