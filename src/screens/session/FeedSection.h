#pragma once

// The live feed column: the fans blocked from messaging, then the activity, newest first.

#include "live/SnapshotChange.h"
#include "model/Records.h"
#include "screens/session/FeedItem.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <optional>

class QMenu;
class QPushButton;
class QVBoxLayout;

namespace vundel {

class ConsoleSocket;
class FeedModel;
class FeedView;
class ItemGuard;
class StyledLabel;

/// Opens no sheet itself: choosing an item to report asks the host, and a failed unblock
/// hands the host its error.
class FeedSection : public QWidget {
    Q_OBJECT

public:
    explicit FeedSection(QWidget* parent = nullptr);

    void setSnapshot(const Snapshot& snapshot, std::optional<SnapshotChange> change = {});
    void setConsole(ConsoleSocket* console);
    /// The item whose report sheet the host shows; its flag stays lit.
    void setReporting(const std::optional<FeedItem>& item);

    FeedModel* model() const { return m_model; }
    FeedView* view() const { return m_view; }
    /// The rows of the blocked-fans block, one per block, in the snapshot's order.
    QList<QWidget*> blockedRows() const { return m_blockedRows; }
    QWidget* blockedBlock() const { return m_blockedBlock; }
    StyledLabel* emptyText() const { return m_empty; }

    /// The entries of a row's context menu, in order: "Copy message" where there is text,
    /// then "Report…" or "Block " and the author with "…" where the item can be flagged.
    QStringList menuEntries(int row) const;
    /// Builds the context menu of a row; the caller shows it.
    QMenu* contextMenu(int row, QWidget* parent);
    /// Sends the unblock; runs to its end even when the section goes meanwhile. A fan whose
    /// unblock is under way (from here or from Settings) is not sent another.
    QCoro::Task<void> unblock(QString accountId);
    /// The fans being unblocked: the client's one guard, shared with Settings.
    ItemGuard* unblocking() const;

    static void copyToPasteboard(const QString& text);

signals:
    void reportRequested(const vundel::FeedItem& item);
    /// An unblock starts (the host clears its error) or failed (the host shows it).
    void unblockStarted();
    void unblockFailed(const std::exception_ptr& error);

private:
    void rebuildBlocked();
    void updateEmpty();

    QPointer<ConsoleSocket> m_console;
    QList<Block> m_blocked;
    FeedModel* m_model;
    FeedView* m_view;
    // For a console without a client (nothing else can unblock then).
    ItemGuard* m_ownUnblocking;
    QWidget* m_blockedBlock;
    QVBoxLayout* m_blockedLayout;
    QList<QWidget*> m_blockedRows;
    StyledLabel* m_empty;
};

} // namespace vundel
