/*
 * Serves HTTP on the loopback address: a request is copied into a RecordedRequest, passed to the
 * handler, and the returned Answer decides which writer puts the reply on the socket. Modes are
 * tested in a fixed order: upgrade, cut, fast, trickled or endless, then plain with or without a
 * delay. Replies that go on after handleRequest has returned are driven by timers or socket
 * signals, so they need a running event loop. Sockets of accepted upgrades are remembered until
 * takeUpgradedSocket collects them by peer port.
 */
#include "HttpListener.h"

#include "WireDate.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <utility>

namespace vundel::standin {

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

// Form decoding: "+" is a space, as the web frameworks of real services read queries.
QString decodeQueryPart(QByteArray part) {
    // Must come before percent decoding, so that an encoded %2B still ends up as a plus.
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

// The header may list several tokens in any case, so "Keep-Alive, Close" counts too; without the
// header the value is empty and the result is false.
bool wantsClose(const QHttpServerRequest& request) {
    return request.value("Connection").toLower().contains("close");
}

// Set on a socket whose refused upgrade was already answered, so missingHandler stays quiet.
constexpr char kAnsweredUpgrade[] = "vundelAnsweredUpgrade";

// Qt warns about every upgrade it is told not to take ("no slots connected ... or request
// not handled"); refusing one is an ordinary answer here.
QLoggingCategory::CategoryFilter previousFilter = nullptr;

void quietRefusedUpgrades(QLoggingCategory* category) {
    // Null while installFilter runs: Qt passes the existing categories through the new filter
    // before it returns the old one.
    if (previousFilter)
        previousFilter(category);
    if (qstrcmp(category->categoryName(), "qt.httpserver") == 0)
        category->setEnabled(QtWarningMsg, false);
}

} // namespace

HttpListener::HttpListener(Handler handler, QObject* parent)
    : QAbstractHttpServer(parent), m_handler(std::move(handler)) {
    // Once per process, however many listeners there are. A second install would return
    // quietRefusedUpgrades itself as the previous filter, and it would then call itself without
    // end.
    static const bool installed = [] {
        previousFilter = QLoggingCategory::installFilter(quietRefusedUpgrades);
        return true;
    }();
    Q_UNUSED(installed)
}

// Port 0 lets the system pick a free port, so callers should go by the returned number.
quint16 HttpListener::listenLocally(quint16 port) {
    return listen(QHostAddress::LocalHost, port);
}

RecordedRequest HttpListener::record(const QHttpServerRequest& request) {
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.url = request.url();
    recorded.path = recorded.url.path(QUrl::FullyDecoded);
    // Split while still encoded, so that escaped separators stay inside their value: "q=a%26b+c"
    // becomes the single pair q and "a&b c". Only the first "=" divides an item, so "t=a=b" has
    // the value "a=b".
    const QByteArray query = recorded.url.query(QUrl::FullyEncoded).toLatin1();
    for (const QByteArray& item : query.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype equals = item.indexOf('=');
        recorded.query.append({decodeQueryPart(item.left(equals)),
                               equals < 0 ? QString() : decodeQueryPart(item.mid(equals + 1))});
    }
    for (const auto& [name, value] : request.headers())
        recorded.headers.append({name, value});
    recorded.body = request.body();
    recorded.receivedAtUsec = WireDate::nowUsec();
    return recorded;
}

bool HttpListener::isWebSocketUpgrade(const RecordedRequest& request) {
    return request.header("Upgrade").trimmed().compare("websocket", Qt::CaseInsensitive) == 0;
}

// Drops pointers to destroyed sockets first, since the loop dereferences each entry. A match
// leaves the list, so a second call for the same connection returns null. The list never owns the
// sockets.
QTcpSocket* HttpListener::takeUpgradedSocket(quint16 peerPort) {
    m_upgraded.removeIf([](const QPointer<QTcpSocket>& s) { return s.isNull(); });
    for (qsizetype i = 0; i < m_upgraded.size(); ++i) {
        if (m_upgraded[i]->peerPort() == peerPort)
            return m_upgraded.takeAt(i);
    }
    return nullptr;
}

bool HttpListener::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const RecordedRequest recorded = record(request);
    // Called once per request, before anything is written, and also for upgrades. It runs
    // synchronously, so a slow handler holds up the other connections of this thread.
    const Answer answer = m_handler(recorded);
    if (isWebSocketUpgrade(recorded)) {
        // Qt hands the socket to its WebSocket server only when this returns true having
        // written nothing; false leads to missingHandler and a closed connection.
        if (answer.acceptUpgrade) {
            // Stored before Qt takes the socket over, so that it can be found once the WebSocket
            // connection is announced.
            m_upgraded.append(socket);
            return true;
        }
        QHttpServerResponder responder = makeResponder(request, socket);
        write(responder, answer.reply);
        socket->setProperty(kAnsweredUpgrade, true);
        return false;
    }
    // Read now, because the delayed answer is written after the request reference has ended.
    const bool close = wantsClose(request);
    // The first matching mode wins, and the cut, fast and stream modes pay no heed to delayMs.
    // Zero is a valid cut: headers only.
    if (answer.cutAfterBytes >= 0) {
        QHttpServerResponder responder = makeResponder(request, socket);
        writeCut(responder, socket, answer.reply, answer.cutAfterBytes, answer.holdCut);
        return true;
    }
    if (answer.fast) {
        QHttpServerResponder responder = makeResponder(request, socket);
        writeFast(responder, socket, answer.reply, answer.fastBytes, answer.chunked);
        return true;
    }
    if (answer.trickleMs > 0 || answer.endless) {
        QHttpServerResponder responder = makeResponder(request, socket);
        writeStream(responder, socket, answer.reply, answer.trickleMs, answer.endless);
        return true;
    }
    if (answer.delayMs <= 0) {
        QHttpServerResponder responder = makeResponder(request, socket);
        write(responder, answer.reply);
        if (close)
            socket->disconnectFromHost();
        return true;
    }
    // The client may give up while the answer waits; the socket is then deleted, and the
    // answer dropped.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // With the listener as context, destroying it cancels the pending answer. The responder can
    // only be moved, so a shared pointer lets the lambda be copied and still write through it.
    QTimer::singleShot(
        answer.delayMs, this,
        [responder, guard = QPointer<QTcpSocket>(socket), reply = answer.reply, close] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                return;
            write(*responder, reply);
            if (close)
                guard->disconnectFromHost();
        });
    return true;
}

