#pragma once

#include "model/Records.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <optional>
#include <variant>

namespace vundel {

/// The member names of the earnings feed's frames.
enum class EarningsFrameKey { type, earnings, gifts, gift };
VUNDEL_ENUM(EarningsFrameKey, type, earnings, gifts, gift)

/// One frame of the earnings feed, which only ever speaks to the client.
struct EarningsFrame {
    struct SnapshotFrame {
        Earnings earnings;
        QList<ConsoleTip> gifts;
    };
    struct GiftFrame {
        ConsoleTip gift;
        Earnings earnings;
    };
    struct EarningsOnly {
        Earnings earnings;
    };
    struct Unknown {};

    using Payload = std::variant<SnapshotFrame, GiftFrame, EarningsOnly, Unknown>;
    Payload payload;

    /// Throws `DecodingError` when "type" is missing or not text, or a member the kind needs
    /// is missing or does not decode. Unknown kinds, compared exactly, read as `Unknown`.
    static EarningsFrame decode(const QJsonObject& object);
    static std::optional<EarningsFrame> tryDecode(const QByteArray& utf8);

    template <class T> const T* as() const { return std::get_if<T>(&payload); }
};

} // namespace vundel
