// The REST road against the stand-in: headers, errors, the one refresh and
// retry, signing out on a second 401, cancellation and time-outs.

#include "ClientHarness.h"
#include "HangUpServer.h"

#include <QDir>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

namespace {

const QString kSessions = QStringLiteral("/api/v1/sessions");
const QString kRefresh = QStringLiteral("/auth/native/refresh");

// The two nullopt arguments mean no body and no content type. Tests that do not cancel leave the
// token at its default.
QCoro::Task<QByteArray> getSessions(APIClient& api, CancelToken cancel = {}) {
    return api.request("GET", kSessions, {}, std::nullopt, std::nullopt, {}, cancel);
}

QByteArray bearer(const QString& token) {
    return "Bearer " + token.toUtf8();
}

/// Answers every connection with one fixed HTTP response.
class CannedServer : public QTcpServer {
public:
    // Port 0 lets the system pick a free port, which the test reads back with serverPort(). The
    // reply goes out as soon as bytes arrive, without parsing them.
    explicit CannedServer(QByteArray response) : m_response(std::move(response)) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                socket->write(m_response);
                // Closes after the pending bytes are written, so the response still leaves whole.
                socket->disconnectFromHost();
            });
        });
    }

private:
    QByteArray m_response;
};

} // namespace

// Every test builds its own client and server, so none depends on the order they run in. Most
// check two sides: the outcome the caller gets and the requests the server recorded. Slots ending
// in _data supply the rows for the test of the same name.
class TestAPIClient : public QObject {
    Q_OBJECT

private slots:
    void headersInOrderOfPrecedence() {
        ClientHarness h;
        const AuthTokens tokens = h.signIn();
        // Two of these headers must win and two must lose: the caller may replace the content type
        // and add a key, but may not replace the session's token or the accepted format.
        const Headers extra{{"Content-Type", "text/plain"},
                            {"Idempotency-Key", "4B1D"},
                            {"Authorization", "Bearer forged"},
                            {"Accept", "text/html"}};
        const auto out =
            await(h.api->request("POST", "/api/v1/performers/me/withdrawals", {},
                                 QByteArray(R"({"amount_minor":1000,"currency":"RWF"})"),
                                 QByteArray("application/json"), extra));
        QVERIFY(out.finished);
        // value(0) yields an empty record when no request arrived, so the comparisons fail instead
        // of reading past the end of the list.
        const auto r = h.server.requestsTo("POST", "/api/v1/performers/me/withdrawals").value(0);
        QCOMPARE(r.header("Content-Type"), QByteArray("text/plain"));
        QCOMPARE(r.header("Idempotency-Key"), QByteArray("4B1D"));
        QCOMPARE(r.header("Authorization"), bearer(tokens.accessToken));
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
    }

    void noBodyNoContentTypeNoQuestionMark() {
        ClientHarness h;
        h.signIn();
        QVERIFY(await(getSessions(*h.api)).ok());
        QVERIFY(await(h.api->request("POST", "/api/v1/support/link")).ok());
        const auto get = h.server.requestsTo("GET", kSessions).value(0);
        QVERIFY(!get.hasHeader("Content-Type"));
        QVERIFY(!get.url.toEncoded().contains('?'));
        const auto post = h.server.requestsTo("POST", "/api/v1/support/link").value(0);
        QVERIFY(!post.hasHeader("Content-Type"));
        QVERIFY(post.body.isEmpty());
        QCOMPARE(h.api->endpointURL(kSessions).toString(),
                 h.server.baseUrl().toString() + kSessions);
        // QUrlQuery leaves a plus as it is, and many servers read that as a space, so it has to
        // become %2B. A bare ampersand would start a second parameter.
        QCOMPARE(h.api->endpointURL(kSessions, {{"q", "a+b&c"}}).toEncoded(),
                 h.server.baseUrl().toEncoded() + "/api/v1/sessions?q=a%2Bb%26c");
    }

