// The home screen against the stand-in: the going-live rule, the hero, the eight newest
// sessions, going live again and its failure, the balance card's texts and the hidden balance
// shared through the preferences; and the gifts-only home on the earnings feed.

#include "ScreenTestKit.h"
#include "SampleRecords.h"
#include "model/TextFormatting.h"
#include "screens/common/CachedVenues.h"
#include "screens/money/BalanceCard.h"
#include "screens/money/GiftList.h"
#include "screens/money/GiftsHomeView.h"
#include "screens/money/HomePage.h"
#include "screens/money/HomeView.h"
#include "screens/money/RecentSessionRow.h"
#include "screens/money/SessionListView.h"
#include "ui/ActivityRow.h"
#include "ui/AnimationClock.h"
#include "ui/HeroButtonLabel.h"
#include "ui/LoadView.h"
#include "ui/MotionSettings.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"
#include "ui/Theme.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;

namespace {

// A font whose own digits differ in width, if one is installed.
QString proportionalDigitsFamily() {
    // Measures '1' against '8' at 44 pixels, the size the balance card's amount starts from, and
    // takes the first family where they differ by more than 2 pixels. A smaller gap would leave
    // the equal-width test with too little to detect.
    for (const QString& family : QFontDatabase::families()) {
        QFont font(family);
        font.setPixelSize(44);
        const QFontMetricsF metrics(font);
        if (qAbs(metrics.horizontalAdvance(QLatin1Char('1')) -
                 metrics.horizontalAdvance(QLatin1Char('8'))) > 2)
            return family;
    }
    // An empty string means that no installed family qualifies; the caller skips its test then.
    return {};
}

// Builds the sample performer with the two permissions the going-live rule weighs. A missing
// category value leaves the sample's own category as it is rather than clearing it.
Performer performer(std::optional<bool> canGoLive, std::optional<bool> categoryCanGoLive) {
    Performer p = sample::performer();
    p.canGoLive = canGoLive;
    if (categoryCanGoLive)
        p.category = BusinessCategory{"bar", "Bar", *categoryCanGoLive};
    p.createdAt = p.updatedAt = QDateTime::currentDateTimeUtc();
    return p;
}

/// Nothing running: the live and paused sessions of the fixture have ended.
void endRunningSessions(ScreenTestKit& kit) {
    // Iterates by reference, so the edits land in the server's own state. Call this before
    // ShownHome is built, because its refresh is what carries the state to the page.
    for (QJsonObject& s : kit.h.server.state().sessions) {
        const QString state = s.value("state").toString();
        if (state == "live" || state == "paused") {
            s.insert("state", "ended");
            s.insert("ended_at", "2025-01-01T00:00:00Z");
        }
    }
}

// Brings the home screen to its settled state: refresh, show, then wait for both the sessions and
// the venues, so a test body can read the page straight away. The view uses the kit's context, so
// the kit has to be declared first and outlive it. Changes to the server's state belong before the
// construction.
struct ShownHome {
    explicit ShownHome(ScreenTestKit& kit) : view(kit.context) {
        kit.refresh();
        view.resize(884, 900);
        view.show();
        QTRY_COMPARE(page()->sessionsView()->state(), LoadView::State::loaded);
        QTRY_VERIFY(!page()->venues().isEmpty());
    }
    HomePage* page() const { return view.homePage(); }
    SessionListView* list() const { return page()->list(); }
    HomeView view;
};

// Gross and net differ on purpose, 5000 against 4500, so a test can tell which of them a row
// shows. Each call stamps the current time, so two calls with the same id give records that are
// not identical; keep one in a variable where a row must count as unchanged.
ConsoleTip gift(const QString& id) {
    ConsoleTip t;
    t.id = id;
    t.username = "aline.m";
    t.amountMinor = 5000;
    t.netMinor = 4500;
    t.currency = "RWF";
    t.message = "Beautiful voice!";
    t.confirmedAt = QDateTime::currentDateTimeUtc();
    return t;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and feeds each one from its
// _data partner where there is one. Tests that need a server build their own kit, so server state
// does not pass from one to the next. The application font, the motion settings and the animation
// clock belong to the whole process, so a test that changes one has to put it back.
class TestHome : public QObject {
    Q_OBJECT

private slots:
    // The two flags never go together: a live session pulses, a paused one is yellow, and with no
    // session neither is set. The shortcut in the help text follows the action, Ctrl+N to start
    // and Ctrl+L to open what is running.
    void heroTable_data() {
        QTest::addColumn<std::optional<SessionState>>("live");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("yellow");
        QTest::addColumn<bool>("pulsing");
        QTest::addColumn<QString>("help");
        QTest::newRow("none") << std::optional<SessionState>() << "GO LIVE"
                              << "record.circle" << false << false << "Go live (Ctrl+N)";
        QTest::newRow("live") << std::optional<SessionState>(SessionState::live)
                              << "YOU’RE LIVE · OPEN"
                              << "record.circle.fill" << false << true
                              << "Open the live console (Ctrl+L)";
        QTest::newRow("paused") << std::optional<SessionState>(SessionState::paused)
                                << "PAUSED · OPEN AGAIN"
                                << "pause.circle.fill" << true << false
                                << "Open the live console (Ctrl+L)";
    }
    void heroTable() {
        QFETCH(std::optional<SessionState>, live);
        QFETCH(QString, title);
        QFETCH(QString, symbol);
        QFETCH(bool, yellow);
        QFETCH(bool, pulsing);
        QFETCH(QString, help);
        std::optional<Session> session;
        // The "none" row leaves the session empty, which is how heroFor is told that nothing is
        // running. It is a static function of that one argument, so no kit or widget is needed.
        if (live) {
            session = Session{};
            session->id = "s";
            session->state = *live;
        }
        const HomePage::Hero hero = HomePage::heroFor(session);
        QCOMPARE(hero.title, title);
        QCOMPARE(hero.symbol, symbol);
        QCOMPARE(hero.yellow, yellow);
        QCOMPARE(hero.pulsing, pulsing);
        QCOMPARE(hero.help, help);
    }

    // The untouched fixture holds a live and a paused session at once, so this also shows that the
    // live one takes precedence in the hero.
    void heroFollowsTheLiveSession() {
        ScreenTestKit kit{shellStart()};
        ShownHome s(kit);
        HeroButtonLabel* hero = s.page()->hero();
        QCOMPARE(hero->title(), "YOU’RE LIVE · OPEN");
        QVERIFY(hero->isPulsing());
        QCOMPARE(hero->toolTip(), "Open the live console (Ctrl+L)");
        // A running session blocks "Go live again" for the whole list, not just for its own row.
        QVERIFY(!s.list()->canReuse());
        QTest::mouseClick(hero, Qt::LeftButton);
        QCOMPARE(kit.router->liveSessionId(), std::optional<QString>(Fixture::liveSession));
        QCOMPARE(kit.router->section(), Router::Section::live());
    }

    // Ends only the live session. The paused one remains and becomes the hero's, which would
    // otherwise stay hidden behind the live one.
    void pausedHeroIsYellow() {
        ScreenTestKit kit{shellStart()};
        for (QJsonObject& session : kit.h.server.state().sessions)
            if (session.value("state").toString() == "live")
                session.insert("state", "ended");
        ShownHome s(kit);
        QCOMPARE(s.page()->hero()->title(), "PAUSED · OPEN AGAIN");
        QVERIFY(!s.page()->hero()->isPulsing());
        QCOMPARE(s.page()->hero()->ink(), QColor(Qt::black));
        QCOMPARE(s.page()->hero()->fill(), Theme::yellowColor(s.page()->palette()));
    }

    // With nothing running, the same click that would open the live console asks the router for
    // the new session sheet instead.
    void noLiveSessionGoLiveOpensTheSheet() {
        ScreenTestKit kit{shellStart()};
        endRunningSessions(kit);
        ShownHome s(kit);
        QCOMPARE(s.page()->hero()->title(), "GO LIVE");
        QVERIFY(s.list()->canReuse());
        QTest::mouseClick(s.page()->hero(), Qt::LeftButton);
        QVERIFY(kit.router->showNewSession());
    }

    void eightNewestOfTwelve() {
        ScreenTestKit kit{shellStart()};
        auto& sessions = kit.h.server.state().sessions;
        // Copied by value before the loop: appending can reallocate the list, and a reference to
        // its last element would then dangle.
        const QJsonObject model = sessions.last();
        for (int i = 0; i < 4; ++i) {
            QJsonObject old = model;
            old.insert("id", QString("ses_old_%1").arg(i));
            old.insert("state", "ended");
            // The four copies start on 1 to 4 January 2020, for example 2020-01-01T20:00:00Z for i
            // = 0, so they should be the ones that fall off the list.
            old.insert("started_at", QString("2020-01-0%1T20:00:00Z").arg(i + 1));
            // Clears a planned start taken over from the copied session, so that it cannot make an
            // old session look newer.
            old.insert("scheduled_start_at", QJsonValue::Null);
            sessions.append(old);
        }
        // Pins the fixture as well: eight sessions of its own plus the four added here. If the
        // fixture grows, this fails first and explains the rest.
        QCOMPARE(sessions.size(), 12);
        ShownHome s(kit);
        SessionListModel* model8 = s.list()->sessions();
        // Checks the model's structure and its signals for as long as it lives, and reports a
        // breach as a failure of this test.
        QAbstractItemModelTester tester(model8,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model8->rowCount(), 8);
        int dividers = 0;
        for (const SessionListEntry& e : model8->items()) {
            QVERIFY(!e.session.id.startsWith("ses_old_"));
            QVERIFY(!e.underVenue);
            dividers += e.divider ? 1 : 0;
        }
        // Dividers stand between rows, so eight rows have seven and the last row has none.
        QCOMPARE(dividers, 7);
        QVERIFY(!model8->items().last().divider);
        // Rows carry their venue by id.
        const int live = model8->sessionRow(Fixture::liveSession);
        QVERIFY(model8->items()[live].venue.has_value());
    }

    // An empty answer still counts as loaded, otherwise ShownHome would wait in vain. The label
    // then takes the place of the list. isHidden asks about the widget's own flag, whatever its
    // parents do.
    void emptyListSaysSo() {
        ScreenTestKit kit{shellStart()};
        kit.h.server.state().sessions.clear();
        ShownHome s(kit);
        QVERIFY(!s.page()->emptyLabel()->isHidden());
        QCOMPARE(s.page()->emptyLabel()->text(), "No sessions yet.");
        QVERIFY(s.list()->isHidden());
    }

    // Builds the view without ShownHome and without a refresh, and the event loop does not run
    // before the check, so the sessions are still in their first loading state.
    void loadingSessionsShowSkeletonRows() {
        ScreenTestKit kit{shellStart()};
        HomeView view(kit.context);
        QCOMPARE(view.homePage()->sessionsView()->state(), LoadView::State::loading);
        auto* skeleton = qobject_cast<Skeleton*>(view.homePage()->sessionsView()->skeleton());
        QVERIFY(skeleton);
        QCOMPARE(skeleton->shape().count, 3);
    }

    // The fixture's live session keeps running here. Its own row gets a menu with a single item,
    // while an ended row gets a second one that depends on canReuse.
    void runningSessionRowsOfferNoReuse() {
        ScreenTestKit kit{shellStart()};
        ShownHome s(kit);
        SessionListModel* model = s.list()->sessions();
        // menuFor hands the menu over to the caller, hence the unique_ptr.
        std::unique_ptr<QMenu> live(s.list()->menuFor(model->sessionRow(Fixture::liveSession)));
        QCOMPARE(live->actions().size(), 1);
        std::unique_ptr<QMenu> ended(
            s.list()->menuFor(model->sessionRow(Fixture::endedJazzSession)));
        QCOMPARE(ended->actions().size(), 2);
        QCOMPARE(ended->actions()[1]->text(), "Go live again");
        // A live session elsewhere: the item is there but greyed out, the button does nothing.
        QVERIFY(!ended->actions()[1]->isEnabled());
        s.list()->clickReuse(model->sessionRow(Fixture::endedJazzSession));
        QVERIFY(!s.list()->confirmation());
    }

    // Follows the whole path: the row's button, the confirmation, the request that creates a
    // session, the router's move to the live section and the reload of the list.
    void goLiveAgainFromAnEndedSession() {
        ScreenTestKit kit{shellStart()};
        endRunningSessions(kit);
        ShownHome s(kit);
        SessionListModel* model = s.list()->sessions();
        const int row = model->sessionRow(Fixture::endedJazzSession);
        QVERIFY(row >= 0);
        // Mouse events of an item view go to its viewport, and the button is painted by the row
        // rather than being a widget. The click is therefore aimed at the rectangle that the row
        // computes for it.
        QTest::mouseClick(s.list()->viewport(), Qt::LeftButton, {},
                          RecentSessionRow::reuseButtonRect(s.list()->rowRect(row)).center());
        QMessageBox* box = s.list()->confirmation();
        QVERIFY(box);
        QVERIFY(box->text().startsWith("Go live at "));
        QVERIFY(box->text().endsWith("?"));
        // Drops the requests of the first load, so the counts below belong to this attempt alone.
        kit.h.server.clearRequests();
        buttonNamed(box, "Go live")->click();
        QTRY_VERIFY(s.page()->reuseBusy());
        // Being busy blocks reuse too, although no session is running at this moment. This keeps a
        // second click from starting a second session.
        QVERIFY(!s.list()->canReuse());
        QTRY_COMPARE(kit.router->section(), Router::Section::live());
        QTRY_VERIFY(!s.page()->reuseBusy());
        QCOMPARE(kit.h.requestCount("POST", "/api/v1/sessions"), 1);
        QVERIFY(kit.router->liveSessionId().has_value());
        // An ended session is not restarted: the router holds the id of the newly created one.
        QVERIFY(*kit.router->liveSessionId() != QString(Fixture::endedJazzSession));
        // The list is read again after the start. The check is a lower bound because the number of
        // reloads is not part of the rule.
        QVERIFY(kit.h.requestCount("GET", "/api/v1/sessions") >= 1);
    }

    // A draft has not been used yet, so it is started under its own id: no request that creates a
    // session, and exactly one to its start address. goLiveAgain is called directly, which leaves
    // out the confirmation.
    void goLiveAgainStartsADraftItself() {
        ScreenTestKit kit{shellStart()};
        endRunningSessions(kit);
        ShownHome s(kit);
        kit.h.server.clearRequests();
        SessionListModel* model = s.list()->sessions();
        // Takes a copy of the session, so it does not depend on the model's records, which a
        // reload may replace.
        const Session draft = model->record(model->sessionRow(Fixture::draftSession))->session;
        s.page()->goLiveAgain(draft);
        QTRY_COMPARE(kit.router->liveSessionId(), std::optional<QString>(Fixture::draftSession));
        QCOMPARE(kit.router->section(), Router::Section::live());
        QCOMPARE(kit.h.requestCount("POST", "/api/v1/sessions"), 0);
        QCOMPARE(kit.h.requestCount(
                     "POST", QString("/api/v1/sessions/%1/start").arg(Fixture::draftSession)),
                 1);
    }

    void failedGoLiveAgainShowsTheAlertAndRefreshes() {
        ScreenTestKit kit{shellStart()};
        endRunningSessions(kit);
        ShownHome s(kit);
        kit.h.server.clearRequests();
        // Only the next one request is refused, with 409. The second attempt at the end of the
        // test therefore gets through without further setup.
        kit.h.server.failNextWithError("POST", "/api/v1/sessions", 1, 409, "already_live",
                                       "You already have a live session.");
        const Session ended =
            s.list()
                ->sessions()
                ->record(s.list()->sessions()->sessionRow(Fixture::endedJazzSession))
                ->session;
        s.page()->goLiveAgain(ended);
        QTRY_VERIFY(s.page()->alert());
        QMessageBox* alert = s.page()->alert();
        QCOMPARE(alert->text(), "Couldn’t start");
        QVERIFY(!alert->informativeText().isEmpty());
        // The page keeps the same words that the alert shows as its informative text, and both go
        // away together when the alert is closed.
        QCOMPARE(s.page()->reuseError(), std::optional<QString>(alert->informativeText()));
        QTRY_VERIFY(!s.page()->reuseBusy());
        // A refused start also reloads the sessions, since the refusal may mean that the list on
        // screen is out of date.
        QVERIFY(kit.h.requestCount("GET", "/api/v1/sessions") >= 1);
        QCOMPARE(kit.router->section(), Router::Section::home());
        buttonNamed(alert, "OK")->click();
        QTRY_VERIFY(!s.page()->alert());
        QVERIFY(!s.page()->reuseError());
        // A new attempt is possible.
        QVERIFY(s.list()->canReuse());
        s.page()->goLiveAgain(ended);
        QTRY_COMPARE(kit.router->section(), Router::Section::live());
    }

    // A draft is pushed onto the router's path as a detail page, while a paused session goes to
    // the live console. The ids are made up, because open decides by the session's state alone.
    void openRule() {
        ScreenTestKit kit{shellStart()};
        HomeView view(kit.context);
        Session planned;
        planned.id = "planned";
        planned.state = SessionState::draft;
        view.homePage()->open(planned);
        QCOMPARE(kit.router->path(),
                 QList<Router::Destination>{Router::Destination::session("planned")});
        Session paused;
        paused.id = "paused";
        paused.state = SessionState::paused;
        view.homePage()->open(paused);
        QCOMPARE(kit.router->liveSessionId(), std::optional<QString>("paused"));
        QCOMPARE(kit.router->section(), Router::Section::live());
    }

    // The performer's own value wins where there is one, the category's counts only in its
    // absence, and with neither the home page is shown. Before the performer is known the home
    // page is shown as well, and the "own" and "category" columns of that row are not used.
    void goingLiveRule_data() {
        QTest::addColumn<bool>("known");
        QTest::addColumn<std::optional<bool>>("own");
        QTest::addColumn<std::optional<bool>>("category");
        QTest::addColumn<bool>("homePage");
        QTest::newRow("not known yet")
            << false << std::optional<bool>() << std::optional<bool>() << true;
        QTest::newRow("own false, category true")
            << true << std::optional<bool>(false) << std::optional<bool>(true) << false;
        QTest::newRow("own true, category false")
            << true << std::optional<bool>(true) << std::optional<bool>(false) << true;
        QTest::newRow("category false")
            << true << std::optional<bool>() << std::optional<bool>(false) << false;
        QTest::newRow("both absent")
            << true << std::optional<bool>() << std::optional<bool>() << true;
    }
    void goingLiveRule() {
        QFETCH(bool, known);
        QFETCH(std::optional<bool>, own);
        QFETCH(std::optional<bool>, category);
        QFETCH(bool, homePage);
        ScreenTestKit kit{shellStart()};
        HomeView view(kit.context);
        // No performer has been set at this point, so every row begins from the home page and the
        // rows that expect the gifts home are real switches.
        QVERIFY(view.showsHomePage());
        if (known)
            kit.auth->setPerformer(performer(own, category));
        QCOMPARE(view.showsHomePage(), homePage);
        // Only one of the two homes exists as far as the accessors tell: giftsHome is null while
        // the home page is shown.
        QCOMPARE(view.giftsHome() != nullptr, !homePage);
        // The record changing switches at once.
        kit.auth->setPerformer(performer(true, std::nullopt));
        QVERIFY(view.showsHomePage());
    }

    // Hiding wins over the load state: loading, failed and loaded all give the same mask. Only an
    // uncovered card tells "…" from "—" and from an amount.
    void balanceTexts() {
        const auto loading = BalanceLoadable::loading();
        const auto failed =
            BalanceLoadable::failed(std::make_exception_ptr(APIError(500, "x", "y")));
        Earnings e;
        e.availableMinor = 184600;
        const auto loaded = BalanceLoadable::loaded(e);
        QCOMPARE(BalanceCard::amountText(loading, false), "…");
        QCOMPARE(BalanceCard::amountText(failed, false), "—");
        QCOMPARE(BalanceCard::amountText(loaded, false), formatRWF(184600));
        for (const auto* l : {&loading, &failed, &loaded})
            QCOMPARE(BalanceCard::amountText(*l, true), "•••••• RWF");
    }

    // The second argument selects the compact card. The heights are set by the constructor,
    // without showing the card or giving it any preferences.
    void cardSizes() {
        BalanceCard full(BalanceLoadable::loading(), false, nullptr);
        BalanceCard compact(BalanceLoadable::loading(), true, nullptr);
        QCOMPARE(full.height(), 190);
        QCOMPARE(compact.height(), 140);
    }

    void longAmountShrinksToSixtyPercent() {
        Earnings e;
        e.availableMinor = 999999999999999LL;
        BalanceCard card(BalanceLoadable::loaded(e), false, nullptr);
        card.resize(260, 190);
        // 44 * 0.6 is 26.4, which int cuts to 26. The amount is far too long for 260 pixels, so
        // the size stops at this lower limit; with 2000 pixels it returns to the full 44.
        QCOMPARE(card.fittedAmountFont().pixelSize(), int(44 * 0.6));
        card.resize(2000, 190);
        QCOMPARE(card.fittedAmountFont().pixelSize(), 44);
    }

    // The amount's digits are of equal width whatever the desktop's font: it keeps its width
    // as it counts.
    void amountDigitsHaveEqualWidth() {
        const QString family = proportionalDigitsFamily();
        if (family.isEmpty())
            QSKIP("no font with proportional digits is installed");
        // The font belongs to the whole application. It is put back before the checks, because a
        // failing check returns at once and would leave the changed font to the tests after this
        // one.
        const QFont before = QApplication::font();
        QApplication::setFont(QFont(family));
        // Renders a card with the given amount and returns the rightmost column that holds a dark
        // pixel, or -1 if there is none.
        const auto inkRight = [](qint64 amount) {
            Earnings e;
            e.availableMinor = amount;
            BalanceCard card(BalanceLoadable::loaded(e), false, nullptr);
            // A fixed palette keeps the darkness threshold independent of the desktop's colours.
            card.setPalette(Theme::standardPalette(false));
            card.resize(900, 190);
            const QImage image = card.grab().toImage();
            // Inside the outline, left of the rings and the eye.
            int right = -1;
            for (int x = 26; x < 680; ++x) {
                for (int y = 4; y < image.height() - 4; ++y) {
                    if (image.pixelColor(x, y).lightness() < 128)
                        right = std::max(right, x);
                }
            }
            return right;
        };
        // Both amounts have six digits, so only the digits' widths can move the right edge. With a
        // gap of more than 2 pixels per digit at full size, proportional digits would shift it by
        // more than 12, well beyond the 1 pixel allowed below.
        const int ones = inkRight(111111);
        const int eights = inkRight(888888);
        QApplication::setFont(before);
        // Guards the comparison: had no ink been found in either picture, both edges would be -1
        // and would agree for the wrong reason.
        QVERIFY(ones > 26);
        QVERIFY2(qAbs(ones - eights) <= 1, qPrintable(QString("%1 and %2").arg(ones).arg(eights)));
    }

    void aGrowingBalanceCountsUp() {
        if (MotionSettings::instance()->reduceMotion())
            QSKIP("animations are off here");
        Earnings e;
        e.availableMinor = 1000;
        BalanceCard card(BalanceLoadable::loaded(e), false, nullptr);
        card.resize(600, 190);
        card.show();
        // The card animates only while it is on screen, as the last step of this test shows, so
        // the window has to be exposed before the amount changes.
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        e.availableMinor = 9000;
        card.setEarnings(BalanceLoadable::loaded(e));
        // amountText is the value the card is heading for and changes at once; shownText is what
        // it draws, and it still has the old value because no animation frame has run yet.
        QCOMPARE(card.amountText(), formatRWF(9000));
        QCOMPARE(card.shownText(), formatRWF(1000));
        QTRY_COMPARE(card.shownText(), formatRWF(9000));
        // Once settled nothing ticks.
        QTRY_VERIFY(!AnimationClock::shared()->isRunning());
        // Amounts past 32 bits roll through the values between too.
        const qint64 big = 987654321987LL;
        e.availableMinor = big;
        card.setEarnings(BalanceLoadable::loaded(e));
        // Waits for a value that is neither the start nor the target, which proves that the count
        // passes through the range instead of jumping.
        QTRY_VERIFY(card.shownText() != formatRWF(9000) && card.shownText() != formatRWF(big));
        QTRY_COMPARE(card.shownText(), formatRWF(big));
        // Hidden off screen, a change jumps straight to its value.
        card.hide();
        e.availableMinor = 12000;
        card.setEarnings(BalanceLoadable::loaded(e));
        QCOMPARE(card.shownText(), formatRWF(12000));
    }

    // Both cards are given the same preferences object, and that is their only connection.
    void hiddenBalanceIsShared() {
        ScreenTestKit kit{shellStart()};
        Earnings e;
        e.availableMinor = 5000;
        BalanceCard home(BalanceLoadable::loaded(e), false, kit.preferences.get());
        BalanceCard other(BalanceLoadable::loading(), true, kit.preferences.get());
        QCOMPARE(home.amountText(), formatRWF(5000));
        QCOMPARE(home.eyeButton()->toolTip(), "Hide balance");
        QSignalSpy changed(kit.preferences.get(), &Preferences::hideBalanceChanged);
        // The tray panel turns it on: the open home card follows.
        kit.preferences->setHideBalance(true);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(home.amountText(), "•••••• RWF");
        QCOMPARE(other.amountText(), "•••••• RWF");
        QCOMPARE(home.eyeButton()->toolTip(), "Show balance");
        QCOMPARE(home.eyeButton()->accessibleName(), "Show balance");
        // Setting the value it already has sends no signal, so the count stays at one.
        kit.preferences->setHideBalance(true);
        QCOMPARE(changed.size(), 1);
        QTest::mouseClick(home.eyeButton(), Qt::LeftButton);
        QVERIFY(!kit.preferences->hideBalance());
        // The mask only covers the text. This card never received an amount, so uncovering it
        // brings back the loading dots.
        QCOMPARE(other.amountText(), "…");
        home.toggleHidden();
        // Kept for the next start.
        Preferences again(kit.h.scratch.filePath("prefs.ini"));
        QVERIFY(again.hideBalance());
    }

    void giftsHomeFollowsTheFeed() {
        ScreenTestKit kit{shellStart()};
        EarningsSocket* socket = kit.live->earnings();
        // No list at all means that the feed has not answered yet and shows the skeleton; an empty
        // list means that it answered with no gifts and shows the label.
        socket->setGifts(std::nullopt);
        GiftsHomeView view(kit.context);
        QVERIFY(!view.skeleton()->isHidden());
        QVERIFY(view.gifts()->isHidden());
        socket->setGifts(QList<ConsoleTip>{});
        QVERIFY(view.skeleton()->isHidden());
        QVERIFY(!view.emptyLabel()->isHidden());
        QCOMPARE(view.emptyLabel()->text(),
                 "No gifts yet. Show fans your QR code or business code.");
        GiftListModel* model = view.gifts()->gifts();
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        socket->setGifts(QList<ConsoleTip>{gift("g1")});
        QVERIFY(view.emptyLabel()->isHidden());
        QCOMPARE(model->rowCount(), 1);
        QVERIFY(!model->index(0).data(GiftListModel::dividerRole).toBool());
        // Attached after the first gift, so it counts only what the next list causes.
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        socket->setGifts(QList<ConsoleTip>{gift("g2"), gift("g1")});
        // The model compares the new list with the old one and inserts just the row for g2. g1
        // stays in place as the last row, without a divider.
        QCOMPARE(inserted.size(), 1);
        QVERIFY(model->index(0).data(GiftListModel::dividerRole).toBool());
        QVERIFY(!model->index(1).data(GiftListModel::dividerRole).toBool());
        // The row shows what the performer receives, 4500, not the 5000 that was paid.
        QCOMPARE(GiftList::amountText(gift("g")), "+" + formatRWF(4500));

        // A value the feed has not heard on a running connection does not stand for the balance.
        QCOMPARE(view.balanceCard()->amountText(), "…");
        Earnings e;
        e.availableMinor = 777;
        socket->setEarnings(e);
        QCOMPARE(view.balanceCard()->amountText(), "…");
        QVERIFY(view.balanceCard()->isCompact());
    }

    void giftsHomeShowsTheBalanceTheTrayShows() {
        ScreenTestKit kit{shellStart()};
        kit.auth->setPerformer(performer(false, std::nullopt));
        EarningsSocket* socket = kit.live->earnings();
        // What an earlier launch left in the cache.
        Earnings cached;
        cached.currency = "RWF";
        cached.availableMinor = 46000;
        socket->setEarnings(cached);
        kit.refresh();
        const qint64 served = kit.live->balance().value()->availableMinor;
        // Makes sure the two amounts can be told apart; if they were equal, the checks below would
        // pass whichever source was used.
        QVERIFY(served != 46000);
        GiftsHomeView view(kit.context);
        QCOMPARE(view.balanceCard()->amountText(), formatRWF(served));
        QCOMPARE(kit.live->currentEarnings()->availableMinor, served);

        // Once the running feed hears from the service, its value is the fresher one.
        view.show();
        // Showing the view is what starts the feed. Until it has heard from the service,
        // currentEarnings prefers the balance from the refresh to the feed's cached value.
        QTRY_VERIFY(socket->hasLiveEarnings());
        QCOMPARE(view.balanceCard()->amountText(),
                 formatRWF(kit.live->currentEarnings()->availableMinor));
        QCOMPARE(kit.live->currentEarnings(), socket->earnings());
    }

    void aNewGiftSlidesIn() {
        if (MotionSettings::instance()->reduceMotion())
            QSKIP("animations are off here");
        GiftList list;
        list.resize(500, 300);
        // Kept in variables so that g1 is the very same record in both lists, leaving the
        // insertion of g2 as the only change.
        const ConsoleTip g1 = gift("g1"), g2 = gift("g2");
        list.gifts()->setGifts({g1});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.gifts()->setGifts({g2, g1});
        // Checked right after the change, before the event loop can advance the animation: the new
        // row is partly revealed and the old one stays at 1.
        QVERIFY(list.isRevealing());
        QVERIFY(list.revealOf("g2") < 1);
        QCOMPARE(list.revealOf("g1"), 1.0);
        QTRY_VERIFY(!list.isRevealing());
        QCOMPARE(list.revealOf("g2"), 1.0);
        QVERIFY(!AnimationClock::shared()->isRunning());

        // Every change moves, not only a new gift: one replaced in place...
        ConsoleTip edited = g1;
        edited.message = "Murakoze!";
        list.gifts()->setGifts({g2, edited});
        QVERIFY(list.isRevealing());
        QVERIFY(list.revealOf("g1") < 1);
        // Replacing one record animates its own row only.
        QCOMPARE(list.revealOf("g2"), 1.0);
        QTRY_VERIFY(!list.isRevealing());
        // ...and a whole new list.
        list.gifts()->setGifts({gift("n2"), gift("n1")});
        QVERIFY(list.isRevealing());
        QVERIFY(list.revealOf("n1") < 1 && list.revealOf("n2") < 1);
        QTRY_VERIFY(!list.isRevealing());

        // Nothing moves while the list is hidden.
        list.hide();
        list.gifts()->setGifts({gift("g3"), gift("n2"), gift("n1")});
        QVERIFY(!list.isRevealing());
        QVERIFY(!AnimationClock::shared()->isRunning());
    }

    // Hiding and showing the home again must not open a second connection.
    void giftsHomeStartsTheFeedOnce() {
        ScreenTestKit kit{shellStart()};
        kit.auth->setPerformer(performer(false, std::nullopt));
        HomeView view(kit.context);
        QVERIFY(view.giftsHome());
        view.show();
        QTRY_VERIFY(kit.live->earnings()->gifts().has_value());
        view.hide();
        view.show();
        int upgrades = 0;
        for (const auto& r : kit.h.server.requests())
            if (r.path.contains("earnings") && r.hasHeader("Upgrade"))
                ++upgrades;
        QCOMPARE(upgrades, 1);
    }

    void giftRowsAreActivityRows() {
        // The whole message, wrapped, and the time of day: a long message makes its row taller.
        GiftList list;
        list.resize(320, 300);
        ConsoleTip plain = gift("g1");
        plain.message.reset();
        ConsoleTip wordy = gift("g2");
        // Twelve times 17 characters gives 204, enough to wrap onto several lines in a list 320
        // pixels wide.
        wordy.message = QString("Beautiful voice! ").repeated(12);
        list.gifts()->setGifts({wordy, plain});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const int width = list.viewport()->width();
        QCOMPARE(GiftList::rowHeight(plain, width),
                 ActivityRow::heightFor(ActivityEntry::gift(plain), width) +
                     2 * GiftList::kRowPadding);
        // The wrapped message has to add at least two lines of text to the height of a row without
        // a message.
        QVERIFY(GiftList::rowHeight(wordy, width) >=
                GiftList::rowHeight(plain, width) +
                    2 * QFontMetrics(ActivityRow::textFont()).height());
        // The list sets its own height to the sum of its rows, whatever height the resize asked
        // for.
        QTRY_COMPARE(list.height(),
                     GiftList::rowHeight(wordy, width) + GiftList::rowHeight(plain, width));
        // A wider list wraps the message on fewer lines.
        list.resize(900, 300);
        // The variable still holds the narrow width, so the right-hand side is the old height and
        // the wider list has to be lower than that.
        QTRY_VERIFY(list.height() <
                    GiftList::rowHeight(wordy, width) + GiftList::rowHeight(plain, width));
        // The time of day, without seconds.
        QCOMPARE(ActivityRow::timeText(ActivityEntry::gift(plain)),
                 shortTimeText(plain.confirmedAt));
    }

    void rowsSpanTheColumnAndHighlightAndShadowAreNotCut() {
        ScreenTestKit kit{shellStart()};
        kit.refresh();
        HomeView home(kit.context);
        home.resize(884, 900);
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));
        SessionListView* list = home.homePage()->sessionsView()->findChild<SessionListView*>();
        QVERIFY(list);
        QTRY_VERIFY(list->sessions()->rowCount() > 0);
        QTRY_VERIFY(list->isVisible());
        // The content spans the list: the row is the list's width, with no inset of its own.
        QCOMPARE(list->rowRect(0).width(), list->viewport()->width());
        // The highlight stands under the list, in an ancestor with room on both sides.
        QWidget* layer = list->highlightLayer();
        QVERIFY(layer && layer->isVisible());
        QVERIFY(layer->isAncestorOf(list) == false);
        // mapTo needs an ancestor of the list, so the layer's parent has to be one. Both
        // rectangles are then in the same coordinates.
        const QRect listInLayerHost(list->mapTo(layer->parentWidget(), QPoint(0, 0)), list->size());
        QCOMPARE(layer->geometry(),
                 listInLayerHost.adjusted(-RecentSessionRow::kHighlightOverhang, 0,
                                          RecentSessionRow::kHighlightOverhang, 0));
        // Hovering paints beyond the list's left edge.
        const QPoint outside(RecentSessionRow::kHighlightOverhang / 2,
                             list->rowRect(0).center().y());
        const QImage before = layer->grab().toImage();
        list->setHoveredRow(0);
        const QImage after = layer->grab().toImage();
        QVERIFY(before.pixelColor(outside) != after.pixelColor(outside));
        list->setHoveredRow(-1);
        // Row -1 means that no row is hovered, and the strip returns to its earlier colour.
        QCOMPARE(layer->grab().toImage().pixelColor(outside), before.pixelColor(outside));

        // The hero's shadow is not cut by its block: the block keeps room for it.
        auto* hero = home.homePage()->findChild<HeroButtonLabel*>();
        QVERIFY(hero && hero->shadow());
        QWidget* shadow = hero->shadow();
        const QRect wanted =
            QRect(hero->mapTo(shadow->parentWidget(), QPoint(0, 0)), hero->size()) +
            QMargins(HeroButtonLabel::kShadowReach, HeroButtonLabel::kShadowReach,
                     HeroButtonLabel::kShadowReach, HeroButtonLabel::kShadowReach);
        QCOMPARE(shadow->geometry(), wanted);
        // Qt clips a child widget to its parent, so a shadow reaching beyond the parent's
        // rectangle would be cut off.
        QVERIFY(shadow->parentWidget()->rect().contains(wanted));
        // It stands beside the hero, over the card, not under the whole block.
        QCOMPARE(shadow->parentWidget(), hero->parentWidget());
        QVERIFY(shadow->isVisible());
    }