void HttpListener::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    if (socket->property(kAnsweredUpgrade).toBool())
        return;
    QHttpServerResponder responder = makeResponder(request, socket);
    write(responder,
          HttpReply::error(404, QStringLiteral("route_not_found"), QStringLiteral("No route.")));
}

void HttpListener::write(QHttpServerResponder& responder, const HttpReply& reply) {
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    // No body may follow 204 and 304, so they carry no length either.
    if (reply.status != 204 && reply.status != 304)
        responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    // Needed for an empty body too, because the first writeBody call also ends the header block.
    responder.writeBody(reply.body);
}

// The first byte leaves with the headers and the timer sends the rest. For a 5-byte body and
// trickleMs 100, ticks 1 to 4 send one byte each and tick 5 closes the connection, about 500 ms
// after the start.
void HttpListener::writeStream(QHttpServerResponder& responder, QTcpSocket* socket,
                               const HttpReply& reply, int trickleMs, bool endless) {
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    if (!endless)
        responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeHeader("Connection", "close");
    const QByteArray chunk = endless ? QByteArray(64 * 1024, ' ') : QByteArray();
    responder.writeBody(endless ? chunk : reply.body.left(1));
    // Owned by the socket, so it stops when the client goes.
    auto* timer = new QTimer(socket);
    // Starts at 1 because writeBody below or above the timer setup accounts for the first byte;
    // shared because the lambda cannot change its own captures.
    auto sent = std::make_shared<qsizetype>(1);
    QObject::connect(timer, &QTimer::timeout, socket,
                     [socket, timer, body = reply.body, chunk, endless, sent] {
                         // A disconnected socket may live on for a while before it is deleted, so
                         // the timer has to stop by itself.
                         if (socket->state() != QAbstractSocket::ConnectedState) {
                             timer->stop();
                             return;
                         }
                         if (endless) {
                             // Only as fast as the client reads, so the stand-in itself stays
                             // small.
                             if (socket->bytesToWrite() < 1024 * 1024)
                                 socket->write(chunk);
                             return;
                         }
                         if (*sent >= body.size()) {
                             timer->stop();
                             // Bytes still waiting in the socket are sent before it closes.
                             socket->disconnectFromHost();
                             return;
                         }
                         socket->write(body.mid(*sent, 1));
                         ++*sent;
                     });
    // The endless mode ignores trickleMs and polls every millisecond; the limit on unsent bytes
    // does the pacing.
    timer->start(endless ? 1 : trickleMs);
}

