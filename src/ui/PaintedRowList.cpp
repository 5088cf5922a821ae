#include "ui/PaintedRowList.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionViewItem>

#include <numeric>

namespace vundel {

PaintedRowList::PaintedRowList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
}

PaintedRowList::~PaintedRowList() {
    // A model owned by this view goes after the view's members: it must not reach them.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
}

void PaintedRowList::setModel(QAbstractItemModel* model) {
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid())
                        rowsInserted(first, last);
                });
        connect(m_model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid())
                        rowsRemoved(first, last);
                });
        connect(m_model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& a, const QModelIndex& b) {
                    if (a.isValid() && !a.parent().isValid())
                        rowsChanged(a.row(), b.row());
                });
        connect(m_model, &QAbstractItemModel::modelReset, this, &PaintedRowList::relayoutAll);
        connect(m_model, &QAbstractItemModel::rowsMoved, this, &PaintedRowList::relayoutAll);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &PaintedRowList::relayoutAll);
        connect(m_model, &QObject::destroyed, this, [this] {
            m_heights.clear();
            m_total = 0;
            updateScrollRange();
        });
    }
    relayoutAll();
}

void PaintedRowList::setItemDelegate(QAbstractItemDelegate* delegate) {
    m_delegate = delegate;
    relayoutAll();
}

void PaintedRowList::setSpacing(int spacing) {
    m_spacing = spacing;
    relayoutAll();
}

void PaintedRowList::setMargin(int margin) {
    m_margin = margin;
    relayoutAll();
}

void PaintedRowList::setPictureIdRole(int role) {
    m_idRole = role;
    m_pictures.clear();
    viewport()->update();
}

QStyleOptionViewItem PaintedRowList::rowOption(int width) const {
    QStyleOptionViewItem option;
    option.initFrom(viewport());
    option.palette = palette();
    option.font = font();
    option.widget = this;
    option.rect = QRect(0, 0, std::max(width, 1), 0);
    return option;
}

int PaintedRowList::measure(int row) {
    ++m_measured;
    if (!m_delegate || !m_model)
        return 0;
    const int width = viewport()->width() - 2 * m_margin;
    return std::max(0, m_delegate->sizeHint(rowOption(width), m_model->index(row, 0)).height());
}

int PaintedRowList::rowTop(int row) const {
    int y = 0;
    for (int r = 0; r < row; ++r)
        y += m_heights[r] + m_spacing;
    return y;
}

void PaintedRowList::relayoutAll() {
    m_pictures.clear();
    m_layoutWidth = viewport()->width();
    m_heights.clear();
    const int rows = m_model ? m_model->rowCount() : 0;
    m_heights.reserve(rows);
    for (int r = 0; r < rows; ++r)
        m_heights.push_back(measure(r));
    m_total = std::accumulate(m_heights.begin(), m_heights.end(), 0) +
              std::max(0, int(m_heights.size()) - 1) * m_spacing;
    updateScrollRange();
    viewport()->update();
}

void PaintedRowList::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, m_total + 2 * m_margin - viewport()->height()));
}

void PaintedRowList::rowsInserted(int first, int last) {
    const int scroll = verticalScrollBar()->value();
    const int above = rowTop(first);
    const bool wasEmpty = m_heights.isEmpty();
    int added = 0;
    for (int r = first; r <= last; ++r) {
        const int h = measure(r);
        m_heights.insert(r, h);
        added += h + m_spacing;
    }
    if (wasEmpty)
        added -= m_spacing;
    m_total += added;
    updateScrollRange();
    // Rows arriving above what is being read push nothing out of view.
    if (scroll > 0 && above <= scroll)
        verticalScrollBar()->setValue(scroll + added);
    viewport()->update();
}

void PaintedRowList::rowsRemoved(int first, int last) {
    for (int r = last; r >= first && r < m_heights.size(); --r) {
        m_total -= m_heights[r] + m_spacing;
        m_heights.removeAt(r);
    }
    if (m_heights.isEmpty())
        m_total = 0;
    updateScrollRange();
    viewport()->update();
}

