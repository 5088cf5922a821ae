/*
 * Holds the data of a session with its requests, messages and tips; Snapshot gathers these with
 * totals, blocks and a cursor. The structs are plain values without checks of their own. The
 * BOOST_DESCRIBE_STRUCT list after a struct names the members that RecordEquality.h compares, and
 * for records with an identity its first entry is what identity() reads. A new field must
 * therefore be added to the list as well as to the struct.
 */
#pragma once

#include "model/ApiDate.h"
#include "model/Enums.h"
#include "model/RecordEquality.h"
#include "model/VenueRecords.h"

#include <QList>
#include <QString>

#include <boost/describe/class.hpp>

#include <optional>

namespace vundel {

struct Session {
    QString id;
    QString ownerAccountId;
    QString performerId;
    std::optional<QString> venueId;
    QString title;
    // Stays unknown until a state is set; isActive counts that as not running.
    SessionState state = SessionState::unknown;
    std::optional<Date> scheduledStartAt;
    std::optional<QString> posterUrl;
    // sessionSortDate prefers this to scheduledStartAt and createdAt, so starting a session can
    // move it in a sorted list.
    std::optional<Date> startedAt;
    std::optional<Date> endedAt;
    std::optional<Date> pausedAt;
    Date createdAt;
    // Takes part in equality: two copies of a session that differ only here are unequal.
    Date updatedAt;
    std::optional<qint64> tipGoal;
    std::optional<qint64> minTipMinor;
};
BOOST_DESCRIBE_STRUCT(Session, (),
                      (id, ownerAccountId, performerId, venueId, title, state, scheduledStartAt,
                       posterUrl, startedAt, endedAt, pausedAt, createdAt, updatedAt, tipGoal,
                       minTipMinor))

/// The body that creates a session; only ever sent.
struct NewSession {
    // Unlike Session, the body has no id, state or dates of creation and update.
    QString title;
    std::optional<QString> venueId;
    std::optional<Date> scheduledStartAt;
    bool announceToFans = false;
    std::optional<qint64> minTipMinor;
};
BOOST_DESCRIBE_STRUCT(NewSession, (),
                      (title, venueId, scheduledStartAt, announceToFans, minTipMinor))
template <> inline constexpr bool kRecordEquality<NewSession> = false;

struct SongRequest {
    // Must stay first in the described list, since identity() takes the first member as the
    // request's identity.
    QString id;
    QString sessionId;
    QString requesterAccountId;
    QString username;
    QString title;
    std::optional<QString> artist;
    std::optional<QString> note;
    RequestStatus status = RequestStatus::unknown;
    std::optional<Date> playingSince;
    bool verifiedTipper = false;
    Date createdAt;
    Date updatedAt;
};
BOOST_DESCRIBE_STRUCT(SongRequest, (),
                      (id, sessionId, requesterAccountId, username, title, artist, note, status,
                       playingSince, verifiedTipper, createdAt, updatedAt))

struct Message {
    QString id;
    QString sessionId;
    QString senderAccountId;
    QString username;
    std::optional<QString> avatarUrl;
    QString body;
    MessageKind kind = MessageKind::unknown;
    bool gift = false;
    Date createdAt;
};
BOOST_DESCRIBE_STRUCT(Message, (),
                      (id, sessionId, senderAccountId, username, avatarUrl, body, kind, gift,
                       createdAt))

struct ConsoleTip {
    QString id;
    std::optional<QString> sessionId;
    QString senderAccountId;
    QString username;
    // Amount, fee and net are stored side by side; nothing here derives one from another.
    qint64 amountMinor = 0;
    qint64 feeMinor = 0;
    qint64 netMinor = 0;
    QString currency;
    std::optional<QString> message;
    Date confirmedAt;
};
BOOST_DESCRIBE_STRUCT(ConsoleTip, (),
                      (id, sessionId, senderAccountId, username, amountMinor, feeMinor, netMinor,
                       currency, message, confirmedAt))

struct TipTotals {
    qint64 count = 0;
    qint64 grossMinor = 0;
    qint64 feeMinor = 0;
    qint64 netMinor = 0;
    QString currency;
};
BOOST_DESCRIBE_STRUCT(TipTotals, (), (count, grossMinor, feeMinor, netMinor, currency))

struct ReactionTotals {
    qint64 total = 0;
    qint64 heart = 0;
    qint64 fire = 0;
    qint64 clap = 0;
    qint64 party = 0;
};
BOOST_DESCRIBE_STRUCT(ReactionTotals, (), (total, heart, fire, clap, party))

/// The whole console state of one session.
struct Snapshot {
    Session session;
    // Lists compare in order, so the same requests in another sequence make two snapshots unequal.
    QList<SongRequest> requests;
    QList<Message> messages;
    QList<ConsoleTip> tips;
    TipTotals totals;
    // Empty differs from a ReactionTotals of zeros: fieldEqual compares has_value first, so two
    // such snapshots are unequal.
    std::optional<ReactionTotals> reactions;
    QList<Block> blocked;
    // Also compared, so the same content at another cursor counts as a different snapshot.
    qint64 cursor = 0;
};
BOOST_DESCRIBE_STRUCT(Snapshot, (),
                      (session, requests, messages, tips, totals, reactions, blocked, cursor))

struct SupportLink {
    QString url;
    Date expiresAt;
};
BOOST_DESCRIBE_STRUCT(SupportLink, (), (url, expiresAt))

struct PerformerQr {
    QString url;
    Date createdAt;
};
BOOST_DESCRIBE_STRUCT(PerformerQr, (), (url, createdAt))

} // namespace vundel
