// The network and theme tables of the link page, their fallbacks and the ink rule.

#include "screens/linkpage/LinkPagePreview.h"
#include "screens/linkpage/LinkPageTables.h"

#include <QTest>

using namespace vundel;

// Checks LinkPageTables and the palette the preview derives from a theme, all through static
// functions, so no server or widget is needed. Known keys are compared row by row, and separate
// tests pin down what an unknown key gets, since networks and themes come from the service and may
// be missing here.
class TestLinkTables : public QObject {
    Q_OBJECT

private slots:
    void networks_data();
    void networks();
    void unknownNetwork();
    void sharedSymbols();
    void themes_data();
    void themes();
    void unknownTheme_data();
    void unknownTheme();
    void ink_data();
    void ink();
};

void TestLinkTables::networks_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("symbol");
    // The key also names the row, so a failure says which network is wrong. The four columns must
    // be filled in the order in which they were added above.
    const auto row = [](const char* key, const char* label, const QString& placeholder,
                        const char* symbol) {
        QTest::newRow(key) << QString(key) << QString(label) << placeholder << QString(symbol);
    };
    row("instagram", "Instagram", "instagram.com/yourname", "camera");
    row("tiktok", "TikTok", "tiktok.com/@yourname", "music.note");
    row("youtube", "YouTube", "youtube.com/@yourname", "play.rectangle.fill");
    row("x", "X", "x.com/yourname", "xmark");
    row("facebook", "Facebook", "facebook.com/yourname", "person.2.fill");
    row("snapchat", "Snapchat", "snapchat.com/add/yourname", "bubble.left.fill");
    row("spotify", "Spotify", QString::fromUtf8("open.spotify.com/artist/…"), "waveform");
    row("audiomack", "Audiomack", "audiomack.com/yourname", "waveform");
    row("soundcloud", "SoundCloud", "soundcloud.com/yourname", "cloud.fill");
    row("apple_music", "Apple Music", QString::fromUtf8("music.apple.com/…"), "music.note");
    row("boomplay", "Boomplay", QString::fromUtf8("boomplay.com/artists/…"), "play.circle.fill");
    row("whatsapp", "WhatsApp", "+250 7XX XXX XXX", "phone.fill");
    row("email", "Email", "you@example.com", "envelope.fill");
    row("website", "Website", "yourwebsite.com", "globe");
}

void TestLinkTables::networks() {
    QFETCH(QString, key);
    QFETCH(QString, label);
    QFETCH(QString, placeholder);
    QFETCH(QString, symbol);
    // Checked on its own because a label cannot prove that a key is known: an unknown key comes
    // back as its own label.
    QVERIFY(LinkPageTables::hasNetwork(key));
    QCOMPARE(LinkPageTables::networkLabel(key), label);
    QCOMPARE(LinkPageTables::networkPlaceholder(key), placeholder);
    QCOMPARE(LinkPageTables::networkSymbol(key), symbol);
    // Equals the number of rows above. A network added to the table without a row here fails this
    // line, so both have to change together.
    QCOMPARE(LinkPageTables::networkKeys().size(), 14);
}

// An unknown network is still usable: its key is the label, the placeholder is empty and the
// symbol is link.
void TestLinkTables::unknownNetwork() {
    QVERIFY(!LinkPageTables::hasNetwork("threads"));
    QCOMPARE(LinkPageTables::networkLabel("threads"), QString("threads"));
    QCOMPARE(LinkPageTables::networkPlaceholder("threads"), QString());
    QCOMPARE(LinkPageTables::networkSymbol("threads"), QString("link"));
    // Exact, case-sensitive keys.
    QCOMPARE(LinkPageTables::networkLabel("Instagram"), QString("Instagram"));
    // Instagram with a capital is an unknown key. Its label above looks right only because it is
    // the key itself; the symbol gives it away.
    QCOMPARE(LinkPageTables::networkSymbol("Instagram"), QString("link"));
}

// Symbols are not unique: spotify and audiomack share waveform, tiktok and apple_music share
// music.note. A symbol therefore cannot be used to find its network.
void TestLinkTables::sharedSymbols() {
    QCOMPARE(LinkPageTables::networkSymbol("spotify"), LinkPageTables::networkSymbol("audiomack"));
    QVERIFY(LinkPageTables::networkLabel("spotify") != LinkPageTables::networkLabel("audiomack"));
    QCOMPARE(LinkPageTables::networkSymbol("tiktok"), LinkPageTables::networkSymbol("apple_music"));
}

