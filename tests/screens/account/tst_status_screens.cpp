// The pending, rejected, suspended and deleted screens: their texts, the
// pending screen's re-check, "Contact support" and signing out.

#include "AccountTestContext.h"
#include "model/BuildSettings.h"
#include "screens/account/AccountDeletedView.h"
#include "screens/account/PendingView.h"
#include "screens/account/RejectedView.h"
#include "screens/account/SupportButton.h"
#include "screens/account/SuspendedView.h"
#include "ui/ContentUnavailableView.h"
#include "ui/SymbolView.h"

#include <QJsonDocument>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace vundel;
using namespace vundel::testing;
using Kind = AuthModel::State::Kind;

// Tests of the four account status screens, which share the StatusScreen interface. Where a test
// covers several kinds, its rows or its loop name a Screen value and make() builds the view on a
// fresh or shared kit. Account status is set on the test server and reaches the client through a
// reload or the pending screen's own re-check. Addresses that a screen opens are collected in
// kit.opened, where the tests compare them.
class TestStatusScreens : public QObject {
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void pendingNamesTheProfileEmail_data();
    void pendingNamesTheProfileEmail();
    void actions();
    void pendingRechecksUntilApproved();
    void pendingRechecksOnlyWhileShown();
    void contactSupportOpensOneAddress_data();
    void contactSupportOpensOneAddress();
    void contactSupportTwiceQuicklyOpensOnePage();
    void contactSupportOpensAfterTheScreenWent();
    void signOutAndDone_data();
    void signOutAndDone();
};

namespace {

// Test rows hold this value instead of a view, since a view needs the kit that is created only
// when the row runs.
enum class Screen { pending, rejected, suspended, deleted };

// The caller owns the result. exportEmail matters for the deleted screen alone; the other three
// ignore it.
std::unique_ptr<StatusScreen> make(Screen screen, const AccountContext& context,
                                   std::optional<QString> exportEmail = std::nullopt) {
    switch (screen) {
    case Screen::pending:
        return std::make_unique<PendingView>(context);
    case Screen::rejected:
        return std::make_unique<RejectedView>(context);
    case Screen::suspended:
        return std::make_unique<SuspendedView>(context);
    case Screen::deleted:
        return std::make_unique<AccountDeletedView>(context, exportEmail);
    }
    // Reached only by a value outside the four enumerators, as each case above returns.
    return nullptr;
}

const QString kSupportLink = QStringLiteral("/api/v1/support/link");

} // namespace

// Lets the enum serve as a test column. The macro must stand at global scope, hence after the
// namespace is closed, and before the first addColumn<Screen>.
Q_DECLARE_METATYPE(Screen)

void TestStatusScreens::texts_data() {
    // The pending screen has no row here: its description depends on the profile and is covered by
    // pendingNamesTheProfileEmail().
    QTest::addColumn<Screen>("screen");
    // An empty string means "no export"; texts() turns it into nullopt before building the view.
    QTest::addColumn<QString>("exportEmail");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::newRow("rejected") << Screen::rejected << ""
                              << "xmark.circle" << QString::fromUtf8("Your account wasn’t approved")
                              << QString::fromUtf8(
                                     "You can’t go live on VUNDEL with this account. If you think "
                                     "this is a mistake, contact support.");
    QTest::newRow("suspended") << Screen::suspended << ""
                               << "pause.circle"
                               << "Your business account is paused"
                               << QString::fromUtf8(
                                      "You can’t go live while your account is suspended. If you "
                                      "think this is a mistake, contact support.");
    QTest::newRow("deleted with export")
        << Screen::deleted << "keza@example.com"
        << "checkmark.circle"
        << "Your account was deleted"
        << QString::fromUtf8("We’re emailing a copy of your data to keza@example.com as CSV "
                             "files. It can take a few minutes to arrive.");
    QTest::newRow("deleted without export")
        << Screen::deleted << ""
        << "checkmark.circle"
        << "Your account was deleted"
        << QString::fromUtf8("You can’t use VUNDEL with this account any more. If you didn’t "
                             "delete it, contact VUNDEL support.");
}

void TestStatusScreens::texts() {
    QFETCH(Screen, screen);
    QFETCH(QString, exportEmail);
    QFETCH(QString, symbol);
    QFETCH(QString, title);
    QFETCH(QString, description);
    ScreenTestKit kit;
    auto view = make(screen, accountContext(kit),
                     exportEmail.isEmpty() ? std::nullopt : std::optional(exportEmail));
    QCOMPARE(view->title(), title);
    QCOMPARE(view->description(), description);
    QCOMPARE(view->panel()->symbolView()->name(), symbol);
}

void TestStatusScreens::pendingNamesTheProfileEmail_data() {
    // A QJsonValue rather than a QString, so a row can say that the profile has no address at all.
    QTest::addColumn<QJsonValue>("email");
    QTest::addColumn<QString>("description");
    const QString start = QString::fromUtf8(
        "You’re registered. You can go live as soon as VUNDEL approves your account. ");
    QTest::newRow("with e-mail") << QJsonValue("Keza.Uwase@Example.com")
                                 << start + QString::fromUtf8(
                                                "We’ll email Keza.Uwase@Example.com when you’re "
                                                "approved.");
    QTest::newRow("without e-mail")
        << QJsonValue(QJsonValue::Null)
        << start + QString::fromUtf8("We’ll email you when you’re approved.");
}

