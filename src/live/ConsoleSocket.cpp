/*
 * Keeps a live copy of one session's console and sends commands back over the same socket. Each
 * text frame is decoded and passed to apply, which edits the snapshot in place, keeps three id
 * indexes in step with its lists and announces what changed. A command goes out under a numbered
 * ref, and its caller sleeps until an ack, an error, a timeout or the end of the connection
 * settles that ref. Commands need the live status, which a snapshot frame sets.
 */
#include "live/ConsoleSocket.h"

#include "api/APIClient.h"
#include "live/SocketConnection.h"
#include "model/Clock.h"

namespace vundel {

namespace {

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

/// True when the cursor moved.
bool advance(Snapshot& snapshot, qint64 cursor) {
    // The cursor only moves forward: with the snapshot at 7, a frame at 5 or 7 leaves it alone and
    // one at 8 moves it.
    if (cursor <= snapshot.cursor)
        return false;
    snapshot.cursor = cursor;
    return true;
}

} // namespace

ConsoleSocket::ConsoleSocket(APIClient* api, const LiveTiming& timing, QObject* parent)
    : LiveSocket(api, timing, parent) {}

ConsoleSocket::~ConsoleSocket() {
    // Waiting callers resume later, on their own.
    failPending(kClosed);
}

void ConsoleSocket::connectSession(std::optional<QString> sessionId) {
    // Runs even when the id is the same, so connecting again starts with no snapshot and no
    // waiting commands. An empty id therefore just disconnects.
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
    // Without this the callers of unanswered commands would sleep until their timeouts.
    failPending(kClosed);
}

QUrl ConsoleSocket::address() const {
    return m_sessionId && api() ? api()->consoleSocketURL(*m_sessionId) : QUrl();
}

void ConsoleSocket::connectionStarting() {
    // What was seen on an earlier connection does not count on this one; its snapshot frame fills
    // both sets again.
    m_seenTipIds.clear();
    m_seenRequestIds.clear();
}

LiveSocket::FrameOutcome ConsoleSocket::textReceived(const QByteArray& utf8) {
    const std::optional<ServerFrame> frame = ServerFrame::tryDecode(utf8);
    // A frame that cannot be decoded is skipped and the connection goes on.
    if (!frame)
        return FrameOutcome::more;
    return apply(*frame) ? FrameOutcome::feedOver : FrameOutcome::more;
}

void ConsoleSocket::connectionEnded(const std::optional<APIError>& refused) {
    failPending(refused ? refused->message() : kDropped);
}

void ConsoleSocket::setSnapshot(std::optional<Snapshot> snapshot) {
    if (m_snapshot == snapshot)
        return;
    m_snapshot = std::move(snapshot);
    if (m_snapshot) {
        // upsert relies on these positions, so replacing the whole snapshot must rebuild all three
        // indexes; stale ones would point at the wrong records.
        m_requestIndex.reset(m_snapshot->requests);
        m_messageIndex.reset(m_snapshot->messages);
        m_tipIndex.reset(m_snapshot->tips);
    } else {
        m_requestIndex.clear();
        m_messageIndex.clear();
        m_tipIndex.clear();
    }
    emit snapshotChanged();
    emit snapshotEdited(SnapshotChange{SnapshotChange::Kind::whole, {}});
}

// Replaces the record with the same id where it stands, or adds it at the chosen end, moving the
// index along with the list. The result tells apply which change to announce; an identical record
// gives none.
template <class T>
ConsoleSocket::Edit ConsoleSocket::upsert(QList<T>& list, FeedIndex& index, const T& record,
                                          bool atFront) {
    if (const std::optional<qsizetype> at = index.find(record.id)) {
        // Compared first: writing through the index would detach a list shared with a reader.
        if (std::as_const(list)[*at] == record)
            return Edit::none;
        list[*at] = record;
        return Edit::replaced;
    }
    if (atFront) {
        list.prepend(record);
        index.prepended(record.id);
    } else {
        list.append(record);
        // The size is read after the append: a list of three has grown to four, and the new record
        // sits at position 3.
        index.appended(record.id, list.size() - 1);
    }
    return Edit::added;
}

void ConsoleSocket::announce(SnapshotChange::Kind kind, const QString& id) {
    emit snapshotChanged();
    emit snapshotEdited(SnapshotChange{kind, id});
}

void ConsoleSocket::report(Activity activity) {
    if (m_onActivity)
        m_onActivity(activity);
}

// Returns true only when a session frame says the session has ended or was cancelled, which
// textReceived reports as feedOver.
bool ConsoleSocket::apply(const ServerFrame& frame) {
    using F = ServerFrame;
    using K = SnapshotChange::Kind;
    // A feed record's frame: the record's own edit, else `other` when only the cursor (and,
    // for gifts, the totals) moved, else nothing.
    const auto announceEdit = [this](Edit edit, K added, K replaced, const QString& id,
                                     bool otherChanged) {
        if (edit == Edit::added)
            announce(added, id);
        else if (edit == Edit::replaced)
            announce(replaced, id);
        else if (otherChanged)
            announce(K::other);
    };
    // The owner hears of new activity while `snapshot` still holds the state before it.
    // Every other frame changes the snapshot in place: only the record it names is touched.
    return std::visit(
        Overloaded{
            [&](const F::SnapshotFrame& f) {
                // Records that come with the snapshot count as seen, so a later update to one of
                // them is not reported as new activity.
                m_seenRequestIds.clear();
                for (const SongRequest& r : f.snapshot.requests)
                    m_seenRequestIds.insert(r.id);
                m_seenTipIds.clear();
                for (const ConsoleTip& t : f.snapshot.tips)
                    m_seenTipIds.insert(t.id);
                setSnapshot(f.snapshot);
                // The status has to be live before markActive, which otherwise returns without
                // sending. The loop's first snapshot forces the ping past the presence interval.
                setStatus(Status::live);
                if (!loopHadSnapshot())
                    markActive(true);
                noteSnapshot();
                return false;
            },
            [&](const F::RequestFrame& f) {
                // Nothing is new until this connection has had its snapshot. After that the first
                // frame with an unknown id is reported, and later frames with that id only edit
                // the list.
                if (connectionHadSnapshot() && !m_seenRequestIds.contains(f.request.id)) {
                    m_seenRequestIds.insert(f.request.id);
                    report({f.request});
                }
                if (m_snapshot) {
                    const Edit edit =
                        upsert(m_snapshot->requests, m_requestIndex, f.request, false);
                    // The cursor moves whatever became of the record; the result matters only when
                    // the record itself did not change.
                    const bool moved = advance(*m_snapshot, f.cursor);
                    announceEdit(edit, K::requestAdded, K::requestReplaced, f.request.id, moved);
                }
                return false;
            },
            [&](const F::MessageFrame& f) {
                if (m_snapshot) {
                    // Messages are added at the front, unlike requests and gifts, and are not
                    // reported as activity.
                    const Edit edit = upsert(m_snapshot->messages, m_messageIndex, f.message, true);
                    const bool moved = advance(*m_snapshot, f.cursor);
                    announceEdit(edit, K::messageAdded, K::messageReplaced, f.message.id, moved);
                }
                return false;
            },
            [&](const F::TipFrame& f) {
                if (connectionHadSnapshot() && !m_seenTipIds.contains(f.tip.id)) {
                    m_seenTipIds.insert(f.tip.id);
                    report({f.tip});
                }
                if (m_snapshot) {
                    const Edit edit = upsert(m_snapshot->tips, m_tipIndex, f.tip, false);
                    bool other = false;
                    if (!(m_snapshot->totals == f.totals)) {
                        m_snapshot->totals = f.totals;
                        other = true;
                    }
                    // advance stands to the left so that it always runs; after the ||, changed
                    // totals would skip it and leave the cursor behind.
                    other = advance(*m_snapshot, f.cursor) || other;
                    announceEdit(edit, K::tipAdded, K::tipReplaced, f.tip.id, other);
                }
                return false;
            },
            [&](const F::SessionFrame& f) {
                if (m_snapshot) {
                    bool changed = false;
                    if (!(m_snapshot->session == f.session)) {
                        m_snapshot->session = f.session;
                        changed = true;
                    }
                    changed = advance(*m_snapshot, f.cursor) || changed;
                    if (changed)
                        announce(K::other);
                }
                // Checked even without a snapshot, so the feed still ends.
                return f.session.state == SessionState::ended ||
                       f.session.state == SessionState::cancelled;
            },
            [&](const F::ReactionsFrame& f) {
                if (m_snapshot) {
                    bool changed = false;
                    if (!(m_snapshot->reactions == f.reactions)) {
                        m_snapshot->reactions = f.reactions;
                        changed = true;
                    }
                    changed = advance(*m_snapshot, f.cursor) || changed;
                    if (changed)
                        announce(K::other);
                }
                return false;
            },
            [&](const F::BlocksFrame& f) {
                if (m_snapshot) {
                    // This frame leaves the cursor alone, so only a different list counts as an
                    // edit.
                    const bool changed = !(m_snapshot->blocked == f.blocked);
                    if (changed)
                        m_snapshot->blocked = f.blocked;
                    // Screens redraw the list of blocks on every such frame.
                    emit snapshotChanged();
                    if (changed)
                        emit snapshotEdited(SnapshotChange{K::other, {}});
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
    // The first outcome wins: it removes the entry, so a late answer or the timeout finds nothing
    // under that ref.
    const auto it = m_pending.find(ref);
    if (it == m_pending.end())
        return;
    const std::shared_ptr<PendingCommand> entry = it.value();
    m_pending.erase(it);
    // The result is complete before the wake fires, as the caller reads it on resuming. The local
    // pointer keeps the entry alive after the erase.
    entry->done = true;
    entry->error = std::move(error);
    entry->wake.fire();
}

void ConsoleSocket::failPending(const QString& message) {
    // Works on a copy of the keys, because settle removes entries from the map.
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
    // Registered before the text goes out, so that a failed send below can settle it like any
    // other outcome.
    m_pending.insert(ref, entry);
    // Never cancelled: it finds nothing to do once the answer came.
    Timer::singleShot(timing().commandTimeout, this,
                      [this, ref] { settle(ref, APIError(0, std::nullopt, kNoAnswer)); });
    if (!connection->sendText(text))
        settle(ref, APIError(0, std::nullopt, kDropped));
    // A failed send has settled the entry already, and waiting then would be for a wake that has
    // been and gone.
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
    const auto now = Clock::now();
    // If the interval were 30 seconds, a call 29 seconds after the last ping would be dropped and
    // one at 30 would go out.
    if (!force && m_lastActivePing && now - *m_lastActivePing < timing().presenceInterval)
        return;
    // Noted before sending and whatever the result, so a failed ping also waits out the interval
    // unless the next call is forced.
    m_lastActivePing = now;
    // Nobody waits for the outcome.
    connection->sendText(encode(ConsoleCommand::active(), std::nullopt));
}

} // namespace vundel
