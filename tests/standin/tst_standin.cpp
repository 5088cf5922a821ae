// The stand-in service itself, over real HTTP on loopback: sign-in, the bearer check, the
// test hooks (failNext, delayNext, recorded requests) and the state changes that the client's
// end-to-end tests rely on.

#include "Fixture.h"
#include "StandinServer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vundel::standin;

namespace {

using Headers = QList<std::pair<QByteArray, QByteArray>>;

struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    Headers headers;

    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
    QString code() const { return object().value("error").toObject().value("code").toString(); }
    QByteArray header(const QByteArray& name) const {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

// Encodes a real picture in memory, because the upload routes look at the bytes and not just at
// the content type. The buffer has to be open for writing before save. The content is the same at
// each call, but createdSessionTakesPosters keeps one copy to compare with the download.
QByteArray jpegBytes() {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Gives an empty object when no item matches. Reading a member of that yields false, zero or an
// empty text instead of stopping the test, so a lookup that must succeed needs a check on a value
// that is really there.
QJsonObject findById(const QJsonArray& list, const QString& id, const char* key = "id") {
    for (const QJsonValue& item : list) {
        if (item.toObject().value(key).toString() == id)
            return item.toObject();
    }
    return {};
}

} // namespace

// Qt Test runs init and cleanup around each data row as well as around each plain slot. A row that
// ends a session or deletes the account therefore leaves nothing behind for the next one.
class tst_Standin : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fixtureAnswersEveryReadEndpoint_data();
    void fixtureAnswersEveryReadEndpoint();
    void fixtureLooksLikeARealAccount();
    void datesAreUtcWithOrWithoutMicroseconds();
    void unknownRoutesAnswerRouteNotFound_data();
    void unknownRoutesAnswerRouteNotFound();
    void identifiersAreOnePercentDecodedSegment();
    void recordsRequestsAsReceived();

    void signInFlow();
    void signInRefusesMalformedBodies_data();
    void signInRefusesMalformedBodies();
    void bearerCheck_data();
    void bearerCheck();

    void failNextReplacesAnswersAndLeavesStateAlone();
    void delayNextHoldsOnlyTheAnswer();

    void sessionActions_data();
    void sessionActions();
    void startNeedsAnActiveProfileAllowedToGoLive_data();
    void startNeedsAnActiveProfileAllowedToGoLive();
    void createdSessionTakesPosters();
    void bodiesAreReadStrictly_data();
    void bodiesAreReadStrictly();
    void uploadsMustBePictures_data();
    void uploadsMustBePictures();

    void withdrawalMovesMoneyOnceAndCancelGivesItBack();
    void withdrawalRefusals_data();
    void withdrawalRefusals();
    void termsAcceptance();
    void newcomerRegisters();
    void registrationRefusals_data();
    void registrationRefusals();

    void profileAndAvatar();
    void venuesAndPlaceSearch();
    void unblockRemovesEveryScope();
    void linksCreateUpdateDeleteReorder();
    void reorderNeedsAPermutation_data();
    void reorderNeedsAPermutation();
    void linkInputRefusals_data();
    void linkInputRefusals();
    void linkPageUpdateIsPartial();
    void qrRotationGivesANewCode();
    void accountDeletion();
    void pushDevicesAndSupportLink();

private:
    // Sends a request and blocks until the answer is in. A test that has to act while a request is
    // still open uses start instead.
    Answer send(const QByteArray& method, const QString& path, const QByteArray& body = {},
                const QByteArray& contentType = {}, const Headers& headers = {});
    Answer sendJson(const QByteArray& method, const QString& path, const QJsonObject& body,
                    const Headers& headers = {});
    Answer signIn(const QString& path, const QJsonObject& body);
    // Returns the reply unfinished. The caller passes it to finish, which also disposes of it, or
    // aborts it and calls deleteLater itself.
    QNetworkReply* start(const QByteArray& method, const QString& path, const QByteArray& body,
                         const QByteArray& contentType, const Headers& headers);
    static Answer finish(QNetworkReply* reply);
    QJsonObject earnings();

    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<StandinServer> m_server;
    // The access token start adds to a request whose headers have no Authorization entry. A test
    // that invalidates it must store a new one before it sends again.
    QString m_token;
};

// The server comes up before the token is asked for, since the token is issued by this very
// server. issueSession skips the code exchange, so tests that are not about sign-in begin already
// signed in.
void tst_Standin::init() {
    m_network = std::make_unique<QNetworkAccessManager>();
    m_server = std::make_unique<StandinServer>();
    QVERIFY(m_server->start());
    QVERIFY(m_server->port() != 0);
    m_token = m_server->issueSession().accessToken;
}

// An unfinished reply is a child of the network manager, so resetting the manager also frees what
// an aborted test left open.
void tst_Standin::cleanup() {
    m_server.reset();
    m_network.reset();
}

QNetworkReply* tst_Standin::start(const QByteArray& method, const QString& path,
                                  const QByteArray& body, const QByteArray& contentType,
                                  const Headers& headers) {
    // fromEncoded takes the text as already escaped. Paths in the tests can so carry %2F or %2B to
    // the service as written, which identifiersAreOnePercentDecodedSegment depends on.
    QNetworkRequest request(QUrl::fromEncoded((m_server->baseUrl().toString() + path).toUtf8()));
    // An Authorization entry in headers, even one with an empty value, keeps the default token
    // off. An empty value means the header is not sent at all, so {"Authorization", {}} makes a
    // request without credentials, and an empty Idempotency-Key makes one without a key.
    bool ownAuthorization = false;
    for (const auto& [name, value] : headers) {
        ownAuthorization = ownAuthorization || name == "Authorization";
        if (!value.isEmpty())
            request.setRawHeader(name, value);
    }
    if (!ownAuthorization)
        request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // Null and empty differ here: a GET with no body given goes out as a plain get, while a GET
    // with an empty but non-null body, and any other method, takes the custom request. That path
    // also covers DELETE with a body, which the account and push tests need.
    return body.isNull() && method == "GET" ? m_network->get(request)
                                            : m_network->sendCustomRequest(request, method, body);
}

Answer tst_Standin::finish(QNetworkReply* reply) {
    // A reply that has already finished will not emit finished again, so waiting for it would use
    // up the full ten seconds.
    if (!reply->isFinished())
        QSignalSpy(reply, &QNetworkReply::finished).wait(10000);
    Answer answer;
    // Without an HTTP answer the attribute is invalid and the status reads as 0, which no test
    // expects, so a lost connection shows up as a failed status check.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    for (const auto& pair : reply->rawHeaderPairs())
        answer.headers.append({pair.first, pair.second});
    // Body and headers have been copied by now. The reply must not be used after finish, because
    // the event loop will delete it.
    reply->deleteLater();
    return answer;
}

Answer tst_Standin::send(const QByteArray& method, const QString& path, const QByteArray& body,
                         const QByteArray& contentType, const Headers& headers) {
    return finish(start(method, path, body, contentType, headers));
}

Answer tst_Standin::sendJson(const QByteArray& method, const QString& path, const QJsonObject& body,
                             const Headers& headers) {
    return send(method, path, compact(body), "application/json", headers);
}

// The sign-in routes are called by a client that has no token yet, so the default bearer header is
// switched off with an empty entry.
Answer tst_Standin::signIn(const QString& path, const QJsonObject& body) {
    return send("POST", path, compact(body), "application/json", {{"Authorization", {}}});
}

// Asks the service anew at each call, so a test can compare the balance before and after a step.
QJsonObject tst_Standin::earnings() {
    return send("GET", "/api/v1/performers/me/earnings").object();
}

// --- fixture and routing ---------------------------------------------------------------

void tst_Standin::fixtureAnswersEveryReadEndpoint_data() {
    // atLeast counts the elements of a list and the members of an object: the sessions row wants
    // eight or more sessions, the earnings row thirteen or more members. A lower bound lets the
    // fixture grow without touching the table.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("isList");
    QTest::addColumn<int>("atLeast");
    QTest::newRow("sessions") << "/api/v1/sessions" << true << 8;
    QTest::newRow("summary") << "/api/v1/sessions/ses_ended_newyear/summary" << false << 8;
    QTest::newRow("posters") << "/api/v1/performers/me/posters" << true << 3;
    QTest::newRow("account") << "/api/v1/account/me" << false << 4;
    QTest::newRow("performer") << "/api/v1/performers/me" << false << 16;
    QTest::newRow("earnings") << "/api/v1/performers/me/earnings" << false << 13;
    QTest::newRow("withdrawals") << "/api/v1/performers/me/withdrawals" << true << 3;
    QTest::newRow("terms") << "/api/v1/legal/performer-terms" << false << 4;
    QTest::newRow("categories") << "/api/v1/business-categories" << true << 4;
    QTest::newRow("venues") << "/api/v1/venues" << true << 3;
    QTest::newRow("history") << "/api/v1/venues/ven_sundowner_lounge/history" << true << 2;
    QTest::newRow("places") << "/api/v1/venues/places" << true << 5;
    QTest::newRow("blocks") << "/api/v1/performers/me/blocks" << true << 2;
    QTest::newRow("link page") << "/api/v1/performers/me/link-page" << false << 10;
    QTest::newRow("qr") << "/api/v1/performers/me/qr" << false << 2;
}

void tst_Standin::fixtureAnswersEveryReadEndpoint() {
    QFETCH(QString, path);
    QFETCH(bool, isList);
    QFETCH(int, atLeast);
    const Answer answer = send("GET", path);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.contentType, QByteArray("application/json"));
    const QJsonDocument document = QJsonDocument::fromJson(answer.body);
    QCOMPARE(document.isArray(), isList);
    QVERIFY2((isList ? document.array().size() : document.object().size()) >= atLeast,
             answer.body.constData());
}

