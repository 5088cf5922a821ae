#pragma once

#include "screens/account/StatusScreen.h"

namespace vundel {

/// The business account is paused by VUNDEL.
class SuspendedView : public StatusScreen {
    Q_OBJECT

public:
    explicit SuspendedView(const AccountContext& context, QWidget* parent = nullptr);
};

} // namespace vundel
