/*
 * Installs a gapless vertical layout on the screen: content, divider, button row. The stretch of 1
 * hands spare height to the content, so the row keeps its own.
 */
#include "ui/ActionRow.h"

#include "ui/Divider.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vundel {

QHBoxLayout* layOutWithActionRow(QWidget* screen, QWidget* content) {
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content, 1);
    layout->addWidget(new Divider);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(row);
    return row;
}

} // namespace vundel
