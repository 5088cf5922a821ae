#pragma once

// Return (or Enter) presses a screen's main button, Escape its close button. An open pop-up
// (a picker's list, a calendar) keeps both keys for itself.

class QAbstractButton;
class QPushButton;
class QWidget;

namespace vundel {

/// Anywhere inside `screen`, while `button` is enabled and shown. A multi-line text field
/// keeps Return for its line breaks. Inside a dialog, `button` is the only one drawn as the
/// default (see setMainButton).
void setDefaultAction(QWidget* screen, QAbstractButton* button);

/// Escape anywhere inside `screen` clicks `button` (a sheet's close).
void setEscapeAction(QWidget* screen, QAbstractButton* button);

/// In the dialog that holds `screen`, `button` is the default and no other push button
/// takes Return for itself when it has the focus (every push button in a dialog does so
/// by default). Buttons added later are covered each time the dialog shows.
void setMainButton(QWidget* screen, QPushButton* button);

/// True while a pop-up has the keyboard.
bool popupHasKeyboard();

} // namespace vundel
