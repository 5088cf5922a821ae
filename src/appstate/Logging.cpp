/*
 * Defines the logging category, with info as its default threshold.
 */
#include "appstate/Logging.h"

namespace vundel {

Q_LOGGING_CATEGORY(lcAppState, "vundel.appstate", QtInfoMsg)

} // namespace vundel
