// The venue page (map address, tiles, performances and where a row leads)
// and the venues settings page, against the stand-in.

#include "ScreenTestKit.h"
#include "model/BuildSettings.h"
#include "model/TextFormatting.h"
#include "screens/planning/NewVenueView.h"
#include "screens/settings/MapsAddress.h"
#include "screens/settings/RowListModel.h"
#include "screens/settings/RowListView.h"
#include "screens/settings/VenueDetailView.h"
#include "screens/settings/VenuesSettingsView.h"
#include "ui/Card.h"
#include "ui/LoadView.h"
#include "ui/StatTile.h"
#include "ui/StyledLabel.h"

#include <QAbstractItemModelTester>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;

namespace {

const QString kDash(QChar(0x2014));

// Builds a venue with just the fields the tests vary. The address, the counts and the last
// performance stay unset, so a test that needs them fills them in. With one coordinate missing,
// mapsURL has no address to give.
Venue venueAt(std::optional<double> lat, std::optional<double> lng,
              std::optional<QString> placeId = std::nullopt) {
    Venue v;
    v.id = "ven_x";
    v.name = "Somewhere";
    v.locationLabel = "Kigali";
    v.lat = lat;
    v.lng = lng;
    v.googlePlaceId = placeId;
    return v;
}

// Record i is predictable from its index: i gifts worth 1000 * i, and a length of 3600 + 300 =
// 3900 seconds, shown as 1 h 5 min. Record 0 covers no gifts and record 1 the singular.
QList<VenuePerformance> performances(int count) {
    QList<VenuePerformance> list;
    for (int i = 0; i < count; ++i) {
        VenuePerformance p;
        p.sessionId = QString("ses_%1").arg(i);
        p.title = QString("Night %1").arg(i);
        p.startedAt = QDateTime(QDate(2025, 3, 5), QTime(20, 0), Qt::UTC);
        p.endedAt = p.startedAt->addSecs(3600 + 300);
        p.tipsCount = i;
        p.tipsGrossMinor = 1000 * i;
        list.push_back(p);
    }
    return list;
}

} // namespace

// The class has no fields. The slots share nothing, and a test that needs a service or a router
// makes its own kit, so the order of the slots does not matter.
class TestVenuePages : public QObject {
    Q_OBJECT

private slots:
    void shortestDecimal_data();
    void shortestDecimal();
    void mapsAddress_data();
    void mapsAddress();
    void mapsRootIsTheBuildSetting();

    void tileTexts_data();
    void tileTexts();
    void pageFromTheStandin();
    void twoTilesWithoutLastTime();
    void unknownVenueShowsOnlyPerformances();
    void historyRowsAndEmpty();
    void rowWithoutStart();
    void offlineWithCacheShowsBothSilently();
    void openingRule_data();
    void openingRule();
    void openInMapsOpensTheAddress();

    void venuesList();
    void venuesEmptyIsCached();
    void performedText_data();
    void performedText();
    void venueRowPushesItsPage();
    void addVenueOpensTheSheetAndCreationReloads();
};

// The rows fix the format: as few digits as read back to the same number, ".0" kept on whole
// numbers, and an exponent of at least two digits below 1e-4. So 0.0001 stays decimal while
// 0.00001 becomes 1e-05, and 0.1 + 0.2 needs seventeen digits.
void TestVenuePages::shortestDecimal_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative") << -1.9441 << "-1.9441";
    QTest::newRow("whole") << 30.0 << "30.0";
    QTest::newRow("hundred") << 100.0 << "100.0";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("exponent below 1e-4") << 0.00001 << "1e-05";
    QTest::newRow("negative exponent") << -0.000015 << "-1.5e-05";
    QTest::newRow("1e-4 stays decimal") << 0.0001 << "0.0001";
    QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
}

