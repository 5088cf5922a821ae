#pragma once

// Amounts whose digits all take the same width, so that a number keeps its width as it
// counts and amounts line up: every digit is drawn centred in a cell as wide as the font's
// widest digit. Qt 6.4 cannot ask a font for its tabular figures (QFont::setFeature came in
// 6.6), and a desktop font's digits may be proportional.

#include <Qt>

class QFont;
class QPainter;
class QRectF;
class QString;

namespace vundel::TabularFigures {

/// The width of `text` on one line, digits in equal cells.
qreal horizontalAdvance(const QFont& font, const QString& text);
/// `text` cut at its end with "…" so that it fits `width` (whole characters).
QString elided(const QFont& font, const QString& text, qreal width);
/// Draws `text` on one line in `rect` with the painter's font and pen, placed by the
/// horizontal and vertical flags of `alignment` (left and centred when none).
void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text);

} // namespace vundel::TabularFigures
