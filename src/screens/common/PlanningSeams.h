#pragma once

// Where other areas place the views of session planning: the QR code card and the poster
// editor, built here so the session and money screens need no planning headers.

#include "model/Records.h"
#include "screens/common/AppContext.h"

class QWidget;

namespace vundel {

/// The performer's QR code card; `manage` adds Save, Copy, Share and Replace.
QWidget* makeQRCodeCard(const AppContext& context, bool manage, QWidget* parent);
/// The same card laid out as a row: the picture beside the code.
QWidget* makeQRCodeRow(const AppContext& context, bool manage, QWidget* parent);
/// The poster section of a session, saving by itself.
QWidget* makePosterEditor(const AppContext& context, const Session& session, QWidget* parent);

} // namespace vundel
