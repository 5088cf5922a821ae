/*
 * Derives a venue's photo URL from its place id, encoded by pathSegment and joined to the API base
 * by appendingPath; an id that pathSegment refuses yields nothing.
 */
#include "model/VenueRecords.h"

#include "model/BuildSettings.h"
#include "model/UrlPath.h"

namespace vundel {

std::optional<QUrl> Venue::photoURL() const {
    return photoURL(settings::apiBaseURL());
}

std::optional<QUrl> Venue::photoURL(const QUrl& apiBase) const {
    if (!googlePlaceId)
        return std::nullopt;
    const auto segment = pathSegment(*googlePlaceId);
    if (!segment)
        return std::nullopt;
    return appendingPath(apiBase, "/api/v1/places/" + *segment + "/photo");
}

} // namespace vundel