void tst_Standin::fixtureLooksLikeARealAccount() {
    // The client has a different display for each session state, so the fixture has to hold at
    // least one session in each of the five.
    QStringList states;
    for (const QJsonValue& s : send("GET", "/api/v1/sessions").array())
        states << s.toObject().value("state").toString();
    for (const char* state : {"draft", "live", "paused", "ended", "cancelled"})
        QVERIFY2(states.contains(state), state);

    const QJsonObject performer = send("GET", "/api/v1/performers/me").object();
    QCOMPARE(performer.value("code").toString(), QString(Fixture::businessCode));
    QCOMPARE(performer.value("status").toString(), QString("active"));
    QVERIFY(performer.value("category").toObject().value("can_go_live").toBool());
    QVERIFY(!performer.value("terms").toObject().value("acceptance_required").toBool());
    QCOMPARE(send("GET", "/api/v1/account/me").object().value("roles").toArray(),
             QJsonArray({"attendee", "performer"}));

    // The summary's totals and the venue totals follow from the gifts.
    const QJsonObject summary = send("GET", "/api/v1/sessions/ses_ended_newyear/summary").object();
    // The total is added up again from the individual gifts and compared with the totals the
    // service states. The fee is a tenth in whole units, rounded down: a gross of 1234 would give
    // 123.
    qint64 gross = 0;
    for (const QJsonValue& tip : summary.value("tips").toArray())
        gross += tip.toObject().value("amount_minor").toInteger();
    const QJsonObject totals = summary.value("totals").toObject();
    QCOMPARE(totals.value("count").toInteger(), summary.value("tips").toArray().size());
    QCOMPARE(totals.value("gross_minor").toInteger(), gross);
    QCOMPARE(totals.value("fee_minor").toInteger(), gross / 10);
    QVERIFY(summary.value("reactions").toObject().value("total").toInteger() > 0);
    QVERIFY(summary.value("messages").toArray().size() >= 5);
    QVERIFY(summary.value("requests").toArray().size() >= 5);
    QCOMPARE(summary.value("blocked").toArray().size(), 2);
    // A summary without reactions leaves the member out; it does not send an empty object or a
    // zero. The client has to cope with both shapes, and this pair of sessions provides them.
    QVERIFY(!send("GET", "/api/v1/sessions/ses_ended_jazz/summary").object().contains("reactions"));
    const QJsonObject lounge =
        findById(send("GET", "/api/v1/venues").array(), Fixture::loungeVenue);
    // The venue's total also takes in its other session, so it must be larger than the gross of
    // the one summed above.
    QVERIFY(lounge.value("tips_gross_minor").toInteger() > gross);
    QCOMPARE(lounge.value("performances").toInteger(), 2); // the ended and the paused session

    // At least one category must not be allowed to go live. Without it, the refusal for such a
    // category could not be tried against the fixture.
    bool gateless = false;
    for (const QJsonValue& c : send("GET", "/api/v1/business-categories").array())
        gateless = gateless || !c.toObject().value("can_go_live").toBool();
    QVERIFY(gateless);

    const QJsonObject page = send("GET", "/api/v1/performers/me/link-page").object();
    // Each flag adds 0 or 1, so the sum is the number of spotlighted links, and exactly one may
    // be.
    int spotlights = 0;
    for (const QJsonValue& link : page.value("links").toArray())
        spotlights += link.toObject().value("spotlight").toBool();
    QCOMPARE(spotlights, 1);
    const QJsonArray links = page.value("links").toArray();
    QCOMPARE(findById(links, Fixture::embedLink).value("kind").toString(), QString("embed"));
    // Two links are out of sight for different reasons, one hidden and one outside its time
    // window, while the plain link is visible. The service works out visible_now; the client does
    // not have to.
    QVERIFY(!findById(links, Fixture::hiddenLink).value("visible_now").toBool());
    QVERIFY(!findById(links, Fixture::windowedLink).value("visible_now").toBool());
    QVERIFY(findById(links, Fixture::plainLink).value("visible_now").toBool());
    QCOMPARE(page.value("themes").toArray(), QJsonArray({"classic", "midnight", "sunset"}));

    // The terms need a heading and a list item after a line break, so that the client's text
    // rendering has both to deal with.
    const QString markdown =
        send("GET", "/api/v1/legal/performer-terms").object().value("content_markdown").toString();
    QVERIFY(markdown.contains("\n## ") && markdown.contains("\n- "));

    const Answer png = send("GET", "/api/v1/performers/me/qr.png");
    QCOMPARE(png.contentType, QByteArray("image/png"));
    QVERIFY(!QImage::fromData(png.body, "PNG").isNull());
}

// Walks the members of each session whose name ends in _at and allows two forms: whole seconds or
// exactly six decimals, both with a closing Z. An offset or three decimals would fail.
void tst_Standin::datesAreUtcWithOrWithoutMicroseconds() {
    static const QRegularExpression form(
        "^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d{6})?Z$");
    int withFraction = 0, without = 0;
    for (const QJsonValue& s : send("GET", "/api/v1/sessions").array()) {
        const QJsonObject session = s.toObject();
        for (auto it = session.begin(); it != session.end(); ++it) {
            if (!it.key().endsWith("_at"))
                continue;
            // Group 1 is the fraction with its point, so it is 7 characters long when present and
            // 0 when absent. That length decides which counter goes up.
            const auto match = form.match(it->toString());
            QVERIFY2(match.hasMatch(), qPrintable(it->toString()));
            (match.capturedLength(1) ? withFraction : without) += 1;
        }
    }
    // Both forms must occur, so a client that can read just one of them is caught by the fixture.
    QVERIFY(withFraction > without);
    QVERIFY(without > 0);
}

// The requests carry a valid token, so the refusal is about the route and not about sign-in. A
// known path with the wrong method also answers 404 rather than 405, and a trailing slash is not
// dropped.
void tst_Standin::unknownRoutesAnswerRouteNotFound_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::newRow("outside both services") << QByteArray("GET") << "/nope";
    QTest::newRow("unknown API path") << QByteArray("GET") << "/api/v1/nope";
    QTest::newRow("trailing slash") << QByteArray("GET") << "/api/v1/sessions/";
    QTest::newRow("unknown action")
        << QByteArray("POST") << "/api/v1/sessions/ses_live_brunch/explode";
    QTest::newRow("wrong method") << QByteArray("DELETE") << "/api/v1/sessions";
    QTest::newRow("sign-in path, GET") << QByteArray("GET") << "/auth/native/refresh";
}

void tst_Standin::unknownRoutesAnswerRouteNotFound() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    const Answer answer = send(method, path);
    QCOMPARE(answer.status, 404);
    QCOMPARE(answer.code(), QString("route_not_found"));
    QVERIFY(!answer.object().value("error").toObject().value("message").toString().isEmpty());
}

// The id is changed in the venue and in its sessions, because the history is matched by venue_id.
// Changing the venue alone would give an empty list instead of the two performances.
void tst_Standin::identifiersAreOnePercentDecodedSegment() {
    m_server->state().findVenue(Fixture::rooftopVenue)->insert("id", "ven inzora+rooftop");
    for (QJsonObject& session : m_server->state().sessions) {
        if (session.value("venue_id").toString() == Fixture::rooftopVenue)
            session.insert("venue_id", "ven inzora+rooftop");
    }
    // %20 becomes a space and %2B a plus. A plus decoded a second time would turn into a space and
    // the venue would not be found.
    const Answer spaced = send("GET", "/api/v1/venues/ven%20inzora%2Brooftop/history");
    QCOMPARE(spaced.status, 200);
    QCOMPARE(spaced.array().size(), 2);
    // An escaped slash stays inside the identifier. The answer is venue_not_found, so the route
    // did match; had the slash split the path, the answer would be route_not_found.
    const Answer slash = send("GET", "/api/v1/venues/ven_inzora_rooftop%2Fhistory/history");
    QCOMPARE(slash.status, 404);
    QCOMPARE(slash.code(), QString("venue_not_found"));
    // Index 3 follows api, v1 and venues, and holds the id after decoding, slash included.
    QCOMPARE(m_server->requests().last().pathSegments().at(3),
             QString("ven_inzora_rooftop/history"));
}

