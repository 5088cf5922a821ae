/*
 * Lays out and paints a model's top-level rows in one scrolling column, without a widget per row.
 * RowExtents stores for each row the extent from its top to the end, so tops are found by
 * subtraction and changes rewrite the shorter side of the list. PaintedRowList measures rows
 * through the delegate, updates the extents, then the scroll range, and calls its hook methods
 * last. Painting, rowRect and rowAt use the same extents, margins, shift and scroll value, so they
 * agree on where a row is. Rows with an id are kept as pixmaps between paints.
 */
#include "ui/PaintedRowList.h"

#include "ui/FitsRows.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace vundel {

namespace {

// QList shifts everything after an insert; near the front only what is before it moves.
template <class T> void insertValues(QList<T>& list, int at, const QList<T>& values) {
    if (values.isEmpty())
        return;
    // Prepending in reverse puts the values in order at the front, and the rotation then moves the
    // first `at` old items back before them. Inserting x y at 1 into a b c d e gives x y a b c d
    // e, then a x y b c d e.
    if (at <= list.size() / 2) {
        for (qsizetype i = values.size() - 1; i >= 0; --i)
            list.prepend(values[i]);
        if (at > 0)
            std::rotate(list.begin(), list.begin() + values.size(),
                        list.begin() + values.size() + at);
    } else {
        // One insert opens the whole gap, so the tail shifts once and not once per value.
        list.insert(at, values.size(), T());
        std::copy(values.begin(), values.end(), list.begin() + at);
    }
}

} // namespace

qint64 RowExtents::top(int row) const {
    // Each suffix counts a row, its spacing and all rows below it. Heights 10, 20, 30 with spacing
    // 5 give suffixes 75, 60, 35 and tops 0, 15, 40.
    return suffix(0) - suffix(row);
}

qint64 RowExtents::total() const {
    // The spacing after the last row is not part of the content: 70 in that example, not 75.
    return m_heights.isEmpty() ? 0 : suffix(0) - m_spacing;
}

// Returns -1 above the first row and count() past the end. A point in the spacing below a row
// yields that row, so callers that care must check the height themselves.
int RowExtents::rowAt(qint64 y) const {
    if (y < 0)
        return -1;
    // The tops grow with the row: the last row whose top is at or above `y`.
    int low = 0, high = count(); // top(low) <= y holds; the answer is below `high`
    if (y >= top(high))
        return count();
    while (high - low > 1) {
        const int mid = low + (high - low) / 2;
        if (top(mid) <= y)
            low = mid;
        else
            high = mid;
    }
    return low;
}

void RowExtents::reset(QList<int> heights, int spacing) {
    m_heights = std::move(heights);
    m_spacing = spacing;
    m_offset = 0;
    m_suffix.resize(m_heights.size());
    qint64 acc = 0;
    for (qsizetype r = m_heights.size() - 1; r >= 0; --r) {
        acc += m_heights[r] + m_spacing;
        m_suffix[r] = acc;
    }
}

void RowExtents::shiftBefore(int row, qint64 by) {
    // Every row before `row` moves by `by`: those, or the others and the offset, whichever
    // are fewer.
    const int n = count();
    if (row <= n - row) {
        for (int r = 0; r < row; ++r)
            m_suffix[r] += by;
    } else {
        m_offset += by;
        for (int r = row; r < n; ++r)
            m_suffix[r] -= by;
    }
}

// `row` counts in the old list and may equal its size, which appends. Inserting a 10 high row at 1
// into 10, 20, 30 with spacing 5 raises suffix 0 from 75 to 90 and stores 75 for the new row.
void RowExtents::insert(int row, const QList<int>& heights) {
    if (heights.isEmpty())
        return;
    qint64 added = 0;
    for (const int h : heights)
        added += h + m_spacing;
    const qint64 below = suffix(row);
    // Must run before the lists grow, as it works on the old count, and before the new entries are
    // stored, as it may change the offset they are stored against.
    shiftBefore(row, added);
    QList<qint64> stored(heights.size());
    qint64 acc = below;
    for (qsizetype j = heights.size() - 1; j >= 0; --j) {
        acc += heights[j] + m_spacing;
        stored[j] = acc - m_offset;
    }
    insertValues(m_heights, row, heights);
    insertValues(m_suffix, row, stored);
}

