// Draws every shared view and placeholder, in light and dark, to PNG files
// under the build tree, for a person to look at.

#include "api/APIError.h"
#include "ui/AvatarView.h"
#include "ui/BrandMark.h"
#include "ui/Card.h"
#include "ui/ContentUnavailableView.h"
#include "ui/ErrorText.h"
#include "ui/GlassCircle.h"
#include "ui/HeroButtonLabel.h"
#include "ui/LoadView.h"
#include "ui/Menu.h"
#include "ui/Page.h"
#include "ui/PageHeading.h"
#include "ui/SectionLabel.h"
#include "ui/Skeleton.h"
#include "ui/Spinner.h"
#include "ui/StatTile.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/WideLabel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QGridLayout>
#include <QNetworkAccessManager>
#include <QTest>

#include <functional>

using namespace vundel;

// Nothing is compared with earlier pictures: a test fails only when a window doesn't appear or a
// file can't be written. Whether a view looks right is left to whoever opens the PNGs.
class TestGallery : public QObject {
    Q_OBJECT

private:
    // The build has to define the macro as a quoted string, because `QStringLiteral` takes nothing
    // but a literal.
    QString m_dir = QStringLiteral(VUNDEL_SCREENSHOT_DIR);
    // A member, so that it outlives the views that are handed its address.
    QNetworkAccessManager m_network;

