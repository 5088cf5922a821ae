#pragma once

// A list model of records that carry their own id, changed row by row.

#include "ui/Logging.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>

namespace vundel {

/// Rows of `Record`s told apart by `IdOf` (the record's `id` member unless
/// another member or a function is named; ids are unique within the list).
/// A subclass adds `data()` and its roles, the id's under `idRole`:
///
///     class TipModel : public IdListModel<Tip> { ... QVariant data(...) const override; };
///     model.setItems(snapshot.tips);  // rows inserted, removed, moved, changed
///     model.prepend(tip);             // when the caller knows what changed
///
/// `setItems` keeps views' selection and scroll place: rows are inserted,
/// removed and moved, and a replaced record (same id, other content) is
/// reported by `dataChanged`. The model is reset only on the first fill and
/// when the new list shares no id with the old one.
///
/// Every row is found by id without a scan: `rowOf`, `replace`, `remove` and
/// the single-row edits cost a hash look-up plus the rows they shift at the
/// nearer end, so a feed edited one record at a time costs the same at any
/// length. `setItems` costs one pass of id compares when the new list is the
/// old one with rows added or removed in one place (a frame's edit).
template <class Record, auto IdOf = &Record::id> class IdListModel : public QAbstractListModel {
public:
    using Id = std::remove_cvref_t<std::invoke_result_t<decltype(IdOf), const Record&>>;

    explicit IdListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    static Id idOf(const Record& record) { return std::invoke(IdOf, record); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_items.size());
    }

    /// The rows themselves (no copy).
    const QList<Record>& items() const { return m_items; }
    const Record& at(int row) const { return m_items.at(row); }
    /// The record at `row`, or null out of range.
    const Record* record(int row) const {
        return row >= 0 && row < m_items.size() ? &m_items.at(row) : nullptr;
    }
    /// The record at `index`, or null for an index of no row of this model.
    const Record* record(const QModelIndex& index) const {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return nullptr;
        return &m_items.at(index.row());
    }
    /// The row of the record with `id`, or -1.
    int rowOf(const Id& id) const {
        ensureIndex();
        const auto it = m_slots.constFind(id);
        return it == m_slots.cend() ? -1 : int(it.value() + m_base);
    }
    bool contains(const Id& id) const { return rowOf(id) >= 0; }
    QModelIndex indexOf(const Id& id) const {
        const int row = rowOf(id);
        return row < 0 ? QModelIndex() : index(row);
    }

    /// Makes the rows `next`, in its order; of records with one id only the first counts.
    void setItems(QList<Record> next) {
        if (editedInOnePlace(next))
            return;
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
            m_indexed = false;
            endResetModel();
            return;
        }
        // Rows move below: the index is built again when next asked.
        m_indexed = false;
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
        m_indexed = false;
        emitChanged(changed);
    }

    /// A new record above the others; a record whose id is there already
    /// replaces that row instead (false then).
    bool prepend(const Record& record) { return insertAt(0, record); }
    /// A new record below the others, or a replaced row as for `prepend`.
    bool append(const Record& record) { return insertAt(int(m_items.size()), record); }
    /// A new record at `row` (clamped to the rows there are), or a replaced row
    /// as for `prepend`.
    bool insert(int row, const Record& record) {
        return insertAt(std::clamp(row, 0, int(m_items.size())), record);
    }
    /// Moves the row with `id` to `row` (clamped); false when there is none.
    bool move(const Id& id, int row) {
        const int from = rowOf(id);
        if (from < 0)
            return false;
        const int to = std::clamp(row, 0, int(m_items.size()) - 1);
        if (from == to)
            return true;
        // Qt names the destination as the row the moved one goes before.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        m_items.move(from, to);
        // Only the rows between the two places shift, by one.
        if (to > from) {
            for (int r = from; r < to; ++r)
                m_slots[idOf(m_items[r])] -= 1;
        } else {
            for (int r = to + 1; r <= from; ++r)
                m_slots[idOf(m_items[r])] += 1;
        }
        m_slots[idOf(m_items[to])] = to - m_base;
        endMoveRows();
        return true;
    }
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
        indexRemoving(row, 1);
        m_items.removeAt(row);
        endRemoveRows();
        return true;
    }
    void clear() { setItems({}); }

