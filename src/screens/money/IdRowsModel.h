#pragma once

// The shared list kit's id-diffed model, with the row look-ups the money lists use.

#include "ui/IdListModel.h"

namespace vundel {

template <class T, auto IdOf = &T::id> class IdRowsModel : public IdListModel<T, IdOf> {
public:
    using IdListModel<T, IdOf>::IdListModel;

    const QList<T>& rows() const { return this->items(); }
    const T* rowAt(int row) const {
        return row >= 0 && row < this->rowCount() ? &this->at(row) : nullptr;
    }

protected:
    /// Applied as inserted, removed, moved and changed rows; the last row's divider follows.
    void replaceRows(QList<T> next, int dividerRole = -1) {
        const QString lastBefore =
            this->rowCount() > 0 ? QString(this->idOf(rows().last())) : QString();
        this->setItems(std::move(next));
        if (dividerRole >= 0 && this->rowCount() > 0 && this->idOf(rows().last()) != lastBefore)
            emit this->dataChanged(this->index(0), this->index(this->rowCount() - 1),
                                   {dividerRole});
    }
};

} // namespace vundel
