/*
 * Supplies the fonts and colours of the interface through static functions that keep no state.
 * Colours are worked out from the palette passed in on each call, so a caller that stores one must
 * ask again when its palette changes. Some are palette roles, some are such a role with reduced
 * alpha, and others are fixed pairs chosen by isDark(). ink() and namedColor() only route to these
 * functions, and standardPalette() builds palettes for them to read.
 */
#include "ui/Theme.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace vundel {

// The single source of sizes and weights: both font() overloads and symbolSize() read it, so a
// change here moves text and symbols together. A value outside the enum falls back to the body
// metrics.
Theme::TextMetrics Theme::metrics(TextStyle style) {
    switch (style) {
    case TextStyle::largeTitle:
        return {26, QFont::Normal};
    case TextStyle::title:
        return {22, QFont::Normal};
    case TextStyle::title2:
        return {17, QFont::Normal};
    case TextStyle::title3:
        return {15, QFont::Normal};
    case TextStyle::headline:
        return {13, QFont::Bold};
    case TextStyle::subheadline:
        return {11, QFont::Normal};
    case TextStyle::body:
        return {13, QFont::Normal};
    case TextStyle::callout:
        return {12, QFont::Normal};
    case TextStyle::footnote:
        return {10, QFont::Normal};
    case TextStyle::caption:
        return {10, QFont::Normal};
    case TextStyle::caption2:
        return {10, QFont::Medium};
    }
    return {13, QFont::Normal};
}

QFont Theme::font(TextStyle style) {
    return font(style, metrics(style).weight);
}

// Starts from the application font, so the family follows the user's setting. setPixelSize()
// replaces any point size that font had. The weight given here overrides the style's own.
QFont Theme::font(TextStyle style, QFont::Weight weight) {
    QFont f = QApplication::font();
    f.setPixelSize(metrics(style).pixelSize);
    f.setWeight(weight);
    return f;
}

// Body text of 13 gives 15.99, so a 16 pixel symbol; a caption of 10 gives 12.3, so 12.
int Theme::symbolSize(TextStyle style) {
    return qRound(metrics(style).pixelSize * 1.23);
}

// Looks at the window role alone. The dark palette below has a window lightness of about 0.15 and
// the light fallback's #efefef about 0.94, both well clear of the limit.
bool Theme::isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

// Multiplies instead of replacing, so a colour already at alpha 0.5 taken at 0.5 ends at 0.25. The
// colour is passed by value and the caller's stays as it was.
QColor Theme::withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

QColor Theme::primaryColor(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}

// Made by alpha and not by a fixed grey, so it blends with whatever surface lies under it.
QColor Theme::secondaryColor(const QPalette& palette) {
    return withOpacity(primaryColor(palette), 0.55);
}

QColor Theme::accentColor(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}

QColor Theme::yellowColor(const QPalette& palette) {
    return isDark(palette) ? QColor(0xff, 0xd4, 0x26) : QColor(0xf5, 0xb8, 0x00);
}

QColor Theme::greenColor(const QPalette& palette) {
    return isDark(palette) ? QColor(0x34, 0xc7, 0x59) : QColor(0x1e, 0x9e, 0x45);
}

QColor Theme::redColor(const QPalette& palette) {
    // Dark enough on white, light enough on near-black, for text as well as fills.
    return isDark(palette) ? QColor(0xff, 0x5b, 0x4f) : QColor(0xd9, 0x2c, 0x20);
}

QColor Theme::cardColor(const QPalette& palette) {
    return palette.color(QPalette::Base);
}

QColor Theme::cardStrokeColor(const QPalette& palette) {
    return withOpacity(primaryColor(palette), 0.08);
}

// The line is a little stronger on dark windows, 0.16 against 0.12.
QColor Theme::separatorColor(const QPalette& palette) {
    return withOpacity(primaryColor(palette), isDark(palette) ? 0.16 : 0.12);
}

