/*
 * Paints one symbol centred in the widget, at the opacity its pulse gives. Setters store a value
 * and ask for a repaint; the pulse asks for one too when its opacity changes. Show and hide events
 * tell the pulse whether the widget is visible, apart from whether pulsing is wanted.
 */
#include "ui/SymbolView.h"

#include "ui/PulseAnimation.h"
#include "ui/Symbols.h"

#include <QPainter>

namespace vundel {

SymbolView::SymbolView(const QString& name, TextStyle style, QWidget* parent)
    : QWidget(parent), m_name(name), m_size(Theme::symbolSize(style)),
      m_pulse(new PulseAnimation(0.3, 550, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // update() has several overloads; the one without arguments is picked and the signal's opacity
    // dropped, since paintEvent() reads it from the pulse.
    connect(m_pulse, &PulseAnimation::opacityChanged, this, qOverload<>(&QWidget::update));
}

void SymbolView::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    update();
    emit nameChanged(m_name);
}

void SymbolView::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged(m_color);
}

void SymbolView::setInk(Theme::Ink ink) {
    m_ink = ink;
    update();
}

void SymbolView::setSymbolSize(int size) {
    if (m_size == size)
        return;
    m_size = size;
    // The size hint is the symbol size, so layouts must ask for it again.
    updateGeometry();
    update();
    emit symbolSizeChanged(m_size);
}

bool SymbolView::isPulsing() const {
    // The wish, not the movement: it stays true while the view is hidden.
    return m_pulse->isWanted();
}

void SymbolView::setPulsing(bool pulsing) {
    if (isPulsing() == pulsing)
        return;
    m_pulse->setWanted(pulsing);
    emit pulsingChanged(pulsing);
}

QSize SymbolView::sizeHint() const {
    return QSize(m_size, m_size);
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(m_pulse->opacity());
    // A set colour wins over an ink, and an ink over the widget's own text colour.
    const QColor ink = m_color.isValid() ? m_color
                       : m_ink           ? Theme::ink(*m_ink, palette())
                                         : palette().color(foregroundRole());
    const QColor drawn = isEnabled() ? ink : Theme::withOpacity(ink, 0.45);
    // Keeps its size whatever the widget's: a symbol of 20 in a widget 30 wide starts at x = 5.
    QRectF square(0, 0, m_size, m_size);
    square.moveCenter(QRectF(rect()).center());
    Symbols::paint(p, square, m_name, drawn);
}

void SymbolView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_pulse->setShown(true);
}

void SymbolView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_pulse->setShown(false);
}

} // namespace vundel
