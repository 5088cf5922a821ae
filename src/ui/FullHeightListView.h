#pragma once

// The item-view list inside a scrolling page, standing as the painted list does with
// `setFitsContent` (FitsRows): for rows that need what an item view gives (clicks on an index,
// its accessibility). It asks every row's height again on each change, so it suits short lists.

#include <QListView>

namespace vundel {

class FullHeightListView : public QListView {
    Q_OBJECT
public:
    explicit FullHeightListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    /// The index under a point of the view's own coordinates.
    QModelIndex rowAt(const QPoint& pos) const { return indexAt(pos); }

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    /// Takes the height of the rows again.
    void contentChanged();

private:
    int m_height = 0;
};

} // namespace vundel
