#pragma once

#include <QLoggingCategory>

namespace vundel {

/// "vundel.model": records, the JSON coder and the build settings.
/// Debug lines are off unless QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcModel)

} // namespace vundel
