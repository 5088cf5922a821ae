// The settings pages by title, the business terms page, the notification row
// on a notification server of the test's own, and the blocked fans list.

#include "Barriers.h"
#include "ScreenTestKit.h"
#include "platform/FreedesktopNotifications.h"
#include "screens/account/TermsDocument.h"
#include "screens/settings/BlockedFansView.h"
#include "screens/settings/NotificationSettingsView.h"
#include "screens/settings/PerformerTermsView.h"
#include "screens/settings/RowListModel.h"
#include "screens/settings/RowListView.h"
#include "screens/settings/SettingsForm.h"
#include "screens/settings/SettingsPageView.h"
#include "screens/settings/SymbolLabel.h"
#include "ui/ErrorText.h"
#include "ui/LoadView.h"
#include "ui/Page.h"
#include "ui/StyledLabel.h"
#include "ui/WideLabel.h"

#include <QAbstractItemModelTester>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using SPage = Router::SettingsPage;

namespace {

/// A notification server of the test's own, answering on a bus of its own.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Counts only GetServerInformation, so a test can call Ping without disturbing the number.
    int asked = 0;

public slots:
    // The return value and the three reference parameters travel together as one D-Bus reply of
    // four strings. Without Q_SCRIPTABLE the slot would not be reachable, as the object is
    // registered with ExportScriptableSlots.
    Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version,
                                              QString& specVersion) {
        ++asked;
        vendor = "test";
        version = "1";
        specVersion = "1.2";
        return "test-notifications";
    }
    /// Answered after whatever came before it on the same connection.
    Q_SCRIPTABLE void Ping() {}
};

/// A private message bus for one test, ended with it.
struct PrivateBus {
    QProcess daemon;
    QString address;

    // Runs the daemon in the foreground, so that QProcess holds the bus itself and not a parent
    // that has already exited, and reads the address it prints on standard output. Returns false
    // when the program does not start, prints no line within five seconds or prints a blank one;
    // the callers then skip their test.
    bool start() {
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!daemon.waitForStarted(5000))
            return false;
        // Waiting this way keeps the event loop running while the output comes in. canReadLine()
        // holds out for the whole line, so the address cannot be read half written.
        if (!QTest::qWaitFor([&] { return daemon.canReadLine(); }, 5000))
            return false;
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }
    // The bus is the first local in the tests that use it, so this runs after their connections
    // and pages are gone. Waiting for the exit keeps QProcess from being destroyed with its
    // program still running.
    ~PrivateBus() {
        daemon.terminate();
        daemon.waitForFinished(3000);
    }
};

// Must be called before the page is created, which then has a document from the start. Only the
// text varies; the version, date and hash stay the same.
void putTermsInCache(ScreenTestKit& kit, const QString& markdown) {
    kit.h.cache.write("performer-terms", PerformerTerms{"2025.1", "2025-01-01", "abc", markdown});
}

// Gives an empty string while the view has no document, so a waiting comparison can go on polling
// where a plain dereference would crash.
QString documentText(PerformerTermsView& view) {
    TermsDocument* document = view.document();
    return document ? document->terms().contentMarkdown : QString();
}

} // namespace

// Each test function makes a kit of its own, so no cache entry, server setting or counter carries
// over to the next. Where a test seeds the cache or changes the first answer, it does so before it
// creates the page, because the page may take up that state as soon as it exists. Later steps wait
// with the QTRY macros, which run the event loop and let answers in.
class TestSettingsPages : public QObject {
    Q_OBJECT

private slots:
    void pageTitles_data();
    void pageTitles();
    void pagesStartAfreshFromTheCache();

    void termsLoadAndCache();
    void termsCachedAndOfflineShowNoError();
    void termsUncachedAndOfflineFailThenReload();
    void termsServerErrorReplacesTheCachedDocument();
    void termsTextIsSelectable();
    void unchangedTermsKeepTheView_data();
    void unchangedTermsKeepTheView();

