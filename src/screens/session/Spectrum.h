#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

class QPainter;
class QPalette;

namespace vundel {

/// A row of rounded bars under the dome whose heights follow a sum of sine waves of time.
class Spectrum {
public:
    static constexpr double kBarWidth = 2.5;
    static constexpr double kGap = 2.5;
    static constexpr double kMaxHeight = 18;

    struct Bar {
        int index = 0;
        QRectF rect;
        double fade = 1; // 1 in the middle, 0.3 at the rim
    };
    struct Layout {
        int count = 0; // bars the row has room for, drawn or skipped
        QList<Bar> bars;
    };

    /// All in double precision: `time` is seconds since 2001 and large.
    static Layout layout(double time, const QSizeF& canvas, double barWidth = kBarWidth,
                         double gap = kGap, double maxHeight = kMaxHeight);
    static void paint(QPainter& painter, const Layout& layout, const QPalette& palette);
};

} // namespace vundel
