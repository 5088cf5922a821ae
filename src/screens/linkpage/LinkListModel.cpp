#include "screens/linkpage/LinkListModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>

namespace vundel {

LinkListModel::LinkListModel(QObject* parent) : QAbstractListModel(parent) {}

const PerformerLink* LinkListModel::link(int row) const {
    return row >= 0 && row < m_links.size() ? &m_links[row] : nullptr;
}

void LinkListModel::setLinks(const QList<PerformerLink>& links) {
    QSet<QString> incoming;
    for (const PerformerLink& l : links)
        incoming.insert(l.id);
    for (int row = int(m_links.size()) - 1; row >= 0; --row) {
        if (!incoming.contains(m_links[row].id)) {
            beginRemoveRows({}, row, row);
            m_links.removeAt(row);
            endRemoveRows();
        }
    }
    for (int i = 0; i < links.size(); ++i) {
        const PerformerLink& wanted = links[i];
        if (i < m_links.size() && m_links[i].id == wanted.id) {
            if (!(m_links[i] == wanted)) {
                m_links[i] = wanted;
                emit dataChanged(index(i), index(i));
            }
            continue;
        }
        int found = -1;
        for (int j = i + 1; j < m_links.size(); ++j) {
            if (m_links[j].id == wanted.id) {
                found = j;
                break;
            }
        }
        if (found >= 0) {
            beginMoveRows({}, found, found, {}, i);
            m_links.move(found, i);
            endMoveRows();
            if (!(m_links[i] == wanted)) {
                m_links[i] = wanted;
                emit dataChanged(index(i), index(i));
            }
        } else {
            beginInsertRows({}, i, i);
            m_links.insert(i, wanted);
            endInsertRows();
        }
    }
}

int LinkListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_links.size());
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
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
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
        destination = parent.isValid() ? parent.row() : int(m_links.size());
    emit moveRequested(rows, std::clamp(destination, 0, int(m_links.size())));
    // Nothing moved: the view must not remove the dragged rows either.
    return false;
}

} // namespace vundel