void TestStatusScreens::pendingNamesTheProfileEmail() {
    QFETCH(QJsonValue, email);
    QFETCH(QString, description);
    ScreenTestKit kit;
    kit.h.server.state().performer->insert("status", "pending");
    // A null row takes the key out of the profile instead of storing a JSON null.
    if (email.isNull())
        kit.h.server.state().performer->remove("email");
    else
        kit.h.server.state().performer->insert("email", email);
    // The edit above changed the server only. The reload brings the new status and address to the
    // client, and it must come before the view is built from that state.
    QVERIFY(await(kit.auth->reload()).ok());
    QCOMPARE(kit.auth->state().kind(), Kind::pending);
    PendingView view(accountContext(kit));
    QCOMPARE(view.title(), QString::fromUtf8("We’re reviewing your account"));
    QCOMPARE(view.panel()->symbolView()->name(), "hourglass");
    QCOMPARE(view.description(), description);
}

void TestStatusScreens::actions() {
    ScreenTestKit kit;
    for (const Screen screen : {Screen::pending, Screen::rejected, Screen::suspended}) {
        auto view = make(screen, accountContext(kit));
        QVERIFY(view->supportButton());
        QCOMPARE(view->supportButton()->text(), "Contact support");
        QCOMPARE(view->signOutButton()->text(), "Sign out");
        // findChildren() searches the whole tree, so this also rules out a third button nested
        // somewhere in the panel.
        QCOMPARE(view->findChildren<QPushButton*>().size(), 2);
        // Support comes first in the row.
        view->resize(800, 600);
        // Positions mean something only after the layout has run, which showing the view brings
        // about.
        view->show();
        QVERIFY(view->supportButton()->x() < view->signOutButton()->x());
    }
    AccountDeletedView deleted(accountContext(kit), std::nullopt);
    QVERIFY(!deleted.supportButton());
    // The same signOutButton() under another label; signOutAndDone() clicks it on all four
    // screens.
    QCOMPARE(deleted.signOutButton()->text(), "Done");
    QCOMPARE(deleted.findChildren<QPushButton*>().size(), 1);
}

void TestStatusScreens::pendingRechecksUntilApproved() {
    ScreenTestKit kit;
    kit.h.server.state().performer->insert("status", "pending");
    QVERIFY(await(kit.auth->reload()).ok());
    QCOMPARE(kit.auth->state().kind(), Kind::pending);
    // Removes the reload's own request, which would otherwise count towards the re-checks below.
    kit.h.server.clearRequests();

    // The default interval is checked as a constant, while the view below gets 30 instead, so the
    // test need not wait fifteen seconds for a tick.
    QCOMPARE(PendingView::kRecheckIntervalMs, 15000);
    PendingView view(accountContext(kit), nullptr, 30);
    QCOMPARE(view.recheckInterval(), 30);
    // Not shown: nothing is checked.
    QVERIFY(!view.isRechecking());
    view.show();
    QVERIFY(view.isRechecking());
    // Two checks, not one, to show that the timer repeats.
    QTRY_VERIFY(view.recheckCount() >= 2);
    QVERIFY(kit.h.server.requestsTo("GET", "/api/v1/account/me").size() >= 2);
    // Answers that still say "pending" leave the state alone and keep the checks going.
    QCOMPARE(kit.auth->state().kind(), Kind::pending);

    // Changed on the server only. No reload follows: the next re-check alone has to find it.
    kit.h.server.state().performer->insert("status", "active");
    QTRY_COMPARE(kit.auth->state().kind(), Kind::ready);
    // Left, as the root view leaves it for the new state; a check already
    // under way may still finish.
    view.hide();
    QVERIFY(!view.isRechecking());
    // Waits out a check that hiding did not stop, so no request is open when the view and the kit
    // are destroyed.
    QTRY_VERIFY(kit.requestsEnded());
}

void TestStatusScreens::pendingRechecksOnlyWhileShown() {
    ScreenTestKit kit;
    kit.h.server.state().performer->insert("status", "pending");
    QVERIFY(await(kit.auth->reload()).ok());
    kit.h.server.clearRequests();
    // On the heap because the test deletes it midway. The long interval keeps the first tick out
    // of the test's run time.
    auto* view = new PendingView(accountContext(kit), nullptr, 60000);
    view->show();
    QVERIFY(view->isRechecking());
    view->hide();
    QVERIFY(!view->isRechecking());
    view->show();
    QVERIFY(view->isRechecking());
    // Gone before the first check: none is made.
    delete view;
    // Showing the screen twice starts the timer but sends nothing by itself; a check comes with a
    // tick.
    QCOMPARE(kit.h.server.requestsTo("GET", "/api/v1/account/me").size(), 0);
}

