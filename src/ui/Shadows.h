#pragma once

// Soft shadows drawn with QPainter: blurred copies of a shape.

#include <QColor>
#include <QImage>
#include <QPointF>

class QPainter;
class QPainterPath;

namespace vundel {

class Shadows {
public:
    /// A Gaussian-like blur of a premultiplied image; `radius` is about two
    /// standard deviations.
    static QImage blurred(const QImage& image, qreal radius);

    /// A layer `canvas` large holding the shadow cast inwards from the edge of
    /// `shape`, as if the shape were a hole and the light came from opposite
    /// `offset`; transparent outside the shape.
    static QImage innerShadow(const QPainterPath& shape, const QColor& color, qreal radius,
                              QPointF offset, const QSize& canvas, qreal devicePixelRatio);
};

} // namespace vundel
