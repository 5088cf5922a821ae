/*
 * Builds a half-circle arc and paints the dome from it: Dome::paint() fills the one path from
 * HalfDisc::path() with a radial gradient, then strokes it with a vertical one.
 */
#include "screens/session/HalfDisc.h"

#include "ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace vundel {

// Only the width, centre and bottom edge count: 292 by 146 gives a radius of 146 that just reaches
// the top, and a lower rectangle would be overshot.
QPainterPath HalfDisc::path(const QRectF& rect) {
    const qreal r = rect.width() / 2.0;
    const QPointF centre(rect.center().x(), rect.bottom());
    QPainterPath path;
    path.moveTo(centre.x() - r, centre.y());
    // Qt's angles turn counter-clockwise on screen: 180° to 0° passes over the top.
    path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 180.0, -180.0);
    return path;
}

void Dome::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = Theme::primaryColor(palette);
    const QPainterPath disc = HalfDisc::path(rect);
    const QPointF centre(rect.center().x(), rect.bottom());
    // An empty rectangle has a radius of 0; the floor keeps the gradient's radius above zero.
    QRadialGradient fill(centre, std::max(rect.width() / 2.0, 0.01));
    fill.setColorAt(0, Theme::withOpacity(primary, 0.1));
    fill.setColorAt(1, Theme::withOpacity(primary, 0.02));
    painter.fillPath(disc, fill);
    QLinearGradient outline(rect.topLeft(), rect.bottomLeft());
    outline.setColorAt(0, Theme::withOpacity(primary, 0.28));
    outline.setColorAt(1, Theme::withOpacity(primary, 0.04));
    QPen pen(QBrush(outline), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(disc, pen);
    painter.restore();
}

} // namespace vundel
