// The history screen: grouping by venue, the Ended / Upcoming split, the open rule, and the
// session row's texts and thumbnail sources that it shares with the home screen.

#include "ScreenTestKit.h"
#include "model/SessionOrder.h"
#include "model/TextFormatting.h"
#include "screens/common/OpenSession.h"
#include "screens/money/HistoryView.h"
#include "screens/money/RecentSessionRow.h"
#include "screens/money/SessionListModel.h"
#include "screens/money/SessionListView.h"
#include "screens/money/ThumbnailCache.h"
#include "ui/LoadView.h"
#include "ui/RemotePictures.h"
#include "ui/StyledLabel.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using Filter = HistoryView::Filter;

namespace {

const QDateTime kBase(QDate(2025, 3, 1), QTime(20, 0), Qt::UTC);

// Places a session on a numbered day after kBase and gives it 5400 seconds, or 1 h 30 min. Day 3,
// for example, starts on 4 March 2025 at 20:00 UTC, ends at 21:30 and was created on 2 February.
// Every state gets a start and an end, even a draft, so tests about planned or unstarted sessions
// must reset them.
Session session(const QString& id, std::optional<QString> venue, int day,
                SessionState state = SessionState::ended) {
    Session s;
    s.id = id;
    s.venueId = venue;
    s.title = "Set " + id;
    s.state = state;
    s.createdAt = kBase.addDays(day - 30);
    s.startedAt = kBase.addDays(day);
    s.endedAt = kBase.addDays(day).addSecs(5400);
    return s;
}

// Without a place id the venue has no photo to offer, which the thumbnail test relies on.
Venue venue(const QString& id, const QString& name, std::optional<QString> placeId = {}) {
    Venue v;
    v.id = id;
    v.name = name;
    v.googlePlaceId = placeId;
    return v;
}

// Takes its list by value because sortNewestFirst() works in place; the caller's list stays as it
// was.
QList<Session> sorted(QList<Session> sessions) {
    sortNewestFirst(sessions);
    return sessions;
}

QStringList ids(const QList<Session>& list) {
    QStringList out;
    for (const Session& s : list)
        out << s.id;
    return out;
}

// Flattens the model into strings, with headings in brackets, so that one comparison covers the
// order of headings and rows together.
QStringList shown(SessionListModel* model) {
    QStringList out;
    for (const SessionListEntry& e : model->items())
        out << (e.kind == SessionListEntry::Kind::heading ? "[" + e.heading + "]" : e.session.id);
    return out;
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    // The thumbnails are the loader's, in its bounded memory: one it dropped is gone here too.
    void thumbnailsAreHeldByTheLoaderOnly() {
        ScreenTestKit kit{shellStart()};
        // The loader is shared per network object, so the limit set here also binds the
        // ThumbnailCache made below. The limit is 80 * 80 * 4 * 3 / 2 = 38400, while one thumbnail
        // at four bytes a pixel takes 25600 and two take 51200.
        RemotePictures* loader = RemotePictures::shared(&kit.h.network);
        // Room for one 80-pixel thumbnail, not two.
        loader->setCacheCost(80 * 80 * 4 * 3 / 2);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Twice the thumbnail's width and height, so the 80 by 80 results below also show that the
        // picture is scaled down.
        QImage image(160, 160, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(&buffer, "png");
        const QUrl first(kit.h.server.baseUrl().toString() + "/media/first.png");
        const QUrl second(kit.h.server.baseUrl().toString() + "/media/second.png");
        // Despite the name this scripts a success: status 200 with the PNG as its body, for one
        // request.
        kit.h.server.failNext("GET", first.path(), 1, 200, png, "image/png");
        kit.h.server.failNext("GET", second.path(), 1, 200, png, "image/png");
        ThumbnailCache thumbnails(&kit.h.network, 80);
        QSignalSpy loaded(&thumbnails, &ThumbnailCache::loaded);
        // The first call finds nothing, returns a null image and starts the load; loaded() tells
        // when asking again will give the picture.
        QVERIFY(thumbnails.image(first).isNull());
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 20000);
        QCOMPARE(thumbnails.image(first).size(), QSize(80, 80));
        QVERIFY(thumbnails.image(second).isNull());
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 2, 20000);
        QCOMPARE(thumbnails.image(second).size(), QSize(80, 80));
        QVERIFY(loader->cached(first.toString(), QSize(80, 80)).isNull());
        // The second picture pushed the first out of the loader. A null image here shows that
        // ThumbnailCache kept no copy of its own, which would escape the memory limit.
        QVERIFY(thumbnails.image(first).isNull());
    }
    void groupsByFirstAppearance() {
        const QList<Session> sessions =
            sorted({session("a1", "A", 1), session("b3", "B", 3), session("a5", "A", 5),
                    session("b7", "B", 7), session("n8", std::nullopt, 8), session("a9", "A", 9)});
        // Sorted, the input reads a9, n8, b7, a5, b3, a1. Groups follow the first appearance of
        // their venue, hence A, then no venue, then B, and the sessions inside each group stay
        // newest first.
        const auto groups =
            HistoryView::groups(sessions, {venue("A", "Alpha"), venue("B", "Beta")});
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].key, "A");
        QCOMPARE(ids(groups[0].sessions), QStringList({"a9", "a5", "a1"}));
        // Sessions without a venue share one group, whose key is the empty string and whose venue
        // is unset.
        QCOMPARE(groups[1].key, QString());
        QVERIFY(!groups[1].venue);
        QCOMPARE(ids(groups[1].sessions), QStringList({"n8"}));
        QCOMPARE(groups[2].key, "B");
        QCOMPARE(groups[2].venue->name, "Beta");
        QCOMPARE(ids(groups[2].sessions), QStringList({"b7", "b3"}));

        SessionListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The three groups become nine entries in a single flat list: a heading for each, followed
        // by its sessions.
        model.setEntries(HistoryView::entries(groups));
        QCOMPARE(shown(&model), QStringList({"[Alpha]", "a9", "a5", "a1", "[No venue]", "n8",
                                             "[Beta]", "b7", "b3"}));
        // Dividers between the rows of a group, never under its last.
        QList<bool> dividers;
        for (const SessionListEntry& e : model.items())
            if (e.kind == SessionListEntry::Kind::session)
                dividers << e.divider;
        // Read by group: a9 and a5 have a divider and a1 has none, n8 stands alone without one,
        // then b7 has one and b3 doesn't.
        QCOMPARE(dividers, QList<bool>({true, true, false, false, true, false}));
    }

    // Groups are keyed by venue id and not by heading. With no venues known, gone-1 and gone-2
    // both read "No venue" but stay apart from each other and from the session without any venue,
    // while x2 still joins x across the two rows between them.
    void eachUnknownVenueIsItsOwnGroup() {
        const QList<Session> sessions = {session("x", "gone-1", 9), session("n", std::nullopt, 8),
                                         session("y", "gone-2", 7), session("x2", "gone-1", 6)};
        const auto groups = HistoryView::groups(sessions, {});
        QCOMPARE(groups.size(), 3);
        QStringList headings;
        for (const SessionListEntry& e : HistoryView::entries(groups))
            if (e.kind == SessionListEntry::Kind::heading)
                headings << e.heading;
        QCOMPARE(headings, QStringList({"No venue", "No venue", "No venue"}));
        QCOMPARE(ids(groups[0].sessions), QStringList({"x", "x2"}));
    }

    // Unknown states count as ended, so a state the app doesn't recognise still shows up in the
    // history.
    void filterSplit_data() {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<bool>("upcoming");
        QTest::newRow("draft") << SessionState::draft << true;
        QTest::newRow("live") << SessionState::live << true;
        QTest::newRow("paused") << SessionState::paused << true;
        QTest::newRow("ended") << SessionState::ended << false;
        QTest::newRow("cancelled") << SessionState::cancelled << false;
        QTest::newRow("unknown") << SessionState::unknown << false;
    }
    // The two filters must be exact opposites; otherwise a session would appear under both or
    // under neither.
    void filterSplit() {
        QFETCH(SessionState, state);
        QFETCH(bool, upcoming);
        QCOMPARE(HistoryView::matches(Filter::upcoming, state), upcoming);
        QCOMPARE(HistoryView::matches(Filter::ended, state), !upcoming);
    }

    // Sessions are ordered by their start, or by the planned start if they haven't begun, so plans
    // in the future come before the one that is live now. The draft with neither, created 400 days
    // ago, comes last.
    void newestFirstOrder() {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Session live = session("live", "A", 0, SessionState::live);
        live.startedAt = now.addSecs(-3600);
        Session tomorrow = session("tomorrow", "A", 0, SessionState::draft);
        tomorrow.startedAt.reset();
        tomorrow.scheduledStartAt = now.addDays(1);
        Session nextMonth = session("next-month", "B", 0, SessionState::draft);
        nextMonth.startedAt.reset();
        nextMonth.scheduledStartAt = now.addDays(30);
        Session draft = session("draft", std::nullopt, 0, SessionState::draft);
        draft.startedAt.reset();
        draft.createdAt = now.addDays(-400);
        QCOMPARE(ids(sorted({live, tomorrow, draft, nextMonth})),
                 QStringList({"next-month", "tomorrow", "live", "draft"}));
        // Same instant: input order, both ways.
        Session a = session("a", "A", 3), b = session("b", "A", 3);
        QCOMPARE(ids(sorted({a, b})), QStringList({"a", "b"}));
        QCOMPARE(ids(sorted({b, a})), QStringList({"b", "a"}));
        // The start wins over the plan.
        Session early = session("early", "A", 5);
        early.scheduledStartAt = kBase.addDays(50);
        // The early session started on day 5 and was planned for day 50. It comes after the one of
        // day 6, so the plan is ignored once there is a start.
        QCOMPARE(ids(sorted({early, session("later", "A", 6)})), QStringList({"later", "early"}));
        QVERIFY(sorted({}).isEmpty());
    }

    // On the home screen a row is titled with its venue, or with the session's own title if there
    // is none. Under a venue heading the venue would be repeated, so the session's title is used
    // and the subtitle drops it.
    void rowTexts_data() {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<bool>("hasVenue");
        QTest::addColumn<bool>("underVenue");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // Comes from the 5400 seconds that session() puts between start and end.
        const QString duration = "1 h 30 min";
        QTest::newRow("draft, home") << SessionState::draft << true << false << "Alpha"
                                     << "Upcoming · Set s";
        QTest::newRow("draft, history") << SessionState::draft << true << true << "Set s"
                                        << "Upcoming";
        QTest::newRow("live, home") << SessionState::live << true << false << "Alpha"
                                    << "Live now · Set s";
        QTest::newRow("paused, history") << SessionState::paused << true << true << "Set s"
                                         << "Paused";
        // With no venue the session's title serves as the row's title and still follows the state
        // in the subtitle, so it appears twice.
        QTest::newRow("cancelled, home") << SessionState::cancelled << false << false << "Set s"
                                         << "Cancelled · Set s";
        QTest::newRow("ended, home, venue") << SessionState::ended << true << false << "Alpha"
                                            << "Set s";
        // The duration fills the subtitle when the title line already holds the session's name;
        // with a venue in the title, as in the row above, the name goes there instead.
        QTest::newRow("ended, home, no venue")
            << SessionState::ended << false << false << "Set s" << duration;
        QTest::newRow("ended, history")
            << SessionState::ended << true << true << "Set s" << duration;
        QTest::newRow("unknown, history")
            << SessionState::unknown << true << true << "Set s" << duration;
    }
    void rowTexts() {
        QFETCH(SessionState, state);
        QFETCH(bool, hasVenue);
        QFETCH(bool, underVenue);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        // The session names venue A even in rows without a venue: the texts go by the Venue passed
        // in, not by the session's venueId.
        const Session s = session("s", "A", 1, state);
        const std::optional<Venue> v =
            hasVenue ? std::optional<Venue>(venue("A", "Alpha")) : std::nullopt;
        QCOMPARE(RecentSessionRow::titleText(s, v, underVenue), title);
        QCOMPARE(RecentSessionRow::subtitle(s, v, underVenue), subtitle);
    }

    // Without a start and an end there is no duration to work out, so the subtitle falls back to a
    // dash.
    void neverStartedReadsADash() {
        Session s = session("s", "A", 1);
        s.startedAt.reset();
        s.endedAt.reset();
        QCOMPARE(RecentSessionRow::subtitle(s, venue("A", "Alpha"), true), "—");
    }

    // Walks through the sources in order of preference: a usable poster URL, then the photo of the
    // venue's place, then an empty URL. The initial is the first letter in upper case, taken from
    // the venue if there is one and otherwise from the title.
    void thumbnailSources() {
        Session s = session("s", "A", 1);
        s.title = "evening";
        const Venue withPhoto = venue("A", "alpha", "place-1");
        QCOMPARE(RecentSessionRow::thumbnailUrl(s, std::nullopt), QUrl());
        QCOMPARE(RecentSessionRow::initial(s, std::nullopt), "E");
        QCOMPARE(RecentSessionRow::initial(s, withPhoto), "A");
        QCOMPARE(RecentSessionRow::thumbnailUrl(s, venue("A", "alpha")), QUrl());
        QVERIFY(RecentSessionRow::thumbnailUrl(s, withPhoto)
                    .path()
                    .endsWith("/api/v1/places/place-1/photo"));
        // A poster that doesn't parse as a usable URL is passed over, and the venue's photo is
        // used as if no poster had been set.
        s.posterUrl = "not a url";
        QVERIFY(RecentSessionRow::thumbnailUrl(s, withPhoto).path().endsWith("/photo"));
        s.posterUrl = "https://cdn.example.test/p.jpg";
        QCOMPARE(RecentSessionRow::thumbnailUrl(s, withPhoto), QUrl(*s.posterUrl));
    }

    // Two conditions must hold: the list allows the offer, which is the last argument, and the
    // session isn't live or paused. An ended session is refused as soon as that argument is false.
    void reuseOffer() {
        for (SessionState st : {SessionState::live, SessionState::paused})
            QVERIFY(!RecentSessionRow::offersReuse(session("s", "A", 1, st), true));
        for (SessionState st : {SessionState::draft, SessionState::ended, SessionState::cancelled})
            QVERIFY(RecentSessionRow::offersReuse(session("s", "A", 1, st), true));
        QVERIFY(!RecentSessionRow::offersReuse(session("s", "A", 1), false));
        QCOMPARE(RecentSessionRow::reuseHelp(session("s", "A", 1), venue("A", "Alpha")),
                 "Go live again at Alpha");
    }

    void farFutureDayIsAWeekday() {
        Session s = session("s", "A", 1, SessionState::draft);
        s.startedAt.reset();
        s.scheduledStartAt = QDateTime::currentDateTimeUtc().addDays(21);
        // The weekday is taken from the local date, since a time in UTC can fall on a different
        // day here, and from the current locale, so the test isn't tied to one language.
        QCOMPARE(RecentSessionRow::dayText(s),
                 QLocale().dayName(s.scheduledStartAt->toLocalTime().date().dayOfWeek(),
                                   QLocale::LongFormat));
    }

    void screenAgainstTheStandin() {
        ScreenTestKit kit{shellStart()};
        HistoryView view(kit.context);
        view.resize(900, 700);
        view.show();
        QTRY_COMPARE(view.loadView()->state(), LoadView::State::loaded);
        // Waited for separately, because the sessions can be on screen before the venues have
        // arrived.
        QTRY_VERIFY(!view.venues().isEmpty());
        QVERIFY(kit.h.cache.read<QList<Venue>>("venues").has_value());
        SessionListModel* model = view.list()->sessions();
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Without at least one row the loop below would pass having checked nothing.
        QVERIFY(model->rowCount() > 0);
        for (const SessionListEntry& e : model->items()) {
            if (e.kind == SessionListEntry::Kind::session) {
                QVERIFY(HistoryView::matches(Filter::ended, e.session.state));
                // Every history row sits under a heading, even "No venue", so each must use the
                // texts meant for that place.
                QVERIFY(e.underVenue);
            }
        }
        QVERIFY(!view.list()->reuseGiven());
        // Switching to Upcoming is also what brings the draft into the model, whose row the menu
        // check further down looks up.
        QTest::mouseClick(view.filterButton(Filter::upcoming), Qt::LeftButton);
        QCOMPARE(view.filter(), Filter::upcoming);
        for (const SessionListEntry& e : model->items())
            if (e.kind == SessionListEntry::Kind::session)
                QVERIFY(HistoryView::matches(Filter::upcoming, e.session.state));
        // No row offers going live again.
        std::unique_ptr<QMenu> menu(view.list()->menuFor(
            model->sessionRow(QString::fromLatin1(standin::Fixture::draftSession))));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), "Open");
    }

    // Live and paused sessions lead to the live section; all other states, unknown included, open
    // as a page on the current path.
    void openSessionTable_data() {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<bool>("console");
        QTest::newRow("draft") << SessionState::draft << false;
        QTest::newRow("live") << SessionState::live << true;
        QTest::newRow("paused") << SessionState::paused << true;
        QTest::newRow("ended") << SessionState::ended << false;
        QTest::newRow("cancelled") << SessionState::cancelled << false;
        QTest::newRow("unknown") << SessionState::unknown << false;
    }
    void openSessionTable() {
        QFETCH(SessionState, state);
        QFETCH(bool, console);
        Router router;
        // Starts outside the live section, so that reaching it can only be the work of
        // openSession().
        router.setSection(Router::Section::history());
        openSession(router, session("s", "A", 1, state));
        QCOMPARE(router.section() == Router::Section::live(), console);
        QCOMPARE(router.liveSessionId().has_value(), console);
        // The two ways exclude each other: a session opened in the live section sets the live
        // session id and adds nothing to the path, any other adds one entry and sets no id.
        QCOMPARE(router.path().size(), console ? 0 : 1);
    }

    void openRule() {
        ScreenTestKit kit{shellStart()};
        HistoryView view(kit.context);
        view.open(session("ended", "A", 1));
        QCOMPARE(kit.router->path().size(), 1);
        QCOMPARE(kit.router->path().first(), Router::Destination::session("ended"));
        view.open(session("live", "A", 1, SessionState::live));
        QCOMPARE(kit.router->liveSessionId(), std::optional<QString>("live"));
        QCOMPARE(kit.router->section(), Router::Section::live());
        // Goes back to history first, because the live session just opened has already moved the
        // router and the next check would otherwise hold without any effect from open().
        kit.router->setSection(Router::Section::history());
        view.open(session("paused", "A", 1, SessionState::paused));
        QCOMPARE(kit.router->liveSessionId(), std::optional<QString>("paused"));
        QCOMPARE(kit.router->section(), Router::Section::live());
    }

    void clickingARowOpensIt() {
        ScreenTestKit kit{shellStart()};
        HistoryView view(kit.context);
        view.resize(900, 700);
        view.show();
        QTRY_COMPARE(view.loadView()->state(), LoadView::State::loaded);
        // The row number counts headings too, as they share the model with the sessions. A
        // negative result means the session isn't listed, so it is checked before being used for
        // the click.
        const int row = view.list()->sessions()->sessionRow(standin::Fixture::endedSession);
        QVERIFY(row >= 0);
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {},
                          view.list()->rowRect(row).center());
        QCOMPARE(kit.router->path().size(), 1);
        QCOMPARE(kit.router->path().first().id, QString(standin::Fixture::endedSession));
    }

    void nothingMatchingSaysSo() {
        ScreenTestKit kit{shellStart()};
        auto& sessions = kit.h.server.state().sessions;
        sessions.erase(std::remove_if(sessions.begin(), sessions.end(),
                                      [](const QJsonObject& s) {
                                          // These are the three states the Upcoming filter
                                          // accepts; taking them out leaves it with nothing while
                                          // the Ended filter keeps its sessions.
                                          const QString st = s.value("state").toString();
                                          return st == "draft" || st == "live" || st == "paused";
                                      }),
                       sessions.end());
        HistoryView view(kit.context);
        view.show();
        QTRY_COMPARE(view.loadView()->state(), LoadView::State::loaded);
        // Set after loading, so the empty text comes from the filter finding no match and not from
        // a list that hasn't arrived.
        view.setFilter(Filter::upcoming);
        QVERIFY(!view.emptyLabel()->isHidden());
        QCOMPARE(view.emptyLabel()->text(), "No sessions.");
        QVERIFY(view.list()->isHidden());
    }

    // The ids run over i % 7, which gives seven venues that nobody knows, each with its own
    // heading: 1000 rows and 7 headings make 1007 entries. The days repeat after 300, so the sort
    // also meets many equal starts.
    void aThousandSessionsStayOneModel() {
        ScreenTestKit kit{shellStart()};
        QList<Session> many;
        for (int i = 0; i < 1000; ++i)
            many << session(QString::number(i), QString::number(i % 7), i % 300);
        const auto groups = HistoryView::groups(sorted(many), {});
        SessionListView list(&kit.h.network);
        list.sessions()->setEntries(HistoryView::entries(groups));
        QCOMPARE(list.sessions()->rowCount(), 1000 + 7);
        // The size hint has to make room for every row at its minimum height, not only for the
        // part that would fit a window.
        QVERIFY(list.sizeHint().height() >= 1000 * RecentSessionRow::kMinimumHeight);
    }
};

// Creates the QApplication that the widget tests need before any of them runs.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"
