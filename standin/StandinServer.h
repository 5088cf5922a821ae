#pragma once

// vundel-standin: a local stand-in of the API service and the sign-in service, on one port of
// 127.0.0.1, answering from an in-memory account (see Fixture for what is seeded).
//
//   StandinServer server({.fixedCode = "123456"});
//   QVERIFY(server.start());                      // server.baseUrl(): http://127.0.0.1:PORT
//   const auto tokens = server.issueSession();    // start a test signed in
//   server.state().placesAvailable = false;       // shape the account, member by member
//   server.failNextWithError("GET", "/api/v1/sessions", 1, 503, "maintenance", "Back soon.");
//   server.delayNext("POST", QRegularExpression("/api/v1/sessions/[^/]+/start"), 1, 2000);
//   server.cutNext("GET", "/api/v1/performers/me/qr.png", 1, 12); // body cut off after 12 bytes
//   ... drive the client ...
//   server.requests();                            // every request, as received, in order
//
// Both WebSockets are served on the same port (see LiveFeeds, reached through feeds(), for
// the hooks that shape them); an opening request is recorded like any other and answers to
// failNext rules, so failNextWithError("GET", path, 1, 401, ...) refuses one upgrade.
// startDemo() lets fans act in the live session every few seconds (see DemoFans).
//
// Rules (failNext, delayNext, cutNext) are tried in the order they were added; a request matching
// one consumes one of its count. A failure replaces the normal answer (the state does not change);
// a delay lets the request take effect at once and holds back only its answer, which is
// dropped when the client gives up first. Paths are compared percent-decoded, a pattern must
// match the whole path, and an empty method matches any. requestReceived is emitted before the
// request is answered, so a rule added or state changed from its slot applies to that request.
//
// The state is seeded when start() succeeds (its addresses name the port) and again by
// resetState(); tokens and one-time codes live in the sign-in service and survive a reset.

#include "Fixture.h"
#include "IssuedSession.h"
#include "RecordedRequest.h"
#include "StandinOptions.h"
#include "StandinState.h"

#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QUrl>

#include <memory>

namespace vundel::standin {

class ApiService;
class DemoFans;
class HttpListener;
class LiveFeeds;
class PublicContent;
class SignInService;
struct HttpReply;

class StandinServer : public QObject {
    Q_OBJECT

public:
    using IssuedSession = standin::IssuedSession;

    explicit StandinServer(StandinOptions options = {}, QObject* parent = nullptr);
    ~StandinServer() override;

    bool start();
    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QUrl baseUrl() const; // http://127.0.0.1:PORT, root of both services

    QList<RecordedRequest> requests() const { return m_requests; }
    // The requests with that method (empty: any) and exact decoded path, in order.
    QList<RecordedRequest> requestsTo(const QByteArray& method, const QString& path) const;
    void clearRequests() { m_requests.clear(); }

    void failNext(const QByteArray& method, const QString& path, int count, int status,
                  const QByteArray& body, const QByteArray& contentType = "application/json");
    void failNext(const QByteArray& method, const QRegularExpression& path, int count, int status,
                  const QByteArray& body, const QByteArray& contentType = "application/json");
    void failNextWithError(const QByteArray& method, const QString& path, int count, int status,
                           const QString& code, const QString& message);
    void failNextWithError(const QByteArray& method, const QRegularExpression& path, int count,
                           int status, const QString& code, const QString& message);
    void delayNext(const QByteArray& method, const QString& path, int count, int milliseconds);
    void delayNext(const QByteArray& method, const QRegularExpression& path, int count,
                   int milliseconds);
    // The normal answer (its effect on the state included), but after headers announcing the
    // whole body only `keepBytes` of it are sent; then the connection closes, or stays open
    // with the rest never coming when `hold`.
    void cutNext(const QByteArray& method, const QString& path, int count, qsizetype keepBytes,
                 bool hold = false);
    void cutNext(const QByteArray& method, const QRegularExpression& path, int count,
                 qsizetype keepBytes, bool hold = false);
    // The normal answer, its body sent one byte every `intervalMs` (a link that all but
    // stalls, though never for long enough to trip a per-byte time-out).
    void trickleNext(const QByteArray& method, const QRegularExpression& path, int count,
                     int intervalMs);
    // The status and headers of the normal answer, then a body that never ends.
    void endlessNext(const QByteArray& method, const QRegularExpression& path, int count);
    // The normal answer (or a failNext one) with its body followed by filler up to `bodyBytes`
    // (without end when negative), as fast as the client takes them, without a length: the
    // connection's end or, when `chunked`, the last chunk closes the body.
    void fastNext(const QByteArray& method, const QRegularExpression& path, int count,
                  qsizetype bodyBytes, bool chunked = false);
    void clearRules();

    void setFixedCode(const QString& code); // empty: random codes again
    QString lastCodeFor(const QString& email) const;
    void setAccessTokenLifetime(int seconds); // for tokens issued from now on
    IssuedSession issueSession();             // as a verified code would
    void expireAccessTokens();                // every access token so far now answers 401
    void revokeRefreshTokens();               // every refresh token so far now answers 401

    StandinState& state() { return m_state; }
    const StandinState& state() const { return m_state; }
    void resetState(Fixture::Kind kind = Fixture::Kind::activePerformer);

    LiveFeeds& feeds() { return *m_feeds; }
    DemoFans& demo() { return *m_demo; }
    void startDemo(int intervalMs = 4000);
    void stopDemo();

signals:
    void requestReceived(const vundel::standin::RecordedRequest& request);

private:
    struct Rule {
        QByteArray method;
        QRegularExpression path;
        int remaining = 0;
        int status = 0;
        QByteArray body;
        QByteArray contentType;
        int delayMs = 0;
        qsizetype keepBytes = -1;
        bool hold = false;
        int trickleMs = 0;
        bool endless = false;
        bool fast = false;
        qsizetype fastBytes = -1;
        bool chunked = false;
    };

    HttpReply answer(const RecordedRequest& request);
    static bool takeRule(QList<Rule>& rules, const RecordedRequest& request, Rule* taken);
    static QRegularExpression exactly(const QString& path);
    void log(const RecordedRequest& request, int status, int delayMs) const;

    StandinOptions m_options;
    StandinState m_state;
    std::unique_ptr<SignInService> m_signIn;
    std::unique_ptr<ApiService> m_api;
    std::unique_ptr<PublicContent> m_public;
    HttpListener* m_listener = nullptr;
    LiveFeeds* m_feeds = nullptr;
    DemoFans* m_demo = nullptr;
    quint16 m_port = 0;
    QList<RecordedRequest> m_requests;
    QList<Rule> m_failures;
    QList<Rule> m_delays;
    QList<Rule> m_cuts;
    QList<Rule> m_streams;
};

} // namespace vundel::standin