void tst_Standin::recordsRequestsAsReceived() {
    QSignalSpy received(m_server.get(), &StandinServer::requestReceived);
    // Emptied first, so the counts and indexes below speak of the two requests of this test.
    m_server->clearRequests();
    send("GET", "/api/v1/venues/places?q=caf%C3%A9+bar&q=2&lat=-1.94410", {}, {},
         {{"X-First", "1"}, {"Idempotency-Key", "K"}, {"X-Second", "2"}});
    sendJson("POST", "/api/v1/sessions", {{"title", "Recorded"}, {"announce_to_fans", false}});

    QCOMPARE(received.size(), 2);
    const QList<RecordedRequest> requests = m_server->requests();
    QCOMPARE(requests.size(), 2);
    const RecordedRequest& get = requests[0];
    QCOMPARE(get.method, QByteArray("GET"));
    QCOMPARE(get.path, QString("/api/v1/venues/places"));
    // The query is kept as a list, not a map: the repeated q stays twice and in order. The plus
    // reads as a space, the escaped letter is decoded, and the latitude keeps its last zero
    // because it is stored as text.
    const QList<std::pair<QString, QString>> query{
        {"q", "café bar"}, {"q", "2"}, {"lat", "-1.94410"}};
    QCOMPARE(get.query, query);
    // Other headers may stand between the two, so just their relative order is checked. Both start
    // at -1, and the test needs first to be found and second to come after it.
    qsizetype first = -1, second = -1;
    for (qsizetype i = 0; i < get.headers.size(); ++i) {
        if (get.headers[i].first == "X-First")
            first = i;
        if (get.headers[i].first == "X-Second")
            second = i;
    }
    QVERIFY(first >= 0 && first < second);
    // Asked for in lower case though it was sent in mixed case: header lookup ignores case.
    QCOMPARE(get.header("idempotency-key"), QByteArray("K"));
    QVERIFY(!get.hasHeader("Content-Type"));
    QCOMPARE(requests[1].jsonBody().value("title").toString(), QString("Recorded"));
    QCOMPARE(m_server->requestsTo("POST", "/api/v1/sessions").size(), 1);
    // The signal carries the recorded request as its argument, so a test can react to a request as
    // it comes in without reading the list.
    QCOMPARE(received.at(1).at(0).value<RecordedRequest>().method, QByteArray("POST"));
}

// --- sign-in and the bearer check -------------------------------------------------------

void tst_Standin::signInFlow() {
    QCOMPARE(signIn("/auth/native/public/request-otp",
                    {{"email", "Keza.Uwase@Example.com"}, {"clientId", "vundel-app"}})
                 .status,
             200);
    // The code was requested with capitals in the address and is looked up with spaces around it.
    // Both lead to the same entry, since the address is trimmed and compared in lower case.
    const QString code = m_server->lastCodeFor(" keza.uwase@example.com ");
    QVERIFY(QRegularExpression("^\\d{6}$").match(code).hasMatch());
    // The wrong code has to differ from the real one whatever that is, so a second value stands
    // ready for the case that the real code is six zeros.
    const QString wrong = code == "000000" ? "111111" : "000000";
    QCOMPARE(
        signIn("/auth/native/public/verify-otp",
               {{"email", "keza.uwase@example.com"}, {"otp", wrong}, {"clientId", "vundel-app"}})
            .status,
        401);

    // The failed attempt before this one has not used up the code: the right one still signs in. A
    // second use of it is then refused.
    const Answer verified =
        signIn("/auth/native/public/verify-otp",
               {{"email", "keza.uwase@example.com"}, {"otp", code}, {"clientId", "vundel-app"}});
    QCOMPARE(verified.status, 200);
    const QJsonObject session = verified.object();
    QCOMPARE(session.value("expiresInSeconds").toInteger(), 3600);
    QCOMPARE(session.value("user").toObject().value("email").toString(),
             QString("keza.uwase@example.com"));
    QVERIFY(!session.value("user").toObject().value("fullName").toString().isEmpty());
    QCOMPARE(
        signIn("/auth/native/public/verify-otp",
               {{"email", "keza.uwase@example.com"}, {"otp", code}, {"clientId", "vundel-app"}})
            .status,
        401); // a code is good once

    const QByteArray firstAccess = "Bearer " + session.value("token").toString().toUtf8();
    QCOMPARE(send("GET", "/api/v1/account/me", {}, {}, {{"Authorization", firstAccess}}).status,
             200);

    // A refresh hands out a new refresh token and ends the old one. A client that fails to store
    // the new token cannot refresh again.
    const QString firstRefresh = session.value("refreshToken").toString();
    const Answer refreshed =
        signIn("/auth/native/refresh", {{"token", firstRefresh}, {"clientId", "vundel-app"}});
    QCOMPARE(refreshed.status, 200);
    const QString secondRefresh = refreshed.object().value("refreshToken").toString();
    QVERIFY(!secondRefresh.isEmpty() && secondRefresh != firstRefresh);
    QCOMPARE(signIn("/auth/native/refresh", {{"token", firstRefresh}, {"clientId", "vundel-app"}})
                 .status,
             401); // rotated away
    const QByteArray secondAccess =
        "Bearer " + refreshed.object().value("token").toString().toUtf8();
    QCOMPARE(send("GET", "/api/v1/account/me", {}, {}, {{"Authorization", secondAccess}}).status,
             200);

    // Logout is given the refresh token but ends the whole session: the refresh token and the
    // access token that belongs to it are both refused afterwards.
    QCOMPARE(signIn("/auth/native/logout", {{"token", secondRefresh}, {"clientId", "vundel-app"}})
                 .status,
             200);
    QCOMPARE(signIn("/auth/native/refresh", {{"token", secondRefresh}, {"clientId", "vundel-app"}})
                 .status,
             401);
    QCOMPARE(send("GET", "/api/v1/account/me", {}, {}, {{"Authorization", secondAccess}}).status,
             401);

    // With a fixed code a test can type the code without asking the server for it. It applies to
    // codes requested after this call.
    m_server->setFixedCode("424242");
    signIn("/auth/native/public/request-otp", {{"email", "a@b.rw"}, {"clientId", "vundel-app"}});
    QCOMPARE(m_server->lastCodeFor("a@b.rw"), QString("424242"));
}

// All rows expect 400. The client id must be present and be the app's own, the body must be a JSON
// object, and a code sent as a number is refused even though its digits would do as text.
void tst_Standin::signInRefusesMalformedBodies_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    const QString request = "/auth/native/public/request-otp";
    QTest::newRow("no client") << request << QByteArray(R"({"email":"a@b.rw"})");
    QTest::newRow("other client") << request
                                  << QByteArray(R"({"email":"a@b.rw","clientId":"web"})");
    QTest::newRow("not JSON") << request << QByteArray("email=a@b.rw");
    QTest::newRow("array") << request << QByteArray(R"(["a@b.rw"])");
    QTest::newRow("not an address")
        << request << QByteArray(R"({"email":"ab.rw","clientId":"vundel-app"})");
    QTest::newRow("numeric code")
        << "/auth/native/public/verify-otp"
        << QByteArray(R"({"email":"a@b.rw","otp":123456,"clientId":"vundel-app"})");
    QTest::newRow("refresh without token")
        << "/auth/native/refresh" << QByteArray(R"({"clientId":"vundel-app"})");
    QTest::newRow("logout without client")
        << "/auth/native/logout" << QByteArray(R"({"token":"x"})");
}

void tst_Standin::signInRefusesMalformedBodies() {
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QCOMPARE(send("POST", path, body, "application/json", {{"Authorization", {}}}).status, 400);
}

// The word TOKEN stands for the real token, which does not exist yet: the data function runs
// before init. The status 200 means that the bearer check lets the request through, not that the
// answer itself is 200.
void tst_Standin::bearerCheck_data() {
    QTest::addColumn<QByteArray>("authorization");
    QTest::addColumn<bool>("expireFirst");
    QTest::addColumn<int>("status");
    QTest::newRow("none") << QByteArray() << false << 401;
    QTest::newRow("basic") << QByteArray("Basic a2V6YTpwdw==") << false << 401;
    QTest::newRow("unknown token") << QByteArray("Bearer vat_made_up") << false << 401;
    QTest::newRow("scheme in lower case") << QByteArray("bearer TOKEN") << false << 200;
    QTest::newRow("expired") << QByteArray("Bearer TOKEN") << true << 401;
}

void tst_Standin::bearerCheck() {
    QFETCH(QByteArray, authorization);
    QFETCH(bool, expireFirst);
    QFETCH(int, status);
    if (expireFirst)
        m_server->expireAccessTokens();
    authorization.replace("TOKEN", m_token.toUtf8());
    // An unknown route is asked for on purpose. The bearer check comes before routing, so bad
    // credentials give 401, and good ones show by getting as far as route_not_found.
    const Answer answer = send("GET", "/api/v1/nope", {}, {}, {{"Authorization", authorization}});
    if (status == 200) {
        QCOMPARE(answer.code(), QString("route_not_found")); // past the check
        return;
    }
    QCOMPARE(answer.status, 401);
    QCOMPARE(answer.code(), QString("unauthenticated"));
    // The 401 also has to name the scheme in WWW-Authenticate, and for an expired token the body
    // says so, which tells that case from an unknown token.
    QVERIFY(answer.header("WWW-Authenticate").startsWith("Bearer"));
    if (expireFirst) {
        QVERIFY(answer.body.contains("expired"));
        m_token = m_server->issueSession().accessToken; // tokens issued later are fine
        QCOMPARE(send("GET", "/api/v1/account/me").status, 200);
    }
}

// --- test hooks ---------------------------------------------------------------------------

