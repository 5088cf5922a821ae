#pragma once

// The sheet that adds a venue, opened from the venues page.

#include "model/Records.h"
#include "screens/common/AppContext.h"

#include <functional>

class QDialog;
class QWidget;

namespace vundel {

/// Opens the new-venue form window-modal over `parent`; `onCreated` runs
/// with each venue it creates. The sheet deletes itself when it closes.
QDialog* openNewVenueSheet(const AppContext& context, QWidget* parent,
                           std::function<void(const Venue&)> onCreated);

} // namespace vundel
