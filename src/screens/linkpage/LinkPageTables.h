#pragma once

// The fixed tables that turn the link page's network and theme keys into
// labels, prompts, symbols and colours.

#include <QColor>
#include <QString>

namespace vundel {

/// The three colours of a page theme.
struct LinkPagePalette {
    QColor primary; // call to action, spotlight rows, avatar ring, top glow
    QColor deep;    // the dark base of the page
    QColor glow;    // a light accent; nothing on the page draws with it yet

    friend bool operator==(const LinkPagePalette&, const LinkPagePalette&) = default;
};

/// Lookups are exact and case-sensitive; keys the tables lack fall back as
/// each function says, so a key new to this client still draws.
class LinkPageTables {
public:
    static bool hasNetwork(const QString& network);
    /// The label, else the key itself.
    static QString networkLabel(const QString& network);
    /// The grey prompt of the network's field, else nothing.
    static QString networkPlaceholder(const QString& network);
    /// The preview's symbol, else "link".
    static QString networkSymbol(const QString& network);

    static bool hasTheme(const QString& theme);
    /// The label, else the key itself.
    static QString themeLabel(const QString& theme);
    /// The picker's swatch, else the system grey.
    static QColor themeSwatch(const QString& theme);
    /// The theme's palette, else that of "classic".
    static LinkPagePalette palette(const QString& theme);
    /// Text and symbols on the primary colour: black for "mono" and "gold", white otherwise.
    static QColor inkColor(const QString& theme);

    /// Every key of the tables, for tests and fixtures.
    static QStringList networkKeys();
    static QStringList themeKeys();
};

} // namespace vundel
