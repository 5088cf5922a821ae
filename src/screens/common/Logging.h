#pragma once

#include <QLoggingCategory>

namespace vundel {

/// "vundel.screens": the screens.
/// Debug lines are off unless QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcScreens)

} // namespace vundel
