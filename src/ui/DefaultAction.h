#pragma once

// Return (or Enter) presses a screen's main button.

class QAbstractButton;
class QWidget;

namespace vundel {

/// Anywhere inside `screen`, while `button` is enabled. A multi-line text
/// field keeps Return for its line breaks.
void setDefaultAction(QWidget* screen, QAbstractButton* button);

} // namespace vundel
