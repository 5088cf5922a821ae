#pragma once

// Tooltips that carry text from the service or a file.

#include <QString>

namespace vundel {

/// The text as a tooltip that shows it exactly as typed, line breaks and
/// runs of spaces kept. Qt guesses whether a tooltip is rich text from its
/// first tag, so outside text is escaped inside markup of our own: nothing
/// in it is ever read as a tag (an image tag would load its source). Empty
/// text gives an empty string, which shows no tooltip.
QString plainToolTip(const QString& text);

} // namespace vundel
