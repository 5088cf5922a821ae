#pragma once

#include <QLoggingCategory>

namespace vundel {

/// "vundel.api": requests, the keyring and the response cache.
/// Debug lines are off unless QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcApi)

} // namespace vundel
