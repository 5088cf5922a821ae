#pragma once

#include <QString>

namespace vundel {

struct Session;

/// The message of the "Go live at …?" confirmation: names the poster only when the session had one.
QString reuseConfirmationMessage(const Session& session);

/// The title of that confirmation: "Go live at " + the place name + "?".
QString reuseConfirmationTitle(const QString& placeName);

} // namespace vundel
