// The sign-in service client over loopback against the stand-in.

#include "ClientHarness.h"
#include "HangUpServer.h"

#include <QJsonObject>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

namespace {

// Puts member names into one fixed order, so that a whole body can be compared with a list written
// in alphabetical order.
QStringList sortedKeys(const QJsonObject& o) {
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

// Shared by the rows for unexpected statuses and by the replies that arrive with 200 but cannot be
// used.
const QString kTrouble =
    QStringLiteral("VUNDEL is having trouble right now. Please try again shortly.");

} // namespace

class TestAuthClient : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs raw input with the address that must come out. Trimming and lower-casing come
    // first, then the shape and length are judged.
    void emailCheck_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("normalized"); // empty: refused
        QTest::newRow("plain") << "ana@example.rw"
                               << "ana@example.rw";
        // Line breaks are trimmed here along with spaces, which the sign-in code check further
        // down does not do.
        QTest::newRow("spaces, line break, capitals") << "  Ana.Uwase@Example.RW\n"
                                                      << "ana.uwase@example.rw";
        QTest::newRow("two @") << "ana@x@example.rw"
                               << "";
        QTest::newRow("empty local part") << "@example.rw"
                                          << "";
        // The domain needs a dot, and by the next row that dot may not be its first character.
        QTest::newRow("domain without dot") << "ana@example"
                                            << "";
        QTest::newRow("domain begins with dot") << "ana@.example.rw"
                                                << "";
        QTest::newRow("inner space") << "ana uwase@example.rw"
                                     << "";
        QTest::newRow("inner tab") << "ana\tuwase@example.rw"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        const QString domain = "@example.rw";
        // The limit covers the whole address. The domain with its @ is 11 characters, so 243
        // letters make exactly 254 and pass, while 244 make 255 and are refused.
        QTest::newRow("254 characters") << QString(254 - domain.size(), 'a') + domain
                                        << QString(254 - domain.size(), 'a') + domain;
        QTest::newRow("255 characters") << QString(255 - domain.size(), 'a') + domain << "";
        // Characters, not UTF-16 units: each of these takes two.
        QString wide;
        // 243 emoji of two UTF-16 units each plus the domain give 497 units but 254 characters. A
        // check on QString::size() would refuse this valid address.
        for (int i = 0; i < 254 - domain.size(); ++i)
            wide += QString::fromUcs4(U"\U0001F600");
        QTest::newRow("254 characters outside the BMP") << wide + domain << wide + domain;
        QTest::newRow("255 characters outside the BMP")
            << QString::fromUcs4(U"\U0001F600") + wide + domain << "";
        // User-perceived characters: a letter with its combining accent counts once.
        QString accented;
        // Each step adds two code points, e and U+0301, that a reader sees as one letter. Counting
        // code points would give 497 here, so the limit has to count grapheme clusters. The output
        // must keep the same code points, not composed ones.
        for (int i = 0; i < 254 - domain.size(); ++i)
            accented += QString::fromUtf8("e\u0301");
        QTest::newRow("254 characters with accents") << accented + domain << accented + domain;
        QTest::newRow("255 characters with accents")
            << QString::fromUtf8("e\u0301") + accented + domain << "";
    }
    // A refusal is an exception, so both outcomes are judged in one place. If a bad address were
    // accepted, the comparison with the empty expected string would fail, since the returned
    // address is not empty.
    void emailCheck() {
        QFETCH(QString, input);
        QFETCH(QString, normalized);
        try {
            const QString out = AuthClient::normalizedEmail(input);
            QCOMPARE(out, normalized);
        } catch (const APIError& e) {
            // Tells a wrongly refused address apart from an expected refusal before the error
            // itself is compared.
            QVERIFY2(normalized.isEmpty(), "a valid address was refused");
            QCOMPARE(e, APIError(400, "invalid_request", "Enter a valid email address."));
        }
    }

    // Only spaces and tabs around the code are forgiven; what remains must be exactly six ASCII
    // digits.
    void codeCheck_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("sent"); // empty: refused
        QTest::newRow("six digits") << "123456"
                                    << "123456";
        QTest::newRow("spaces and tabs around") << " \t123456  "
                                                << "123456";
        QTest::newRow("five") << "12345"
                              << "";
        QTest::newRow("seven") << "1234567"
                               << "";
        QTest::newRow("a letter") << "12a456"
                                  << "";
        // QChar::isDigit() accepts these characters, so a check built on it would let them
        // through. Only 0 to 9 count.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢٣٤٥٦") << "";
        // Refused, although spaces and tabs in the same place are trimmed. The row also catches a
        // regular expression whose $ matches before a final line break.
        QTest::newRow("line break after") << "123456\n"
                                          << "";
        QTest::newRow("inner space") << "123 456"
                                     << "";
    }
    // Works like the e-mail check: the code comes back trimmed, or an APIError with status 400 is
    // thrown.
    void codeCheck() {
        QFETCH(QString, input);
        QFETCH(QString, sent);
        try {
            QCOMPARE(AuthClient::checkedCode(input), sent);
        } catch (const APIError& e) {
            QVERIFY2(sent.isEmpty(), "a valid code was refused");
            QCOMPARE(e, APIError(400, "invalid_request", "Enter the 6-digit code."));
        }
    }

    // Walks one session through its life: ask for a code, verify it, refresh, log out. Each step
    // uses what the one before returned, so the order cannot be changed.
    void theFourCallsOnTheWire() {
        ClientHarness h;
        const AuthClient& auth = h.api->auth();

        QVERIFY(await(auth.requestCode("  Ana@Example.RW ")).ok());
        const auto verified = await(auth.verifyCode("ana@example.rw", " 123456 "));
        QVERIFY(verified.ok());
        QVERIFY(!verified.value->tokens.accessToken.isEmpty());
        // The reply carries a lifetime in seconds; the client turns it into a point in time, which
        // must lie in the future.
        QVERIFY(verified.value->tokens.accessExpiresAt > QDateTime::currentDateTimeUtc());
        QVERIFY(verified.value->user.has_value());

        const auto refreshed = await(auth.refreshSession(verified.value->tokens.refreshToken));
        QVERIFY(refreshed.ok());
        // A refresh has to bring a new access token. The logout then uses the refresh token from
        // this newer pair, which the last body check confirms.
        QVERIFY(refreshed.value->accessToken != verified.value->tokens.accessToken);
        QVERIFY(await(auth.logout(refreshed.value->refreshToken)).ok());

        // Holds the four requests sent so far. The refusal check at the end asks the server again,
        // because it needs the current count.
        const auto requests = h.server.requests();
        QCOMPARE(requests.size(), 4);
        const QStringList paths{"/auth/native/public/request-otp", "/auth/native/public/verify-otp",
                                "/auth/native/refresh", "/auth/native/logout"};
        // The exact member names of each body, in the order of the paths above. Comparing the full
        // list also catches a member that should not be sent.
        const QList<QStringList> members{{"clientId", "email"},
                                         {"clientId", "email", "otp"},
                                         {"clientId", "token"},
                                         {"clientId", "token"}};
        for (int i = 0; i < 4; ++i) {
            const auto& r = requests[i];
            QCOMPARE(r.method, QByteArray("POST"));
            QCOMPARE(r.path, paths[i]);
            QCOMPARE(sortedKeys(r.jsonBody()), members[i]);
            QCOMPARE(r.jsonBody().value("clientId").toString(), "vundel-app");
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(r.header("Accept"), QByteArray("application/json"));
            // These calls identify themselves by what is in the body, so no access token may
            // travel in a header.
            QVERIFY(!r.hasHeader("Authorization"));
        }
        // The address was typed with spaces and capitals and the code with spaces around it; both
        // must go out in their normalized form.
        QCOMPARE(requests[0].jsonBody().value("email").toString(), "ana@example.rw");
        QCOMPARE(requests[1].jsonBody().value("otp").toString(), "123456");
        QCOMPARE(requests[3].jsonBody().value("token").toString(), refreshed.value->refreshToken);

        // A refused address or code never reaches the service.
        QVERIFY(await(auth.verifyCode("ana@", "123456")).error);
        // The address is valid this time, so the five-digit code alone causes the refusal. The
        // unchanged count below proves that neither call went out.
        QVERIFY(await(auth.verifyCode("ana@example.rw", "12345")).error);
        QCOMPARE(h.server.requests().size(), 4);
    }

    // Maps the service's HTTP answer to the error the caller sees. A status of 0 marks the row
    // that succeeds, and an empty code means the error has none.
    void statusTable_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const QString wrongCode =
            QString::fromUtf8("That code didn\u2019t work. Check it or ask for a new one.");
        QTest::newRow("200") << 200 << 0 << ""
                             << "";
        QTest::newRow("400") << 400 << 400 << "invalid_request"
                             << "The sign-in request is invalid.";
        QTest::newRow("401") << 401 << 401 << "invalid_credentials" << wrongCode;
        // 403 and 404 are reported just like 401, so the user reads the same sentence whichever
        // way the service refuses.
        QTest::newRow("403") << 403 << 401 << "invalid_credentials" << wrongCode;
        QTest::newRow("404") << 404 << 401 << "invalid_credentials" << wrongCode;
        // A status without a rule of its own counts as trouble at the service and becomes 503,
        // just as 500 does.
        QTest::newRow("418") << 418 << 503 << "" << kTrouble;
        QTest::newRow("429") << 429 << 429 << ""
                             << "Too many tries. Wait a minute and try again.";
        QTest::newRow("500") << 500 << 503 << "" << kTrouble;
    }
    void statusTable() {
        QFETCH(int, answer);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, message);
        ClientHarness h;
        // The body of a failed answer is never read, whatever it says.
        h.server.failNext("POST", "/auth/native/public/request-otp", 1, answer,
                          R"({"error":{"code":"x","message":"server text"}})");
        const auto out = await(h.api->auth().requestCode("ana@example.rw"));
        // The success row ends here; reading out.error further down would be invalid for it.
        if (status == 0) {
            QVERIFY(out.ok());
            return;
        }
        QVERIFY(out.error);
        // The empty cell turns into nullopt, because an error without a code differs from one with
        // an empty code.
        QCOMPARE(*out.error,
                 APIError(status, code.isEmpty() ? std::nullopt : std::optional(code), message));
    }

    // With the service gone there is no HTTP status at all. The error then has status 0, no code
    // and the can't-reach sentence.
    void noAnswer() {
        ClientHarness h;
        h.cutSignInService();
        const auto out = await(h.api->auth().requestCode("ana@example.rw"));
        QVERIFY(out.error);
        QCOMPARE(*out.error, APIError(0, std::nullopt,
                                      QString::fromUtf8("Can\u2019t reach VUNDEL right now. Check "
                                                        "your connection and try again.")));
    }

    // A code request that lost its connection before any answer is not sent again behind the
    // user's back (a second e-mail): it fails, and the next press sends it.
    void droppedRequestGoesOutOnce_data() {
        // Both calls are tried on a new connection and on one that has already served a request,
        // since HTTP stacks may silently resend when a reused connection closes.
        QTest::addColumn<bool>("verify");
        QTest::addColumn<int>("answeredBefore");
        QTest::newRow("request-otp, fresh connection") << false << 0;
        QTest::newRow("request-otp, kept-alive connection") << false << 1;
        QTest::newRow("verify-otp, fresh connection") << true << 0;
        QTest::newRow("verify-otp, kept-alive connection") << true << 1;
    }

    void droppedRequestGoesOutOnce() {
        QFETCH(bool, verify);
        QFETCH(int, answeredBefore);
        // The argument says how many requests get an answer before the server starts hanging up: 0
        // drops the very first, 1 lets the warm-up call below succeed.
        HangUpServer server(answeredBefore);
        // Declared before the client that is given its address, so that it is destroyed after the
        // client.
        QNetworkAccessManager network;
        AuthClient auth(server.baseUrl(), QStringLiteral("vundel-app"), &network);
        if (answeredBefore > 0)
            QVERIFY(await(auth.requestCode("ana@example.rw")).ok());
        // Both calls are reduced to an APIError so that one comparison serves them. Status -1
        // stands for an unexpected success and can never equal the expected status 0.
        const auto out = verify ? await(auth.verifyCode("ana@example.rw", "123456"))
                                      .error.value_or(APIError(-1, std::nullopt, {}))
                                : await(auth.requestCode("ana@example.rw"))
                                      .error.value_or(APIError(-1, std::nullopt, {}));
        QCOMPARE(out, APIError(0, std::nullopt,
                               QString::fromUtf8("Can\u2019t reach VUNDEL right now. Check "
                                                 "your connection and try again.")));
        // Exactly one request beyond the answered ones: 1 on a fresh connection, 2 after the
        // warm-up. A hidden resend would make it one more.
        QCOMPARE(server.requests().size(), answeredBefore + 1);
        QVERIFY(server.requests().last().endsWith(verify ? "/verify-otp HTTP/1.1"
                                                         : "/request-otp HTTP/1.1"));
        // The next press sends it again, once.
        await(auth.requestCode("ana@example.rw"));
        // The failure must not block later calls. The outcome of this press is not looked at, only
        // that it added a single request.
        QCOMPARE(server.requests().size(), answeredBefore + 2);
    }

    // A reply that is cut off counts as no answer and gives status 0, unlike a complete but
    // unusable reply, which gives 503.
    void cutVerifyReplyIsNoAnswer() {
        ClientHarness h;
        h.server.cutNext("POST", "/auth/native/public/verify-otp", 1, 10);
        // The cut is tied to the verify path, so the code request before it still gets its normal
        // answer.
        QVERIFY(await(h.api->auth().requestCode("ana@example.rw")).ok());
        const auto out = await(h.api->auth().verifyCode("ana@example.rw", "123456"));
        QVERIFY(out.error);
        QCOMPARE(out.error->status(), 0);
    }

    // Replies with status 200 that must not start a session: a missing or empty token, no
    // lifetime, a body that is not JSON, or a malformed user.
    void unusableVerifyReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no lifetime")
            << QByteArray(R"({"token":"t","refreshToken":"r","expiresInSeconds":0})");
        QTest::newRow("empty token")
            << QByteArray(R"({"token":"","refreshToken":"r","expiresInSeconds":60})");
        QTest::newRow("no refresh token") << QByteArray(R"({"token":"t","expiresInSeconds":60})");
        QTest::newRow("empty refresh token")
            << QByteArray(R"({"token":"t","refreshToken":"","expiresInSeconds":60})");
        QTest::newRow("not JSON") << QByteArray("<html>ok</html>");
        // A user may be left out altogether, as a later test shows, but one that is present
        // without an id makes the whole reply unusable.
        QTest::newRow("user without id")
            << QByteArray(R"({"token":"t","refreshToken":"r","expiresInSeconds":60,"user":{}})");
    }
    void unusableVerifyReplies() {
        QFETCH(QByteArray, reply);
        ClientHarness h;
        // The server's failure hook is used with status 200 here, which replaces the normal body
        // with the one from the row.
        h.server.failNext("POST", "/auth/native/public/verify-otp", 1, 200, reply);
        const auto out = await(h.api->auth().verifyCode("ana@example.rw", "123456"));
        QVERIFY(out.error);
        QCOMPARE(*out.error, APIError(503, std::nullopt, kTrouble));
    }

    // A lifetime far beyond any clock is held to a year, not converted past what fits.
    void hugeLifetimeIsClamped() {
        ClientHarness h;
        // The number is valid JSON but far outside the range of a 64-bit integer, and converting
        // such a double is undefined in C++. The limit must therefore be applied before the
        // conversion.
        h.server.failNext("POST", "/auth/native/public/verify-otp", 1, 200,
                          R"({"token":"t","refreshToken":"r","expiresInSeconds":1e300})");
        const auto out = await(h.api->auth().verifyCode("ana@example.rw", "123456"));
        QVERIFY(out.ok());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime expires = out.value->tokens.accessExpiresAt;
        // A window of a day either side of a 365-day year leaves room for the time that passes
        // between the reply and this clock reading.
        QVERIFY(expires > now.addDays(364));
        QVERIFY(expires <= now.addDays(366));
    }

    // The user is optional in the reply. First it is missing and the tokens alone suffice; then it
    // has only an id and the other fields take their defaults.
    void verifyReplyUsers() {
        ClientHarness h;
        h.server.failNext("POST", "/auth/native/public/verify-otp", 1, 200,
                          R"({"token":"t","refreshToken":"r","expiresInSeconds":90})");
        const auto noUser = await(h.api->auth().verifyCode("ana@example.rw", "123456"));
        QVERIFY(noUser.ok());
        QVERIFY(!noUser.value->user);
        const qint64 lifetime =
            QDateTime::currentDateTimeUtc().secsTo(noUser.value->tokens.accessExpiresAt);
        // The lifetime is 90 seconds from the reply. It can only have shrunk since, so more than
        // 90 is wrong, and the lower bound leaves a slow machine about ten seconds.
        QVERIFY(lifetime > 80 && lifetime <= 90);

        h.server.failNext(
            "POST", "/auth/native/public/verify-otp", 1, 200,
            R"({"token":"t","refreshToken":"r","expiresInSeconds":90,"user":{"id":"u1"}})");
        const auto bare = await(h.api->auth().verifyCode("ana@example.rw", "123456"));
        QVERIFY(bare.ok());
        QCOMPARE(bare.value->user->id, "u1");
        // A missing name becomes an empty string, while a missing e-mail address stays null.
        QCOMPARE(bare.value->user->fullName, "");
        QVERIFY(!bare.value->user->email);
    }

    void refreshRefusals() {
        ClientHarness h;
        // For a refresh, 400 means the session is over, so it becomes 401 with the code
        // unauthenticated. The same status on a code request stays 400 with invalid_request.
        h.server.failNext("POST", "/auth/native/refresh", 1, 400, "{}");
        auto out = await(h.api->auth().refreshSession("r"));
        QCOMPARE(*out.error, APIError(401, "unauthenticated", "Please sign in again."));

        // An unknown refresh token is a 401 from the service: a wrong credential.
        out = await(h.api->auth().refreshSession("not-a-token"));
        QCOMPARE(out.error->status(), 401);
        // Both refusals have status 401, so only the code tells this one from the 400 case above.
        QCOMPARE(out.error->code(), "invalid_credentials");
    }
};

QTEST_GUILESS_MAIN(TestAuthClient)
#include "tst_auth_client.moc"