void TestVenuePages::shortestDecimal() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(shortestDecimalText(value), text);
    // QCOMPARE allows doubles a small tolerance, so the exact digits are held by the text
    // comparison above; this line shows that the text parses back to the value.
    QCOMPARE(text.toDouble(), value);
}

void TestVenuePages::mapsAddress_data() {
    QTest::addColumn<std::optional<double>>("lat");
    QTest::addColumn<std::optional<double>>("lng");
    QTest::addColumn<std::optional<QString>>("placeId");
    QTest::addColumn<QString>("address"); // empty: no link
    const std::optional<QString> none;
    const std::optional<double> noCoordinate;
    const QString root = "https://maps.example/maps/search/?api=1&query=";
    QTest::newRow("with place id")
        << std::optional(-1.9441) << std::optional(30.0619) << std::optional<QString>("plc_1")
        << root + "-1.9441,30.0619&query_place_id=plc_1";
    QTest::newRow("without place id")
        << std::optional(-1.9441) << std::optional(30.0619) << none << root + "-1.9441,30.0619";
    QTest::newRow("30.0") << std::optional(-1.5) << std::optional(30.0) << none
                          << root + "-1.5,30.0";
    QTest::newRow("exponent") << std::optional(0.00001) << std::optional(30.5) << none
                              << root + "1e-05,30.5";
    // Left bare, "&" would end the item and "=" or "+" could be read as something else. They have
    // to go out as %26, %3D and %2B, and the space as %20.
    QTest::newRow("plus and ampersand in the place id")
        << std::optional(1.0) << std::optional(2.0) << std::optional<QString>("a+b&c=d e")
        << root + "1.0,2.0&query_place_id=a%2Bb%26c%3Dd%20e";
    // Half a coordinate counts as none: both numbers are needed for a link.
    QTest::newRow("latitude only") << std::optional(1.0) << noCoordinate << none << QString();
    QTest::newRow("longitude only") << noCoordinate << std::optional(1.0) << none << QString();
}

void TestVenuePages::mapsAddress() {
    QFETCH(std::optional<double>, lat);
    QFETCH(std::optional<double>, lng);
    QFETCH(std::optional<QString>, placeId);
    QFETCH(QString, address);
    const std::optional<QUrl> url =
        mapsURL(venueAt(lat, lng, placeId), QUrl("https://maps.example"));
    if (address.isEmpty()) {
        QVERIFY(!url);
        return;
    }
    QVERIFY(url);
    // FullyEncoded compares the address as it is sent. The default form of toString would decode
    // some of the escapes this test is about.
    QCOMPARE(url->toString(QUrl::FullyEncoded), address);
    // Read back, the items are the venue's own values.
    const QUrlQuery query(*url);
    // There are two fixed items, api and query, and a third when the venue has a place id.
    QCOMPARE(query.queryItems().size(), placeId ? 3 : 2);
    if (placeId)
        QCOMPARE(query.queryItemValue("query_place_id", QUrl::FullyDecoded), *placeId);
}

void TestVenuePages::mapsRootIsTheBuildSetting() {
    QCOMPARE(settings::mapsBaseURL(), QUrl("https://maps.test.example"));
    // No venue at all gives no address, just as a venue without coordinates does.
    QVERIFY(!mapsURL(std::nullopt, settings::mapsBaseURL()));
    QCOMPARE(mapsURL(venueAt(1.0, 2.0), settings::mapsBaseURL())->host(), "maps.test.example");
}

void TestVenuePages::tileTexts_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("gifts");
    // The singular belongs to exactly 1; zero takes the plural like twelve does.
    QTest::newRow("none") << qint64(0) << "0 times"
                          << "0 gifts";
    QTest::newRow("one") << qint64(1) << "1 time"
                         << "1 gift";
    QTest::newRow("twelve") << qint64(12) << "12 times"
                            << "12 gifts";
}