void tst_Standin::failNextReplacesAnswersAndLeavesStateAlone() {
    // The numbers are first how many requests to fail and then the status. Two of the three GET
    // requests below fail and the third is answered normally. Failures planned for different
    // routes are counted separately and do not use each other up.
    m_server->failNextWithError("GET", "/api/v1/sessions", 2, 503, "maintenance", "Back soon.");
    m_server->failNext("", QRegularExpression("/api/v1/venues/[^/]+/history"), 1, 500, "oops",
                       "text/plain");
    m_server->failNext("POST", "/api/v1/performers/me/withdrawals", 1, 502, {});

    QCOMPARE(send("POST", "/api/v1/sessions/ses_live_brunch/pause").status, 200); // other path
    for (int i = 0; i < 2; ++i) {
        const Answer failed = send("GET", "/api/v1/sessions");
        QCOMPARE(failed.status, 503);
        QCOMPARE(failed.code(), QString("maintenance"));
        QCOMPARE(failed.object().value("error").toObject().value("message").toString(),
                 QString("Back soon."));
    }
    QCOMPARE(send("GET", "/api/v1/sessions").status, 200);

    // The id in this path does not exist, yet the planned failure answers and not venue_not_found:
    // the hook replaces whatever the answer would have been. The next request to such a path is
    // served again.
    const Answer plain = send("GET", "/api/v1/venues/anything/history");
    QCOMPARE(plain.status, 500);
    QCOMPARE(plain.body, QByteArray("oops"));
    QCOMPARE(plain.contentType, QByteArray("text/plain"));
    QCOMPARE(send("GET", "/api/v1/venues/ven_inzora_rooftop/history").status, 200);

    // The planned 502 must leave the balance alone. A client that tries again after such an answer
    // then starts from the same money, with nothing half done.
    const qint64 before = earnings().value("available_minor").toInteger();
    const Answer refused =
        sendJson("POST", "/api/v1/performers/me/withdrawals",
                 {{"amount_minor", 5000}, {"currency", "RWF"}}, {{"Idempotency-Key", "K-fail"}});
    QCOMPARE(refused.status, 502);
    QCOMPARE(earnings().value("available_minor").toInteger(), before);
    // A failed request is recorded like any other, so tests can count attempts and not just
    // successes.
    QCOMPARE(m_server->requestsTo("POST", "/api/v1/performers/me/withdrawals").size(), 1);
}

void tst_Standin::delayNextHoldsOnlyTheAnswer() {
    QSignalSpy received(m_server.get(), &StandinServer::requestReceived);
    // The delay of a minute is far longer than the test takes, so the held answer cannot slip out
    // while the other checks run.
    m_server->delayNext("POST", QRegularExpression("/api/v1/sessions/[^/]+/start"), 1, 60000);
    QNetworkReply* held = start("POST", "/api/v1/sessions/ses_draft_friday/start", "", {}, {});
    // start has just queued the request. Waiting for the signal runs the event loop until the
    // server has it; reading the state earlier would find the session still a draft.
    QVERIFY(received.wait(5000));

    // Applied at once; other connections are answered while this one waits.
    QCOMPARE(m_server->state().findSession(Fixture::draftSession)->value("state").toString(),
             QString("live"));
    QCOMPARE(send("GET", "/api/v1/account/me").status, 200);
    QVERIFY(!held->isFinished());
    held->abort(); // the client gives up; the held answer goes nowhere
    held->deleteLater();

    // Two answers are held for 20 ms: the one that is abandoned and the one that follows. The
    // second request must get its own complete answer, though the first went to a client that has
    // gone.
    m_server->delayNext("GET", "/api/v1/account/me", 2, 20);
    QNetworkReply* abandoned = start("GET", "/api/v1/account/me", {}, {}, {});
    // wait counts signals that arrive while it runs, so the requests received earlier in this test
    // do not satisfy it.
    QVERIFY(received.wait(5000));
    abandoned->abort();
    abandoned->deleteLater();
    const Answer late = send("GET", "/api/v1/account/me");
    QCOMPARE(late.status, 200);
    QCOMPARE(late.object().value("id").toString(), QString(Fixture::accountId));
    QCOMPARE(send("GET", "/api/v1/performers/me").status, 200);
}

// --- sessions -----------------------------------------------------------------------------

void tst_Standin::sessionActions_data() {
    // Six rows are allowed moves and six are refusals. For an allowed move, stampSet names the
    // time that must now equal updated_at and stampGone the member that must be gone; an empty
    // name skips the check.
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outcome"); // the new state, or the error code
    QTest::addColumn<QString>("stampSet");
    QTest::addColumn<QString>("stampGone");
    const QString draft = Fixture::draftSession, live = Fixture::liveSession,
                  paused = Fixture::pausedSession, ended = Fixture::endedSession,
                  cancelled = Fixture::cancelledSession;
    QTest::newRow("start draft") << draft << "start" << 200 << "live"
                                 << "started_at"
                                 << "";
    QTest::newRow("pause live") << live << "pause" << 200 << "paused"
                                << "paused_at"
                                << "";
    QTest::newRow("resume paused") << paused << "resume" << 200 << "live"
                                   << ""
                                   << "paused_at";
    QTest::newRow("end live") << live << "end" << 200 << "ended"
                              << "ended_at"
                              << "";
    // Ending a paused session does two things at once: it sets ended_at and drops paused_at, so
    // the session does not look paused and ended together.
    QTest::newRow("end paused") << paused << "end" << 200 << "ended"
                                << "ended_at"
                                << "paused_at";
    QTest::newRow("cancel draft") << draft << "cancel" << 200 << "cancelled"
                                  << ""
                                  << "";
    QTest::newRow("start live") << live << "start" << 409 << "invalid_state"
                                << ""
                                << "";
    QTest::newRow("resume live") << live << "resume" << 409 << "invalid_state"
                                 << ""
                                 << "";
    QTest::newRow("cancel live") << live << "cancel" << 409 << "invalid_state"
                                 << ""
                                 << "";
    QTest::newRow("pause ended") << ended << "pause" << 409 << "invalid_state"
                                 << ""
                                 << "";
    QTest::newRow("start cancelled") << cancelled << "start" << 409 << "invalid_state"
                                     << ""
                                     << "";
    QTest::newRow("unknown session") << "ses_nope"
                                     << "start" << 404 << "session_not_found"
                                     << ""
                                     << "";
}

void tst_Standin::sessionActions() {
    QFETCH(QString, session);
    QFETCH(QString, action);
    QFETCH(int, status);
    QFETCH(QString, outcome);
    QFETCH(QString, stampSet);
    QFETCH(QString, stampGone);
    // For the unknown session findById finds nothing before and after, so the comparison below
    // holds with two empty objects.
    const QJsonObject before = findById(send("GET", "/api/v1/sessions").array(), session);

    const Answer answer = send("POST", "/api/v1/sessions/" + session + "/" + action);
    QCOMPARE(answer.status, status);
    const QJsonObject after = findById(send("GET", "/api/v1/sessions").array(), session);
    if (status != 200) {
        QCOMPARE(answer.code(), outcome);
        // A refused action must change nothing, not even updated_at, because the whole object is
        // compared.
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(answer.object(), after);
    QCOMPARE(after.value("state").toString(), outcome);
    // Compared as text. Two changes within the same second still differ if the time has a
    // fraction, so the stamps need more than whole seconds.
    QVERIFY(after.value("updated_at").toString() != before.value("updated_at").toString());
    if (!stampSet.isEmpty())
        QCOMPARE(after.value(stampSet).toString(), after.value("updated_at").toString());
    if (!stampGone.isEmpty())
        QVERIFY(!after.contains(stampGone));
}

// The draft session can be started in the unchanged fixture, as sessionActions shows. Each row
// spoils one thing, so the refusal can be put down to that change.
void tst_Standin::startNeedsAnActiveProfileAllowedToGoLive_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::newRow("terms to accept") << "terms" << 403 << "terms_acceptance_required";
    QTest::newRow("gifts-only category") << "category" << 403 << "live_not_allowed";
    QTest::newRow("profile under review") << "pending" << 403 << "performer_not_active";
}

void tst_Standin::startNeedsAnActiveProfileAllowedToGoLive() {
    QFETCH(QString, change);
    QFETCH(int, status);
    QFETCH(QString, code);
    // A reference into the server's own state: the edits take effect for the next request without
    // one being sent for them. It would dangle after resetState or after the account is gone, so
    // it is used right away.
    QJsonObject& performer = *m_server->state().performer;
    if (change == "terms") {
        // value returns a copy of the nested object. The changed copy has to be inserted again, or
        // the profile would keep its old terms.
        QJsonObject terms = performer.value("terms").toObject();
        terms.insert("acceptance_required", true);
        performer.insert("terms", terms);
    } else if (change == "category") {
        // The index relies on the order of the fixture's categories; moving them would put another
        // category here and change what the row tests.
        performer.insert("category", m_server->state().businessCategories[2]); // hotel
    } else {
        performer.insert("status", "pending");
    }
    const Answer answer =
        send("POST", QString("/api/v1/sessions/%1/start").arg(Fixture::draftSession));
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.code(), code);
}

