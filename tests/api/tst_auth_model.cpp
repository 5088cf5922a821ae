// The sign-in state machine against the stand-in: start from the cache,
// reload and its failures, sign-in and sign-out.

#include "ClientHarness.h"
#include "SampleRecords.h"
#include "api/AuthModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using Kind = AuthModel::State::Kind;

// Needed to use the enum as a test column. The short alias Kind names the same type, so columns
// declared with it are covered.
Q_DECLARE_METATYPE(AuthModel::State::Kind)

namespace {

// A complete sample profile in which only the status and the terms flag vary, so a difference
// between rows comes from those two.
Performer performer(PerformerStatus status, bool termsRequired = false) {
    Performer p = sample::performer(status);
    p.terms.acceptanceRequired = termsRequired;
    return p;
}

// The message expected when there is neither an answer nor a cached account to fall back on.
const QString kCantReach =
    QString::fromUtf8("Can\u2019t reach VUNDEL right now. Check your connection and try again.");

} // namespace

class TestAuthModel : public QObject {
    Q_OBJECT

private slots:
    // The rows show which rule wins: a missing profile first, then the status, then the performer
    // role, and the terms last.
    void derivedState_data() {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<PerformerStatus>("status");
        QTest::addColumn<bool>("performerRole");
        QTest::addColumn<bool>("termsRequired");
        QTest::addColumn<Kind>("expected");
        // Status and role are set as for a working account to show that they count for nothing
        // without a profile.
        QTest::newRow("no profile")
            << false << PerformerStatus::active << true << false << Kind::needsRegistration;
        // Pending is decided before the role is looked at; otherwise this account would end up
        // suspended like the active one without a role.
        QTest::newRow("pending without role")
            << true << PerformerStatus::pending << false << false << Kind::pending;
        QTest::newRow("suspended")
            << true << PerformerStatus::suspended << true << false << Kind::suspended;
        QTest::newRow("rejected") << true << PerformerStatus::rejected << true << false
                                  << Kind::rejected;
        // An active profile is not enough: without the performer role the account is shown as
        // suspended.
        QTest::newRow("active without role")
            << true << PerformerStatus::active << false << false << Kind::suspended;
        QTest::newRow("active, terms due")
            << true << PerformerStatus::active << true << true << Kind::needsTerms;
        QTest::newRow("active") << true << PerformerStatus::active << true << false << Kind::ready;
        // A status this client does not know is treated like active, so it does not lock the user
        // out.
        QTest::newRow("unknown status")
            << true << PerformerStatus::unknown << true << false << Kind::ready;
    }
    void derivedState() {
        QFETCH(bool, hasProfile);
        QFETCH(PerformerStatus, status);
        QFETCH(bool, performerRole);
        QFETCH(bool, termsRequired);
        QFETCH(Kind, expected);
        // The attendee role is always there, so having some role is not mistaken for having the
        // performer role.
        const Account a =
            sample::account(performerRole ? QList<Role>{Role::attendee, Role::performer}
                                          : QList<Role>{Role::attendee});
        const auto p = hasProfile ? std::optional(performer(status, termsRequired)) : std::nullopt;
        // The state follows from the two records alone; no model, client or cache is needed.
        QCOMPARE(AuthModel::derivedState(a, p).kind(), expected);
    }

    // The message and the address are part of a state's identity. A comparison by kind alone would
    // swallow the change from one error text to another.
    void stateEquality() {
        using S = AuthModel::State;
        QVERIFY(S::error("a") == S::error("a"));
        QVERIFY(S::error("a") != S::error("b"));
        QVERIFY(S::deleted(std::nullopt) == S::deleted(std::nullopt));
        QVERIFY(S::deleted(QString("x@y.rw")) != S::deleted(std::nullopt));
        QVERIFY(S::ready() != S::loading());
    }

