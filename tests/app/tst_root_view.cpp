// The root view against the stand-in: which screen shows, when the signed-in
// services start, reloads on reconnect, the sign-out reset and notification paths.

#include "AppFixture.h"
#include "Barriers.h"
#include "app/AccountScreens.h"
#include "app/MainWindow.h"
#include "app/OfflineBanner.h"
#include "app/RootView.h"
#include "screens/account/SignInView.h"
#include "ui/ContentUnavailableView.h"
#include "ui/MotionSettings.h"
#include "ui/Skeleton.h"

#include <QDir>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using Kind = AuthModel::State::Kind;

namespace {

/// Signed out: a code asked for after whatever the app sent is answered after it, so once
/// it is back the stand-in saw all of it. True when that call is all it saw.
bool onlyTheBarrierCame(AppFixture& f) {
    // Queued work runs first, so a request the app has merely scheduled goes out ahead of the code
    // request. Otherwise it would arrive after the barrier and be missed in the log.
    runPosted();
    // A failed barrier proves nothing about what came before it, so the answer is false without a
    // look at the log.
    if (!await(f.h.api->auth().requestCode("keza@example.rw")).ok())
        return false;
    runPosted();
    const auto seen = f.h.server.requests();
    // Both halves count: one stray request from the app makes the size 2, and the path shows that
    // the single entry is the barrier itself. The size test also keeps first() from being called
    // on an empty list.
    return seen.size() == 1 && seen.first().path == "/auth/native/public/request-otp";
}

/// Signs in and caches a ready account, as a previous run would have left it.
void cacheReadyAccount(AppFixture& f) {
    f.h.signIn();
    AuthModel warmUp(f.h.api.get(), &f.h.cache);
    QVERIFY(await(warmUp.reload()).ok());
    QCOMPARE(warmUp.state().kind(), Kind::ready);
}

} // namespace

// Each test has a fixture and root view of its own. A fixture made with false is prepared first,
// by signing in or filling the cache, and then built, so the models start from that state; the
// plain one begins signed out. The root view is declared after the fixture whose context it uses,
// and so is destroyed before it.
class TestRootView : public QObject {
    Q_OBJECT

private slots:
    void withoutSessionShowsSignIn() {
        AppFixture f;
        RootView root(f.context, &accountScreenFor);
        root.show();
        QCOMPARE(f.auth->state().kind(), Kind::signedOut);
        QVERIFY(qobject_cast<SignInView*>(root.screen()));
        QVERIFY(root.minimumWidth() >= 920 && root.minimumHeight() >= 620);
        // Nothing from the API before a session exists.
        QVERIFY(onlyTheBarrierCame(f));
        QCOMPARE(root.servicesStarts(), 0);
    }

    void cachedReadyAccountStartsServicesOnce() {
        AppFixture f(false);
        cacheReadyAccount(f);
        // Drops the warm-up's own requests, so that the single profile request expected below can
        // come from the root view's reload alone.
        f.h.server.clearRequests();
        f.build();
        // Compared without waiting: the cached account must make the model ready before any answer
        // from the server.
        QCOMPARE(f.auth->state().kind(), Kind::ready);
        RootView root(f.context, &accountScreenFor);
        QVERIFY(qobject_cast<MainWindow*>(root.screen()));
        root.show();
        QCOMPARE(root.servicesStarts(), 1);
        // The reload finds the account ready again: no second start.
        QTRY_VERIFY(f.h.requestCount("GET", "/api/v1/performers/me") == 1);
        QTRY_VERIFY(f.live->sessions().isLoaded());
        // A count that must not rise proves little while work is still under way, so the barrier
        // comes before the second look at the starts.
        QVERIFY(serviceBarrier(f));
        QCOMPARE(root.servicesStarts(), 1);
        QCOMPARE(f.auth->state().kind(), Kind::ready);
        // The console follows the live session.
        QTRY_COMPARE(f.live->connectedId(), QString(Fixture::liveSession));
    }

