/*
 * Declares the handlers for session requests, which share one StandinState and are reached through
 * the routes that addRoutes registers.
 */
#pragma once

#include "HttpReply.h"

#include <QStringList>

namespace vundel::standin {

struct RecordedRequest;
class RouteTable;
class StandinState;

// Sessions: list, creation, the five actions, posters and the summary.
class SessionEndpoints {
public:
    explicit SessionEndpoints(StandinState& state) : m_state(state) {}
    void addRoutes(RouteTable& routes);

private:
    HttpReply list();
    HttpReply create(const RecordedRequest& request);
    HttpReply act(const QString& sessionId, const QString& action);
    HttpReply uploadPoster(const RecordedRequest& request, const QString& sessionId);
    HttpReply reusePoster(const RecordedRequest& request, const QString& sessionId);
    HttpReply pastPosters();
    HttpReply summary(const QString& sessionId);
    QJsonObject& session(const QString& sessionId);

    // Not owned; the state must outlive this object.
    StandinState& m_state;
};

} // namespace vundel::standin