    void notificationRow_data();
    void notificationRow();
    void notificationsNeverAskOnShow();
    void notificationsOnANotificationServer();
    void notificationsWithoutAServer();
    void notificationsRefreshOnShowingAgain();

    void blockedFansList();
    void blockedFansEmptyIsCached();
    void unblockReloads();
    void unblockOutlivesItsPage();
    void secondUnblockWhileTheFirstRunsSendsNothing();
    void unblockFailureShowsAboveTheList();
    void unblockReloadWithoutAnswerKeepsTheList();
};

void TestSettingsPages::pageTitles_data() {
    QTest::addColumn<SPage>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("links") << SPage::linkPage << "My Links";
    QTest::newRow("notifications") << SPage::notifications << "Notifications";
    QTest::newRow("venues") << SPage::venues << "Venues";
    QTest::newRow("blocked") << SPage::blockedFans << "Blocked fans";
    QTest::newRow("account") << SPage::account << "Account details";
    QTest::newRow("terms") << SPage::terms << "Business terms";
    QTest::newRow("delete") << SPage::deleteAccount << "Delete my account";
}

void TestSettingsPages::pageTitles() {
    QFETCH(SPage, page);
    QFETCH(QString, title);
    ScreenTestKit kit;
    SettingsPageView view(kit.context, page);
    QCOMPARE(view.page(), page);
    // The title is reachable in two ways, from the page object and from the static function that
    // needs no page, and the two must agree.
    QCOMPARE(view.windowTitle(), title);
    QCOMPARE(SettingsPageView::pageTitle(page), title);
}

void TestSettingsPages::pagesStartAfreshFromTheCache() {
    ScreenTestKit kit;
    // Starting from a cached empty list proves the refresh: the two rows awaited below can come
    // only from the server, and they must then replace the empty list in the cache.
    kit.h.cache.write("blocks", QList<Block>{});
    {
        auto* page = kit.show(new SettingsPageView(kit.context, SPage::blockedFans));
        auto* view = qobject_cast<BlockedFansView*>(page->pageView());
        QVERIFY(view);
        QTRY_COMPARE(view->list()->rowModel()->rowCount(), 2);
    }
    // What the last visit loaded is in the cache: a new page starts from it.
    kit.h.server.delayNext("GET", "/api/v1/performers/me/blocks", 1, 2000);
    SettingsPageView again(kit.context, SPage::blockedFans);
    auto* view = qobject_cast<BlockedFansView*>(again.pageView());
    // No event loop runs between creating this page and these checks, and the request is held back
    // for two seconds besides. The two blocks can therefore come only from the cache.
    QVERIFY(view->blocks().isLoaded());
    QCOMPARE(view->blocks().value()->size(), 2);
}

void TestSettingsPages::termsLoadAndCache() {
    ScreenTestKit kit;
    auto* view = kit.show(new PerformerTermsView(kit.context));
    // With an empty cache there is nothing to show yet, so both the value and the view around it
    // must say loading.
    QVERIFY(view->terms().isLoading());
    QCOMPARE(view->loadView()->state(), LoadView::State::loading);
    QTRY_VERIFY(view->terms().isLoaded());
    QCOMPARE(view->windowTitle(), "Business terms");
    QVERIFY(view->document());
    QCOMPARE(view->terms().value()->version, Fixture::termsVersion);
    QVERIFY(kit.h.cache.read<PerformerTerms>("performer-terms").has_value());
    // One showing makes one request. A page that loaded once when created and again when shown
    // would count 2 here.
    QCOMPARE(kit.h.requestCount("GET", "/api/v1/legal/performer-terms"), 1);
}

