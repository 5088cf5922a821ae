// The new-venue sheet: header, search key, the throttled place search, picks
// and the creation, against the stand-in.

#include "PlanningFakes.h"
#include "SteppedClock.h"
#include "platform/OneShotLocation.h"
#include "screens/planning/NewVenueView.h"
#include "screens/planning/PlaceSuggestionModel.h"
#include "ui/ErrorText.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

namespace {

using A = LocationSource::Authorization;

// The view is built last because its callback writes to created and it takes location, which wraps
// source. Members are built in declaration order and destroyed in reverse, so keep view below the
// other three. The callback captures this, so a VenueSheet has to stay at the address where it was
// built.
struct VenueSheet {
    explicit VenueSheet(ScreenTestKit& kit, A authorization = A::authorized)
        : source(new ScriptedLocation(authorization)), location(new OneShotLocation(source)),
          view(
              kit.context, [this](const Venue& v) { created.append(v); }, nullptr, location) {}
    // Kept as plain pointers so a test can deliver a fix or read the location state after the view
    // has been handed the same objects.
    ScriptedLocation* source;
    OneShotLocation* location;
    QList<Venue> created;
    NewVenueView view;
};

// Tests count the GET requests to this path to tell how many searches really went out.
const QString kPlaces = QStringLiteral("/api/v1/venues/places");

// The clock moves after each letter, so on return the last key is already gapMs old. A caller that
// wants one full wait after the last key has to advance by that much less. Letters go through
// toLatin1(), so text outside Latin-1 can't be typed with this.
void typeSlowlyWithin(SteppedClock& clock, QLineEdit* field, const QString& text, int gapMs) {
    for (const QChar c : text) {
        QTest::keyClick(field, c.toLatin1());
        clock.advance(gapMs);
    }
}

} // namespace