// Expects row + count to stay within the list; PaintedRowList clamps before calling.
void RowExtents::remove(int row, int count) {
    if (count <= 0)
        return;
    const qint64 removed = suffix(row) - suffix(row + count);
    // The rows after the removed ones keep their extents; those before lose `removed`.
    const int n = this->count();
    // As in shiftBefore, the side with fewer rows is rewritten. When that is the rows after the
    // gap, the offset lowers everything and they get the amount back.
    if (row <= n - row - count) {
        for (int r = 0; r < row; ++r)
            m_suffix[r] -= removed;
    } else {
        m_offset -= removed;
        for (int r = row + count; r < n; ++r)
            m_suffix[r] += removed;
    }
    m_heights.remove(row, count);
    m_suffix.remove(row, count);
}

void RowExtents::setHeight(int row, int height) {
    const int delta = height - m_heights[row];
    if (delta == 0)
        return;
    m_heights[row] = height;
    // The row's own suffix includes its height, so it shifts too, hence row + 1.
    shiftBefore(row + 1, delta);
}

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
        // The list is flat: changes under a valid parent are ignored.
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
            // Emptied directly and not through relayoutAll, which would ask the model for its rows
            // while it is being destroyed.
            m_rows.reset({}, m_spacing);
            m_pictures.clear();
            updateScrollRange();
            laidOut();
        });
    }
    relayoutAll();
}

void PaintedRowList::setItemDelegate(QAbstractItemDelegate* delegate) {
    m_delegate = delegate;
    relayoutAll();
}

QAbstractItemDelegate* PaintedRowList::itemDelegate() const {
    return m_delegate;
}

void PaintedRowList::setSpacing(int spacing) {
    m_spacing = spacing;
    relayoutAll();
}

void PaintedRowList::setMargin(int margin) {
    setMargins(QMargins(margin, margin, margin, margin));
}

void PaintedRowList::setMargins(const QMargins& margins) {
    if (margins == m_margins)
        return;
    // Only the side margins change the column width, on which the measured heights depend; top and
    // bottom just move the rows and change the range.
    const bool width = margins.left() != m_margins.left() || margins.right() != m_margins.right();
    m_margins = margins;
    if (width) {
        relayoutAll();
    } else {
        updateScrollRange();
        viewport()->update();
    }
}

void PaintedRowList::setPictureIdRole(int role) {
    m_idRole = role;
    // The pictures are keyed by ids from the former role. A negative role turns keeping pictures
    // off.
    m_pictures.clear();
    viewport()->update();
}

void PaintedRowList::setFitsContent(bool fits) {
    m_fits = fits;
    FitsRows::setFits(this, fits);
    updateScrollRange();
}

QSize PaintedRowList::sizeHint() const {
    if (!m_fits)
        return QAbstractScrollArea::sizeHint();
    return QSize(QAbstractScrollArea::sizeHint().width(),
                 m_margins.top() + contentHeight() + m_margins.bottom());
}

void PaintedRowList::setRowShift(int shift) {
    if (shift == m_shift)
        return;
    // Shifts painting and hit testing alike; heights, scroll range and kept pictures stay valid.
    m_shift = shift;
    viewport()->update();
}

QStyleOptionViewItem PaintedRowList::rowOption(int width) const {
    QStyleOptionViewItem option;
    option.initFrom(viewport());
    option.palette = palette();
    option.font = font();
    option.widget = this;
    // The width is at least 1, since margins wider than the viewport make columnWidth() negative.
    option.rect = QRect(0, 0, std::max(width, 1), 0);
    return option;
}

int PaintedRowList::columnWidth() const {
    return viewport()->width() - m_margins.left() - m_margins.right();
}

