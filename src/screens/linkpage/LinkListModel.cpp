#include "screens/linkpage/LinkListModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>

namespace vundel {

LinkListModel::LinkListModel(QObject* parent) : IdListModel<PerformerLink>(parent) {}

const PerformerLink* LinkListModel::link(int row) const {
    return row >= 0 && row < rowCount() ? &at(row) : nullptr;
}

void LinkListModel::setLinks(const QList<PerformerLink>& links) {
    setItems(links);
}

QVariant LinkListModel::data(const QModelIndex& index, int role) const {
    const PerformerLink* l = index.isValid() ? link(index.row()) : nullptr;
    if (!l)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return l->title;
    case IdRole:
        return l->id;
    case KindRole:
        return int(l->kind);
    case EnabledRole:
        return l->enabled;
    default:
        return {};
    }
}

QHash<int, QByteArray> LinkListModel::roleNames() const {
    QHash<int, QByteArray> names = IdListModel<PerformerLink>::roleNames();
    names.insert(IdRole, "id");
    names.insert(KindRole, "kind");
    names.insert(EnabledRole, "enabled");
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
    std::sort(rows.begin(), rows.end());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << rows;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), bytes);
    return data;
}

QList<int> LinkListModel::rowsOf(const QMimeData* data) {
    QList<int> rows;
    if (!data || !data->hasFormat(QString::fromLatin1(kMimeType)))
        return rows;
    QDataStream in(data->data(QString::fromLatin1(kMimeType)));
    in >> rows;
    return rows;
}

bool LinkListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                 const QModelIndex& parent) {
    if (action != Qt::MoveAction)
        return false;
    const QList<int> rows = rowsOf(data);
    if (rows.isEmpty())
        return false;
    int destination = row;
    if (destination < 0)
        destination = parent.isValid() ? parent.row() : rowCount();
    emit moveRequested(rows, std::clamp(destination, 0, rowCount()));
    // Nothing moved: the view must not remove the dragged rows either.
    return false;
}

} // namespace vundel
