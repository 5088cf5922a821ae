/*
 * Lays out a single item in a column of limited width. columnWidth() is the shared rule:
 * heightForWidth() measures with it and setGeometry() places with it, so wrapped text gets the
 * height that its real width needs. Changes to the item or the limit call invalidate(), which
 * drops cached sizes.
 */
#include "ui/ColumnLayout.h"

namespace vundel {

ColumnLayout::ColumnLayout(int maxWidth, QWidget* parent) : QLayout(parent), m_maxWidth(maxWidth) {
    setContentsMargins(0, 0, 0, 0);
}

ColumnLayout::~ColumnLayout() {
    // A layout owns its items. Deleting a widget's item leaves the widget itself to its parent.
    delete m_item;
}

void ColumnLayout::setMaxWidth(int width) {
    if (m_maxWidth == width)
        return;
    m_maxWidth = width;
    invalidate();
}

void ColumnLayout::addItem(QLayoutItem* item) {
    delete m_item;
    m_item = item;
    invalidate();
}

QLayoutItem* ColumnLayout::itemAt(int index) const {
    return index == 0 ? m_item : nullptr;
}

QLayoutItem* ColumnLayout::takeAt(int index) {
    if (index != 0 || !m_item)
        return nullptr;
    QLayoutItem* item = m_item;
    // Ownership passes to the caller, so the pointer is cleared to keep the destructor from
    // deleting the item too.
    m_item = nullptr;
    invalidate();
    return item;
}

int ColumnLayout::columnWidth(int outerWidth) const {
    const QMargins m = contentsMargins();
    // With a limit of 420 and side margins of 24, an outer width of 1000 gives 420 and 300 gives
    // 252. At 40 the margins exceed the space and the result is 0, not -8.
    return qMax(0, qMin(outerWidth - m.left() - m.right(), m_maxWidth));
}

QSize ColumnLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    QSize s = m_item ? m_item->sizeHint() : QSize();
    s.setWidth(qMin(s.width(), m_maxWidth));
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize ColumnLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    QSize s = m_item ? m_item->minimumSize() : QSize();
    s.setWidth(qMin(s.width(), m_maxWidth));
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

Qt::Orientations ColumnLayout::expandingDirections() const {
    return Qt::Horizontal | Qt::Vertical;
}

bool ColumnLayout::hasHeightForWidth() const {
    return m_item && m_item->hasHeightForWidth();
}

int ColumnLayout::heightForWidth(int width) const {
    if (!m_item)
        return -1;
    const QMargins m = contentsMargins();
    return m_item->heightForWidth(columnWidth(width)) + m.top() + m.bottom();
}

void ColumnLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (!m_item)
        return;
    const QMargins m = contentsMargins();
    const int width = columnWidth(rect.width());
    // Half of the spare width goes to the left: for the 1000 above, 24 + (952 - 420) / 2 = 290,
    // which leaves 290 on the right as well.
    const int left = rect.x() + m.left() + (rect.width() - m.left() - m.right() - width) / 2;
    m_item->setGeometry(
        QRect(left, rect.y() + m.top(), width, qMax(0, rect.height() - m.top() - m.bottom())));
}

} // namespace vundel
