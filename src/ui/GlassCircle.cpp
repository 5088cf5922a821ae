/*
 * Paints a round button in layers: the translucent backing, a focus ring when it has keyboard
 * focus, then the symbol. Hover and press are read from the widget at paint time and passed to the
 * static paintBacking(), which keeps no state and can serve other controls.
 */
#include "ui/GlassCircle.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace vundel {

GlassCircle::GlassCircle(const QString& systemImage, int diameter, QWidget* parent)
    : QAbstractButton(parent), m_systemImage(systemImage), m_diameter(diameter) {
    setFixedSize(m_diameter, m_diameter);
    // Makes Qt repaint the button when the pointer enters or leaves; paintEvent() relies on that,
    // as it reads underMouse().
    setAttribute(Qt::WA_Hover);
}

void GlassCircle::setSystemImage(const QString& name) {
    if (m_systemImage == name)
        return;
    m_systemImage = name;
    update();
    emit systemImageChanged(m_systemImage);
}

void GlassCircle::paintBacking(QPainter& painter, const QRectF& circle, const QPalette& palette,
                               bool hovered, bool pressed) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Theme::materialColor(palette);
    // Pressed wins over hovered. On a dark palette both lighten the fill, pressing more so (130
    // against 115); on a light one pressing darkens it.
    if (pressed)
        fill = Theme::isDark(palette) ? fill.lighter(130) : fill.darker(112);
    else if (hovered)
        fill = Theme::isDark(palette) ? fill.lighter(115) : QColor(255, 255, 255, 235);
    painter.setPen(QPen(Theme::cardStrokeColor(palette), 1));
    painter.setBrush(fill);
    // The pen is 1 wide and centred on the path, so half a pixel of inset keeps the outline
    // inside: a 32-pixel circle runs from 0.5 to 31.5 and its stroke ends at 0 and 32.
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

// Clicks in the corners of the square widget, outside the circle, do not count.
bool GlassCircle::hitButton(const QPoint& pos) const {
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    return circle.contains(QPointF(pos));
}

void GlassCircle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!isEnabled())
        p.setOpacity(0.45);
    paintBacking(p, QRectF(rect()), palette(), underMouse(), isDown());
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Theme::accentColor(palette()), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    const int side = qRound(m_diameter * 0.5);
    QRectF symbol(0, 0, side, side);
    symbol.moveCenter(QRectF(rect()).center());
    Symbols::paint(p, symbol, m_systemImage, Theme::primaryColor(palette()));
}

} // namespace vundel