void TestVenuePages::tileTexts() {
    QFETCH(qint64, count);
    QFETCH(QString, times);
    QFETCH(QString, gifts);
    QCOMPARE(VenueDetailView::timesText(count), times);
    QCOMPARE(VenueDetailView::giftsText(count), gifts);
}

void TestVenuePages::pageFromTheStandin() {
    ScreenTestKit kit;
    auto* view = kit.show(new VenueDetailView(kit.context, Fixture::rooftopVenue));
    QCOMPARE(view->windowTitle(), "Venue");
    // Until the venue is known the page has a general title and no header. This is checked before
    // any waiting, so the answer cannot have filled the page yet.
    QVERIFY(view->header()->isHidden());
    // The venue and its history are separate values with their own arrival, so waiting for one
    // does not cover the checks on the other.
    QTRY_VERIFY(view->venue().has_value());
    QTRY_VERIFY(view->history().isLoaded());
    QCOMPARE(view->windowTitle(), QString::fromUtf8("Inzora Rooftop Café"));
    QCOMPARE(view->placeLabel()->text(), "KN 27 St, Kigali");
    const QList<StatTile*> tiles = view->tiles();
    QCOMPARE(tiles.size(), 3);
    QCOMPARE(tiles[0]->label(), "Performed");
    QCOMPARE(tiles[0]->value(), VenueDetailView::timesText(view->venue()->performances));
    QCOMPARE(tiles[1]->label(), "Gifts");
    QCOMPARE(tiles[1]->value(), formatRWF(view->venue()->tipsGrossMinor));
    QCOMPARE(tiles[1]->hint(), VenueDetailView::giftsText(view->venue()->tipsCount));
    QCOMPARE(tiles[2]->label(), "Last time");
    QCOMPARE(tiles[2]->value(), dayText(view->venue()->lastPerformedAt));
    QVERIFY(view->mapsLink()->isVisible());
    QCOMPARE(QUrlQuery(*view->mapsURL()).queryItems().size(), 3);
    // The list is not written to the cache here; the history is.
    QVERIFY(!kit.h.cache.read<QList<Venue>>("venues"));
    QVERIFY(kit.h.cache.read<QList<VenuePerformance>>(QString("venue-history-") +
                                                      Fixture::rooftopVenue));
    // The tester checks the model's row and index rules when it is attached and at later changes,
    // and reports a breach as a failure of this test.
    QAbstractItemModelTester tester(view->list()->rowModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(view->list()->rowModel()->rowCount() >= 1);
}

// The cached venue has no last performance, so the third tile is left out rather than shown empty.
// With no address the place label falls back to the area, and with no coordinates the maps link is
// hidden.
void TestVenuePages::twoTilesWithoutLastTime() {
    ScreenTestKit kit;
    Venue v = venueAt(std::nullopt, std::nullopt);
    v.performances = 1;
    v.tipsCount = 1;
    kit.h.cache.write("venues", QList<Venue>{v});
    // The next ten answers, whatever their path, are held for five seconds. What the view shows in
    // the checks below can therefore come from the cache alone.
    kit.h.server.delayNext("", QRegularExpression(".*"), 10, 5000);
    VenueDetailView view(kit.context, "ven_x");
    // There is no waiting here on purpose: the constructor itself must have taken the venue from
    // the cache.
    QVERIFY(view.venue());
    QCOMPARE(view.tiles().size(), 2);
    QCOMPARE(view.tiles()[0]->value(), "1 time");
    QCOMPARE(view.tiles()[1]->hint(), "1 gift");
    QCOMPARE(view.placeLabel()->text(), "Kigali"); // no address: the area
    QVERIFY(view.mapsLink()->isHidden());
}

// Neither the cache nor the service knows this id. The venue stays empty, so title and header keep
// their first state, and the performances end as failed instead of as an empty list.
void TestVenuePages::unknownVenueShowsOnlyPerformances() {
    ScreenTestKit kit;
    auto* view = kit.show(new VenueDetailView(kit.context, "ven_nowhere"));
    QTRY_VERIFY(!view->history().isLoading());
    QVERIFY(!view->venue());
    QCOMPARE(view->windowTitle(), "Venue");
    QVERIFY(view->header()->isHidden());
    QCOMPARE(view->loadView()->state(), LoadView::State::failed);
}

void TestVenuePages::historyRowsAndEmpty() {
    ScreenTestKit kit;
    kit.h.cache.write(QString("venue-history-") + Fixture::artsHubVenue, performances(3));
    kit.h.server.delayNext("", QRegularExpression(".*"), 10, 5000);
    VenueDetailView view(kit.context, Fixture::artsHubVenue);
    RowListModel* model = view.list()->rowModel();
    QCOMPARE(model->rowCount(), 3);
    QVERIFY(view.emptyLabel()->isHidden());
    // Record 1 from performances(3) has one gift worth 1000, which puts the singular and the
    // amount in the same row. The line is compared by its end, which holds the length; the part
    // before it is left open.
    const TextRow& row = *model->record(1);
    QCOMPARE(row.title, "Night 1");
    QVERIFY(row.lines.front().endsWith(" · 1 h 5 min"));
    QCOMPARE(row.trailingTitle, formatRWF(1000));
    QCOMPARE(row.trailingDetail, "1 gift");
    QCOMPARE(model->record(0)->trailingDetail, "0 gifts");

    ScreenTestKit empty;
    empty.h.server.state().sessions.removeIf([](const QJsonObject& s) {
        return s.value("venue_id").toString() == Fixture::artsHubVenue;
    });
    auto* shown = empty.show(new VenueDetailView(empty.context, Fixture::artsHubVenue));
    QTRY_VERIFY(shown->history().isLoaded());
    QVERIFY(shown->emptyLabel()->isVisible());
    QCOMPARE(shown->emptyLabel()->text(), QString::fromUtf8("You haven’t performed here yet."));
    QCOMPARE(shown->list()->rowModel()->rowCount(), 0);
    QVERIFY(empty.h.cache
                .read<QList<VenuePerformance>>(QString("venue-history-") + Fixture::artsHubVenue)
                ->isEmpty());
}

// With neither start nor end, the day and the length each become a dash, so the row still has a
// line of the usual shape.
void TestVenuePages::rowWithoutStart() {
    VenuePerformance p;
    p.sessionId = "ses_y";
    p.title = "Untimed";
    QCOMPARE(VenueDetailView::row(p).lines, QStringList{kDash + " · " + kDash});
}

void TestVenuePages::offlineWithCacheShowsBothSilently() {
    ScreenTestKit kit;
    Venue v = venueAt(-1.9, 30.0, QString("plc"));
    kit.h.cache.write("venues", QList<Venue>{v});
    kit.h.cache.write("venue-history-ven_x", performances(2));
    kit.goOffline();
    auto* view = kit.show(new VenueDetailView(kit.context, "ven_x"));
    // Both waits are needed. Without them the checks could pass before the requests had failed,
    // and would say nothing about how the page treats the failure: it keeps the cached venue and
    // rows and stays loaded.
    QTRY_VERIFY(kit.h.requestCount("GET", "/api/v1/venues/ven_x/history") >= 1);
    QTRY_VERIFY(kit.requestsEnded());
    QCOMPARE(view->venue()->name, "Somewhere");
    QCOMPARE(view->loadView()->state(), LoadView::State::loaded);
    QCOMPARE(view->list()->rowModel()->rowCount(), 2);
}

// Live and paused sessions both count as live here, because both lead to the live section. An
// ended session, or one the live store does not hold, opens as a session page.
void TestVenuePages::openingRule_data() {
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<bool>("live");
    QTest::newRow("live") << QString(Fixture::liveSession) << true;
    QTest::newRow("paused") << QString(Fixture::pausedSession) << true;
    QTest::newRow("ended") << QString(Fixture::endedSession) << false;
    QTest::newRow("unknown to the live store") << QString("ses_elsewhere") << false;
}

void TestVenuePages::openingRule() {
    QFETCH(QString, sessionId);
    QFETCH(bool, live);
    ScreenTestKit kit;
    // openPerformance decides by what the live store holds, so the store is refreshed and loaded
    // before the view is asked.
    QVERIFY(await(kit.live->refresh()).ok());
    QVERIFY(kit.live->sessions().isLoaded());
    kit.router->setSection(Router::Section::settings(Router::SettingsPage::venues));
    kit.router->push(Router::Destination::venue(Fixture::rooftopVenue));
    VenueDetailView view(kit.context, Fixture::rooftopVenue);
    VenuePerformance p;
    p.sessionId = sessionId;
    // The record is given the opposite state, so a decision based on it would fail in both
    // directions.
    p.state = live ? SessionState::ended : SessionState::live; // the record's state is not read
    view.openPerformance(p);
    if (live) {
        // A live performance changes the section and leaves the path empty. Any other is pushed on
        // top of the venue page and the section stays.
        QCOMPARE(kit.router->section().kind, Router::Section::Kind::live);
        QCOMPARE(kit.router->liveSessionId().value_or(QString()), sessionId);
        QVERIFY(kit.router->path().isEmpty());
    } else {
        QCOMPARE(kit.router->section().kind, Router::Section::Kind::settings);
        QCOMPARE(kit.router->path().last(), Router::Destination::session(sessionId));
    }
}

void TestVenuePages::openInMapsOpensTheAddress() {
    ScreenTestKit kit;
    kit.h.cache.write("venues", QList<Venue>{venueAt(-1.9441, 30.0619, QString("plc"))});
    kit.h.server.delayNext("", QRegularExpression(".*"), 10, 5000);
    VenueDetailView view(kit.context, "ven_x");
    QList<QUrl> opened;
    // The opener is replaced before the click, so the address lands in the list and no browser is
    // started. The lambda holds a reference to opened, which must live until the click is done.
    view.setUrlOpener([&](const QUrl& url) { opened.push_back(url); });
    view.mapsLink()->click();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.front(), *view.mapsURL());
    QCOMPARE(view.mapsLink()->text(), "Open in Maps");
}

