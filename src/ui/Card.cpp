/*
 * Paints a rounded plate behind one content widget and adjusts the palettes of the text fields
 * inside it. The padding lives in the layout's margins, while the radius matters only to painting.
 * Showing the card or changing its palette leads to liftFields(), which walks all descendants and
 * marks those it has changed, so that later passes can tell its own palettes from ones set
 * elsewhere.
 */
#include "ui/Card.h"

#include "ui/Theme.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>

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

// The card owns its content. The early return matters: without it, passing the current widget
// again would delete it and then add the dangling pointer. Null just empties the card.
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
    // A stroke is centred on its path, so this one reaches half a pixel to each side: from 0 to 1
    // at the left edge. The radius shrinks by the same half pixel (20 becomes 19.5) to keep the
    // corner concentric with the plate.
    QPen pen(Theme::cardStrokeColor(palette), 1.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, radius - 0.5, radius - 0.5);
    painter.restore();
}

namespace {
// Dynamic property set on a field whose palette came from liftFields().
const char* const kLifted = "liftedOnCard";
}

QPalette Card::fieldPalette(const QPalette& card) {
    if (!Theme::isDark(card))
        return QPalette();
    QPalette p;
    p.setColor(QPalette::Base, QColor(0x2c, 0x2c, 0x2e));
    // The window colour is what the style darkens for a field's frame.
    p.setColor(QPalette::Window, QColor(0x74, 0x74, 0x78));
    return p;
}

void Card::liftFields() {
    const QPalette field = fieldPalette(palette());
    const QList<QWidget*> fields = findChildren<QWidget*>();
    for (QWidget* w : fields) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            // A field inside a spin box is the spin box's, and follows it.
            if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                continue;
            // A field whose screen gave it a palette of its own keeps it.
            if (w->testAttribute(Qt::WA_SetPalette) && !w->property(kLifted).toBool())
                continue;
            w->setPalette(field);
            w->setProperty(kLifted, true);
        }
    }
}

void Card::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    liftFields();
}

void Card::changeEvent(QEvent* event) {
    // Setting the fields' palettes sends no palette change to the card itself, so this does not
    // loop.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        liftFields();
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintPlate(p, QRectF(rect()), palette(), m_radius);
}

} // namespace vundel
