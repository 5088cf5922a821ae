#pragma once

#include <QString>
#include <QUrl>

namespace vundel {

/// Fixed settings of the build. Each root can be overridden at run time by the
/// environment variable of the same name (VUNDEL_API_BASE_URL,
/// VUNDEL_AUTH_BASE_URL, VUNDEL_WEB_BASE_URL, VUNDEL_MAPS_BASE_URL); read once, on first use.
namespace settings {

inline constexpr auto kClientId = "vundel-app";

QUrl apiBaseURL();
QUrl authBaseURL();
QUrl webBaseURL();
/// Scheme and host of the web map search that venues open in.
QUrl mapsBaseURL();
QUrl privacyPageURL();
QUrl supportPageURL();

} // namespace settings
} // namespace vundel
