/*
 * Serves the support page, stored media and place photos straight from a read-only state. A caller
 * asks handles first and passes the request to handle only when it says yes, since handle does not
 * check the method or the path's shape again. Failures here are returned as replies, not thrown.
 */
#include "PublicContent.h"

#include "ImageFactory.h"
#include "RecordedRequest.h"
#include "StandinState.h"

namespace vundel::standin {

bool PublicContent::handles(const RecordedRequest& request) {
    if (request.method != "GET")
        return false;
    // "/api/v1/places/abc/photo" gives five segments with the id at index 3. The id must not be
    // empty, because a venue without a place id reads as empty in placePhoto and would match it.
    const QStringList segments = request.pathSegments();
    return request.path.startsWith(QLatin1String("/media/")) ||
           request.path == QLatin1String("/support") ||
           (segments.size() == 5 && segments[0] == QLatin1String("api") &&
            segments[1] == QLatin1String("v1") && segments[2] == QLatin1String("places") &&
            !segments[3].isEmpty() && segments[4] == QLatin1String("photo"));
}

HttpReply PublicContent::handle(const RecordedRequest& request) const {
    if (request.path == QLatin1String("/support"))
        return HttpReply::bytes(
            "<!doctype html><html><head><meta charset=\"utf-8\"><title>VUNDEL support</title>"
            "</head><body><h1>VUNDEL support</h1><p>This is the local stand-in of the support "
            "page.</p></body></html>",
            "text/html; charset=utf-8");
    if (request.path.startsWith(QLatin1String("/media/"))) {
        // Media is keyed by the whole decoded path, "/media/" included.
        const auto found = m_state.media.constFind(request.path);
        if (found == m_state.media.constEnd())
            return HttpReply::error(404, QStringLiteral("media_not_found"),
                                    QStringLiteral("No picture at this address."));
        return HttpReply::bytes(found->bytes, found->contentType);
    }
    return placePhoto(request.pathSegments()[3]);
}

HttpReply PublicContent::placePhoto(const QString& placeId) const {
    // A place id is also known when a venue carries it, even if the searchable places do not list
    // it.
    bool known = m_state.findPlace(placeId) != nullptr;
    for (const QJsonObject& venue : m_state.venues)
        known = known || venue.value(QLatin1String("google_place_id")).toString() == placeId;
    if (!known)
        return HttpReply::error(404, QStringLiteral("place_not_found"),
                                QStringLiteral("No photo for this place."));
    return HttpReply::bytes(
        ImageFactory::artworkFor(QStringLiteral("place:") + placeId, QSize(640, 400)), "image/png");
}

} // namespace vundel::standin
