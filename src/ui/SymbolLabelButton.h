#pragma once

// A button label of a title with a symbol before it.

#include <QString>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace vundel {

/// Puts the title and the symbol (tinted with the button's text colour) on the button.
void setSymbolLabel(QAbstractButton* button, const QString& title, const QString& symbol);
QPushButton* symbolLabelButton(const QString& title, const QString& symbol,
                               QWidget* parent = nullptr);

} // namespace vundel
