// Every symbol name the screens use draws a bundled picture, tinted as asked;
// the brand mark is tinted the same way.

#include "ui/BrandMark.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include "ui/PulseAnimation.h"

#include <QApplication>
#include <QImage>
#include <QTest>

using namespace vundel;

namespace {

// Every symbol name that any screen of the application names.
const QStringList kUsedSymbols = {
    QStringLiteral("arrow.clockwise"),
    QStringLiteral("arrow.up.right"),
    QStringLiteral("arrow.up.right.square"),
    QStringLiteral("banknote"),
    QStringLiteral("banknote.fill"),
    QStringLiteral("bell"),
    QStringLiteral("bell.badge"),
    QStringLiteral("bell.badge.fill"),
    QStringLiteral("bell.slash"),
    QStringLiteral("bubble.left"),
    QStringLiteral("bubble.left.fill"),
    QStringLiteral("calendar"),
    QStringLiteral("calendar.badge.plus"),
    QStringLiteral("camera"),
    QStringLiteral("checkmark"),
    QStringLiteral("checkmark.circle"),
    QStringLiteral("checkmark.circle.fill"),
    QStringLiteral("circle.fill"),
    QStringLiteral("clock"),
    QStringLiteral("cloud.fill"),
    QStringLiteral("doc.on.doc"),
    QStringLiteral("doc.text"),
    QStringLiteral("dot.radiowaves.left.and.right"),
    QStringLiteral("ellipsis.circle"),
    QStringLiteral("envelope"),
    QStringLiteral("envelope.fill"),
    QStringLiteral("exclamationmark"),
    QStringLiteral("exclamationmark.triangle.fill"),
    QStringLiteral("eye"),
    QStringLiteral("eye.slash"),
    QStringLiteral("flag"),
    QStringLiteral("flag.fill"),
    QStringLiteral("gift"),
    QStringLiteral("gift.fill"),
    QStringLiteral("globe"),
    QStringLiteral("hand.raised"),
    QStringLiteral("heart"),
    QStringLiteral("hourglass"),
    QStringLiteral("house"),
    QStringLiteral("link"),
    QStringLiteral("lock.fill"),
    QStringLiteral("mappin.and.ellipse"),
    QStringLiteral("megaphone.fill"),
    QStringLiteral("music.note"),
    QStringLiteral("pause"),
    QStringLiteral("pause.circle"),
    QStringLiteral("pause.circle.fill"),
    QStringLiteral("pencil"),
    QStringLiteral("person.2"),
    QStringLiteral("person.2.fill"),
    QStringLiteral("person.crop.circle.badge.xmark"),
    QStringLiteral("person.text.rectangle"),
    QStringLiteral("phone.fill"),
    QStringLiteral("photo"),
    QStringLiteral("photo.badge.plus"),
    QStringLiteral("photo.stack"),
    QStringLiteral("play"),
    QStringLiteral("play.circle.fill"),
    QStringLiteral("play.fill"),
    QStringLiteral("play.rectangle"),
    QStringLiteral("play.rectangle.fill"),
    QStringLiteral("plus"),
    QStringLiteral("qrcode"),
    QStringLiteral("questionmark"),
    QStringLiteral("record.circle"),
    QStringLiteral("record.circle.fill"),
    QStringLiteral("sparkles"),
    QStringLiteral("square.and.arrow.down"),
    QStringLiteral("square.and.arrow.up"),
    QStringLiteral("star.fill"),
    QStringLiteral("target"),
    QStringLiteral("waveform"),
    QStringLiteral("wifi.exclamationmark"),
    QStringLiteral("wifi.slash"),
    QStringLiteral("xmark"),
    QStringLiteral("xmark.circle"),
};

// Opaque pixels of `image`, and whether they all have `color`'s RGB.
struct Coverage {
    // Counts pixels with alpha of 250 or more, not only those at 255.
    int opaque = 0;
    // Starts true and is only ever cleared, so an image with no opaque pixel still reports true.
    // Read it together with `opaque` wherever an empty picture must fail.
    bool allOfColor = true;
};

// Walks every pixel once. The conversion gives one 32-bit layout whatever format the caller's
// picture came in, and both a pixmap's image and a rendered widget pass through here.
Coverage coverage(const QImage& source, const QColor& color) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Coverage c;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            // Softened edge pixels are left out because premultiplied storage rounds their colour.
            // A channel of 200 at alpha 128 is stored as 100 and reads back as 199, which would
            // fail an exact comparison; at alpha 250 it is stored as 196 and still reads back as
            // 200.
            if (qAlpha(px) < 250)
                continue;
            ++c.opaque;
            // The mask drops alpha on both sides, so a pixel at alpha 252 still matches and the
            // alpha of `color` plays no part.
            if ((px & 0xffffff) != (color.rgb() & 0xffffff))
                c.allOfColor = false;
        }
    }
    return c;
}

} // namespace

