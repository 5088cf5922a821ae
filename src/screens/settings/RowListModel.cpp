/*
 * Turns a text row into role values: data() picks the field for a role, and roleNames() adds the
 * custom roles to the inherited names.
 */
#include "screens/settings/RowListModel.h"

namespace vundel {

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    // A null record gives an invalid QVariant, the same answer as an unknown role.
    const TextRow* r = record(index);
    if (!r)
        return {};
    switch (role) {
    // Assistive tools read the same title that is painted.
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

} // namespace vundel