void tst_Standin::createdSessionTakesPosters() {
    // The input is untidy on purpose. The title comes back trimmed, and 20:00 at +02:00 comes back
    // as 18:00 in UTC. Members that were not given, such as the poster and the goal, are absent
    // from the answer rather than null.
    const Answer created = sendJson("POST", "/api/v1/sessions",
                                    {{"title", "  Saturday Rumba  "},
                                     {"venue_id", Fixture::rooftopVenue},
                                     {"scheduled_start_at", "2031-05-01T20:00:00+02:00"},
                                     {"announce_to_fans", true},
                                     {"min_tip_minor", 500}});
    QCOMPARE(created.status, 201);
    const QJsonObject session = created.object();
    const QString id = session.value("id").toString();
    QCOMPARE(session.value("state").toString(), QString("draft"));
    QCOMPARE(session.value("title").toString(), QString("Saturday Rumba"));
    QCOMPARE(session.value("scheduled_start_at").toString(), QString("2031-05-01T18:00:00Z"));
    QVERIFY(!session.contains("poster_url") && !session.contains("tip_goal"));
    // The new session is first in the list, and the list holds the same object that the creation
    // returned.
    QCOMPARE(send("GET", "/api/v1/sessions").array().first().toObject(), session);

    const QByteArray jpeg = jpegBytes();
    const Answer uploaded = send("PUT", "/api/v1/sessions/" + id + "/poster", jpeg, "image/jpeg");
    QCOMPARE(uploaded.status, 200);
    const QString posterUrl = uploaded.object().value("poster_url").toString();
    QVERIFY(posterUrl.startsWith(m_server->baseUrl().toString() + "/media/"));
    // The picture is fetched through the network manager directly, so no bearer token goes with
    // it. It must come back byte for byte as uploaded, with its content type.
    const Answer picture = finish(m_network->get(QNetworkRequest(QUrl(posterUrl))));
    QCOMPARE(picture.body, jpeg);
    QCOMPARE(picture.contentType, QByteArray("image/jpeg"));
    // The poster list is newest first, so the upload leads it and the last entry is a different,
    // older poster that can be reused below.
    const QJsonArray posters = send("GET", "/api/v1/performers/me/posters").array();
    QCOMPARE(posters.first().toObject().value("poster_url").toString(), posterUrl);
    QCOMPARE(posters.first().toObject().value("session_title").toString(),
             QString("Saturday Rumba"));

    const QString older = posters.last().toObject().value("poster_url").toString();
    const Answer reused =
        sendJson("POST", "/api/v1/sessions/" + id + "/poster/reuse", {{"poster_url", older}});
    QCOMPARE(reused.status, 200);
    QCOMPARE(reused.object().value("poster_url").toString(), older);
    // Reuse takes addresses from the performer's own posters. Any other address is refused, even
    // though it is well formed.
    const Answer unknown = sendJson("POST", "/api/v1/sessions/" + id + "/poster/reuse",
                                    {{"poster_url", "https://elsewhere.example/p.jpg"}});
    QCOMPARE(unknown.status, 422);
    QCOMPARE(unknown.code(), QString("poster_not_found"));
}

void tst_Standin::bodiesAreReadStrictly_data() {
    // The table separates three kinds of refusal: 400 when the body has the wrong shape or type,
    // 415 when the content type is not JSON, and 422 when the body is readable but a value is not
    // acceptable.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    const QByteArray json = "application/json";
    QTest::newRow("not JSON") << QByteArray("{title:") << json << 400 << "invalid_request";
    QTest::newRow("array") << QByteArray("[]") << json << 400 << "invalid_request";
    QTest::newRow("no title") << QByteArray(R"({"announce_to_fans":true})") << json << 400
                              << "invalid_request";
    QTest::newRow("title number") << QByteArray(R"({"title":7,"announce_to_fans":true})") << json
                                  << 400 << "invalid_request";
    QTest::newRow("null title") << QByteArray(R"({"title":null,"announce_to_fans":true})") << json
                                << 400 << "invalid_request";
    QTest::newRow("no announce flag")
        << QByteArray(R"({"title":"Gig"})") << json << 400 << "invalid_request";
    // A time without a zone could mean different moments, and a day alone has no time at all. Both
    // are turned down rather than completed with a guess.
    QTest::newRow("date without zone")
        << QByteArray(
               R"({"title":"Gig","announce_to_fans":true,"scheduled_start_at":"2031-05-01T18:00:00"})")
        << json << 400 << "invalid_request";
    QTest::newRow("date alone")
        << QByteArray(
               R"({"title":"Gig","announce_to_fans":true,"scheduled_start_at":"2031-05-01"})")
        << json << 400 << "invalid_request";
    QTest::newRow("fractional amount")
        << QByteArray(R"({"title":"Gig","announce_to_fans":true,"min_tip_minor":2.5})") << json
        << 400 << "invalid_request";
    QTest::newRow("text/plain") << QByteArray(R"({"title":"Gig","announce_to_fans":true})")
                                << QByteArray("text/plain") << 415 << "unsupported_media_type";
    // The title has a letter in it, but after trimming it is one character long, and that is too
    // short. The length is checked on the trimmed text.
    QTest::newRow("blank title") << QByteArray(R"({"title":"  a ","announce_to_fans":true})")
                                 << json << 422 << "validation_failed";
    QTest::newRow("zero smallest gift")
        << QByteArray(R"({"title":"Gig","announce_to_fans":true,"min_tip_minor":0})") << json << 422
        << "validation_failed";
    QTest::newRow("unknown venue")
        << QByteArray(R"({"title":"Gig","announce_to_fans":true,"venue_id":"ven_nope"})") << json
        << 422 << "venue_not_found";
    // Members the service does not know are passed over, so a newer client can send more without
    // being refused.
    QTest::newRow("unknown members ignored")
        << QByteArray(R"({"title":"Gig","announce_to_fans":false,"colour":"red"})") << json << 201
        << "";
}

void tst_Standin::bodiesAreReadStrictly() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(int, status);
    QFETCH(QString, code);
    const qsizetype before = m_server->state().sessions.size();
    const Answer answer = send("POST", "/api/v1/sessions", body, contentType);
    QCOMPARE(answer.status, status);
    // A successful answer has no error member, so code() is empty, which is what the last row
    // expects.
    QCOMPARE(answer.code(), code);
    QCOMPARE(answer.contentType, QByteArray("application/json"));
    if (status != 201)
        QVERIFY(!answer.object().value("error").toObject().value("message").toString().isEmpty());
    // A refused body must not leave a session behind, and an accepted one adds exactly one.
    QCOMPARE(m_server->state().sessions.size(), before + (status == 201 ? 1 : 0));
}

void tst_Standin::uploadsMustBePictures_data() {
    // The rows cover the declared type, an empty body, bytes that do not match the declared type,
    // and storage that is not available. In the last one the picture itself is fine, so the 503
    // comes from the switch in the state alone.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("mediaDown");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    const QByteArray png("\x89PNG\r\n\x1A\n0000", 12);
    QTest::newRow("not a picture type") << jpegBytes() << QByteArray("application/octet-stream")
                                        << false << 415 << "unsupported_media_type";
    QTest::newRow("empty") << QByteArray("") << QByteArray("image/jpeg") << false << 400
                           << "invalid_request";
    QTest::newRow("PNG sent as JPEG")
        << png << QByteArray("image/jpeg") << false << 422 << "invalid_image";
    QTest::newRow("storage down") << jpegBytes() << QByteArray("image/jpeg") << true << 503
                                  << "media_unavailable";
}

void tst_Standin::uploadsMustBePictures() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, mediaDown);
    QFETCH(int, status);
    QFETCH(QString, code);
    m_server->state().mediaAvailable = !mediaDown;
    // Poster, avatar and cover must refuse in the same way. The three go through one loop, so a
    // rule changed for one of them shows up here.
    for (const QString& path : {QString("/api/v1/sessions/%1/poster").arg(Fixture::liveSession),
                                QString("/api/v1/performers/me/avatar"),
                                QString("/api/v1/performers/me/link-page/cover")}) {
        const Answer answer = send("PUT", path, body, contentType);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
    }
}

// --- money, terms and registration -----------------------------------------------------------

