#pragma once

// A proxy on 127.0.0.1 in front of a server: it passes every connection through untouched,
// except that the next `count` WebSocket openings it is told to refuse get a status line of
// its choosing and then stay open, never closed from this side, as a proxy in front of a
// busy service answers them. It counts the openings that arrived, refused or passed.
//
//     RefusingGate gate(h.server.port());
//     h.routeThrough(gate.baseUrl());
//     gate.refuseNext(2, "HTTP/1.1 503 Service Unavailable");

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace vundel::testing {

class RefusingGate : public QObject {
    Q_OBJECT

public:
    explicit RefusingGate(quint16 targetPort) : m_targetPort(targetPort) {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &RefusingGate::accept);
    }

    QUrl baseUrl() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }
    /// Only openings whose path holds `pathPart` (any, when empty) count against `count`.
    void refuseNext(int count, const QByteArray& statusLine, const QByteArray& pathPart = {}) {
        m_refusals = count;
        m_statusLine = statusLine;
        m_refusedPath = pathPart;
    }
    /// WebSocket openings that arrived so far, refused or passed on, to paths that hold
    /// `pathPart`.
    int openings(const QByteArray& pathPart = {}) const {
        int n = 0;
        for (const QByteArray& target : m_openings)
            n += target.contains(pathPart) ? 1 : 0;
        return n;
    }
    int refused() const { return m_refused; }
    /// Refused openings whose connection the client has not closed yet.
    int heldOpen() const { return int(findChildren<QTcpSocket*>(QStringLiteral("held")).size()); }

signals:
    void openingArrived();

private:
    void accept() {
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            client->setParent(this);
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QTcpSocket::readyRead, this, [this, client] { firstRead(client); });
        }
    }

    // Reads up to the end of the first request's head, then decides the connection's fate.
    void firstRead(QTcpSocket* client) {
        QByteArray head = client->property("head").toByteArray() + client->readAll();
        if (!head.contains("\r\n\r\n")) {
            client->setProperty("head", head);
            return;
        }
        client->disconnect(this);
        const bool opening = head.toLower().contains("\r\nupgrade: websocket");
        const QByteArray target = head.left(head.indexOf('\r')).split(' ').value(1);
        if (opening)
            m_openings.append(target);
        if (opening && m_refusals > 0 && target.contains(m_refusedPath)) {
            --m_refusals;
            ++m_refused;
            client->setObjectName(QStringLiteral("held"));
            client->write(m_statusLine + "\r\nContent-Length: 0\r\n\r\n");
            // Whatever the client sends from here on is read and dropped.
            connect(client, &QTcpSocket::readyRead, client, [client] { client->readAll(); });
        } else {
            pass(client, head);
        }
        if (opening)
            emit openingArrived();
    }

    void pass(QTcpSocket* client, const QByteArray& head) {
        auto* server = new QTcpSocket(client);
        connect(client, &QTcpSocket::readyRead, server,
                [client, server] { server->write(client->readAll()); });
        connect(server, &QTcpSocket::readyRead, client,
                [client, server] { client->write(server->readAll()); });
        // An end on either side ends the other, after what was already on its way.
        connect(client, &QTcpSocket::disconnected, server, &QTcpSocket::disconnectFromHost);
        connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        server->connectToHost(QHostAddress::LocalHost, m_targetPort);
        // Kept until the connection is made.
        server->write(head);
    }

    QTcpServer m_server;
    quint16 m_targetPort;
    int m_refusals = 0;
    QByteArray m_statusLine;
    QByteArray m_refusedPath;
    QList<QByteArray> m_openings;
    int m_refused = 0;
};

} // namespace vundel::testing
