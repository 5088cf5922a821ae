// The Go Live / Schedule sheet and creating a session, against the stand-in.

#include "Barriers.h"
#include "DamagedPictures.h"
#include "PlanningFakes.h"
#include "api/DataCache.h"
#include "model/TextFormatting.h"
#include "screens/planning/NewSessionView.h"
#include "screens/planning/PastPosterModel.h"
#include "screens/planning/PosterGallery.h"
#include "screens/planning/PosterTile.h"
#include "ui/AnimationClock.h"
#include "ui/ErrorText.h"
#include "ui/GlassCircle.h"
#include "ui/HeroButtonLabel.h"
#include "ui/ImageTools.h"
#include "ui/MotionSettings.h"
#include "ui/Spring.h"
#include "ui/StyledLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

namespace {

// The collection path serves two calls: POST creates a session and GET reads the list. Paths for
// one session are built from it, as in kCreate + "/" + id + "/start".
const QString kCreate = QStringLiteral("/api/v1/sessions");
// The tests compare both notes in full, so a change of wording in the view has to be made here as
// well.
const QString kGiftNoteEmpty =
    QStringLiteral("Leave it empty to use 2,000 RWF, the smallest gift on VUNDEL.");
const QString kGiftNoteSet = QStringLiteral(
    "Fans see that you set this amount. Their gift buttons start here and go up 40% each.");

// Keeps the rows in order, so comparing the result with a list checks count, order and wording at
// once.
QStringList pickerTexts(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Shows a view and blocks for up to 10 seconds until its load is finished, so a test starts from
// settled defaults. It stops with qFatal because a QVERIFY here would only leave the constructor
// and the test would go on with a half-loaded view. It owns the view. Declare it after the kit:
// locals are destroyed in reverse order, so the view goes while its context still exists.
struct Sheet {
    explicit Sheet(ScreenTestKit& kit) : view(new NewSessionView(kit.context)) {
        view->show();
        if (!QTest::qWaitFor([&] { return view->loadFinished(); }, 10000))
            qFatal("the sheet did not load");
        // Drops what the load itself sent, so that later counts and indexes begin with the test's
        // own action.
        kit.h.server.clearRequests();
    }
    ~Sheet() { delete view; }
    NewSessionView* view;
};

// Keeps the writes in the order the server recorded them and leaves out reads, which may fall
// between them. Callers can thus rely on positions: sent[0] is the create, then comes the poster
// if there is one, and the start is last.
QList<standin::RecordedRequest> requestsAfterCreate(const ScreenTestKit& kit) {
    QList<standin::RecordedRequest> out;
    for (const auto& r : kit.h.server.requests())
        if (r.method == "POST" || r.method == "PUT")
            out.append(r);
    return out;
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name, which runs once per row.
// The first slots check static helpers and single fields, the next ones the defaults, the mode and
// the poster, and the rest create a session against the server. Those wait for createFinished,
// whose argument is the new session's id, or an empty string when no session was made.
class TestPlanningSession : public QObject {
    Q_OBJECT

private slots:
    void defaultTitleIsTodaysNight() {
        const QString expected =
            QLocale::system().dayName(QDate::currentDate().dayOfWeek(), QLocale::LongFormat) +
            " Night";
        QCOMPARE(NewSessionView::defaultTitle(), expected);
        // A title is trimmed first. One remaining character counts as no title, so " x  " gives
        // the default just as blanks do, while the two characters of " Hi " are sent as "Hi".
        QCOMPARE(NewSessionView::titleToSend(" x  "), expected);
        QCOMPARE(NewSessionView::titleToSend("\t\t"), expected);
        QCOMPARE(NewSessionView::titleToSend(" Hi "), QStringLiteral("Hi"));
    }

    // Three rows share the language and differ in the clock: en_US has twelve hours, en_GB and
    // en_RW have twenty-four. A format chosen by language alone would fail here.
    void datesFollowTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("twelveHour");
        QTest::newRow("en_US") << "en_US" << true;
        QTest::newRow("en_GB") << "en_GB" << false;
        QTest::newRow("en_RW") << "en_RW" << false;
        QTest::newRow("fr_FR") << "fr_FR" << false;
    }
    void datesFollowTheLocale() {
        QFETCH(QString, locale);
        QFETCH(bool, twelveHour);
        const QLocale l(locale);
        // The default locale belongs to the whole process and is set before the view is built. The
        // guard puts the system's locale back even when a failed check returns early, so later
        // tests don't run in French. Declared ahead of the kit and the view, it acts after both
        // are gone.
        QLocale::setDefault(l);
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        ScreenTestKit kit(ScreenTestKit::Start::signedOut);
        NewSessionView view(kit.context);
        QDateTimeEdit* start = view.startField();
        // The hour and minute as the locale writes them, as every other time of the app.
        QVERIFY2(start->text().endsWith(" " + shortTimeText(start->dateTime(), l)),
                 qPrintable(start->text()));
        // In a Qt date format "ap" in either case stands for the AM/PM mark, so its presence tells
        // a twelve-hour field from a twenty-four-hour one.
        QCOMPARE(start->displayFormat().contains("ap", Qt::CaseInsensitive), twelveHour);
        QCOMPARE(NewSessionView::defaultTitle(),
                 l.dayName(QDate::currentDate().dayOfWeek(), QLocale::LongFormat) + " Night");
    }

    // An empty optional means that no amount was given, which differs from a typed 0. Outer blanks
    // and a sign are accepted; an inner blank, a lone sign and digits outside ASCII are not. The
    // largest qint64 still parses, and one more gives no value instead of wrapping round to a
    // negative one.
    void smallestGift_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("value");
        QTest::newRow("empty") << "" << std::optional<qint64>();
        QTest::newRow("blanks") << " \t" << std::optional<qint64>();
        QTest::newRow("plain") << " 2500\t" << std::optional<qint64>(2500);
        QTest::newRow("zero") << "0" << std::optional<qint64>(0);
        QTest::newRow("signed") << "+12" << std::optional<qint64>(12);
        QTest::newRow("negative") << "-12" << std::optional<qint64>(-12);
        QTest::newRow("sign alone") << "+" << std::optional<qint64>();
        QTest::newRow("too large") << "9223372036854775808" << std::optional<qint64>();
        QTest::newRow("largest") << "9223372036854775807"
                                 << std::optional<qint64>(9223372036854775807LL);
        QTest::newRow("other digits") << "\u0661\u0662" << std::optional<qint64>();
        QTest::newRow("inner blank") << "1 2" << std::optional<qint64>();
    }
    void smallestGift() {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, value);
        QCOMPARE(NewSessionView::smallestGift(text), value);
    }