void tst_Standin::withdrawalMovesMoneyOnceAndCancelGivesItBack() {
    // Kept as the reference for the whole test: moved compares later balances with this one, not
    // with the step before.
    const QJsonObject before = earnings();
    const QJsonObject body{{"amount_minor", 5000}, {"currency", "RWF"}};
    const Answer asked =
        sendJson("POST", "/api/v1/performers/me/withdrawals", body, {{"Idempotency-Key", "K-1"}});
    QCOMPARE(asked.status, 201);
    const QJsonObject withdrawal = asked.object();
    QCOMPARE(withdrawal.value("status").toString(), QString("requested"));
    QCOMPARE(withdrawal.value("amount_minor").toInteger(), 5000);
    // The fee comes out of the amount and is not added on top. The balance falls by the 5000 asked
    // for, and the payout is 5000 less the fee.
    QCOMPARE(withdrawal.value("payout_amount_minor").toInteger(),
             5000 - before.value("withdrawal_fee_minor").toInteger());
    // True when the amount has left the available money and entered the pending withdrawals,
    // measured from before. With 0 it means that everything is back where it started.
    const auto moved = [&](const QJsonObject& now, qint64 amount) {
        return now.value("available_minor").toInteger() ==
                   before.value("available_minor").toInteger() - amount &&
               now.value("pending_withdrawal_minor").toInteger() ==
                   before.value("pending_withdrawal_minor").toInteger() + amount;
    };
    QVERIFY(moved(earnings(), 5000));

    // The same key with the same body returns the first withdrawal and moves no more money, so a
    // client may repeat a request whose answer it lost.
    const Answer repeated =
        sendJson("POST", "/api/v1/performers/me/withdrawals", body, {{"Idempotency-Key", "K-1"}});
    QCOMPARE(repeated.object().value("id"), withdrawal.value("id"));
    QVERIFY(moved(earnings(), 5000));
    QCOMPARE(send("GET", "/api/v1/performers/me/withdrawals").array().first().toObject(),
             withdrawal);
    // The same key with another amount is neither a repeat nor a new request, so it is refused
    // instead of being answered with the old withdrawal.
    const Answer reused =
        sendJson("POST", "/api/v1/performers/me/withdrawals",
                 {{"amount_minor", 6000}, {"currency", "RWF"}}, {{"Idempotency-Key", "K-1"}});
    QCOMPARE(reused.status, 422);
    QCOMPARE(reused.code(), QString("idempotency_key_reused"));

    const QString cancelPath =
        "/api/v1/performers/me/withdrawals/" + withdrawal.value("id").toString() + "/cancel";
    // Cancelling returns the money and stamps completed_at. It works once: the second attempt is
    // refused, as is cancelling a withdrawal that is already paid.
    const Answer cancelled = send("POST", cancelPath);
    QCOMPARE(cancelled.status, 200);
    QCOMPARE(cancelled.object().value("status").toString(), QString("cancelled"));
    QVERIFY(cancelled.object().contains("completed_at"));
    QVERIFY(moved(earnings(), 0));
    QCOMPARE(send("POST", cancelPath).code(), QString("invalid_state"));
    QCOMPARE(
        send("POST",
             QString("/api/v1/performers/me/withdrawals/%1/cancel").arg(Fixture::paidWithdrawal))
            .status,
        409);
    QCOMPARE(send("POST", "/api/v1/performers/me/withdrawals/wd_nope/cancel").code(),
             QString("withdrawal_not_found"));
}

void tst_Standin::withdrawalRefusals_data() {
    // The fixture's available balance is 184600, so the two rows around it test the edge: the
    // whole balance can be withdrawn, one unit more cannot. The row without a key relies on start
    // leaving out a header with an empty value.
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("balanceDown");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::newRow("no key") << qint64(5000) << "RWF" << QByteArray() << false << 400
                            << "invalid_request";
    QTest::newRow("above the balance")
        << qint64(184601) << "RWF" << QByteArray("K") << false << 422 << "insufficient_balance";
    QTest::newRow("whole balance is fine")
        << qint64(184600) << "RWF" << QByteArray("K") << false << 201 << "";
    QTest::newRow("below the minimum")
        << qint64(999) << "RWF" << QByteArray("K") << false << 422 << "withdrawal_below_minimum";
    QTest::newRow("other currency")
        << qint64(5000) << "USD" << QByteArray("K") << false << 422 << "unsupported_currency";
    QTest::newRow("balance under review")
        << qint64(5000) << "RWF" << QByteArray("K") << true << 409 << "balance_unavailable";
}

void tst_Standin::withdrawalRefusals() {
    QFETCH(qint64, amount);
    QFETCH(QString, currency);
    QFETCH(QByteArray, key);
    QFETCH(bool, balanceDown);
    QFETCH(int, status);
    QFETCH(QString, code);
    // Set before the first reading, so before and after are taken under the same conditions and
    // can be compared as whole objects.
    m_server->state().balanceAvailable = !balanceDown;
    const QJsonObject before = earnings();
    const Answer answer =
        sendJson("POST", "/api/v1/performers/me/withdrawals",
                 {{"amount_minor", amount}, {"currency", currency}}, {{"Idempotency-Key", key}});
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.code(), code);
    if (status != 201)
        QCOMPARE(earnings(), before);
    else
        QCOMPARE(earnings().value("available_minor").toInteger(), 0);
}

void tst_Standin::termsAcceptance() {
    QJsonObject& performer = *m_server->state().performer;
    // The whole terms member is replaced, so accepted_at is gone too and its presence at the end
    // shows that the acceptance set it.
    performer.insert("terms", QJsonObject{{"current_version", Fixture::termsVersion},
                                          {"accepted_version", Fixture::outdatedTermsVersion},
                                          {"acceptance_required", true}});
    // Accepting the older version is refused with 409, although that is the version the profile
    // already has: what counts is the current one.
    const Answer outdated = sendJson("POST", "/api/v1/performers/me/terms",
                                     {{"terms_version", Fixture::outdatedTermsVersion}});
    QCOMPARE(outdated.status, 409);
    QCOMPARE(outdated.code(), QString("terms_version_outdated"));

    const Answer accepted =
        sendJson("POST", "/api/v1/performers/me/terms", {{"terms_version", Fixture::termsVersion}});
    QCOMPARE(accepted.status, 200);
    const QJsonObject terms = accepted.object().value("terms").toObject();
    QCOMPARE(terms.value("accepted_version").toString(), QString(Fixture::termsVersion));
    QVERIFY(!terms.value("acceptance_required").toBool());
    QVERIFY(terms.contains("accepted_at"));
    // The answer to the acceptance is the complete profile, and a later read gives the same, so a
    // client can use the answer without asking again.
    QCOMPARE(send("GET", "/api/v1/performers/me").object(), accepted.object());
}

namespace {

// A registration that is accepted as it stands. Tests change one member of the copy they get, so a
// refusal can be traced to that member. The phone number has spaces, which the service removes.
QJsonObject registration() {
    return QJsonObject{{"full_name", "Umuhire Grace"},
                       {"email", "umuhire.events@example.com"},
                       {"phone", "+250 722 555 019"},
                       {"stage_name", "Umuhire Events"},
                       {"category", "bar"},
                       {"terms_version", Fixture::termsVersion},
                       {"accept_terms", true}};
}

} // namespace

void tst_Standin::newcomerRegisters() {
    // The account exists but has no performer profile. The token from init still works after the
    // reset, since the requests below are answered as a signed-in account's.
    m_server->resetState(Fixture::Kind::newcomer);
    const Answer none = send("GET", "/api/v1/performers/me");
    QCOMPARE(none.status, 404);
    QCOMPARE(none.code(), QString("performer_not_found"));
    // Without a profile the routes below it answer performer_not_found too, and not an empty
    // balance.
    QCOMPARE(send("GET", "/api/v1/performers/me/earnings").code(), QString("performer_not_found"));
    QCOMPARE(send("GET", "/api/v1/account/me").object().value("roles").toArray(),
             QJsonArray{"attendee"});

    // Registration creates the profile as pending, adds the performer role to the account and
    // starts the balance at zero. The three are read back through their own routes, which shows
    // that they come from the stored state.
    const Answer registered = sendJson("POST", "/api/v1/performers/registration", registration());
    QCOMPARE(registered.status, 201);
    const QJsonObject performer = registered.object();
    QCOMPARE(performer.value("status").toString(), QString("pending"));
    QCOMPARE(performer.value("phone").toString(), QString("+250722555019"));
    QVERIFY(
        QRegularExpression("^[A-Z0-9]{6}$").match(performer.value("code").toString()).hasMatch());
    QVERIFY(!performer.contains("bio"));
    QCOMPARE(send("GET", "/api/v1/performers/me").object(), performer);
    QVERIFY(
        send("GET", "/api/v1/account/me").object().value("roles").toArray().contains("performer"));
    QCOMPARE(
        send("GET", "/api/v1/performers/me/earnings").object().value("available_minor").toInteger(),
        0);
    // The body that was accepted a moment ago is now refused, because an account can have one
    // profile.
    QCOMPARE(sendJson("POST", "/api/v1/performers/registration", registration()).code(),
             QString("performer_exists"));
}

void tst_Standin::registrationRefusals_data() {
    // The value is a QJsonValue, so one table can hold texts, a flag and a null.
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::newRow("outdated terms") << "terms_version" << QJsonValue(Fixture::outdatedTermsVersion)
                                    << 409 << "terms_version_outdated";
    QTest::newRow("terms not accepted")
        << "accept_terms" << QJsonValue(false) << 422 << "terms_not_accepted";
    QTest::newRow("unknown category")
        << "category" << QJsonValue("casino") << 422 << "invalid_category";
    QTest::newRow("phone of letters")
        << "phone" << QJsonValue("call me") << 422 << "validation_failed";
    // A null for a member that must be there is a fault of shape, hence 400, while a text that
    // breaks a rule gives 422.
    QTest::newRow("no stage name")
        << "stage_name" << QJsonValue(QJsonValue::Null) << 400 << "invalid_request";
}

void tst_Standin::registrationRefusals() {
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(int, status);
    QFETCH(QString, code);
    m_server->resetState(Fixture::Kind::newcomer);
    QJsonObject body = registration();
    // insert replaces the member of that name, and the rest of the valid body stays as it is.
    body.insert(member, value);
    const Answer answer = sendJson("POST", "/api/v1/performers/registration", body);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.code(), code);
    // The refusal must not leave a half-made profile behind, so the state is looked at directly.
    QVERIFY(!m_server->state().performer);
}

