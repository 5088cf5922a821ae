#pragma once

// A list that stands inside a scrolling page: as tall as its rows, with no scrolling of its own,
// so the page scrolls and only the rows in sight are painted.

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