void TestSettingsPages::termsCachedAndOfflineShowNoError() {
    ScreenTestKit kit;
    putTermsInCache(kit, "# Cached terms");
    kit.goOffline();
    auto* view = kit.show(new PerformerTermsView(kit.context));
    QCOMPARE(documentText(*view), "# Cached terms");
    // The request is awaited before its end is, so that the wait for the end is about this load
    // and not about a moment when nothing had been sent.
    QTRY_VERIFY(kit.h.requestCount("GET", "/api/v1/legal/performer-terms") >= 1);
    QTRY_VERIFY(kit.requestsEnded()); // past the request's time-out
    // A load that ends without an answer leaves the cached document in place. An error the server
    // does answer with is treated differently, see termsServerErrorReplacesTheCachedDocument.
    QCOMPARE(view->loadView()->state(), LoadView::State::loaded);
    QCOMPARE(documentText(*view), "# Cached terms");
}

void TestSettingsPages::termsUncachedAndOfflineFailThenReload() {
    ScreenTestKit kit;
    kit.goOffline();
    auto* view = kit.show(new PerformerTermsView(kit.context));
    QTRY_COMPARE(view->loadView()->state(), LoadView::State::failed);
    QVERIFY(view->loadView()->retryButton()->isVisible());
    // "Try again" runs the load again.
    const int before = kit.h.requestCount("GET", "/api/v1/legal/performer-terms");
    view->loadView()->retryButton()->click();
    // The count was taken just before the click, so the press must add exactly one request to
    // however many the page had made by then.
    QTRY_COMPARE(kit.h.requestCount("GET", "/api/v1/legal/performer-terms"), before + 1);
    QTRY_COMPARE(view->loadView()->state(), LoadView::State::failed);
    // The network coming back loads it without a press.
    kit.goOnline();
    QTRY_COMPARE(view->loadView()->state(), LoadView::State::loaded);
    QVERIFY(view->document());
}

void TestSettingsPages::termsServerErrorReplacesTheCachedDocument() {
    ScreenTestKit kit;
    putTermsInCache(kit, "# Cached terms");
    // Only the next request fails, and it is answered with a 503. That is what sets this test
    // apart from the offline ones, where no answer comes at all.
    kit.h.server.failNextWithError("GET", "/api/v1/legal/performer-terms", 1, 503, "maintenance",
                                   "Back soon.");
    auto* view = kit.show(new PerformerTermsView(kit.context));
    // The cached text is on screen first; the failure takes its place once the answer is handled.
    QCOMPARE(view->loadView()->state(), LoadView::State::loaded);
    QTRY_COMPARE(view->loadView()->state(), LoadView::State::failed);
    // The wording is the app's own for this kind of failure. The "Back soon." sent by the server
    // is not shown.
    QCOMPARE(view->loadView()->failureMessage(),
             "VUNDEL is having trouble right now. Please try again shortly.");
}

void TestSettingsPages::termsTextIsSelectable() {
    ScreenTestKit kit;
    putTermsInCache(kit, "# Heading\n\nA paragraph.");
    PerformerTermsView view(kit.context);
    // The view is neither shown nor given time to load, so the document is built from the cache in
    // the constructor.
    QVERIFY(view.document());
    // The heading and the paragraph, parted by a blank line in the Markdown, make one block each.
    QCOMPARE(view.document()->blockCount(), 2);
    QVERIFY(view.document()->isTextSelectable());
}

void TestSettingsPages::unchangedTermsKeepTheView_data() {
    QTest::addColumn<bool>("networkBack");
    // The flag picks how the same terms are loaded again: false is a single refresh tick, true is
    // a loss of the network followed by its return.
    QTest::newRow("refresh") << false;
    QTest::newRow("network back") << true;
}

