#pragma once

#include "live/LiveTiming.h"
#include "model/Clock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebSocket>

namespace vundel {

/// One connection of a live feed: opens with the bearer token, keeps every text frame until
/// the connection loop takes it, pings while open, and says when it has ended. Binary frames
/// are dropped.
class SocketConnection : public QObject {
    Q_OBJECT

public:
    SocketConnection(const LiveTiming& timing, QObject* parent);
    ~SocketConnection() override;

    void open(const QUrl& url, const QString& accessToken);
    bool isOpen() const { return m_open; }
    bool hasEnded() const { return m_ended; }
    QList<QString> takeTexts() { return std::exchange(m_texts, {}); }
    /// The first `most` texts kept, in order; the rest stay.
    QList<QString> takeTexts(qsizetype most) {
        if (most >= m_texts.size())
            return takeTexts();
        QList<QString> taken = m_texts.first(most);
        // Qt's list moves its start on a removal at the front: no copy of the rest.
        m_texts.remove(0, most);
        return taken;
    }
    bool hasTexts() const { return !m_texts.isEmpty(); }
    /// False when the text could not be handed to the connection.
    bool sendText(const QString& text);

    /// The owner is done with it: a connection still open is closed with `code` and goes
    /// once the server has answered (or a short grace has passed); an ended one goes now.
    void retire(QWebSocketProtocol::CloseCode code);
    /// Drops the connection without a close frame (the abnormal closure, 1006).
    void abort();

signals:
    /// Opened, a text arrived, or ended.
    void changed();

private:
    void opened();
    void ended();
    void ping();

    LiveTiming m_timing;
    QWebSocket m_socket;
    Timer m_openTimer;
    Timer m_pingTimer;
    Timer m_pongTimer;
    QList<QString> m_texts;
    bool m_open = false;
    bool m_ended = false;
    bool m_retired = false;
};

} // namespace vundel
