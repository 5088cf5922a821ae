#pragma once

// A light list view: rows painted by an item delegate, one cached height per row.

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QModelIndex;
class QStyleOptionViewItem;

namespace vundel {

/// Asks the delegate for a row's height only when the row arrives or changes (and again
/// when the width changes), so a row inserted into a long list costs its own measure and
/// nothing more, unlike QListView, which lays every row out again on each insert. The
/// delegate's `sizeHint` gets the row's width in `option.rect`. A row inserted above the
/// visible part while the list is scrolled down keeps what is read in place.
class PaintedRowList : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit PaintedRowList(QWidget* parent = nullptr);
    ~PaintedRowList() override;

    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return m_model; }
    /// Not owned.
    void setItemDelegate(QAbstractItemDelegate* delegate);
    /// Space between rows, and around the column.
    void setSpacing(int spacing);
    void setMargin(int margin);
    /// Rows whose model gives a unique text id under `role` are drawn once into a picture
    /// and reused until the row, the width or the colours change: a row inserted at the top
    /// moves the others without laying their text out again.
    void setPictureIdRole(int role);

    int rowAt(const QPoint& viewportPos) const;
    QRect rowRect(int row) const;
    int contentHeight() const { return m_total; }
    /// How many rows were measured since the view was made, for tests.
    qint64 measureCount() const { return m_measured; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStyleOptionViewItem rowOption(int width) const;
    int measure(int row);
    int rowTop(int row) const;
    void relayoutAll();
    void updateScrollRange();
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    void rowsChanged(int first, int last);
    void paintRow(QPainter& painter, QStyleOptionViewItem& option, const QModelIndex& index);

    QPointer<QAbstractItemModel> m_model;
    QPointer<QAbstractItemDelegate> m_delegate;
    QList<int> m_heights;
    int m_total = 0;
    int m_spacing = 0;
    int m_margin = 0;
    int m_layoutWidth = -1;
    qint64 m_measured = 0;
    int m_idRole = -1;
    QHash<QString, QPixmap> m_pictures;
};

} // namespace vundel