void TestSettingsPages::unchangedTermsKeepTheView() {
    QFETCH(bool, networkBack);
    ScreenTestKit kit;
    QString markdown;
    for (int i = 1; i <= 40; ++i)
        markdown += QString("## Part %1\n\nParagraph %1 of the terms.\n\n").arg(i);
    // Forty parts make the text much taller than the 400 pixel view set below. Without something
    // to scroll, keeping the position would prove nothing.
    kit.h.server.state().terms.insert("content_markdown", markdown);
    auto* view = kit.show(new PerformerTermsView(kit.context));
    view->resize(900, 400);
    QTRY_VERIFY(view->terms().isLoaded());
    // A QPointer turns null when its object is deleted. It can thus be compared with the view's
    // document later, and show at the end that the old one is gone, without touching freed memory.
    QPointer<TermsDocument> document = view->document();
    QScrollBar* bar = view->findChild<Page*>()->verticalScrollBar();
    // The scroll range comes from the layout, which may follow the load, so it gets a wait of its
    // own.
    QTRY_VERIFY(bar->maximum() > 0);
    // A reader halfway down with some text selected.
    bar->setValue(bar->maximum() / 2);
    const int at = bar->value();
    // At 0 a jump back to the top would go unnoticed. Halving a maximum of 1 would give just that,
    // since the division rounds down.
    QVERIFY(at > 0);
    document->selectAll();
    const QString selected = document->selectedText();
    QVERIFY(!selected.isEmpty());

    // Created after the first load, so the spy counts only what follows.
    QSignalSpy changed(view, &PerformerTermsView::termsChanged);
    const int requests = kit.h.requestCount("GET", "/api/v1/legal/performer-terms");
    if (networkBack) {
        kit.goOffline();
        // The change made by going offline must arrive before the network returns, so that the two
        // loads stay apart. This path then gives 2 changes and 2 requests, against 1 and 1 for the
        // refresh tick.
        QVERIFY(changed.wait(10000));
        kit.goOnline();
    } else {
        kit.connectivity.raiseRefreshTick();
    }
    QTRY_COMPARE(changed.size(), networkBack ? 2 : 1);
    QCOMPARE(kit.h.requestCount("GET", "/api/v1/legal/performer-terms"),
             requests + (networkBack ? 2 : 1));
    QVERIFY(view->terms().isLoaded());
    // Comparing pointers shows that the document object itself was kept. One rebuilt with the same
    // text would have lost the selection and perhaps the scroll position.
    QCOMPARE(view->document(), document.data());
    QCOMPARE(bar->value(), at);
    QCOMPARE(document->selectedText(), selected);

    // Terms that did change replace the document.
    kit.h.server.state().terms.insert("content_markdown", "# New terms");
    kit.connectivity.raiseRefreshTick();
    // The same tick that kept the document above must replace it now, so the page decides by
    // content and does not simply ignore refreshes.
    QTRY_COMPARE(documentText(*view), "# New terms");
    QVERIFY(!document);
}

// Four statuses lead to three rows, as authorized and provisional both count as on.
void TestSettingsPages::notificationRow_data() {
    QTest::addColumn<AuthorizationStatus>("status");
    QTest::addColumn<NotificationSettingsView::Row>("row");
    QTest::addColumn<QString>("text");
    using Row = NotificationSettingsView::Row;
    QTest::newRow("authorized") << AuthorizationStatus::authorized << Row::on
                                << "Gift notifications are on";
    QTest::newRow("provisional") << AuthorizationStatus::provisional << Row::on
                                 << "Gift notifications are on";
    QTest::newRow("denied") << AuthorizationStatus::denied << Row::off
                            << "Notifications are off for VUNDEL";
    QTest::newRow("ephemeral") << AuthorizationStatus::ephemeral << Row::turnOn
                               << "Turn on gift notifications";
}

