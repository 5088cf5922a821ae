#include "screens/session/FeedModel.h"

#include <algorithm>
#include <iterator>

namespace vundel {

FeedModel::FeedModel(QObject* parent) : QAbstractListModel(parent) {}

int FeedModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant FeedModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FeedItem& it = m_items[index.row()];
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
        if (snapshot.messages.first().gift) {
            m_lastUpdate = Update::increment;
            return !m_ids.contains(QLatin1Char('m') + change.id);
        }
        added = FeedItem::message(snapshot.messages.first());
    }
    const QString id = added->id();
    if (m_ids.contains(id))
        return false;
    // Among items of the same date and kind the snapshot's list order holds: a gift at the
    // end of its list goes after its equals, a message at the front before them.
    const auto pos =
        atListEnd ? std::upper_bound(m_items.begin(), m_items.end(), *added, feedOrderBefore)
                  : std::lower_bound(m_items.begin(), m_items.end(), *added, feedOrderBefore);
    const int row = int(pos - m_items.begin());
    beginInsertRows({}, row, row);
    m_items.insert(m_items.begin() + row, std::move(*added));
    m_ids.insert(id);
    endInsertRows();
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
    if (row < 0 || m_items[row].date() != replaced->date())
        return false;
    if (!(m_items[row] == *replaced)) {
        m_items[row] = std::move(*replaced);
        emit dataChanged(index(row), index(row));
    }
    m_lastUpdate = Update::increment;
    return true;
}

void FeedModel::applyWhole(const Snapshot& snapshot) {
    QList<FeedItem> next = feedItems(snapshot);
    setBlocked(snapshot.blocked);
    if (m_items.empty() || next.isEmpty()) {
        if (m_items.empty() && next.isEmpty()) {
            m_lastUpdate = Update::diff;
            return;
        }
        resetTo(std::move(next));
        return;
    }
    QSet<QString> nextIds;
    nextIds.reserve(next.size());
    for (const FeedItem& it : next)
        nextIds.insert(it.id());

    // The rows that stay must keep their order; otherwise the list is new.
    {
        qsizetype j = 0;
        for (const FeedItem& it : next) {
            if (!m_ids.contains(it.id()))
                continue;
            while (j < qsizetype(m_items.size()) && !nextIds.contains(m_items[j].id()))
                ++j;
            if (j == qsizetype(m_items.size()) || m_items[j].id() != it.id()) {
                resetTo(std::move(next));
                return;
            }
            ++j;
        }
        qsizetype kept = 0;
        for (const FeedItem& it : m_items)
            kept += nextIds.contains(it.id()) ? 1 : 0;
        if (kept == 0) {
            resetTo(std::move(next));
            return;
        }
    }

    // Removals, from the bottom up, in runs.
    for (int row = int(m_items.size()) - 1; row >= 0;) {
        if (nextIds.contains(m_items[row].id())) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !nextIds.contains(m_items[first - 1].id()))
            --first;
        beginRemoveRows({}, first, row);
        for (int r = first; r <= row; ++r)
            m_ids.remove(m_items[r].id());
        m_items.erase(m_items.begin() + first, m_items.begin() + row + 1);
        endRemoveRows();
        row = first - 1;
    }

    // Insertions in runs, and changes of the rows that stayed.
    int row = 0;
    for (qsizetype i = 0; i < next.size();) {
        if (row < int(m_items.size()) && m_items[row].id() == next[i].id()) {
            if (!(m_items[row] == next[i])) {
                m_items[row] = next[i];
                emit dataChanged(index(row), index(row));
            }
            ++row;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < next.size() && !m_ids.contains(next[end].id()))
            ++end;
        const int count = int(end - i);
        beginInsertRows({}, row, row + count - 1);
        for (qsizetype k = i; k < end; ++k) {
            m_ids.insert(next[k].id());
            m_items.insert(m_items.begin() + row + int(k - i), next[k]);
        }
        endInsertRows();
        row += count;
        i = end;
    }
    m_lastUpdate = Update::diff;
}

void FeedModel::resetTo(QList<FeedItem> items) {
    beginResetModel();
    m_items.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    m_ids.clear();
    m_ids.reserve(qsizetype(m_items.size()));
    for (const FeedItem& it : m_items)
        m_ids.insert(it.id());
    endResetModel();
    m_lastUpdate = Update::reset;
}

void FeedModel::setBlocked(const QList<Block>& blocked) {
    if (blocked == m_blocked)
        return;
    m_blocked = blocked;
    QSet<QString> ids;
    for (const Block& b : m_blocked)
        ids.insert(b.accountId);
    if (ids == m_blockedIds)
        return;
    m_blockedIds = std::move(ids);
    allRowsChanged({blockedRole, canFlagRole});
}

void FeedModel::allRowsChanged(const QList<int>& roles) {
    if (!m_items.empty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1), roles);
}

int FeedModel::rowOf(const QString& feedId) const {
    if (!m_ids.contains(feedId))
        return -1;
    for (int row = 0; row < int(m_items.size()); ++row) {
        if (m_items[row].id() == feedId)
            return row;
    }
    return -1;
}

} // namespace vundel
