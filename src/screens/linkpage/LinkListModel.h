#pragma once

// The page's links as a list model, changed row by row by link id.

#include "model/LinkPageRecords.h"
#include "ui/IdListModel.h"

namespace vundel {

/// Rows never move here on a drag: a drop only reports where the links should
/// go, and the rows follow once the service answers with the new order.
class LinkListModel : public IdListModel<PerformerLink> {
    Q_OBJECT

public:
    enum Role { idRole = Qt::UserRole + 1, kindRole, enabledRole };
    static constexpr auto kMimeType = "application/x-vundel-link-rows";

    explicit LinkListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    /// Reports the move and changes nothing.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    /// The ids of the dragged links.
    static QStringList idsOf(const QMimeData* data);

signals:
    /// The links `ids` were dropped before the link `before` (empty: at the end).
    void moveRequested(const QStringList& ids, const QString& before);
};

} // namespace vundel
