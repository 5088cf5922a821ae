#include "live/SocketConnection.h"

#include <QNetworkRequest>

namespace vundel {

namespace {

// How long a closed connection waits for the server's answer before it is dropped.
constexpr std::chrono::seconds kCloseGrace(5);

} // namespace

SocketConnection::SocketConnection(const LiveTiming& timing, QObject* parent)
    : QObject(parent), m_timing(timing) {
    m_openTimer.setSingleShot(true);
    m_pongTimer.setSingleShot(true);
    connect(&m_openTimer, &Timer::timeout, this, &SocketConnection::abort);
    connect(&m_pingTimer, &Timer::timeout, this, &SocketConnection::ping);
    // An unanswered ping means a dead connection.
    connect(&m_pongTimer, &Timer::timeout, this, &SocketConnection::abort);
    connect(&m_socket, &QWebSocket::connected, this, &SocketConnection::opened);
    connect(&m_socket, &QWebSocket::disconnected, this, &SocketConnection::ended);
    // An opening answered with anything but 101 is only reported as an error, and the
    // connection under it may stay up: end it now rather than at the opening time-out.
    // Queued, so the socket has finished with the answer first.
    connect(
        &m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
        [this] {
            if (!m_open && !m_ended)
                abort();
        },
        Qt::QueuedConnection);
    connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        if (m_ended)
            return;
        m_texts.append(text);
        emit changed();
    });
    connect(&m_socket, &QWebSocket::pong, this, [this] { m_pongTimer.stop(); });
    // Qt's own bounds are about 2 GiB: a peer could make one message eat all memory.
    m_socket.setMaxAllowedIncomingMessageSize(quint64(m_timing.maxMessageBytes));
    m_socket.setMaxAllowedIncomingFrameSize(quint64(m_timing.maxMessageBytes));
}

SocketConnection::~SocketConnection() {
    // The socket reports its own end while it goes; nobody here is left to hear it.
    m_socket.disconnect(this);
}

void SocketConnection::open(const QUrl& url, const QString& accessToken) {
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    m_openTimer.start(m_timing.openTimeout);
    m_socket.open(request);
}

void SocketConnection::opened() {
    m_openTimer.stop();
    m_open = true;
    m_pingTimer.start(m_timing.pingInterval);
    emit changed();
}

void SocketConnection::ended() {
    if (m_ended)
        return;
    m_ended = true;
    m_open = false;
    for (Timer* timer : {&m_openTimer, &m_pingTimer, &m_pongTimer})
        timer->stop();
    if (m_retired)
        deleteLater();
    emit changed();
}

void SocketConnection::ping() {
    // The last ping is still out: its own deadline decides.
    if (m_pongTimer.isActive())
        return;
    if (m_socket.state() != QAbstractSocket::ConnectedState) {
        abort();
        return;
    }
    m_pongTimer.start(m_timing.pongTimeout);
    m_socket.ping();
}

bool SocketConnection::sendText(const QString& text) {
    if (m_ended || m_socket.state() != QAbstractSocket::ConnectedState)
        return false;
    return m_socket.sendTextMessage(text) > 0 || text.isEmpty();
}

void SocketConnection::retire(QWebSocketProtocol::CloseCode code) {
    if (m_retired)
        return;
    m_retired = true;
    if (m_ended) {
        deleteLater();
        return;
    }
    m_socket.close(code);
    Timer::singleShot(kCloseGrace, this, [this] {
        m_socket.abort();
        deleteLater();
    });
}

void SocketConnection::abort() {
    m_socket.abort();
    // abort() reports the end itself when the socket was open; not always while opening.
    ended();
}

} // namespace vundel