    // Calls `make` once for light and once for dark, each time with the palette already set, so a
    // factory can read its colours from `QApplication::palette()`. The widget it returns passes to
    // the frame and is deleted with it, so each call has to make a new one. A failed `QVERIFY`
    // leaves only this function: the calling test goes on with its next picture.
    void shoot(const QString& name, const std::function<QWidget*()>& make, QSize size = {}) {
        for (bool dark : {false, true}) {
            QApplication::setPalette(Theme::standardPalette(dark));
            // Delivers a waiting palette change to every object before the view is built, so
            // nothing is drawn in the colours of the round before.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
            // A window-coloured frame around the view, so shadows and edges show.
            QWidget frame;
            frame.setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(&frame);
            layout->setContentsMargins(24, 24, 24, 24);
            layout->addWidget(make());
            // An omitted size is invalid and lets the view choose. `QSize(420, 0)` counts as
            // valid: it fixes the width, and the layout's minimum then raises the height from 0 to
            // what the content needs at least.
            if (size.isValid())
                frame.resize(size);
            else
                frame.adjustSize();
            // The frame holds the focus, so no control shows a focus ring.
            frame.setFocusPolicy(Qt::StrongFocus);
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            frame.setFocus();
            // Handles what showing and focusing have posted, so that the picture is taken of a
            // settled view.
            QCoreApplication::sendPostedEvents();
            // "labels" becomes `labels-light.png` and `labels-dark.png`; two calls with the same
            // name would overwrite each other.
            const QString file = QDir(m_dir).filePath(
                name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
            QVERIFY2(frame.grab().save(file), qPrintable(file));
        }
    }

    // Stacks the widgets from top to bottom in a new host, which becomes their parent. It has no
    // margins of its own, as the frame in `shoot()` already adds 24 on each side.
    static QWidget* column(std::initializer_list<QWidget*> widgets, int spacing = 16) {
        auto* host = new QWidget;
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(spacing);
        for (QWidget* w : widgets)
            layout->addWidget(w);
        return host;
    }

private slots:
    // `save()` creates no folders, so the folder has to be there first. One left from an earlier
    // run is fine, and if it can't be made, Qt Test skips the rest.
    void initTestCase() { QVERIFY(QDir().mkpath(m_dir)); }

    void labels() {
        shoot("labels", [] {
            auto* styles = new QWidget;
            auto* layout = new QVBoxLayout(styles);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(6);
            layout->addWidget(new PageHeading("Recent sessions"));
            layout->addWidget(new SectionLabel("Your business"));
            // A text style missing from this table is missing from the picture too: nothing else
            // here goes through the styles.
            const std::pair<TextStyle, const char*> all[] = {
                {TextStyle::largeTitle, "Large title"},  {TextStyle::title, "Title"},
                {TextStyle::title2, "Title 2"},          {TextStyle::title3, "Title 3"},
                {TextStyle::headline, "Headline"},       {TextStyle::subheadline, "Subheadline"},
                {TextStyle::body, "Body 1,234,567 RWF"}, {TextStyle::callout, "Callout"},
                {TextStyle::footnote, "Footnote"},       {TextStyle::caption, "Caption"},
                {TextStyle::caption2, "Caption 2"}};
            for (const auto& [style, text] : all)
                layout->addWidget(new StyledLabel(text, style));
            auto* inks = new QHBoxLayout;
            // The same word in each ink side by side, so that only the colour differs.
            for (Theme::Ink ink : {Theme::Ink::secondary, Theme::Ink::accent, Theme::Ink::yellow,
                                   Theme::Ink::green, Theme::Ink::red, Theme::Ink::heroRed})
                inks->addWidget(new StyledLabel("Ink", TextStyle::headline, ink));
            layout->addLayout(inks);
            return styles;
        });
    }

    void symbols() {
        shoot("symbols", [] {
            auto* grid = new QWidget;
            auto* layout = new QGridLayout(grid);
            layout->setSpacing(10);
            // The names come from the symbol set itself, so a new symbol turns up in the picture
            // without a change here.
            const QStringList names = Symbols::names();
            for (int i = 0; i < names.size(); ++i) {
                auto* cell = new QHBoxLayout;
                cell->setSpacing(6);
                cell->addWidget(new SymbolView(names[i], TextStyle::title3));
                cell->addWidget(
                    new StyledLabel(names[i], TextStyle::caption, Theme::Ink::secondary));
                // Takes the spare width of the cell, keeping symbol and name together at its left.
                cell->addStretch(1);
                // Four cells to a row: symbol 5 goes to row 1, column 1.
                layout->addLayout(cell, i / 4, i % 4);
            }
            return grid;
        });
    }

    void brandAndGlass() {
        shoot("brand-and-glass", [] {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setSpacing(18);
            layout->addWidget(new BrandMark(64));
            layout->addWidget(new BrandMark(32));
            auto* accentMark = new BrandMark(32);
            // Read inside the factory, so the light and the dark picture each get their own shade.
            accentMark->setColor(Theme::heroRed(QApplication::palette()));
            layout->addWidget(accentMark);
            layout->addWidget(new GlassCircle("xmark", 32));
            layout->addWidget(new GlassCircle("ellipsis.circle", 32));
            layout->addWidget(new GlassCircle("square.and.arrow.up", 40));
            layout->addStretch(1);
            return row;
        });
    }

    void heroButtons() {
        shoot(
            "hero-buttons",
            [] {
                // Taken on each call of the factory. Read outside the lambda, it would give both
                // pictures the colours in force before `shoot()` set its palette.
                const QPalette p = QApplication::palette();
                auto* live =
                    new HeroButtonLabel(QString::fromUtf8("You\u2019re live \u00b7 open"),
                                        "record.circle.fill", Theme::heroRed(p), Qt::white, true);
                auto* disabled =
                    new HeroButtonLabel("Withdraw", "banknote.fill", Theme::heroRed(p), Qt::white);
                // The same colours as an enabled button, so the picture shows what the disabled
                // state alone changes.
                disabled->setEnabled(false);
                // The last button has an empty symbol name, to show how the text sits without a
                // symbol beside it.
                return column(
                    {new HeroButtonLabel("Go live", "record.circle", Theme::heroRed(p), Qt::white),
                     live,
                     new HeroButtonLabel(QString::fromUtf8("Paused \u00b7 open again"),
                                         "pause.circle.fill", Theme::yellowColor(p), Qt::black),
                     disabled,
                     new HeroButtonLabel("Start live session", QString(), Theme::heroRed(p),
                                         Qt::white)},
                    18);
            },
            QSize(420, 0));
    }

    void spinnersAndDestructiveMenu() {
        shoot(
            "spinners",
            [] {
                auto* host = new QWidget;
                auto* row = new QHBoxLayout(host);
                row->setSpacing(24);
                row->addWidget(new Spinner);
                auto* big = new Spinner;
                big->setDiameter(28);
                row->addWidget(big);
                // Over a filled button, as the Go Live sheet and the delete button show it.
                auto* hero = new HeroButtonLabel(
                    QString(), QString(), Theme::heroRed(QApplication::palette()), Qt::white);
                // The fixed width is what makes 100 the middle in the spinner's position below;
                // the two have to change together.
                hero->setFixedWidth(200);
                // A child of the button but in no layout, so it lies on top of it and has to be
                // placed by hand.
                auto* onHero = new Spinner(hero);
                onHero->setColor(Qt::white);
                // Half the button less half the spinner, in both directions. A spinner 20 across,
                // for example, would start at x = 100 - 10 = 90.
                onHero->move(100 - Spinner::kDefaultDiameter / 2,
                             HeroButtonLabel::kMinimumHeight / 2 - Spinner::kDefaultDiameter / 2);
                row->addWidget(hero);
                row->addStretch(1);
                return host;
            },
            QSize(420, 0));
        // A menu is a popup window of its own and can't go into the frame of `shoot()`, so the
        // palette steps are repeated here.
        for (bool dark : {false, true}) {
            QApplication::setPalette(Theme::standardPalette(dark));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
            // Made anew in each round, after the palette is set, so that it starts out with the
            // right colours.
            Menu menu;
            menu.addAction(QString::fromUtf8("Edit\u2026"));
            menu.addAction("Hide");
            menu.addSeparator();
            Menu::setDestructive(menu.addAction("Delete"));
            // `popup()` returns at once, where `exec()` would block until someone closed the menu.
            menu.popup(QPoint(0, 0));
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
            const QString file =
                QDir(m_dir).filePath(dark ? QStringLiteral("menu-destructive-dark.png")
                                          : QStringLiteral("menu-destructive-light.png"));
            QVERIFY2(menu.grab().save(file), qPrintable(file));
            // Closed before the next round, so no open popup is left while the palette changes.
            menu.close();
        }
    }

    void wideLabels() {
        shoot(
            "wide-labels",
            [] {
                auto* prominent = new WideLabel("Email me a code");
                prominent->setProminent(true);
                prominent->setControlSize(WideLabel::ControlSize::large);
                auto* open = new WideLabel("Open again", "play.fill");
                open->setProminent(true);
                open->setControlSize(WideLabel::ControlSize::large);
                // Prominent and disabled at once, and in the default size, unlike the two large
                // ones above.
                auto* off = new WideLabel("Sign in");
                off->setProminent(true);
                off->setEnabled(false);
                // The two labels made in place keep the default look, for comparison with the
                // prominent ones.
                return column({prominent, open, new WideLabel("Your posters", "photo.stack"),
                               new WideLabel("Upload a poster", "photo.badge.plus"), off},
                              10);
            },
            QSize(380, 0));
    }

    void statTilesAndCard() {
        shoot(
            "stat-tiles",
            [] {
                auto* row = new QWidget;
                auto* layout = new QHBoxLayout(row);
                layout->setContentsMargins(0, 0, 0, 0);
                // The frame's 640 less its margins of 24 on both sides leaves 592; less two gaps
                // of 12 that is 568, or about 189 for each of the three tiles, unless one needs
                // more.
                layout->setSpacing(12);
                // Equal shares, whatever the values.
                layout->addWidget(new StatTile("Net earnings", "1,234,567 RWF", "After fees"), 1);
                layout->addWidget(new StatTile("Gifts", "38"), 1);
                // A value far longer than its neighbours', to show whether the equal shares hold.
                layout->addWidget(new StatTile("Top fan", "123,456,789,012 RWF", "Aline"), 1);
                auto* card = new Card(16);
                auto* inner = new QWidget;
                auto* cl = new QVBoxLayout(inner);
                // The content brings no margins, so the space seen around the text is the card's
                // own.
                cl->setContentsMargins(0, 0, 0, 0);
                cl->addWidget(
                    new StyledLabel("Gift goal", TextStyle::subheadline, Theme::Ink::secondary));
                cl->addWidget(new StyledLabel("45,000 of 100,000 RWF", TextStyle::title3));
                card->setContent(inner);
                return column({row, card});
            },
            QSize(640, 0));
    }

    void errorText() {
        shoot(
            "error-text",
            [] {
                // Never given an error: the picture has to show that it takes up no room between
                // the two labels.
                auto* none = new ErrorText;
                auto* one = new ErrorText;
                one->setError(APIError(0, std::nullopt, messages::kCantReach));
                return column(
                    {new StyledLabel("Above", TextStyle::body), none,
                     new StyledLabel("Below, no gap for the empty error", TextStyle::body), one});
            },
            QSize(420, 0));
    }

    void avatars() {
        // Captures `this` only for the network manager, which each avatar asks for even when it
        // has no address to load.
        shoot("avatars", [this] {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setSpacing(14);
            // A lower-case name, to show what becomes of the first letter.
            layout->addWidget(new AvatarView(&m_network, QString(), "amani", 56));
            // The first letter is outside ASCII: two bytes in UTF-8, so it would break if the name
            // were cut by bytes.
            layout->addWidget(
                new AvatarView(&m_network, QString(), QString::fromUtf8("\u00e9lise"), 40));
            // The first character takes two UTF-16 units in a `QString`; taking just the first
            // `QChar` as the initial would cut it in half.
            layout->addWidget(
                new AvatarView(&m_network, QString(), QString::fromUtf8("\U0001F3B7 Sax"), 40));
            // The loader counts a `file:` address as failed, so this avatar has to fall back on
            // its initial.
            layout->addWidget(new AvatarView(&m_network, "file:///x.png", "Kigali", 28));
            // Neither an address nor a name, so there is no letter to draw either.
            layout->addWidget(new AvatarView(&m_network, QString(), QString(), 28));
            layout->addStretch(1);
            return row;
        });
    }

    void loadViewFailed() {
        shoot(
            "load-view-failed",
            [] {
                auto* view = new LoadView(new Skeleton(Skeleton::Shape::rows(3)));
                // The `int` only fills in the type: a failed load carries the exception and no
                // value, so nothing of that type is ever drawn.
                view->setLoad(Loadable<int>::failed(
                    std::make_exception_ptr(APIError(0, std::nullopt, messages::kCantReach))));
                return view;
            },
            QSize(560, 380));
    }

    void unavailablePanel() {
        shoot(
            "unavailable-panel",
            [] {
                // The text is long on purpose for a 560-wide frame, so that its wrapping can be
                // judged as well.
                auto* panel = new ContentUnavailableView(
                    QString::fromUtf8("We\u2019re reviewing your account"), "hourglass",
                    QString::fromUtf8("You\u2019re registered. You can go live as soon as VUNDEL "
                                      "approves your account. We\u2019ll email you when "
                                      "you\u2019re approved."));
                // Nothing is connected to the two actions; they are here to be drawn.
                panel->addAction("Contact support");
                panel->addAction("Sign out");
                return panel;
            },
            QSize(560, 380));
    }

    // Each shape is drawn alone. Those with a height of 0 shrink to what they need, while the
    // whole-screen one gets a real height to fill.
    void skeletons() {
        shoot(
            "skeleton-rows", [] { return new Skeleton(Skeleton::Shape::rows(4)); }, QSize(480, 0));
        shoot(
            "skeleton-text", [] { return new Skeleton(Skeleton::Shape::text(8)); }, QSize(480, 0));
        shoot(
            "skeleton-card-and-field",
            [] {
                return column({new Skeleton(Skeleton::Shape::card(120)),
                               new Skeleton(Skeleton::Shape::field())});
            },
            QSize(480, 0));
        shoot(
            "skeleton-screen", [] { return new Skeleton(Skeleton::Shape::screen()); },
            QSize(1000, 640));
    }

    // Puts the shared views together as a screen would, to judge the spacing between them, which
    // the single pictures can't show.
    void page() {
        shoot(
            "page",
            [this] {
                // The frame leaves 900 - 48 = 852 for the page, more than the 720 it is given, so
                // the picture also shows what it does with spare width.
                auto* page = new Page(720);
                auto* header = new QHBoxLayout;
                header->setSpacing(12);
                header->addWidget(new AvatarView(&m_network, QString(), "Amani Band", 44));
                auto* names = new QVBoxLayout;
                names->setSpacing(2);
                names->addWidget(new PageHeading("Amani Band"));
                names->addWidget(new StyledLabel("Kigali · Performer", TextStyle::subheadline,
                                                 Theme::Ink::secondary));
                header->addLayout(names);
                header->addStretch(1);
                header->addWidget(new GlassCircle("ellipsis.circle", 32));
                page->addLayout(header);
                page->addWidget(new HeroButtonLabel("Go live", "record.circle",
                                                    Theme::heroRed(QApplication::palette()),
                                                    Qt::white));
                auto* tiles = new QHBoxLayout;
                tiles->setSpacing(12);
                // Only this tile has a third line. Aligned to the top, the other two keep their
                // own height instead of being stretched to match it.
                tiles->addWidget(new StatTile("Balance", "86,500 RWF", "Available now"), 1,
                                 Qt::AlignTop);
                tiles->addWidget(new StatTile("This week", "12,000 RWF"), 1, Qt::AlignTop);
                tiles->addWidget(new StatTile("Gifts", "38"), 1, Qt::AlignTop);
                page->addLayout(tiles);
                page->addWidget(new SectionLabel("Recent sessions"));
                page->addWidget(new Skeleton(Skeleton::Shape::rows(3)));
                auto* error = new ErrorText;
                // Shown with a sentence of its own, where the other error pictures use the shared
                // text for a service out of reach.
                error->setError(APIError(409, std::nullopt,
                                         "Your available balance is lower than this amount."));
                page->addWidget(error);
                return page;
            },
            QSize(900, 640));
    }
};

QTEST_MAIN(TestGallery)
#include "tst_ui_gallery.moc"
