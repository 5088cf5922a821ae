#pragma once

#include "api/APIError.h"
#include "live/LiveTiming.h"
#include "live/SocketConnection.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace vundel {

class APIClient;

/// What both live feeds share: one connection loop per start (token, connect, read frames
/// until the connection ends, wait, connect again), the growing wait between attempts, the
/// forced token refresh after a connection that never delivered a snapshot, the end of the
/// loop when the token step is refused with 401, and a ping per connection. The feeds add
/// what their frames mean.
class LiveSocket : public QObject {
    Q_OBJECT
    Q_PROPERTY(vundel::LiveSocket::Status status READ status NOTIFY statusChanged)

public:
    enum class Status { connecting, live, reconnecting, closed };
    Q_ENUM(Status)

    ~LiveSocket() override;

    Status status() const { return m_status; }
    APIClient* api() const { return m_api; }
    const LiveTiming& timing() const { return m_timing; }

    /// The wait after a failure when `attempt` failures came before it since the last
    /// snapshot: the first wait, doubled per attempt, at most the longest.
    static std::chrono::milliseconds backoffDelay(int attempt, const LiveTiming& timing);

    /// Handles one text frame as if it had arrived on the connection (benchmarks feed
    /// frames through here without a server).
    void receiveText(const QByteArray& utf8) { textReceived(utf8); }

signals:
    void statusChanged(vundel::LiveSocket::Status status);
    /// A connection failed; the next attempt follows after this wait.
    void reconnectScheduled(qint64 delayMs);

protected:
    LiveSocket(APIClient* api, const LiveTiming& timing, QObject* parent);

    enum class FrameOutcome { more, feedOver };

    /// Where the next connection goes.
    virtual QUrl address() const = 0;
    /// A new connection is about to open.
    virtual void connectionStarting() = 0;
    /// One text frame; `feedOver` ends the connection normally and the loop with it.
    virtual FrameOutcome textReceived(const QByteArray& utf8) = 0;
    /// The current connection is gone, with the token step's 401 when that was the reason.
    virtual void connectionEnded(const std::optional<APIError>& refused) = 0;

    /// Starts a connection loop; the caller has stopped any earlier one.
    void startLoop();
    /// Ends the loop and closes its connection with "going away" (1001).
    void stopLoop();
    bool isLooping() const { return m_run != nullptr; }

    void setStatus(Status status);
    /// The open connection of the loop, if any.
    SocketConnection* connection() const { return m_connection; }

    /// A snapshot arrived on the current connection.
    void noteSnapshot();
    /// Whether a snapshot arrived since the loop started, on any of its connections.
    bool loopHadSnapshot() const;
    bool connectionHadSnapshot() const;

private:
    struct Run;
    static QCoro::Task<void> runLoop(QPointer<LiveSocket> self, std::shared_ptr<Run> run);

    QPointer<APIClient> m_api;
    LiveTiming m_timing;
    Status m_status = Status::closed;
    std::shared_ptr<Run> m_run;
    QPointer<SocketConnection> m_connection;
};

} // namespace vundel
