/*
 * Shows one feed item by handing its entry to ActivityRow for both height and painting, so the
 * widget adds no metrics of its own.
 */
#include "screens/session/ActivityRowView.h"

#include "ui/ActivityRow.h"

#include <QEvent>
#include <QPainter>

namespace vundel {

ActivityRowView::ActivityRowView(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // States in the policy what hasHeightForWidth() also answers, so either question gets the same
    // reply.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ActivityRowView::setItem(const FeedItem& item) {
    if (m_item == item)
        return;
    const bool sameHeight = m_item.hasText() == item.hasText() && m_item.text() == item.text() &&
                            m_item.isGift() == item.isGift();
    m_item = item;
    // Read from m_item, so it has to follow the assignment. A plain message reads "Ana: Hello"; a
    // gift adds a comma and the amount.
    setAccessibleName(
        m_item.author() + (m_item.hasText() ? QStringLiteral(": ") + *m_item.text() : QString()) +
        (m_item.isGift() ? QStringLiteral(", ") + ActivityRow::amountText(m_item.entry()) : QString()));
    if (!sameHeight)
        updateGeometry();
    update();
}

int ActivityRowView::heightForWidth(int width) const {
    return ActivityRow::heightFor(m_item.entry(), width);
}

QSize ActivityRowView::sizeHint() const {
    // A widget with no width yet is measured as if it were 200 wide.
    const int width = this->width() > 0 ? this->width() : 200;
    return {width, heightForWidth(width)};
}

void ActivityRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ActivityRow::paint(painter, rect(), m_item.entry(), false, palette());
}

void ActivityRowView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

} // namespace vundel
