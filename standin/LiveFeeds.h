#pragma once

#include "ConsoleCommands.h"
#include "HttpReply.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QTcpSocket;
class QWebSocket;

namespace vundel::standin {

class HttpListener;
class SignInService;
class StandinState;
struct RecordedRequest;

// The two WebSocket feeds on the API port: a session's console at
// "/api/v1/ws/console/sessions/{id}" and the performer's earnings at
// "/api/v1/ws/performers/me/earnings". Both need a valid bearer access token on the opening
// request; a console needs a session that exists. Every connection starts with a snapshot
// frame; a console's commands are answered by "ack" or "error" with their "ref" and their
// changes go to every console of the session. Pings are answered by Qt.
//
// Tests shape the wire through the hooks below: push any frame or text, drop or freeze the
// connections, withhold the answers to commands, open without a snapshot, and count and
// inspect what arrived. A refused upgrade comes from the bearer check or from the server's
// failNext rules, which apply to opening requests like to any other.
class LiveFeeds : public QObject {
    Q_OBJECT

public:
    enum class Feed { console, earnings };

    LiveFeeds(StandinState& state, const SignInService& signIn, HttpListener* listener,
              QObject* parent = nullptr);
    ~LiveFeeds() override;

    // Whether an opening request may become a WebSocket; when it may not, the reply says why.
    struct Decision {
        bool accept = false;
        HttpReply reply;
    };
    Decision decideUpgrade(const RecordedRequest& request) const;

    int connectionsOpened(Feed feed) const;                              // accepted so far
    int openConnections(Feed feed, const QString& sessionId = {}) const; // open now
    // Bytes sent but not yet handed to the system, over every connection.
    qint64 bytesToWrite() const;
    QList<QJsonObject> commands() const { return m_commands; } // every console command, in order
    void clearCommands() { m_commands.clear(); }
    // The close code each connection ended with, as the stand-in saw it, in order.
    QList<int> closeCodes() const { return m_closeCodes; }

    // Frames as they are, to every console of the session or every earnings feed.
    void pushConsole(const QString& sessionId, const QJsonObject& frame);
    void pushEarnings(const QJsonObject& frame);
    // Anything at all, not even JSON; binary when asked.
    void pushConsoleText(const QString& sessionId, const QString& text);
    void pushConsoleBinary(const QString& sessionId, const QByteArray& bytes);
    void pushEarningsText(const QString& text);

    void dropConnections(); // every connection aborted, no close frame
    // Every open connection stops reading: pings go unanswered, commands unread.
    void freezeConnections();
    void setSnapshotOnConnect(bool send) { m_snapshotOnConnect = send; }
    // Longer messages go out in frames of this size, on open and later connections.
    void setOutgoingFrameSize(quint64 bytes);
    // Answers to commands wait until released (in order) or until withholding ends.
    void setWithholdAnswers(bool withhold);
    void releaseAnswers();

    // What fans cause in a session, in the state and on both feeds. Each gives the record.
    QJsonObject sendTip(const QString& sessionId, const QString& accountId, const QString& username,
                        qint64 amountMinor, const QString& message);
    QJsonObject sendMessage(const QString& sessionId, const QString& accountId,
                            const QString& username, const QString& body);
    QJsonObject sendRequest(const QString& sessionId, const QString& accountId,
                            const QString& username, const QString& title, const QString& artist);
    QJsonObject sendReaction(const QString& sessionId, const QString& kind);
    // A session changed elsewhere (a REST action): its consoles get the session frame.
    void sessionChanged(const QString& sessionId);

signals:
    void connectionOpened(vundel::standin::LiveFeeds::Feed feed);
    void connectionClosed(vundel::standin::LiveFeeds::Feed feed);
    void commandReceived(const QString& sessionId, const QJsonObject& command);

private:
    struct Connection;

    void accept();
    void received(Connection* connection, const QString& text);
    void closed(Connection* connection);
    void send(Connection& connection, const QJsonObject& frame);
    void answer(Connection& connection, const QJsonObject& frame);
    QJsonObject snapshotFrame(const Connection& connection) const;
    QList<Connection*> consoles(const QString& sessionId) const;
    QList<Connection*> earningsFeeds() const;

    StandinState& m_state;
    const SignInService& m_signIn;
    HttpListener* m_listener;
    ConsoleCommands m_consoleCommands;
    QList<std::shared_ptr<Connection>> m_connections;
    int m_consolesOpened = 0;
    int m_earningsOpened = 0;
    QList<QJsonObject> m_commands;
    QList<int> m_closeCodes;
    bool m_snapshotOnConnect = true;
    quint64 m_outgoingFrameSize = 0;
    bool m_withhold = false;
};

} // namespace vundel::standin
