// The summary of a finished session: the duration words, the statistics line, the earnings
// card, the feed with copying only, and going live again with its routing and failure.

#include "Barriers.h"
#include "Fixture.h"
#include "SessionRecords.h"
#include "screens/session/FeedModel.h"
#include "screens/session/FeedView.h"
#include "screens/session/SessionSummaryView.h"
#include "ui/PageHeading.h"
#include "ui/PlainToolTip.h"
#include "ui/StyledLabel.h"

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

// Lets statsLine_data() pass whole snapshots through a test column. The macro has to stand at
// global scope, hence the fully qualified name.
Q_DECLARE_METATYPE(vundel::Snapshot)

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;

// Checks the summary in two ways. The text, card and feed tests build a Snapshot by hand and hand
// it to the view, so their numbers are exact. The reuse tests fetch the finished session from the
// test server instead and follow one path: the question, the requests that create and start a
// session, and the router. They first end the kit's active sessions and refresh, because a live
// session blocks reuse; one test leaves it running to show just that.
class TestSessionSummary : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { runPosted(); }
    void durationText_data();
    void durationText();
    void statsLine_data();
    void statsLine();
    void endedAndCancelledCards();
    void earningsCardReadsAsOneSentence();
    void feedWithoutFlags();
    void feedStandsOnThePageEdges();
    void reuseDisabledWhileAnotherSessionIsLive();
    void reuseGoesLiveAndRoutes();
    void reuseFailureShowsCouldntStart();
    void reuseConfirmedAfterAnotherWentLiveStartsNothing();
    void reuseEndingAfterSignOutRoutesNowhere();
};

namespace {

// A finished session that began at at(0) and ran for the given minutes plus 30 seconds. ended(65,
// 12) lasts 3930 seconds and must still read as 1 hour 5 minutes, so the tests using it also prove
// that spare seconds are dropped. Without a value for reactions no totals object is set, which is
// a different input from a total of 0.
Snapshot ended(int minutes, std::optional<qint64> reactions) {
    Snapshot s = makeSnapshot(SessionState::ended);
    s.session.startedAt = at(0);
    s.session.endedAt = at(0).addSecs(minutes * 60 + 30);
    if (reactions) {
        ReactionTotals r;
        r.total = *reactions;
        s.reactions = r;
    }
    return s;
}

} // namespace

void TestSessionSummary::durationText_data() {
    QTest::addColumn<int>("seconds"); // -1: no start
    QTest::addColumn<QString>("text");
    QTest::newRow("no start") << -1 << "—";
    // The end lies five minutes before the start; the text stops at zero instead of showing a
    // negative duration.
    QTest::newRow("end before start") << -300 << "0 minutes";
    QTest::newRow("0") << 0 << "0 minutes";
    QTest::newRow("1") << 60 << "1 minute";
    // 3599 seconds, one short of an hour: rounding to the nearest minute would already give 1
    // hour.
    QTest::newRow("59") << 59 * 60 + 59 << "59 minutes";
    QTest::newRow("60") << 60 * 60 << "1 hour";
    QTest::newRow("61") << 61 * 60 << "1 hour 1 minute";
    QTest::newRow("119") << 119 * 60 << "1 hour 59 minutes";
    QTest::newRow("120") << 120 * 60 << "2 hours";
    QTest::newRow("150") << 150 * 60 << "2 hours 30 minutes";
}

void TestSessionSummary::durationText() {
    QFETCH(int, seconds);
    QFETCH(QString, text);
    const Date start = at(10);
    const std::optional<Date> from = seconds == -1 ? std::nullopt : std::optional(start);
    // The row without a start still passes an end, so its dash comes from the missing start alone.
    // In the second call the third argument takes the place of the present time, which keeps the
    // result independent of the real clock.
    QCOMPARE(SessionSummaryView::durationText(from, start.addSecs(std::max(seconds, -300))), text);
    // Without an end, up to now.
    if (seconds >= 0)
        QCOMPARE(SessionSummaryView::durationText(from, std::nullopt, start.addSecs(seconds)),
                 text);
}

void TestSessionSummary::statsLine_data() {
    QTest::addColumn<Snapshot>("data");
    QTest::addColumn<QString>("line");
    QTest::newRow("duration and reactions")
        << ended(65, 12) << "in 1 hour 5 minutes · 12 reactions";
    QTest::newRow("one reaction") << ended(65, 1) << "in 1 hour 5 minutes · 1 reaction";
    QTest::newRow("no reactions object") << ended(65, std::nullopt) << "in 1 hour 5 minutes";
    // A total of 0 reads the same as having no totals at all: the part with the separator dot is
    // left out.
    QTest::newRow("zero reactions") << ended(65, 0) << "in 1 hour 5 minutes";
    // Only the start is taken away; the end stays. The duration becomes a dash while the reactions
    // are still listed.
    Snapshot noStart = ended(10, 3);
    noStart.session.startedAt.reset();
    QTest::newRow("no start") << noStart << "in — · 3 reactions";
}