    void loadingThenReadyStartsOnce() {
        AppFixture f(false);
        // Signed in but with nothing cached: the model has a session and no account yet, which is
        // the case that shows the skeleton.
        f.h.signIn();
        f.build();
        RootView root(f.context, &accountScreenFor);
        QVERIFY(qobject_cast<Skeleton*>(root.screen()));
        root.show();
        QTRY_COMPARE(f.auth->state().kind(), Kind::ready);
        QVERIFY(qobject_cast<MainWindow*>(root.screen()));
        QCOMPARE(root.servicesStarts(), 1);
    }

    void networkReturningReloads() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        RootView root(f.context, &accountScreenFor);
        root.show();
        // Two requests: one from the warm-up model in cacheReadyAccount, one from the reload after
        // the root view appears. The counts below go on from here, to 3 on reconnect and 4 on
        // activation.
        QTRY_COMPARE(f.h.requestCount("GET", "/api/v1/account/me"), 2);
        f.connectivity.applyReachability(false);
        QVERIFY(root.offlineBanner()->isVisible());
        QCOMPARE(OfflineBanner::text(),
                 QString::fromUtf8("No connection. Trying to reconnect\u2026"));
        QVERIFY(serviceBarrier(f));
        QCOMPARE(f.h.requestCount("GET", "/api/v1/account/me"),
                 2); // going offline reloads nothing here
        f.connectivity.applyReachability(true);
        // isShown() turns false at once, while isVisible() may stay true until the banner has
        // finished moving out; hence the plain check here and the waiting one next.
        QVERIFY(!root.offlineBanner()->isShown());
        QTRY_VERIFY(!root.offlineBanner()->isVisible());
        QTRY_COMPARE(f.h.requestCount("GET", "/api/v1/account/me"), 3);
        QTRY_VERIFY(f.h.requestCount("GET", "/api/v1/sessions") >= 2);

