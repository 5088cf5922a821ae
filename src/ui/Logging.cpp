/*
 * Defines the category `lcUi`, with info as its lowest enabled level.
 */
#include "ui/Logging.h"

namespace vundel {

Q_LOGGING_CATEGORY(lcUi, "vundel.ui", QtInfoMsg)

} // namespace vundel
