/*
 * Sets a button's text and symbol icon together, on an existing button or a new one, which the
 * caller owns if the parent is null.
 */
#include "ui/SymbolLabelButton.h"

#include "ui/Symbols.h"

#include <QPushButton>

namespace vundel {

void setSymbolLabel(QAbstractButton* button, const QString& title, const QString& symbol) {
    button->setText(title);
    button->setIcon(Symbols::icon(symbol));
}

QPushButton* symbolLabelButton(const QString& title, const QString& symbol, QWidget* parent) {
    auto* button = new QPushButton(parent);
    setSymbolLabel(button, title, symbol);
    return button;
}

} // namespace vundel
