#pragma once

#include <QLoggingCategory>

namespace vundel {

/// "vundel.live": the live sockets and the live store.
/// Debug lines are off unless QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcLive)

} // namespace vundel