QColor Theme::placeholderFill(const QPalette& palette) {
    return withOpacity(primaryColor(palette), isDark(palette) ? 0.12 : 0.09);
}

QColor Theme::materialColor(const QPalette& palette) {
    return isDark(palette) ? QColor(0x4a, 0x4a, 0x4c, 190) : QColor(0xff, 0xff, 0xff, 200);
}

// lighter(118) raises the colour's value by 18 percent, so a window of value 40 goes to about 47,
// while pure black stays black. A light window moves halfway to white instead: 239 becomes 247.
QColor Theme::barColor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    if (isDark(palette))
        return window.lighter(118);
    return QColor((window.red() + 255) / 2, (window.green() + 255) / 2, (window.blue() + 255) / 2);
}

QColor Theme::heroRed(const QPalette& palette) {
    return isDark(palette) ? QColor(0xeb, 0x34, 0x47) : QColor(0xe0, 0x26, 0x3a);
}

QColor Theme::heroRedDeep(const QPalette& palette) {
    return isDark(palette) ? QColor(0x9e, 0x13, 0x28) : QColor(0xa8, 0x10, 0x2a);
}

// The match is exact and case-sensitive. Callers can tell an unknown name by isValid() being
// false.
QColor Theme::namedColor(const QString& name, const QPalette& palette) {
    if (name == QLatin1String("HeroRed"))
        return heroRed(palette);
    if (name == QLatin1String("HeroRedDeep"))
        return heroRedDeep(palette);
    return {};
}

// White and black ignore the palette; the other inks are read from it. A value outside the enum
// gives the primary colour.
QColor Theme::ink(Ink ink, const QPalette& palette) {
    switch (ink) {
    case Ink::primary:
        return primaryColor(palette);
    case Ink::secondary:
        return secondaryColor(palette);
    case Ink::accent:
        return accentColor(palette);
    case Ink::yellow:
        return yellowColor(palette);
    case Ink::green:
        return greenColor(palette);
    case Ink::red:
        return redColor(palette);
    case Ink::white:
        return Qt::white;
    case Ink::black:
        return Qt::black;
    case Ink::heroRed:
        return heroRed(palette);
    }
    return primaryColor(palette);
}

QPalette Theme::standardPalette(bool dark) {
    if (!dark) {
        // The factory's caller owns the new style, so it is deleted here; the palette is a value
        // and outlives it. create() returns null when the style is not available.
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
            QPalette p = fusion->standardPalette();
            delete fusion;
            return p;
        }
        // This constructor derives the remaining roles from the one button colour.
        return QPalette(QColor(0xef, 0xef, 0xef));
    }
    const QColor window(0x26, 0x26, 0x28);
    const QColor base(0x1c, 0x1c, 0x1e);
    const QColor text(0xec, 0xec, 0xee);
    const QColor button(0x3a, 0x3a, 0x3c);
    const QColor disabledText(0x7c, 0x7c, 0x80);
    QPalette p;
    // setColor() without a group writes the active, inactive and disabled groups alike. The
    // disabled colours at the end must therefore stay after these calls, or they would be
    // overwritten.
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x2e));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, withOpacity(text, 0.45));
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    // The bevel shades all come from the button colour: its value of 60 becomes about 84, 72, 46
    // and 37 from Light down to Dark.
    p.setColor(QPalette::Light, button.lighter(140));
    p.setColor(QPalette::Midlight, button.lighter(120));
    p.setColor(QPalette::Mid, button.darker(130));
    p.setColor(QPalette::Dark, button.darker(160));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x8e, 0xe6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x5a, 0xa9, 0xff));
    p.setColor(QPalette::LinkVisited, QColor(0xb0, 0x8c, 0xff));
    p.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3c));
    p.setColor(QPalette::ToolTipText, text);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    // A grey highlight, so accentColor() also turns grey for a palette whose current group is
    // Disabled.
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x50, 0x54));
    return p;
}

} // namespace vundel
