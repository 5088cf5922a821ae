// The signed-in window on the offscreen platform: sidebar rows, sections and
// pushed pages, the gift banner and the sign-out confirmation.

#include "AppFixture.h"
#include "Barriers.h"
#include "SampleRecords.h"
#include "app/GiftBanner.h"

#include "app/MainWindow.h"
#include "app/ProfileFooter.h"
#include "app/Sidebar.h"
#include "screens/money/EarningsView.h"
#include "screens/money/HistoryView.h"
#include "screens/money/HomeView.h"
#include "screens/session/SessionScreen.h"
#include "screens/settings/SettingsPageView.h"
#include "screens/settings/VenueDetailView.h"
#include "ui/AnimationClock.h"
#include "ui/MotionSettings.h"
#include <QLabel>

#include <QAbstractButton>
#include <QDir>
#include <QListView>
#include <QMessageBox>
#include <QPaintEvent>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using Section = Router::Section;
using Page = Router::SettingsPage;

namespace {

// Takes the sample record and overrides one field. The flag has three states that the sidebar test
// tells apart: unset, false and true; an unset flag is not the same as false.
Performer performer(std::optional<bool> canGoLive) {
    Performer p = sample::performer();
    p.canGoLive = canGoLive;
    return p;
}

// Section headers are rows too, so their titles are in the list. A position in this list can
// therefore serve as a row number in the sidebar's model, as the header click in
// selectingRowsShowsSections relies on.
QStringList titles(const Sidebar& sidebar) {
    QStringList out;
    for (const auto& row : sidebar.rows())
        out << row.title;
    return out;
}

// Renders the widget into a pixmap and stores it under the build directory. mkpath also succeeds
// when the directory is already there, so tests can save shots in any order.
void saveShot(QWidget& w, const QString& name) {
    const QString dir = QStringLiteral(VUNDEL_BUILD_DIR) + "/screenshots";
    QDir().mkpath(dir);
    w.grab().save(dir + "/" + name + ".png");
}

/// The regions painted on a widget.
class PaintLog : public QObject {
public:
    QList<QRect> rects;
    // Works as an event filter, so it sees a paint event before the watched widget does. For each
    // one it notes the bounding rectangle of the area to be repainted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            rects.append(static_cast<QPaintEvent*>(event)->rect());
        // Returning false passes the event on. Returning true would swallow it, and the watched
        // widget would no longer paint.
        return false;
    }
};

} // namespace

