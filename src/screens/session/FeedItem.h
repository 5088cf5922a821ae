#pragma once

// One entry of a session's feed: a confirmed gift or a message.

#include "live/ConsoleCommand.h"
#include "model/Records.h"
#include "ui/ActivityRow.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace vundel {

/// A copy of the record it stands for; it does not follow later frames.
struct FeedItem {
    std::variant<ConsoleTip, Message> payload;

    static FeedItem gift(ConsoleTip tip) { return {std::move(tip)}; }
    static FeedItem message(Message message) { return {std::move(message)}; }

    const ConsoleTip* tip() const { return std::get_if<ConsoleTip>(&payload); }
    const Message* messageRecord() const { return std::get_if<Message>(&payload); }
    bool isGift() const { return tip() != nullptr; }
    bool isAnnouncement() const;

    /// "t" and the tip's id, or "m" and the message's id.
    QString id() const;
    /// "You · announcement" for the performer's announcement, else the fan's name.
    QString author() const;
    /// The message's body, or the gift's message when the fan wrote one.
    std::optional<QString> text() const;
    /// Present and not empty.
    bool hasText() const;
    Date date() const;
    QString senderAccountId() const;
    /// What a report of this item points at; none for announcements, items without text
    /// and texts the service has already removed.
    std::optional<ReportTarget> reportTarget() const;
    /// What its row shows.
    ActivityEntry entry() const;

    friend bool operator==(const FeedItem&, const FeedItem&) = default;
};

inline const QString kRemovedMessageText = QStringLiteral("This message was removed by VUNDEL.");

/// Whether `a` goes before `b` in a feed: the later date first; at equal dates every gift
/// before every message. Equal items keep their order (the sort is stable).
bool feedOrderBefore(const FeedItem& a, const FeedItem& b);

/// The gifts, then the messages that are not a gift's own, newest first; equal dates keep
/// the snapshot's order.
QList<FeedItem> feedItems(const Snapshot& snapshot);

/// Whether the item's sender is in the blocked list; never for an announcement.
bool isBlockedItem(const FeedItem& item, const QList<Block>& blocked);

/// Whether the flag and the report or block entry are offered: with a console, not for an
/// announcement, and only when there is something to report or a sender left to block.
bool canFlagItem(const FeedItem& item, bool hasConsole, const QList<Block>& blocked);

} // namespace vundel