        // Becoming active reloads too.
        f.desktop.activate();
        QTRY_COMPARE(f.h.requestCount("GET", "/api/v1/account/me"), 4);
    }

    void offlineBannerMovesInAndOut() {
        AppFixture f;
        // Sets a known online state, so that the change to offline below is a real one and the
        // banner starts hidden.
        f.connectivity.applyReachability(true);
        RootView root(f.context, &accountScreenFor);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        OfflineBanner* banner = root.offlineBanner();
        QVERIFY(!banner->isVisible());

        f.connectivity.applyReachability(false);
        QVERIFY(banner->isVisible());
        // Caught in the same turn as the change: the banner is already visible but its progress is
        // still below 1. Entry runs up to 1.0, and the height is read after that.
        QVERIFY(banner->isMoving());
        QVERIFY(banner->progress() < 1);
        QTRY_VERIFY(!banner->isMoving());
        QCOMPARE(banner->progress(), 1.0);
        QVERIFY(banner->height() > 0);
        // The inset pushes the screen down by the banner's height.
        QTRY_COMPARE(root.screen()->y(), banner->height());
        QDir().mkpath(QStringLiteral(VUNDEL_BUILD_DIR) + "/screenshots");
        // The picture is for people to look at; no check depends on it.
        root.grab().save(QStringLiteral(VUNDEL_BUILD_DIR) + "/screenshots/root-offline.png");

        f.connectivity.applyReachability(true);
        QVERIFY(banner->isVisible()); // leaving, the reverse way
        QVERIFY(banner->isMoving());
        QTRY_VERIFY(!banner->isVisible());
        QTRY_COMPARE(root.screen()->y(), 0);

        // With Reduce Motion on it comes and goes at once.
        MotionSettings::instance()->setDesktopAnimationsEnabled(false);
        f.connectivity.applyReachability(false);
        QVERIFY(banner->isVisible() && !banner->isMoving());
        QCOMPARE(banner->progress(), 1.0);
        f.connectivity.applyReachability(true);
        QVERIFY(!banner->isVisible());
        MotionSettings::instance()->setDesktopAnimationsEnabled(true);
    }

    void signedOutIgnoresNetworkAndActivation() {
        AppFixture f;
        RootView root(f.context, &accountScreenFor);
        root.show();
        // The same two triggers that raise the account count in networkReturningReloads, here
        // without a session. Going offline first makes the return a real change.
        f.connectivity.applyReachability(false);
        f.connectivity.applyReachability(true);
        f.desktop.activate();
        QVERIFY(onlyTheBarrierCame(f));
    }

    void refusedRefreshReturnsToSignIn() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        RootView root(f.context, &accountScreenFor);
        root.show();
        // The sessions must have loaded first; otherwise finding them in the loading state at the
        // end would not show that the sign-out reset them.
        QTRY_VERIFY(f.live->sessions().isLoaded());
        // Section, path and new-session flag are all moved away from their defaults, so that each
        // check after the sign-out can fail if its part is not reset.
        f.router->setSection(Router::Section::earnings());
        f.router->push(Router::Destination::session("x"));
        f.router->setShowNewSession(true);
        // The next request needs a refresh, which the sign-in service refuses.
        AuthTokens expiring = *f.h.api->tokens();
        // Five seconds ahead is not yet expired; the test relies on the client renewing a token
        // this close to its end before it sends a request.
        expiring.accessExpiresAt = QDateTime::currentDateTimeUtc().addSecs(5);
        f.h.api->setTokens(expiring);
        f.h.server.failNext("POST", "/auth/native/refresh", 1, 400, "{}");
        // The call itself must end without an error although the refresh beneath it is refused:
        // the refusal shows as the signedOut state instead.
        QVERIFY(await(root.reloadThenRefresh()).ok());

        QCOMPARE(f.auth->state().kind(), Kind::signedOut);
        QVERIFY(qobject_cast<SignInView*>(root.screen()));
        QVERIFY(f.router->section() == Router::Section::home());
        QVERIFY(f.router->path().isEmpty() && !f.router->showNewSession() &&
                !f.router->liveSessionId());
        QVERIFY(f.live->sessions().isLoading() && f.live->balance().isLoading());
        QVERIFY(!f.live->connectedId());
    }

    void errorScreenRetries() {
        AppFixture f(false);
        f.h.signIn();
        f.build();
        // One failure is prepared. The first account load meets it, and the load started by the
        // button gets a normal answer, which lets the state reach ready at the end.
        f.h.server.failNextWithError("GET", "/api/v1/account/me", 1, 500, "boom", "Boom.");
        RootView root(f.context, &accountScreenFor);
        root.show();
        QTRY_COMPARE(f.auth->state().kind(), Kind::error);
        auto* error = qobject_cast<ContentUnavailableView*>(root.screen());
        QVERIFY(error);
        QCOMPARE(error->title(), QString::fromUtf8("Can\u2019t reach VUNDEL"));
        // The server's own "Boom." must not reach the screen; the user reads this general text
        // instead.
        QCOMPARE(error->description(), "Something went wrong. Please try again.");
        QPushButton* retry = error->findChild<QPushButton*>();
        QCOMPARE(retry->text(), "Try again");
        retry->click();
        QTRY_COMPARE(f.auth->state().kind(), Kind::ready);
    }

    void pendingPathRoutedOnceWhenReady() {
        AppFixture f;
        RootView root(f.context, &accountScreenFor);
        root.show();
        f.push->setPendingPath(QString("/earnings"));
        // Gives any routing that was queued the chance to run, so that a path taken too early
        // would be noticed here.
        runPosted();
        QCOMPARE(f.push->pendingPath(), QString("/earnings")); // kept while signed out

        QVERIFY(await(f.h.api->auth().requestCode("keza@example.rw")).ok());
        QVERIFY(await(f.auth->signIn("keza@example.rw", "123456")).ok());
        QCOMPARE(f.auth->state().kind(), Kind::ready);
        // The path is already taken when the sign-in returns, while the section is waited for,
        // because the routing itself follows later.
        QVERIFY(!f.push->pendingPath());
        QTRY_VERIFY(f.router->section() == Router::Section::earnings());

        // A path that comes while ready is taken at once and routed on the next turn.
        f.router->setSection(Router::Section::home());
        f.push->setPendingPath(QString("/sessions/") + Fixture::endedSession);
        QVERIFY(!f.push->pendingPath());
        QVERIFY(f.router->section() == Router::Section::home());
        QTRY_VERIFY(f.router->section() == Router::Section::history());
        // An ended session opens under history with that session as the single entry of the path,
        // whereas "/earnings" above chose just a section.
        QCOMPARE(f.router->path(),
                 QList<Router::Destination>{Router::Destination::session(Fixture::endedSession)});
    }

    void liveFeedFlagFollowsTheSockets() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        RootView root(f.context, &accountScreenFor);
        root.show();
        QTRY_COMPARE(f.live->console()->status(), LiveSocket::Status::live);
        QTRY_VERIFY(f.delegate->liveFeedActive());
        // The flag was seen on before the session is dropped, so its going off is a real change
        // and not the starting value.
        f.h.api->clearSession();
        QTRY_VERIFY(!f.delegate->liveFeedActive());
    }

    // The window (and its root view) is gone when a background refresh is refused.
    void signOutWhileTheWindowIsClosed() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        {
            // The inner scope destroys the root view at its closing brace while the fixture, with
            // its models and sockets, lives on.
            RootView root(f.context, &accountScreenFor);
            root.show();
            QTRY_COMPARE(f.live->console()->status(), LiveSocket::Status::live);
            QTRY_VERIFY(f.delegate->liveFeedActive());
        }
        f.router->setSection(Router::Section::earnings());
        f.router->push(Router::Destination::session("x"));
        f.router->setShowNewSession(true);
        f.h.server.failNext("POST", "/auth/native/refresh", 1, 400, "{}");
        // The refresh is called directly, so no token has to be close to its end as in
        // refusedRefreshReturnsToSignIn. Here the error is the expected result.
        QVERIFY(await(f.h.api->refreshTokens()).error);
        QVERIFY(!f.h.api->isSignedIn());

        // These checks do not wait: the reset is complete when the refused refresh returns, with
        // no root view to carry it out. The feed flag alone is given time.
        QCOMPARE(f.auth->state().kind(), Kind::signedOut);
        QVERIFY(!f.auth->account() && !f.auth->performer());
        QVERIFY(f.live->sessions().isLoading() && f.live->balance().isLoading());
        QVERIFY(!f.live->connectedId());
        QVERIFY(f.router->section() == Router::Section::home());
        QVERIFY(f.router->path().isEmpty() && !f.router->showNewSession());
        QTRY_VERIFY(!f.delegate->liveFeedActive());

        // The reopened window starts from what is now true.
        RootView reopened(f.context, &accountScreenFor);
        QVERIFY(qobject_cast<SignInView*>(reopened.screen()));
    }

    void liveFeedFlagFollowsWithoutAWindow() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        QVERIFY(!f.delegate->liveFeedActive());
        // The live model is refreshed directly, the part a root view would otherwise start, so the
        // flag cannot depend on a window.
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_COMPARE(f.live->console()->status(), LiveSocket::Status::live);
        // No waiting here: the flag must be on by the time the console reports live.
        QVERIFY(f.delegate->liveFeedActive());
    }

    // The earnings feed switches only while ready, reading the profile and the state of
    // the same reload.
    void goLiveChangeLeavingReadyLeavesTheFeed() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        RootView root(f.context, &accountScreenFor);
        root.show();
        QTRY_VERIFY(f.live->sessions().isLoaded());
        QCOMPARE(f.live->earnings()->status(), LiveSocket::Status::closed);

        QJsonObject& performer = *f.h.server.state().performer;
        performer.insert("can_go_live", false);
        performer.insert("status", "suspended");
        QVERIFY(await(f.auth->reload()).ok());
        QCOMPARE(f.auth->state().kind(), Kind::suspended);
        // can_go_live is already false, which would call for the feed, yet it stays closed because
        // the account is no longer ready.
        QCOMPARE(f.live->earnings()->status(), LiveSocket::Status::closed);

        // Ready again: the services start with the feed this account needs.
        performer.insert("status", "active");
        QVERIFY(await(f.auth->reload()).ok());
        QCOMPARE(f.auth->state().kind(), Kind::ready);
        // Any status but closed will do: the socket may still be connecting when the reload
        // returns.
        QVERIFY(f.live->earnings()->status() != LiveSocket::Status::closed);

        // A change while ready switches at once.
        performer.insert("can_go_live", true);
        QVERIFY(await(f.auth->reload()).ok());
        QCOMPARE(f.live->earnings()->status(), LiveSocket::Status::closed);
    }
};

// Makes the application object and runs the private slots in turn in one process. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestRootView)
#include "tst_root_view.moc"