void TestSessionSummary::statsLine() {
    QFETCH(Snapshot, data);
    QFETCH(QString, line);
    QCOMPARE(SessionSummaryView::statsLine(data), line);
}

void TestSessionSummary::endedAndCancelledCards() {
    ScreenTestKit kit{liveSessionStart()};
    Snapshot data = ended(65, 12);
    // The amount is shown as it stands, 38700 as 38,700 RWF, with no division by 100.
    data.totals.netMinor = 38700;
    SessionSummaryView view(kit.context, data);
    QCOMPARE(view.earningsText(), QStringLiteral("38,700 RWF"));
    QCOMPARE(view.shownStats(), QStringLiteral("in 1 hour 5 minutes · 12 reactions"));
    QVERIFY(!view.dateLine().isEmpty());
    // No venue has reached the view at this point, so the line stays empty and the place name
    // checked below falls back to the session title.
    QVERIFY(view.venueLine().isEmpty());
    Snapshot cancelled = makeSnapshot(SessionState::cancelled);
    cancelled.session.startedAt.reset();
    // The same view gets new data, so these checks also show that nothing of the finished session,
    // such as its statistics or date, is left behind.
    view.setData(cancelled);
    QCOMPARE(view.earningsText(), QStringLiteral("Cancelled before going live"));
    QVERIFY(view.shownStats().isEmpty());
    QVERIFY(view.dateLine().isEmpty()); // neither started nor scheduled
    QVERIFY(view.emptyText()->isVisibleTo(&view));
    // Without a known venue the place name is the title.
    QCOMPARE(view.placeName(), cancelled.session.title);
    // The expected text goes through plainToolTip() too, so the compare holds whatever form that
    // function gives a tip.
    QCOMPARE(view.reuseButton()->toolTip(),
             plainToolTip("Go live again at " + cancelled.session.title));
}

namespace {

// Every element a screen reader reaches under `root`, by name.
void collectNames(QAccessibleInterface* node, QStringList& names) {
    // Both queryAccessibleInterface() and child() may return null, so the check covers the root as
    // well as the children.
    if (!node)
        return;
    // Names are added depth first and empty ones are kept, so the list printed on failure follows
    // the tree.
    names << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i)
        collectNames(node->child(i), names);
}

} // namespace

void TestSessionSummary::earningsCardReadsAsOneSentence() {
    ScreenTestKit kit{liveSessionStart()};
    // One minute and a half with zero reactions: the statistics end after the duration, which
    // keeps the expected sentence short and exercises the singular.
    Snapshot data = ended(1, 0);
    data.totals.netMinor = 0;
    SessionSummaryView view(kit.context, data);
    view.resize(884, 720);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QStringList names;
    collectNames(QAccessible::queryAccessibleInterface(&view), names);
    QVERIFY2(names.contains(QStringLiteral("You made 0 RWF in 1 minute")),
             qPrintable(names.join(" | ")));
    // contains() on a string list compares whole names, so the full sentence does not match "0
    // RWF" although it includes it. A match here means that a label inside the card is exposed on
    // its own and would be read out a second time.
    for (const QString part : {"You made", "0 RWF", "in 1 minute"})
        QVERIFY2(!names.contains(part), qPrintable(part));
    // The sentence follows the data.
    Snapshot cancelled = makeSnapshot(SessionState::cancelled);
    view.setData(cancelled);
    // collectNames() appends, so without this the old sentence would still be in the list and the
    // last check would fail.
    names.clear();
    collectNames(QAccessible::queryAccessibleInterface(&view), names);
    QVERIFY(names.contains(QStringLiteral("Cancelled before going live")));
    QVERIFY(!names.contains(QStringLiteral("You made 0 RWF in 1 minute")));
}

void TestSessionSummary::feedWithoutFlags() {
    ScreenTestKit kit{liveSessionStart()};
    Snapshot data = ended(30, std::nullopt);
    data.tips = {makeTip("1", at(5))};
    data.messages = {makeMessage("2", at(6), "Break", MessageKind::announcement)};
    // The block is part of the data so that the loop below can show that a summary marks no row as
    // blocked, even when a block list is present.
    data.blocked = {makeBlock("acc_fan", "aline.m", BlockScope::forever)};
    SessionSummaryView view(kit.context, data);
    QCOMPARE(view.feedModel()->rowCount(), 2);
    // The announcement at minute 6 comes before the gift at minute 5: the newest item is in row 0.
    QCOMPARE(view.feedModel()->at(0).author(), QStringLiteral("You · announcement"));
    for (int r = 0; r < 2; ++r) {
        QVERIFY(!view.feedModel()->index(r).data(FeedModel::blockedRole).toBool());
        QVERIFY(!view.feedModel()->index(r).data(FeedModel::canFlagRole).toBool());
        // The model's role and the view's geometry are checked separately; a null rectangle means
        // that the row has no flag to draw or to click.
        QVERIFY(view.feedView()->flagRect(r).isNull());
    }
    QVERIFY(!view.emptyText()->isVisibleTo(&view));
}

