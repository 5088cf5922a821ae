/*
 * Serves the links to item views and turns a drag into a request to reorder them. mimeData() packs
 * the ids of the dragged rows, idsOf() unpacks them, and dropMimeData() passes them on through
 * moveRequested() with the id of the link at the drop place. The rows stay as they are, so whoever
 * handles the signal must bring about the new order.
 */
#include "screens/linkpage/LinkListModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>

namespace vundel {

LinkListModel::LinkListModel(QObject* parent) : IdListModel<PerformerLink>(parent) {}

QVariant LinkListModel::data(const QModelIndex& index, int role) const {
    const PerformerLink* l = record(index);
    if (!l)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return l->title;
    case idRole:
        return l->id;
    case kindRole:
        return int(l->kind);
    case enabledRole:
        return l->enabled;
    default:
        return {};
    }
}

QHash<int, QByteArray> LinkListModel::roleNames() const {
    QHash<int, QByteArray> names = IdListModel<PerformerLink>::roleNames();
    names.insert(idRole, "id");
    names.insert(kindRole, "kind");
    names.insert(enabledRole, "enabled");
    return names;
}

Qt::ItemFlags LinkListModel::flags(const QModelIndex& index) const {
    // Drops land between rows, never on one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}

QStringList LinkListModel::mimeTypes() const {
    return {QString::fromLatin1(kMimeType)};
}

QMimeData* LinkListModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> rows;
    for (const QModelIndex& i : indexes) {
        if (i.isValid() && !rows.contains(i.row()))
            rows.append(i.row());
    }
    // Indexes can come in any order; sorted, the links keep their page order, so picking row 4 and
    // then row 1 sends row 1 first.
    std::sort(rows.begin(), rows.end());
    // Ids, not rows: the page may change while the drag is under way.
    QStringList ids;
    for (int row : rows) {
        if (const PerformerLink* link = record(row))
            ids.append(link->id);
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // idsOf() reads this same single string list back, so the two must change together.
    out << ids;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), bytes);
    return data;
}

QStringList LinkListModel::idsOf(const QMimeData* data) {
    QStringList ids;
    if (!data || !data->hasFormat(QString::fromLatin1(kMimeType)))
        return ids;
    QDataStream in(data->data(QString::fromLatin1(kMimeType)));
    in >> ids;
    return ids;
}

bool LinkListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                 const QModelIndex& parent) {
    if (action != Qt::MoveAction)
        return false;
    const QStringList ids = idsOf(data);
    if (ids.isEmpty())
        return false;
    // A negative row names no gap between rows: the parent's row is taken, or the end when there
    // is no parent.
    int destination = row;
    if (destination < 0)
        destination = parent.isValid() ? parent.row() : rowCount();
    // With no link at the destination, the empty id stands for the end. `before` may itself be one
    // of the dragged ids, as when a link is dropped on its old place.
    const PerformerLink* before = record(std::clamp(destination, 0, rowCount()));
    emit moveRequested(ids, before ? before->id : QString());
    // Nothing moved: the view must not remove the dragged rows either.
    return false;
}

} // namespace vundel
