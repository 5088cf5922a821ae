#pragma once

#include <QLoggingCategory>

namespace vundel {

/// "vundel.app": the application shell.
/// Debug lines are off unless QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcApp)

} // namespace vundel
