#pragma once

// The shared list kit's id-diffed model, with the last row's divider the money lists draw.

#include "ui/IdListModel.h"

namespace vundel {

template <class T, auto IdOf = &T::id> class IdRowsModel : public IdListModel<T, IdOf> {
public:
    using IdListModel<T, IdOf>::IdListModel;
    using IdListModel<T, IdOf>::setItems;

protected:
    /// Applied as inserted, removed, moved and changed rows; the last row's divider follows.
    void setItems(QList<T> next, int dividerRole) {
        const QString lastBefore =
            this->rowCount() > 0 ? QString(this->idOf(this->items().last())) : QString();
        this->setItems(std::move(next));
        if (dividerRole >= 0 && this->rowCount() > 0 &&
            this->idOf(this->items().last()) != lastBefore)
            emit this->dataChanged(this->index(0), this->index(this->rowCount() - 1),
                                   {dividerRole});
    }
};

} // namespace vundel
