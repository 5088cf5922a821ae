#pragma once

// The live feed as a list model: one row per gift or message, newest first.

#include "live/SnapshotChange.h"
#include "model/Records.h"
#include "screens/session/FeedItem.h"
#include "ui/IdListModel.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace vundel {

/// Follows a console snapshot with row inserts, removals and changes by feed id; a frame
/// that adds one gift or message inserts one row, whatever the feed's length, and a row is
/// found by its feed id without a scan. A whole new list of items resets the model once.
class FeedModel : public IdListModel<FeedItem, &FeedItem::id> {
    Q_OBJECT

public:
    enum Role {
        idRole = Qt::UserRole + 1,
        authorRole,
        textRole,
        blockedRole,
        canFlagRole,
        reportingRole,
        giftRole,
    };

    explicit FeedModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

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
    void setBlocked(const QList<Block>& blocked);
    void allRowsChanged(const QList<int>& roles);

    QList<Block> m_blocked;
    QSet<QString> m_blockedIds;
    bool m_hasConsole = false;
    std::optional<QString> m_reporting;
    Update m_lastUpdate = Update::none;
    bool m_wasReset = false;
};

} // namespace vundel