void TestStatusScreens::contactSupportOpensOneAddress_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened");
    // Taken from the settings, so the rows follow when the support page changes.
    const QString fallback = settings::supportPageURL().toString();
    QTest::newRow("the service's https link") << 200 << "https://help.vundel.rw/t/8f2c"
                                              << "https://help.vundel.rw/t/8f2c";
    // The request succeeds here and in the next two rows; it is the address that is refused, and
    // the fixed page opens in its place.
    QTest::newRow("a script address") << 200 << "javascript:alert(1)" << fallback;
    QTest::newRow("a local file") << 200 << "file:///etc/passwd" << fallback;
    QTest::newRow("no address") << 200 << "" << fallback;
    QTest::newRow("the service fails") << 503 << "" << fallback;
}

void TestStatusScreens::contactSupportOpensOneAddress() {
    QFETCH(int, status);
    QFETCH(QString, link);
    QFETCH(QString, opened);
    ScreenTestKit kit;
    // A 200 row wraps its link in the service's answer, even an empty one; another status gets an
    // error body without a link.
    const QByteArray body =
        status == 200
            ? QJsonDocument(QJsonObject{{"url", link}, {"expires_at", "2030-01-01T00:00:00Z"}})
                  .toJson()
            : QByteArray("{\"error\":{\"code\":\"down\",\"message\":\"x\"}}");
    // Despite its name it also scripts successes: the next POST is answered with the given status
    // and body.
    kit.h.server.failNext("POST", kSupportLink, 1, status, body);
    RejectedView view(accountContext(kit));
    view.show();
    SupportButton* support = view.supportButton();
    QTest::mouseClick(support, Qt::LeftButton);
    // Set within the click, before any answer can arrive, and the button is disabled with it.
    QVERIFY(support->isOpening());
    QVERIFY(!support->isEnabled());
    QTRY_VERIFY(!support->isOpening());
    QVERIFY(support->isEnabled());
    // Compares the whole list, so an extra page opened next to the right one would fail too.
    QCOMPARE(kit.opened, QList<QUrl>({QUrl(opened)}));
    QVERIFY(kit.opened[0].scheme() == "https");
}

void TestStatusScreens::contactSupportTwiceQuicklyOpensOnePage() {
    ScreenTestKit kit;
    // Keeps the first request open while the second click and the direct call come in.
    kit.h.server.delayNext("POST", kSupportLink, 1, 200);
    SuspendedView view(accountContext(kit));
    view.show();
    QTest::mouseClick(view.supportButton(), Qt::LeftButton);
    QTest::mouseClick(view.supportButton(), Qt::LeftButton);
    // Goes past the disabled button, so openSupport() itself has to refrain from a second request.
    QVERIFY(await(view.supportButton()->openSupport()).ok());
    QTRY_VERIFY(!view.supportButton()->isOpening());
    QCOMPARE(kit.h.server.requestsTo("POST", kSupportLink).size(), 1);
    QCOMPARE(kit.opened.size(), 1);
    // The stand-in's own link: plain http is allowed only because the
    // stand-in itself is reached over http.
    QCOMPARE(kit.opened[0].host(), "127.0.0.1");
    QCOMPARE(kit.opened[0].path(), "/support");
}

void TestStatusScreens::contactSupportOpensAfterTheScreenWent() {
    ScreenTestKit kit;
    kit.h.server.delayNext("POST", kSupportLink, 1, 200);
    auto* view = new PendingView(accountContext(kit));
    view->show();
    QTest::mouseClick(view->supportButton(), Qt::LeftButton);
    // The screen is deleted only once the server has the request, so what follows tests an answer
    // that arrives after its view is gone.
    QTRY_COMPARE(kit.h.server.requestsTo("POST", kSupportLink).size(), 1);
    delete view; // the state moved on while the address was asked for
    // The address still opens: the work must not depend on the deleted view or its button.
    QTRY_COMPARE(kit.opened.size(), 1);
    QCOMPARE(kit.opened[0].path(), "/support");
}

void TestStatusScreens::signOutAndDone_data() {
    QTest::addColumn<Screen>("screen");
    QTest::newRow("pending") << Screen::pending;
    QTest::newRow("rejected") << Screen::rejected;
    QTest::newRow("suspended") << Screen::suspended;
    QTest::newRow("deleted") << Screen::deleted;
}

void TestStatusScreens::signOutAndDone() {
    QFETCH(Screen, screen);
    ScreenTestKit kit;
    auto view = make(screen, accountContext(kit));
    view->show();
    // On the deleted screen this button reads "Done" and takes the same path.
    QTest::mouseClick(view->signOutButton(), Qt::LeftButton);
    QTRY_COMPARE(kit.auth->state().kind(), Kind::signedOut);
    QVERIFY(!kit.h.api->isSignedIn());
    // Waited for separately, since the client may be signed out locally before the logout request
    // reaches the server.
    QTRY_COMPARE(kit.h.server.requestsTo("POST", "/auth/native/logout").size(), 1);
}

// One QApplication serves all tests in the class; the kits and views are made anew inside the
// tests.
QTEST_MAIN(TestStatusScreens)
#include "tst_status_screens.moc"
