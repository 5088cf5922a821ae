#include "screens/money/MoneyLog.h"

Q_LOGGING_CATEGORY(lcMoney, "vundel.screens.money")