private:
    // The rows a frame's edit leaves alone are the same ids in the same order
    // at both ends: compared by id alone, no set built. Handles rows added or
    // removed in one place, replaced records at either end included; false
    // (nothing done) for anything else.
    bool editedInOnePlace(QList<Record>& next) {
        const qsizetype oldSize = m_items.size();
        const qsizetype newSize = next.size();
        qsizetype head = 0;
        while (head < oldSize && head < newSize && idOf(m_items[head]) == idOf(next[head]))
            ++head;
        qsizetype tail = 0;
        while (tail < oldSize - head && tail < newSize - head &&
               idOf(m_items[oldSize - 1 - tail]) == idOf(next[newSize - 1 - tail]))
            ++tail;
        // Nothing shared: the general path resets the model.
        if (head + tail == 0)
            return false;
        const qsizetype removed = oldSize - head - tail;
        const qsizetype added = newSize - head - tail;
        if (removed > 0 && added > 0)
            return false;
        if (added > 0) {
            // New ids only: none already here, none twice.
            QSet<Id> fresh;
            fresh.reserve(added);
            for (qsizetype i = head; i < head + added; ++i) {
                const Id id = idOf(next[i]);
                if (contains(id) || fresh.contains(id))
                    return false;
                fresh.insert(id);
            }
        }
        QList<int> changed;
        for (qsizetype i = 0; i < head; ++i) {
            if (!(m_items[i] == next[i])) {
                m_items[i] = std::move(next[i]);
                changed.append(int(i));
            }
        }
        for (qsizetype k = 0; k < tail; ++k) {
            const qsizetype from = newSize - 1 - k;
            const qsizetype to = oldSize - 1 - k;
            if (!(m_items[to] == next[from])) {
                m_items[to] = std::move(next[from]);
                changed.append(int(to - removed + added));
            }
        }
        if (removed > 0) {
            beginRemoveRows({}, int(head), int(head + removed - 1));
            indexRemoving(int(head), int(removed));
            m_items.remove(head, removed);
            endRemoveRows();
        } else if (added > 0) {
            beginInsertRows({}, int(head), int(head + added - 1));
            if (head == 0) {
                // The list keeps room at its front: no row moves.
                for (qsizetype i = added - 1; i >= 0; --i)
                    m_items.prepend(std::move(next[i]));
            } else {
                for (qsizetype i = 0; i < added; ++i)
                    m_items.insert(head + i, std::move(next[head + i]));
            }
            indexInserted(int(head), int(added));
            endInsertRows();
        }
        std::sort(changed.begin(), changed.end());
        emitChanged(changed);
        return true;
    }

    // Where each row is by id: its slot plus `m_base` is its row, so rows
    // added or removed at the top shift every row without touching the slots.
    void ensureIndex() const {
        if (m_indexed)
            return;
        m_slots.clear();
        m_slots.reserve(m_items.size());
        m_base = 0;
        for (qsizetype row = 0; row < m_items.size(); ++row)
            m_slots.insert(idOf(m_items[row]), row);
        m_indexed = true;
    }
    // After `count` rows were put in at `row`: the rows on the nearer side move.
    void indexInserted(int row, int count) {
        if (!m_indexed)
            return;
        const qsizetype below = m_items.size() - (row + count);
        if (row <= below) {
            m_base += count;
            for (int r = 0; r < row; ++r)
                m_slots[idOf(m_items[r])] -= count;
        } else {
            for (qsizetype r = row + count; r < m_items.size(); ++r)
                m_slots[idOf(m_items[r])] += count;
        }
        for (int r = row; r < row + count; ++r)
            m_slots.insert(idOf(m_items[r]), r - m_base);
    }
    // Before `count` rows from `row` on are taken out.
    void indexRemoving(int row, int count) {
        if (!m_indexed)
            return;
        for (int r = row; r < row + count; ++r)
            m_slots.remove(idOf(m_items[r]));
        const qsizetype below = m_items.size() - (row + count);
        if (row <= below) {
            m_base -= count;
            for (int r = 0; r < row; ++r)
                m_slots[idOf(m_items[r])] += count;
        } else {
            for (qsizetype r = row + count; r < m_items.size(); ++r)
                m_slots[idOf(m_items[r])] -= count;
        }
    }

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
        if (row > 0 && row <= m_items.size() / 2) {
            // QList shifts everything after an insert; near the top (records that share a
            // time with the newest) only the rows above it move.
            m_items.prepend(record);
            std::rotate(m_items.begin(), m_items.begin() + 1, m_items.begin() + row + 1);
        } else {
            m_items.insert(row, record);
        }
        indexInserted(row, 1);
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
    mutable QHash<Id, qsizetype> m_slots;
    mutable qsizetype m_base = 0;
    mutable bool m_indexed = false;
};

} // namespace vundel
