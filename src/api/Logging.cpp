/*
 * Defines the shared log category, with info as its default threshold.
 */
#include "api/Logging.h"

namespace vundel {

Q_LOGGING_CATEGORY(lcApi, "vundel.api", QtInfoMsg)

} // namespace vundel
