/*
 * Turns the text of one earnings message into a typed payload. Parsing comes first, then the text
 * in "type" picks which members must be present, and these are decoded before the payload is
 * built. A DecodingError raised on the way is logged and becomes an empty result at the tolerant
 * entry point, so a bad message costs only itself.
 */
#include "live/EarningsFrame.h"

#include "live/Logging.h"

namespace vundel {

namespace {

template <class T> T required(const QJsonObject& o, EarningsFrameKey k) {
    const QString key = enumText(k);
    const QJsonValue v = o.value(key);
    // A null counts as absent: {"type":"earnings","earnings":null} throws here instead of decoding
    // to an empty balance.
    if (v.isUndefined() || v.isNull())
        throw DecodingError(QStringLiteral("Missing member ") + key);
    return json::decodeValue<T>(v);
}

} // namespace

EarningsFrame EarningsFrame::decode(const QJsonObject& o) {
    using K = EarningsFrameKey;
    const QJsonValue typeValue = o.value(enumText(K::type));
    if (!typeValue.isString())
        throw DecodingError(QStringLiteral("A frame needs a text \"type\""));
    const QString type = typeValue.toString();
    if (type == u"snapshot") {
        Earnings earnings = required<Earnings>(o, K::earnings);
        return {SnapshotFrame{std::move(earnings), required<QList<ConsoleTip>>(o, K::gifts)}};
    }
    if (type == u"gift") {
        ConsoleTip gift = required<ConsoleTip>(o, K::gift);
        return {GiftFrame{std::move(gift), required<Earnings>(o, K::earnings)}};
    }
    if (type == u"earnings")
        return {EarningsOnly{required<Earnings>(o, K::earnings)}};
    // An unfamiliar kind is no error; EarningsSocket has no branch for it and simply goes on.
    return {Unknown{}};
}

std::optional<EarningsFrame> EarningsFrame::tryDecode(const QByteArray& utf8) {
    try {
        const QJsonValue value = json::parseJson(utf8);
        if (!value.isObject())
            throw DecodingError(QStringLiteral("A frame is one JSON object"));
        return decode(value.toObject());
    } catch (const DecodingError& e) {
        qCWarning(lcLive) << "Dropped an earnings frame that does not decode:" << e.description();
        return std::nullopt;
    }
}

} // namespace vundel
