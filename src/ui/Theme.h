#pragma once

// Colours and text styles shared by every screen, in light and dark.

#include <QColor>
#include <QFont>
#include <QPalette>

namespace vundel {

/// The text styles of the interface; one point is one device-independent pixel.
enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    subheadline,
    body,
    callout,
    footnote,
    caption,
    caption2,
};

class Theme {
public:
    struct TextMetrics {
        int pixelSize;
        QFont::Weight weight;
    };

    /// Named inks for text and symbols; each follows the palette it is read from.
    enum class Ink { primary, secondary, accent, yellow, green, red, white, black, heroRed };

    static TextMetrics metrics(TextStyle style);
    /// The application font at the style's size and weight.
    static QFont font(TextStyle style);
    static QFont font(TextStyle style, QFont::Weight weight);
    /// The side of a symbol drawn beside text of this style.
    static int symbolSize(TextStyle style);

    /// Dark appearance, read from the lightness of the window colour.
    static bool isDark(const QPalette& palette);

    static QColor primaryColor(const QPalette& palette);
    static QColor secondaryColor(const QPalette& palette);
    static QColor accentColor(const QPalette& palette);
    static QColor yellowColor(const QPalette& palette);
    static QColor greenColor(const QPalette& palette);
    static QColor redColor(const QPalette& palette);
    /// The control-background colour: the plate of cards and panels.
    static QColor cardColor(const QPalette& palette);
    static QColor cardStrokeColor(const QPalette& palette);
    static QColor separatorColor(const QPalette& palette);
    /// The palest foreground grey, for loading placeholders.
    static QColor placeholderFill(const QPalette& palette);
    /// A translucent backing for small round controls.
    static QColor materialColor(const QPalette& palette);
    /// The plate of a bar along a window's edge (the announce bar's): a shade off the window.
    static QColor barColor(const QPalette& palette);
    static QColor heroRed(const QPalette& palette);
    static QColor heroRedDeep(const QPalette& palette);
    /// "HeroRed" or "HeroRedDeep"; an invalid colour for any other name.
    static QColor namedColor(const QString& name, const QPalette& palette);

    static QColor ink(Ink ink, const QPalette& palette);

    /// The palettes the application uses for light and dark appearance.
    static QPalette standardPalette(bool dark);

    /// `color` with its alpha multiplied by `opacity`.
    static QColor withOpacity(QColor color, qreal opacity);
};

} // namespace vundel