void TestVenuePages::venuesList() {
    ScreenTestKit kit;
    auto* view = kit.show(new VenuesSettingsView(kit.context));
    QCOMPARE(view->windowTitle(), "Venues");
    QAbstractItemModelTester tester(view->list()->rowModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_VERIFY(view->venues().isLoaded());
    RowListModel* model = view->list()->rowModel();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->record(0)->id, Fixture::rooftopVenue);
    QCOMPARE(model->record(0)->lines.front(), "Kiyovu, Kigali");
    QCOMPARE(model->record(2)->title, "Nyamirambo Arts Hub");
    QVERIFY(kit.h.cache.read<QList<Venue>>("venues"));
    QCOMPARE(view->addButton()->text(), "Add venue");
    // A plain list across the page, not rows grouped on a card.
    QVERIFY(view->findChildren<Card*>().isEmpty());
    // Widths mean something once the list is laid out, so the test waits until it is visible. The
    // list must be narrower than the viewport by kListInset on both sides, hence twice the inset.
    QTRY_VERIFY(view->list()->isVisible());
    QCOMPARE(view->listArea()->width(), view->width());
    QCOMPARE(view->list()->width(),
             view->listArea()->viewport()->width() - 2 * VenuesSettingsView::kListInset);
}

void TestVenuePages::venuesEmptyIsCached() {
    ScreenTestKit kit;
    kit.h.server.state().venues.clear();
    auto* view = kit.show(new VenuesSettingsView(kit.context));
    QTRY_VERIFY(view->venues().isLoaded());
    QVERIFY(view->emptyLabel()->isVisible());
    QCOMPARE(view->emptyLabel()->text(), "No venues yet.");
    QCOMPARE(view->list()->rowModel()->rowCount(), 0);
    // A second view is checked straight after its construction, with no event loop in between.
    // Loaded and empty must therefore come from the cache, which shows that an empty answer is
    // stored and not taken for a missing one.
    VenuesSettingsView again(kit.context);
    QVERIFY(again.venues().isLoaded());
    QVERIFY(again.venues().value()->isEmpty());
}

