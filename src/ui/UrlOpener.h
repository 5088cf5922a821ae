#pragma once

// Handing an address to another application.

#include <QUrl>

#include <functional>

namespace vundel {

/// Hands an address to another application (the default browser).
using UrlOpener = std::function<void(const QUrl&)>;

/// The desktop's handler for the address's scheme.
UrlOpener desktopUrlOpener();

} // namespace vundel
