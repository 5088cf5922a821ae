#pragma once

// A list model of records that carry their own id, changed row by row.

#include "ui/Logging.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QtGlobal>

#include <functional>
#include <type_traits>
#include <utility>

namespace vundel {

/// Rows of `Record`s told apart by `IdOf` (the record's `id` member unless
/// another member or a function is named; ids are unique within the list).
/// A subclass adds `data()` and its roles:
///
///     class TipModel : public IdListModel<Tip> { ... QVariant data(...) const override; };
///     model.setItems(snapshot.tips);  // rows inserted, removed, moved, changed
///     model.prepend(tip);             // when the caller knows what changed
///
/// `setItems` keeps views' selection and scroll place: rows are inserted,
/// removed and moved, and a replaced record (same id, other content) is
/// reported by `dataChanged`. The model is reset only on the first fill and
/// when the new list shares no id with the old one.
template <class Record, auto IdOf = &Record::id> class IdListModel : public QAbstractListModel {
public:
    using Id = std::remove_cvref_t<std::invoke_result_t<decltype(IdOf), const Record&>>;

    explicit IdListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    static Id idOf(const Record& record) { return std::invoke(IdOf, record); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_items.size());
    }

    const QList<Record>& items() const { return m_items; }
    const Record& at(int row) const { return m_items.at(row); }
    /// The record at `index`, or null for an index of no row of this model.
    const Record* record(const QModelIndex& index) const {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return nullptr;
        return &m_items.at(index.row());
    }
    /// The row of the record with `id`, or -1.
    int rowOf(const Id& id) const {
        for (qsizetype row = 0; row < m_items.size(); ++row) {
            if (idOf(m_items[row]) == id)
                return int(row);
        }
        return -1;
    }
    QModelIndex indexOf(const Id& id) const {
        const int row = rowOf(id);
        return row < 0 ? QModelIndex() : index(row);
    }

    /// Makes the rows `next`, in its order; of records with one id only the first counts.
    void setItems(QList<Record> next) {
        next = withUniqueIds(std::move(next));
        QSet<Id> nextIds;
        for (const Record& record : std::as_const(next))
            nextIds.insert(idOf(record));
        bool shared = false;
        for (const Record& record : std::as_const(m_items)) {
            if (nextIds.contains(idOf(record))) {
                shared = true;
                break;
            }
        }
        if (!shared) {
            if (m_items.isEmpty() && next.isEmpty())
                return;
            beginResetModel();
            m_items = std::move(next);
            endResetModel();
            return;
        }
        removeRowsMissingFrom(nextIds);

        // Everything left is in `next`; rows above `row` are in their final
        // place, so what follows only touches rows below.
        QSet<Id> kept;
        for (const Record& record : std::as_const(m_items))
            kept.insert(idOf(record));
        QList<int> changed;
        for (int row = 0; row < next.size(); ++row) {
            const Id id = idOf(next[row]);
            if (!kept.contains(id)) {
                int end = row + 1;
                while (end < next.size() && !kept.contains(idOf(next[end])))
                    ++end;
                beginInsertRows({}, row, end - 1);
                for (int k = row; k < end; ++k)
                    m_items.insert(k, std::move(next[k]));
                endInsertRows();
                row = end - 1;
                continue;
            }
            if (idOf(m_items[row]) != id) {
                const int from = rowFrom(id, row + 1);
                beginMoveRows({}, from, from, {}, row);
                m_items.move(from, row);
                endMoveRows();
            }
            if (!(m_items[row] == next[row])) {
                m_items[row] = std::move(next[row]);
                changed.append(row);
            }
        }
        emitChanged(changed);
    }

    /// A new record above the others; a record whose id is there already
    /// replaces that row instead (false then).
    bool prepend(const Record& record) { return insertAt(0, record); }
    /// A new record below the others, or a replaced row as for `prepend`.
    bool append(const Record& record) { return insertAt(int(m_items.size()), record); }
    /// A new record at `row`, for a list kept in an order of its own, or a replaced row as
    /// for `prepend`.
    bool insert(int row, const Record& record) { return insertAt(row, record); }
    /// Replaces the row with the record's id; false when there is none.
    bool replace(const Record& record) {
        const int row = rowOf(idOf(record));
        if (row < 0)
            return false;
        if (!(m_items[row] == record)) {
            m_items[row] = record;
            emitChanged({row});
        }
        return true;
    }
    /// Removes the row with `id`; false when there is none.
    bool remove(const Id& id) {
        const int row = rowOf(id);
        if (row < 0)
            return false;
        beginRemoveRows({}, row, row);
        m_items.removeAt(row);
        endRemoveRows();
        return true;
    }
    void clear() { setItems({}); }

private:
    static QList<Record> withUniqueIds(QList<Record> list) {
        QSet<Id> seen;
        qsizetype kept = 0;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (seen.contains(idOf(list[i])))
                continue;
            seen.insert(idOf(list[i]));
            if (kept != i)
                list[kept] = std::move(list[i]);
            ++kept;
        }
        if (kept != list.size())
            qCWarning(lcUi, "IdListModel: %lld records with an id seen before were left out",
                      qlonglong(list.size() - kept));
        list.resize(kept);
        return list;
    }

    int rowFrom(const Id& id, int from) const {
        for (qsizetype row = from; row < m_items.size(); ++row) {
            if (idOf(m_items[row]) == id)
                return int(row);
        }
        return -1;
    }

    // Last runs first, so the rows of earlier runs keep their numbers.
    void removeRowsMissingFrom(const QSet<Id>& ids) {
        for (int last = int(m_items.size()) - 1; last >= 0; --last) {
            if (ids.contains(idOf(m_items[last])))
                continue;
            int first = last;
            while (first > 0 && !ids.contains(idOf(m_items[first - 1])))
                --first;
            beginRemoveRows({}, first, last);
            m_items.remove(first, last - first + 1);
            endRemoveRows();
            last = first;
        }
    }

    bool insertAt(int row, const Record& record) {
        if (replace(record))
            return false;
        beginInsertRows({}, row, row);
        m_items.insert(row, record);
        endInsertRows();
        return true;
    }

    // One signal for each run of neighbouring rows.
    void emitChanged(const QList<int>& rows) {
        for (qsizetype i = 0; i < rows.size();) {
            qsizetype j = i;
            while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
                ++j;
            emit dataChanged(index(rows[i]), index(rows[j]));
            i = j + 1;
        }
    }

    QList<Record> m_items;
};

} // namespace vundel