void TestSettingsPages::notificationRow() {
    QFETCH(AuthorizationStatus, status);
    QFETCH(NotificationSettingsView::Row, row);
    QFETCH(QString, text);
    ScreenTestKit kit;
    kit.notifications.status = status;
    // Changing the fake's status is not enough: the push model holds its own copy until it is
    // refreshed. The view is created afterwards and so starts with the right row.
    QVERIFY(await(kit.push->refreshAuthorization()).ok());
    QCOMPARE(kit.push->status(), status);
    NotificationSettingsView view(kit.context);
    QCOMPARE(view.row(), row);
    QCOMPARE(view.section()->footerLabel()->text(),
             "Get a notification for every gift, even when the VUNDEL window is closed.");
    // The widget's type tells the rows apart. A bare SymbolLabel is the on row, a WideLabel is the
    // row that asks, and anything else is the off row, a container with a label and a button
    // inside. With denied, for example, both casts give null and the last branch looks for the
    // label among the children.
    if (auto* label = qobject_cast<SymbolLabel*>(view.rowWidget())) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->symbol(), "bell.badge.fill");
    } else if (auto* button = qobject_cast<WideLabel*>(view.rowWidget())) {
        QCOMPARE(button->title(), text);
        QCOMPARE(button->systemImage(), "bell");
    } else {
        auto* line = view.rowWidget()->findChild<SymbolLabel*>();
        QVERIFY(line);
        QCOMPARE(line->text(), text);
        QCOMPARE(line->symbol(), "bell.slash");
        QCOMPARE(view.actionButton()->text(), "Open System Settings");
        view.actionButton()->click();
        QCOMPARE(kit.notifications.settingsOpened, 1);
    }
}

void TestSettingsPages::notificationsNeverAskOnShow() {
    ScreenTestKit kit;
    auto* view = kit.show(new NotificationSettingsView(kit.context));
    QCOMPARE(view->row(), NotificationSettingsView::Row::turnOn);
    // Work posted by showing the page has to run before the counters are read; otherwise a 0 could
    // just mean that it was still queued.
    runPosted();
    // In the kit's starting state, showing the page does not even read the status. Once a status
    // has been denied it does, as notificationsRefreshOnShowingAgain shows.
    QCOMPARE(kit.notifications.statusReads, 0);
    QCOMPARE(kit.notifications.asked, 0);
    // The button asks; the answer shows without leaving the page.
    view->actionButton()->click();
    QTRY_COMPARE(view->row(), NotificationSettingsView::Row::on);
    QCOMPARE(kit.notifications.asked, 1);
}

