/*
 * Defines the logging category that the live code's warnings go to.
 */
#include "live/Logging.h"

namespace vundel {

Q_LOGGING_CATEGORY(lcLive, "vundel.live", QtInfoMsg)

} // namespace vundel