int PaintedRowList::measure(int row) {
    if (!m_delegate || !m_model)
        return 0;
    // An invalid size hint has height -1; it counts as 0 so that tops never decrease.
    return std::max(
        0, m_delegate->sizeHint(rowOption(columnWidth()), m_model->index(row, 0)).height());
}

int PaintedRowList::rowHeight(int row) const {
    return row >= 0 && row < m_rows.count() ? m_rows.height(row) : 0;
}

void PaintedRowList::relayoutAll() {
    m_pictures.clear();
    // Recorded so that resizeEvent can tell a width change, such as the scroll bar appearing, from
    // a change in height alone.
    m_layoutWidth = viewport()->width();
    const int rows = m_model ? m_model->rowCount() : 0;
    QList<int> heights;
    heights.reserve(rows);
    for (int r = 0; r < rows; ++r)
        heights.push_back(measure(r));
    m_rows.reset(std::move(heights), m_spacing);
    updateScrollRange();
    viewport()->update();
    laidOut();
}

void PaintedRowList::updateScrollRange() {
    const int content = m_margins.top() + contentHeight() + m_margins.bottom();
    if (m_fits)
        FitsRows::setHeight(this, content);
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Content 500 high in a 300 high viewport scrolls from 0 to 200. The bar clamps its own value
    // when the range shrinks.
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

void PaintedRowList::rowsInserted(int first, int last) {
    // The scroll value, top and total are read before the extents change. Scrolled to 300, rows
    // adding 40 above move the value to 340; at 0 it stays, so rows added at the top come into
    // view.
    const int scroll = verticalScrollBar()->value();
    const qint64 above = m_rows.top(first);
    const qint64 before = m_rows.total();
    QList<int> heights;
    heights.reserve(last - first + 1);
    for (int r = first; r <= last; ++r)
        heights.push_back(measure(r));
    m_rows.insert(first, heights);
    const int added = int(m_rows.total() - before);
    // The range has to grow first, or the bar would clamp the new scroll value to the old maximum.
    updateScrollRange();
    // Rows arriving above what is being read push nothing out of view.
    if (scroll > 0 && above <= scroll)
        verticalScrollBar()->setValue(scroll + added);
    viewport()->update();
    rowsArrived(first, last, added);
}

void PaintedRowList::rowsRemoved(int first, int last) {
    // The removed rows are gone from the model already: their pictures go at the next paint.
    first = std::max(first, 0);
    last = std::min(last, m_rows.count() - 1);
    if (last >= first)
        m_rows.remove(first, last - first + 1);
    updateScrollRange();
    viewport()->update();
    rowsGone();
}

void PaintedRowList::rowsChanged(int first, int last) {
    if (!m_model)
        return;
    first = std::max(first, 0);
    last = std::min(last, m_rows.count() - 1);
    if (first == 0 && last == m_rows.count() - 1)
        m_pictures.clear();
    for (int r = first; r <= last; ++r) {
        if (m_idRole >= 0 && !m_pictures.isEmpty())
            m_pictures.remove(m_model->index(r, 0).data(m_idRole).toString());
        // Changed data can change the height, so each row is measured again.
        m_rows.setHeight(r, measure(r));
    }
    updateScrollRange();
    viewport()->update();
    rowsUpdated(first, last);
}

// These hooks do nothing here. They are called once the extents and the scroll range are up to
// date, so an override can rely on both.
void PaintedRowList::rowsArrived(int, int, int) {}
void PaintedRowList::rowsGone() {}
void PaintedRowList::rowsUpdated(int, int) {}
void PaintedRowList::laidOut() {}

QRect PaintedRowList::rowRect(int row) const {
    if (row < 0 || row >= m_rows.count())
        return {};
    // From content to viewport coordinates: with top margin 8, no shift and scroll value 30, a row
    // whose top is 40 sits at y 18. rowAt does the reverse.
    const int y = int(m_margins.top() + m_shift + m_rows.top(row) - verticalScrollBar()->value());
    return QRect(m_margins.left(), y, columnWidth(), m_rows.height(row));
}

int PaintedRowList::rowAt(const QPoint& pos) const {
    if (pos.x() < m_margins.left() || pos.x() >= viewport()->width() - m_margins.right())
        return -1;
    const qint64 y = qint64(pos.y()) - m_margins.top() - m_shift + verticalScrollBar()->value();
    const int row = m_rows.rowAt(y);
    if (row < 0 || row >= m_rows.count())
        return -1;
    // Not in the spacing below it.
    return y < m_rows.top(row) + m_rows.height(row) ? row : -1;
}

void PaintedRowList::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (!m_model || !m_delegate)
        return;
    const QRect exposed = event->rect();
    // QRect::bottom() is the last pixel line inside the rectangle, so adding 1 gives an exclusive
    // limit.
    const int bottom = std::min(viewport()->height(), exposed.bottom() + 1);
    const int width = columnWidth();
    const qint64 origin = m_margins.top() + m_shift - verticalScrollBar()->value();
    const int rows = m_rows.count();
    // The first row in view, without touching the rows above it.
    int r = std::max(0, m_rows.rowAt(std::max(0, exposed.top()) - origin));
    QStyleOptionViewItem option = rowOption(width);
    QSet<QString> painted;
    // Above the first row rowAt() gives -1, raised to 0; past the end it gives the row count, and
    // nothing is drawn.
    for (; r < rows; ++r) {
        const qint64 y = origin + m_rows.top(r);
        if (y >= bottom)
            break;
        option.rect = QRect(m_margins.left(), int(y), width, m_rows.height(r));
        const QModelIndex index = m_model->index(r, 0);
        if (m_idRole >= 0)
            painted.insert(index.data(m_idRole).toString());
        paintRow(painter, option, index);
    }
    // Only what is near the view stays drawn ahead.
    if (m_pictures.size() > 4 * std::max(1, int(painted.size())) + 64) {
        // With 10 ids painted the limit is 4 * 10 + 64 = 104 pictures; beyond it, those not
        // painted in this event are erased.
        for (auto it = m_pictures.begin(); it != m_pictures.end();) {
            if (painted.contains(it.key()))
                ++it;
            else
                it = m_pictures.erase(it);
        }
    }
}

