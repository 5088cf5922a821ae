/*
 * Defines the lcScreens logging category with info as its default threshold.
 */
#include "screens/common/Logging.h"

namespace vundel {

Q_LOGGING_CATEGORY(lcScreens, "vundel.screens", QtInfoMsg)

} // namespace vundel
