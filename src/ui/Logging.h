#pragma once

#include <QLoggingCategory>

namespace vundel {

/// "vundel.ui": the shared views, symbols, pictures and the list kit.
/// Debug lines are off unless QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcUi)

} // namespace vundel
