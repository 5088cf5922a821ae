/*
 * Answers REST requests from shared state. The constructor lets the endpoint groups fill one route
 * table, and handle then takes a request through the bearer check, the deleted-account check and
 * the route lookup before a handler runs. Handlers refuse by throwing an ApiFailure, which becomes
 * an error reply here.
 */
#include "ApiService.h"

#include "ApiFailure.h"
#include "RecordedRequest.h"
#include "SignInService.h"
#include "StandinState.h"

namespace vundel::standin {

ApiService::ApiService(StandinState& state, const SignInService& signIn)
    : m_state(state), m_signIn(signIn), m_sessions(state), m_business(state), m_profile(state),
      m_linkPage(state) {
    m_sessions.addRoutes(m_routes);
    m_business.addRoutes(m_routes);
    m_profile.addRoutes(m_routes);
    m_linkPage.addRoutes(m_routes);
}

bool ApiService::handles(const QString& path) {
    return path == QLatin1String("/api/v1") || path.startsWith(QLatin1String("/api/v1/"));
}

HttpReply ApiService::handle(const RecordedRequest& request) {
    if (std::optional<HttpReply> refused = m_signIn.refuseWithoutBearer(request))
        return *refused;
    // Comes before routing, so a deleted account gets 410 even for a path that has no route.
    if (m_state.accountDeleted)
        return HttpReply::error(410, QStringLiteral("account_deleted"),
                                QStringLiteral("This account was deleted."));

    // Receives the path parts that stand for {} in the matched route.
    QStringList params;
    const auto* handler = m_routes.match(request.method, request.pathSegments(), &params);
    if (!handler)
        return HttpReply::error(404, QStringLiteral("route_not_found"),
                                QStringLiteral("No route for %1 %2.")
                                    .arg(QString::fromLatin1(request.method), request.path));
    try {
        return (*handler)(request, params);
    } catch (const ApiFailure& failure) {
        return HttpReply::error(failure.status, failure.code, failure.message);
    }
}

} // namespace vundel::standin
