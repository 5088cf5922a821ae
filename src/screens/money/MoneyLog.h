#pragma once

#include <QLoggingCategory>

namespace vundel {

/// "vundel.screens.money": the money screens' failures after their screen or sheet closed.
Q_DECLARE_LOGGING_CATEGORY(lcMoney)

} // namespace vundel
