/*
 * Turns the text of a console frame into a typed value. The bytes are parsed to one JSON object,
 * whose "type" then picks the payload alternative and the members that must be there. Missing
 * members throw DecodingError, which tryDecode logs and turns into an empty result. No state is
 * kept between calls.
 */
#include "live/ServerFrame.h"

#include "live/Logging.h"

namespace vundel {

namespace {

QString key(ServerFrameKey k) {
    return enumText(k);
}

// Null counts as missing: a request frame with "cursor": null throws here and never reaches
// decodeValue.
template <class T> T required(const QJsonObject& o, ServerFrameKey k) {
    const QJsonValue v = o.value(key(k));
    if (v.isUndefined() || v.isNull())
        throw DecodingError(QStringLiteral("Missing member ") + key(k));
    return json::decodeValue<T>(v);
}

template <class T> std::optional<T> optional(const QJsonObject& o, ServerFrameKey k) {
    return json::decodeValue<std::optional<T>>(o.value(key(k)));
}

} // namespace

ServerFrame ServerFrame::decode(const QJsonObject& o) {
    const QJsonValue typeValue = o.value(key(ServerFrameKey::type));
    if (!typeValue.isString())
        throw DecodingError(QStringLiteral("A frame needs a text \"type\""));
    const QString type = typeValue.toString();
    using K = ServerFrameKey;
    // A snapshot's members sit beside "type" in the frame itself, so the whole object is decoded.
    if (type == u"snapshot")
        return {SnapshotFrame{json::decodeValue<Snapshot>(o)}};
    if (type == u"request") {
        const qint64 cursor = required<qint64>(o, K::cursor);
        return {RequestFrame{cursor, required<SongRequest>(o, K::request)}};
    }
    if (type == u"message") {
        const qint64 cursor = required<qint64>(o, K::cursor);
        return {MessageFrame{cursor, required<Message>(o, K::message)}};
    }
    if (type == u"tip") {
        const qint64 cursor = required<qint64>(o, K::cursor);
        // Gift and totals must both decode, or the frame is refused whole.
        ConsoleTip tip = required<ConsoleTip>(o, K::tip);
        return {TipFrame{cursor, std::move(tip), required<TipTotals>(o, K::totals)}};
    }
    if (type == u"session") {
        const qint64 cursor = required<qint64>(o, K::cursor);
        return {SessionFrame{cursor, required<Session>(o, K::session)}};
    }
    if (type == u"reactions") {
        const qint64 cursor = required<qint64>(o, K::cursor);
        return {ReactionsFrame{cursor, required<ReactionTotals>(o, K::reactions)}};
    }
    // Unlike the other changes, a block list carries no cursor.
    if (type == u"blocks")
        return {BlocksFrame{required<QList<Block>>(o, K::blocked)}};
    if (type == u"ack")
        return {Ack{optional<QString>(o, K::ref)}};
    if (type == u"error") {
        // No member is required here: a bare {"type":"error"} still gives an Error, without a ref,
        // with code "error" and the general message.
        std::optional<QString> ref = optional<QString>(o, K::ref);
        const std::optional<QString> code = optional<QString>(o, K::code);
        const std::optional<QString> message = optional<QString>(o, K::message);
        return {Error{std::move(ref), code.value_or(QStringLiteral("error")),
                      message.value_or(QStringLiteral("Something went wrong."))}};
    }
    // Reached without reading any member but "type", so tryDecode returns a frame of an unknown
    // kind and logs nothing.
    return {Unknown{}};
}

ServerFrame ServerFrame::decode(const QByteArray& utf8) {
    const QJsonValue value = json::parseJson(utf8);
    if (!value.isObject())
        throw DecodingError(QStringLiteral("A frame is one JSON object"));
    return decode(value.toObject());
}

std::optional<ServerFrame> ServerFrame::tryDecode(const QByteArray& utf8) {
    // Only DecodingError becomes nullopt; any other exception passes through to the caller.
    try {
        return decode(utf8);
    } catch (const DecodingError& e) {
        qCWarning(lcLive) << "Dropped a console frame that does not decode:" << e.description();
        return std::nullopt;
    }
}

} // namespace vundel
