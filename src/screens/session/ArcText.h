#pragma once

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;
class QPalette;

namespace vundel {

/// A short text laid glyph by glyph along the top of a circle whose centre is the middle of
/// the canvas's bottom edge; each glyph stands upright on the radius.
class ArcText {
public:
    struct Glyph {
        QString text;
        double x = 0; // bottom centre of the glyph
        double y = 0;
        double angle = 0; // radians, clockwise on screen from upright
    };

    static QFont font();
    /// The user-perceived characters of `text`.
    static QStringList graphemes(const QString& text);
    /// Placement from measured glyphs: `advances` already include the extra half point.
    /// Empty when there is no glyph or no room for a positive radius.
    static QList<Glyph> layout(const QStringList& glyphs, const QList<double>& advances,
                               double glyphHeight, const QSizeF& canvas, double inset);
    /// Measures `text` in the arc's font and places it.
    static QList<Glyph> layout(const QString& text, const QSizeF& canvas, double inset);
    static void paint(QPainter& painter, const QList<Glyph>& glyphs, const QPalette& palette);
};

} // namespace vundel
