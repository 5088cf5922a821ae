/*
 * Reads one feed row out of either record it can hold, and builds, orders and filters whole lists
 * of rows. The accessors ask for the tip first and otherwise read the message without a null
 * check, which holds because the payload has just these two alternatives. Ordering rests on the
 * date, with gifts ahead of messages at a tie, and FeedModel relies on that same order to place
 * single rows.
 */
#include "screens/session/FeedItem.h"

#include <algorithm>

namespace vundel {

bool FeedItem::isAnnouncement() const {
    const Message* m = messageRecord();
    return m && m->kind == MessageKind::announcement;
}

QString FeedItem::id() const {
    // The prefix keeps the two id spaces apart: tip 7 becomes "t7" and message 7 becomes "m7", so
    // both can stand in one list.
    if (const ConsoleTip* t = tip())
        return QLatin1Char('t') + t->id;
    return QLatin1Char('m') + messageRecord()->id;
}

QString FeedItem::author() const {
    if (isAnnouncement())
        return QStringLiteral("You \u00B7 announcement");
    if (const ConsoleTip* t = tip())
        return t->username;
    return messageRecord()->username;
}

std::optional<QString> FeedItem::text() const {
    if (const ConsoleTip* t = tip())
        return t->message;
    return messageRecord()->body;
}

bool FeedItem::hasText() const {
    const std::optional<QString> t = text();
    return t && !t->isEmpty();
}

Date FeedItem::date() const {
    if (const ConsoleTip* t = tip())
        return t->confirmedAt;
    return messageRecord()->createdAt;
}

QString FeedItem::senderAccountId() const {
    if (const ConsoleTip* t = tip())
        return t->senderAccountId;
    return messageRecord()->senderAccountId;
}

std::optional<ReportTarget> FeedItem::reportTarget() const {
    if (isAnnouncement())
        return std::nullopt;
    const std::optional<QString> t = text();
    // Blanks count as text: only a missing or empty one has nothing to report.
    if (!t || t->isEmpty() || *t == kRemovedMessageText)
        return std::nullopt;
    // The target carries the record's own id, without the prefix that id() adds.
    if (const ConsoleTip* g = tip())
        return ReportTarget::gift(g->id);
    return ReportTarget::message(messageRecord()->id);
}

ActivityEntry FeedItem::entry() const {
    if (const ConsoleTip* t = tip())
        return ActivityEntry::gift(*t);
    ActivityEntry e;
    e.author = author();
    e.text = text();
    e.date = date();
    e.announcement = isAnnouncement();
    return e;
}

bool feedOrderBefore(const FeedItem& a, const FeedItem& b) {
    const Date da = a.date();
    const Date db = b.date();
    // Equal items give false both ways round, the strict ordering that binary searches need.
    if (da != db)
        return da > db;
    return a.isGift() && !b.isGift();
}

QList<FeedItem> feedItems(const Snapshot& snapshot) {
    QList<FeedItem> items;
    items.reserve(snapshot.tips.size() + snapshot.messages.size());
    for (const ConsoleTip& t : snapshot.tips)
        items.push_back(FeedItem::gift(t));
    for (const Message& m : snapshot.messages) {
        if (!m.gift)
            items.push_back(FeedItem::message(m));
    }
    // Dates only: the gifts-before-messages rule at equal dates already follows from the
    // order the two lists were appended in.
    std::stable_sort(items.begin(), items.end(),
                     [](const FeedItem& a, const FeedItem& b) { return a.date() > b.date(); });
    return items;
}

bool isBlockedItem(const FeedItem& item, const QList<Block>& blocked) {
    if (item.isAnnouncement())
        return false;
    const QString sender = item.senderAccountId();
    return std::any_of(blocked.begin(), blocked.end(),
                       [&](const Block& b) { return b.accountId == sender; });
}

bool canFlagItem(const FeedItem& item, bool hasConsole, const QList<Block>& blocked) {
    if (!hasConsole || item.isAnnouncement())
        return false;
    // A gift without text is still flaggable while its sender can be blocked; once the sender is
    // blocked, neither action is left and this gives false.
    return item.reportTarget().has_value() || !isBlockedItem(item, blocked);
}

} // namespace vundel
