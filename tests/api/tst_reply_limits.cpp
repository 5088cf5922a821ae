// Bounds on one exchange against the stand-in: a body trickled a byte at a time ends at
// the whole-exchange deadline (the transfer time-out alone never fires), a body larger
// than the bound or one that never ends stops at the bound with a clear error, and an
// answer at the bound still reads.

#include "ClientHarness.h"

#include <QRegularExpression>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using namespace std::chrono_literals;

namespace {

const QString kSessions = QStringLiteral("/api/v1/sessions");
const QRegularExpression kSessionsPattern(QStringLiteral("/api/v1/sessions"));

const APIError kNoAnswer(0, std::nullopt,
                         QString::fromUtf8("Can\u2019t reach VUNDEL right now. Check your "
                                           "connection and try again."));
const APIError kTooLarge(0, QStringLiteral("response_too_large"),
                         QStringLiteral("VUNDEL sent more than this app can read. Try again "
                                        "later."));

// Every reply it makes reports the most bytes one readyRead handed over at once.
class WatchedNetwork : public QNetworkAccessManager {
public:
    qint64 largestHandOver = 0;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* data) override {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, data);
        // Connected before the client's own reader, so it sees what arrived before that drains it.
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
            largestHandOver = std::max(largestHandOver, reply->bytesAvailable());
        });
        return reply;
    }
};

qsizetype sessionsBodySize(ClientHarness& h) {
    const auto whole =
        await(h.api->request("GET", kSessions, {}, std::nullopt, std::nullopt, {}, {}));
    return whole.value ? whole.value->size() : -1;
}

} // namespace

class TestReplyLimits : public QObject {
    Q_OBJECT

private slots:
    void trickledBodyEndsAtTheDeadline() {
        ClientHarness h;
        h.signIn();
        h.api->setReplyLimits({.deadline = 600ms});
        h.server.trickleNext("GET", kSessionsPattern, 1, 20);
        const auto out = await(h.api->fetchSessions());
        QVERIFY(!out.value);
        QVERIFY(out.error);
        QCOMPARE(*out.error, kNoAnswer);
        // The next answer comes whole again.
        QVERIFY(await(h.api->fetchSessions()).ok());
    }

    void trickledSignInEndsAtTheDeadline() {
        ClientHarness h;
        h.api->auth().setReplyLimits({.deadline = 600ms, .maxBodyBytes = 1024 * 1024});
        QVERIFY(await(h.api->auth().requestCode("ana@example.rw")).ok());
        h.server.trickleNext("POST", QRegularExpression("/auth/native/public/verify-otp"), 1, 20);
        const auto out = await(h.api->auth().verifyCode("ana@example.rw", "123456"));
        QVERIFY(out.error);
        QCOMPARE(*out.error, kNoAnswer);
    }

    void endlessBodyStopsAtTheBound() {
        ClientHarness h;
        h.signIn();
        h.api->setReplyLimits({.maxBodyBytes = 2 * 1024 * 1024});
        h.server.endlessNext("GET", kSessionsPattern, 1);
        const auto out = await(h.api->fetchSessions());
        QVERIFY(out.error);
        QCOMPARE(*out.error, kTooLarge);
    }

    void announcedLengthOverTheBoundStopsAtOnce() {
        ClientHarness h;
        h.signIn();
        const qsizetype size = sessionsBodySize(h);
        QVERIFY(size > 100);
        h.api->setReplyLimits({.maxBodyBytes = size - 1});
        // Only the headers and a few bytes come, then nothing: the length alone decides.
        h.server.cutNext("GET", kSessions, 1, 5, /*hold=*/true);
        const auto out = await(h.api->fetchSessions());
        QVERIFY(out.error);
        QCOMPARE(*out.error, kTooLarge);
    }

