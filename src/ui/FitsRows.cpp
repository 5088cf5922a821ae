/*
 * Switches a scroll area between standing at a set height without scroll bars and filling its
 * space with a vertical bar as needed. setFits() picks the mode, and setHeight() then supplies the
 * height for the first one.
 */
#include "ui/FitsRows.h"

#include <QAbstractScrollArea>

namespace vundel::FitsRows {

void setFits(QAbstractScrollArea* list, bool fits) {
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    list->setSizePolicy(QSizePolicy::Expanding, fits ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    if (!fits) {
        // Lifts the limits an earlier setHeight() pinned, which would otherwise still hold the
        // list at that height.
        list->setMinimumHeight(0);
        list->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void setHeight(QAbstractScrollArea* list, int height) {
    if (list->minimumHeight() == height && list->maximumHeight() == height)
        return;
    list->setFixedHeight(height);
    list->updateGeometry();
}

} // namespace vundel::FitsRows
