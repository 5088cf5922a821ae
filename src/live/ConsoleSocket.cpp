#include "live/ConsoleSocket.h"

#include "api/APIClient.h"
#include "live/SocketConnection.h"

#include <QTimer>

namespace vundel {

namespace {

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

/// Replaces the record with the same id in place, else adds it at the front or the end.
template <class T> void upsert(QList<T>& list, const T& record, bool atFront) {
    for (T& existing : list) {
        if (existing.id == record.id) {
            existing = record;
            return;
        }
    }
    if (atFront)
        list.prepend(record);
    else
        list.append(record);
}

void advance(Snapshot& snapshot, qint64 cursor) {
    snapshot.cursor = std::max(snapshot.cursor, cursor);
}

} // namespace

ConsoleSocket::ConsoleSocket(APIClient* api, const LiveTiming& timing, QObject* parent)
    : LiveSocket(api, timing, parent) {}

ConsoleSocket::~ConsoleSocket() {
    // Waiting callers resume later, on their own.
    failPending(kClosed);
}

void ConsoleSocket::connectSession(std::optional<QString> sessionId) {
    disconnectSession();
    if (!sessionId)
        return;
    m_sessionId = std::move(sessionId);
    setStatus(Status::connecting);
    startLoop();
}

void ConsoleSocket::disconnectSession() {
    stopLoop();
    m_sessionId.reset();
    setSnapshot(std::nullopt);
    setStatus(Status::closed);
    failPending(kClosed);
}

QUrl ConsoleSocket::address() const {
    return m_sessionId && api() ? api()->consoleSocketURL(*m_sessionId) : QUrl();
}

void ConsoleSocket::connectionStarting() {
    m_seenTipIds.clear();
    m_seenRequestIds.clear();
}

LiveSocket::FrameOutcome ConsoleSocket::textReceived(const QByteArray& utf8) {
    const std::optional<ServerFrame> frame = ServerFrame::tryDecode(utf8);
    if (!frame)
        return FrameOutcome::more;
    return apply(*frame) ? FrameOutcome::feedOver : FrameOutcome::more;
}

void ConsoleSocket::connectionEnded(const std::optional<APIError>& refused) {
    failPending(refused ? refused->message() : kDropped);
}

void ConsoleSocket::setSnapshot(std::optional<Snapshot> snapshot, bool notifyAlways) {
    if (!notifyAlways && m_snapshot == snapshot)
        return;
    m_snapshot = std::move(snapshot);
    emit snapshotChanged();
}

void ConsoleSocket::report(Activity activity) {
    if (m_onActivity)
        m_onActivity(activity);
}

bool ConsoleSocket::apply(const ServerFrame& frame) {
    using F = ServerFrame;
    // The owner hears of new activity while `snapshot` still holds the state before it.
    return std::visit(Overloaded{
                          [&](const F::SnapshotFrame& f) {
                              m_seenRequestIds.clear();
                              for (const SongRequest& r : f.snapshot.requests)
                                  m_seenRequestIds.insert(r.id);
                              m_seenTipIds.clear();
                              for (const ConsoleTip& t : f.snapshot.tips)
                                  m_seenTipIds.insert(t.id);
                              setSnapshot(f.snapshot);
                              setStatus(Status::live);
                              if (!loopHadSnapshot())
                                  markActive(true);
                              noteSnapshot();
                              return false;
                          },
                          [&](const F::RequestFrame& f) {
                              if (connectionHadSnapshot() &&
                                  !m_seenRequestIds.contains(f.request.id)) {
                                  m_seenRequestIds.insert(f.request.id);
                                  report({f.request});
                              }
                              if (m_snapshot) {
                                  Snapshot next = *m_snapshot;
                                  upsert(next.requests, f.request, false);
                                  advance(next, f.cursor);
                                  setSnapshot(std::move(next));
                              }
                              return false;
                          },
                          [&](const F::MessageFrame& f) {
                              if (m_snapshot) {
                                  Snapshot next = *m_snapshot;
                                  upsert(next.messages, f.message, true);
                                  advance(next, f.cursor);
                                  setSnapshot(std::move(next));
                              }
                              return false;
                          },
                          [&](const F::TipFrame& f) {
                              if (connectionHadSnapshot() && !m_seenTipIds.contains(f.tip.id)) {
                                  m_seenTipIds.insert(f.tip.id);
                                  report({f.tip});
                              }
                              if (m_snapshot) {
                                  Snapshot next = *m_snapshot;
                                  upsert(next.tips, f.tip, false);
                                  next.totals = f.totals;
                                  advance(next, f.cursor);
                                  setSnapshot(std::move(next));
                              }
                              return false;
                          },
                          [&](const F::SessionFrame& f) {
                              if (m_snapshot) {
                                  Snapshot next = *m_snapshot;
                                  next.session = f.session;
                                  advance(next, f.cursor);
                                  setSnapshot(std::move(next));
                              }
                              return f.session.state == SessionState::ended ||
                                     f.session.state == SessionState::cancelled;
                          },
                          [&](const F::ReactionsFrame& f) {
                              if (m_snapshot) {
                                  Snapshot next = *m_snapshot;
                                  next.reactions = f.reactions;
                                  advance(next, f.cursor);
                                  setSnapshot(std::move(next));
                              }
                              return false;
                          },
                          [&](const F::BlocksFrame& f) {
                              if (m_snapshot) {
                                  Snapshot next = *m_snapshot;
                                  next.blocked = f.blocked;
                                  // Screens redraw the list of blocks on every such frame.
                                  setSnapshot(std::move(next), true);
                              }
                              return false;
                          },
                          [&](const F::Ack& f) {
                              if (f.ref)
                                  settle(*f.ref, std::nullopt);
                              return false;
                          },
                          [&](const F::Error& f) {
                              if (f.ref)
                                  settle(*f.ref, APIError(0, std::nullopt, f.message));
                              return false;
                          },
                          [&](const F::Unknown&) { return false; },
                      },
                      frame.payload);
}

void ConsoleSocket::settle(const QString& ref, std::optional<APIError> error) {
    const auto it = m_pending.find(ref);
    if (it == m_pending.end())
        return;
    const std::shared_ptr<PendingCommand> entry = it.value();
    m_pending.erase(it);
    entry->done = true;
    entry->error = std::move(error);
    entry->wake.fire();
}

void ConsoleSocket::failPending(const QString& message) {
    const QList<QString> refs = m_pending.keys();
    for (const QString& ref : refs)
        settle(ref, APIError(0, std::nullopt, message));
}

QCoro::Task<void> ConsoleSocket::send(ConsoleCommand command) {
    SocketConnection* connection = this->connection();
    if (!connection || status() != Status::live)
        throw APIError(0, std::nullopt, kNotConnected);
    ++m_nextRef;
    const QString ref = QString::number(m_nextRef);
    const QString text = encode(command, ref);
    const auto entry = std::make_shared<PendingCommand>();
    m_pending.insert(ref, entry);
    // Never cancelled: it finds nothing to do once the answer came.
    QTimer::singleShot(timing().commandTimeout, this,
                       [this, ref] { settle(ref, APIError(0, std::nullopt, kNoAnswer)); });
    if (!connection->sendText(text))
        settle(ref, APIError(0, std::nullopt, kDropped));
    if (!entry->done)
        co_await waitForSignal(&entry->wake, &SignalRace::fired, CancelToken());
    // Only the entry is read from here on: the socket may be gone.
    if (entry->error)
        throw APIError(*entry->error);
}

void ConsoleSocket::markActive(bool force) {
    SocketConnection* connection = this->connection();
    if (!connection || status() != Status::live)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && m_lastActivePing && now - *m_lastActivePing < timing().presenceInterval)
        return;
    m_lastActivePing = now;
    // Nobody waits for the outcome.
    connection->sendText(encode(ConsoleCommand::active(), std::nullopt));
}

} // namespace vundel