    void errorAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // The rows differ in whose text the user sees. For slot_taken the server's message is
        // passed on; route_not_found and insufficient_balance keep their code, but the client puts
        // its own wording in place of the message.
        QTest::newRow("envelope with server text")
            << 409
            << QByteArray(R"({"error":{"code":"slot_taken","message":"That slot is taken."}})")
            << "slot_taken"
            << "That slot is taken.";
        QTest::newRow("route_not_found")
            << 404
            << QByteArray(R"({"error":{"code":"route_not_found","message":"No route GET /x"}})")
            << "route_not_found"
            << "Something went wrong. Please try again.";
        // An empty code in a row means the body held none; the test turns it into nullopt before
        // comparing.
        QTest::newRow("non-JSON 500") << 500 << QByteArray("<h1>Internal Server Error</h1>") << ""
                                      << "Something went wrong. Please try again.";
        QTest::newRow("known code")
            << 422 << QByteArray(R"({"error":{"code":"insufficient_balance","message":"x"}})")
            << "insufficient_balance"
            << "Your available balance is lower than this amount.";
        // A 503 has its own wording, unlike the 500 above, which gets the general one.
        QTest::newRow("503") << 503 << QByteArray("{}") << ""
                             << "VUNDEL is having trouble right now. Please try again shortly.";
    }
    void errorAnswers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        QFETCH(QString, message);
        ClientHarness h;
        h.signIn();
        h.server.failNext("GET", kSessions, 1, status, body);
        const auto out = await(getSessions(*h.api));
        QVERIFY(out.error);
        QCOMPARE(*out.error,
                 APIError(status, code.isEmpty() ? std::nullopt : std::optional(code), message));
        // None of the statuses in the rows ends the session.
        QVERIFY(h.api->isSignedIn());
    }

    void unauthorizedThenRefreshThenSuccess() {
        ClientHarness h;
        const AuthTokens old = h.signIn();
        // The tokens expire on the server alone. The client's own expiry time still lies ahead, so
        // it sends the old token, gets a 401 and refreshes after that, not before.
        h.server.expireAccessTokens();
        const auto out = await(getSessions(*h.api));
        QVERIFY(out.ok());
        QCOMPARE(h.requestCount("POST", kRefresh), 1);
        const auto attempts = h.server.requestsTo("GET", kSessions);
        QCOMPARE(attempts.size(), 2);
        // The first attempt carries the old token and the second the refreshed one, which shows
        // the retry builds its headers anew.
        QCOMPARE(attempts[0].header("Authorization"), bearer(old.accessToken));
        QCOMPARE(attempts[1].header("Authorization"), bearer(h.api->tokens()->accessToken));
        QVERIFY(h.api->tokens()->accessToken != old.accessToken);
        // The new session was saved.
        QCOMPARE(decodeTokenBlob(*h.store.blob()), h.api->tokens());
    }

    void secondUnauthorizedSignsOut() {
        ClientHarness h;
        h.signIn();
        // Puts something in the cache, so that its absence after signing out proves a deletion.
        h.cache.write("earnings", QStringLiteral("cached"));
        QVERIFY(QDir(h.cache.directory()).exists());
        // Created after signing in, so the one signal it counts is the change to false.
        QSignalSpy signedIn(h.api.get(), &APIClient::isSignedInChanged);
        // Two failures are needed: the first starts the refresh, the second hits the retry. With
        // one, the retry would succeed and the session would live on.
        h.server.failNextWithError("GET", kSessions, 2, 401, "unauthenticated", "Token expired.");

        const auto out = await(getSessions(*h.api));
        QVERIFY(out.error);
        // The server's "Token expired." is replaced by the client's own text.
        QCOMPARE(*out.error, APIError(401, "unauthenticated", "Please sign in again."));
        QCOMPARE(h.requestCount("POST", kRefresh), 1);
        QCOMPARE(h.requestCount("GET", kSessions), 2);
        QVERIFY(!h.api->isSignedIn());
        QCOMPARE(signedIn.size(), 1);
        QCOMPARE(signedIn[0][0].toBool(), false);
        QVERIFY(!h.store.blob());
        QVERIFY(!h.api->tokens());
        QVERIFY(!QDir(h.cache.directory()).exists());
        QVERIFY(!h.cache.read<QString>("earnings"));

        // Without tokens nothing is sent and nothing retried.
        const auto after = await(getSessions(*h.api));
        QCOMPARE(*after.error, APIError(401, "unauthenticated", "Please sign in again."));
        QCOMPARE(h.requestCount("GET", kSessions), 2);
    }

    void concurrentRequestsShareOneRefresh() {
        ClientHarness h;
        h.signIn(10); // expires within the 30 s margin
        // Holding the refresh for 300 ms keeps it open while the other two requests start, so they
        // have to join it to keep the count at one.
        h.server.delayNext("POST", kRefresh, 1, 300);
        auto a = start(getSessions(*h.api));
        auto b = start(getSessions(*h.api));
        auto c = start(h.api->request("GET", "/api/v1/performers/me/earnings"));
        QVERIFY(waitFor(a) && waitFor(b) && waitFor(c));
        for (const auto* o : {a.get(), b.get(), c.get()})
            QVERIFY2(o->ok(), o->error ? qPrintable(o->error->message() + " " +
                                                    QString::number(o->error->status()))
                                       : qPrintable(o->otherError));
        QCOMPARE(h.requestCount("POST", kRefresh), 1);
        const QByteArray fresh = bearer(h.api->tokens()->accessToken);
        for (const auto& r : h.server.requests()) {
            // The refresh itself goes to /auth/ and is left out. Every API request must carry the
            // new token, so none may have slipped out ahead of the refresh.
            if (r.path.startsWith("/api/"))
                QCOMPARE(r.header("Authorization"), fresh);
        }
    }

    void refreshThreshold_data() {
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<int>("refreshes");
        // This row and the next lie one second either side of the 30 s margin. The 31 s row
        // therefore has about a second to reach the client's check before it would count as due.
        QTest::newRow("29 s left: refreshed first") << 29 << 1;
        QTest::newRow("31 s left: sent as it is") << 31 << 0;
        QTest::newRow("already expired") << -5 << 1;
    }
    void refreshThreshold() {
        QFETCH(int, secondsLeft);
        QFETCH(int, refreshes);
        ClientHarness h;
        AuthTokens tokens = h.signIn();
        // Changes the expiry the client believes in, not the server's, so the refresh count
        // depends on the client's clock alone.
        tokens.accessExpiresAt = QDateTime::currentDateTimeUtc().addSecs(secondsLeft);
        h.api->setTokens(tokens);
        QVERIFY(await(getSessions(*h.api)).ok());
        QCOMPARE(h.requestCount("POST", kRefresh), refreshes);
    }

    void refreshWithoutNetworkKeepsSession() {
        ClientHarness h;
        h.signIn(5);
        // Kept for the comparison at the end: an outage must leave the stored session as it was.
        const auto blob = h.store.blob();
        h.cutSignInService();
        const auto out = await(getSessions(*h.api));
        QVERIFY(out.error);
        // Status 0 stands for no answer at all. Being offline says nothing about whether the
        // tokens are still good, so the user stays signed in.
        QCOMPARE(out.error->status(), 0);
        QVERIFY(h.api->isSignedIn());
        QVERIFY(h.api->tokens());
        QCOMPARE(h.store.blob(), blob);
    }

    void refusedRefreshSignsOut() {
        ClientHarness h;
        h.signIn(5);
        // A 400 is an answer, so here the service has refused the refresh token, unlike the outage
        // in the test above, and the session ends.
        h.server.failNext("POST", kRefresh, 1, 400, "{}");
        const auto out = await(getSessions(*h.api));
        QCOMPARE(*out.error, APIError(401, "unauthenticated", "Please sign in again."));
        QVERIFY(!h.api->isSignedIn());
        QVERIFY(!h.store.blob());
        // The waiting request is dropped, not sent with the old token.
        QCOMPARE(h.requestCount("GET", kSessions), 0);
    }

    void refreshOutlivingTheSessionChangesNothing() {
        ClientHarness h;
        h.signIn(5);
        h.server.delayNext("POST", kRefresh, 1, 400);
        auto pending = start(getSessions(*h.api));
        // Waits until the refresh has reached the server, so that the session is cleared in the
        // middle of it and not before.
        QTRY_COMPARE(h.requestCount("POST", kRefresh), 1);
        h.api->clearSession();
        QVERIFY(waitFor(pending));
        QCOMPARE(*pending->error, APIError(401, "unauthenticated", "Please sign in again."));
        QVERIFY(!h.api->isSignedIn());
        QVERIFY(!h.api->tokens());
        // The refresh still succeeds on the server. Saving its late tokens would bring back a
        // session the user has ended.
        QVERIFY(!h.store.blob());
        QCOMPARE(h.requestCount("GET", kSessions), 0);
    }

    void newSessionNeverJoinsAnOldRefresh() {
        ClientHarness h;
        h.signIn(5);
        // The delay applies to one refresh, so the new session's own refresh is not held up.
        h.server.delayNext("POST", kRefresh, 1, 800);
        auto old = start(getSessions(*h.api));
        QTRY_COMPARE(h.requestCount("POST", kRefresh), 1);
        h.api->clearSession();
        h.signIn(5);
        // The new session's first request needs a refresh of its own.
        auto next = start(getSessions(*h.api));
        QVERIFY(waitFor(old));
        // The old request must fail even though a new session exists by now; going on with that
        // session's token could mix two accounts.
        QCOMPARE(*old->error, APIError(401, "unauthenticated", "Please sign in again."));
        QVERIFY(waitFor(next));
        QVERIFY(next->ok());
        // One refresh for each session. A count of 1 would mean the new request had joined the old
        // refresh.
        QCOMPARE(h.requestCount("POST", kRefresh), 2);
        QVERIFY(h.api->isSignedIn());
    }

    void cancellationIsNotAnOutage() {
        ClientHarness h;
        h.signIn();
        h.server.delayNext("GET", kSessions, 1, 3000);
        CancelSource source;
        auto pending = start(getSessions(*h.api, source.token()));
        QTRY_COMPARE(h.requestCount("GET", kSessions), 1);
        source.cancel();
        // The limit of 1500 ms is half the server's delay, so passing shows that the cancellation
        // ended the wait and not the answer.
        QVERIFY(waitFor(pending, 1500));
        QVERIFY(pending->cancelled);
        // Cancelling is an outcome of its own: reported as an error, it would look to the user
        // like a lost connection.
        QVERIFY(!pending->error);

        // A caller that already gave up sends nothing.
        const auto late = await(getSessions(*h.api, source.token()));
        QVERIFY(late.cancelled);
        QCOMPARE(h.requestCount("GET", kSessions), 1);
    }

    void cancellingWhileTheRefreshRuns() {
        ClientHarness h;
        h.signIn(5);
        h.server.delayNext("POST", kRefresh, 1, 500);
        CancelSource source;
        auto gaveUp = start(getSessions(*h.api, source.token()));
        auto stayed = start(getSessions(*h.api));
        QTRY_COMPARE(h.requestCount("POST", kRefresh), 1);
        source.cancel();
        // 300 ms is less than the refresh's 500 ms delay, so the caller that gave up must return
        // while the refresh is still running.
        QVERIFY(waitFor(gaveUp, 300));
        QVERIFY(gaveUp->cancelled);
        QVERIFY(waitFor(stayed));
        // The first caller's cancellation must not stop a refresh the second is waiting for.
        QVERIFY(stayed->ok());
        // The one request sent belongs to the caller that stayed.
        QCOMPARE(h.requestCount("GET", kSessions), 1);
    }

    void timeOutIsNoAnswer() {
        ClientHarness h;
        h.signIn();
        // Far below the server's delay of 2000 ms, so the client's limit is what ends the request.
        h.api->setRequestTimeout(200);
        h.server.delayNext("GET", kSessions, 1, 2000);
        const auto out = await(getSessions(*h.api));
        QVERIFY(out.error);
        QCOMPARE(*out.error, APIError(0, std::nullopt,
                                      QString::fromUtf8("Can\u2019t reach VUNDEL right now. Check "
                                                        "your connection and try again.")));
    }

    // Headers announce the whole body, the connection ends after a few bytes of it.
    void cutBodyIsNoAnswer() {
        ClientHarness h;
        h.signIn();
        const APIError noAnswer(0, std::nullopt,
                                QString::fromUtf8("Can\u2019t reach VUNDEL right now. Check "
                                                  "your connection and try again."));
        // The headers arrive in full, so the status alone looks like an answer. The client has to
        // notice the short body, or it would pass on a broken image.
        h.server.cutNext("GET", "/api/v1/performers/me/qr.png", 1, 12);
        const auto image = await(h.api->fetchQRImage());
        QVERIFY(!image.value);
        QVERIFY(image.error);
        QCOMPARE(*image.error, noAnswer);

        // The same cut on a JSON list must give the same error, not one about unreadable data.
        h.server.cutNext("GET", kSessions, 1, 12);
        const auto list = await(h.api->fetchSessions());
        QVERIFY(list.error);
        QCOMPARE(*list.error, noAnswer);

        // The same call answered whole works, so the cut was the only fault.
        QVERIFY(await(h.api->fetchQRImage()).ok());
    }

    void stalledBodyTimesOutAsNoAnswer() {
        ClientHarness h;
        h.signIn();
        h.api->setRequestTimeout(300);
        // With hold the connection stays open after the cut. No closing tells the client that the
        // body is short, so the 300 ms limit has to end the request.
        h.server.cutNext("GET", kSessions, 1, 5, /*hold=*/true);
        const auto out = await(getSessions(*h.api));
        // The bytes that did arrive must not be handed out as a value.
        QVERIFY(!out.value);
        QVERIFY(out.error);
        QCOMPARE(out.error->status(), 0);
    }

    void cancellingAfterTheHeadersIsACancellation() {
        ClientHarness h;
        h.signIn();
        h.server.cutNext("GET", kSessions, 1, 5, /*hold=*/true);
        CancelSource source;
        auto pending = start(getSessions(*h.api, source.token()));
        // Wait until the status line is in, so the abort comes after the headers.
        QTRY_VERIFY([&] {
            // The network manager is the parent of its replies, so the test can find the running
            // one without help from the client.
            const auto replies = h.network.findChildren<QNetworkReply*>();
            return !replies.isEmpty() &&
                   replies.first()->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        }());
        source.cancel();
        QVERIFY(waitFor(pending));
        // The reply already has a valid status at this point, so the client cannot go by a missing
        // status and must see that the caller cancelled.
        QVERIFY(pending->cancelled);
        QVERIFY(!pending->value);
        QVERIFY(!pending->error);
    }

    void redirectToAnotherOriginIsRefused() {
        ClientHarness h;
        h.signIn();
        // The two servers share a host but not a port, which makes them different origins.
        CannedServer redirector(
            "HTTP/1.1 302 Found\r\nLocation: " + h.server.baseUrl().toEncoded() +
            "/api/v1/sessions\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        // Gets the harness's tokens, so there is a real bearer token that a followed redirect
        // could carry along.
        APIClient elsewhere(QUrl(QString("http://127.0.0.1:%1").arg(redirector.serverPort())),
                            h.api->auth(), &h.network, &h.store, &h.cache, h.api->tokens());
        const auto out = await(getSessions(elsewhere));
        QVERIFY(out.error);
        // The redirect is not followed; its own status comes back as the error.
        QCOMPARE(out.error->status(), 302);
        QCOMPARE(h.requestCount("GET", kSessions), 0); // the token never left for the other origin
    }

    void socketAddresses() {
        ClientHarness h;
        // The socket address follows the API's scheme: http becomes ws here, and https becomes wss
        // for the second client below.
        const QUrl plain = h.api->consoleSocketURL("ses_1");
        QCOMPARE(plain.scheme(), "ws");
        QCOMPARE(plain.host(), "127.0.0.1");
        QCOMPARE(plain.port(), int(h.server.port()));
        QCOMPARE(plain.path(), "/api/v1/ws/console/sessions/ses_1");
        QCOMPARE(h.api->earningsSocketURL().path(), "/api/v1/ws/performers/me/earnings");

        APIClient secure(QUrl("https://api.vundel.rw"), h.api->auth(), &h.network, &h.store,
                         &h.cache, std::nullopt);
        QCOMPARE(secure.consoleSocketURL("ses_1").toString(),
                 "wss://api.vundel.rw/api/v1/ws/console/sessions/ses_1");
        QCOMPARE(secure.earningsSocketURL().toString(),
                 "wss://api.vundel.rw/api/v1/ws/performers/me/earnings");
        // The id has to stay one path segment. Left as it is, the slash would add a segment and
        // the question mark would start a query.
        QCOMPARE(secure.consoleSocketURL("a/b?c").toEncoded(),
                 QByteArray("wss://api.vundel.rw/api/v1/ws/console/sessions/a%2Fb%3Fc"));
        // Encoding cannot help here, since dots stay as they are and ".." would climb to the
        // parent path, so the result is an invalid URL.
        QVERIFY(!secure.consoleSocketURL("..").isValid());
    }

    void signedInFlagNotifiesOnChangeOnly() {
        ClientHarness h;
        QVERIFY(!h.api->isSignedIn());
        QSignalSpy spy(h.api.get(), &APIClient::isSignedInChanged);
        // Clearing when nobody is signed in changes nothing and sends no signal.
        h.api->clearSession();
        QCOMPARE(spy.size(), 0);
        const AuthTokens tokens = h.signIn();
        // Setting the same tokens again leaves the flag true, so the count below stays at the one
        // signal from signing in.
        h.api->setTokens(tokens);
        QCOMPARE(spy.size(), 1);
        // A client built from stored tokens starts signed in.
        APIClient restored(h.server.baseUrl(), h.api->auth(), &h.network, &h.store, &h.cache,
                           decodeTokenBlob(*h.store.blob()));
        QVERIFY(restored.isSignedIn());
        // The tokens survive the trip through the stored blob unchanged, expiry time included.
        QCOMPARE(restored.tokens(), tokens);
    }

    // A POST without an idempotency key that lost its connection before any answer is not
    // sent again by the network layer; GET and a keyed POST may be.
    void droppedPostGoesOutOnce_data() {
        QTest::addColumn<int>("answeredBefore");
        // With 0 the POST is the first request the server sees. With 1 a GET is answered first and
        // leaves a connection that the POST can reuse.
        QTest::newRow("fresh connection") << 0;
        QTest::newRow("kept-alive connection") << 1;
    }

    void droppedPostGoesOutOnce() {
        QFETCH(int, answeredBefore);
        HangUpServer server(answeredBefore);
        QNetworkAccessManager network;
        MemoryTokenStore store;
        // The tokens run for another hour, so no refresh reaches the server and upsets the counts
        // below. This client has no cache.
        APIClient api(server.baseUrl(), AuthClient(server.baseUrl(), "vundel-app", &network),
                      &network, &store, nullptr,
                      AuthTokens{QStringLiteral("access"), QStringLiteral("refresh"),
                                 QDateTime::currentDateTimeUtc().addSecs(3600)});
        const QString path = QStringLiteral("/api/v1/sessions");
        if (answeredBefore > 0)
            QVERIFY(await(api.request("GET", path)).ok());
        const auto out = await(api.request("POST", path, {}, QByteArray("{}"),
                                           QByteArray("application/json"), {}, {}));
        QVERIFY(out.error);
        QCOMPARE(*out.error, APIError(0, std::nullopt,
                                      QString::fromUtf8("Can\u2019t reach VUNDEL right now. "
                                                        "Check your connection and try again.")));
        // One request more than were answered: the POST arrived once and was not repeated.
        QCOMPARE(server.requests().size(), answeredBefore + 1);
        QCOMPARE(server.requests().last(), QByteArray("POST /api/v1/sessions HTTP/1.1"));
        // Without a body it is the same.
        const auto bare = await(api.request("POST", path, {}, std::nullopt, std::nullopt, {}, {}));
        QVERIFY(bare.error);
        QCOMPARE(bare.error->status(), 0);
        // The POST without a body adds exactly one more.
        QCOMPARE(server.requests().size(), answeredBefore + 2);
    }

    // A same-origin redirect that keeps the method still carries the body once more.
    void postFollowsARedirectWithItsBody() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QList<QByteArray> seen;
        // Bytes are gathered per connection, because a request may arrive in parts and an open
        // connection may carry several.
        QHash<QTcpSocket*, QByteArray> pending;
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket* socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&seen, &pending, socket] {
                QByteArray& bytes = pending[socket];
                bytes += socket->readAll();
                // Takes every complete request out of the buffer and returns when the rest is
                // unfinished, to go on at the next readyRead.
                for (;;) {
                    const qsizetype end = bytes.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    // The name is searched in a lower-cased copy of the headers alone, so text in
                    // the body cannot match. Lower-casing keeps the length, so the index also
                    // holds in bytes.
                    const qsizetype at = bytes.left(end).toLower().indexOf("content-length:");
                    // 15 is the length of "content-length:". From "Content-Length: 7" the cut
                    // gives " 7", trimmed to 7; a request without that header counts as having no
                    // body.
                    const qsizetype length =
                        at < 0 ? 0
                               : bytes.mid(at + 15, bytes.indexOf('\r', at) - at - 15)
                                     .trimmed()
                                     .toLongLong();
                    // The 4 covers the blank line's "\r\n\r\n". Until the whole body is in,
                    // nothing is recorded or answered.
                    if (bytes.size() < end + 4 + length)
                        return;
                    // Keeps the request line and the body, joined by a space, for the comparison
                    // at the end.
                    seen.append(bytes.left(bytes.indexOf('\r')) + ' ' + bytes.mid(end + 4, length));
                    bytes.remove(0, end + 4 + length);
                    // The first request gets the redirect and later ones a 200. Status 307 obliges
                    // the client to repeat the same method and body, where a 302 may turn a POST
                    // into a GET. The relative Location keeps the origin, so this redirect may be
                    // followed.
                    socket->write(seen.size() == 1
                                      ? "HTTP/1.1 307 Temporary Redirect\r\nLocation: "
                                        "/api/v1/moved\r\nContent-Length: 0\r\n\r\n"
                                      : "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
                }
            });
        });
        const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
        QNetworkAccessManager network;
        MemoryTokenStore store;
        APIClient api(base, AuthClient(base, "vundel-app", &network), &network, &store, nullptr,
                      AuthTokens{QStringLiteral("access"), QStringLiteral("refresh"),
                                 QDateTime::currentDateTimeUtc().addSecs(3600)});
        const auto out =
            await(api.request("POST", QStringLiteral("/api/v1/sessions"), {},
                              QByteArray("{\"a\":1}"), QByteArray("application/json"), {}, {}));
        QVERIFY(out.ok());
        // Comparing the whole list checks the order, the method, the body on both trips and that
        // no third request was sent.
        QCOMPARE(seen, (QList<QByteArray>{"POST /api/v1/sessions HTTP/1.1 {\"a\":1}",
                                          "POST /api/v1/moved HTTP/1.1 {\"a\":1}"}));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file below is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAPIClient)
#include "tst_api_client.moc"
