/*
 * Lays out the spectrum's bars for one moment and paints them. layout() depends on nothing but its
 * arguments, so the same time and size give the same bars, and paint() draws that result without
 * changing it.
 */
#include "screens/session/Spectrum.h"

#include "ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vundel {

Spectrum::Layout Spectrum::layout(double t, const QSizeF& canvas, double bw, double gp, double mh) {
    Layout out;
    const double cx = canvas.width() * 0.5;
    const double R = std::min(canvas.height(), cx);
    const double p = bw + gp;
    if (p <= 0)
        return out;
    // n bars have only n - 1 gaps, hence the added gap. A 100 by 60 canvas with bars and gaps of
    // 2.5 gives 102.5 / 5 = 20.5, so 20 bars starting at x = 1.25.
    const double count = (2 * R + gp) / p;
    const int n = count > 0 ? int(std::trunc(count)) : 0;
    out.count = n;
    if (n < 1)
        return out;
    const double x0 = cx - (n * p - gp) * 0.5;
    const double T = t * 0.35;
    out.bars.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double m = double(i);
        const double x = p * m + x0;
        const double o = bw * 0.5 + x - cx;
        // The dome's height above the bar's centre, less 2; bars with 2 or less are skipped but
        // still counted.
        const double a = std::sqrt(std::max(R * R - o * o, 0.0)) - 2;
        if (!(a > 2))
            continue;
        double s = std::sin(m * 1.7 + (m * 0.37 + 2.1) * T) * 0.5;
        s = std::sin(m * 0.9 + (m * 0.21 + 3.3) * T) * 0.3 + s;
        s = std::sin(m * 2.3 + 1.3 * T) * 0.2 + s;
        // The weights 0.5, 0.3 and 0.2 keep s within -1 and 1, so the height runs from 0.15 to 1
        // times mh.
        double h = ((s + 1) * 0.85 * 0.5 + 0.15) * mh;
        h = std::min(std::max(h, 2.0), a);
        const double f = std::abs(o) / R * -0.7 + 1;
        out.bars.push_back({i, QRectF(x, canvas.height() - h, bw, h), f});
    }
    return out;
}

void Spectrum::paint(QPainter& painter, const Layout& layout, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor primary = Theme::primaryColor(palette);
    for (const Bar& bar : layout.bars) {
        QLinearGradient fill(bar.rect.topLeft(), bar.rect.bottomLeft());
        fill.setColorAt(0, Theme::withOpacity(primary, bar.fade * 0.34));
        fill.setColorAt(1, Theme::withOpacity(primary, 0.06));
        painter.setBrush(fill);
        const qreal radius = bar.rect.width() * 0.5;
        painter.drawRoundedRect(bar.rect, radius, radius);
    }
    painter.restore();
}

} // namespace vundel
