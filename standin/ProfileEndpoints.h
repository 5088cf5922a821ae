#pragma once

#include "HttpReply.h"

#include <QStringList>

namespace vundel::standin {

struct RecordedRequest;
class RouteTable;
class StandinState;

// The account and its deletion, the business profile and picture, venues with their
// history, the place search and the blocked fans.
class ProfileEndpoints {
public:
    explicit ProfileEndpoints(StandinState& state) : m_state(state) {}
    void addRoutes(RouteTable& routes);

private:
    HttpReply deleteAccount(const RecordedRequest& request);
    HttpReply updatePerformer(const RecordedRequest& request);
    HttpReply uploadAvatar(const RecordedRequest& request);
    HttpReply deleteAvatar();
    HttpReply venues();
    HttpReply createVenue(const RecordedRequest& request);
    HttpReply venueHistory(const QString& venueId);
    HttpReply searchPlaces(const RecordedRequest& request);
    HttpReply blocks();
    HttpReply unblock(const QString& accountId);

    StandinState& m_state;
};

} // namespace vundel::standin
