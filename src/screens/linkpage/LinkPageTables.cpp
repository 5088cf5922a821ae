/*
 * Turns network and theme keys into labels, prompts, symbols and colours from two constant arrays.
 * Each array is indexed once, on first use, by a hash whose values point back into the array, and
 * the lookups of single entries go through these hashes. The key lists walk the arrays instead,
 * because a QHash keeps no order. Nothing changes after the hashes are built, so the methods can
 * be called in any order.
 */
#include "screens/linkpage/LinkPageTables.h"

#include <QHash>
#include <QStringList>

namespace vundel {

namespace {

// Key and symbol are read as Latin-1, label and prompt as UTF-8, so a character beyond ASCII
// belongs only in the last two.
struct Network {
    const char* key;
    const char* label;
    const char* placeholder; // UTF-8
    const char* symbol;
};

// Prompts name each site's own address without a scheme.
constexpr Network kNetworks[] = {
    {"instagram", "Instagram", "instagram.com/yourname", "camera"},
    {"tiktok", "TikTok", "tiktok.com/@yourname", "music.note"},
    {"youtube", "YouTube", "youtube.com/@yourname", "play.rectangle.fill"},
    {"x", "X", "x.com/yourname", "xmark"},
    {"facebook", "Facebook", "facebook.com/yourname", "person.2.fill"},
    {"snapchat", "Snapchat", "snapchat.com/add/yourname", "bubble.left.fill"},
    {"spotify", "Spotify", "open.spotify.com/artist/\u2026", "waveform"},
    {"audiomack", "Audiomack", "audiomack.com/yourname", "waveform"},
    {"soundcloud", "SoundCloud", "soundcloud.com/yourname", "cloud.fill"},
    {"apple_music", "Apple Music", "music.apple.com/\u2026", "music.note"},
    {"boomplay", "Boomplay", "boomplay.com/artists/\u2026", "play.circle.fill"},
    {"whatsapp", "WhatsApp", "+250 7XX XXX XXX", "phone.fill"},
    {"email", "Email", "you@example.com", "envelope.fill"},
    {"website", "Website", "yourwebsite.com", "globe"},
};

// The colours are 0xRRGGBB without an alpha byte. Taken directly as QRgb their alpha would be 0,
// fully transparent, so they go through opaque() before use.
struct Theme {
    const char* key;
    const char* label;
    QRgb primary;
    QRgb deep;
    QRgb glow;
};

// The swatch is the primary colour: one value, so the two can never drift apart.
constexpr Theme kThemes[] = {
    {"classic", "Classic", 0xFF6A3D, 0x4A0E2E, 0xFFC46B},
    {"ember", "Ember", 0xFF2D55, 0x3A0614, 0xFF9F6B},
    {"ocean", "Ocean", 0x19B5C9, 0x06223F, 0x9CF5E0},
    {"forest", "Forest", 0x2FCB78, 0x06301F, 0xE8FF6B},
    {"neon", "Neon", 0x7B5CFF, 0x12083F, 0xFF5CD6},
    {"gold", "Gold", 0xF2B632, 0x2E1F04, 0xFFF1B8},
    {"mono", "Mono", 0xE8E8EE, 0x111116, 0xFFFFFF},
};

// The hash stores pointers, which stay valid because the array has static storage. For a key it
// lacks, value() returns a null pointer, and the lookups below test for that.
const QHash<QString, const Network*>& networks() {
    // A function-local static is built once, safely under concurrent first use.
    static const QHash<QString, const Network*> map = [] {
        // Keys must be unique within the array: insert() replaces an earlier entry, so the last
        // row of a repeated key would win.
        QHash<QString, const Network*> m;
        for (const Network& n : kNetworks)
            m.insert(QString::fromLatin1(n.key), &n);
        return m;
    }();
    return map;
}

const QHash<QString, const Theme*>& themes() {
    static const QHash<QString, const Theme*> map = [] {
        QHash<QString, const Theme*> m;
        for (const Theme& t : kThemes)
            m.insert(QString::fromLatin1(t.key), &t);
        return m;
    }();
    return map;
}

// Drops the alpha bits and builds a colour with alpha 255: 0xFF6A3D becomes red 255, green 106,
// blue 61.
QColor opaque(QRgb rgb) {
    return QColor::fromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace

bool LinkPageTables::hasNetwork(const QString& network) {
    return networks().contains(network);
}

QString LinkPageTables::networkLabel(const QString& network) {
    const Network* n = networks().value(network);
    return n ? QString::fromUtf8(n->label) : network;
}

QString LinkPageTables::networkPlaceholder(const QString& network) {
    const Network* n = networks().value(network);
    return n ? QString::fromUtf8(n->placeholder) : QString();
}

QString LinkPageTables::networkSymbol(const QString& network) {
    const Network* n = networks().value(network);
    return n ? QString::fromLatin1(n->symbol) : QStringLiteral("link");
}

bool LinkPageTables::hasTheme(const QString& theme) {
    return themes().contains(theme);
}

QString LinkPageTables::themeLabel(const QString& theme) {
    const Theme* t = themes().value(theme);
    return t ? QString::fromLatin1(t->label) : theme;
}

QColor LinkPageTables::themeSwatch(const QString& theme) {
    const Theme* t = themes().value(theme);
    // The system grey of the light appearance.
    return t ? opaque(t->primary) : QColor::fromRgb(142, 142, 147);
}

LinkPagePalette LinkPageTables::palette(const QString& theme) {
    const Theme* t = themes().value(theme);
    // The fallback is used without a second null check, so the "classic" row must stay in the
    // table.
    if (!t)
        t = themes().value(QStringLiteral("classic"));
    return {opaque(t->primary), opaque(t->deep), opaque(t->glow)};
}

// Compares keys without consulting the table, so a new theme with a light primary colour needs its
// key added here. Unknown keys get white, which matches the "classic" palette they fall back to.
QColor LinkPageTables::inkColor(const QString& theme) {
    if (theme == QLatin1String("mono") || theme == QLatin1String("gold"))
        return QColor(Qt::black);
    return QColor(Qt::white);
}

// Keys come in the order of the array's rows.
QStringList LinkPageTables::networkKeys() {
    QStringList keys;
    for (const Network& n : kNetworks)
        keys << QString::fromLatin1(n.key);
    return keys;
}

QStringList LinkPageTables::themeKeys() {
    QStringList keys;
    for (const Theme& t : kThemes)
        keys << QString::fromLatin1(t.key);
    return keys;
}

} // namespace vundel
