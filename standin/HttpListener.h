#pragma once

#include "HttpReply.h"
#include "RecordedRequest.h"

#include <QAbstractHttpServer>
#include <QList>
#include <QPointer>
#include <QTcpSocket>

#include <functional>

namespace vundel::standin {

// The HTTP side: turns each request into a RecordedRequest, asks the handler for the
// answer and writes it, at once or after the handler's delay. Knows nothing of the services.
// WebSocket upgrades on the same port go through the handler too: an accepted one is handed
// to Qt's WebSocket server and arrives through newWebSocketConnection(), a refused one gets
// the handler's reply (never delayed) and is closed.
class HttpListener : public QAbstractHttpServer {
    Q_OBJECT

public:
    struct Answer {
        HttpReply reply;
        int delayMs = 0;
        bool acceptUpgrade = false; // a WebSocket upgrade: take it, reply ignored
        // At or above 0: the headers announce the whole body, only this many bytes of it are
        // sent, and then the connection is closed (or held open, when `holdCut`).
        qsizetype cutAfterBytes = -1;
        bool holdCut = false;
        // Above 0: the body goes out one byte every this many milliseconds.
        int trickleMs = 0;
        // Headers without a length, then bytes without end until the client hangs up.
        bool endless = false;
        // The body, then filler, as fast as the client reads them, without a length:
        // `fastBytes` in all (without end when negative), closed by the connection's end or,
        // when `chunked`, the last chunk.
        bool fast = false;
        qsizetype fastBytes = -1;
        bool chunked = false;
    };
    using Handler = std::function<Answer(const RecordedRequest&)>;

    explicit HttpListener(Handler handler, QObject* parent = nullptr);

    // Listens on 127.0.0.1 only; returns the port, or 0 when it cannot.
    quint16 listenLocally(quint16 port);

    static bool isWebSocketUpgrade(const RecordedRequest& request);
    // The TCP connection under an accepted upgrade, found by the client's port, once.
    QTcpSocket* takeUpgradedSocket(quint16 peerPort);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    static RecordedRequest record(const QHttpServerRequest& request);
    static void write(QHttpServerResponder& responder, const HttpReply& reply);
    static void writeStream(QHttpServerResponder& responder, QTcpSocket* socket,
                            const HttpReply& reply, int trickleMs, bool endless);
    static void writeFast(QHttpServerResponder& responder, QTcpSocket* socket,
                          const HttpReply& reply, qsizetype bytes, bool chunked);
    static void writeCut(QHttpServerResponder& responder, QTcpSocket* socket,
                         const HttpReply& reply, qsizetype keep, bool hold);

    Handler m_handler;
    QList<QPointer<QTcpSocket>> m_upgraded;
};

} // namespace vundel::standin
