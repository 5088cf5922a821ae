#pragma once

#include "model/Records.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace vundel {

/// The member names of the console's incoming frames.
enum class ServerFrameKey {
    type,
    cursor,
    request,
    message,
    tip,
    totals,
    session,
    blocked,
    ref,
    code,
    reactions
};
VUNDEL_ENUM(ServerFrameKey, type, cursor, request, message, tip, totals, session, blocked, ref,
            code, reactions)

/// One frame the console socket receives: the whole console state, one change, or the
/// answer to a command.
struct ServerFrame {
    struct SnapshotFrame {
        Snapshot snapshot;
    };
    struct RequestFrame {
        qint64 cursor = 0;
        SongRequest request;
    };
    struct MessageFrame {
        qint64 cursor = 0;
        Message message;
    };
    struct TipFrame {
        qint64 cursor = 0;
        ConsoleTip tip;
        TipTotals totals;
    };
    struct SessionFrame {
        qint64 cursor = 0;
        Session session;
    };
    struct ReactionsFrame {
        qint64 cursor = 0;
        ReactionTotals reactions;
    };
    struct BlocksFrame {
        QList<Block> blocked;
    };
    struct Ack {
        std::optional<QString> ref;
    };
    struct Error {
        std::optional<QString> ref;
        QString code;
        QString message;
    };
    struct Unknown {};

    using Payload = std::variant<SnapshotFrame, RequestFrame, MessageFrame, TipFrame, SessionFrame,
                                 ReactionsFrame, BlocksFrame, Ack, Error, Unknown>;
    Payload payload;

    /// Throws `DecodingError` when "type" is missing or not text, or when a member that the
    /// frame's kind needs is missing or malformed. An unknown kind never fails.
    static ServerFrame decode(const QJsonObject& object);
    /// The same from the bytes of a text frame, which must hold one JSON object.
    static ServerFrame decode(const QByteArray& utf8);
    static std::optional<ServerFrame> tryDecode(const QByteArray& utf8);

    template <class T> const T* as() const { return std::get_if<T>(&payload); }
};

} // namespace vundel