// Qt Test runs each private slot as a test of its own. Every test builds its own fixture and
// window, so router and store state does not carry over; the motion settings and the URL opener
// are shared by the whole process, so the tests that change them set them again at the end.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void rowsPerAccountKind() {
        AppFixture f;
        f.auth->setPerformer(performer(std::nullopt));
        MainWindow window(f.context);
        // With the flag unset the account gets the full list of eleven rows, headers included, and
        // no live row on top.
        const QStringList all{"Home",          "History",         "Earnings",      "Your business",
                              "My Links",      "Venues",          "Blocked fans",  "Account",
                              "Notifications", "Account details", "Business terms"};
        QCOMPARE(titles(*window.sidebar()), all);

        // The window already exists, so this also checks that the sidebar rebuilds its rows when
        // the performer changes. With false, "History" and "Venues" drop out and nine rows remain.
        f.auth->setPerformer(performer(false));
        QCOMPARE(titles(*window.sidebar()),
                 (QStringList{"Home", "Earnings", "Your business", "My Links", "Blocked fans",
                              "Account", "Notifications", "Account details", "Business terms"}));
        // No live row for such an account, even with a live session id.
        f.router->setLiveSessionId(QString("s1"));
        QVERIFY(!titles(*window.sidebar()).contains("Last session"));

        // The id "s1" set above is still in the router, so changing the flag alone brings the live
        // row to the top. It reads "Last session" here, but "Live now" in
        // liveSessionIdFollowsTheStore, where the store has loaded a live session.
        f.auth->setPerformer(performer(true));
        QCOMPARE(titles(*window.sidebar()).front(), "Last session");
    }

    void selectingRowsShowsSections() {
        AppFixture f;
        f.auth->setPerformer(performer(true));
        MainWindow window(f.context);
        window.resize(1120, 760);
        window.show();
        QListView* list = window.sidebar()->list();
        const auto rows = window.sidebar()->rows();
        // The row is found by its section tag, not its title. A tag is optional, so it is tested
        // before it is read. The distance from the start is then used as the row in the list's
        // model.
        const int earnings =
            int(std::find_if(rows.begin(), rows.end(),
                             [](const auto& r) { return r.tag && *r.tag == Section::earnings(); }) -
                rows.begin());
        // Item views get their mouse events on the viewport, and visualRect answers in viewport
        // coordinates, so the click must be sent there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(earnings, 0)).center());
        QVERIFY(f.router->section() == Section::earnings());
        QVERIFY(qobject_cast<EarningsView*>(window.currentScreen()));

        // A click in empty space would clear the selection: the section stays.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualRect(list->model()->index(earnings, 0)).center());
        // The click just made is a Control-click on the row already selected, the gesture that can
        // toggle a selection off. Both the section and the single selected index must survive it.
        QVERIFY(f.router->section() == Section::earnings());
        QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
        // Headers cannot be chosen.
        const int header = int(titles(*window.sidebar()).indexOf("Your business"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(header, 0)).center());
        // The click on the header must leave the router where it was, on earnings.
        QVERIFY(f.router->section() == Section::earnings());
        saveShot(window, "main-window-earnings");
    }

    void sectionChangeDropsPushedPages() {
        AppFixture f;
        MainWindow window(f.context);
        f.router->setSection(Section::history());
        f.router->push(Router::Destination::session("s1"));
        auto* page = qobject_cast<SessionScreen*>(window.currentScreen());
        // The same screen class serves a pushed session and the live section; isLiveSection tells
        // them apart. Here it was pushed over history, so it must be false.
        QVERIFY(page && page->sessionId() == "s1" && !page->isLiveSection());
        // The stack holds the section's root plus one widget for each pushed page: history and
        // "s1" make 2.
        QCOMPARE(window.stack().size(), 2);
        // Going back must shorten the router's path and the widget stack together, or the next
        // push would start from a stale path.
        window.goBack();
        QVERIFY(f.router->path().isEmpty());
        QCOMPARE(window.stack().size(), 1);
        // Pushes a page over history again so that the section change on the next line has
        // something to drop: the stack goes from 2 back to 1.
        f.router->push(Router::Destination::venue("v1"));
        f.router->setSection(Section::settings(Page::terms));
        QCOMPARE(window.stack().size(), 1);
        QCOMPARE(qobject_cast<SettingsPageView*>(window.currentScreen())->page(), Page::terms);
        // Live without a session shows home; with one, that session's screen.
        f.router->setSection(Section::live());
        QVERIFY(qobject_cast<HomeView*>(window.currentScreen()));
        // The live section is already showing, so the id alone must swap its root from the home
        // view to the session's screen, with no section change.
        f.router->setLiveSessionId(QString("s9"));
        auto* live = qobject_cast<SessionScreen*>(window.currentScreen());
        QVERIFY(live && live->sessionId() == "s9" && live->isLiveSection());
        // Leaving the live section with nothing live clears the id.
        f.router->setSection(Section::home());
        QVERIFY(!f.router->liveSessionId());
    }

    void settingsAndVenuePagesNameThemselves() {
        AppFixture f;
        MainWindow window(f.context);
        f.router->setSection(Section::settings(Page::venues));
        auto* root = qobject_cast<SettingsPageView*>(window.currentScreen());
        QVERIFY(root && root->page() == Page::venues);
        // Pushed over the venues root, so the window now has a page whose title belongs in the
        // bar. Until the page learns more it is plainly "Venue".
        f.router->push(Router::Destination::venue("v1"));
        auto* venue = qobject_cast<VenueDetailView*>(window.currentScreen());
        QVERIFY(venue && venue->venueId() == "v1");
        QCOMPARE(window.pageTitle(), "Venue");
        // The page renames itself once it knows the venue; the bar follows.
        venue->setWindowTitle("Sundowner Lounge");
        QCOMPARE(window.pageTitle(), "Sundowner Lounge");
        // A settings page shows its title in its own toolbar: the bar only goes back.
        f.router->push(Router::Destination::settings(Page::account));
        // The page still carries a window title of its own; it is the bar that leaves it out,
        // which is why the next check expects an empty string.
        QCOMPARE(window.currentScreen()->windowTitle(), "Account details");
        QCOMPARE(window.pageTitle(), QString());
    }

    void liveSessionIdFollowsTheStore() {
        AppFixture f;
        f.h.signIn();
        f.auth->setPerformer(performer(true));
        MainWindow window(f.context);
        f.router->setSection(Section::history());
        // The pushed id differs from the one the store will report, and the section is history. A
        // live session arriving now must update the router and sidebar without moving the user.
        f.router->push(Router::Destination::session("old"));
        // The test never sets the router's live id itself. It has to arrive there as a result of
        // the store's refresh.
        QVERIFY(await(f.live->refresh()).ok());
        QCOMPARE(f.router->liveSessionId(), QString(Fixture::liveSession));
        QCOMPARE(window.stack().size(), 2); // the history stack is untouched
        QCOMPARE(titles(*window.sidebar()).front(), "Live now");
        QCOMPARE(window.sidebar()->rows().front().caption, f.live->liveSession()->title);
    }

    void livePulseRepaintsItsSymbolOnlyWhileSeen() {
        AppFixture f;
        f.h.signIn();
        f.auth->setPerformer(performer(true));
        MainWindow window(f.context);
        window.resize(1120, 760);
        // Refreshed before the window is shown, so the live row is in place before paints are
        // logged.
        QVERIFY(await(f.live->refresh()).ok());
        QCOMPARE(titles(*window.sidebar()).front(), "Live now");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* viewport = window.sidebar()->list()->viewport();
        PaintLog log;
        // Installed after the window is exposed, to keep the window's first full paint out of the
        // log as far as possible.
        viewport->installEventFilter(&log);
        // Waits for at least four paints. The loop below skips the first, which may still cover
        // more than the symbol, so at least three are checked.
        QTRY_VERIFY_WITH_TIMEOUT(log.rects.size() >= 4, 5000);
        // Every repaint of the pulse is the symbol's square, never the whole list.
        const QRect firstRow =
            window.sidebar()->list()->visualRect(window.sidebar()->list()->model()->index(0, 0));
        for (const QRect& r : log.rects.mid(1)) {
            // A 24x24 repaint would pass, while one as wide as the row would fail. The message
            // prints the offending size.
            QVERIFY2(r.width() <= 32 && r.height() <= 32,
                     qPrintable(QString("%1x%2").arg(r.width()).arg(r.height())));
            QVERIFY(firstRow.contains(r));
        }
        // Nothing can be seen: nothing ticks.
        window.showMinimized();
        // Checked with no wait, so the clock must stop within the minimizing call itself. The
        // restart below is polled instead. The clock is shared, so another running animation would
        // also keep it going.
        QVERIFY(!AnimationClock::shared()->isRunning());
        window.showNormal();
        QTRY_VERIFY(AnimationClock::shared()->isRunning());
        window.hide();
        QVERIFY(!AnimationClock::shared()->isRunning());
    }

    void giftBannerShowsAndClears() {
        AppFixture f;
        MainWindow window(f.context);
        window.resize(1120, 760);
        window.show();
        // Nothing moves in a window that is not on screen yet.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.giftBanner()->isVisible());
        f.live->setNotice(LiveStore::GiftNotice{"tip_1", "New gift: 4,500 RWF", "keza: Murakoze!"});
        // From here to the opacity check no event loop runs, so the banner is caught at the start
        // of its entrance. A wait placed in between would let it move on and break the checks on
        // position and opacity.
        QVERIFY(window.giftBanner()->isVisible());
        QCOMPARE(window.giftBanner()->title(), "New gift: 4,500 RWF");
        QCOMPARE(window.giftBanner()->detail(), "keza: Murakoze!");
        // The window is 1120 wide, so this shows that the banner keeps to a width limit and does
        // not stretch across the window.
        QVERIFY(window.giftBanner()->width() <= 452);
        // It moves in from the top edge to 10 points below it, fading in.
        QVERIFY(window.giftBanner()->isMoving());
        QVERIFY(window.giftBanner()->y() < 0);
        QVERIFY(window.giftBanner()->opacity() < 1);
        QTRY_VERIFY(!window.giftBanner()->isMoving());
        QCOMPARE(window.giftBanner()->y(), 6);
        QCOMPARE(window.giftBanner()->opacity(), 1.0);
        saveShot(window, "main-window-gift");
        // The next gift while it shows takes its place, with no new entrance.
        f.live->setNotice(LiveStore::GiftNotice{"tip_1b", "New gift: 9,000 RWF", "from ana"});
        QVERIFY(window.giftBanner()->isVisible());
        // Checked directly after the notice is replaced: an entrance started by the second gift
        // would show as moving here.
        QVERIFY(!window.giftBanner()->isMoving());
        QCOMPARE(window.giftBanner()->y(), 6);
        QCOMPARE(window.giftBanner()->title(), "New gift: 9,000 RWF");
        QCOMPARE(window.giftBanner()->noticeId().value_or(QString()), QString("tip_1b"));
        // A click clears the notice in the store, not just the banner, and the banner then leaves
        // because the notice is gone.
        QTest::mouseClick(window.giftBanner(), Qt::LeftButton);
        QVERIFY(!f.live->notice());
        // It leaves the reverse way.
        QVERIFY(window.giftBanner()->isLeaving() && window.giftBanner()->isMoving());
        // The banner stays visible while it slides out and is hidden at the end, so the position
        // is polled first and the visibility after it.
        QTRY_VERIFY(window.giftBanner()->y() < 0);
        QTRY_VERIFY(!window.giftBanner()->isVisible());
        QVERIFY(!window.giftBanner()->isLeaving());

        // A new gift while the last one leaves comes in afresh.
        f.live->setNotice(LiveStore::GiftNotice{"tip_2", "New gift: 900 RWF", "from ana"});
        f.live->setNotice(std::nullopt);
        f.live->setNotice(LiveStore::GiftNotice{"tip_3", "New gift: 1,800 RWF", "from eric"});
        QVERIFY(!window.giftBanner()->isLeaving());
        QTRY_VERIFY(!window.giftBanner()->isMoving());
        QVERIFY(window.giftBanner()->isVisible());
        QCOMPARE(window.giftBanner()->title(), "New gift: 1,800 RWF");

        // With Reduce Motion on it comes and goes at once.
        MotionSettings::instance()->setDesktopAnimationsEnabled(false);
        f.live->setNotice(std::nullopt);
        QVERIFY(!window.giftBanner()->isVisible());
        f.live->setNotice(LiveStore::GiftNotice{"tip_4", "New gift: 450 RWF", "from jo"});
        QVERIFY(window.giftBanner()->isVisible() && !window.giftBanner()->isMoving());
        QCOMPARE(window.giftBanner()->y(), 6);
        MotionSettings::instance()->setDesktopAnimationsEnabled(true);
    }

    // A fan's words that look like markup are shown as typed, never rendered.
    void serviceTextIsShownAsPlainText() {
        AppFixture f;
        MainWindow window(f.context);
        window.resize(1120, 760);
        window.show();
        const QString title = "<b>New gift</b>";
        const QString detail = "keza: <img src=\"/dev/ptmx\"><a href=\"x\">hi</a>";
        f.live->setNotice(LiveStore::GiftNotice{"tip_1", title, detail});
        // The text must reach the banner unchanged, with nothing stripped or escaped.
        QCOMPARE(window.giftBanner()->detail(), detail);
        // Counts the labels found. Without the count the loop would pass even if no label carried
        // these texts.
        int seen = 0;
        const auto labels = window.findChildren<QLabel*>();
        for (QLabel* label : labels) {
            if (label->text() != title && label->text() != detail)
                continue;
            ++seen;
            // A QLabel starts out with automatic format detection, which would take strings like
            // these for rich text. Plain text has to be set explicitly on each label that shows
            // outside text.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        // One label for the title and one for the detail.
        QCOMPARE(seen, 2);
        // Makes sure the loop that follows has something to check; with no labels in the footer it
        // would pass without testing anything.
        QCOMPARE(window.sidebar()->footer()->findChildren<QLabel*>().size() > 0, true);
        for (QLabel* label : window.sidebar()->footer()->findChildren<QLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void longStageNameEndsInAnEllipsis() {
        AppFixture f;
        Performer p = performer(true);
        p.stageName = "Keza Uwase and the Kigali Night Orchestra of Nyamirambo";
        f.auth->setPerformer(p);
        MainWindow window(f.context);
        window.resize(1120, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ProfileFooter* footer = window.sidebar()->footer();
        // shownName is the full name the footer was given; drawnName is what fits in the space it
        // has. Shortening must touch the second and leave the first whole.
        QCOMPARE(footer->shownName(), p.stageName);
        // U+2026 is the single ellipsis character, not three dots. The result is polled, since the
        // drawn text may settle after the window is exposed.
        QTRY_VERIFY(footer->drawnName().endsWith(QChar(0x2026)));
        QVERIFY(footer->drawnName().size() < p.stageName.size());
        QVERIFY(footer->width() <= window.sidebar()->width());
        saveShot(window, "main-window-long-name");
    }

    void footerAndSignOut() {
        AppFixture f;
        f.h.signIn();
        f.auth->setPerformer(performer(true));
        MainWindow window(f.context);
        window.show();
        ProfileFooter* footer = window.sidebar()->footer();
        // These values come from the sample record, in which performer() changes nothing but
        // canGoLive.
        QCOMPARE(footer->shownName(), "Keza Uwase");
        QCOMPARE(footer->shownCode(), "K7Q 2ZD");

        // Puts the model in the ready state first, so that reaching signedOut at the end is a real
        // change.
        f.auth->setState(AuthModel::State::ready());
        // The call returns while the question is still open; the test depends on that to find the
        // box and press its buttons.
        footer->askToSignOut();
        QMessageBox* box = footer->signOutConfirmation();
        QVERIFY(box);
        QCOMPARE(box->text(), "Sign out of VUNDEL?");
        // The buttons are found by their text. One that is missing stays null and fails the check
        // after the loop.
        QAbstractButton* cancel = nullptr;
        QAbstractButton* signOut = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == "Cancel")
                cancel = b;
            if (b->text() == "Sign out")
                signOut = b;
        }
        QVERIFY(cancel && signOut);
        QCOMPARE(box->buttonRole(signOut), QMessageBox::DestructiveRole);
        // Return answers "Cancel", even with the focus on "Sign out".
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // In a dialog, a focused push button normally takes Return as a click. Focusing "Sign out"
        // first makes this the hardest case for the rule that Return means "Cancel".
        signOut->setFocus();
        QTest::keyClick(signOut, Qt::Key_Return);
        QTRY_VERIFY(!footer->signOutConfirmation());
        // What the answer set off has run, and a call made after it still finds the session.
        QVERIFY(serviceBarrier(f));
        QVERIFY(f.h.api->isSignedIn());
        // Asking again brings up a new question, so the box and its button are looked up afresh;
        // the earlier pointers belong to the box that was closed.
        footer->askToSignOut();
        box = footer->signOutConfirmation();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == "Sign out")
                signOut = b;
        }
        signOut->click();
        // Signing out finishes some time after the click, so the state is polled. Once it is
        // reached, the API must have dropped its session too.
        QTRY_COMPARE(f.auth->state().kind(), AuthModel::State::Kind::signedOut);
        QVERIFY(!f.h.api->isSignedIn());
    }

    void supportOpensOnePage() {
        AppFixture f;
        f.h.signIn();
        f.auth->setPerformer(performer(true));
        MainWindow window(f.context);
        QList<QUrl> opened;
        // Replaces the opener for the whole process, so that no browser starts and the addresses
        // are collected in a local list.
        ProfileFooter::setUrlOpener([&opened](const QUrl& url) { opened << url; });
        // Holds back the reply so that the request is still under way when the checks below find
        // the action disabled.
        f.h.server.delayNext("POST", "/api/v1/support/link", 1, 200);
        QAction* support = window.sidebar()->footer()->supportAction();
        support->trigger();
        QVERIFY(!support->isEnabled());
        // QAction ignores trigger while disabled. The request count at the end confirms that the
        // second call sent nothing.
        support->trigger(); // disabled: nothing more
        QTRY_COMPARE(opened.size(), 1);
        QVERIFY(opened.front().toString().contains("/support"));
        QVERIFY(support->isEnabled());
        QCOMPARE(f.h.requestCount("POST", "/api/v1/support/link"), 1);
        // The opener set above refers to the local list, which ends with this test, so it must be
        // replaced before returning.
        ProfileFooter::setUrlOpener([](const QUrl&) {});
    }

    void newSessionSheetBinding() {
        AppFixture f;
        MainWindow window(f.context);
        window.show();
        // The router's flag and the sheet follow each other both ways: setting the flag opens the
        // sheet, dismissing the sheet clears the flag, and clearing the flag closes the sheet.
        f.router->setShowNewSession(true);
        QVERIFY(window.newSessionSheet());
        window.newSessionSheet()->reject();
        QTRY_VERIFY(!f.router->showNewSession());
        f.router->setShowNewSession(true);
        QTRY_VERIFY(window.newSessionSheet());
        QVERIFY(window.newSessionSheet()->isVisible());
        f.router->setShowNewSession(false);
        QTRY_VERIFY(!window.newSessionSheet());
    }

    // The pages of the old section are never built under the new section's root.
    void sectionChangeBuildsOnlyTheNewRoot() {
        AppFixture f;
        MainWindow window(f.context);
        f.router->setSection(Section::history());
        f.router->push(Router::Destination::session("ses_x"));
        QCOMPARE(window.stack().size(), 2);
        // Starts at -1, a size no stack can have, so a signal that never came would show up as a
        // failure.
        int builtUnderNewRoot = -1;
        // Qt calls slots in the order they were connected. The window was built earlier, so a
        // handler it connected to this signal has already run when the size is read. A leftover
        // history page would make it 2 instead of 1.
        connect(f.router.get(), &Router::sectionChanged, this,
                [&] { builtUnderNewRoot = int(window.stack().size()); });
        f.router->setSection(Section::earnings());
        QCOMPARE(builtUnderNewRoot, 1);
        QCOMPARE(window.stack().size(), 1);
        QVERIFY(qobject_cast<EarningsView*>(window.currentScreen()));
    }

    // Dismissed and asked for again in the same turn, before the old dialog is deleted.
    void sheetReopensAtOnce() {
        AppFixture f;
        MainWindow window(f.context);
        window.show();
        f.router->setShowNewSession(true);
        // QPointer turns null once the dialog is deleted, so the test can watch for that without
        // touching freed memory.
        QPointer<QDialog> first = window.newSessionSheet();
        QVERIFY(first && first->isVisible());
        first->reject();
        // Checked without a wait: the flag must be cleared within reject. If it were cleared
        // later, the next request would find it still set and change nothing.
        QVERIFY(!f.router->showNewSession());
        f.router->setShowNewSession(true);
        QVERIFY(window.newSessionSheet());
        QVERIFY(window.newSessionSheet() != first.data());
        QVERIFY(window.newSessionSheet()->isVisible());

        // Closed by the router and asked for again, in one turn too.
        QPointer<QDialog> second = window.newSessionSheet();
        f.router->setShowNewSession(false);
        f.router->setShowNewSession(true);
        // The new dialog must be a different object from the one being closed, as reusing that one
        // would leave the window with a dialog about to disappear.
        QVERIFY(window.newSessionSheet() && window.newSessionSheet() != second.data());
        QVERIFY(window.newSessionSheet()->isVisible());
        // Now the event loop runs, and both dismissed dialogs must really be deleted. Their
        // deletion must not take the current sheet with it.
        QTRY_VERIFY(!first && !second);

        // And every later request still opens one.
        QPointer<QDialog> third = window.newSessionSheet();
        third->reject();
        // The opposite order to the cases above: here the old dialog is gone before the next
        // request, so the window must not be left holding on to it.
        QTRY_VERIFY(!third);
        f.router->setShowNewSession(true);
        QTRY_VERIFY(window.newSessionSheet() && window.newSessionSheet()->isVisible());
    }
};

// Supplies main with an application object and runs the private slots. The class is declared in a
// source file, so its moc output has to be included below it.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