// The venue has gifts worth 12500 in all three rows. With no performances the text leaves the
// amount out, so the count alone picks the wording.
void TestVenuePages::performedText_data() {
    QTest::addColumn<qint64>("performances");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qint64(0) << "Not performed here yet";
    QTest::newRow("one") << qint64(1) << "Performed 1 time · " + formatRWF(12500) + " in gifts";
    QTest::newRow("three") << qint64(3) << "Performed 3 times · " + formatRWF(12500) + " in gifts";
}

void TestVenuePages::performedText() {
    QFETCH(qint64, performances);
    QFETCH(QString, text);
    Venue v = venueAt(std::nullopt, std::nullopt);
    v.performances = performances;
    v.tipsGrossMinor = 12500;
    QCOMPARE(VenuesSettingsView::performedText(v), text);
}

void TestVenuePages::venueRowPushesItsPage() {
    ScreenTestKit kit;
    kit.router->setSection(Router::Section::settings(Router::SettingsPage::venues));
    auto* view = kit.show(new VenuesSettingsView(kit.context));
    QTRY_COMPARE(view->list()->rowModel()->rowCount(), 3);
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
    // widget around it.
    const QRect second = view->list()->visualRect(view->list()->rowModel()->index(1));
    QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(kit.router->path(),
             QList<Router::Destination>{Router::Destination::venue(Fixture::loungeVenue)});
    // From the keyboard: the current row opens with Return.
    kit.router->setPath({});
    view->list()->setFocus();
    view->list()->setCurrentIndex(view->list()->rowModel()->index(2));
    QTest::keyClick(view->list(), Qt::Key_Return);
    QCOMPARE(kit.router->path(),
             QList<Router::Destination>{Router::Destination::venue(Fixture::artsHubVenue)});
}

