/*
 * Blurs images in software and builds inset shadows from them. An inner shadow starts as a
 * colour-filled frame with the offset shape cut out; blurring lets the colour bleed into the hole,
 * and clipping to the shape keeps that bleed alone. The frame is worked on in device pixels, with
 * the ratio applied by hand until the blurred image is ready to be drawn.
 */
#include "ui/Shadows.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace vundel {

namespace {

// One pass of a running-sum box blur over rows (or columns) of 32-bit pixels.
void boxPass(QImage& image, int half, bool horizontal) {
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int window = 2 * half + 1;
    // The sums read from this copy, since at() overwrites the pixels as the window moves along.
    std::vector<QRgb> line(size_t(length), 0);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb c = line[size_t(i)];
            sum[0] += sign * qAlpha(c);
            sum[1] += sign * qRed(c);
            sum[2] += sign * qGreen(c);
            sum[3] += sign * qBlue(c);
        };
        // Loads the window short of its last pixel, which the loop adds first. With half 1, alphas
        // 0, 255, 0 become 85, 85, 85; pixels past the ends count as transparent.
        for (int i = -half; i < half; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + half, 1);
            at(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i - half, -1);
        }
    }
}

} // namespace

QImage Shadows::blurred(const QImage& source, qreal radius) {
    // Premultiplied channels can be averaged directly; transparent pixels then add no colour of
    // their own.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A radius of 10 gives half 5, an 11-pixel window; radius 0 still blurs with half 1.
    const int half = qMax(1, qRound(radius / 2.0));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, half, true);
        boxPass(image, half, false);
    }
    return image;
}

QImage Shadows::innerShadow(const QPainterPath& shape, const QColor& color, qreal radius,
                            QPointF offset, const QSize& canvas, qreal devicePixelRatio) {
    const qreal dpr = devicePixelRatio;
    // Radius 8 with offset (0, 3) gives 19, beyond the 12 that three passes of half 4 spread plus
    // the shift of 3.
    const int margin = qCeil(radius * 2 + qMax(qAbs(offset.x()), qAbs(offset.y())));
    const QRectF bounds = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    QImage frame((bounds.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    QImage layer((QSizeF(canvas) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull() || layer.isNull())
        return {};
    frame.fill(Qt::transparent);
    {
        // Colour everywhere but a copy of the shape moved by the offset.
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.translate(-bounds.topLeft());
        p.fillRect(bounds, color);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(shape.translated(offset), Qt::black);
    }
    QImage soft = blurred(frame, radius * dpr);
    soft.setDevicePixelRatio(dpr);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(shape);
        p.drawImage(bounds.topLeft(), soft);
    }
    return layer;
}

} // namespace vundel
