/*
 * Runs two kinds of WebSocket feed, a console for one session and the earnings feed, on top of the
 * shared StandinState. decideUpgrade() judges an opening request; accept() wraps the finished
 * socket in a Connection, which stays in m_connections until closed() takes it out. A console's
 * commands go through received() to ConsoleCommands, and the frames that result go to the open
 * consoles of that session. The methods that add a tip, message, request or reaction change the
 * state first and push afterwards, so their frames carry the new cursor.
 */
#include "LiveFeeds.h"

#include "HttpListener.h"
#include "RecordedRequest.h"
#include "SignInService.h"
#include "StandinState.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QWebSocket>

namespace vundel::standin {

namespace {

constexpr int kGiftsInSnapshot = 50;

QString compact(const QJsonObject& frame) {
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

// The path of an opening request, one percent-decoded segment per element, as the routes
// read it.
QStringList segmentsOf(const QUrl& url) {
    QStringList segments;
    // Split while still encoded, so that an encoded slash stays inside its segment: /a%2Fb gives
    // one segment, "a/b". The leading slash yields an empty first part, which is dropped below.
    const QList<QByteArray> parts = url.path(QUrl::FullyEncoded).toLatin1().split('/');
    for (const QByteArray& part : parts)
        segments.append(QUrl::fromPercentEncoding(part));
    if (!segments.isEmpty() && segments.first().isEmpty())
        segments.removeFirst();
    return segments;
}

bool isConsolePath(const QStringList& s) {
    // A trailing slash with no id after it also gives six segments, the last one empty, hence the
    // final test.
    return s.size() == 6 && s[0] == u"api" && s[1] == u"v1" && s[2] == u"ws" &&
           s[3] == u"console" && s[4] == u"sessions" && !s[5].isEmpty();
}

bool isEarningsPath(const QStringList& s) {
    return s == QStringList{"api", "v1", "ws", "performers", "me", "earnings"};
}

} // namespace

// One open socket and what belongs to it. The socket is owned here until closed() releases it,
// after which the pointer is null. tcp is only watched and turns null by itself when the
// QTcpSocket is deleted. sessionId stays empty on the earnings feed.
struct LiveFeeds::Connection {
    Feed feed = Feed::console;
    QString sessionId;
    std::unique_ptr<QWebSocket> socket;
    QPointer<QTcpSocket> tcp;
    // Answers held back by answer(), already as text and oldest first. They are lost if the
    // connection closes before their release.
    QList<QString> withheld;
};

LiveFeeds::LiveFeeds(StandinState& state, const SignInService& signIn, HttpListener* listener,
                     QObject* parent)
    : QObject(parent), m_state(state), m_signIn(signIn), m_listener(listener),
      m_consoleCommands(state) {
    // Connected before the first request: Qt upgrades only while someone listens.
    connect(listener, &HttpListener::newWebSocketConnection, this, &LiveFeeds::accept);
}

LiveFeeds::~LiveFeeds() {
    // Without this, a socket that reports its disconnect while it is being destroyed would call
    // closed() on an object already partly gone.
    for (const auto& connection : std::as_const(m_connections))
        connection->socket->disconnect(this);
}

// The order decides which refusal wins: an unknown path is a 404 even without a token, and whether
// a session exists is told only to a request that passed the bearer check.
LiveFeeds::Decision LiveFeeds::decideUpgrade(const RecordedRequest& request) const {
    const QStringList segments = request.pathSegments();
    const bool console = isConsolePath(segments);
    if (!console && !isEarningsPath(segments))
        return {false, HttpReply::error(404, QStringLiteral("route_not_found"),
                                        QStringLiteral("No WebSocket at %1.").arg(request.path))};
    if (std::optional<HttpReply> refused = m_signIn.refuseWithoutBearer(request))
        return {false, *refused};
    if (console && !m_state.findSession(segments[5]))
        return {false, HttpReply::error(404, QStringLiteral("session_not_found"),
                                        QStringLiteral("No session with this id."))};
    return {true, {}};
}

void LiveFeeds::accept() {
    // Empties the queue, since more than one socket may be waiting by the time the signal is
    // handled.
    while (m_listener->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_listener->nextPendingWebSocketConnection();
        if (!socket)
            return;
        auto connection = std::make_shared<Connection>();
        const QStringList segments = segmentsOf(socket->requestUrl());
        // Whatever is not a console path is taken for earnings, which holds as long as only paths
        // that decideUpgrade() allows get here.
        connection->feed = isConsolePath(segments) ? Feed::console : Feed::earnings;
        if (connection->feed == Feed::console)
            connection->sessionId = segments[5];
        // Has to come before the move below, which leaves socket null.
        connection->tcp = m_listener->takeUpgradedSocket(socket->peerPort());
        connection->socket = std::move(socket);
        if (m_outgoingFrameSize > 0)
            connection->socket->setOutgoingFrameSize(m_outgoingFrameSize);
        // The plain pointer stays valid for the handlers because m_connections keeps the
        // Connection until closed() removes it. A shared pointer in them would tie the Connection
        // to the very socket it owns.
        Connection* raw = connection.get();
        connect(raw->socket.get(), &QWebSocket::textMessageReceived, this,
                [this, raw](const QString& text) { received(raw, text); });
        connect(raw->socket.get(), &QWebSocket::disconnected, this, [this, raw] { closed(raw); });
        m_connections.append(connection);
        ++(connection->feed == Feed::console ? m_consolesOpened : m_earningsOpened);
        // Sent before connectionOpened, so frames pushed from a slot on that signal follow the
        // snapshot.
        if (m_snapshotOnConnect)
            send(*raw, snapshotFrame(*raw));
        emit connectionOpened(raw->feed);
    }
}

// Built from the state at the time of the call, both for a new connection and for a resync.
QJsonObject LiveFeeds::snapshotFrame(const Connection& connection) const {
    if (connection.feed == Feed::earnings)
        return QJsonObject{{"type", "snapshot"},
                           {"earnings", m_state.earnings},
                           {"gifts", m_state.recentGifts(kGiftsInSnapshot)}};
    QJsonObject frame = m_state.snapshot(connection.sessionId);
    frame.insert(QStringLiteral("type"), QStringLiteral("snapshot"));
    return frame;
}

void LiveFeeds::closed(Connection* connection) {
    for (qsizetype i = 0; i < m_connections.size(); ++i) {
        if (m_connections[i].get() != connection)
            continue;
        // Taken out of the list before the signal below, so a slot that calls openConnections() no
        // longer counts it. The local pointer keeps the Connection alive until the return.
        std::shared_ptr<Connection> gone = m_connections.takeAt(i);
        m_closeCodes.append(int(gone->socket->closeCode()));
        // Deleted once its own signal has returned.
        gone->socket.release()->deleteLater();
        emit connectionClosed(gone->feed);
        return;
    }
}

void LiveFeeds::received(Connection* connection, const QString& text) {
    if (connection->feed != Feed::console)
        return; // the earnings feed only speaks
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject()) {
        answer(*connection, QJsonObject{{"type", "error"},
                                        {"code", "invalid_frame"},
                                        {"message", "A command is one JSON object."}});
        return;
    }
    const QJsonObject command = document.object();
    // Recorded and announced before it is handled, so refused commands are kept as well. Text that
    // is not a JSON object has already been turned away above.
    m_commands.append(command);
    const QString sessionId = connection->sessionId;
    emit commandReceived(sessionId, command);
    const QJsonValue ref = command.value(QLatin1String("ref"));
    const ConsoleCommands::Outcome outcome = m_consoleCommands.handle(sessionId, command);
    if (outcome.refusal) {
        QJsonObject error{{"type", "error"},
                          {"code", outcome.refusal->code},
                          {"message", outcome.refusal->message}};
        // The ref is echoed only if it is a string. A refused command without one still gets its
        // error, while an accepted one gets no ack.
        if (ref.isString())
            error.insert(QStringLiteral("ref"), ref);
        answer(*connection, error);
        return;
    }
    // The answer first: a session that ends with this command closes its consoles.
    if (ref.isString())
        answer(*connection, QJsonObject{{"type", "ack"}, {"ref", ref}});
    // Uses send(), so the snapshot goes out even while answers are withheld.
    if (outcome.resync)
        send(*connection, snapshotFrame(*connection));
    // Goes to every console of the session, the sender included.
    for (const QJsonObject& frame : outcome.frames)
        pushConsole(sessionId, frame);
}

void LiveFeeds::send(Connection& connection, const QJsonObject& frame) {
    connection.socket->sendTextMessage(compact(frame));
}

// For acks and errors only. Snapshots and pushed frames use send() and can therefore overtake an
// answer that is held back.
void LiveFeeds::answer(Connection& connection, const QJsonObject& frame) {
    if (m_withhold)
        connection.withheld.append(compact(frame));
    else
        send(connection, frame);
}

void LiveFeeds::setWithholdAnswers(bool withhold) {
    m_withhold = withhold;
    if (!withhold)
        releaseAnswers();
}

// Sends what each connection holds, in the order it was held. Leaves m_withhold as it is, so while
// that is set, later answers are held again.
void LiveFeeds::releaseAnswers() {
    for (const auto& connection : std::as_const(m_connections)) {
        // Empties the list before sending, so no text goes out twice.
        const QList<QString> held = std::exchange(connection->withheld, {});
        for (const QString& text : held)
            connection->socket->sendTextMessage(text);
    }
}

QList<LiveFeeds::Connection*> LiveFeeds::consoles(const QString& sessionId) const {
    QList<Connection*> found;
    for (const auto& connection : m_connections) {
        if (connection->feed == Feed::console && connection->sessionId == sessionId)
            found.append(connection.get());
    }
    return found;
}

QList<LiveFeeds::Connection*> LiveFeeds::earningsFeeds() const {
    QList<Connection*> found;
    for (const auto& connection : m_connections) {
        if (connection->feed == Feed::earnings)
            found.append(connection.get());
    }
    return found;
}

// Counts openings, which a close does not take back; openConnections() counts what is open now.
int LiveFeeds::connectionsOpened(Feed feed) const {
    return feed == Feed::console ? m_consolesOpened : m_earningsOpened;
}

qint64 LiveFeeds::bytesToWrite() const {
    qint64 bytes = 0;
    for (const auto& connection : m_connections)
        bytes += connection->socket->bytesToWrite();
    return bytes;
}

int LiveFeeds::openConnections(Feed feed, const QString& sessionId) const {
    int count = 0;
    for (const auto& connection : m_connections) {
        // An empty sessionId counts the whole feed. Earnings connections carry no session, so
        // asking for one there gives 0.
        if (connection->feed == feed && (sessionId.isEmpty() || connection->sessionId == sessionId))
            ++count;
    }
    return count;
}

void LiveFeeds::pushConsole(const QString& sessionId, const QJsonObject& frame) {
    for (Connection* connection : consoles(sessionId))
        send(*connection, frame);
}

void LiveFeeds::pushEarnings(const QJsonObject& frame) {
    for (Connection* connection : earningsFeeds())
        send(*connection, frame);
}

void LiveFeeds::setOutgoingFrameSize(quint64 bytes) {
    // Kept for sockets still to come: accept() applies it to each new one, but skips 0 and so
    // leaves Qt's own setting.
    m_outgoingFrameSize = bytes;
    for (const auto& connection : std::as_const(m_connections))
        connection->socket->setOutgoingFrameSize(bytes);
}

// Sends the text as it stands, so it need not be a valid frame or even JSON.
void LiveFeeds::pushConsoleText(const QString& sessionId, const QString& text) {
    for (Connection* connection : consoles(sessionId))
        connection->socket->sendTextMessage(text);
}

void LiveFeeds::pushConsoleBinary(const QString& sessionId, const QByteArray& bytes) {
    for (Connection* connection : consoles(sessionId))
        connection->socket->sendBinaryMessage(bytes);
}

void LiveFeeds::pushEarningsText(const QString& text) {
    for (Connection* connection : earningsFeeds())
        connection->socket->sendTextMessage(text);
}

void LiveFeeds::dropConnections() {
    // abort() reports the close synchronously, which edits the list.
    const QList<std::shared_ptr<Connection>> open = m_connections;
    for (const auto& connection : open) {
        // closed() may have released a socket since the copy was made. The copy keeps its
        // Connection alive, but with a null socket.
        if (connection->socket)
            connection->socket->abort();
    }
}

void LiveFeeds::freezeConnections() {
    for (const auto& connection : std::as_const(m_connections)) {
        // Cuts every receiver off from readyRead, so the WebSocket no longer hears of incoming
        // data while the TCP connection stays open. Connections accepted later are not affected.
        if (connection->tcp)
            QObject::disconnect(connection->tcp, &QIODevice::readyRead, nullptr, nullptr);
    }
}

QJsonObject LiveFeeds::sendTip(const QString& sessionId, const QString& accountId,
                               const QString& username, qint64 amountMinor,
                               const QString& message) {
    QJsonObject said;
    const QJsonObject tip =
        m_state.addTip(sessionId, accountId, username, amountMinor, message, &said);
    // The tip takes the current cursor and a message sent along with it the one before: at 9, the
    // message frame carries 8 and the tip frame 9. If said is still empty, only the tip frame goes
    // out.
    const qint64 cursor = m_state.activity.value(sessionId).cursor;
    if (!said.isEmpty())
        pushConsole(sessionId,
                    QJsonObject{{"type", "message"}, {"cursor", cursor - 1}, {"message", said}});
    pushConsole(sessionId, QJsonObject{{"type", "tip"},
                                       {"cursor", cursor},
                                       {"tip", tip},
                                       {"totals", m_state.tipTotals(sessionId)}});
    // Goes to all earnings feeds, whichever session the tip belongs to.
    pushEarnings(QJsonObject{{"type", "gift"}, {"gift", tip}, {"earnings", m_state.earnings}});
    return tip;
}

QJsonObject LiveFeeds::sendMessage(const QString& sessionId, const QString& accountId,
                                   const QString& username, const QString& body) {
    const QJsonObject message = m_state.addMessage(sessionId, accountId, username, body);
    pushConsole(sessionId, QJsonObject{{"type", "message"},
                                       {"cursor", m_state.activity.value(sessionId).cursor},
                                       {"message", message}});
    return message;
}

QJsonObject LiveFeeds::sendRequest(const QString& sessionId, const QString& accountId,
                                   const QString& username, const QString& title,
                                   const QString& artist) {
    const QJsonObject request = m_state.addRequest(sessionId, accountId, username, title, artist);
    pushConsole(sessionId, QJsonObject{{"type", "request"},
                                       {"cursor", m_state.activity.value(sessionId).cursor},
                                       {"request", request}});
    return request;
}

QJsonObject LiveFeeds::sendReaction(const QString& sessionId, const QString& kind) {
    const QJsonObject counts = m_state.addReaction(sessionId, kind);
    // Carries the counts that addReaction() returned, not the single reaction.
    pushConsole(sessionId, QJsonObject{{"type", "reactions"},
                                       {"cursor", m_state.activity.value(sessionId).cursor},
                                       {"reactions", counts}});
    return counts;
}

// Only tells the session's open consoles and stores nothing itself, so call it once the change is
// in the state.
void LiveFeeds::sessionChanged(const QString& sessionId) {
    pushConsole(sessionId, m_consoleCommands.sessionFrame(sessionId));
}

} // namespace vundel::standin
