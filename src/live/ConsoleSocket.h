#pragma once

#include "api/Cancellation.h"
#include "live/ConsoleCommand.h"
#include "live/LiveSocket.h"
#include "live/ServerFrame.h"
#include "live/SnapshotChange.h"
#include "model/Records.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace vundel {

/// The live console of one session: the latest console state kept current from the
/// server's frames, new gifts and song requests reported to the owner, the performer's
/// commands sent and matched with their answers, and a connection kept alive and reopened
/// after every failure until the session ends, the owner disconnects or the sign-in is gone.
class ConsoleSocket : public LiveSocket {
    Q_OBJECT
    Q_PROPERTY(std::optional<vundel::Snapshot> snapshot READ snapshot NOTIFY snapshotChanged)

public:
    /// A gift or song request the socket has not reported before.
    struct Activity {
        std::variant<ConsoleTip, SongRequest> item;
        const ConsoleTip* tip() const { return std::get_if<ConsoleTip>(&item); }
        const SongRequest* request() const { return std::get_if<SongRequest>(&item); }
    };

    static inline const QString kClosed = QStringLiteral("Closed.");
    static inline const QString kDropped = QStringLiteral("The connection dropped. Try again.");
    static inline const QString kNoAnswer =
        QStringLiteral("No answer from VUNDEL. Check your connection.");
    static inline const QString kNotConnected =
        QStringLiteral("Not connected. Wait a moment and try again.");

    explicit ConsoleSocket(APIClient* api, const LiveTiming& timing = {},
                           QObject* parent = nullptr);
    ~ConsoleSocket() override;

    /// None before the first snapshot of a connection and after a disconnect.
    const std::optional<Snapshot>& snapshot() const { return m_snapshot; }
    /// The session the socket follows; none when disconnected.
    const std::optional<QString>& sessionId() const { return m_sessionId; }

    void setOnActivity(std::function<void(const Activity&)> onActivity) {
        m_onActivity = std::move(onActivity);
    }

    /// Disconnects first; then, with an id, follows that session.
    void connectSession(std::optional<QString> sessionId);
    /// Ends the loop, closes with "going away", forgets the snapshot and fails every
    /// command still waiting with "Closed.".
    void disconnectSession();

    /// Sends a command with the next ref and returns when the server accepts it; throws
    /// `APIError` when it refuses, when no answer comes in time or the connection drops,
    /// and at once when the socket is not live.
    QCoro::Task<void> send(ConsoleCommand command);
    /// Tells the server the console is open, at most once per presence interval unless
    /// forced. Does nothing while not live.
    void markActive(bool force = false);
    /// Fails every command still waiting with `message`.
    void failPending(const QString& message);

    static QString encode(const ConsoleCommand& command, const std::optional<QString>& ref) {
        return command.encode(ref);
    }

    /// The last ref handed out; refs count from 1 for the life of the object.
    qint64 lastRef() const { return m_nextRef; }
    int pendingCount() const { return int(m_pending.size()); }

signals:
    void snapshotChanged();
    /// Follows `snapshotChanged` whenever the snapshot changed, saying what changed: one
    /// feed record added or replaced (the totals and the cursor may have changed with it),
    /// `other` when no feed record changed, `whole` for a new snapshot or none. A "blocks"
    /// frame with the same list notifies `snapshotChanged` alone.
    void snapshotEdited(const vundel::SnapshotChange& change);

protected:
    QUrl address() const override;
    void connectionStarting() override;
    FrameOutcome textReceived(const QByteArray& utf8) override;
    void connectionEnded(const std::optional<APIError>& refused) override;

private:
    struct PendingCommand {
        bool done = false;
        std::optional<APIError> error;
        SignalRace wake;
    };

    /// Where each record of one feed list sits, by id, so a frame finds its record without a
    /// scan. Lists only grow (at the end, or at the front for messages) until a new snapshot.
    class FeedIndex {
    public:
        template <class T> void reset(const QList<T>& list) {
            m_slots.clear();
            m_slots.reserve(list.size());
            m_front = 0;
            for (qsizetype i = 0; i < list.size(); ++i)
                m_slots.insert(list[i].id, i); // the first of equal ids, as a scan finds it
        }
        std::optional<qsizetype> find(const QString& id) const {
            const auto it = m_slots.constFind(id);
            if (it == m_slots.cend())
                return std::nullopt;
            return it.value() + m_front;
        }
        void appended(const QString& id, qsizetype position) {
            m_slots.insert(id, position - m_front);
        }
        void prepended(const QString& id) {
            ++m_front;
            m_slots.insert(id, -m_front);
        }
        void clear() {
            m_slots.clear();
            m_front = 0;
        }

    private:
        // Slot plus the count of records put in front since the last reset is the position.
        QHash<QString, qsizetype> m_slots;
        qsizetype m_front = 0;
    };

    enum class Edit { none, added, replaced };

    /// Applies one frame; true when it says the session has ended.
    bool apply(const ServerFrame& frame);
    /// A whole new snapshot, or none.
    void setSnapshot(std::optional<Snapshot> snapshot);
    template <class T> Edit upsert(QList<T>& list, FeedIndex& index, const T& record, bool atFront);
    /// Tells the views after the snapshot was changed in place.
    void announce(SnapshotChange::Kind kind, const QString& id = {});
    void report(Activity activity);
    /// Whoever takes the entry of `ref` settles it; later callers find nothing.
    void settle(const QString& ref, std::optional<APIError> error);

    std::optional<Snapshot> m_snapshot;
    std::optional<QString> m_sessionId;
    std::function<void(const Activity&)> m_onActivity;
    QHash<QString, std::shared_ptr<PendingCommand>> m_pending;
    qint64 m_nextRef = 0;
    std::optional<std::chrono::steady_clock::time_point> m_lastActivePing;
    QSet<QString> m_seenTipIds;
    QSet<QString> m_seenRequestIds;
    FeedIndex m_requestIndex;
    FeedIndex m_messageIndex;
    FeedIndex m_tipIndex;
};

} // namespace vundel