// --- profile, venues, blocks ------------------------------------------------------------------

void tst_Standin::profileAndAvatar() {
    const Answer updated = sendJson("PUT", "/api/v1/performers/me",
                                    {{"stage_name", " Keza Live "}, {"bio", "Now with a band."}});
    QCOMPARE(updated.status, 200);
    QCOMPARE(updated.object().value("stage_name").toString(), QString("Keza Live"));
    QCOMPARE(updated.object().value("bio").toString(), QString("Now with a band."));
    // This PUT replaces the profile text as a whole: a bio that is not sent is removed. The link
    // page works the other way round and keeps what is not sent.
    const Answer noBio = sendJson("PUT", "/api/v1/performers/me", {{"stage_name", "Keza Live"}});
    QVERIFY(!noBio.object().contains("bio"));

    const Answer avatar = send("PUT", "/api/v1/performers/me/avatar", jpegBytes(), "image/jpeg");
    QCOMPARE(avatar.status, 200);
    const QString url = avatar.object().value("avatar_url").toString();
    QVERIFY(url.endsWith(".jpg"));
    QCOMPARE(send("GET", "/api/v1/performers/me").object().value("avatar_url").toString(), url);
    // Removing the avatar also removes the member from the profile, so the client sees no address
    // instead of an empty one.
    const Answer removed = send("DELETE", "/api/v1/performers/me/avatar");
    QCOMPARE(removed.status, 200);
    QCOMPARE(removed.object(), QJsonObject());
    QVERIFY(!send("GET", "/api/v1/performers/me").object().contains("avatar_url"));
}

void tst_Standin::venuesAndPlaceSearch() {
    const Answer created = sendJson("POST", "/api/v1/venues",
                                    {{"name", "Café Neo"},
                                     {"location_label", "Kacyiru, Kigali"},
                                     {"google_place_id", "plc_neo_cafe"},
                                     {"lat", -1.94203},
                                     {"lng", 30.08917}});
    QCOMPARE(created.status, 201);
    // A new venue has zero performances, and it has no last_performed_at at all. Its history is an
    // empty list with a good answer, which differs from the error for an unknown venue.
    const QJsonObject venue = created.object();
    QCOMPARE(venue.value("performances").toInteger(), 0);
    QVERIFY(!venue.contains("address") && !venue.contains("last_performed_at"));
    QCOMPARE(findById(send("GET", "/api/v1/venues").array(), venue.value("id").toString()), venue);
    QCOMPARE(send("GET", "/api/v1/venues/" + venue.value("id").toString() + "/history").array(),
             QJsonArray());
    QCOMPARE(send("GET", "/api/v1/venues/ven_nope/history").code(), QString("venue_not_found"));
    // A name of one letter is too short, while the area given with it is acceptable.
    QCOMPARE(
        sendJson("POST", "/api/v1/venues", {{"name", "X"}, {"location_label", "Kigali"}}).code(),
        QString("validation_failed"));

    const QJsonArray kiyovu = send("GET", "/api/v1/venues/places?q=kiyovu").array();
    QCOMPARE(kiyovu.size(), 2);
    for (const QJsonValue& place : kiyovu)
        QVERIFY(place.toObject().value("location_label").toString().contains("Kiyovu"));
    // With a position and no text, the places are ordered by distance, so the one at these
    // coordinates comes first.
    const QJsonArray near = send("GET", "/api/v1/venues/places?lat=-1.95400&lng=30.11600").array();
    QCOMPARE(near.first().toObject().value("place_id").toString(), QString("plc_arena_fanzone"));
    // A latitude that is not a number is an error in the request; it is not ignored in favour of
    // the full list.
    QCOMPARE(send("GET", "/api/v1/venues/places?lat=north&lng=1").status, 400);
    m_server->state().placesAvailable = false;
    const Answer down = send("GET", "/api/v1/venues/places?q=ca");
    QCOMPARE(down.status, 503);
    QCOMPARE(down.code(), QString("places_unavailable"));

    // Photos load without the bearer token.
    const Answer photo =
        send("GET", "/api/v1/places/plc_inzora/photo", {}, {}, {{"Authorization", {}}});
    QCOMPARE(photo.status, 200);
    QVERIFY(!QImage::fromData(photo.body).isNull());
    QCOMPARE(send("GET", "/api/v1/places/plc_nope/photo").status, 404);
}

void tst_Standin::unblockRemovesEveryScope() {
    // This fan's block must vanish from the list and from the summary of the ended session. Both
    // are compared, so removing it in one place alone would fail.
    const QString path = QString("/api/v1/performers/me/blocks/%1").arg(Fixture::sessionBlockedFan);
    QCOMPARE(send("DELETE", path).status, 204);
    const QJsonArray blocks = send("GET", "/api/v1/performers/me/blocks").array();
    QCOMPARE(blocks.size(), 1);
    QCOMPARE(blocks.first().toObject().value("account_id").toString(),
             QString(Fixture::foreverBlockedFan));
    QCOMPARE(send("GET", QString("/api/v1/sessions/%1/summary").arg(Fixture::endedSession))
                 .object()
                 .value("blocked")
                 .toArray(),
             blocks);
    // A second removal reports block_not_found; it does not pass quietly as done.
    QCOMPARE(send("DELETE", path).code(), QString("block_not_found"));
}

// --- link page and QR code -------------------------------------------------------------------

void tst_Standin::linksCreateUpdateDeleteReorder() {
    const QString links = "/api/v1/performers/me/links";
    const Answer created = sendJson("POST", links,
                                    {{"kind", "link"},
                                     {"title", "Booking"},
                                     {"url", "https://booking.example.rw/keza"},
                                     {"enabled", true},
                                     {"spotlight", true}});
    QCOMPARE(created.status, 201);
    const QJsonObject link = created.object();
    const QString id = link.value("id").toString();
    // Positions count from 0 and the fixture has five links at 0 to 4, so the new one gets 5.
    QCOMPARE(link.value("position").toInteger(), 5);
    QVERIFY(link.value("visible_now").toBool());
    QJsonArray page =
        send("GET", "/api/v1/performers/me/link-page").object().value("links").toArray();
    // The page has room for one spotlight. Creating a link that has it takes it from the link that
    // had it before.
    QVERIFY(!findById(page, Fixture::spotlightLink).value("spotlight").toBool()); // one at a time

    // The update gives the link a start in the future, so it is enabled and still not visible now.
    // The thumbnail is not part of the body and survives the update.
    const Answer changed = sendJson("PUT", QString("%1/%2").arg(links, Fixture::spotlightLink),
                                    {{"kind", "link"},
                                     {"title", "Tickets"},
                                     {"url", "https://tickets.example.rw/keza"},
                                     {"enabled", true},
                                     {"spotlight", false},
                                     {"starts_at", "2031-01-01T00:00:00Z"}});
    QCOMPARE(changed.status, 200);
    QCOMPARE(changed.object().value("title").toString(), QString("Tickets"));
    QVERIFY(changed.object().contains("thumbnail_url")); // kept across an update
    QVERIFY(!changed.object().value("visible_now").toBool());

    QCOMPARE(send("DELETE", QString("%1/%2").arg(links, Fixture::embedLink)).status, 204);
    // Six links less one leaves five. The positions are closed up to 0 to 4, without a gap where
    // the deleted link was.
    page = send("GET", "/api/v1/performers/me/link-page").object().value("links").toArray();
    QCOMPARE(page.size(), 5);
    for (qsizetype i = 0; i < page.size(); ++i)
        QCOMPARE(page[i].toObject().value("position").toInteger(), i);
    QCOMPARE(send("DELETE", QString("%1/%2").arg(links, Fixture::embedLink)).code(),
             QString("link_not_found"));

    // Prepending while walking forward turns the order round. The list still holds each id once,
    // which the order route insists on.
    QJsonArray reversed;
    for (const QJsonValue& l : page)
        reversed.prepend(l.toObject().value("id"));
    const Answer reordered = sendJson("PUT", links + "/order", {{"ids", reversed}});
    QCOMPARE(reordered.status, 200);
    const QJsonArray inOrder = reordered.object().value("links").toArray();
    for (qsizetype i = 0; i < inOrder.size(); ++i) {
        QCOMPARE(inOrder[i].toObject().value("id"), reversed[i]);
        QCOMPARE(inOrder[i].toObject().value("position").toInteger(), i);
    }

    // The thumbnail hangs on the link created at the top of this test, whose id has stayed the
    // same through the new order.
    const Answer thumbnail =
        send("PUT", QString("%1/%2/thumbnail").arg(links, id), jpegBytes(), "image/jpeg");
    QCOMPARE(thumbnail.status, 200);
    QVERIFY(thumbnail.object().value("url").toString().startsWith(m_server->baseUrl().toString()));
    QCOMPARE(send("DELETE", QString("%1/%2/thumbnail").arg(links, id)).object(), QJsonObject());
    const Answer cover =
        send("PUT", "/api/v1/performers/me/link-page/cover", jpegBytes(), "image/jpeg");
    QCOMPARE(send("GET", "/api/v1/performers/me/link-page").object().value("cover_url"),
             cover.object().value("url"));
    QCOMPARE(send("DELETE", "/api/v1/performers/me/link-page/cover").object(), QJsonObject());
    QVERIFY(!send("GET", "/api/v1/performers/me/link-page").object().contains("cover_url"));
}