// Most of these tests draw into an image and let coverage() judge it, comparing RGB exactly. The
// palette belongs to the whole application, so the tests share it and must not rely on what an
// earlier one set.
class TestSymbols : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before every test function and every data row. Without it the dark palette
    // set by the palette and brand mark tests would carry over into the next one.
    void init() { QApplication::setPalette(Theme::standardPalette(false)); }

    // One row per name, so a failure names the symbol and the remaining symbols are still checked.
    void everyUsedSymbolResolves_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : kUsedSymbols)
            QTest::newRow(qPrintable(name)) << name;
    }
    // Follows a name through each stage in turn: the table, the resource path, the icon, then the
    // pixels. The first check that fails shows which stage lost the symbol.
    void everyUsedSymbolResolves() {
        QFETCH(QString, name);
        QVERIFY(Symbols::contains(name));
        QVERIFY(!Symbols::resourcePath(name).isEmpty());
        const QIcon icon = Symbols::icon(name);
        QVERIFY(!icon.isNull());
        const QPixmap pm = icon.pixmap(QSize(32, 32));
        QCOMPARE(pm.size(), QSize(32, 32));
        // Something is drawn, in the text colour of the palette.
        const Coverage c =
            coverage(pm.toImage(), QApplication::palette().color(QPalette::WindowText));
        // The count has to come first: for an empty picture the colour check below would pass. The
        // bar is low because thin outlines leave few fully opaque pixels.
        QVERIFY2(c.opaque > 8, qPrintable(name));
        QVERIFY(c.allOfColor);
    }

    // Compares two ordered lists, so Symbols::names() has to return its names sorted and without
    // duplicates. A symbol added to the table but not to kUsedSymbols fails here, as does one that
    // is listed but missing from the table.
    void theTableHoldsExactlyTheUsedSymbols() {
        QStringList expected = kUsedSymbols;
        expected.sort();
        QCOMPARE(Symbols::names(), expected);
    }

    void unknownNamesGiveNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown") << "rocket.fill";
        // Lookup goes by symbol name alone; "house" is known, but the same word with a file ending
        // is not.
        QTest::newRow("a file name") << "house.svg";
        QTest::newRow("the icon set's own name") << "house-door";
    }
    // All ways of asking must agree: an unknown name gives a null icon or pixmap, not a
    // placeholder picture.
    void unknownNamesGiveNothing() {
        QFETCH(QString, name);
        QVERIFY(!Symbols::contains(name));
        QVERIFY(Symbols::icon(name).isNull());
        QVERIFY(Symbols::icon(name, Qt::red).isNull());
        QVERIFY(Symbols::pixmap(name, 16, Qt::red).isNull());
    }

    void tintedWithAGivenColour_data() {
        QTest::addColumn<QColor>("color");
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("hero red") << Theme::heroRed(Theme::standardPalette(false));
        // This accent comes from the dark palette while init() has set the light one, so the row
        // also shows that the given colour wins over the application's.
        QTest::newRow("accent") << Theme::accentColor(Theme::standardPalette(true));
    }
    void tintedWithAGivenColour() {
        QFETCH(QColor, color);
        const QPixmap pm = Symbols::pixmap("record.circle.fill", 24, color);
        const Coverage c = coverage(pm.toImage(), color);
        // A filled symbol covers far more than an outline, hence a higher bar than the 8 used for
        // the whole table.
        QVERIFY(c.opaque > 50);
        QVERIFY(c.allOfColor);
        // The same request comes from the cache, identical.
        QCOMPARE(Symbols::pixmap("record.circle.fill", 24, color).toImage(), pm.toImage());
    }

    void sharpOnDenseScreens() {
        const QPixmap pm = Symbols::pixmap("house", 16, Qt::black, 2.0);
        // QPixmap::size() counts device pixels: 16 at a ratio of 2.0 gives 32.
        QCOMPARE(pm.size(), QSize(32, 32));
        QCOMPARE(pm.devicePixelRatio(), 2.0);
        const QPixmap viaIcon = Symbols::icon("house").pixmap(QSize(16, 16), 2.0);
        // Here the size is compared after division by the pixmap's own ratio, so 32 device pixels
        // at 2.0 count as 16.
        QCOMPARE(viaIcon.deviceIndependentSize(), QSizeF(16, 16));
    }

    // The icon is made under the light palette and drawn after the switch to dark, so its colour
    // has to be looked up when it is drawn, not when it is created.
    void iconsFollowThePaletteWhenNoColourIsGiven() {
        const QIcon icon = Symbols::icon("gift.fill");
        QApplication::setPalette(Theme::standardPalette(true));
        const QColor darkText = Theme::standardPalette(true).color(QPalette::WindowText);
        QVERIFY(coverage(icon.pixmap(24, 24).toImage(), darkText).allOfColor);
        // A disabled icon is drawn in the disabled text colour.
        const QColor disabled =
            Theme::standardPalette(true).color(QPalette::Disabled, QPalette::WindowText);
        // The disabled colour must come from the palette's Disabled group, not from Qt's usual
        // greying of the normal picture.
        QVERIFY(
            coverage(icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage(), disabled).allOfColor);
    }

    void brandMarkIsATemplate_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void brandMarkIsATemplate() {
        QFETCH(bool, dark);
        const QPalette palette = Theme::standardPalette(dark);
        // Set before the mark is built, so this checks the colour it starts with in each
        // appearance, not a later change.
        QApplication::setPalette(palette);
        BrandMark mark(40);
        QCOMPARE(mark.size(), QSize(40, 40));
        QCOMPARE(mark.accessibleName(), QStringLiteral("VUNDEL"));
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the mark is blended onto whatever is there.
        image.fill(Qt::transparent);
        // Passing only DrawChildren leaves out the widget's window background. With the default
        // flags the background would fill the square with opaque pixels of another colour and the
        // colour check would fail.
        mark.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const Coverage c = coverage(image, palette.color(QPalette::WindowText));
        // More than 200 of the image's 1600 pixels.
        QVERIFY(c.opaque > 200);
        QVERIFY(c.allOfColor);
        // Tinted with any colour, at any size, for the tray.
        const QPixmap red = BrandMark::pixmap(18, Qt::red);
        QCOMPARE(red.size(), QSize(18, 18));
        QVERIFY(coverage(red.toImage(), Qt::red).allOfColor);
    }

    // The pulse needs both conditions, being wanted and being shown. The steps add them one at a
    // time, then take each away.
    void symbolPulseRunsOnlyWhileShownAndWanted() {
        SymbolView view("record.circle", TextStyle::body);
        QVERIFY(!view.pulse()->isRunning());
        view.setPulsing(true);
        QVERIFY(!view.pulse()->isRunning());
        view.show();
        // From the moment the window system shows the window.
        QTRY_VERIFY(view.pulse()->isRunning());
        view.hide();
        // Checked without waiting: hiding has to stop the pulse before hide() returns.
        QVERIFY(!view.pulse()->isRunning());
        // Stopping must also restore full opacity, or the symbol would stay half faded when shown
        // again.
        QCOMPARE(view.pulse()->opacity(), 1.0);
        view.show();
        view.setPulsing(false);
        QVERIFY(!view.pulse()->isRunning());
        QCOMPARE(view.pulse()->opacity(), 1.0);
    }

    // A new view is not pulsing, so the first call changes nothing, the second emits once and the
    // third repeats the same value: one signal in all.
    void pulsingChangedOnlyOnChange() {
        SymbolView view("heart");
        int changes = 0;
        connect(&view, &SymbolView::pulsingChanged, this, [&] { ++changes; });
        view.setPulsing(false);
        view.setPulsing(true);
        view.setPulsing(true);
        QCOMPARE(changes, 1);
    }
};

// Creates the QApplication that widgets, pixmaps and palettes need before running the slots. The
// moc file is included below because the Q_OBJECT class is declared in a source file, not a
// header.
QTEST_MAIN(TestSymbols)
#include "tst_ui_symbols.moc"
