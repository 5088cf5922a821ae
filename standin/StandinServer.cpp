/*
 * Runs the local HTTP server and lets its owner disturb chosen answers. The listener's callback
 * records each request, gets a reply from a failure rule or from one of the services, and then may
 * apply a cut, stream or delay rule to it. The ...Next methods queue those rules, and takeRule
 * uses them up as requests match. The services, the feeds and the demo work on the one m_state,
 * which resetState refills in place. start must succeed before baseUrl gives a usable address.
 */
#include "StandinServer.h"

#include "ApiService.h"
#include "DemoFans.h"
#include "HttpListener.h"
#include "LiveFeeds.h"
#include "PublicContent.h"
#include "SignInService.h"

#include <QTextStream>

#include <algorithm>

namespace vundel::standin {

namespace {

// One stream for both codes and log lines, made at first use, so that their output shares one
// buffer and keeps its order.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// "POST /api/v1/sessions/{id}/{action}": the session it moved, else empty.
QString movedSession(const RecordedRequest& request) {
    static const QStringList actions{"start", "pause", "resume", "end", "cancel"};
    const QStringList s = request.pathSegments();
    // The size is tested before the segments are indexed. For example, POST
    // /api/v1/sessions/ses_1/start gives "ses_1", while a path ending in /poster gives an empty
    // string. The actions must stay in step with the routes in SessionEndpoints, or the feeds
    // would not hear of a new one.
    if (request.method != "POST" || s.size() != 5 || s[0] != u"api" || s[1] != u"v1" ||
        s[2] != u"sessions" || !actions.contains(s[4]))
        return {};
    return s[3];
}

} // namespace

StandinServer::StandinServer(StandinOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)),
      m_state(Fixture::seeded(QUrl(QStringLiteral("http://127.0.0.1")))),
      m_signIn(std::make_unique<SignInService>(m_state)),
      m_api(std::make_unique<ApiService>(m_state, *m_signIn)),
      m_public(std::make_unique<PublicContent>(m_state)) {
    m_signIn->setFixedCode(m_options.fixedCode);
    m_signIn->setAccessTokenLifetime(m_options.accessTokenLifetimeSeconds);
    if (m_options.printToConsole) {
        m_signIn->setCodeSink([](const QString& email, const QString& code) {
            out() << "One-time code for " << email << ": " << code << Qt::endl;
        });
    }
    // The callback uses m_feeds, which is set further down. That works because listening begins in
    // start, after the constructor has finished.
    m_listener = new HttpListener(
        [this](const RecordedRequest& request) {
            m_requests.append(request);
            // Emitted before any rule is looked at, so a directly connected slot can still add a
            // rule that applies to this very request.
            emit requestReceived(request);
            Rule failure;
            HttpReply reply;
            const bool upgrade = HttpListener::isWebSocketUpgrade(request);
            // A failure rule stands in for the service: the request does not reach it, so the
            // state does not change. The made-up reply can still be cut, streamed or delayed
            // below, unless the request is an upgrade.
            if (takeRule(m_failures, request, &failure)) {
                reply = HttpReply::bytes(failure.body, failure.contentType, failure.status);
            } else if (upgrade) {
                const LiveFeeds::Decision decision = m_feeds->decideUpgrade(request);
                log(request, decision.accept ? 101 : decision.reply.status, 0);
                return HttpListener::Answer{decision.reply, 0, decision.accept};
            } else {
                reply = answer(request);
                const QString moved = movedSession(request);
                // The feeds are told after the service has changed the session, and not when it
                // refused. A cut or delay below affects the answer alone; the session has moved by
                // then.
                if (!moved.isEmpty() && reply.status == 200)
                    m_feeds->sessionChanged(moved);
            }
            // Reached by an upgrade that a failure rule refused. It returns here, so it uses up no
            // cut, stream or delay rule.
            if (upgrade) {
                log(request, reply.status, 0);
                return HttpListener::Answer{reply, 0, false};
            }
            Rule cut;
            // Cuts go before streams and streams before delays, and a request uses at most one of
            // the three. A delay rule for the same path therefore waits for a later request that
            // no cut or stream rule takes.
            if (takeRule(m_cuts, request, &cut)) {
                log(request, reply.status, 0);
                HttpListener::Answer answer{reply, 0};
                // A rule may ask for more than the body holds: keeping 100 bytes of a 40-byte body
                // gives 40.
                answer.cutAfterBytes = std::min(cut.keepBytes, reply.body.size());
                answer.holdCut = cut.hold;
                return answer;
            }
            Rule stream;
            if (takeRule(m_streams, request, &stream)) {
                log(request, reply.status, 0);
                HttpListener::Answer answer{reply, 0};
                answer.trickleMs = stream.trickleMs;
                answer.endless = stream.endless;
                answer.fast = stream.fast;
                answer.fastBytes = stream.fastBytes;
                answer.chunked = stream.chunked;
                return answer;
            }
            Rule delay;
            const int delayMs = takeRule(m_delays, request, &delay) ? delay.delayMs : 0;
            log(request, reply.status, delayMs);
            return HttpListener::Answer{reply, delayMs};
        },
        this);
    // The feeds need the listener and the demo needs the feeds, which fixes this order.
    m_feeds = new LiveFeeds(m_state, *m_signIn, m_listener, this);
    m_demo = new DemoFans(m_state, *m_feeds, this);
}

