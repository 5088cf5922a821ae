/*
 * Turns console snapshots into the smallest row change it can. setSnapshot tries a single insert
 * or replace when the change is known; applyAdded and applyReplaced return false when the change
 * does not fit the rows, and the whole feed is then compared by id. Blocked fans are kept both as
 * the list, to notice a difference, and as a set of ids, to answer for each row. The console flag
 * and the open report also feed the roles, so their setters announce the rows they affect.
 */
#include "screens/session/FeedModel.h"

#include <algorithm>

namespace vundel {

FeedModel::FeedModel(QObject* parent) : IdListModel(parent) {
    // Lets applyWhole tell whether setItems reset the model or only moved rows, since the signal
    // fires during that call.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_wasReset = true; });
}

QVariant FeedModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FeedItem& it = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case authorRole:
        return it.author();
    case textRole:
        if (const auto t = it.text())
            return *t;
        return {};
    case idRole:
        return it.id();
    case blockedRole:
        return isBlocked(it);
    case canFlagRole:
        return canFlag(it);
    case reportingRole:
        return m_reporting && *m_reporting == it.id();
    case giftRole:
        return it.isGift();
    default:
        return {};
    }
}

QHash<int, QByteArray> FeedModel::roleNames() const {
    return {{authorRole, "author"},   {textRole, "text"},       {idRole, "feedId"},
            {blockedRole, "blocked"}, {canFlagRole, "canFlag"}, {reportingRole, "reporting"},
            {giftRole, "gift"}};
}

bool FeedModel::isBlocked(const FeedItem& item) const {
    // Gives the answer of isBlockedItem through a hash lookup, so painting a row does not walk the
    // blocked list.
    return !item.isAnnouncement() && m_blockedIds.contains(item.senderAccountId());
}

bool FeedModel::canFlag(const FeedItem& item) const {
    if (!m_hasConsole || item.isAnnouncement())
        return false;
    return item.reportTarget().has_value() || !isBlocked(item);
}

void FeedModel::setHasConsole(bool hasConsole) {
    if (m_hasConsole == hasConsole)
        return;
    m_hasConsole = hasConsole;
    allRowsChanged({canFlagRole});
}

void FeedModel::setReporting(std::optional<QString> feedId) {
    if (m_reporting == feedId)
        return;
    // The old id is kept so that both flags repaint: going from "t1" to "m2" signals the row of
    // each. An id that has no row is skipped.
    const std::optional<QString> old = std::exchange(m_reporting, std::move(feedId));
    for (const std::optional<QString>& id : {old, m_reporting}) {
        if (!id)
            continue;
        const int row = rowOf(*id);
        if (row >= 0)
            emit dataChanged(index(row), index(row), {reportingRole});
    }
}

void FeedModel::setSnapshot(const Snapshot& snapshot, std::optional<SnapshotChange> change) {
    using Kind = SnapshotChange::Kind;
    if (change) {
        switch (change->kind) {
        case Kind::tipAdded:
        case Kind::messageAdded:
            // The single-row paths leave the blocked list alone, so they are open only when it is
            // unchanged; otherwise applyWhole takes both in.
            if (snapshot.blocked == m_blocked && applyAdded(snapshot, *change))
                return;
            break;
        case Kind::tipReplaced:
        case Kind::messageReplaced:
            if (snapshot.blocked == m_blocked && applyReplaced(snapshot, *change))
                return;
            break;
        case Kind::requestAdded:
        case Kind::requestReplaced:
        case Kind::other:
            // No feed record changed; the blocked list may have.
            setBlocked(snapshot.blocked);
            m_lastUpdate = Update::increment;
            return;
        case Kind::whole:
            break;
        }
    }
    applyWhole(snapshot);
}

bool FeedModel::applyAdded(const Snapshot& snapshot, const SnapshotChange& change) {
    std::optional<FeedItem> added;
    bool atListEnd = false;
    if (change.kind == SnapshotChange::Kind::tipAdded) {
        // A new gift is appended to the tip list.
        if (snapshot.tips.isEmpty() || snapshot.tips.last().id != change.id)
            return false;
        added = FeedItem::gift(snapshot.tips.last());
        atListEnd = true;
    } else {
        // A new message is put in front of the message list.
        if (snapshot.messages.isEmpty() || snapshot.messages.first().id != change.id)
            return false;
        // A gift's own message gets no row, so there is nothing to insert. If a row with its id is
        // already there, false sends the snapshot to the whole comparison, which leaves that
        // message out.
        if (snapshot.messages.first().gift) {
            m_lastUpdate = Update::increment;
            return !contains(QLatin1Char('m') + change.id);
        }
        added = FeedItem::message(snapshot.messages.first());
    }
    // Inserting an id that is already listed would give two rows one id, so a repeated frame goes
    // to the whole comparison.
    if (contains(added->id()))
        return false;
    // Among items of the same date and kind the snapshot's list order holds: a gift at the
    // end of its list goes after its equals, a message at the front before them.
    const QList<FeedItem>& rows = items();
    // With gift A and message B both at 10:00, a new gift at 10:00 lands after A and before B, and
    // so does a new message at 10:00: upper_bound passes A as an equal, lower_bound stops at B as
    // an equal. Both searches need the rows sorted by feedOrderBefore, as feedItems leaves them.
    const auto pos = atListEnd
                         ? std::upper_bound(rows.begin(), rows.end(), *added, feedOrderBefore)
                         : std::lower_bound(rows.begin(), rows.end(), *added, feedOrderBefore);
    insert(int(pos - rows.begin()), *added);
    m_lastUpdate = Update::increment;
    return true;
}

bool FeedModel::applyReplaced(const Snapshot& snapshot, const SnapshotChange& change) {
    std::optional<FeedItem> replaced;
    if (change.kind == SnapshotChange::Kind::tipReplaced) {
        for (const ConsoleTip& t : snapshot.tips) {
            if (t.id == change.id) {
                replaced = FeedItem::gift(t);
                break;
            }
        }
    } else {
        for (const Message& m : snapshot.messages) {
            if (m.id == change.id) {
                // The message now belongs to a gift and must lose any row of its own, which a
                // replace cannot do.
                if (m.gift)
                    return false;
                replaced = FeedItem::message(m);
                break;
            }
        }
    }
    if (!replaced)
        return false;
    const int row = rowOf(replaced->id());
    // A new date may move the row; the whole comparison places it.
    if (row < 0 || at(row).date() != replaced->date())
        return false;
    replace(*replaced);
    m_lastUpdate = Update::increment;
    return true;
}

void FeedModel::applyWhole(const Snapshot& snapshot) {
    // The blocked ids go in first, so rows announced by setItems are already read against the new
    // list.
    setBlocked(snapshot.blocked);
    // Cleared just before setItems, so a reset from an earlier update is not counted as this
    // one's.
    m_wasReset = false;
    setItems(feedItems(snapshot));
    m_lastUpdate = m_wasReset ? Update::reset : Update::diff;
}

void FeedModel::setBlocked(const QList<Block>& blocked) {
    if (blocked == m_blocked)
        return;
    m_blocked = blocked;
    QSet<QString> ids;
    for (const Block& b : m_blocked)
        ids.insert(b.accountId);
    // Rows depend on the ids alone. A block whose scope changes from this event to all events is
    // stored above but needs no repaint here.
    if (ids == m_blockedIds)
        return;
    m_blockedIds = std::move(ids);
    allRowsChanged({blockedRole, canFlagRole});
}

void FeedModel::allRowsChanged(const QList<int>& roles) {
    // An empty model has no first or last index to put in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), roles);
}

} // namespace vundel