    // The constructor picks the first state from the tokens and the cache. The steps add one piece
    // at a time, with a new model for each, because the choice is made at construction.
    void startsFromTheCache() {
        ClientHarness h;
        {
            AuthModel model(h.api.get(), &h.cache);
            QCOMPARE(model.state().kind(), Kind::signedOut);
        }
        // Tokens without cached records: the session exists but its account is not known yet, so
        // the model waits in loading.
        h.signIn();
        {
            AuthModel model(h.api.get(), &h.cache);
            QCOMPARE(model.state().kind(), Kind::loading);
        }
        h.cache.write("account", sample::account({Role::performer}));
        {
            // The account alone is not installed.
            AuthModel model(h.api.get(), &h.cache);
            QCOMPARE(model.state().kind(), Kind::loading);
            QVERIFY(!model.account());
        }
        // With both records in place the model can derive its state at once and starts as ready.
        h.cache.write("performer", performer(PerformerStatus::active));
        AuthModel model(h.api.get(), &h.cache);
        QCOMPARE(model.state().kind(), Kind::ready);
        QVERIFY(model.account() && model.performer());
        QCOMPARE(h.server.requests().size(), 0); // nothing fetched to decide

        // Offline, the restored state stays.
        QUrl dead = h.server.baseUrl();
        // Nothing listens on this port, so each request through the second client fails. The
        // store, cache and tokens are those of the first, which leaves the session and the records
        // as they were.
        dead.setPort(closedPort());
        APIClient offline(dead, h.api->auth(), &h.network, &h.store, &h.cache, h.api->tokens());
        AuthModel away(&offline, &h.cache);
        QCOMPARE(away.state().kind(), Kind::ready);
        // A reload succeeds as an operation even when the network fails; the outcome is read from
        // the model's state.
        QVERIFY(await(away.reload()).ok());
        QCOMPARE(away.state().kind(), Kind::ready);
    }

    // A reload sets the model and also writes both records to the cache, from which the next start
    // restores them.
    void reloadDerivesAndCaches() {
        ClientHarness h;
        h.signIn();
        AuthModel model(h.api.get(), &h.cache);
        // Attached after construction, so the count covers just the changes made by reloads.
        QSignalSpy states(&model, &AuthModel::stateChanged);
        QVERIFY(await(model.reload()).ok());
        QCOMPARE(model.state().kind(), Kind::ready);
        QCOMPARE(model.performer()->code, Fixture::businessCode);
        QCOMPARE(h.cache.read<Performer>("performer")->id, Fixture::performerId);
        QCOMPARE(h.cache.read<Account>("account")->id, Fixture::accountId);
        QCOMPARE(states.size(), 1); // loading was already the state

        // The same answers again notify nobody.
        QSignalSpy performers(&model, &AuthModel::performerChanged);
        QVERIFY(await(model.reload()).ok());
        // Still the one change from the first reload: an equal state or profile must not emit
        // again.
        QCOMPARE(states.size(), 1);
        QCOMPARE(performers.size(), 0);
    }