StandinServer::~StandinServer() {
    // The feeds read the state and the sign-in service, which go before the QObject children.
    delete m_demo;
    delete m_feeds;
}

// Calling it again while listening changes nothing and returns true. After a failure m_port is 0
// again, so another call makes a new attempt.
bool StandinServer::start() {
    if (m_port != 0)
        return true;
    m_port = m_listener->listenLocally(m_options.port);
    if (m_port == 0)
        return false;
    // Must follow listenLocally, because the seed takes baseUrl with the port just obtained. It
    // also discards changes made to the state before the start.
    resetState();
    return true;
}

QUrl StandinServer::baseUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    return url;
}

// The first service that claims the request answers it. A std::exception that escapes a service
// becomes a 500 answer here instead of passing into the listener.
HttpReply StandinServer::answer(const RecordedRequest& request) {
    try {
        if (SignInService::handles(request.path))
            return m_signIn->handle(request);
        if (PublicContent::handles(request))
            return m_public->handle(request);
        if (ApiService::handles(request.path))
            return m_api->handle(request);
    } catch (const std::exception& e) {
        return HttpReply::error(500, QStringLiteral("internal_error"), QString::fromUtf8(e.what()));
    }
    return HttpReply::error(404, QStringLiteral("route_not_found"),
                            QStringLiteral("No route for %1 %2.")
                                .arg(QString::fromLatin1(request.method), request.path));
}

// An empty method matches every method; the path must be equal. The copies come in order of
// arrival and include requests that a failure rule answered.
QList<RecordedRequest> StandinServer::requestsTo(const QByteArray& method,
                                                 const QString& path) const {
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : m_requests) {
        if ((method.isEmpty() || request.method == method) && request.path == path)
            matching.append(request);
    }
    return matching;
}

// Escaping makes the path literal: the dot in "/a.b" does not match "/axb".
QRegularExpression StandinServer::exactly(const QString& path) {
    return QRegularExpression(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(path)));
}

// Takes the oldest rule that fits and uses up one of its turns. A rule with a count of 2 serves
// two requests and is removed with the second.
bool StandinServer::takeRule(QList<Rule>& rules, const RecordedRequest& request, Rule* taken) {
    for (qsizetype i = 0; i < rules.size(); ++i) {
        Rule& rule = rules[i];
        if ((!rule.method.isEmpty() && rule.method != request.method) ||
            !rule.path.match(request.path).hasMatch())
            continue;
        *taken = rule;
        if (--rule.remaining <= 0)
            rules.removeAt(i);
        return true;
    }
    return false;
}

void StandinServer::failNext(const QByteArray& method, const QString& path, int count, int status,
                             const QByteArray& body, const QByteArray& contentType) {
    failNext(method, exactly(path), count, status, body, contentType);
}

void StandinServer::failNext(const QByteArray& method, const QRegularExpression& path, int count,
                             int status, const QByteArray& body, const QByteArray& contentType) {
    if (count <= 0)
        return;
    // Anchoring makes the pattern cover the whole path, so "/sessions" does not match
    // "/api/v1/sessions". The options are passed on because the pattern text alone would lose
    // settings such as case-insensitive matching.
    QRegularExpression whole(QRegularExpression::anchoredPattern(path.pattern()),
                             path.patternOptions());
    // The values are matched to the fields of Rule by position, so reordering that struct changes
    // their meaning here and in the methods below.
    m_failures.append(Rule{method, whole, count, status, body, contentType, 0});
}

void StandinServer::failNextWithError(const QByteArray& method, const QString& path, int count,
                                      int status, const QString& code, const QString& message) {
    // The body alone is taken from the error reply; the status travels separately and the content
    // type is left to the default of failNext.
    failNext(method, path, count, status, HttpReply::error(status, code, message).body);
}

void StandinServer::failNextWithError(const QByteArray& method, const QRegularExpression& path,
                                      int count, int status, const QString& code,
                                      const QString& message) {
    failNext(method, path, count, status, HttpReply::error(status, code, message).body);
}