void PaintedRowList::paintRow(QPainter& painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) {
    const QString id = m_idRole >= 0 ? index.data(m_idRole).toString() : QString();
    // Without an id there is no key to keep a picture under, so the delegate paints straight to
    // the viewport every time.
    if (id.isEmpty()) {
        m_delegate->paint(&painter, option, index);
        return;
    }
    const qreal ratio = viewport()->devicePixelRatioF();
    const QSize size = option.rect.size();
    QPixmap picture = m_pictures.value(id);
    // Sizes are compared in device pixels: a 300 by 40 row at ratio 2 is kept as 600 by 80, and is
    // redrawn when its height or the ratio changes. Changed data of the same size goes unnoticed
    // here, which is why rowsChanged drops the picture.
    if (picture.isNull() || picture.size() != size * ratio) {
        picture = QPixmap(size * ratio);
        picture.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined; clearing it lets the background show wherever the
        // delegate does not paint.
        picture.fill(Qt::transparent);
        QPainter into(&picture);
        QStyleOptionViewItem local = option;
        // The picture holds just this row, so the delegate paints at its origin and not at the
        // row's place in the view.
        local.rect = QRect(QPoint(0, 0), size);
        m_delegate->paint(&into, local, index);
        into.end();
        m_pictures.insert(id, picture);
    }
    painter.drawPixmap(option.rect.topLeft(), picture);
}

void PaintedRowList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Heights depend on the width alone, so a change in viewport height needs only a new scroll
    // range.
    if (viewport()->width() != m_layoutWidth)
        relayoutAll();
    else
        updateScrollRange();
}

void PaintedRowList::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        relayoutAll();
    // Colours do not affect heights: dropping the pictures is enough, without measuring again.
    if (event->type() == QEvent::PaletteChange) {
        m_pictures.clear();
        viewport()->update();
    }
}

} // namespace vundel
