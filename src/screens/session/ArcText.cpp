/*
 * Splits a text into user-perceived characters, gives each an angle on the arc in proportion to
 * its width, and draws them one by one. layout() yields plain positions, which paint() takes back
 * unchanged; both measure with font(), so they have to keep using the same one.
 */
#include "screens/session/ArcText.h"

#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <cmath>
#include <numeric>

namespace vundel {

QFont ArcText::font() {
    QFont f = Theme::font(TextStyle::body, QFont::Bold);
    f.setPixelSize(13);
    return f;
}

QStringList ArcText::graphemes(const QString& text) {
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            out.push_back(text.mid(start, end - start));
        start = end;
    }
    return out;
}

QList<ArcText::Glyph> ArcText::layout(const QStringList& glyphs, const QList<double>& advances,
                                      double h0, const QSizeF& canvas, double inset) {
    QList<Glyph> out;
    if (glyphs.isEmpty() || glyphs.size() != advances.size())
        return out;
    // The radius reaches the feet of the glyphs, so their tops stay `inset` inside the canvas. A
    // 200 by 100 canvas with inset 10 and height 16 gives 100 - 10 - 16 = 74.
    const double r = std::min(canvas.height(), canvas.width() * 0.5) - inset - h0;
    if (!(r > 0))
        return out;
    const double total = std::accumulate(advances.begin(), advances.end(), 0.0) / r;
    // Half the total angle to the left centres the text. At radius 74, advances adding up to 74
    // span 1 radian from -0.5; a first glyph of 7.4 takes 0.1 and stands at -0.45, near x = 67.8,
    // y = 33.4.
    double current = -total / 2;
    out.reserve(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const double d = advances[i] / r;
        const double theta = current + d * 0.5;
        out.push_back({glyphs[i], canvas.width() * 0.5 + std::sin(theta) * r,
                       canvas.height() - std::cos(theta) * r, theta});
        current += d;
    }
    return out;
}

QList<ArcText::Glyph> ArcText::layout(const QString& text, const QSizeF& canvas, double inset) {
    const QStringList glyphs = graphemes(text);
    if (glyphs.isEmpty())
        return {};
    const QFontMetricsF fm(font());
    QList<double> advances;
    advances.reserve(glyphs.size());
    for (const QString& g : glyphs)
        advances.push_back(fm.horizontalAdvance(g) + 0.5);
    return layout(glyphs, advances, fm.height(), canvas, inset);
}

void ArcText::paint(QPainter& painter, const QList<Glyph>& glyphs, const QPalette& palette) {
    if (glyphs.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(Theme::secondaryColor(palette));
    const QFontMetricsF fm(font());
    for (const Glyph& g : glyphs) {
        // Saved for each glyph, since translate and rotate would otherwise add up from one to the
        // next.
        painter.save();
        painter.translate(g.x, g.y);
        painter.rotate(g.angle * 180.0 / M_PI);
        const double w = fm.horizontalAdvance(g.text);
        // Bottom centre at the origin: the baseline sits a descent above the glyph's foot.
        painter.drawText(QPointF(-w / 2, -fm.descent()), g.text);
        painter.restore();
    }
    painter.restore();
}

} // namespace vundel