void StandinServer::delayNext(const QByteArray& method, const QString& path, int count,
                              int milliseconds) {
    delayNext(method, exactly(path), count, milliseconds);
}

void StandinServer::delayNext(const QByteArray& method, const QRegularExpression& path, int count,
                              int milliseconds) {
    if (count <= 0)
        return;
    QRegularExpression whole(QRegularExpression::anchoredPattern(path.pattern()),
                             path.patternOptions());
    // Status, body and type stay empty, since a rule from m_delays is read for its delayMs alone.
    m_delays.append(Rule{method, whole, count, 0, {}, {}, milliseconds});
}

void StandinServer::cutNext(const QByteArray& method, const QString& path, int count,
                            qsizetype keepBytes, bool hold) {
    cutNext(method, exactly(path), count, keepBytes, hold);
}

void StandinServer::cutNext(const QByteArray& method, const QRegularExpression& path, int count,
                            qsizetype keepBytes, bool hold) {
    if (count <= 0)
        return;
    QRegularExpression whole(QRegularExpression::anchoredPattern(path.pattern()),
                             path.patternOptions());
    Rule rule{method, whole, count, 0, {}, {}, 0};
    // Negative values become 0 here. The upper limit has to wait until the reply is known, so the
    // listener's callback applies it.
    rule.keepBytes = std::max<qsizetype>(keepBytes, 0);
    rule.hold = hold;
    m_cuts.append(rule);
}

void StandinServer::trickleNext(const QByteArray& method, const QRegularExpression& path, int count,
                                int intervalMs) {
    if (count <= 0)
        return;
    Rule rule{method,
              QRegularExpression(QRegularExpression::anchoredPattern(path.pattern()),
                                 path.patternOptions()),
              count};
    // An interval of 0 or less becomes 1 ms.
    rule.trickleMs = std::max(intervalMs, 1);
    m_streams.append(rule);
}

void StandinServer::endlessNext(const QByteArray& method, const QRegularExpression& path,
                                int count) {
    if (count <= 0)
        return;
    Rule rule{method,
              QRegularExpression(QRegularExpression::anchoredPattern(path.pattern()),
                                 path.patternOptions()),
              count};
    rule.endless = true;
    // Trickling, endless and fast rules share one list, so for the same path they take effect in
    // the order they were added.
    m_streams.append(rule);
}

void StandinServer::fastNext(const QByteArray& method, const QRegularExpression& path, int count,
                             qsizetype bodyBytes, bool chunked) {
    if (count <= 0)
        return;
    Rule rule{method,
              QRegularExpression(QRegularExpression::anchoredPattern(path.pattern()),
                                 path.patternOptions()),
              count};
    rule.fast = true;
    rule.fastBytes = bodyBytes;
    rule.chunked = chunked;
    m_streams.append(rule);
}

// Drops rules still waiting; the recorded requests and the state stay as they are.
void StandinServer::clearRules() {
    m_failures.clear();
    m_delays.clear();
    m_cuts.clear();
    m_streams.clear();
}

void StandinServer::setFixedCode(const QString& code) {
    m_signIn->setFixedCode(code);
}

QString StandinServer::lastCodeFor(const QString& email) const {
    return m_signIn->lastCodeFor(email);
}

void StandinServer::setAccessTokenLifetime(int seconds) {
    m_signIn->setAccessTokenLifetime(seconds);
}

// Gives a working token pair for the account's own address without the code exchange.
StandinServer::IssuedSession StandinServer::issueSession() {
    return m_signIn->issue(m_state.accountEmail);
}

void StandinServer::expireAccessTokens() {
    m_signIn->expireAccessTokens();
}

void StandinServer::revokeRefreshTokens() {
    m_signIn->revokeRefreshTokens();
}

void StandinServer::resetState(Fixture::Kind kind) {
    // Assigning to the existing object keeps the references held by the services and feeds valid.
    // Tokens, codes, queued rules and recorded requests live outside the state and survive the
    // reset.
    m_state = Fixture::seeded(baseUrl(), kind);
}

void StandinServer::startDemo(int intervalMs) {
    m_demo->start(std::chrono::milliseconds(intervalMs));
}

void StandinServer::stopDemo() {
    m_demo->stop();
}

// Called when the answer is decided, so the line for a delayed answer appears before the delay has
// passed.
void StandinServer::log(const RecordedRequest& request, int status, int delayMs) const {
    if (!m_options.logRequests)
        return;
    out() << request.method << ' ' << request.path << " -> " << status;
    if (delayMs > 0)
        out() << " (after " << delayMs << " ms)";
    // Qt::endl also flushes, so each line shows up at once.
    out() << Qt::endl;
}

} // namespace vundel::standin