void tst_Standin::reorderNeedsAPermutation_data() {
    QTest::addColumn<QStringList>("ids");
    // The fixture's page has five links. The rows drop one, repeat one on top of that with the
    // count kept at five, swap one for an unknown id, and send none, so comparing the number of
    // ids would not be enough.
    QTest::newRow("one missing") << QStringList{"lnk_tickets", "lnk_single", "lnk_presale",
                                                "lnk_youtube"};
    QTest::newRow("one twice") << QStringList{"lnk_tickets", "lnk_single", "lnk_presale",
                                              "lnk_youtube", "lnk_youtube"};
    QTest::newRow("one unknown") << QStringList{"lnk_tickets", "lnk_single", "lnk_presale",
                                                "lnk_youtube", "lnk_nope"};
    QTest::newRow("empty") << QStringList{};
}

void tst_Standin::reorderNeedsAPermutation() {
    QFETCH(QStringList, ids);
    const QJsonObject before = send("GET", "/api/v1/performers/me/link-page").object();
    const Answer answer = sendJson("PUT", "/api/v1/performers/me/links/order",
                                   {{"ids", QJsonArray::fromStringList(ids)}});
    QCOMPARE(answer.status, 422);
    QCOMPARE(answer.code(), QString("invalid_order"));
    // The whole page is compared, so not even part of the refused order may have been applied.
    QCOMPARE(send("GET", "/api/v1/performers/me/link-page").object(), before);
}

void tst_Standin::linkInputRefusals_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("withoutPro");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::newRow("unknown kind") << "kind" << QJsonValue("video") << false << 422
                                  << "invalid_kind";
    QTest::newRow("not a web address")
        << "url" << QJsonValue("ftp://files.example/x") << false << 422 << "invalid_url";
    // This end is a day before the start in the common body, so the window would close before it
    // opens.
    QTest::newRow("window ends first")
        << "ends_at" << QJsonValue("2030-12-31T00:00:00Z") << false << 422 << "invalid_time_window";
    // The address in the common body belongs to a shop, which has no player to embed. The kind
    // itself is valid, so the code differs from the one for an unknown kind.
    QTest::newRow("player of a shop")
        << "kind" << QJsonValue("embed") << false << 422 << "unsupported_embed";
    QTest::newRow("spotlight without Pro")
        << "spotlight" << QJsonValue(true) << true << 403 << "premium_required";
    QTest::newRow("enabled as text")
        << "enabled" << QJsonValue("yes") << false << 400 << "invalid_request";
}

void tst_Standin::linkInputRefusals() {
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(bool, withoutPro);
    QFETCH(int, status);
    QFETCH(QString, code);
    // Paid features are switched off in the state: not active and not free for everyone, with the
    // spotlight listed as one of them. Then asking for it must be refused with 403.
    if (withoutPro) {
        QJsonObject& page = m_server->state().linkPage;
        page.insert("premium", QJsonObject{{"active", false},
                                           {"free_for_everyone", false},
                                           {"features", QJsonArray{"spotlight"}}});
    }
    QJsonObject body{
        {"kind", "link"},  {"title", "Shop"},    {"url", "https://shop.example.rw/keza"},
        {"enabled", true}, {"spotlight", false}, {"starts_at", "2031-01-01T00:00:00Z"}};
    // The start time goes from the body in this row, so the spotlight is the one request in it
    // that could need the paid plan.
    if (withoutPro)
        body.remove("starts_at");
    body.insert(member, value);
    const qsizetype before = m_server->state().links.size();
    const Answer answer = sendJson("POST", "/api/v1/performers/me/links", body);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.code(), code);
    QCOMPARE(m_server->state().links.size(), before);
}

void tst_Standin::linkPageUpdateIsPartial() {
    const QString path = "/api/v1/performers/me/link-page";
    const QJsonObject before = send("GET", path).object();
    const QJsonObject themed = sendJson("PUT", path, {{"theme", "sunset"}}).object();
    QCOMPARE(themed.value("theme").toString(), QString("sunset"));
    // The expected page is the old one with a single member changed. Comparing whole objects shows
    // that a member left out of the update stays as it was.
    QJsonObject expected = before;
    expected.insert("theme", "sunset");
    QCOMPARE(themed, expected);

    // An empty list is a value and clears the networks; leaving the member out would have kept
    // them. The theme set before is not sent here and remains.
    const QJsonObject cleared = sendJson("PUT", path, {{"socials", QJsonArray()}}).object();
    QCOMPARE(cleared.value("socials").toArray(), QJsonArray());
    QCOMPARE(cleared.value("theme").toString(), QString("sunset"));

    QCOMPARE(sendJson("PUT", path, {{"theme", "neon"}}).code(), QString("invalid_theme"));
    const QJsonArray myspace{QJsonObject{{"network", "myspace"}, {"url", "@keza"}}};
    // The theme in this body is valid and the network is not. The valid half must not be stored
    // either, which the read below confirms.
    QCOMPARE(sendJson("PUT", path, {{"socials", myspace}, {"theme", "classic"}}).code(),
             QString("invalid_network"));
    QCOMPARE(send("GET", path).object().value("theme").toString(),
             QString("sunset")); // all or nothing
}

void tst_Standin::qrRotationGivesANewCode() {
    const QJsonObject before = send("GET", "/api/v1/performers/me/qr").object();
    const QByteArray oldPng = send("GET", "/api/v1/performers/me/qr.png").body;
    const Answer rotated = send("POST", "/api/v1/performers/me/qr/rotate");
    QCOMPARE(rotated.status, 200);
    // Rotation changes the address, the creation time and the picture together. If the picture
    // were kept, a client would go on showing the code that was replaced.
    QVERIFY(rotated.object().value("url") != before.value("url"));
    QVERIFY(rotated.object().value("created_at") != before.value("created_at"));
    QCOMPARE(send("GET", "/api/v1/performers/me/qr").object(), rotated.object());
    const QByteArray newPng = send("GET", "/api/v1/performers/me/qr.png").body;
    QVERIFY(newPng != oldPng);
    QVERIFY(!QImage::fromData(newPng, "PNG").isNull());
}

void tst_Standin::accountDeletion() {
    // The confirming word must match exactly, capitals included. The same word in lower case
    // leaves the account in place.
    const Answer unconfirmed = sendJson("DELETE", "/api/v1/account/me", {{"confirm", "delete"}});
    QCOMPARE(unconfirmed.status, 422);
    QCOMPARE(unconfirmed.code(), QString("confirmation_required"));
    QCOMPARE(send("GET", "/api/v1/account/me").status, 200);

    const Answer deleted = sendJson("DELETE", "/api/v1/account/me", {{"confirm", "DELETE"}});
    QCOMPARE(deleted.status, 200);
    QCOMPARE(deleted.object(), QJsonObject({{"export_email", "keza.uwase@example.com"}}));
    // The token is the one used before the deletion. The answer is 410 with its own code and not
    // 401, so the client can tell a deleted account from an expired sign-in.
    const Answer after = send("GET", "/api/v1/account/me");
    QCOMPARE(after.status, 410);
    QCOMPARE(after.code(), QString("account_deleted"));
}

void tst_Standin::pushDevicesAndSupportLink() {
    const QJsonObject device{{"app", "performer"},
                             {"platform", "apns"},
                             {"token", "device-1"},
                             {"environment", "production"}};
    QCOMPARE(sendJson("PUT", "/api/v1/push/devices", device).status, 204);
    // The device is stored with the members that were sent and nothing more, so the list equals
    // the body.
    QCOMPARE(m_server->state().pushDevices, QList<QJsonObject>{device});
    // A copy with one member changed; the registered device is left out of it, and a platform the
    // service does not know is refused.
    QJsonObject wrong = device;
    wrong.insert("platform", "pager");
    QCOMPARE(sendJson("PUT", "/api/v1/push/devices", wrong).code(), QString("validation_failed"));
    // The token alone identifies the device to remove; platform and environment are not needed.
    QCOMPARE(sendJson("DELETE", "/api/v1/push/devices", {{"token", "device-1"}}).status, 204);
    QVERIFY(m_server->state().pushDevices.isEmpty());

    const Answer link = send("POST", "/api/v1/support/link");
    QCOMPARE(link.status, 200);
    const QString url = link.object().value("url").toString();
    QVERIFY(url.startsWith(m_server->baseUrl().toString() + "/support?t="));
    QVERIFY(link.object().value("expires_at").toString().endsWith("Z"));
    // The link is opened as a browser would, without a bearer header, so what lets the page load
    // has to be in the address itself.
    const Answer page = finish(m_network->get(QNetworkRequest(QUrl(url))));
    QCOMPARE(page.status, 200);
    QVERIFY(page.contentType.startsWith("text/html"));
}

// Starts a QCoreApplication with no window system. QImage works without one, which is enough for
// the pictures made and read here; QPixmap or widgets would need a GUI application.
QTEST_GUILESS_MAIN(tst_Standin)
#include "tst_standin.moc"
