#pragma once

// A bare HTTP server on 127.0.0.1: it answers the first `answered` requests with a small 200
// on a connection kept alive, then reads every further request whole and closes the
// connection without a byte of answer. It counts the requests that arrived.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace vundel::testing {

class HangUpServer : public QObject {
    Q_OBJECT

public:
    explicit HangUpServer(int answered = 0) : m_answered(answered) {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &HangUpServer::accept);
    }

    QUrl baseUrl() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }
    /// The request lines ("POST /path HTTP/1.1") in the order they arrived.
    const QList<QByteArray>& requests() const { return m_requests; }

signals:
    void requestArrived();

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket* socket) {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        for (;;) {
            const qsizetype end = pending.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = pending.left(end);
            qsizetype length = 0;
            for (const QByteArray& line : head.split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (pending.size() < end + 4 + length)
                return;
            pending.remove(0, end + 4 + length);
            m_requests.append(head.left(head.indexOf('\r')));
            if (m_requests.size() <= m_answered) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                              "Content-Length: 2\r\nConnection: keep-alive\r\n\r\n{}");
            } else {
                socket->close();
                m_pending.remove(socket);
                emit requestArrived();
                return;
            }
            emit requestArrived();
        }
    }

    QTcpServer m_server;
    int m_answered;
    QList<QByteArray> m_requests;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

} // namespace vundel::testing
