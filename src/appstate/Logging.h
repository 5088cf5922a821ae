#pragma once

#include <QLoggingCategory>

namespace vundel {

/// "vundel.appstate": navigation, connectivity and push registration.
/// Debug lines are off unless QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcAppState)

} // namespace vundel
