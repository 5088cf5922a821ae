/*
 * Answers the REST routes for the account, the performer profile, venues, place search and blocks
 * by reading and changing the StandinState it holds by reference. addRoutes ties the paths to
 * handlers, which check a request before they change anything and then build the reply. A refusal
 * leaves a handler as a thrown ApiFailure or from within a Checks call, so the lines after a check
 * rely on it having passed. The two helpers at the top serve the place search alone.
 */
#include "ProfileEndpoints.h"

#include "ApiFailure.h"
#include "Checks.h"
#include "JsonBody.h"
#include "RandomText.h"
#include "RecordedRequest.h"
#include "RouteTable.h"
#include "StandinState.h"
#include "WireDate.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vundel::standin {

namespace {

std::optional<double> coordinate(const RecordedRequest& request, const QString& name,
                                 double limit) {
    const auto text = request.queryValue(name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > limit)
        throw ApiFailure{400, QStringLiteral("invalid_request"),
                         QStringLiteral("\"%1\" must be a number of degrees.").arg(name)};
    return value;
}

// Works in squared degrees, which is enough for ordering. Longitude shrinks with the cosine of the
// searched latitude: at 60 degrees, a place 2 degrees east counts as 1, the same as a place 1
// degree north.
double squaredDistance(const QJsonObject& place, double lat, double lng) {
    // Puts a place without coordinates behind those that have them: differences of up to 180 and
    // 360 degrees give at most 162000, far below 1e12.
    if (!place.contains(QLatin1String("lat")))
        return 1e12;
    const double dLat = place.value(QLatin1String("lat")).toDouble() - lat;
    const double dLng =
        (place.value(QLatin1String("lng")).toDouble() - lng) * std::cos(lat * M_PI / 180.0);
    return dLat * dLat + dLng * dLng;
}

} // namespace

// The lambdas capture this, so the object must outlive the routes that call them. What "{}"
// matches in a path arrives as params[0].
void ProfileEndpoints::addRoutes(RouteTable& routes) {
    routes.add("GET", "/api/v1/account/me",
               [this](const auto&, const auto&) { return HttpReply::json(m_state.account); });
    routes.add("DELETE", "/api/v1/account/me",
               [this](const auto& request, const auto&) { return deleteAccount(request); });
    routes.add("GET", "/api/v1/performers/me", [this](const auto&, const auto&) {
        return HttpReply::json(Checks::performer(m_state));
    });
    routes.add("PUT", "/api/v1/performers/me",
               [this](const auto& request, const auto&) { return updatePerformer(request); });
    routes.add("PUT", "/api/v1/performers/me/avatar",
               [this](const auto& request, const auto&) { return uploadAvatar(request); });
    routes.add("DELETE", "/api/v1/performers/me/avatar",
               [this](const auto&, const auto&) { return deleteAvatar(); });
    routes.add("GET", "/api/v1/venues", [this](const auto&, const auto&) { return venues(); });
    routes.add("POST", "/api/v1/venues",
               [this](const auto& request, const auto&) { return createVenue(request); });
    routes.add("GET", "/api/v1/venues/places",
               [this](const auto& request, const auto&) { return searchPlaces(request); });
    routes.add("GET", "/api/v1/venues/{}/history",
               [this](const auto&, const auto& params) { return venueHistory(params[0]); });
    routes.add("GET", "/api/v1/performers/me/blocks",
               [this](const auto&, const auto&) { return blocks(); });
    routes.add("DELETE", "/api/v1/performers/me/blocks/{}",
               [this](const auto&, const auto& params) { return unblock(params[0]); });
}

