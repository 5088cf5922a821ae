#pragma once

#include "screens/account/StatusScreen.h"

namespace vundel {

/// The registration was turned down.
class RejectedView : public StatusScreen {
    Q_OBJECT

public:
    explicit RejectedView(const AccountContext& context, QWidget* parent = nullptr);
};

} // namespace vundel
