#pragma once

#include "api/AuthModel.h"
#include "screens/common/AppContext.h"

#include <QWidget>

namespace vundel {

/// The screens shown before the main window, for every state but ready,
/// loading and error.
QWidget* accountScreenFor(const AppContext& context, const AuthModel::State& state);

} // namespace vundel