HttpReply ProfileEndpoints::deleteAccount(const RecordedRequest& request) {
    // A missing "confirm" is an empty optional, which equals no text, so it is refused like a
    // wrong word. The comparison is case-sensitive: "delete" fails too.
    const auto confirm = JsonBody::parse(request).optionalString("confirm");
    if (confirm != QStringLiteral("DELETE"))
        throw ApiFailure{422, QStringLiteral("confirmation_required"),
                         QStringLiteral("Send \"confirm\": \"DELETE\" to delete the account.")};
    // The profile's email wins over the account's whenever the profile has that key.
    QString exportEmail = m_state.accountEmail;
    if (m_state.performer && m_state.performer->contains(QLatin1String("email")))
        exportEmail = m_state.performer->value(QLatin1String("email")).toString();
    m_state.accountDeleted = true;
    return HttpReply::json(QJsonObject{{"export_email", exportEmail}});
}

HttpReply ProfileEndpoints::updatePerformer(const RecordedRequest& request) {
    QJsonObject& performer = Checks::performer(m_state);
    const JsonBody body = JsonBody::parse(request);
    // Name and bio are both checked before the first insert, because performer refers to the live
    // state: a good name beside a refused bio must not leave half an update.
    const QString stageName = Checks::text(body.requiredString("stage_name"), "stage_name", 2, 60);
    const auto bio = body.optionalString("bio");
    const QString about = bio ? Checks::text(*bio, "bio", 0, 500) : QString();
    performer.insert(QStringLiteral("stage_name"), stageName);
    // The whole editable part is replaced: a bio left out is a bio removed.
    if (about.isEmpty())
        performer.remove(QStringLiteral("bio"));
    else
        performer.insert(QStringLiteral("bio"), about);
    StandinState::touch(performer);
    return HttpReply::json(performer);
}

HttpReply ProfileEndpoints::uploadAvatar(const RecordedRequest& request) {
    QJsonObject& performer = Checks::performer(m_state);
    Checks::imageUpload(request, m_state);
    // Drops parameters and case, so "Image/PNG; q=1" is stored as "image/png".
    const QByteArray type = request.header("Content-Type").split(';').first().trimmed().toLower();
    const QString url = m_state.storeMedia(QStringLiteral("avatars"), type, request.body);
    performer.insert(QStringLiteral("avatar_url"), url);
    StandinState::touch(performer);
    return HttpReply::json(QJsonObject{{"avatar_url", url}});
}

// Removing an absent key does nothing, so a repeated delete gets the same empty object. The stored
// picture itself is not touched here.
HttpReply ProfileEndpoints::deleteAvatar() {
    QJsonObject& performer = Checks::performer(m_state);
    performer.remove(QStringLiteral("avatar_url"));
    StandinState::touch(performer);
    return HttpReply::json(QJsonObject{});
}

HttpReply ProfileEndpoints::venues() {
    // Called for its check alone; the returned profile is not used.
    Checks::performer(m_state);
    QJsonArray list;
    for (const QJsonObject& venue : std::as_const(m_state.venues))
        list.append(m_state.venueAnswer(venue));
    return HttpReply::json(list);
}

HttpReply ProfileEndpoints::createVenue(const RecordedRequest& request) {
    Checks::performer(m_state);
    const JsonBody body = JsonBody::parse(request);
    const QString name = Checks::text(body.requiredString("name"), "name", 2, 80);
    const QString area =
        Checks::text(body.requiredString("location_label"), "location_label", 2, 80);
    const auto address = body.optionalString("address");
    const auto placeId = body.optionalString("google_place_id");
    const auto lat = body.optionalNumber("lat");
    const auto lng = body.optionalNumber("lng");
    // Both or neither: the lines below test only lat before they read lng as well.
    if (lat.has_value() != lng.has_value())
        Checks::invalid(QStringLiteral("\"lat\" and \"lng\" go together."));
    if (lat && (std::abs(*lat) > 90 || std::abs(*lng) > 180))
        Checks::invalid(QStringLiteral("\"lat\" and \"lng\" must be degrees on Earth."));

    // One reading of the clock serves both fields, so a new venue has equal creation and update
    // times.
    const QString now = WireDate::now();
    QJsonObject venue{{"id", RandomText::id(QStringLiteral("ven"))},
                      {"owner_account_id", m_state.account.value(QLatin1String("id"))},
                      {"name", name},
                      {"location_label", area},
                      {"created_at", now},
                      {"updated_at", now}};
    // A blank address counts as none and leaves the key out, rather than failing the minimum
    // length of 1.
    if (address && !address->trimmed().isEmpty())
        venue.insert(QStringLiteral("address"), Checks::text(*address, "address", 1, 200));
    if (placeId)
        venue.insert(QStringLiteral("google_place_id"), *placeId);
    if (lat) {
        venue.insert(QStringLiteral("lat"), *lat);
        venue.insert(QStringLiteral("lng"), *lng);
    }
    // The venue joins the state only after every check has passed. The state keeps the plain
    // record, while the reply goes through venueAnswer as in the venue list.
    m_state.venues.append(venue);
    return HttpReply::json(m_state.venueAnswer(venue), 201);
}

