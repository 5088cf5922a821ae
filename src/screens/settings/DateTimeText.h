#pragma once

#include "model/ApiDate.h"

#include <QString>

namespace vundel {

/// A moment as the settings pages list it: the abbreviated day and the short
/// time of the user's locale ("5 Mar 2025, 14:05").
QString dateTimeText(const Date& date);

} // namespace vundel
