/*
 * Describes venues and the values around them: the input for a venue, performances, past posters,
 * blocks and place suggestions. They are plain values whose described lists decide what
 * RecordEquality.h compares; Venue alone has behaviour, deriving its photo URL on request.
 * Optional members keep a missing value apart from zero or empty text.
 */
#pragma once

#include "model/ApiDate.h"
#include "model/Enums.h"
#include "model/RecordEquality.h"

#include <QString>
#include <QUrl>

#include <boost/describe/class.hpp>

#include <optional>

namespace vundel {

struct Venue {
    // First in the described list, which makes it the venue's identity in Records.h.
    QString id;
    QString ownerAccountId;
    QString name;
    QString locationLabel;
    std::optional<QString> address;
    std::optional<QString> googlePlaceId;
    // Coordinates compare exactly, so a tiny rounding difference, or a NaN, makes two venues
    // unequal.
    std::optional<double> lat;
    std::optional<double> lng;
    qint64 performances = 0;
    qint64 tipsCount = 0;
    qint64 tipsGrossMinor = 0;
    std::optional<Date> lastPerformedAt;
    Date createdAt;
    Date updatedAt;

    /// The photo the API service serves for the venue's place; nothing
    /// without a place id.
    std::optional<QUrl> photoURL() const;
    // Takes the base explicitly; the overload above passes settings::apiBaseURL().
    std::optional<QUrl> photoURL(const QUrl& apiBase) const;
};
BOOST_DESCRIBE_STRUCT(Venue, (),
                      (id, ownerAccountId, name, locationLabel, address, googlePlaceId, lat, lng,
                       performances, tipsCount, tipsGrossMinor, lastPerformedAt, createdAt,
                       updatedAt))

struct VenueInput {
    // These six fields also exist in Venue, with the same types; id, owner, counts and dates are
    // left out.
    QString name;
    QString locationLabel;
    std::optional<QString> address;
    std::optional<QString> googlePlaceId;
    std::optional<double> lat;
    std::optional<double> lng;
};
BOOST_DESCRIBE_STRUCT(VenueInput, (), (name, locationLabel, address, googlePlaceId, lat, lng))

struct VenuePerformance {
    QString sessionId;
    QString title;
    SessionState state = SessionState::unknown;
    std::optional<Date> startedAt;
    std::optional<Date> endedAt;
    qint64 tipsCount = 0;
    qint64 tipsGrossMinor = 0;
    qint64 requestsCount = 0;
};
BOOST_DESCRIBE_STRUCT(VenuePerformance, (),
                      (sessionId, title, state, startedAt, endedAt, tipsCount, tipsGrossMinor,
                       requestsCount))

struct PastPoster {
    QString posterUrl;
    QString sessionTitle;
    Date usedAt;
};
BOOST_DESCRIBE_STRUCT(PastPoster, (), (posterUrl, sessionTitle, usedAt))

struct Block {
    QString accountId;
    QString username;
    BlockScope scope = BlockScope::unknown;
    // Compared along with scope, so a block with a session id never equals one without.
    std::optional<QString> sessionId;
    Date createdAt;
};
BOOST_DESCRIBE_STRUCT(Block, (), (accountId, username, scope, sessionId, createdAt))

struct PlaceSuggestion {
    // Serves as the suggestion's identity, being the first described member.
    QString placeId;
    QString name;
    QString locationLabel;
    std::optional<QString> address;
    std::optional<QString> category;
    std::optional<double> lat;
    std::optional<double> lng;
};
BOOST_DESCRIBE_STRUCT(PlaceSuggestion, (),
                      (placeId, name, locationLabel, address, category, lat, lng))

} // namespace vundel
