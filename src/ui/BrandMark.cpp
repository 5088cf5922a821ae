/*
 * Paints one SVG mark in a fixed square, tinted with a single colour. Each paint builds the pixmap
 * afresh through the static helper, which needs no widget and so also serves callers that want
 * just the picture. The setters store the value, schedule a repaint and then signal, so a slot
 * already reads the new value.
 */
#include "ui/BrandMark.h"

#include "ui/Symbols.h"

#include <QPainter>

namespace vundel {

BrandMark::BrandMark(int size, QWidget* parent) : QWidget(parent), m_size(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(m_size, m_size);
    setAccessibleName(QStringLiteral("VUNDEL"));
}

QString BrandMark::resourcePath() {
    return QStringLiteral(":/brand/BrandMark.svg");
}

QPixmap BrandMark::pixmap(int size, const QColor& color, qreal devicePixelRatio) {
    return Symbols::tintedSvg(resourcePath(), QSize(size, size), color, devicePixelRatio);
}

void BrandMark::setMarkSize(int size) {
    if (m_size == size)
        return;
    m_size = size;
    setFixedSize(m_size, m_size);
    update();
    emit markSizeChanged(m_size);
}

void BrandMark::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged(m_color);
}

void BrandMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Resolved at paint time, so a text colour changed later is picked up by the next repaint.
    const QColor ink = m_color.isValid() ? m_color : palette().color(foregroundRole());
    const QPixmap mark = pixmap(m_size, ink, devicePixelRatioF());
    p.drawPixmap(QPointF(0, 0), mark);
}

} // namespace vundel
