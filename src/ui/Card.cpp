#include "ui/Card.h"

#include "ui/Theme.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace vundel {

Card::Card(int padding, QWidget* parent) : QWidget(parent), m_padding(padding) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
}

void Card::setPadding(int padding) {
    if (m_padding == padding)
        return;
    m_padding = padding;
    layout()->setContentsMargins(padding, padding, padding, padding);
    emit paddingChanged(padding);
}

void Card::setRadius(qreal radius) {
    m_radius = radius;
    update();
}

void Card::setContent(QWidget* content) {
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (m_content)
        layout()->addWidget(m_content);
}

void Card::paintPlate(QPainter& painter, const QRectF& rect, const QPalette& palette,
                      qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(rect, radius, radius);
    painter.fillPath(plate, Theme::cardColor(palette));
    // Half a pixel in, so the whole line lies inside the plate.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QPen pen(Theme::cardStrokeColor(palette), 1.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, radius - 0.5, radius - 0.5);
    painter.restore();
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintPlate(p, QRectF(rect()), palette(), m_radius);
}

} // namespace vundel
