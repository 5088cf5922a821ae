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
    const QByteArray authorization = request.header("Authorization");
    const bool bearer = authorization.size() > 7 &&
                        authorization.left(7).compare("Bearer ", Qt::CaseInsensitive) == 0;
    const auto check =
        bearer ? m_signIn.checkAccessToken(QString::fromUtf8(authorization.mid(7).trimmed()))
               : SignInService::TokenCheck::unknown;
    if (check != SignInService::TokenCheck::valid) {
        HttpReply reply =
            HttpReply::error(401, QStringLiteral("unauthenticated"),
                             check == SignInService::TokenCheck::expired
                                 ? QStringLiteral("The access token has expired.")
                                 : QStringLiteral("A valid bearer access token is required."));
        const QByteArray challenge = check == SignInService::TokenCheck::expired
                                         ? "Bearer error=\"invalid_token\""
                                         : "Bearer";
        reply.headers.append(std::pair<QByteArray, QByteArray>("WWW-Authenticate", challenge));
        return reply;
    }
    if (m_state.accountDeleted)
        return HttpReply::error(410, QStringLiteral("account_deleted"),
                                QStringLiteral("This account was deleted."));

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