void TestSettingsPages::notificationsOnANotificationServer() {
    PrivateBus bus;
    if (!bus.start())
        QSKIP("no dbus-daemon to run a private bus");
    {
        // Two separate connections make the page's calls pass through the bus to the server, as
        // they would between two programs. Qt keeps both under their names, so they are
        // disconnected by name at the end, after this inner block has destroyed everything that
        // uses them.
        QDBusConnection server = QDBusConnection::connectToBus(bus.address, "server");
        QDBusConnection client = QDBusConnection::connectToBus(bus.address, "client");
        QVERIFY(server.isConnected() && client.isConnected());
        NotificationServer notifications;
        // The object is registered before the service name, so whoever finds the name on the bus
        // also finds something that answers.
        QVERIFY(server.registerObject("/org/freedesktop/Notifications", &notifications,
                                      QDBusConnection::ExportScriptableSlots));
        QVERIFY(server.registerService("org.freedesktop.Notifications"));
        // Declared before the kit, which is given its address, and therefore destroyed after it.
        FreedesktopNotifications center(client);
        ScreenTestKit kit(ScreenTestKit::Setup{.notifications = &center});
        auto* view = kit.show(new NotificationSettingsView(kit.context));
        QCOMPARE(view->row(), NotificationSettingsView::Row::turnOn);
        runPosted();
        // Sent on the page's own connection, so a question the page had asked would reach the
        // server first and be counted by the time this is answered. The call has to be
        // asynchronous: the server object lives in this same thread, and a blocking call would
        // stop the event loop that has to serve it.
        QDBusPendingCall ping = client.asyncCall(QDBusMessage::createMethodCall(
            "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "org.freedesktop.Notifications", "Ping"));
        QTRY_VERIFY_WITH_TIMEOUT(ping.isFinished(), 15000);
        QVERIFY(!ping.isError());
        QCOMPARE(notifications.asked, 0); // showing the page asks nothing
        view->actionButton()->click();
        QTRY_COMPARE(view->row(), NotificationSettingsView::Row::on);
        // A lower bound only: the test needs proof that the server was reached, not a fixed number
        // of questions.
        QVERIFY(notifications.asked >= 1);
        // Drops the shown page while the kit, the notification center and both connections still
        // exist.
        kit.shown.reset();
    }
    QDBusConnection::disconnectFromBus("server");
    QDBusConnection::disconnectFromBus("client");
}

void TestSettingsPages::notificationsWithoutAServer() {
    PrivateBus bus;
    if (!bus.start())
        QSKIP("no dbus-daemon to run a private bus");
    {
        // Nothing on this bus owns the notifications name, so the question raised by the click can
        // get no useful answer. The page must then settle on the off row and not go on offering to
        // turn notifications on.
        QDBusConnection client = QDBusConnection::connectToBus(bus.address, "lonely");
        FreedesktopNotifications center(client);
        ScreenTestKit kit(ScreenTestKit::Setup{.notifications = &center});
        auto* view = kit.show(new NotificationSettingsView(kit.context));
        view->actionButton()->click();
        QTRY_COMPARE(view->row(), NotificationSettingsView::Row::off);
        QCOMPARE(view->actionButton()->text(), "Open System Settings");
        kit.shown.reset();
    }
    QDBusConnection::disconnectFromBus("lonely");
}

void TestSettingsPages::notificationsRefreshOnShowingAgain() {
    ScreenTestKit kit;
    kit.notifications.status = AuthorizationStatus::denied;
    QVERIFY(await(kit.push->refreshAuthorization()).ok());
    auto* view = kit.show(new NotificationSettingsView(kit.context));
    // The first read is the explicit refresh above, the second comes from showing the page: 1 + 1
    // = 2.
    QTRY_COMPARE(kit.notifications.statusReads, 2);
    QCOMPARE(view->row(), NotificationSettingsView::Row::off);
    // Turned on in the system settings meanwhile: the page picks it up when shown again.
    view->hide();
    // The status changes while the page is hidden, and the test does not refresh the model itself
    // this time. The on row can then come only from the page being shown again.
    kit.notifications.status = AuthorizationStatus::authorized;
    view->show();
    QTRY_COMPARE(view->row(), NotificationSettingsView::Row::on);
    // Picking up the new status is a read; the user must not be asked for permission along the
    // way.
    QCOMPARE(kit.notifications.asked, 0);
}

void TestSettingsPages::blockedFansList() {
    ScreenTestKit kit;
    auto* view = kit.show(new BlockedFansView(kit.context));
    QCOMPARE(view->windowTitle(), "Blocked fans");
    // Attached before the list has loaded, so it also checks the signals sent while the rows go
    // in, and reports a broken model as a test failure.
    QAbstractItemModelTester tester(view->list()->rowModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_VERIFY(view->blocks().isLoaded());
    RowListModel* model = view->list()->rowModel();
    QCOMPARE(model->rowCount(), 2);
    // Blocked for good and for one session are listed alike.
    QCOMPARE(model->record(0)->id, Fixture::foreverBlockedFan);
    QCOMPARE(model->record(0)->title, "@nightowl_250");
    QVERIFY(model->record(0)->lines.front().startsWith("Since "));
    QCOMPARE(model->record(0)->buttonText, "Unblock");
    QCOMPARE(model->record(1)->title, "@loudguy");
    // The session block has a single line of detail too, so its row takes the same form as the
    // lasting one.
    QCOMPARE(model->record(1)->lines.size(), 1);
    QVERIFY(!view->emptyLabel()->isVisible());
    QVERIFY(kit.h.cache.read<QList<Block>>("blocks").has_value());
}

void TestSettingsPages::blockedFansEmptyIsCached() {
    ScreenTestKit kit;
    // Cleared on the server before the page exists, so its first load already answers with no
    // blocks.
    kit.h.server.state().blocks.clear();
    auto* view = kit.show(new BlockedFansView(kit.context));
    QTRY_VERIFY(view->blocks().isLoaded());
    QVERIFY(view->emptyLabel()->isVisible());
    QCOMPARE(view->emptyLabel()->text(), "No blocked fans.");
    QCOMPARE(view->list()->rowModel()->rowCount(), 0);
    BlockedFansView again(kit.context);
    // An empty list is a loaded value and not the same as having nothing cached. The second page
    // must know at once that there are no blocks, without a loading state first.
    QVERIFY(again.blocks().isLoaded());
    QVERIFY(again.blocks().value()->isEmpty());
}

void TestSettingsPages::unblockReloads() {
    ScreenTestKit kit;
    auto* view = kit.show(new BlockedFansView(kit.context));
    QTRY_COMPARE(view->list()->rowModel()->rowCount(), 2);
    // Attached once both rows are there, to watch how the model removes them.
    QAbstractItemModelTester tester(view->list()->rowModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The row's painted button takes the click.
    const QRect button = view->list()->buttonRect(0);
    // The click goes to the viewport, because that is the widget of an item view that receives
    // mouse events, and the button is painted there and is no widget of its own.
    QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, button.center());
    QTRY_COMPARE(view->list()->rowModel()->rowCount(), 1);
    // Two fans less the first row leaves the one blocked for a session, now in row 0, which the
    // keyboard part below acts on.
    QCOMPARE(view->list()->rowModel()->record(0)->id, Fixture::sessionBlockedFan);
    const QString path =
        QStringLiteral("/api/v1/performers/me/blocks/") + Fixture::foreverBlockedFan;
    QCOMPARE(kit.h.requestCount("DELETE", path), 1);
    QVERIFY(!view->errorText()->hasError());
    // From the keyboard: Return on a row presses its "Unblock".
    view->list()->setFocus();
    view->list()->setCurrentIndex(view->list()->rowModel()->index(0));
    // Keys go to the list itself, not to the viewport, and act on the current index; hence the
    // focus and the index set just before.
    QTest::keyClick(view->list(), Qt::Key_Return);
    QTRY_COMPARE(view->list()->rowModel()->rowCount(), 0);
    QVERIFY(view->emptyLabel()->isVisible());
}

void TestSettingsPages::unblockFailureShowsAboveTheList() {
    ScreenTestKit kit;
    auto* view = kit.show(new BlockedFansView(kit.context));
    QTRY_COMPARE(view->list()->rowModel()->rowCount(), 2);
    const QString path =
        QStringLiteral("/api/v1/performers/me/blocks/") + Fixture::foreverBlockedFan;
    // Tied to this one fan's path and to one request, so unblocking the other fan later succeeds.
    kit.h.server.failNextWithError("DELETE", path, 1, 500, "oops", "That didn’t work.");
    view->unblock(Fixture::foreverBlockedFan);
    QTRY_VERIFY(view->errorText()->hasError());
    // A 500 gets the app's general message, and the text sent by the server is left out. The
    // failed fan also stays listed.
    QCOMPARE(view->errorText()->message(), "Something went wrong. Please try again.");
    QCOMPARE(view->list()->rowModel()->rowCount(), 2);
    // The next unblock clears the line.
    view->unblock(Fixture::sessionBlockedFan);
    QTRY_VERIFY(!view->errorText()->hasError());
    // Only the second fan was unblocked, so the count goes from 2 to 1 and the first is still
    // there.
    QTRY_COMPARE(view->list()->rowModel()->rowCount(), 1);
}

void TestSettingsPages::unblockReloadWithoutAnswerKeepsTheList() {
    ScreenTestKit kit;
    auto* view = kit.show(new BlockedFansView(kit.context));
    QTRY_COMPARE(view->list()->rowModel()->rowCount(), 2);
    // Shortened after the first load, so that one keeps the usual limit. With the reload held back
    // for 20 seconds, it is given up after 300 milliseconds.
    kit.h.api->setRequestTimeout(300);
    kit.h.server.delayNext("GET", "/api/v1/performers/me/blocks", 1, 20000);
    view->unblock(Fixture::foreverBlockedFan);
    // One request is the first load, the second is the reload that follows the unblock.
    QTRY_COMPARE(kit.h.requestCount("GET", "/api/v1/performers/me/blocks"), 2);
    QTRY_VERIFY(kit.requestsEnded());
    // The old list stays with both rows, although the server has taken the unblock. A reload that
    // brings nothing must neither empty the page nor show an error, since the unblock itself did
    // not fail.
    QCOMPARE(view->list()->rowModel()->rowCount(), 2);
    QVERIFY(view->blocks().isLoaded());
    QVERIFY(!view->errorText()->hasError());
}

void TestSettingsPages::unblockOutlivesItsPage() {
    ScreenTestKit kit;
    // Held by the test and not shown through the kit, so it can be destroyed while its request is
    // under way.
    auto view = std::make_unique<BlockedFansView>(kit.context);
    view->show();
    QTRY_COMPARE(view->list()->rowModel()->rowCount(), 2);
    const QString path =
        QStringLiteral("/api/v1/performers/me/blocks/") + Fixture::foreverBlockedFan;
    kit.h.server.delayNext("DELETE", path, 1, 400);
    view->unblock(Fixture::foreverBlockedFan);
    // The server must have the request before the page goes away. The 400 millisecond delay leaves
    // room to destroy the page before the answer comes, which then finds no view.
    QTRY_COMPARE(kit.h.requestCount("DELETE", path), 1);
    view.reset();
    // The list is reloaded all the same: the next page starts without the fan.
    QTRY_VERIFY(kit.h.cache.read<QList<Block>>("blocks") &&
                kit.h.cache.read<QList<Block>>("blocks")->size() == 1);
    BlockedFansView again(kit.context);
    // Checked without waiting: the new page takes the shortened list straight from the cache.
    QCOMPARE(again.list()->rowModel()->rowCount(), 1);
}

void TestSettingsPages::secondUnblockWhileTheFirstRunsSendsNothing() {
    ScreenTestKit kit;
    auto* view = kit.show(new BlockedFansView(kit.context));
    QTRY_COMPARE(view->list()->rowModel()->rowCount(), 2);
    const QString path =
        QStringLiteral("/api/v1/performers/me/blocks/") + Fixture::foreverBlockedFan;
    // The first is answered late, and so is the reload after it.
    kit.h.server.delayNext("DELETE", path, 1, 300);
    kit.h.server.delayNext("GET", "/api/v1/performers/me/blocks", 1, 300);
    // These two calls follow each other with no event loop between them, so the second meets the
    // first while it is still unanswered.
    view->unblock(Fixture::foreverBlockedFan);
    view->unblock(Fixture::foreverBlockedFan);
    QTRY_COMPARE(kit.h.requestCount("GET", "/api/v1/performers/me/blocks"), 1);
    view->unblock(Fixture::foreverBlockedFan);
    QTRY_COMPARE(view->list()->rowModel()->rowCount(), 1);
    // Pressed again while the list still showed the fan: nothing sent, no failure shown.
    QCOMPARE(kit.h.requestCount("DELETE", path), 1);
    QVERIFY(!view->errorText()->hasError());
}

// Provides main() with a widget application. The include below brings in the meta-object code for
// the Q_OBJECT classes, which it needs because they are defined in a source file and not in a
// header.
QTEST_MAIN(TestSettingsPages)
#include "tst_settings_pages.moc"