void TestLinkTables::themes_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    // Red, green and blue as fractions of 255, rounded to three decimals. They describe the same
    // colour as primary, so the two columns have to be changed together.
    QTest::addColumn<QList<double>>("swatch");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("deep");
    QTest::addColumn<QString>("glow");
    QTest::newRow("classic") << "classic"
                             << "Classic" << QList<double>{1.0, 0.416, 0.239} << "#ff6a3d"
                             << "#4a0e2e"
                             << "#ffc46b";
    QTest::newRow("ember") << "ember"
                           << "Ember" << QList<double>{1.0, 0.176, 0.333} << "#ff2d55"
                           << "#3a0614"
                           << "#ff9f6b";
    QTest::newRow("ocean") << "ocean"
                           << "Ocean" << QList<double>{0.098, 0.71, 0.788} << "#19b5c9"
                           << "#06223f"
                           << "#9cf5e0";
    QTest::newRow("forest") << "forest"
                            << "Forest" << QList<double>{0.184, 0.796, 0.471} << "#2fcb78"
                            << "#06301f"
                            << "#e8ff6b";
    QTest::newRow("neon") << "neon"
                          << "Neon" << QList<double>{0.482, 0.361, 1.0} << "#7b5cff"
                          << "#12083f"
                          << "#ff5cd6";
    QTest::newRow("gold") << "gold"
                          << "Gold" << QList<double>{0.949, 0.714, 0.196} << "#f2b632"
                          << "#2e1f04"
                          << "#fff1b8";
    QTest::newRow("mono") << "mono"
                          << "Mono" << QList<double>{0.91, 0.91, 0.933} << "#e8e8ee"
                          << "#111116"
                          << "#ffffff";
}

void TestLinkTables::themes() {
    QFETCH(QString, key);
    QFETCH(QString, label);
    QFETCH(QList<double>, swatch);
    QFETCH(QString, primary);
    QFETCH(QString, deep);
    QFETCH(QString, glow);
    QVERIFY(LinkPageTables::hasTheme(key));
    QCOMPARE(LinkPageTables::themeLabel(key), label);
    const LinkPagePalette palette = LinkPagePreview::palette(key);
    // name() gives #rrggbb and leaves out the alpha, which is why the primary's opacity is checked
    // separately below.
    QCOMPARE(palette.primary.name(), primary);
    QCOMPARE(palette.deep.name(), deep);
    QCOMPARE(palette.glow.name(), glow);
    QCOMPARE(palette.primary.alphaF(), 1.0);
    // The swatch written with three decimals gives the primary's 8-bit components.
    const QColor fromFractions =
        QColor::fromRgbF(float(swatch[0]), float(swatch[1]), float(swatch[2]));
    const QColor shown = LinkPageTables::themeSwatch(key);
    // The swatch beside a theme's name and the primary colour of its preview must be the same.
    QCOMPARE(shown.name(), palette.primary.name());
    // Rounding matters here: for ocean 0.098 * 255 = 24.99, which rounds to 25, the 19 in #19b5c9,
    // whereas cutting off would give 24.
    QCOMPARE(qRound(swatch[0] * 255), shown.red());
    QCOMPARE(qRound(swatch[1] * 255), shown.green());
    QCOMPARE(qRound(swatch[2] * 255), shown.blue());
    QCOMPARE(fromFractions.alphaF(), 1.0f);
    // One for each row above, so a new theme needs a row as well.
    QCOMPARE(LinkPageTables::themeKeys().size(), 7);
}

void TestLinkTables::unknownTheme_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("sunset") << "sunset";
    QTest::newRow("empty") << "";
    // Differs from a known key by its capital alone, which is enough to make it unknown.
    QTest::newRow("capitalised") << "Classic";
}

void TestLinkTables::unknownTheme() {
    QFETCH(QString, key);
    QVERIFY(!LinkPageTables::hasTheme(key));
    // The fallbacks differ from one another: the preview takes the classic colours, but the label
    // stays the key and the swatch below is a neutral grey, so an unknown theme does not pass for
    // classic in a list.
    QCOMPARE(LinkPagePreview::palette(key), LinkPagePreview::palette("classic"));
    QCOMPARE(LinkPageTables::inkColor(key), QColor(Qt::white));
    QCOMPARE(LinkPageTables::themeLabel(key), key);
    QCOMPARE(LinkPageTables::themeSwatch(key), QColor(142, 142, 147));
}

// The ink is black for mono and gold, whose primary colours are light, and white for the other
// keys tried, known or not.
void TestLinkTables::ink_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("mono") << "mono" << QColor(Qt::black);
    QTest::newRow("gold") << "gold" << QColor(Qt::black);
    // With a capital this is not the mono theme, so it gets the white of an unknown key.
    QTest::newRow("Mono") << "Mono" << QColor(Qt::white);
    QTest::newRow("ocean") << "ocean" << QColor(Qt::white);
    QTest::newRow("classic") << "classic" << QColor(Qt::white);
    QTest::newRow("unknown") << "midnight" << QColor(Qt::white);
}

void TestLinkTables::ink() {
    QFETCH(QString, key);
    QFETCH(QColor, ink);
    QCOMPARE(LinkPageTables::inkColor(key), ink);
}

QTEST_MAIN(TestLinkTables)
#include "tst_link_tables.moc"
