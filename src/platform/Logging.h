#pragma once

#include <QLoggingCategory>

namespace vundel {

/// "vundel.platform": desktop notifications, the launcher badge and the location.
/// Debug lines are off unless QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace vundel
