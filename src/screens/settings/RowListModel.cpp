#include "screens/settings/RowListModel.h"

#include <QSet>

namespace vundel {

int RowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    const TextRow* r = index.isValid() ? row(index.row()) : nullptr;
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return r->title;
    case idRole:
        return r->id;
    case linesRole:
        return r->lines;
    case trailingTitleRole:
        return r->trailingTitle;
    case trailingDetailRole:
        return r->trailingDetail;
    case buttonTextRole:
        return r->buttonText;
    default:
        return {};
    }
}

QHash<int, QByteArray> RowListModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(idRole, "id");
    names.insert(linesRole, "lines");
    names.insert(trailingTitleRole, "trailingTitle");
    names.insert(trailingDetailRole, "trailingDetail");
    names.insert(buttonTextRole, "buttonText");
    return names;
}

const TextRow* RowListModel::row(int index) const {
    return index >= 0 && index < m_rows.size() ? &m_rows[index] : nullptr;
}

void RowListModel::setRows(const QList<TextRow>& rows) {
    QSet<QString> incoming;
    for (const TextRow& r : rows)
        incoming.insert(r.id);
    bool shared = m_rows.isEmpty();
    for (const TextRow& r : std::as_const(m_rows))
        shared = shared || incoming.contains(r.id);
    if (!shared || incoming.size() != rows.size()) {
        // A whole new list, or one that repeats an id: start over.
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    // Gone rows first, from the end so the indices stay right.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (!incoming.contains(m_rows[i].id)) {
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }
    // Then walk the new order: move or insert each row into its place.
    for (int i = 0; i < rows.size(); ++i) {
        int at = -1;
        for (int j = i; j < m_rows.size(); ++j) {
            if (m_rows[j].id == rows[i].id) {
                at = j;
                break;
            }
        }
        if (at < 0) {
            beginInsertRows({}, i, i);
            m_rows.insert(i, rows[i]);
            endInsertRows();
            continue;
        }
        if (at != i) {
            beginMoveRows({}, at, at, {}, i);
            m_rows.move(at, i);
            endMoveRows();
        }
        if (!(m_rows[i] == rows[i])) {
            m_rows[i] = rows[i];
            emit dataChanged(index(i), index(i));
        }
    }
}

} // namespace vundel