    // The field's filter is more lenient than smallestGift: it turns Arabic-Indic digits into
    // ASCII ones, which the parser would refuse. Signs are dropped, so " -25 00" becomes 2500 and
    // typing cannot give a negative amount. From "12345678" the first seven digits stay.
    void giftFilter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letters dropped") << "12a3"
                                         << "123";
        QTest::newRow("seven at most") << "12345678"
                                       << "1234567";
        QTest::newRow("Arabic-Indic digits as ASCII") << "\u0662\u0665\u0660\u0660"
                                                      << "2500";
        QTest::newRow("fractions and numerals dropped") << "1\u00bd\u21602"
                                                        << "12";
        QTest::newRow("signs and blanks dropped") << " -25 00"
                                                  << "2500";
    }
    void giftFilter() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(NewSessionView::filteredGift(typed), kept);
        // The same rows run again through the field to prove that the filter is connected. setText
        // emits textChanged but not textEdited, so a filter that listened to textEdited alone
        // would let the raw text through.
        ScreenTestKit kit(ScreenTestKit::Start::signedOut);
        NewSessionView view(kit.context);
        view.giftField()->setText(typed);
        QCOMPARE(view.giftField()->text(), kept);
    }

    // The note depends on what the field holds now, not on whether it was ever edited: clearing
    // the field has to bring the first text back.
    void giftNoteFollowsTheField() {
        ScreenTestKit kit(ScreenTestKit::Start::signedOut);
        NewSessionView view(kit.context);
        QCOMPARE(view.giftNote()->text(), kGiftNoteEmpty);
        view.giftField()->setText("2500");
        QCOMPARE(view.giftNote()->text(), kGiftNoteSet);
        view.giftField()->clear();
        QCOMPARE(view.giftNote()->text(), kGiftNoteEmpty);
    }

    // The limit of 120 counts characters as a reader sees them, not QChars. An "e" with a
    // combining accent is two QChars but one character.
    void titleLimit() {
        ScreenTestKit kit(ScreenTestKit::Start::signedOut);
        NewSessionView view(kit.context);
        QVERIFY(view.titleField()->placeholderText().startsWith("Event title (e.g. "));
        QVERIFY(
            view.titleField()->placeholderText().endsWith(NewSessionView::defaultTitle() + ")"));
        // 125 letters and 5 accented ones make 130 characters, so the cut falls within the plain
        // letters and leaves 120 of them.
        const QString long130 = QString(125, 'a') + QString("e\u0301").repeated(5);
        view.titleField()->setText(long130);
        QCOMPARE(view.titleField()->text(), QString(120, 'a'));
        // 121 accented letters are 242 QChars, and 120 letters with 240 QChars must remain. A cut
        // at 120 QChars would leave only 60 letters, and one at an odd position would part a
        // letter from its accent.
        const QString accents = QString("e\u0301").repeated(121);
        view.titleField()->setText(accents);
        QCOMPARE(view.titleField()->text(), QString("e\u0301").repeated(120));
    }

    void defaultsFromTheNewestSessions() {
        ScreenTestKit kit;
        // The sessions have to be loaded before the sheet opens, since its venue and gift defaults
        // are taken from them. withoutSessionsOrVenues shows the empty gift field that results
        // otherwise.
        kit.loadSessions();
        Sheet sheet(kit);
        // The newest session with a venue is the Friday draft at the lounge, with 500 RWF.
        QCOMPARE(sheet.view->venueId(), std::optional<QString>(standin::Fixture::loungeVenue));
        QCOMPARE(sheet.view->giftField()->text(), QStringLiteral("500"));
        QCOMPARE(sheet.view->giftNote()->text(), kGiftNoteSet);
        QCOMPARE(sheet.view->venuePicker()->itemText(0), QStringLiteral("No venue"));
        QVERIFY(pickerTexts(sheet.view->venuePicker())
                    .contains("Sundowner Lounge · Kimihurura, Kigali"));
        // The venue list is found in the cache after the load, under the same key that
        // choicesBeforeTheLoadAreKept fills by hand.
        QVERIFY(kit.h.cache.read<QList<Venue>>("venues"));
        QVERIFY(!sheet.view->posters().isEmpty());
        QVERIFY(sheet.view->earlierPosterButton()->isVisibleTo(sheet.view));
    }

    // An unknown venue gives "No venue" and not the venue of an older session. The gift is still
    // taken from the newest session, 2500 here where the fixture alone gives 500, so the two
    // defaults don't depend on each other.
    void newestVenueUnknownLeavesNoVenue() {
        ScreenTestKit kit;
        // The newest session names a venue the list does not hold.
        QJsonObject newest = kit.h.server.state().sessions.first();
        // The copy gets its own id, a creation time of now, a start 30 days ahead and the first
        // place in the list, so it is the newest whichever of these the order goes by. The
        // server's state must be changed before loadSessions reads it.
        newest.insert("id", "ses_newest");
        newest.insert("venue_id", "ven_gone");
        newest.insert("created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        newest.insert("scheduled_start_at",
                      QDateTime::currentDateTimeUtc().addDays(30).toString(Qt::ISODateWithMs));
        newest.insert("state", "draft");
        newest.insert("min_tip_minor", 2500);
        kit.h.server.state().sessions.prepend(newest);
        kit.loadSessions();
        Sheet sheet(kit);
        QCOMPARE(sheet.view->venueId(), std::optional<QString>());
        QCOMPARE(sheet.view->venuePicker()->currentText(), QStringLiteral("No venue"));
        QCOMPARE(sheet.view->giftField()->text(), QStringLiteral("2500"));
    }

    void withoutSessionsOrVenues() {
        ScreenTestKit kit;
        // Only one request fails. The sheet must still report its load as finished, or Sheet would
        // abort the run, and the picker must keep its "No venue" row so that a session can be
        // created without a venue.
        kit.h.server.failNextWithError("GET", "/api/v1/venues", 1, 503, "down", "Down.");
        Sheet sheet(kit); // sessions never loaded, no cached venues
        QCOMPARE(pickerTexts(sheet.view->venuePicker()), QStringList{"No venue"});
        QCOMPARE(sheet.view->giftField()->text(), QString());
    }

    // Uses the view directly because Sheet would wait for the load, and the choices have to be
    // made before that. Had the late load applied its defaults, the result would be the lounge and
    // 500, as in defaultsFromTheNewestSessions.
    void choicesBeforeTheLoadAreKept() {
        ScreenTestKit kit;
        kit.loadSessions();
        // With the venues already in the cache, the rooftop can be chosen before the server has
        // answered. The delay of 400 ms on the next line keeps the load open while both choices
        // are made.
        kit.h.cache.write("venues", *await(kit.h.api->fetchVenues()).value);
        kit.h.server.delayNext("GET", "/api/v1/venues", 1, 400);
        NewSessionView view(kit.context);
        view.show();
        view.setVenueId(QString(standin::Fixture::rooftopVenue));
        view.giftField()->setText("900");
        QTRY_VERIFY(view.loadFinished());
        QCOMPARE(view.venueId(), std::optional<QString>(standin::Fixture::rooftopVenue));
        QCOMPARE(view.giftField()->text(), QStringLiteral("900"));
    }

    void modeSwitch() {
        ScreenTestKit kit(ScreenTestKit::Start::signedOut);
        NewSessionSheet sheet(kit.context, nullptr);
        NewSessionView* view = sheet.view();
        const QDateTime opened = QDateTime::currentDateTime();
        // The proposed start is one hour after the sheet opened. The two clock readings are taken
        // at different moments, so up to 5 seconds between them are allowed.
        QVERIFY(qAbs(view->startAt().secsTo(opened.addSecs(3600))) < 5);
        QCOMPARE(sheet.size(), QSize(540, 640));
        QCOMPARE(view->header()->text(), QStringLiteral("Go Live"));
        QCOMPARE(view->mainButton()->title(), QStringLiteral("Go Live Now"));
        QCOMPARE(view->modeButton()->text(), QStringLiteral("Schedule for later"));
        // The sheet is never shown in this test, so isVisible() would be false for everything in
        // it. isHidden() tells whether the section itself is hidden.
        QVERIFY(view->scheduleSection()->isHidden());
        view->modeButton()->click();
        // The size can be read straight after the click because the sheet isn't on screen and
        // takes its new height at once. On a shown sheet the height springs, as
        // heightSpringsWithTheMode checks.
        QCOMPARE(sheet.size(), QSize(540, 760));
        QCOMPARE(view->header()->text(), QStringLiteral("Schedule"));
        QCOMPARE(view->mainButton()->title(), QStringLiteral("Schedule"));
        QCOMPARE(view->mainButton()->systemImage(), QStringLiteral("calendar.badge.plus"));
        QCOMPARE(view->modeButton()->text(), QStringLiteral("Go live now instead"));
        QVERIFY(!view->scheduleSection()->isHidden());
        QCOMPARE(view->tellFansSwitch()->text(), QStringLiteral("Public: tell my fans"));
        QCOMPARE(view->scheduleNote()->text(),
                 QStringLiteral(
                     "Fans who sent you a gift get an email 3 hours from now, if it’s still on."));
        view->tellFansSwitch()->setChecked(false);
        QCOMPARE(view->tellFansSwitch()->text(), QStringLiteral("Private"));
        QCOMPARE(view->scheduleNote()->text(),
                 QStringLiteral("Only people with your QR code see it."));
        // Going to live mode and back must keep the chosen start and the private setting, so the
        // section may be hidden but not reset.
        const QDateTime later = opened.addDays(2);
        view->startField()->setDateTime(later);
        view->modeButton()->click();
        QCOMPARE(sheet.size(), QSize(540, 640));
        QVERIFY(view->scheduleSection()->isHidden());
        view->modeButton()->click();
        QVERIFY(!view->tellFans());
        // Compared in whole minutes, so seconds play no part: 14:05:42 and 14:05:00 count as
        // equal.
        QCOMPARE(view->startAt().toSecsSinceEpoch() / 60, later.toSecsSinceEpoch() / 60);
    }

    void modeSwitchKeepsItsSymbolApart() {
        // In both modes a clear gap parts the switch's symbol from its title.
        ScreenTestKit kit(ScreenTestKit::Start::signedOut);
        NewSessionSheet sheet(kit.context, nullptr);
        NewSessionView* view = sheet.view();
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Gives one flag per pixel column of the drawn button, true if any pixel in it stands out
        // from the palette's window colour.
        const auto inkColumns = [](QPushButton& button) {
            const QImage image = button.grab().toImage();
            const QColor ground = button.palette().color(QPalette::Window);
            QList<bool> ink(image.width(), false);
            for (int x = 0; x < image.width(); ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    const QColor c = image.pixelColor(x, y);
                    // Lightness runs from 0 to 255. A difference of more than 40 counts as ink, so
                    // faint smoothing at the edges of a shape does not narrow the gap.
                    if (qAbs(c.lightness() - ground.lightness()) > 40)
                        ink[x] = true;
                }
            }
            return ink;
        };
        for (int mode = 0; mode < 2; ++mode) {
            QPushButton* button = view->modeButton();
            // The symbol alone, laid out as in the switch, gives the columns it covers.
            QPushButton symbolOnly;
            // Style, font, palette, icon size and height are all copied, because the columns
            // measured here are carried over to the real switch and would not fit a symbol drawn
            // differently.
            symbolOnly.setStyleSheet(button->styleSheet());
            symbolOnly.setFont(button->font());
            symbolOnly.setPalette(button->palette());
            symbolOnly.setIcon(button->icon());
            symbolOnly.setIconSize(button->iconSize());
            symbolOnly.resize(symbolOnly.sizeHint().width(), button->height());
            const QList<bool> symbol = inkColumns(symbolOnly);
            const qsizetype symbolEnd = symbol.lastIndexOf(true);
            QVERIFY(symbolEnd > 0);
            // In the switch the symbol stands first; the title's ink begins a gap after it.
            const QList<bool> whole = inkColumns(*button);
            qsizetype first = whole.indexOf(true);
            QVERIFY(first >= 0);
            // First column after the symbol. If the symbol alone has ink in columns 8 to 23 and
            // the switch's ink begins at 12, this gives 12 + 23 - 8 + 1 = 28, as the symbol covers
            // 12 to 27. Searching for the first blank column instead could stop at a gap inside
            // the symbol.
            qsizetype gapStart = first + symbolEnd - symbol.indexOf(true) + 1;
            int gap = 0;
            while (gapStart + gap < whole.size() && !whole[gapStart + gap])
                ++gap;
            QVERIFY2(gap >= 5, qPrintable(QStringLiteral("%1 px in mode %2").arg(gap).arg(mode)));
            // The count must have ended at the title's ink. Without this check a switch with no
            // visible title would pass, its gap reaching to the edge.
            QVERIFY(gapStart + gap < whole.size());
            // Changes the mode, and with it symbol and title, for the second pass.
            button->click();
        }
    }

    void heightSpringsWithTheMode() {
        // With reduced motion the height changes in one step, so there would be no heights in
        // between to record.
        if (MotionSettings::instance()->reduceMotion())
            QSKIP("animations are off here");
        ScreenTestKit kit(ScreenTestKit::Start::signedOut);
        NewSessionSheet sheet(kit.context, nullptr);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QList<int> heights;
        connect(sheet.heightAnimation(), &SpringAnimation::valueChanged, this,
                [&] { heights << sheet.height(); });
        sheet.view()->modeButton()->click();
        // The click only starts the spring. The height is still 640 at this point and first moves
        // when the animation advances.
        QVERIFY(sheet.heightAnimation()->isRunning());
        QCOMPARE(sheet.height(), 640);
        QTRY_VERIFY(!sheet.heightAnimation()->isRunning());
        QCOMPARE(sheet.size(), QSize(540, 760));
        // Through the heights in between, not in one jump.
        QVERIFY(
            std::any_of(heights.begin(), heights.end(), [](int h) { return h > 650 && h < 750; }));
        // The animations share one clock, and it has to stop once none of them is running, or it
        // would go on ticking for nothing.
        QVERIFY(!AnimationClock::shared()->isRunning());
        // Under Reduce Motion it changes at once.
        MotionSettings::instance()->setDesktopAnimationsEnabled(false);
        sheet.view()->modeButton()->click();
        QVERIFY(!sheet.heightAnimation()->isRunning());
        QCOMPARE(sheet.size(), QSize(540, 640));
        // The setting is one for the whole process, so it is turned on again for the tests that
        // follow.
        MotionSettings::instance()->setDesktopAnimationsEnabled(true);
    }

    void posterTileAndButtons() {
        ScreenTestKit kit;
        // Emptied before the sheet loads. With no earlier posters the button for choosing one is
        // hidden, while defaultsFromTheNewestSessions sees it shown.
        kit.h.server.state().posters.clear();
        Sheet sheet(kit);
        NewSessionView* view = sheet.view;
        QVERIFY(!view->earlierPosterButton()->isVisibleTo(view));
        QVERIFY(!view->removePosterButton()->isVisibleTo(view));
        QCOMPARE(view->posterTile()->accessibleName(), QStringLiteral("Add poster"));
        QTemporaryDir dir;
        const QByteArray png = encodedPicture({120, 90});
        QFile file(dir.filePath("p.png"));
        file.open(QIODevice::WriteOnly);
        file.write(png);
        file.close();
        QFile text(dir.filePath("t.txt"));
        text.open(QIODevice::WriteOnly);
        text.write("hello");
        text.close();
        // A text file is turned down by the return value itself, so the poster can be checked at
        // once. For the picture below, true only means that the file was taken; the poster is set
        // later, hence the waiting comparison.
        QVERIFY(!view->posterTile()->dropFiles({QUrl::fromLocalFile(text.fileName())}));
        QVERIFY(!view->poster());
        QVERIFY(view->posterTile()->dropFiles({QUrl::fromLocalFile(file.fileName())}));
        // The poster holds the file's bytes unchanged. Scaling comes only with the upload, as
        // posterUploadAndReuse shows.
        QTRY_COMPARE(view->poster(), std::optional<PosterChoice>(PosterChoice::photo(png)));
        QCOMPARE(view->posterTile()->accessibleName(), QStringLiteral("Change poster"));
        QVERIFY(!view->earlierPosterButton()->isVisibleTo(view));
        QVERIFY(view->removePosterButton()->isVisibleTo(view));
        view->removePosterButton()->click();
        QVERIFY(!view->poster());
        QVERIFY(!view->removePosterButton()->isVisibleTo(view));
    }

    void galleryAndNewVenue() {
        ScreenTestKit kit;
        Sheet sheet(kit);
        NewSessionView* view = sheet.view;
        PosterGallery* gallery = view->openGallery();
        QCOMPARE(gallery->model()->selected(), std::optional<QString>());
        // Picking a row sets the poster and closes the gallery by itself. Opened again, the
        // gallery marks the poster chosen before.
        gallery->pickRow(1);
        QCOMPARE(view->poster()->url, view->posters().at(1).posterUrl);
        QTRY_VERIFY(!shownWindow<PosterGallery>());
        gallery = view->openGallery();
        QCOMPARE(gallery->model()->selected(),
                 std::optional<QString>(view->posters().at(1).posterUrl));
        gallery->reject();
        // A dropped picture replaces the earlier poster.
        view->setPoster(PosterChoice::photo("x"));
        // setPoster takes the bytes as they are, so "x" will do here although it is no picture.
        // The check for pictures is made when a file is dropped or picked, and again when the
        // session is created.
        QCOMPARE(view->poster()->kind, PosterChoice::Kind::photo);

        Venue venue;
        venue.id = "ven_new";
        venue.name = "Kigali Jazz Loft";
        venue.locationLabel = "Kacyiru, Kigali";
        // A venue just created goes to row 1, directly below "No venue", and becomes the chosen
        // one.
        view->venueCreated(venue);
        QCOMPARE(view->venuePicker()->itemText(1),
                 QStringLiteral("Kigali Jazz Loft · Kacyiru, Kigali"));
        QCOMPARE(view->venuePicker()->currentIndex(), 1);
        QCOMPARE(view->venueId(), std::optional<QString>("ven_new"));
    }

    void goLiveWithNothingSendsTitleAndAnnounceOnly() {
        ScreenTestKit kit;
        Sheet sheet(kit);
        QSignalSpy closed(sheet.view, &NewSessionView::closeRequested);
        QSignalSpy finished(sheet.view, &NewSessionView::createFinished);
        sheet.view->mainButton()->click();
        // The view is busy as soon as click() returns, before any answer. The button's title is
        // empty and the mode can't be switched in that time.
        QVERIFY(sheet.view->isBusy());
        QCOMPARE(sheet.view->mainButton()->title(), QString());
        QVERIFY(!sheet.view->modeButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
        const QString id = finished.first().first().toString();
        QVERIFY(!id.isEmpty());
        const auto sent = requestsAfterCreate(kit);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].path, kCreate);
        // keys() comes sorted, so the order in which the body was written doesn't matter. Gift,
        // venue and start have to be absent when they are not set, not sent as null or zero.
        QCOMPARE(sent[0].jsonBody().keys(), (QStringList{"announce_to_fans", "title"}));
        QCOMPARE(sent[0].jsonBody().value("title").toString(), NewSessionView::defaultTitle());
        // The fallback is the opposite of the expected value, so a missing or mistyped field fails
        // instead of passing as false.
        QCOMPARE(sent[0].jsonBody().value("announce_to_fans").toBool(true), false);
        QCOMPARE(sent[1].path, kCreate + "/" + id + "/start");
        QCOMPARE(closed.count(), 1);
        // A started session shows in the live section with an empty path, while a draft opens as a
        // page on the path of the current section.
        QCOMPARE(kit.router->liveSessionId(), std::optional<QString>(id));
        QCOMPARE(kit.router->section(), Router::Section::live());
        QVERIFY(kit.router->path().isEmpty());
        QVERIFY(!sheet.view->isBusy());
    }

    void returnKeyCreates() {
        ScreenTestKit kit;
        // Deleted by itself when the creation closes it.
        QPointer<NewSessionSheet> sheet = new NewSessionSheet(kit.context, nullptr);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QTRY_VERIFY(sheet->view()->loadFinished());
        sheet->view()->titleField()->setFocus();
        QTest::keyClick(sheet->view()->titleField(), Qt::Key_Return);
        QVERIFY(sheet->view()->isBusy());
        // The QPointer turns null when the sheet is deleted, so this waits for the creation and
        // the closing together. The single POST below shows that Return, pressed in the field, did
        // not start a second creation.
        QTRY_VERIFY_WITH_TIMEOUT(!sheet, 10000);
        QCOMPARE(kit.h.server.requestsTo("POST", kCreate).size(), 1);
    }

    // Return and Escape in the open venue list act on the list alone: Return picks the venue
    // and starts nothing, Escape closes the list and keeps the sheet with its title.
    void keysInTheVenueListStayThere() {
        ScreenTestKit kit;
        QPointer<NewSessionSheet> sheet = new NewSessionSheet(kit.context, nullptr);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QTRY_VERIFY(sheet->view()->loadFinished());
        QComboBox* venues = sheet->view()->venuePicker();
        QVERIFY(venues->count() > 1);
        sheet->view()->titleField()->setText("Friday late");
        // Only the main button is the sheet's default.
        QVERIFY(!sheet->view()->addVenueButton()->isDefault());
        // A QPushButton in a QDialog is autoDefault unless told otherwise, and would then take
        // Return whenever it has the focus.
        QVERIFY(!sheet->view()->addVenueButton()->autoDefault());
        const int before = venues->currentIndex();
        // Escape comes first because it changes nothing, so the Return pass still starts from the
        // row in before.
        for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
            venues->setFocus();
            venues->showPopup();
            QTRY_VERIFY(QApplication::activePopupWidget());
            // While the list is open the keys belong to the widget with the focus inside the
            // popup, so they are sent there and not to the combo box.
            QWidget* list = QApplication::focusWidget();
            QVERIFY(list && list->window() == QApplication::activePopupWidget());
            // Moves one row away from the current one: down from row 0, up from any other. With at
            // least two rows this always lands on a different row, which the check after the loop
            // needs.
            if (key == Qt::Key_Return)
                QTest::keyClick(list, before == 0 ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(list, Qt::Key(key));
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QVERIFY(sheet && sheet->isVisible());
        }
        QVERIFY(venues->currentIndex() != before);
        QCOMPARE(sheet->view()->titleField()->text(), "Friday late");
        // Finding no request right after a key press would prove little, so the barrier comes
        // before the checks that nothing was started.
        QVERIFY(serviceBarrier(kit));
        QVERIFY(!sheet->view()->isBusy());
        QCOMPARE(kit.h.server.requestsTo("POST", kCreate).size(), 0);
        // Nothing has closed this sheet, so unlike the one in returnKeyCreates it has to be
        // deleted here.
        delete sheet.data();
    }

    void scheduling_data() {
        QTest::addColumn<bool>("tell");
        QTest::newRow("private") << false;
        QTest::newRow("public") << true;
    }
    void scheduling() {
        QFETCH(bool, tell);
        ScreenTestKit kit;
        Sheet sheet(kit);
        sheet.view->setLater(true);
        sheet.view->tellFansSwitch()->setChecked(tell);
        sheet.view->titleField()->setText("  Jazz  ");
        sheet.view->giftField()->setText("2500");
        sheet.view->setVenueId(QString(standin::Fixture::artsHubVenue));
        const QDateTime when = QDateTime::currentDateTime().addDays(3);
        sheet.view->startField()->setDateTime(when);
        QSignalSpy finished(sheet.view, &NewSessionView::createFinished);
        sheet.view->create();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
        const QString id = finished.first().first().toString();
        const auto sent = requestsAfterCreate(kit);
        // A scheduled session is created as a draft and not started, so the create is the only
        // write.
        QCOMPARE(sent.size(), 1); // no start
        const QJsonObject body = sent[0].jsonBody();
        QCOMPARE(body.keys(), (QStringList{"announce_to_fans", "min_tip_minor",
                                           "scheduled_start_at", "title", "venue_id"}));
        // The fallback is the opposite of the row's value, so a missing field fails in both rows.
        QCOMPARE(body.value("announce_to_fans").toBool(!tell), tell);
        QCOMPARE(body.value("title").toString(), QStringLiteral("Jazz"));
        QCOMPARE(body.value("min_tip_minor").toInteger(), 2500);
        QCOMPARE(body.value("venue_id").toString(), QString(standin::Fixture::artsHubVenue));
        const QDateTime sentStart =
            QDateTime::fromString(body.value("scheduled_start_at").toString(), Qt::ISODateWithMs);
        // Seconds since the epoch don't depend on the time zone, so the start may be sent in
        // another zone than the local one used here.
        QCOMPARE(sentStart.toSecsSinceEpoch() / 60, when.toSecsSinceEpoch() / 60);
        // A draft opens as a page; the section stays.
        QCOMPARE(kit.router->path(), QList<Router::Destination>{Router::Destination::session(id)});
        QCOMPARE(kit.router->section(), Router::Section::home());
    }

    void posterUploadAndReuse_data() {
        QTest::addColumn<bool>("reuse");
        QTest::newRow("new picture") << false;
        QTest::newRow("earlier poster") << true;
    }
    void posterUploadAndReuse() {
        QFETCH(bool, reuse);
        ScreenTestKit kit;
        Sheet sheet(kit);
        const QString earlier = sheet.view->posters().first().posterUrl;
        sheet.view->setPoster(reuse ? PosterChoice::existing(earlier)
                                    : PosterChoice::photo(encodedPicture({4000, 3000}, "jpeg")));
        QSignalSpy finished(sheet.view, &NewSessionView::createFinished);
        sheet.view->create();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 15000);
        const QString id = finished.first().first().toString();
        const auto sent = requestsAfterCreate(kit);
        // Create, poster, start, in this order: the poster's path needs the id from the first
        // answer, and the session goes live only when its poster is in place.
        QCOMPARE(sent.size(), 3);
        if (reuse) {
            QCOMPARE(sent[1].path, kCreate + "/" + id + "/poster/reuse");
            QCOMPARE(sent[1].jsonBody().value("poster_url").toString(), earlier);
        } else {
            QCOMPARE(sent[1].method, QByteArray("PUT"));
            QCOMPARE(sent[1].path, kCreate + "/" + id + "/poster");
            QCOMPARE(sent[1].header("Content-Type"), QByteArray("image/jpeg"));
            // Both sides are divided by 2.5, so 4000 x 3000 becomes 1600 x 1200 and keeps its
            // shape.
            QCOMPARE(decodedPicture(sent[1].body).size(), QSize(1600, 1200));
        }
        QCOMPARE(sent[2].path, kCreate + "/" + id + "/start");
    }

    // Refused when dropped or picked, not when the session is created.
    void posterThatDoesNotDecodeIsRefusedAtOnce_data() {
        QTest::addColumn<bool>("picked");
        QTest::newRow("dropped") << false;
        QTest::newRow("picked") << true;
    }
    void posterThatDoesNotDecodeIsRefusedAtOnce() {
        QFETCH(bool, picked);
        ScreenTestKit kit;
        Sheet sheet(kit);
        NewSessionView* view = sheet.view;
        QTemporaryDir dir;
        // Writes the bytes to a file and hands it over in the way the row asks for. The dialog
        // gives no verdict, so the picked way returns true; the dropped way returns what dropFiles
        // says. A damaged picture is taken at first in both, and the refusal follows in the error
        // text.
        const auto offer = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.close();
            if (!picked)
                return view->posterTile()->dropFiles({QUrl::fromLocalFile(file.fileName())});
            QFileDialog* dialog = view->openImporter();
            dialog->selectFile(file.fileName());
            // QFileDialog declares accept() protected, while it is public in QDialog. The cast
            // allows the call, and being virtual it still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
            return true;
        };
        QVERIFY(offer("cut.png", cutPNG()));
        QTRY_COMPARE(view->errorText()->message(), ImageTools::ImageError::text());
        QVERIFY(!view->poster());
        QVERIFY(!view->posterTile()->showsPreview());

        // A picture that decodes takes the refusal's place.
        const QByteArray png = encodedPicture({120, 90});
        QVERIFY(offer("good.png", png));
        QTRY_COMPARE(view->poster(), std::optional<PosterChoice>(PosterChoice::photo(png)));
        QVERIFY(!view->errorText()->hasError());
    }

    void undecodablePictureSendsNothing() {
        ScreenTestKit kit;
        Sheet sheet(kit);
        const QByteArray jpeg = encodedPicture({400, 300}, "jpeg");
        // Set directly, the first third of a JPEG gets past the check made on dropping or picking.
        // create() has to find the damage before its first request, or a draft without its poster
        // would be left on the server.
        sheet.view->setPoster(PosterChoice::photo(jpeg.left(jpeg.size() / 3)));
        QSignalSpy finished(sheet.view, &NewSessionView::createFinished);
        QSignalSpy closed(sheet.view, &NewSessionView::closeRequested);
        sheet.view->create();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
        QVERIFY(finished.first().first().toString().isEmpty());
        QCOMPARE(sheet.view->errorText()->message(), ImageTools::ImageError::text());
        QVERIFY(kit.apiRequests().isEmpty());
        QCOMPARE(closed.count(), 0);
        QVERIFY(!sheet.view->isBusy());
    }

    // Once the create has succeeded the session exists, so a failed upload still finishes with its
    // id. The sheet shows no error, the session isn't started and its page opens. Staying for a
    // retry would create a second session.
    void failedUploadLeavesADraftWhosePageOpens() {
        ScreenTestKit kit;
        Sheet sheet(kit);
        // The id isn't known until the session is created, so the path is matched by a pattern;
        // [^/]+ stands for exactly one path segment.
        kit.h.server.failNextWithError("PUT", QRegularExpression("/api/v1/sessions/[^/]+/poster"),
                                       1, 503, "media_unavailable", "Later.");
        sheet.view->setPoster(PosterChoice::photo(encodedPicture({200, 100})));
        QSignalSpy finished(sheet.view, &NewSessionView::createFinished);
        sheet.view->create();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
        const QString id = finished.first().first().toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(kit.h.requestCount("POST", kCreate + "/" + id + "/start"), 0);
        QVERIFY(!sheet.view->errorText()->hasError());
        QCOMPARE(kit.router->path(), QList<Router::Destination>{Router::Destination::session(id)});
    }

    void failedCreateKeepsTheSheetForARetry() {
        ScreenTestKit kit;
        Sheet sheet(kit);
        // Only the first POST is refused, so the retry below reaches the normal answer and the
        // server ends up with two create requests.
        kit.h.server.failNextWithError("POST", kCreate, 1, 422, "invalid_title",
                                       "That title is not allowed.");
        sheet.view->titleField()->setText("Retry me");
        QSignalSpy finished(sheet.view, &NewSessionView::createFinished);
        QSignalSpy closed(sheet.view, &NewSessionView::closeRequested);
        sheet.view->create();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
        QVERIFY(finished.first().first().toString().isEmpty());
        QCOMPARE(sheet.view->errorText()->message(), QStringLiteral("That title is not allowed."));
        QCOMPARE(closed.count(), 0);
        QCOMPARE(sheet.view->titleField()->text(), QStringLiteral("Retry me"));
        QVERIFY(sheet.view->mainButton()->isEnabled());
        sheet.view->create();
        // The old message goes as soon as the retry begins, not when its answer arrives.
        QVERIFY(!sheet.view->errorText()->hasError());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
        QVERIFY(!finished.last().first().toString().isEmpty());
        QCOMPARE(kit.h.server.requestsTo("POST", kCreate).size(), 2);
        QCOMPARE(closed.count(), 1);
    }

    void startedButSessionsNotLoadedPushesThePage() {
        ScreenTestKit kit;
        Sheet sheet(kit);
        // Set after the sheet's own load, so it meets the next read of the session list. The start
        // has been sent by then, but without the list the router gets no live session and the new
        // session's page is pushed instead.
        kit.h.server.failNextWithError("GET", kCreate, 1, 500, "boom", "Down.");
        QSignalSpy finished(sheet.view, &NewSessionView::createFinished);
        sheet.view->create();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
        const QString id = finished.first().first().toString();
        QCOMPARE(kit.h.requestCount("POST", kCreate + "/" + id + "/start"), 1);
        QCOMPARE(kit.router->path(), QList<Router::Destination>{Router::Destination::session(id)});
        QCOMPARE(kit.router->liveSessionId(), std::optional<QString>());
    }

    void creationNeverClosesALaterSheet() {
        ScreenTestKit kit;
        kit.h.server.delayNext("POST", kCreate, 1, 500);
        auto* first = new NewSessionSheet(kit.context, nullptr);
        first->open();
        first->view()->create();
        QVERIFY(first->view()->isBusy());
        // The window's own close is refused while busy; the close button works.
        first->close();
        QVERIFY(first->isVisible());
        first->view()->closeButton()->click();
        QTRY_VERIFY(!first->isVisible());
        NewSessionSheet second(kit.context, nullptr);
        second.open();
        QSignalSpy secondClosed(second.view(), &NewSessionView::closeRequested);
        // Waits for either way a creation can end, a page on the path or a live session. Only then
        // does it mean anything that the second sheet is still open and was never asked to close.
        QTRY_VERIFY(!kit.router->path().isEmpty() || kit.router->liveSessionId());
        QVERIFY(second.isVisible());
        QCOMPARE(secondClosed.count(), 0);
        QCOMPARE(kit.h.server.requestsTo("POST", kCreate).size(), 1);
    }

    void creationAnsweredAfterSignOutOpensNothing() {
        ScreenTestKit kit;
        Sheet sheet(kit);
        const Router::Section section = kit.router->section();
        kit.h.server.delayNext("POST", kCreate, 1, 400);
        QSignalSpy finished(sheet.view, &NewSessionView::createFinished);
        sheet.view->create();
        // The request must have reached the server before the session is cleared, so that its
        // answer, held back for 400 ms, meets a client that is signed out.
        QTRY_COMPARE(kit.h.requestCount("POST", kCreate), 1);
        kit.h.api->clearSession();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
        // The creation still reports that it has finished, but path, live session and section stay
        // as they were: an answer for the former user must not move the app.
        QVERIFY(kit.router->path().isEmpty());
        QCOMPARE(kit.router->liveSessionId(), std::optional<QString>());
        QCOMPARE(kit.router->section(), section);
    }
};

// Supplies main() with the QApplication that the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TestPlanningSession)
#include "tst_planning_session.moc"
