#pragma once

// Symbol names of the interface, drawn from one bundled open icon set.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QStringList>

class QPainter;
class QRectF;

namespace vundel {

class Symbols {
public:
    /// Every symbol name the interface uses, sorted.
    static const QStringList& names();
    static bool contains(const QString& name);
    /// The bundled SVG of the symbol, or an empty text for an unknown name.
    static QString resourcePath(const QString& name);

    /// Tinted at paint time with the application's text colour for the icon's mode.
    static QIcon icon(const QString& name);
    /// Tinted with `color` in every mode but Disabled, which fades it.
    static QIcon icon(const QString& name, const QColor& color);

    /// A square picture `size` pixels wide (device-independent), cached. Null for
    /// an unknown name.
    static QPixmap pixmap(const QString& name, int size, const QColor& color,
                          qreal devicePixelRatio = 1.0);
    /// Draws the symbol centred in `rect`, as large as fits.
    static void paint(QPainter& painter, const QRectF& rect, const QString& name,
                      const QColor& color);

    /// Any bundled SVG (not only symbols), tinted and cached the same way.
    static QPixmap tintedSvg(const QString& resource, const QSize& size, const QColor& color,
                             qreal devicePixelRatio = 1.0);

    /// Makes sure the bundled resources are registered; safe to call often.
    static void ensureResources();
};

} // namespace vundel
