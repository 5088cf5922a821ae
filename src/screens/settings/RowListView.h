#pragma once

// A list of text rows inside a scrolling page: as tall as its rows, painted
// by one delegate, a click on a row or on its button reported by id.

#include "ui/RowDelegate.h"

#include <QListView>

namespace vundel {

class RowListModel;

class RowListDelegate : public RowDelegate {
    Q_OBJECT

public:
    explicit RowListDelegate(QObject* parent = nullptr);

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    /// Where the row's button is drawn in a row of `rect`.
    QRect buttonRect(const QRect& rect, const QString& text, const QFont& font) const;

signals:
    void buttonClicked(const QString& id);

protected:
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const override;
    int rowHeight(const QModelIndex& index) const override;
    /// Only rows that answer clicks light up under the pointer.
    bool showsHover(const QStyleOptionViewItem& option) const override;

private:
    mutable QString m_pressed;
};

class RowListView : public QListView {
    Q_OBJECT

public:
    explicit RowListView(RowListModel* model, QWidget* parent = nullptr);

    RowListModel* rowModel() const { return m_model; }
    RowListDelegate* rowDelegate() const { return m_delegate; }
    /// Rows answer clicks (with a pointing hand) only when clickable.
    void setClickable(bool clickable);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// The rectangle of row `row`'s button, for clicks from tests.
    QRect buttonRect(int row) const;

signals:
    void rowClicked(const QString& id);
    void buttonClicked(const QString& id);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitHeight();

    RowListModel* m_model;
    RowListDelegate* m_delegate;
    bool m_clickable = false;
};

} // namespace vundel