class TestPlanningVenue : public QObject {
    Q_OBJECT

private slots:
    void header_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("state"); // 0 idle, 1 locating, 2 ready, 3 denied
        QTest::addColumn<QString>("header");
        QTest::newRow("idle") << "" << 0 << "";
        QTest::newRow("locating") << "" << 1 << "Finding venues near you…";
        // The spaces are trimmed and one letter is left, which is too short to be a search, so the
        // nearby header stays.
        QTest::newRow("ready") << " h " << 2 << "Bars, clubs, hotels and other venues near you";
        QTest::newRow("denied") << "" << 3 << "Location is off. Type the venue’s name to search.";
        QTest::newRow("typed two letters") << "ho" << 2 << "";
        // Trimmed text of two letters or more removes the header even when location is off,
        // because the hint to type has been followed.
        QTest::newRow("typed while denied") << "\thotel " << 3 << "";
    }
    void header() {
        QFETCH(QString, search);
        QFETCH(int, state);
        QFETCH(QString, header);
        ScreenTestKit kit;
        VenueSheet sheet(kit, state == 3 ? A::denied : A::authorized);
        // The idle row skips start(), and the view is never shown here, since showing it would
        // start the location by itself. The denied row also calls start(): the refusal shows in
        // the state only after asking.
        if (state > 0)
            sheet.location->start();
        if (state == 2)
            sheet.source->deliver({QGeoCoordinate(-1.95, 30.06)});
        sheet.view.searchField()->setText(search);
        // value_or() makes a missing header look like an empty one, so the next check is needed to
        // prove that no header is there at all.
        QCOMPARE(sheet.view.headerText().value_or(QString()), header);
        QCOMPARE(sheet.view.headerText().has_value(), !header.isEmpty());
    }

    // The key names what a search would ask for. With fewer than two trimmed letters it is "near:"
    // and the position; otherwise it is "q:", the trimmed text, a bar and the position.
    // Coordinates are rounded to three decimals: -1.94412 becomes -1.944 and 30.06189 becomes
    // 30.062.
    void searchKey_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("located");
        QTest::addColumn<QString>("key");
        QTest::newRow("near a position") << "" << true << "near:-1.944,30.062";
        QTest::newRow("one letter between spaces") << " h " << true << "near:-1.944,30.062";
        QTest::newRow("text without a position") << "hotel " << false << "q:hotel|";
        QTest::newRow("text with a position") << "\thotel" << true << "q:hotel|-1.944,30.062";
        // Without text or position the key is the bare prefix, which stands for nothing to search.
        QTest::newRow("nothing at all") << "" << false << "near:";
    }
    void searchKey() {
        QFETCH(QString, search);
        QFETCH(bool, located);
        QFETCH(QString, key);
        ScreenTestKit kit;
        VenueSheet sheet(kit);
        // Started in both cases, so the rows without a position are still locating rather than
        // idle.
        sheet.location->start();
        if (located)
            sheet.source->deliver({QGeoCoordinate(-1.94412, 30.06189)});
        sheet.view.searchField()->setText(search);
        QCOMPARE(sheet.view.searchKey(), key);
    }

    // Name and area must each keep at least two characters after trimming. " K " and " K\t" both
    // shrink to one letter, and one short field is enough to block the button.
    void canAdd_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("one letter between spaces") << " K "
                                                   << "Kigali" << false;
        QTest::newRow("two letters each") << "Ko"
                                          << "Ki" << true;
        QTest::newRow("short area") << "Kolo"
                                    << " K\t" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        // Four UTF-16 units, but two letters as a reader sees them: an e with a combining accent,
        // twice.
        QTest::newRow("two graphemes of accents") << "e\u0301e\u0301"
                                                  << "Ki" << true;
    }
    void canAdd() {
        QFETCH(QString, name);
        QFETCH(QString, area);
        QFETCH(bool, enabled);
        ScreenTestKit kit;
        VenueSheet sheet(kit);
        sheet.view.nameField()->setText(name);
        sheet.view.areaField()->setText(area);
        QCOMPARE(sheet.view.canAdd(), enabled);
        QCOMPARE(sheet.view.addButton()->isEnabled(), enabled);
    }

    // Location is denied so that no nearby search can mix with the typed one. The letters come 100
    // ms apart, less than the wait, so each key starts the wait again and the four letters end in
    // a single request for "hote".
    void typingQuicklySendsOneRequest() {
        ScreenTestKit kit;
        VenueSheet sheet(kit, A::denied);
        sheet.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet.view));
        SteppedClock clock;
        typeSlowlyWithin(clock, sheet.view.searchField(), "hote", 100);
        // typeSlowlyWithin() already let 100 ms pass after the last letter, so this step completes
        // exactly one kSearchDelayMs.
        clock.advance(NewVenueView::kSearchDelayMs - 100);
        QTRY_VERIFY(sheet.view.places() && sheet.view.places()->isLoaded());
        // A second full wait without a key press gives any leftover timer the time to fire before
        // the requests are counted.
        clock.advance(NewVenueView::kSearchDelayMs + 100);
        // A search started since would show as loading.
        QVERIFY(sheet.view.places()->isLoaded());
        const auto searches = kit.h.server.requestsTo("GET", kPlaces);
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches.first().queryValue("q"), std::optional<QString>("hote"));
        // Location is denied, so the request carries the text without coordinates.
        QVERIFY(!searches.first().queryValue("lat"));
        QVERIFY(!sheet.view.headerText());
    }

    void theSearchWaitIsPrecise() {
        ScreenTestKit kit;
        VenueSheet sheet(kit, A::denied);
        // A coarse timer fires up to 5 % early or late: 332 to 368 ms.
        QCOMPARE(sheet.view.searchWait()->timerType(), Qt::PreciseTimer);
        QCOMPARE(sheet.view.searchWait()->interval(), NewVenueView::kSearchDelayMs);
    }

    // One letter doesn't count as a search text, so here the position alone sets off the search.
    // The second half checks that a small move doesn't search again.
    void nearbySearchWithOneLetter() {
        ScreenTestKit kit;
        VenueSheet sheet(kit);
        // Watches the model through the whole test and reports a broken row or reset signal as a
        // test failure.
        QAbstractItemModelTester tester(sheet.view.suggestions(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        sheet.view.show();
        // Nobody called start(): showing the view did. Until a fix arrives there is nothing to
        // search by, so places() is still empty.
        QCOMPARE(sheet.location->state(), OneShotLocation::State::locating);
        QVERIFY(!sheet.view.places());
        sheet.view.searchField()->setText(" k ");
        sheet.source->deliver({QGeoCoordinate(-1.95302, 30.06051)});
        QTRY_VERIFY(sheet.view.places() && sheet.view.places()->isLoaded());
        const auto searches = kit.h.server.requestsTo("GET", kPlaces);
        QCOMPARE(searches.size(), 1);
        QVERIFY(!searches.first().queryValue("q"));
        // The request carries the position in full, with five decimals. The rounding to three
        // applies to the search key.
        QCOMPARE(searches.first().queryValue("lat"), std::optional<QString>("-1.95302"));
        QCOMPARE(searches.first().queryValue("lng"), std::optional<QString>("30.06051"));
        QVERIFY(sheet.view.suggestions()->rowCount() > 0);
        QCOMPARE(sheet.view.headerText(),
                 std::optional<QString>("Bars, clubs, hotels and other venues near you"));
        // A fix within the same rounding searches nothing more.
        SteppedClock clock;
        // Both fixes round to -1.953,30.061, so the search key is unchanged and no new request is
        // due.
        sheet.source->deliver({QGeoCoordinate(-1.95310, 30.06060)});
        clock.advance(NewVenueView::kSearchDelayMs + 150);
        QVERIFY(sheet.view.places()->isLoaded());
        QCOMPARE(kit.h.server.requestsTo("GET", kPlaces).size(), 1);
    }

    void twoLettersWithoutPosition() {
        ScreenTestKit kit;
        VenueSheet sheet(kit, A::denied);
        SteppedClock clock;
        sheet.view.show();
        QCOMPARE(sheet.view.headerText(),
                 std::optional<QString>("Location is off. Type the venue’s name to search."));
        // A whole wait passes with an empty field and no position. This shows that neither opening
        // the sheet nor the timer sends a request that has nothing to ask for.
        clock.advance(NewVenueView::kSearchDelayMs + 100);
        QVERIFY(kit.h.server.requestsTo("GET", kPlaces).isEmpty());
        QVERIFY(!sheet.view.places());
        sheet.view.searchField()->setText("ca");
        // Still inside the wait, so there is neither a request nor a loading state yet. The next
        // step adds the remaining part, which brings the total since the text changed to exactly
        // kSearchDelayMs.
        clock.advance(200);
        QVERIFY(!sheet.view.places());
        QVERIFY(kit.h.server.requestsTo("GET", kPlaces).isEmpty());
        clock.advance(NewVenueView::kSearchDelayMs - 200);
        QTRY_COMPARE(kit.h.server.requestsTo("GET", kPlaces).size(), 1);
        QCOMPARE(kit.h.server.requestsTo("GET", kPlaces).first().queryValue("q"),
                 std::optional<QString>("ca"));
        // Back under two letters without a position: nothing to show.
        QTRY_VERIFY(sheet.view.places() && sheet.view.places()->isLoaded());
        // The clock isn't moved before the check: old results have to go at once, without the wait
        // that a new search gets.
        sheet.view.searchField()->setText("c");
        QVERIFY(!sheet.view.places());
    }

    void answersShownInPlace_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("message");
        QTest::newRow("no matches") << "zzzz" << false << "No matches. Fill the venue in below.";
        QTest::newRow("failed")
            << "hotel" << true
            << "Venue search is unavailable right now. You can still type the venue in.";
    }
    void answersShownInPlace() {
        QFETCH(QString, search);
        QFETCH(bool, fail);
        QFETCH(QString, message);
        ScreenTestKit kit;
        // Set before the text, so that the search already meets the unavailable service.
        kit.h.server.state().placesAvailable = !fail;
        VenueSheet sheet(kit, A::denied);
        sheet.view.show();
        sheet.view.searchField()->setText(search);
        // Waits for the end of loading rather than for isLoaded(), so that the same line serves
        // the failed row as well as the empty answer.
        QTRY_VERIFY(sheet.view.places() && !sheet.view.places()->isLoading());
        QCOMPARE(sheet.view.placesMessage(), message);
    }

    // A pick fills the fields and hides the search; clearing it brings back the same text and
    // results without asking the server again.
    void pickAndChange() {
        ScreenTestKit kit;
        VenueSheet sheet(kit, A::denied);
        sheet.view.show();
        sheet.view.searchField()->setText("lounge");
        QTRY_VERIFY(sheet.view.places() && sheet.view.places()->isLoaded());
        SteppedClock clock;
        // A copy of the list, because withoutAddress points into it and is still read after pick()
        // has changed the view.
        const QList<PlaceSuggestion> found = sheet.view.suggestions()->suggestions();
        // A place without an address is the edge case: the address field must be empty, and
        // input() must leave the address out instead of passing an empty string.
        const auto withoutAddress = std::find_if(
            found.begin(), found.end(), [](const PlaceSuggestion& s) { return !s.address; });
        QVERIFY(withoutAddress != found.end());
        sheet.view.pick(*withoutAddress);
        QCOMPARE(sheet.view.nameField()->text(), withoutAddress->name);
        QCOMPARE(sheet.view.areaField()->text(), withoutAddress->locationLabel);
        QCOMPARE(sheet.view.addressField()->text(), QString());
        QVERIFY(!sheet.view.searchField()->isVisible());
        QVERIFY(sheet.view.canAdd());
        const VenueInput input = sheet.view.input();
        QCOMPARE(input.googlePlaceId, std::optional<QString>(withoutAddress->placeId));
        QCOMPARE(input.lat, withoutAddress->lat);
        QVERIFY(!input.address);

        sheet.view.clearPick();
        QCOMPARE(sheet.view.nameField()->text(), QString());
        QCOMPARE(sheet.view.areaField()->text(), QString());
        QVERIFY(sheet.view.searchField()->isVisible());
        QCOMPARE(sheet.view.searchField()->text(), QStringLiteral("lounge"));
        QCOMPARE(sheet.view.suggestions()->suggestions().size(), found.size());
        // The search text is back in its field, which could start the wait again. After a full
        // wait the count must still be one request.
        clock.advance(NewVenueView::kSearchDelayMs + 100);
        QVERIFY(sheet.view.places()->isLoaded());
        QCOMPARE(kit.h.server.requestsTo("GET", kPlaces).size(), 1);
    }

    // The sheet knows a position, but nothing was picked. The position of the device must not be
    // sent as that of the venue, so the body holds just the name and the area label.
    void createSendsTheFieldsAndThePickOnly() {
        ScreenTestKit kit;
        VenueSheet sheet(kit);
        sheet.view.show();
        sheet.source->deliver({QGeoCoordinate(-2.5, 29.5)});
        sheet.view.nameField()->setText("  Kigali Jazz Loft ");
        sheet.view.areaField()->setText("Kacyiru, Kigali");
        // An address of spaces counts as none, so its key is missing from the body.
        sheet.view.addressField()->setText("   ");
        // Set up before the click, so the signal can't be missed.
        QSignalSpy closed(&sheet.view, &NewVenueView::closeRequested);
        sheet.view.addButton()->click();
        // Checked right after the click, before the event loop runs: the sheet has to be busy at
        // once, or a second click could create the venue twice.
        QVERIFY(sheet.view.isBusy());
        QVERIFY(!sheet.view.addButton()->isEnabled());
        QVERIFY(closed.wait());
        QCOMPARE(sheet.created.size(), 1);
        QCOMPARE(sheet.created.first().name, QStringLiteral("Kigali Jazz Loft"));
        const auto posts = kit.h.server.requestsTo("POST", "/api/v1/venues");
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first().jsonBody();
        // QJsonObject gives its keys sorted, so the expected list is in alphabetical order.
        // Comparing the whole list also catches a key too many.
        QCOMPARE(body.keys(), (QStringList{"location_label", "name"}));
        QCOMPARE(body.value("name").toString(), QStringLiteral("Kigali Jazz Loft"));
        QVERIFY(!sheet.view.isBusy());
    }

    // After a refusal the server's own message is shown, the sheet stays open, the callback isn't
    // called, and the text and the button are ready for another try.
    void failedCreateKeepsEverything() {
        ScreenTestKit kit;
        kit.h.server.failNextWithError("POST", "/api/v1/venues", 1, 422, "duplicate",
                                       "You already have this venue.");
        VenueSheet sheet(kit);
        sheet.view.show();
        sheet.view.nameField()->setText("Inzora");
        sheet.view.areaField()->setText("Kiyovu");
        sheet.view.addressField()->setText("KN 27 St");
        QSignalSpy closed(&sheet.view, &NewVenueView::closeRequested);
        sheet.view.create();
        QTRY_VERIFY(!sheet.view.isBusy());
        QCOMPARE(sheet.view.errorText()->message(), QStringLiteral("You already have this venue."));
        QCOMPARE(closed.count(), 0);
        QVERIFY(sheet.created.isEmpty());
        QCOMPARE(sheet.view.nameField()->text(), QStringLiteral("Inzora"));
        QCOMPARE(sheet.view.addressField()->text(), QStringLiteral("KN 27 St"));
        QVERIFY(sheet.view.addButton()->isEnabled());
    }

    // Closing the sheet doesn't cancel a creation under way: the callback still has to deliver the
    // venue. VenueSheet isn't used because the view must die alone, while the list that the
    // callback fills lives on.
    void creationOutlivesTheSheet() {
        ScreenTestKit kit;
        // Holds the answer back so that the view is deleted while the request is still open.
        kit.h.server.delayNext("POST", "/api/v1/venues", 1, 300);
        QList<Venue> created;
        auto* view = new NewVenueView(
            kit.context, [&](const Venue& v) { created.append(v); }, nullptr,
            new OneShotLocation(new ScriptedLocation(A::denied)));
        view->nameField()->setText("Late Bar");
        view->areaField()->setText("Remera");
        view->create();
        delete view;
        QTRY_COMPARE(created.size(), 1);
    }
};

QTEST_MAIN(TestPlanningVenue)
#include "tst_planning_venue.moc"
