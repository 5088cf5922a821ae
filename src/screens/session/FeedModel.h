#pragma once

// The live feed as a list model: one row per gift or message, newest first.

#include "live/SnapshotChange.h"
#include "model/Records.h"
#include "screens/session/FeedItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

#include <deque>
#include <optional>

namespace vundel {

/// Follows a console snapshot with row inserts, removals and changes by feed id; a frame
/// that adds one gift or message inserts one row, whatever the feed's length. A whole new
/// list of items resets the model once.
class FeedModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        authorRole = Qt::UserRole + 1,
        textRole,
        idRole,
        blockedRole,
        canFlagRole,
        reportingRole,
        giftRole,
    };

    explicit FeedModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<FeedItem> items() const { return QList<FeedItem>(m_items.begin(), m_items.end()); }
    const FeedItem& item(int row) const { return m_items[row]; }
    const QList<Block>& blocked() const { return m_blocked; }
    bool isBlocked(const FeedItem& item) const;
    bool canFlag(const FeedItem& item) const;
    bool hasConsole() const { return m_hasConsole; }

    /// Takes what the frame changed when it is known, else compares the whole feed by id.
    void setSnapshot(const Snapshot& snapshot, std::optional<SnapshotChange> change = {});
    /// Without a console nothing can be flagged.
    void setHasConsole(bool hasConsole);
    /// The feed id of the item whose report sheet is open, lighting its flag.
    void setReporting(std::optional<QString> feedId);
    const std::optional<QString>& reporting() const { return m_reporting; }

    /// How the last update was applied, for tests: a reset, a diff or an increment.
    enum class Update { none, reset, diff, increment };
    Update lastUpdate() const { return m_lastUpdate; }

private:
    bool applyAdded(const Snapshot& snapshot, const SnapshotChange& change);
    bool applyReplaced(const Snapshot& snapshot, const SnapshotChange& change);
    void applyWhole(const Snapshot& snapshot);
    void resetTo(QList<FeedItem> items);
    void setBlocked(const QList<Block>& blocked);
    void allRowsChanged(const QList<int>& roles);
    int rowOf(const QString& feedId) const;

    // Items of one date keep the feed's list order, so a new gift whose date equals those at
    // the top goes below them: a deque moves only the rows above it.
    std::deque<FeedItem> m_items;
    QSet<QString> m_ids;
    QList<Block> m_blocked;
    QSet<QString> m_blockedIds;
    bool m_hasConsole = false;
    std::optional<QString> m_reporting;
    Update m_lastUpdate = Update::none;
};

} // namespace vundel
