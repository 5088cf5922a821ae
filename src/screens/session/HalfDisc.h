#pragma once

#include <QPainterPath>
#include <QRectF>

class QPainter;
class QPalette;

namespace vundel {

/// The upper half of a circle standing on the bottom edge of its rectangle: the arc alone,
/// open, so a fill closes it along the diameter and a stroke draws only the curve.
class HalfDisc {
public:
    static QPainterPath path(const QRectF& rect);
};

/// The hero's background: the half disc filled from the centre outwards and outlined with a
/// gradient from top to bottom.
class Dome {
public:
    static void paint(QPainter& painter, const QRectF& rect, const QPalette& palette);
};

} // namespace vundel