void PaintedRowList::rowsChanged(int first, int last) {
    for (int r = std::max(first, 0); r <= last && r < m_heights.size(); ++r) {
        if (m_idRole >= 0 && !m_pictures.isEmpty())
            m_pictures.remove(m_model->index(r, 0).data(m_idRole).toString());
        const int h = measure(r);
        m_total += h - m_heights[r];
        m_heights[r] = h;
    }
    updateScrollRange();
    viewport()->update();
}

QRect PaintedRowList::rowRect(int row) const {
    if (row < 0 || row >= m_heights.size())
        return {};
    const int y = m_margin + rowTop(row) - verticalScrollBar()->value();
    return QRect(m_margin, y, viewport()->width() - 2 * m_margin, m_heights[row]);
}

int PaintedRowList::rowAt(const QPoint& pos) const {
    int y = m_margin - verticalScrollBar()->value();
    if (pos.x() < m_margin || pos.x() >= viewport()->width() - m_margin)
        return -1;
    for (int r = 0; r < m_heights.size(); ++r) {
        if (pos.y() < y)
            return -1;
        if (pos.y() < y + m_heights[r])
            return r;
        y += m_heights[r] + m_spacing;
    }
    return -1;
}

void PaintedRowList::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (!m_model || !m_delegate)
        return;
    const QRect exposed = event->rect();
    const int bottom = std::min(viewport()->height(), exposed.bottom() + 1);
    const int width = viewport()->width() - 2 * m_margin;
    int y = m_margin - verticalScrollBar()->value();
    const int rows = int(m_heights.size());
    int r = 0;
    // Skip what is above the view without touching the rows themselves.
    while (r < rows && y + m_heights[r] <= std::max(0, exposed.top()))
        y += m_heights[r++] + m_spacing;
    QStyleOptionViewItem option = rowOption(width);
    QSet<QString> painted;
    for (; r < rows && y < bottom; ++r) {
        option.rect = QRect(m_margin, y, width, m_heights[r]);
        const QModelIndex index = m_model->index(r, 0);
        if (m_idRole >= 0)
            painted.insert(index.data(m_idRole).toString());
        paintRow(painter, option, index);
        y += m_heights[r] + m_spacing;
    }
    // Only what is near the view stays drawn ahead.
    if (m_pictures.size() > 4 * std::max(1, int(painted.size())) + 64) {
        for (auto it = m_pictures.begin(); it != m_pictures.end();) {
            if (painted.contains(it.key()))
                ++it;
            else
                it = m_pictures.erase(it);
        }
    }
}

void PaintedRowList::paintRow(QPainter& painter, QStyleOptionViewItem& option,
                              const QModelIndex& index) {
    const QString id = m_idRole >= 0 ? index.data(m_idRole).toString() : QString();
    if (id.isEmpty()) {
        m_delegate->paint(&painter, option, index);
        return;
    }
    const qreal ratio = viewport()->devicePixelRatioF();
    const QSize size = option.rect.size();
    QPixmap picture = m_pictures.value(id);
    if (picture.isNull() || picture.size() != size * ratio) {
        picture = QPixmap(size * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter into(&picture);
        QStyleOptionViewItem local = option;
        local.rect = QRect(QPoint(0, 0), size);
        m_delegate->paint(&into, local, index);
        into.end();
        m_pictures.insert(id, picture);
    }
    painter.drawPixmap(option.rect.topLeft(), picture);
}

void PaintedRowList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() != m_layoutWidth)
        relayoutAll();
    else
        updateScrollRange();
}

void PaintedRowList::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        relayoutAll();
    if (event->type() == QEvent::PaletteChange) {
        m_pictures.clear();
        viewport()->update();
    }
}

} // namespace vundel