    // However fast a body comes, and however it is framed, past the bound it is refused.
    void fastBodyOverTheBoundIsRefused_data() {
        QTest::addColumn<qsizetype>("bodyBytes");
        QTest::addColumn<bool>("chunked");
        QTest::newRow("endless, till the connection ends") << qsizetype(-1) << false;
        QTest::newRow("endless, chunked") << qsizetype(-1) << true;
        QTest::newRow("3 MB, till the connection ends") << qsizetype(3 * 1024 * 1024) << false;
        QTest::newRow("3 MB, chunked") << qsizetype(3 * 1024 * 1024) << true;
        // Bodies that end before a progress signal notes their size.
        QTest::newRow("one byte over, chunked") << qsizetype(1024 * 1024 + 1) << true;
        QTest::newRow("one byte over, till the connection ends")
            << qsizetype(1024 * 1024 + 1) << false;
        QTest::newRow("a chunk over, chunked") << qsizetype(1024 * 1024 + 200'000) << true;
    }

    void fastBodyOverTheBoundIsRefused() {
        QFETCH(qsizetype, bodyBytes);
        QFETCH(bool, chunked);
        ClientHarness h;
        h.signIn();
        h.api->setReplyLimits({.maxBodyBytes = 1024 * 1024});
        h.server.fastNext("GET", kSessionsPattern, 1, bodyBytes, chunked);
        const auto out =
            await(h.api->request("GET", kSessions, {}, std::nullopt, std::nullopt, {}, {}));
        QVERIFY(!out.value);
        QVERIFY(out.error);
        QCOMPARE(*out.error, kTooLarge);
        QVERIFY(await(h.api->fetchSessions()).ok());
    }

    void fastBodyWithinTheBoundReads_data() {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("till the connection ends") << false;
        QTest::newRow("chunked") << true;
    }

    void fastBodyWithinTheBoundReads() {
        QFETCH(bool, chunked);
        ClientHarness h;
        h.signIn();
        h.api->setReplyLimits({.maxBodyBytes = 1024 * 1024});
        h.server.fastNext("GET", kSessionsPattern, 1, 1024 * 1024, chunked);
        const auto out =
            await(h.api->request("GET", kSessions, {}, std::nullopt, std::nullopt, {}, {}));
        QVERIFY(out.value);
        QCOMPARE(out.value->size(), 1024 * 1024);
    }

    // Sign-in answers are small: the production bound of 1 MB holds for a fast body too.
    void fastSignInBodyIsRefused_data() {
        QTest::addColumn<qsizetype>("bodyBytes");
        QTest::newRow("endless") << qsizetype(-1);
        QTest::newRow("5 MB") << qsizetype(5 * 1024 * 1024);
        QTest::newRow("one byte over") << qsizetype(1024 * 1024 + 1);
    }

    void fastSignInBodyIsRefused() {
        QFETCH(qsizetype, bodyBytes);
        ClientHarness h;
        QVERIFY(await(h.api->auth().requestCode("ana@example.rw")).ok());
        h.server.fastNext("POST", QRegularExpression("/auth/native/public/verify-otp"), 1,
                          bodyBytes, true);
        const auto out = await(h.api->auth().verifyCode("ana@example.rw", "123456"));
        QVERIFY(out.error);
        QCOMPARE(*out.error, kTooLarge);
    }

    // A request with a body starts a turn of the event loop later than it is made; the read
    // bound must still reach the network thread, or a fast body piles up unread.
    void signInBodyComesAtMostABufferAtATime_data() {
        QTest::addColumn<qsizetype>("bodyBytes");
        QTest::newRow("endless, chunked") << qsizetype(-1);
        QTest::newRow("50 MB, chunked") << qsizetype(50 * 1024 * 1024);
    }

    void signInBodyComesAtMostABufferAtATime() {
        QFETCH(qsizetype, bodyBytes);
        standin::StandinServer server({.fixedCode = "123456"});
        QVERIFY(server.start());
        WatchedNetwork network;
        AuthClient auth(server.baseUrl(), QStringLiteral("vundel-app"), &network);
        QVERIFY(await(auth.requestCode("ana@example.rw")).ok());
        server.fastNext("POST", QRegularExpression("/auth/native/public/verify-otp"), 1, bodyBytes,
                        true);
        const auto out = await(auth.verifyCode("ana@example.rw", "123456"));
        QVERIFY(out.error);
        QCOMPARE(*out.error, kTooLarge);
        QVERIFY2(network.largestHandOver <= ReplyWatch::kReadBufferBytes,
                 qPrintable(QString::number(network.largestHandOver)));
    }

    void answerAtTheBoundReads() {
        ClientHarness h;
        h.signIn();
        const qsizetype size = sessionsBodySize(h);
        h.api->setReplyLimits({.maxBodyBytes = size});
        const auto out = await(h.api->fetchSessions());
        QVERIFY(out.ok());
        QVERIFY(!out.value->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReplyLimits)
#include "tst_reply_limits.moc"
