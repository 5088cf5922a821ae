/*
 * Defines the lcModel category, with messages below info level disabled by default.
 */
#include "model/Logging.h"

namespace vundel {

Q_LOGGING_CATEGORY(lcModel, "vundel.model", QtInfoMsg)

} // namespace vundel
