#pragma once

// A list model over records told apart by an id: a new list is applied as removed,
// inserted and changed rows, so views keep their scroll position, hover and selection.

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace vundel {

template <class T> class IdRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    const QList<T>& rows() const { return m_rows; }
    const T* rowAt(int row) const {
        return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
    }

protected:
    virtual QString idOf(const T& row) const = 0;
    virtual bool sameRow(const T& a, const T& b) const = 0;

    /// Removed rows go, new ones come in where they stand, kept rows that changed
    /// report it; a list whose kept rows moved is taken whole.
    void replaceRows(QList<T> next) {
        if (m_rows.isEmpty() || next.isEmpty()) {
            if (m_rows.isEmpty() && next.isEmpty())
                return;
            beginResetModel();
            m_rows = std::move(next);
            endResetModel();
            return;
        }
        QSet<QString> nextIds;
        for (const T& row : next)
            nextIds.insert(idOf(row));
        if (nextIds.size() != next.size()) { // ids not unique: nothing to diff by
            beginResetModel();
            m_rows = std::move(next);
            endResetModel();
            return;
        }
        for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
            if (!nextIds.contains(idOf(m_rows[i]))) {
                beginRemoveRows({}, i, i);
                m_rows.removeAt(i);
                endRemoveRows();
            }
        }
        QHash<QString, int> oldPosition;
        for (int i = 0; i < m_rows.size(); ++i)
            oldPosition.insert(idOf(m_rows[i]), i);
        int last = -1;
        for (const T& row : next) {
            const auto it = oldPosition.constFind(idOf(row));
            if (it == oldPosition.constEnd())
                continue;
            if (*it < last) { // the kept rows changed order
                beginResetModel();
                m_rows = std::move(next);
                endResetModel();
                return;
            }
            last = *it;
        }
        for (int i = 0; i < next.size(); ++i) {
            if (i < m_rows.size() && idOf(m_rows[i]) == idOf(next[i])) {
                if (!sameRow(m_rows[i], next[i])) {
                    m_rows[i] = next[i];
                    emit dataChanged(index(i), index(i));
                }
                continue;
            }
            beginInsertRows({}, i, i);
            m_rows.insert(i, next[i]);
            endInsertRows();
        }
    }

private:
    QList<T> m_rows;
};

} // namespace vundel