HttpReply ProfileEndpoints::venueHistory(const QString& venueId) {
    Checks::performer(m_state);
    // Keeps an unknown venue, a 404, apart from a known one whose history may be empty.
    if (!m_state.findVenue(venueId))
        throw ApiFailure{404, QStringLiteral("venue_not_found"),
                         QStringLiteral("No venue with this id.")};
    return HttpReply::json(m_state.venueHistory(venueId));
}

HttpReply ProfileEndpoints::searchPlaces(const RecordedRequest& request) {
    const QString q = request.queryValue(QStringLiteral("q")).value_or(QString()).trimmed();
    // Coordinates are checked before availability, so lat=91 gets a 400 even while the place
    // search is switched off.
    const auto lat = coordinate(request, QStringLiteral("lat"), 90);
    const auto lng = coordinate(request, QStringLiteral("lng"), 180);
    if (lat.has_value() != lng.has_value())
        throw ApiFailure{400, QStringLiteral("invalid_request"),
                         QStringLiteral("\"lat\" and \"lng\" go together.")};
    if (!m_state.placesAvailable)
        throw ApiFailure{503, QStringLiteral("places_unavailable"),
                         QStringLiteral("The place search provider did not answer.")};
    QList<QJsonObject> found;
    for (const QJsonObject& place : std::as_const(m_state.places)) {
        // An empty search text matches every place. Otherwise one of the three fields must contain
        // it, in any case; a missing field reads as empty and does not match.
        bool matches = q.isEmpty();
        for (const char* key : {"name", "location_label", "address"})
            matches = matches ||
                      place.value(QLatin1String(key)).toString().contains(q, Qt::CaseInsensitive);
        if (matches)
            found.append(place);
    }
    if (lat) {
        // The stable sort keeps equally distant places, and those without coordinates, in the
        // state's order. Without a position the whole result stays in that order.
        std::stable_sort(found.begin(), found.end(),
                         [&](const QJsonObject& a, const QJsonObject& b) {
                             return squaredDistance(a, *lat, *lng) < squaredDistance(b, *lat, *lng);
                         });
    }
    QJsonArray list;
    // Cut after sorting, so of 12 matches the two farthest are dropped; mid copes with fewer than
    // 10.
    for (const QJsonObject& place : std::as_const(found).mid(0, 10))
        list.append(place);
    return HttpReply::json(list);
}

HttpReply ProfileEndpoints::blocks() {
    Checks::performer(m_state);
    QJsonArray list;
    for (const QJsonObject& block : std::as_const(m_state.blocks))
        list.append(block);
    return HttpReply::json(list);
}

HttpReply ProfileEndpoints::unblock(const QString& accountId) {
    Checks::performer(m_state);
    // Removes every entry for this account and returns how many went, so unblocking the same fan
    // again ends in the 404 below.
    const auto removed = m_state.blocks.removeIf([&](const QJsonObject& block) {
        return block.value(QLatin1String("account_id")).toString() == accountId;
    });
    if (removed == 0)
        throw ApiFailure{404, QStringLiteral("block_not_found"),
                         QStringLiteral("This fan is not blocked.")};
    return HttpReply::noContent();
}

} // namespace vundel::standin
