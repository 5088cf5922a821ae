/*
 * Lays out text with the digits 0 to 9 in equal cells. walk() is the single layout routine: it
 * hands each piece and its x offset to a visitor and returns the total width. Measuring passes a
 * visitor that does nothing and drawing passes one that paints, so the two agree. elided() tries
 * shorter and shorter cuts against the same measurement.
 */
#include "ui/TabularFigures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace vundel::TabularFigures {

namespace {

// ASCII digits only; digits of other scripts pass through as ordinary text.
bool isFigure(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qreal cellWidth(const QFontMetricsF& metrics) {
    qreal widest = 0;
    for (char d = '0'; d <= '9'; ++d)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(d)));
    return widest;
}

// Runs of other characters keep their shaping and kerning; figures stand alone.
template <typename Visit>
qreal walk(const QFontMetricsF& metrics, const QString& text, Visit&& visit) {
    const qreal cell = cellWidth(metrics);
    qreal x = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (isFigure(text[i])) {
            const QString figure(text[i]);
            // In a cell 8 wide, a "1" that advances 5 starts 1.5 to the right of the cell's edge.
            visit(figure, x + (cell - metrics.horizontalAdvance(figure)) / 2);
            x += cell;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !isFigure(text[end]))
            ++end;
        const QString run = text.mid(i, end - i);
        visit(run, x);
        x += metrics.horizontalAdvance(run);
        i = end;
    }
    return x;
}

} // namespace

qreal horizontalAdvance(const QFont& font, const QString& text) {
    return walk(QFontMetricsF(font), text, [](const QString&, qreal) {});
}

QString elided(const QFont& font, const QString& text, qreal width) {
    if (horizontalAdvance(font, text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1)
        ends.append(finder.position());
    // The last boundary is the end of the text, which is already known not to fit, so the search
    // starts one before it: "ab" has boundaries 1 and 2 and first tries "a…". Going from long to
    // short, the first fit keeps the most text.
    for (qsizetype k = ends.size() - 2; k >= 0; --k) {
        const QString cut = text.left(ends[k]) + ellipsis;
        if (horizontalAdvance(font, cut) <= width)
            return cut;
    }
    // With no character left, the ellipsis stands alone, or nothing if even that is too wide.
    return horizontalAdvance(font, ellipsis) <= width ? ellipsis : QString();
}

void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text) {
    const QFontMetricsF metrics(painter.font());
    const qreal width = horizontalAdvance(painter.font(), text);
    qreal left = rect.left();
    if (alignment & Qt::AlignRight)
        left = rect.right() - width;
    else if (alignment & Qt::AlignHCenter)
        left = rect.left() + (rect.width() - width) / 2;
    // Centres the line's height, then goes down to the baseline: in a rectangle 20 high, ascent 12
    // and descent 3 put it 2.5 + 12 = 14.5 below the top.
    qreal baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    if (alignment & Qt::AlignTop)
        baseline = rect.top() + metrics.ascent();
    else if (alignment & Qt::AlignBottom)
        baseline = rect.bottom() - metrics.descent();
    walk(metrics, text, [&](const QString& piece, qreal x) {
        painter.drawText(QPointF(left + x, baseline), piece);
    });
}

} // namespace vundel::TabularFigures
