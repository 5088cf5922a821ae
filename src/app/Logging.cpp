/*
 * Defines the shell's log category, enabled from info level upwards.
 */
#include "app/Logging.h"

namespace vundel {

Q_LOGGING_CATEGORY(lcApp, "vundel.app", QtInfoMsg)

} // namespace vundel