void TestVenuePages::addVenueOpensTheSheetAndCreationReloads() {
    ScreenTestKit kit;
    auto* view = kit.show(new VenuesSettingsView(kit.context));
    QTRY_COMPARE(view->list()->rowModel()->rowCount(), 3);
    view->addButton()->click();
    QVERIFY(view->isShowingNewVenue());
    QVERIFY(view->newVenueSheet()->isVisible());
    auto* form = view->newVenueSheet()->findChild<NewVenueView*>();
    // The form lives inside the sheet, so it can be found once the sheet is open. The check guards
    // the pointer used below.
    QVERIFY(form);
    form->nameField()->setText("New Place");
    form->areaField()->setText("Remera, Kigali");
    QTRY_VERIFY(form->canAdd());
    // Counted after the first load has filled the list, so a larger number at the end means a new
    // request and not the one made when the page was shown.
    const int before = kit.h.requestCount("GET", "/api/v1/venues");
    form->addButton()->click();
    // The sheet closes; the list reloads from the service, which now holds the venue.
    QTRY_VERIFY(!view->isShowingNewVenue());
    // Three rows become four and the new venue is the last, at index 3.
    QTRY_COMPARE(view->list()->rowModel()->rowCount(), 4);
    QCOMPARE(view->list()->rowModel()->record(3)->title, "New Place");
    // The rows alone could have come from a local insert; the higher count shows that the list was
    // asked for again.
    QVERIFY(kit.h.requestCount("GET", "/api/v1/venues") > before);
}

QTEST_MAIN(TestVenuePages)
#include "tst_venue_pages.moc"
