/*
 * Fills a one-pixel-thick widget with the separator colour, read from the palette at each paint.
 * The orientation and length are fixed at construction, where they decide the size policy.
 */
#include "ui/Divider.h"

#include "ui/Theme.h"

#include <QPainter>

namespace vundel {

Divider::Divider(Qt::Orientation orientation, int length, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_length(length) {
    if (m_orientation == Qt::Horizontal) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(1);
    } else {
        // With no length given the line stretches to the height of its row; a positive length pins
        // it.
        setSizePolicy(QSizePolicy::Fixed,
                      m_length > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding);
        setFixedWidth(1);
        if (m_length > 0)
            setFixedHeight(m_length);
    }
}

QSize Divider::sizeHint() const {
    return m_orientation == Qt::Horizontal ? QSize(0, 1) : QSize(1, m_length);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::separatorColor(palette()));
}

} // namespace vundel