void TestSessionSummary::feedStandsOnThePageEdges() {
    ScreenTestKit kit{liveSessionStart()};
    Snapshot data = ended(30, std::nullopt);
    // A gift with words, one without and a message, so the gaps measured below are taken between
    // rows of different content.
    data.tips = {makeTip("1", at(5), QString("Thank you")), makeTip("2", at(4))};
    data.messages = {makeMessage("3", at(6), "See you next week")};
    SessionSummaryView view(kit.context, data);
    view.resize(900, 1600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    PageHeading* heading = nullptr;
    // Headings are told apart by their text, so renaming this one in the view means renaming it
    // here.
    for (PageHeading* h : view.findChildren<PageHeading*>()) {
        if (h->text() == QStringLiteral("Activity"))
            heading = h;
    }
    QVERIFY(heading);
    FeedView* feed = view.feedView();
    QTRY_COMPARE(feed->model()->rowCount(), 3);
    // The heading and the feed's viewport have coordinates of their own; both are mapped into the
    // view, as positions can only be compared in one system.
    const auto inView = [&](QWidget* w, const QRect& r) {
        return QRect(w->mapTo(&view, r.topLeft()), r.size());
    };
    const QRect title = inView(heading, heading->rect());
    // Row rectangles have no height until the feed has been laid out, and measuring earlier would
    // compare meaningless positions.
    QTRY_VERIFY(feed->rowRect(0).height() > 0);
    const QRect first = inView(feed->viewport(), feed->rowRect(0));
    // The rows start at the heading's edge, the first 16 points under it, each 24 below the
    // one above.
    QCOMPARE(first.left(), title.left());
    // QRect::bottom() is the last pixel line inside the rectangle, so the free space starts one
    // further down. A title from 0 to 29 and a first row at 46 give 46 - 30 = 16.
    QCOMPARE(first.top() - (title.bottom() + 1), 16);
    for (int r = 1; r < 3; ++r)
        QCOMPARE(feed->rowRect(r).top() - (feed->rowRect(r - 1).bottom() + 1), 24);
    // As tall as its rows, nothing below the last.
    QCOMPARE(feed->height(), feed->rowRect(2).bottom() + 1);
}

// The kit starts with a session that is live, and refresh() makes it known before the view is
// built, so reuse is refused from the start.
void TestSessionSummary::reuseDisabledWhileAnotherSessionIsLive() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    const auto summary = await(kit.h.api->fetchSessionSummary(Fixture::endedSession));
    QVERIFY(summary.ok());
    SessionSummaryView view(kit.context, *summary.value);
    QVERIFY(!view.canReuse());
    QVERIFY(!view.reuseButton()->isEnabled());
    // Once the venues are in, the place name is the venue's.
    view.show();
    QTRY_COMPARE(view.placeName(), QStringLiteral("Sundowner Lounge"));
    QCOMPARE(view.reuseButton()->toolTip(), plainToolTip("Go live again at Sundowner Lounge"));
}

void TestSessionSummary::reuseGoesLiveAndRoutes() {
    ScreenTestKit kit{liveSessionStart()};
    kit.endActiveSessions();
    QVERIFY(kit.refresh());
    // The precondition of the whole test: with a session still live the button would be disabled
    // and the click would do nothing.
    QVERIFY(!kit.live->liveSession());
    const auto summary = await(kit.h.api->fetchSessionSummary(Fixture::endedSession));
    QVERIFY(summary.ok());
    SessionSummaryView view(kit.context, *summary.value);
    view.show();
    QVERIFY(view.reuseButton()->isEnabled());
    view.reuseButton()->click();
    // The box has to exist as soon as click() returns, while its text is awaited, since the place
    // named in it may arrive later.
    QMessageBox* box = view.reuseDialog();
    QVERIFY(box);
    QTRY_VERIFY(box->text().startsWith("Go live at "));
    QCOMPARE(box->informativeText(), QStringLiteral("Same title, poster and venue as last time."));
    // The button is found by its label because QMessageBox arranges its buttons differently from
    // platform to platform.
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == "Go live")
            b->click();
    }
    QTRY_VERIFY(kit.router->liveSessionId().has_value());
    QCOMPARE(kit.router->section().kind, Router::Section::Kind::live);
    QVERIFY(kit.live->liveSession());
    // The route must lead to the session that is now live, not to the finished one the summary
    // shows.
    QCOMPARE(*kit.router->liveSessionId(), kit.live->liveSession()->id);
    QCOMPARE(kit.live->liveSession()->title, summary.value->session.title);
    // The view lives on this function's stack; waiting here lets the start run to its end before
    // the view is destroyed.
    QTRY_VERIFY(!view.isReuseBusy());
}