void HttpListener::writeFast(QHttpServerResponder& responder, QTcpSocket* socket,
                             const HttpReply& reply, qsizetype bytes, bool chunked) {
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    if (chunked)
        responder.writeHeader("Transfer-Encoding", "chunked");
    responder.writeHeader("Connection", "close");
    static constexpr qsizetype kChunk = 256 * 1024;
    const QByteArray filler(kChunk, ' ');
    const QByteArray chunkHead = QByteArray::number(kChunk, 16) + "\r\n";
    // The answer's own body leads (a picture or a document stays readable), filler follows.
    auto head = std::make_shared<QByteArray>(bytes < 0 ? reply.body : reply.body.left(bytes));
    auto left = std::make_shared<qsizetype>(bytes < 0 ? -1 : bytes - head->size());
    // One piece of the body in its framing, or empty after the last.
    auto next = [filler, chunkHead, chunked, head, left]() -> QByteArray {
        // A negative count never reaches zero, so an endless body never gets here with an empty
        // piece.
        if (head->isEmpty() && *left == 0)
            return {};
        QByteArray piece;
        qsizetype size = 0;
        if (!head->isEmpty()) {
            // Emptying the head sends the next call on to the filler. The whole head goes out as
            // one piece, whatever its size.
            piece = std::exchange(*head, {});
            size = piece.size();
        } else {
            size = *left < 0 ? kChunk : std::min(*left, kChunk);
            if (*left > 0)
                *left -= size;
            piece = size == kChunk ? filler : filler.left(size);
        }
        // For a 10-byte body, 300000 bytes in all and chunked framing, the pieces have the sizes
        // a, 40000 and 93d6 in hex (10, 262144 and 37846).
        if (chunked) {
            piece = (size == kChunk ? chunkHead : QByteArray::number(size, 16) + "\r\n") + piece +
                    "\r\n";
            // Tested after the counters have moved, so the closing zero chunk travels with the
            // last data piece.
            if (head->isEmpty() && *left == 0)
                piece += "0\r\n\r\n";
        }
        return piece;
    };
    // The first piece goes through the responder, which ends the headers; the later ones are
    // written straight to the socket.
    responder.writeBody(next());
    // Kept topped up from the socket's own progress: as fast as the client reads, while the
    // stand-in holds only a few megabytes.
    auto topUp = [socket, next]() mutable {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        // The limit is checked before each piece, so with filler the buffer exceeds 4 MiB by less
        // than one framed chunk.
        while (socket->bytesToWrite() < 4 * 1024 * 1024) {
            const QByteArray piece = next();
            if (piece.isEmpty()) {
                // With the pieces used up, the later bytesWritten signals come back here until the
                // buffer is empty, and only then does the connection close.
                if (socket->bytesToWrite() == 0)
                    socket->disconnectFromHost();
                return;
            }
            socket->write(piece);
        }
    };
    // The connection stores a copy of topUp. Both copies reach head and left through shared
    // pointers, so the direct call below and the signal advance the same progress.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    topUp();
}

// With a 1000-byte body and keep 300, the client is told 1000, gets 300, and then sees the
// connection close or, with hold, waits for the other 700.
void HttpListener::writeCut(QHttpServerResponder& responder, QTcpSocket* socket,
                            const HttpReply& reply, qsizetype keep, bool hold) {
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeBody(reply.body.left(keep));
    // Pushes out what the system will take at once instead of waiting for the event loop.
    socket->flush();
    if (!hold)
        socket->disconnectFromHost();
}

} // namespace vundel::standin
