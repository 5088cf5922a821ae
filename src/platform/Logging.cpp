/*
 * Defines the platform layer's log category, with info as its default threshold.
 */
#include "platform/Logging.h"

namespace vundel {

Q_LOGGING_CATEGORY(lcPlatform, "vundel.platform", QtInfoMsg)

} // namespace vundel