void TestSessionSummary::reuseFailureShowsCouldntStart() {
    ScreenTestKit kit{liveSessionStart()};
    kit.endActiveSessions();
    QVERIFY(kit.refresh());
    const auto summary = await(kit.h.api->fetchSessionSummary(Fixture::endedSession));
    QVERIFY(summary.ok());
    SessionSummaryView view(kit.context, *summary.value);
    view.show();
    // Set after the refresh and the fetch, so that the one failure is spent on the request that
    // creates the session.
    kit.h.server.failNextWithError("POST", "/api/v1/sessions", 1, 500, "oops", "Broken.");
    // Called directly, reuse() goes ahead without the question that a click on the button asks.
    view.reuse();
    QTRY_VERIFY(view.errorAlert());
    QCOMPARE(view.errorAlert()->text(), QStringLiteral("Couldn’t start"));
    QVERIFY(!view.errorAlert()->informativeText().isEmpty());
    QTRY_VERIFY(!view.isReuseBusy());
    QVERIFY(!kit.router->liveSessionId());
}

// The question was asked while nothing ran; the answer comes after another session went live.
void TestSessionSummary::reuseConfirmedAfterAnotherWentLiveStartsNothing() {
    ScreenTestKit kit{liveSessionStart()};
    kit.endActiveSessions();
    QVERIFY(kit.refresh());
    const auto summary = await(kit.h.api->fetchSessionSummary(Fixture::endedSession));
    QVERIFY(summary.ok());
    SessionSummaryView view(kit.context, *summary.value);
    view.show();
    view.reuseButton()->click();
    QPointer<QMessageBox> box = view.reuseDialog();
    QVERIFY(box);
    // The other session goes live on the server while the question is still open; refresh() then
    // lets the client find out, as it would in real use.
    kit.wireSession(Fixture::liveSession)->insert("state", "live");
    QVERIFY(kit.refresh());
    QVERIFY(kit.live->liveSession());
    // Taken after the refresh, so that the loop below looks only at requests sent since the answer
    // was given.
    const qsizetype before = kit.h.server.requests().size();
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == "Go live")
            b->click();
    }
    // That nothing is sent cannot be awaited as a result. The barrier gives a wrongly sent request
    // the time to show up; without it the loop could pass simply by looking too early.
    QVERIFY(serviceBarrier(kit));
    for (const auto& r : kit.h.server.requests().mid(before))
        QVERIFY2(r.method != "POST", qPrintable(r.path));
    QVERIFY(!view.isReuseBusy());
    QVERIFY(!kit.router->liveSessionId());
}

void TestSessionSummary::reuseEndingAfterSignOutRoutesNowhere() {
    ScreenTestKit kit{liveSessionStart()};
    kit.endActiveSessions();
    QVERIFY(kit.refresh());
    const auto summary = await(kit.h.api->fetchSessionSummary(Fixture::endedSession));
    QVERIFY(summary.ok());
    SessionSummaryView view(kit.context, *summary.value);
    view.show();
    // The reply to the start request is held back for 600 ms, which leaves room to sign out
    // between request and reply. The id is matched by a pattern because the new session's id is
    // not known beforehand.
    kit.h.server.delayNext("POST", QRegularExpression("/api/v1/sessions/[^/]+/start"), 1, 600);
    const qsizetype before = kit.h.server.requests().size();
    view.reuse();
    // Looks for the start request itself; the request that creates the session does not end in
    // /start and so is not enough.
    const auto startSent = [&] {
        const auto sent = kit.h.server.requests().mid(before);
        return std::any_of(sent.begin(), sent.end(),
                           [](const auto& r) { return r.path.endsWith("/start"); });
    };
    QTRY_VERIFY(startSent());
    // Signing out must come after the start was sent and before its reply. Any earlier and the
    // test would cover a start that never left.
    kit.h.api->clearSession();
    QTRY_VERIFY_WITH_TIMEOUT(!view.isReuseBusy(), 5000);
    QVERIFY(serviceBarrier(kit));
    QVERIFY(!kit.router->liveSessionId());
    // After signing out the late ending must leave no trace: no path, still the home section, and
    // no alert about a start the user has left behind.
    QVERIFY(kit.router->path().isEmpty());
    QCOMPARE(kit.router->section().kind, Router::Section::Kind::home);
    QVERIFY(!view.errorAlert());
}

QTEST_MAIN(TestSessionSummary)
#include "tst_session_summary.moc"
