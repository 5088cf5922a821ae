#pragma once

// A flat button drawn as an accent-coloured link.

#include "ui/Theme.h"

#include <optional>

class QPushButton;
class QString;

namespace vundel {

/// A flat push button in the accent colour with a pointing-hand cursor; in
/// `style`'s font when one is given, else in the widget's own.
QPushButton* linkButton(const QString& text, std::optional<TextStyle> style = std::nullopt);

} // namespace vundel
