/*
 * Keeps a list view as tall as all its rows together, so that the page around it does the
 * scrolling. Changes in the model lead to contentChanged(), which adds up the row heights, keeps
 * the sum for sizeHint() and hands it to FitsRows.
 */
#include "ui/FullHeightListView.h"

#include "ui/FitsRows.h"

#include <QEvent>
#include <QWheelEvent>

namespace vundel {

FullHeightListView::FullHeightListView(QWidget* parent) : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    FitsRows::setFits(this, true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

void FullHeightListView::setModel(QAbstractItemModel* model) {
    // This must run before the base call, after which model() returns the new model. A model that
    // was replaced can then no longer trigger a measurement here.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QListView::setModel(model);
    if (!model)
        return;
    // These two signals have the same signature, so one loop can connect both; the others differ
    // in type.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &FullHeightListView::contentChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &FullHeightListView::contentChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &FullHeightListView::contentChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &FullHeightListView::contentChanged);
    contentChanged();
}

// Three rows of 40 pixels give 120; without a model or rows the height is 0.
void FullHeightListView::contentChanged() {
    int height = 0;
    if (model()) {
        const int rows = model()->rowCount(rootIndex());
        for (int i = 0; i < rows; ++i)
            height += sizeHintForRow(i);
    }
    m_height = height;
    FitsRows::setHeight(this, height);
}

QSize FullHeightListView::sizeHint() const {
    return QSize(QListView::sizeHint().width(), m_height);
}

void FullHeightListView::wheelEvent(QWheelEvent* event) {
    // The page scrolls, not the list.
    event->ignore();
}

bool FullHeightListView::viewportEvent(QEvent* event) {
    // Repaints once the pointer is gone, so that no row stays drawn as hovered.
    if (event->type() == QEvent::Leave)
        viewport()->update();
    return QListView::viewportEvent(event);
}

} // namespace vundel