    // Each row names a way to bend the server's answers, applied in the test body, and the state
    // that one reload must end in.
    void reloadOutcomes_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<Kind>("expected");
        QTest::newRow("no profile yet") << "newcomer" << Kind::needsRegistration;
        QTest::newRow("pending review") << "pending" << Kind::pending;
        QTest::newRow("terms due") << "terms" << Kind::needsTerms;
        QTest::newRow("account deleted") << "deleted" << Kind::deleted;
        // The status beats the code here: a 401 ends the session even though its code says the
        // account was deleted. It is set for two answers, so a repeated request meets it as well.
        QTest::newRow("unauthorised and deleted") << "401-deleted" << Kind::signedOut;
        QTest::newRow("server error") << "500" << Kind::error;
    }
    void reloadOutcomes() {
        QFETCH(QString, shape);
        QFETCH(Kind, expected);
        ClientHarness h;
        h.signIn();
        auto& state = h.server.state();
        if (shape == "newcomer")
            h.server.resetState(Fixture::Kind::newcomer);
        else if (shape == "pending")
            state.performer->insert("status", "pending");
        else if (shape == "terms") {
            // toObject() returns a copy, so the changed terms have to be inserted back for the
            // server to see them.
            QJsonObject terms = state.performer->value("terms").toObject();
            terms.insert("acceptance_required", true);
            state.performer->insert("terms", terms);
        } else if (shape == "deleted")
            state.accountDeleted = true;
        else if (shape == "401-deleted")
            h.server.failNextWithError("GET", "/api/v1/account/me", 2, 401, "account_deleted",
                                       "Gone.");
        else if (shape == "500")
            h.server.failNextWithError("GET", "/api/v1/performers/me", 1, 500, "boom", "Boom.");
        // Built only after the server has been bent, so that its first reload already meets the
        // changed answers.
        AuthModel model(h.api.get(), &h.cache);
        QVERIFY(await(model.reload()).ok());
        QCOMPARE(model.state().kind(), expected);
        // The account request succeeds in this case and the profile request fails. The model must
        // not keep half of the pair.
        if (expected == Kind::error) {
            QCOMPARE(model.state().message(), "Something went wrong. Please try again.");
            QVERIFY(!model.account()); // the fetched account was discarded
        }
        if (expected == Kind::deleted || expected == Kind::signedOut)
            QVERIFY(!model.account() && !model.performer());
    }

    // Same dead port as in the cache test, but with nothing cached. There is no earlier state to
    // keep, so the can't-reach sentence becomes an error state.
    void offlineWithoutCacheIsAnError() {
        ClientHarness h;
        h.signIn();
        QUrl dead = h.server.baseUrl();
        dead.setPort(closedPort());
        APIClient offline(dead, h.api->auth(), &h.network, &h.store, &h.cache, h.api->tokens());
        AuthModel model(&offline, &h.cache);
        QVERIFY(await(model.reload()).ok());
        QCOMPARE(model.state(), AuthModel::State::error(kCantReach));
    }

    void deletedKeepsItsAddress() {
        ClientHarness h;
        h.signIn();
        h.server.state().accountDeleted = true;
        AuthModel model(h.api.get(), &h.cache);
        // The address is known only to this state; the server's answer merely says that the
        // account is gone. A reload that confirms the deletion must not replace it with a state
        // without an address.
        model.setState(AuthModel::State::deleted(QString("keza@example.rw")));
        QVERIFY(await(model.reload()).ok());
        QCOMPARE(model.state(), AuthModel::State::deleted(QString("keza@example.rw")));
    }

    // Goes from code request to ready state, with one refused address and one wrong code on the
    // way.
    void signIn() {
        ClientHarness h;
        AuthModel model(h.api.get(), &h.cache);
        const QString email = QStringLiteral(" \tKeza@Example.rw ");
        QVERIFY(await(model.requestCode(email)).ok());
        QCOMPARE(h.requestCount("POST", "/auth/native/public/request-otp"), 1);
        // A refused address fails with the client's own message and asks nothing.
        const auto refused = await(model.requestCode(QStringLiteral(" \t")));
        QVERIFY(refused.error);
        QCOMPARE(refused.error->message(), "Enter a valid email address.");
        QCOMPARE(h.requestCount("POST", "/auth/native/public/request-otp"), 1);

        // Six digits pass the local check, so this refusal comes from the service. It must leave
        // the state signed out and the client without a session.
        const auto wrong = await(model.signIn(email, "000000"));
        QCOMPARE(wrong.error->code(), "invalid_credentials");
        QCOMPARE(model.state().kind(), Kind::signedOut);
        QVERIFY(!h.api->isSignedIn());

        const auto right = await(model.signIn(email, "123456"));
        QVERIFY(right.ok());
        QVERIFY(h.api->isSignedIn());
        QVERIFY(h.store.blob());
        // Signing in also loads the account and profile, so the model is ready without a separate
        // reload.
        QCOMPARE(model.state().kind(), Kind::ready);
        // Trimmed of spaces and tabs only, not lower-cased.
        QCOMPARE(*h.cache.read<QString>("sign-in-email"), "Keza@Example.rw");
    }

    // Signing out sends two requests in a fixed order: the device is removed while the session
    // still exists, and the logout follows. Afterwards the tokens, the stored blob and both
    // records are gone.
    void signOutOrder() {
        ClientHarness h;
        h.signIn();
        AuthModel model(h.api.get(), &h.cache);
        QVERIFY(await(model.reload()).ok());
        // The model asks this function for the device token at sign-out; here it always has one.
        model.setDeviceTokenSource([] { return std::optional<QString>("0a1b"); });
        // Drops the requests of the reload, so the count of 2 below covers the sign-out alone.
        h.server.clearRequests();
        QVERIFY(await(model.signOut()).ok());
        QCOMPARE(model.state().kind(), Kind::signedOut);
        QVERIFY(!model.account() && !model.performer());
        QVERIFY(!h.api->isSignedIn());
        QVERIFY(!h.store.blob());
        const auto sent = h.server.requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].method + " " + sent[0].path.toUtf8(),
                 QByteArray("DELETE /api/v1/push/devices"));
        QCOMPARE(sent[0].jsonBody().value("token").toString(), "0a1b");
        QCOMPARE(sent[1].path, "/auth/native/logout");

        // Without a device token and without tokens nothing is sent at all.
        h.server.clearRequests();
        // An empty function takes the source away. Signing out a second time must then succeed
        // without sending anything.
        model.setDeviceTokenSource({});
        QVERIFY(await(model.signOut()).ok());
        QCOMPARE(h.server.requests().size(), 0);
        QCOMPARE(model.state().kind(), Kind::signedOut);
    }

    // Sign-out has to finish locally whatever the server says. Both of its requests are refused
    // here, and the user still ends up signed out.
    void signOutDespiteFailures() {
        ClientHarness h;
        h.signIn();
        AuthModel model(h.api.get(), &h.cache);
        model.setDeviceTokenSource([] { return std::optional<QString>("0a1b"); });
        h.server.failNext("DELETE", "/api/v1/push/devices", 1, 500, "{}");
        h.server.failNext("POST", "/auth/native/logout", 1, 503, "{}");
        QVERIFY(await(model.signOut()).ok());
        QCOMPARE(model.state().kind(), Kind::signedOut);
        QVERIFY(!h.api->isSignedIn());
    }

    void answerAfterSignOutChangesNothing() {
        ClientHarness h;
        h.signIn();
        AuthModel model(h.api.get(), &h.cache);
        // Holds back the profile answer so that the sign-out can overtake the reload.
        h.server.delayNext("GET", "/api/v1/performers/me", 1, 300);
        auto reload = start(model.reload());
        // Waits until the profile request has really gone out. Signing out earlier would test a
        // reload that had not reached this point.
        QTRY_COMPARE(h.requestCount("GET", "/api/v1/performers/me"), 1);
        QVERIFY(await(model.signOut()).ok());
        // The reload must have run to its end before the checks, or a late write to the model or
        // the cache would go unnoticed.
        QVERIFY(waitFor(reload));
        QCOMPARE(model.state().kind(), Kind::signedOut);
        QVERIFY(!model.account());
        // Had the late answer been cached, the next start could restore records of a session that
        // has ended.
        QVERIFY(!h.cache.read<Account>("account"));
        QVERIFY(!h.cache.read<Performer>("performer"));
    }

    // Every handler of a reload sees the account, the profile and the state of that reload.
    void reloadNotifiesWithEverythingInPlace() {
        ClientHarness h;
        h.signIn();
        AuthModel model(h.api.get(), &h.cache);
        QVERIFY(await(model.reload()).ok());
        QCOMPARE(model.state().kind(), Kind::ready);
        QList<Kind> seen;
        // Records the state as the handler sees it at the moment of the signal, not after the
        // reload has finished.
        connect(&model, &AuthModel::performerChanged, this, [&] { seen << model.state().kind(); });
        h.server.state().performer->insert("status", "suspended");
        QVERIFY(await(model.reload()).ok());
        // If the profile were announced before the state was derived, the list would hold ready,
        // the state of the first reload. A single entry also shows that the signal came once.
        QCOMPARE(seen, QList<Kind>{Kind::suspended});
    }

    // A session that ends anywhere (here a refused refresh) resets the model by itself.
    void clientSigningOutResetsTheModel() {
        ClientHarness h;
        h.signIn();
        AuthModel model(h.api.get(), &h.cache);
        QVERIFY(await(model.reload()).ok());
        QVERIFY(model.account() && model.performer());
        // The refused refresh is started on the client, not on the model, so the model can only
        // learn of the end of the session from the client.
        h.server.failNext("POST", "/auth/native/refresh", 1, 400, "{}");
        QVERIFY(await(h.api->refreshTokens()).error);
        // Checked without waiting any further: the model must already be reset when the refresh
        // call returns.
        QCOMPARE(model.state().kind(), Kind::signedOut);
        QVERIFY(!model.account() && !model.performer());
    }

    void settersNotifyOnChangeOnly() {
        ClientHarness h;
        AuthModel model(h.api.get(), &h.cache);
        QSignalSpy states(&model, &AuthModel::stateChanged);
        QSignalSpy performers(&model, &AuthModel::performerChanged);
        // Nobody has signed in, so the model already starts as signed out and this call changes
        // nothing.
        model.setState(AuthModel::State::signedOut());
        QCOMPARE(states.size(), 0);
        model.setPerformer(performer(PerformerStatus::active));
        // A second, separately built profile with equal contents. Comparison is by value, so it
        // must not emit.
        model.setPerformer(performer(PerformerStatus::active));
        QCOMPARE(performers.size(), 1);
        // Removing the profile is a change and emits once; removing it again does not, which makes
        // 2 in total.
        model.setPerformer(std::nullopt);
        model.setPerformer(std::nullopt);
        QCOMPARE(performers.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestAuthModel)
#include "tst_auth_model.moc"
