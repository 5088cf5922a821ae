// Colours in light and dark, the text styles, labels that follow the palette,
// and the card's plate and outline.

#include "ui/Card.h"
#include "ui/ErrorText.h"
#include "ui/StyledLabel.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QTest>

using namespace vundel;

// Lets TextStyle be stored in a test data column and fetched again. The macro specialises a Qt
// template, so it stands at global scope and spells out the namespace.
Q_DECLARE_METATYPE(vundel::TextStyle)

namespace {
// The largest difference in any one channel, ignoring alpha: (250, 10, 10) against (248, 10, 13)
// gives 3.
int channelDistance(QColor a, QColor b) {
    return qMax(qMax(qAbs(a.red() - b.red()), qAbs(a.green() - b.green())),
                qAbs(a.blue() - b.blue()));
}

// The application's appearance; widgets hear of it through a posted event.
void setAppearance(bool dark) {
    // The order matters: setPalette() queues the event and the next line delivers it to all
    // receivers, limited to that one type. Without the delivery, a test reading a label straight
    // afterwards could still see the old colours.
    QApplication::setPalette(Theme::standardPalette(dark));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

// Shown on the offscreen screen, with its layouts done.
void settle(QWidget& widget) {
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Delivers layout requests still in the queue, so geometry read after this call is final.
    QCoreApplication::sendPostedEvents();
}

// `over` at `alpha` composed on an opaque `under`.
QColor composed(QColor under, QColor over, qreal alpha) {
    // Blends each channel by itself and rounds to the nearest whole number. Black at 0.08 over
    // white gives 255 * 0.92 = 234.6, so 235.
    auto mix = [alpha](int u, int o) { return qRound(u * (1 - alpha) + o * alpha); };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()),
                  mix(under.blue(), over.blue()));
}
} // namespace

