#pragma once

// The web map search address of a venue.

#include "model/Records.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace vundel {

/// The shortest decimal text that reads back as the same number, as the map
/// search takes it: "30.0", "-1.9441", "1e-05" below 0.0001 in magnitude.
QString shortestDecimalText(double value);

/// The map search for the venue's position on `base` (scheme and host), with
/// the venue's place id when it has one; nothing without both coordinates.
std::optional<QUrl> mapsURL(const std::optional<Venue>& venue, const QUrl& base);

} // namespace vundel
