/*
 * Defines the category; by default info and above are logged, debug is not.
 */
#include "screens/money/MoneyLog.h"

namespace vundel {

Q_LOGGING_CATEGORY(lcMoney, "vundel.screens.money", QtInfoMsg)

} // namespace vundel