// Colours are tested at two levels: as values Theme derives from a palette passed in, and as what
// labels and cards show once the application's palette changes.
class TestTheme : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and data row, so tests may compare with the light palette without
    // setting it, whatever appearance the last one left.
    void init() { setAppearance(false); }

    void darknessFollowsTheWindowColour_data() {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light grey") << QColor(0xef, 0xef, 0xef) << false;
        QTest::newRow("white") << QColor(Qt::white) << false;
        QTest::newRow("near black") << QColor(0x1e, 0x1e, 0x1e) << true;
        // The two middle greys narrow down where the switch happens: 0x5a is 90 and counts as
        // dark, 0xa0 is 160 and counts as light. The exact turning point between them is left
        // open.
        QTest::newRow("mid dark grey") << QColor(0x5a, 0x5a, 0x5a) << true;
        QTest::newRow("mid light grey") << QColor(0xa0, 0xa0, 0xa0) << false;
    }
    void darknessFollowsTheWindowColour() {
        QFETCH(QColor, window);
        QFETCH(bool, dark);
        QPalette p;
        // Only the Window role changes between rows, so the answer has to follow from that role.
        p.setColor(QPalette::Window, window);
        QCOMPARE(Theme::isDark(p), dark);
    }

    void standardPalettesAreLightAndDark() {
        QVERIFY(!Theme::isDark(Theme::standardPalette(false)));
        QVERIFY(Theme::isDark(Theme::standardPalette(true)));
    }

    void coloursSwitchWithADarkPalette() {
        const QPalette light = Theme::standardPalette(false);
        const QPalette dark = Theme::standardPalette(true);
        // These colours need only differ between the appearances; their exact values are not fixed
        // here, so a shade can be adjusted without touching this test.
        QVERIFY(Theme::yellowColor(light) != Theme::yellowColor(dark));
        QVERIFY(Theme::greenColor(light) != Theme::greenColor(dark));
        QVERIFY(Theme::redColor(light) != Theme::redColor(dark));
        QVERIFY(Theme::heroRed(light) != Theme::heroRed(dark));
        QVERIFY(Theme::heroRedDeep(light) != Theme::heroRedDeep(dark));
        // Read from the palette's own roles.
        QCOMPARE(Theme::accentColor(dark), dark.color(QPalette::Highlight));
        QCOMPARE(Theme::cardColor(light), light.color(QPalette::Base));
        QCOMPARE(Theme::cardColor(dark), dark.color(QPalette::Base));
        QCOMPARE(Theme::primaryColor(dark), dark.color(QPalette::WindowText));
        // Secondary text is the primary text colour, faded.
        const QColor secondary = Theme::secondaryColor(dark);
        // QColor::rgb() always reports full alpha, so this compares the colour alone; the fading
        // is checked separately on the next line.
        QCOMPARE(secondary.rgb(), dark.color(QPalette::WindowText).rgb());
        QVERIFY(secondary.alphaF() < 0.7 && secondary.alphaF() > 0.4);
        // The dark plate is darker than light text, the light one lighter than dark text.
        QVERIFY(Theme::cardColor(dark).lightness() < 80);
        // lightness() runs from 0 to 255, so the two plates must lie well apart, below 80 and
        // above 200.
        QVERIFY(Theme::cardColor(light).lightness() > 200);
    }

    void heroRedCarriesWhiteText() {
        // White on the call to action stays readable in both appearances.
        for (bool dark : {false, true}) {
            const QColor red = Theme::heroRed(Theme::standardPalette(dark));
            // HSL lightness is the mean of the largest and smallest channel. A red of (220, 40,
            // 40) gives 130 of 255, about 0.51, and passes; white is 1.0. The message prints the
            // colour that failed.
            QVERIFY2(red.lightnessF() < 0.62, qPrintable(red.name()));
            // The deep red has to be strictly darker than the hero red of the same appearance.
            QVERIFY(Theme::heroRedDeep(Theme::standardPalette(dark)).lightness() < red.lightness());
        }
    }

    void namedColours_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::newRow("HeroRed") << "HeroRed" << true;
        QTest::newRow("HeroRedDeep") << "HeroRedDeep" << true;
        // Names are matched with their case.
        QTest::newRow("other case") << "herored" << false;
        QTest::newRow("unknown") << "BrandMark" << false;
    }
    void namedColours() {
        QFETCH(QString, name);
        QFETCH(bool, known);
        // An unknown name must come back as an invalid QColor, so callers can tell it from a real
        // colour such as black.
        QCOMPARE(Theme::namedColor(name, QApplication::palette()).isValid(), known);
    }

    void textStyles_data() {
        QTest::addColumn<TextStyle>("style");
        QTest::addColumn<int>("size");
        // Weights are kept as int, so each row casts its QFont value: the type streamed into a row
        // must match the column's, and QFETCH must name that type again.
        QTest::addColumn<int>("weight");
        QTest::newRow("large title") << TextStyle::largeTitle << 26 << int(QFont::Normal);
        QTest::newRow("title") << TextStyle::title << 22 << int(QFont::Normal);
        QTest::newRow("title 2") << TextStyle::title2 << 17 << int(QFont::Normal);
        QTest::newRow("title 3") << TextStyle::title3 << 15 << int(QFont::Normal);
        QTest::newRow("headline") << TextStyle::headline << 13 << int(QFont::Bold);
        QTest::newRow("subheadline") << TextStyle::subheadline << 11 << int(QFont::Normal);
        QTest::newRow("body") << TextStyle::body << 13 << int(QFont::Normal);
        QTest::newRow("callout") << TextStyle::callout << 12 << int(QFont::Normal);
        QTest::newRow("footnote") << TextStyle::footnote << 10 << int(QFont::Normal);
        QTest::newRow("caption") << TextStyle::caption << 10 << int(QFont::Normal);
        // Same size as the caption; only the weight tells the two apart.
        QTest::newRow("caption 2") << TextStyle::caption2 << 10 << int(QFont::Medium);
    }
    void textStyles() {
        QFETCH(TextStyle, style);
        QFETCH(int, size);
        QFETCH(int, weight);
        // Sizes are device-independent pixels, not typographic points.
        const QFont f = Theme::font(style);
        // pixelSize() returns -1 for a font whose size was set in points, so this checks the unit
        // as well as the number.
        QCOMPARE(f.pixelSize(), size);
        QCOMPARE(int(f.weight()), weight);
        // A weight passed in replaces the style's own, also for the styles that are not normal
        // weight.
        QCOMPARE(Theme::font(style, QFont::Bold).weight(), QFont::Bold);
        // A symbol set beside text of this style is never smaller than the font's pixel size.
        QVERIFY(Theme::symbolSize(style) >= size);
    }

    void labelsFollowAPaletteChange() {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* secondary = new StyledLabel("Fans", TextStyle::footnote, Theme::Ink::secondary);
        auto* red = new StyledLabel("Oops", TextStyle::callout, Theme::Ink::red);
        auto* fixed = new StyledLabel("White", TextStyle::body);
        // A colour set directly is pinned, unlike an ink, which is worked out again for each
        // palette.
        fixed->setColor(Qt::white);
        // The layout is installed on `host`, so adding a label makes it a child of `host` and it
        // is deleted along with it.
        layout->addWidget(secondary);
        layout->addWidget(red);
        layout->addWidget(fixed);
        const QPalette light = Theme::standardPalette(false);
        const QPalette dark = Theme::standardPalette(true);
        QCOMPARE(secondary->textColor(), Theme::secondaryColor(light));
        QCOMPARE(red->textColor(), Theme::redColor(light));

        // The labels are never shown; the palette event alone must be enough to recolour them.
        setAppearance(true);
        QCOMPARE(secondary->textColor(), Theme::secondaryColor(dark));
        QCOMPARE(red->textColor(), Theme::redColor(dark));
        QCOMPARE(fixed->textColor(), QColor(Qt::white));
        // Everything else still comes from the new palette.
        QCOMPARE(secondary->palette().color(QPalette::Window), dark.color(QPalette::Window));

        // Going back shows that nothing builds up: the faded ink must be derived from the
        // palette's text colour each time, since fading an already faded colour would not give the
        // first value again.
        setAppearance(false);
        QCOMPARE(secondary->textColor(), Theme::secondaryColor(light));
        QCOMPARE(red->textColor(), Theme::redColor(light));
    }

    void labelsFollowTheirParentsPalette() {
        QWidget host;
        auto* label = new StyledLabel("Fans", TextStyle::footnote, Theme::Ink::secondary, &host);
        // Only the host turns dark while the application stays light, so the label has to read the
        // palette it inherits. QWidget passes the change to its children at once, so no events
        // need delivering first.
        host.setPalette(Theme::standardPalette(true));
        QCOMPARE(label->textColor(), Theme::secondaryColor(Theme::standardPalette(true)));
    }

    void cardPlateAndInsideStroke_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("padding");
        QTest::newRow("light, padding 16") << false << 16;
        QTest::newRow("dark, padding 16") << true << 16;
        // Without padding the content reaches the plate's edges, so these rows check that the
        // outline and rounded corners still show there.
        QTest::newRow("light, padding 0") << false << 0;
        QTest::newRow("dark, padding 0") << true << 0;
    }
    void cardPlateAndInsideStroke() {
        QFETCH(bool, dark);
        QFETCH(int, padding);
        const QPalette palette = Theme::standardPalette(dark);
        setAppearance(dark);
        QWidget host;
        // Paints the host in its Window colour, which the checks outside the plate and at its
        // corner expect.
        host.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&host);
        // The margin leaves window visible around the card, so the pixel one row above it still
        // lies inside the image.
        layout->setContentsMargins(10, 10, 10, 10);
        auto* card = new Card(padding);
        auto* content = new QWidget;
        // A fixed size makes the card's size predictable: with padding 16 it is 192 by 92, with
        // padding 0 it is 160 by 60.
        content->setFixedSize(160, 60);
        card->setContent(content);
        layout->addWidget(card);
        settle(host);

        // The outline lies inside: the card is exactly content plus padding.
        QCOMPARE(card->size(), QSize(160 + 2 * padding, 60 + 2 * padding));

        const QImage image = host.grab().toImage();
        // The card is a direct child of the grabbed host, so its geometry is already in the
        // image's coordinates as long as the screen's pixel ratio is 1.
        const QRect r = card->geometry();
        const QColor base = palette.color(QPalette::Base);
        const QColor window = palette.color(QPalette::Window);
        const QColor text = palette.color(QPalette::WindowText);
        // Middle of the plate: the control-background colour.
        QCOMPARE(QColor(image.pixel(r.center())).rgb(), base.rgb());
        // The top edge's first row: text at 8 % over the plate; the next row is plate.
        const QColor edge = image.pixel(r.center().x(), r.top());
        // Two steps per channel are allowed because the painter may round the blend differently
        // from composed(). The plate and window checks allow no difference.
        QVERIFY2(channelDistance(edge, composed(base, text, 0.08)) <= 2,
                 qPrintable(QColor(edge).name()));
        QCOMPARE(QColor(image.pixel(r.center().x(), r.top() + 1)).rgb(), base.rgb());
        // Outside the plate, just beyond the top edge, is the window.
        QCOMPARE(QColor(image.pixel(r.center().x(), r.top() - 1)).rgb(), window.rgb());
        // The corner is rounded off (radius 20): the very corner shows the window.
        QCOMPARE(QColor(image.pixel(r.topLeft())).rgb(), window.rgb());
        // With a radius of 20 this point is the centre of the corner's circle, so it lies on the
        // plate for either padding.
        QCOMPARE(QColor(image.pixel(r.left() + 20, r.top() + 20)).rgb(), base.rgb());
    }

    void cardFollowsAPaletteChange() {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* card = new Card(16);
        layout->addWidget(card);
        // The card has no content, so the host's size is what gives it an area with a centre to
        // sample.
        host.resize(200, 100);
        settle(host);
        // Switched only after the card has been shown in light, so a colour kept from before the
        // change would appear in the grab.
        setAppearance(true);
        const QImage image = host.grab().toImage();
        QCOMPARE(QColor(image.pixel(card->geometry().center())).rgb(),
                 Theme::standardPalette(true).color(QPalette::Base).rgb());
    }

    void errorTextFollowsAPaletteChange() {
        ErrorText error;
        error.setMessage("Couldn\u2019t save.");
        // The label is found by its type inside ErrorText, and the check that follows stops the
        // test before a null pointer is used.
        auto* label = error.findChild<StyledLabel*>();
        QVERIFY(label);
        QCOMPARE(label->textColor(), Theme::redColor(Theme::standardPalette(false)));
        // The label sits inside another widget here, and the change must still reach it and renew
        // its red.
        setAppearance(true);
        QCOMPARE(label->textColor(), Theme::redColor(Theme::standardPalette(true)));
    }
};

// Supplies main() with a QApplication, without which no widget can be created.
QTEST_MAIN(TestTheme)
#include "tst_ui_theme.moc"