    void venuesAreFetchedAndCachedOnce_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("signOutMeanwhile");
        QTest::addColumn<bool>("fresh");
        // The request itself succeeds here; the result is dropped because the sign-in it was made
        // under has ended.
        QTest::newRow("success") << 0 << false << true;
        QTest::newRow("server error") << 503 << false << false;
        QTest::newRow("another sign-in meanwhile") << 0 << true << false;
    }
    void venuesAreFetchedAndCachedOnce() {
        QFETCH(int, failure);
        QFETCH(bool, signOutMeanwhile);
        QFETCH(bool, fresh);
        ScreenTestKit kit{shellStart()};
        Venue old;
        old.id = "ven_old";
        old.name = "Old";
        // Seeds the cache with a venue of its own, so the cases that must not write can be
        // recognised by finding it unchanged.
        kit.h.cache.write("venues", QList<Venue>{old});
        QCOMPARE(cachedVenues(&kit.h.cache).size(), 1);
        QCOMPARE(cachedVenues(nullptr).size(), 0);
        if (failure)
            kit.h.server.failNextWithError("GET", "/api/v1/venues", 1, failure, "down", "Later.");
        if (signOutMeanwhile)
            kit.h.server.delayNext("GET", "/api/v1/venues", 1, 300);
        auto out = start(refreshCachedVenues(kit.h.api.get(), &kit.h.cache, {}));
        if (signOutMeanwhile) {
            // A new sign-in began: what the old one fetched is neither shown nor cached.
            kit.h.api->clearSession();
            // Written again, so the final check compares with a known list whatever clearing the
            // session did to the first one.
            kit.h.cache.write("venues", QList<Venue>{old});
        }
        QVERIFY(waitFor(out));
        // The call completes normally in all three cases, even after a 503. Whether anything fresh
        // arrived is told by the inner optional, not by an error.
        QVERIFY(out->ok());
        QCOMPARE(out->value->has_value(), fresh);
        const QList<Venue> cached = cachedVenues(&kit.h.cache);
        if (fresh) {
            QVERIFY(!(*out->value)->isEmpty());
            // What is handed to the caller and what is cached have to be the same list.
            QCOMPARE(cached, **out->value);
        } else {
            QCOMPARE(cached, QList<Venue>{old});
        }
        // Without a client there is nothing to fetch.
        QVERIFY(!await(refreshCachedVenues(nullptr, &kit.h.cache, {})).value->has_value());
    }
};

// Supplies main with the application object that the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestHome)
#include "tst_home.moc"
